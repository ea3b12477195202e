/*
 * Collects two reference points from clicks and stretches a picture so that they land on typed
 * targets. One shared set of points holds the state: its count goes from 0 to 2 with the accepted
 * clicks, and clearing sets it back to 0. Scaling and drawing take the points as a parameter and
 * test the count themselves, so neither uses a point that has not been given.
 */
#include "drawing/PictureReferencePoints.h"

#include <algorithm>
#include <cmath>

#include "drawing/DrawingStrings.h"
#include "framework/MessageBox.h"

namespace {

void DrawMark(pellora::DeviceContext& dc, const PageMapping& mapping, int scroll, double x, double y,
              int size, const char* label) {
    const PagePoint p = WorldToPage(mapping, static_cast<float>(x), static_cast<float>(y), scroll);
    dc.MoveTo(p.x - size, p.y);
    dc.LineTo(p.x + size, p.y);
    dc.MoveTo(p.x, p.y - size);
    dc.LineTo(p.x, p.y + size);
    dc.TextOut(p.x + size / 2, p.y + size, label);
}

}  // namespace

PictureReferencePoints& ThePictureReferencePoints() {
    static PictureReferencePoints points;
    return points;
}

void ClearReferencePoints() {
    ThePictureReferencePoints() = PictureReferencePoints{};
}

int PictureReferencePointClick(double x, double y, const PageMapping& mapping) {
    PictureReferencePoints& points = ThePictureReferencePoints();
    // A completed pair stays until ClearReferencePoints is called; 0 is returned only by the click
    // that completes it.
    if (points.count >= 2) return 1;
    if (points.count == 0) {
        points.ax = x;
        points.ay = y;
        points.count = 1;
        return 1;
    }
    // Both points are compared in page units, so two points that map to the same page row or
    // column are refused even when their model coordinates differ slightly. A stays recorded, and
    // the next click is taken as B again.
    const PagePoint a = WorldToPage(mapping, static_cast<float>(points.ax), static_cast<float>(points.ay), 0);
    const PagePoint b = WorldToPage(mapping, static_cast<float>(x), static_cast<float>(y), 0);
    if (a.x == b.x || a.y == b.y) {
        ShowStringMessage(ViewWindowOwner(), kStringReferencePointsAligned);
        return 1;
    }
    points.bx = x;
    points.by = y;
    points.count = 2;
    return 0;
}

bool ScalePictureToPoints(PictureNode& node, const PictureReferencePoints& from, double tax, double tay,
                          double tbx, double tby) {
    const double dx = from.bx - from.ax, dy = from.by - from.ay;
    // Equal picked coordinates would divide by zero below, and equal targets would flatten the
    // picture to no width or height.
    if (from.count < 2 || dx == 0.0 || dy == 0.0 || tbx == tax || tby == tay) return false;
    const double sx = (tbx - tax) / dx, sy = (tby - tay) / dy;
    // Each axis is scaled on its own about A. With A at x = 10, B at 20 and targets 0 and 30, sx
    // is 3, so corners at 12 and 18 move to 6 and 24. Targets in reversed order give a negative
    // scale and swap the corners, which mirrors the rectangle.
    const auto mapX = [&](double x) { return tax + (x - from.ax) * sx; };
    const auto mapY = [&](double y) { return tay + (y - from.ay) * sy; };
    const double x1 = mapX(node.x1), y1 = mapY(node.y1), x2 = mapX(node.x2), y2 = mapY(node.y2);
    // The limit lies just below the largest float, so the casts that follow cannot overflow. All
    // four values are tested before the first is stored, so a refusal leaves the picture whole.
    for (double v : {x1, y1, x2, y2})
        if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
    node.x1 = static_cast<float>(x1);
    node.y1 = static_cast<float>(y1);
    node.x2 = static_cast<float>(x2);
    node.y2 = static_cast<float>(y2);
    return true;
}

int ReferencePointMarkSize(const PageMapping& mapping) {
    // Zoom 1 gives 30; zoom 0.25 gives 7, raised to 15; zoom 3 gives 90, cut to 60.
    return std::clamp(static_cast<int>(mapping.zoom * 30.0f), 15, 60);
}

void DrawPictureReferencePoints(pellora::DeviceContext& dc, const PictureReferencePoints& points,
                                const PictureDrawPass& pass) {
    if (!pass.mapping || points.count <= 0) return;
    const int size = ReferencePointMarkSize(*pass.mapping);
    DrawMark(dc, *pass.mapping, pass.scroll, points.ax, points.ay, size, "A");
    if (points.count >= 2) DrawMark(dc, *pass.mapping, pass.scroll, points.bx, points.by, size, "B");
}
