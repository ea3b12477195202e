/*
 * Sizes the pole mark from the zoom and paints it in layers: the white disc first, then two black
 * quarters over it, which the disc would hide in the reverse order.
 */
#include "drawing/PoleMark.h"

#include <algorithm>

#include "drawing/DrawingPalette.h"

namespace {

using pellora::PagePoint;

constexpr float kPoleRadiusPerZoom = 25.0f;
constexpr int kSmallestPoleRadius = 15, kLargestPoleRadius = 30;

}  // namespace

int PoleMarkRadius(float zoom) {
    // Zoom 1 gives 25; zoom 0.5 gives 12, raised to 15; zoom 2 gives 50, cut to 30.
    return std::clamp(static_cast<int>(zoom * kPoleRadiusPerZoom), kSmallestPoleRadius, kLargestPoleRadius);
}

void DrawPoleMark(pellora::DeviceContext& dc, pellora::PagePoint c, int r) {
    const PageRect box{c.x - r, c.y + r, c.x + r, c.y - r};
    dc.SelectPen(DrawingPens[kPenBlack]);
    dc.SelectBrush(DrawingBrushes[kColourWhite]);
    dc.Ellipse(box);
    dc.SelectBrush(DrawingBrushes[kColourBlack]);
    dc.Pie(box, PagePoint{c.x, c.y + r}, PagePoint{c.x - r, c.y});
    dc.Pie(box, PagePoint{c.x, c.y - r}, PagePoint{c.x + r, c.y});
}
