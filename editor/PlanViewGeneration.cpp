/*
 * Fits a plane through three points and evaluates it at each used node for z, or at each used
 * element's centroid for thickness. GeneratePlanView runs both passes on the model and then
 * records one undo step for the pair. The triangle test comes first in each pass, because the
 * plane's equation divides by twice the triangle's signed area.
 */
#include "editor/PlanViewGeneration.h"

#include <algorithm>
#include <cmath>

#include "editor/ModelPicking.h"
#include "framework/MessageBox.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "model/UndoRedo.h"

namespace {

double SmallerTolerance() {
    const CoincidenceTolerances& t = PageCoincidenceTolerances();
    return std::min(t.x, t.y);
}

// Twice the signed area of the points' triangle, from single-precision differences as the plane uses.
double TwiceArea(const PlanViewPointValues& p) {
    const float dx2 = p[4] - p[0], dy2 = p[5] - p[1];
    const float dx3 = p[8] - p[0], dy3 = p[9] - p[1];
    return static_cast<double>(dy3) * dx2 - static_cast<double>(dy2) * dx3;
}

}  // namespace

PlanViewPointValues& PlanViewPoints() {
    static PlanViewPointValues points{};
    return points;
}

bool PlanViewPointsSpanTriangle(const PlanViewPointValues& points) {
    const double c = std::abs(TwiceArea(points));
    // The test against 0 still matters when the tolerance is 0, as the division by c would
    // otherwise go through.
    return c != 0.0 && c >= SmallerTolerance();
}

int ComputePlanViewValues(int kind, const PlanViewPointValues& p) {
    if (!PlanViewPointsSpanTriangle(p)) return 0;
    // Each point takes four floats, so the second and third values lie 4 and 8 places further on.
    const int value = kind == kPlanViewZ ? 2 : 3;  // the field of each point the plane carries
    const double w1 = p[value], w2 = p[4 + value], w3 = p[8 + value];
    const double dx2 = static_cast<float>(p[4] - p[0]), dy2 = static_cast<float>(p[5] - p[1]);
    const double dx3 = static_cast<float>(p[8] - p[0]), dy3 = static_cast<float>(p[9] - p[1]);
    const double a = (w3 - w1) * dy2 - dy3 * (w2 - w1);
    const double b = (w2 - w1) * dx3 - (w3 - w1) * dx2;
    const double c = TwiceArea(p);
    auto plane = [&](double x, double y) {
        // With values 1, 2 and 3 at (0, 0), (10, 0) and (0, 10), a is -10, b is -20 and c is 100,
        // so (5, 5) gets 1 + 0.5 + 1 = 2.5. The sign of c follows the points' order and cancels
        // out.
        return static_cast<float>(w1 - (x - p[0]) * a / c - (y - p[1]) * b / c);
    };
    DefineModelStore& m = Model();
    if (kind == kPlanViewZ) {
        for (DefineNode& node : m.nodes)
            if (node.number != 0) node.z = plane(node.x, node.y);
    } else {
        for (DefineElement& e : m.elements) {
            if (e.number == 0) continue;
            float cx = 0.0f, cy = 0.0f;
            ElementCentroid(e.number, cx, cy);
            e.thickness = plane(cx, cy);
        }
    }
    return 1;
}

int GeneratePlanView(const PlanViewPointValues& points) {
    // Both passes apply the same test to x and y alone, so bad points stop the first one before
    // any node changes, and z is never set without thickness.
    if (!ComputePlanViewValues(kPlanViewZ, points) || !ComputePlanViewValues(kPlanViewThickness, points)) {
        ShowStringMessage(0, kPlanViewPointsInvalidMessage);
        return 0;
    }
    SetModelModified();
    TheUndoRedo().Commit(0);
    return 1;
}
