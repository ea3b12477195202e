/*
 * Carries integration-point values out to an element's node slots in two ways. For quadrilaterals
 * it hands back weights, reusing ComputeShapeFunctions on an element whose nodes are the points;
 * for triangles it places the three points in X, Y and evaluates the plane through their values at
 * each node. Both functions clear their output first, so an early return on an unsupported count
 * leaves zeros.
 */
#include "shapes/PointExtrapolation.h"

#include "shapes/GaussPoints.h"
#include "shapes/ShapeFunctions.h"
#include "shapes/VectorBasics.h"

void NodeExtrapolationWeights(int pointCount, int slot, double weights[8]) {
    ClearDoubles(weights, 8);
    if ((pointCount != 4 && pointCount != 9) || slot < 0 || slot > 7) return;
    double r = 0.0;
    double s = 0.0;
    GaussPointCoordinates(slot, r, s, pointCount);
    // The points form a bilinear element for 4 points, an 8-node one for 9.
    int presence[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    if (pointCount == 9)
        for (int k = 4; k < 8; ++k) presence[k] = 1;
    ComputeShapeFunctions(weights, r, s, presence);
}

void ExtrapolateTrianglePointValues(const int nodes[8], const double X[8], const double Y[8], int pointCount,
                                    const double* values, double out[8]) {
    ClearDoubles(out, 8);
    if (pointCount == 1) {
        for (int k = 0; k < 8; ++k) out[k] = values[0];
        return;
    }
    if (pointCount != 3) return;

    GaussPoint points[kMaxGaussPoints];
    FillGaussPoints(points, 3);
    double x[3];
    double y[3];
    for (int j = 0; j < 3; ++j) {
        double N[8];
        ComputeShapeFunctions(N, points[j].r, points[j].s, nodes);
        x[j] = DotProduct(N, X, 8);
        y[j] = DotProduct(N, Y, 8);
    }

    const double q0 = values[0];
    const double q1 = values[1];
    const double q2 = values[2];
    // l is twice the signed area of the triangle of points. Points (0, 0), (1, 0), (0, 1) with
    // values 1, 3, 4 give l = 1, A = -2, B = -3, so out = 1 + 2X + 3Y.
    const double l = (y[2] - y[0]) * (x[1] - x[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    const double A = (q2 - q0) * (y[1] - y[0]) - (q1 - q0) * (y[2] - y[0]);
    const double B = (q1 - q0) * (x[2] - x[0]) - (q2 - q0) * (x[1] - x[0]);
    for (int k = 0; k < 8; ++k) {
        if (nodes[k] <= 0) continue;
        // Collinear points span no plane: the mean rather than a division by zero that would spoil the
        // nodal averages.
        out[k] = l == 0.0 ? (q0 + q1 + q2) / 3.0 : q0 - (X[k] - x[0]) * A / l - (Y[k] - y[0]) * B / l;
    }
}
