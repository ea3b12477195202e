#pragma once
// The integration of one element that every element matrix shares: its nodes, coordinates, thickness and
// rule, and at each point the geometry with the weight w = detJ x wr x ws x (thickness, times the radius
// of the point in the axisymmetric view).

#include "numerics/elements/ElementGeometry.h"
#include "numerics/properties/SoilModel.h"
#include "shapes/GaussPoints.h"

// What every integral over one element needs.
struct ElementIntegration {
    long index = 0;
    KernelElement element{};
    double X[8][2]{};
    double thickness = 0.0;
    bool axisymmetric = false;
    GaussPoint rule[kMaxGaussPoints]{};
    int count = 0;
    const SoilSettings* settings = nullptr;
};

// Reads element `index` (from 0), its coordinates, thickness and rule. 1, or 0 after a message when a
// view is missing, the element or its thickness cannot be read, the thickness is not above 0 or the rule
// is not 1, 3, 4 or 9 points. An element without points opens with count 0.
[[nodiscard]] int OpenElementIntegration(long index, ElementIntegration& e);

// The geometry of point i and its weight. 1, or 0 after the area message (with the element's number
// from 1) when the Jacobian determinant is not positive. Of `g`, N, B, x, y and detJ are set (the rest
// only where the point is computed rather than kept from its element's last evaluation).
[[nodiscard]] int OpenIntegrationPoint(const ElementIntegration& e, int i, PointGeometry& g, double& w);

// M += w B' T B, B being 2 x 8 and T 2 x 2.
void AddWeightedProduct(double M[8][8], const double B[2][8], const double T[2][2], double w);

// M += wc N N'.
void AddWeightedOuter(double M[8][8], const double N[8], double wc);
