#include "numerics/elements/Extrapolation.h"

#include "numerics/elements/ElementMesh.h"
#include "shapes/ShapeFunctions.h"
#include "shapes/VectorBasics.h"

namespace {

// Weights of the 9-point rule as the extrapolation frame keeps them, in single precision.
constexpr double kOuterWeight = static_cast<double>(5.0f / 9.0f);
constexpr double kCentreWeight = static_cast<double>(8.0f / 9.0f);

}  // namespace

void FillExtrapolationPoints(GaussPoint* table, int rule) {
    if (rule != 4 && rule != 9) return;
    const int count = rule == 4 ? 8 : 9;
    for (int i = 0; i < count; ++i) {
        double r = 0.0;
        double s = 0.0;
        GaussPointCoordinates(i, r, s, rule);
        double wr = 1.0;
        double ws = 1.0;
        if (rule == 9) {
            wr = r != 0.0 ? kOuterWeight : kCentreWeight;
            ws = s != 0.0 ? kOuterWeight : kCentreWeight;
        }
        table[i] = {r, s, wr, ws};
    }
}

void ExtrapolateQuadGaussValues(long elementNumber, const double* values, double out[8]) {
    ClearDoubles(out, 8);
    KernelElement element;
    if (!ReadKernelElement(elementNumber - 1, element)) return;
    const int rule = element.pointCount;
    if (rule != 4 && rule != 9) return;

    GaussPoint table[kMaxGaussPoints] = {};
    FillExtrapolationPoints(table, rule);

    // The points form a bilinear element for rule 4, an 8-node one for rule 9.
    int presence[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    if (rule == 9)
        for (int k = 4; k < 8; ++k) presence[k] = 1;
    const int used = rule == 4 ? 4 : 8;

    for (int k = 0; k < 8; ++k) {
        if (element.nodes[k] <= 0) continue;
        double N[8];
        ComputeShapeFunctions(N, table[k].r, table[k].s, presence);
        out[k] = DotProduct(N, values, used);
    }
}

void ExtrapolateGaussValues(long elementNumber, const double* values, double out[8]) {
    ClearDoubles(out, 8);
    KernelElement element;
    if (!ReadKernelElement(elementNumber - 1, element)) return;

    if (element.pointCount == 1) {
        for (int k = 0; k < 8; ++k) out[k] = values[0];
        return;
    }
    if (element.pointCount != 3) return;

    double X[8] = {};
    double Y[8] = {};
    for (int k = 0; k < 8; ++k) {
        if (element.nodes[k] <= 0) continue;
        if (!ReadElementNodeXY(elementNumber - 1, element.nodes[k], X[k], Y[k])) return;
    }

    GaussPoint points[kMaxGaussPoints];
    FillGaussPoints(points, 3);
    double x[3];
    double y[3];
    for (int j = 0; j < 3; ++j) {
        double N[8];
        ComputeShapeFunctions(N, points[j].r, points[j].s, element.nodes);
        x[j] = DotProduct(N, X, 8);
        y[j] = DotProduct(N, Y, 8);
    }

    const double q0 = values[0];
    const double q1 = values[1];
    const double q2 = values[2];
    const double l = (y[2] - y[0]) * (x[1] - x[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    const double A = (q2 - q0) * (y[1] - y[0]) - (q1 - q0) * (y[2] - y[0]);
    const double B = (q1 - q0) * (x[2] - x[0]) - (q2 - q0) * (x[1] - x[0]);

    for (int k = 0; k < 8; ++k) {
        if (element.nodes[k] <= 0) continue;
        if (l == 0.0) {
            // Collinear points span no plane (a degenerate element): give the nodes the mean value
            // rather than a division by zero that would spoil the nodal averages.
            out[k] = (q0 + q1 + q2) / 3.0;
        } else {
            out[k] = q0 - (X[k] - x[0]) * A / l - (Y[k] - y[0]) * B / l;
        }
    }
}
