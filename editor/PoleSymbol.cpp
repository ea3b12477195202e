/*
 * Derives the pole's square from its view position and the zoom, then converts it back to model
 * units for selection and snapping. The view rectangle is the source for both model forms, so the
 * hit area follows the drawn size at the current zoom.
 */
#include "editor/PoleSymbol.h"

#include <algorithm>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/PoleMark.h"
#include "editor/ModelPicking.h"
#include "model/ModelStore.h"

bool PoleExists() {
    return Model().pole.poleCount > 0;
}

bool GetPoleDeviceRect(pellora::PageRect& rect) {
    if (!PoleExists()) return false;
    const InfiniteElementPole& pole = Model().pole;
    const pellora::PagePoint c = WorldToPage(pole.x, pole.y, 1);
    const int h = PoleMarkRadius(ThePageSettings().mapping.zoom);
    // View y grows upwards here: a centre of (100, 50) with h = 4 gives left 96, top 54, right 104
    // and bottom 46.
    rect = pellora::PageRect{c.x - h, c.y + h, c.x + h, c.y - h};
    return true;
}

namespace {

// The square's corners in model units, ordered, without rounding to single precision.
bool PoleWorldCorners(double& x0, double& y0, double& x1, double& y1) {
    pellora::PageRect r{};
    if (!GetPoleDeviceRect(r)) return false;
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    PageToWorld(r.left, r.bottom, ax, ay, 1);
    PageToWorld(r.right, r.top, bx, by, 1);
    // Sorting the corners keeps minimum below maximum whichever way the mapping runs an axis.
    x0 = std::min(ax, bx), x1 = std::max(ax, bx);
    y0 = std::min(ay, by), y1 = std::max(ay, by);
    return true;
}

}  // namespace

bool GetPoleWorldRect(ModelBox& box) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    if (!PoleWorldCorners(x0, y0, x1, y1)) return false;
    box = ModelBox{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                   static_cast<float>(y1)};
    return true;
}

bool SnapCursorToPole(double& x, double& y) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    if (!PoleWorldCorners(x0, y0, x1, y1)) return false;
    // Compared in double precision, so rounding to float cannot shift the edges.
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const InfiniteElementPole& pole = Model().pole;
    MovePickCursor(WorldToPage(pole.x, pole.y, 1));
    // The pole's stored coordinates are returned, not a view position converted back, so the
    // snapped point matches the pole.
    x = pole.x;
    y = pole.y;
    return true;
}
