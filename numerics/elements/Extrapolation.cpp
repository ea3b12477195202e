/*
 * Carries integration-point values to the element nodes, with one routine for 4 and 9 points and
 * another for 1 and 3. Both clear the output first, so an unreadable element or a point count they
 * do not handle leaves zeros. Element numbers here count from 1, hence the - 1 at each mesh read.
 */
#include "numerics/elements/Extrapolation.h"

#include "numerics/elements/ElementMesh.h"
#include "shapes/PointExtrapolation.h"
#include "shapes/VectorBasics.h"

namespace {

// Weights of the 9-point rule as the extrapolation frame keeps them, in single precision.
constexpr double kOuterWeight = static_cast<double>(5.0f / 9.0f);
constexpr double kCentreWeight = static_cast<double>(8.0f / 9.0f);

}  // namespace

void FillExtrapolationPoints(GaussPoint* table, int rule) {
    if (rule != 4 && rule != 9) return;
    // The caller's table must have room for 8 records with rule 4, although that rule has only 4
    // points.
    const int count = rule == 4 ? 8 : 9;
    for (int i = 0; i < count; ++i) {
        double r = 0.0;
        double s = 0.0;
        GaussPointCoordinates(i, r, s, rule);
        double wr = 1.0;
        double ws = 1.0;
        if (rule == 9) {
            // A coordinate of exactly 0 selects the centre weight. A point with r = 0 and s not 0
            // gets wr of about 0.889 and ws of about 0.556.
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
    // Rule 9 stops at 8 values, which leaves out the centre point stored last.
    const int used = rule == 4 ? 4 : 8;
    for (int k = 0; k < 8; ++k) {
        if (element.nodes[k] <= 0) continue;
        double weights[8];
        NodeExtrapolationWeights(rule, k, weights);
        out[k] = DotProduct(weights, values, used);
    }
}

void ExtrapolateGaussValues(long elementNumber, const double* values, double out[8]) {
    ClearDoubles(out, 8);
    KernelElement element;
    if (!ReadKernelElement(elementNumber - 1, element)) return;
    if (element.pointCount != 1 && element.pointCount != 3) return;
    double X[8] = {};
    double Y[8] = {};
    // Only the three-point plane needs coordinates, so a one-point element never fails on a
    // missing node.
    if (element.pointCount == 3)
        for (int k = 0; k < 8; ++k) {
            if (element.nodes[k] <= 0) continue;
            if (!ReadElementNodeXY(elementNumber - 1, element.nodes[k], X[k], Y[k])) return;
        }
    ExtrapolateTrianglePointValues(element.nodes, X, Y, element.pointCount, values, out);
}
