/*
 * Places the eight handles round a selection frame, finds the one under a point and moves the
 * frame edges it stands for. Drawing and hit testing both take their centres from
 * SelectionHandlePoint, so what is seen and what can be grabbed agree. The handle numbers tie the
 * functions together: the cursor and the edges to move are chosen by the same number that the hit
 * test returns.
 */
#include "drawing/SelectionFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/PageSettings.h"

namespace {

constexpr int kHandleHalfSide = 10;
constexpr double kMarkerPerZoom = 7.0;
constexpr int kSmallestMarker = 5, kLargestMarker = 15, kSmallestMarkerPixels = 2;

}  // namespace

PagePoint SelectionHandlePoint(const SelectionFrameRect& f, int handle) {
    const int midX = f.left + (f.right - f.left) / 2, midY = f.bottom + (f.top - f.bottom) / 2;
    const int k = kSelectionHandleOffset;
    switch (handle) {
        case 0:
            return PagePoint{f.left - k, f.bottom - k};
        case 1:
            return PagePoint{midX, f.bottom - k};
        case 2:
            return PagePoint{f.right + k, f.bottom - k};
        case 3:
            return PagePoint{f.left - k, midY};
        case 4:
            return PagePoint{f.right + k, midY};
        case 5:
            return PagePoint{f.left - k, f.top + k};
        case 6:
            return PagePoint{midX, f.top + k};
        default:
            return PagePoint{f.right + k, f.top + k};
    }
}

int HitSelectionHandle(const SelectionFrameRect& frame, PagePoint p) {
    for (int h = 0; h < kSelectionHandleCount; ++h) {
        // Even for a frame without extent neighbouring centres lie 20 units apart, so their
        // reaches of under 10 do not overlap.
        const PagePoint c = SelectionHandlePoint(frame, h);
        if (std::abs(p.x - c.x) < kSelectionHandleReach && std::abs(p.y - c.y) < kSelectionHandleReach)
            return h;
    }
    return -1;
}

HandleCursor SelectionHandleCursor(int handle) {
    switch (handle) {
        case 1:
        case 6:
            return HandleCursor::SizeNs;
        case 2:
        case 5:
            return HandleCursor::SizeNwSe;
        case 3:
        case 4:
            return HandleCursor::SizeWe;
        // Handles 0 and 7, lower left and upper right, share this diagonal.
        default:
            return HandleCursor::SizeNeSw;
    }
}

void MoveFrameEdges(SelectionFrameRect& f, int handle, PagePoint p) {
    // A corner number appears in one x test and one y test, a side number in just one, so a side
    // handle leaves the other direction alone.
    if (handle == 0 || handle == 3 || handle == 5) f.left = p.x;
    if (handle == 2 || handle == 4 || handle == 7) f.right = p.x;
    if (handle == 0 || handle == 1 || handle == 2) f.bottom = p.y;
    if (handle == 5 || handle == 6 || handle == 7) f.top = p.y;
}

PageRect FrameOutline(const SelectionFrameRect& f) {
    return PageRect{f.left, f.top, f.right, f.bottom};
}

void DrawSelectionHandles(pellora::DeviceContext& dc, const SelectionFrameRect& frame) {
    for (int h = 0; h < kSelectionHandleCount; ++h) {
        const PagePoint c = SelectionHandlePoint(frame, h);
        dc.Rectangle(PageRect{c.x - kHandleHalfSide, c.y + kHandleHalfSide, c.x + kHandleHalfSide,
                              c.y - kHandleHalfSide});
    }
}

int SelectionMarkerHalfSize(const pellora::DeviceContext& dc) {
    const double zoom = ThePageSettings().mapping.zoom;
    // Zoom 1 gives 7, zoom 0.5 gives 3, raised to 5, and zoom 3 gives 21, cut to 15.
    int half = std::clamp(static_cast<int>(zoom * kMarkerPerZoom), kSmallestMarker, kLargestMarker);
    const double perUnit = std::min(dc.PixelsPerUnitX(), dc.PixelsPerUnitY());
    // The pixel minimum wins over the upper bound: at 0.1 pixels per unit the half-size becomes
    // 20.
    if (perUnit > 0.0 && half * perUnit < kSmallestMarkerPixels)
        half = static_cast<int>(std::ceil(kSmallestMarkerPixels / perUnit));
    return half;
}
