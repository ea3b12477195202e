/*
 * Supplies the geometry behind the element integrals in two stages. GetElementCoordinates builds
 * the coordinate table X once per element, and ComputeElementPointGeometry then evaluates any
 * point from it. For infinite elements the two must agree: the generated rows of X only make sense
 * with the infinite mapping functions, which the second stage picks from the same direction
 * fields.
 */
#include "numerics/elements/ElementGeometry.h"

#include "numerics/elements/ArrayKernels.h"
#include "numerics/elements/InfiniteMapping.h"
#include "numerics/elements/ShapeDerivatives.h"
#include "shapes/ShapeFunctions.h"

namespace {

void SetRow(double X[8][2], int slot, double x, double y) {
    X[slot - 1][0] = x;
    X[slot - 1][1] = y;
}

}  // namespace

int GetElementCoordinates(long elementIndex, double X[8][2]) {
    // Rows that are not filled stay 0 and so add nothing to the Jacobian sums. After a return of 0
    // the table may be only partly filled.
    ZeroArray(&X[0][0], 8, 2);
    KernelElement element;
    if (!ReadKernelElement(elementIndex, element)) return 0;
    const int* nodes = element.nodes;

    if (!IsInfiniteElement(element)) {
        for (int k = 0; k < 8; ++k) {
            if (nodes[k] <= 0) continue;
            if (!ReadElementNodeXY(elementIndex, nodes[k], X[k][0], X[k][1])) return 0;
        }
        return 1;
    }

    double px = 0.0;
    double py = 0.0;
    CurrentElementMesh()->ReadPole(px, py);

    if (element.xInfinity == 0 || element.yInfinity == 0) {
        double x2, y2, x3, y3;
        if (!ReadElementNodeXY(elementIndex, nodes[1], x2, y2)) return 0;
        if (!ReadElementNodeXY(elementIndex, nodes[2], x3, y3)) return 0;
        double x6 = 0.5 * (x2 + x3);
        double y6 = 0.5 * (y2 + y3);
        if (nodes[5] > 0 && !ReadElementNodeXY(elementIndex, nodes[5], x6, y6)) return 0;
        // The pole is subtracted only along the infinite direction; the other coordinate stays
        // absolute. The sign of the direction is not used, since the side follows from where the
        // finite nodes lie relative to the pole. With px = 10 and x2 = 14, slot 2 gets 4 and slot
        // 5 gets 8.
        if (element.xInfinity != 0) {
            SetRow(X, 2, x2 - px, y2);
            SetRow(X, 3, x3 - px, y3);
            SetRow(X, 6, x6 - px, y6);
            SetRow(X, 5, 2.0 * (x2 - px), y2);
            SetRow(X, 7, 2.0 * (x3 - px), y3);
        } else {
            SetRow(X, 2, x2, y2 - py);
            SetRow(X, 3, x3, y3 - py);
            SetRow(X, 6, x6, y6 - py);
            SetRow(X, 5, x2, 2.0 * (y2 - py));
            SetRow(X, 7, x3, 2.0 * (y3 - py));
        }
        return 1;
    }

    double x3, y3;
    if (!ReadElementNodeXY(elementIndex, nodes[2], x3, y3)) return 0;
    const double u = x3 - px;
    const double v = y3 - py;
    SetRow(X, 3, u, v);
    // The two placements swap which local axis runs along x, so that detJ stays positive when
    // corner 3 lies on the matching side of the pole. At r = s = 0, u = 3 and v = 2 with equal
    // signs give detJ = 6 * 4 = 24; u = 3 and v = -2 with opposite signs also give 24.
    const bool same = (element.xInfinity == 1 && element.yInfinity == 1) ||
                      (element.xInfinity == -1 && element.yInfinity == -1);
    const bool opposite = (element.xInfinity == 1 && element.yInfinity == -1) ||
                          (element.xInfinity == -1 && element.yInfinity == 1);
    // Other direction values leave slots 6 and 7 at 0: the Jacobian is singular and the element fails.
    if (same) {
        SetRow(X, 6, u, 2.0 * v);
        SetRow(X, 7, 2.0 * u, v);
    } else if (opposite) {
        SetRow(X, 6, 2.0 * u, v);
        SetRow(X, 7, u, 2.0 * v);
    }
    return 1;
}

// This is the chain rule: row 0 of Jinv holds dr/dx and ds/dx, row 1 dr/dy and ds/dy.
void ComputeGlobalDerivatives(double B[2][8], const double Jinv[2][2], const double D[2][8]) {
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 8; ++j) {
            B[i][j] = 0.0;
            B[i][j] += Jinv[i][0] * D[0][j];
            B[i][j] += Jinv[i][1] * D[1][j];
        }
    }
}

int ComputeElementPointGeometry(PointGeometry& g, const double X[8][2], const KernelElement& element, double r,
                                double s) {
    ComputeShapeFunctions(g.N, r, s, element.nodes);
    ComputeShapeDerivatives(g.D, r, s, element.nodes);

    if (!IsInfiniteElement(element)) {
        for (int k = 0; k < 8; ++k) {
            g.F[k] = g.N[k];
            g.dF[0][k] = g.D[0][k];
            g.dF[1][k] = g.D[1][k];
        }
    } else if (element.xInfinity != 0 && element.yInfinity != 0) {
        // Only F and dF change for an infinite element; N and D keep interpolating the field.
        ComputeInfiniteMappingFunctions2D(g.F, r, s);
        ComputeInfiniteMapping2D(g.dF, r, s);
    } else {
        ComputeInfiniteMappingFunctions1D(g.F, r, s);
        ComputeInfiniteMapping1D(g.dF, r, s);
    }

    // J = dF x X, accumulated over the slots in order.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            g.J[i][j] = 0.0;
            for (int k = 0; k < 8; ++k) g.J[i][j] += X[k][j] * g.dF[i][k];
        }
    }
    g.detJ = Invert2x2(g.Jinv, g.J);

    // The field derivatives always come from the ordinary shape functions.
    ComputeGlobalDerivatives(g.B, g.Jinv, g.D);

    g.x = 0.0;
    g.y = 0.0;
    for (int k = 0; k < 8; ++k) {
        g.x += g.F[k] * X[k][0];
        g.y += g.F[k] * X[k][1];
    }
    // The comparison is also false for a NaN determinant, so such an element is rejected too.
    return g.detJ > 0.0 ? 1 : 0;
}
