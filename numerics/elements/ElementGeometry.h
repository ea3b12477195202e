#pragma once
// Element geometry: nodal coordinates, the Jacobian of the map from (r, s) to (x, y) and the shape
// function derivatives in x and y, for finite and mapped infinite elements.

#include "numerics/elements/ElementMesh.h"

// An element is infinite when either of its InfinityDirection fields is non-zero.
inline bool IsInfiniteElement(const KernelElement& element) {
    return element.xInfinity != 0 || element.yInfinity != 0;
}

// X[k - 1] = (x, y) of slot k of the element with the 0-based index, all other rows 0. A finite
// element gets the absolute coordinates of its present slots. An infinite element gets coordinates
// relative to the pole along each infinite direction: its finite slots (2, 3, 6 for one direction, 3
// for two) and the generated slots at twice the finite node's distance from the pole (5 and 7 for one
// direction; 6 and 7 for two, placed by whether the two directions have equal signs). A one-direction
// element without a slot 6 node gets the middle of its finite side there. Returns 1, or 0 after a
// message when the element or one of the nodes it needs is missing.
[[nodiscard]] int GetElementCoordinates(long elementIndex, double X[8][2]);

// B = Jinv x D: row 0 of B is dN/dx, row 1 dN/dy.
void ComputeGlobalDerivatives(double B[2][8], const double Jinv[2][2], const double D[2][8]);

// Everything the element integrals need at one point (r, s).
struct PointGeometry {
    double N[8];         // shape functions, which interpolate the field in every element
    double D[2][8];      // their local derivatives
    double F[8];         // functions of the geometry: N, or the infinite mapping functions
    double dF[2][8];     // their local derivatives
    double J[2][2];      // Jacobian: J[0] = (dx/dr, dy/dr), J[1] = (dx/ds, dy/ds)
    double Jinv[2][2];
    double detJ;
    double B[2][8];      // shape-function derivatives in x (row 0) and y (row 1)
    double x;            // position of the point; measured from the pole along an infinite direction
    double y;
};

// Evaluates the point with the element's coordinates X from GetElementCoordinates. Every field of
// `g` is written whatever the determinant; returns 1 when detJ > 0, 0 when the element must be
// rejected (degenerate, clockwise, or an infinite element with the pole or direction wrong). The
// caller shows the message it owes (ShowElementAreaMessage) and multiplies its weights by detJ.
[[nodiscard]] int ComputeElementPointGeometry(PointGeometry& g, const double X[8][2],
                                              const KernelElement& element, double r, double s);
