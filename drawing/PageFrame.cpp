/*
 * Draws the page's edges, shadow and grid points in page units whose y runs upward, and keeps the
 * scroll origin, which is the page's lower left corner, in step with the client area.
 * DrawPageFrame measures the client area, converts `paint` from device to page units in place,
 * sets the scroll bars and may move the origin. DrawGridPoints counts from that origin and expects
 * the converted rectangle, so it belongs after DrawPageFrame.
 */
#include "drawing/PageFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "drawing/DrawingPalette.h"

namespace {

using pellora::DeviceContext;
using pellora::PageRect;

constexpr double kSmallestGridCm = 0.2;  // 2 mm on the zoomed page
// A page unit is 0.1 mm, so the closest grid that is drawn has points 20 units apart.
constexpr double kPageUnitsPerCm = 100.0;

void SetBar(ScrollRangeMap& bar, bool& enabled, int overflow, int amount, std::int16_t barMaximum) {
    bar.minimum = 0;
    bar.barMinimum = 0;
    bar.maximum = std::max(overflow, 0);
    enabled = overflow > 0;
    bar.barMaximum = enabled ? barMaximum : 0;
    bar.position = enabled ? std::max(amount, 0) : 0;
    bar.thumb = static_cast<std::int16_t>(enabled ? ScrollBarPosition(bar, bar.position) : 0);
}

// The grid's phase: the model offset modulo the spacing, not negative.
double GridPhase(double offset, double spacing) {
    // Truncation goes toward zero, so a negative offset leaves a negative rest: -2.5 with spacing
    // 1 gives -0.5, which becomes 0.5.
    double f = offset - std::trunc(offset / spacing) * spacing;
    return f < 0.0 ? f + spacing : f;
}

// Lowers the zoom, in whole hundredths, until the page and its shadow fit the client area.
void ZoomPageIntoClient(PageSettings& settings) {
    PageMapping& m = settings.mapping;
    const int roomX = m.clientWidth - 2 * kPageShadow, roomY = m.clientHeight - 2 * kPageShadow;
    if (m.pageWidth <= roomX && m.pageHeight <= roomY) return;
    if (roomX <= 0 || roomY <= 0 || m.pageWidth <= 0 || m.pageHeight <= 0) return;
    const double ratio =
        std::min(static_cast<double>(roomX) / m.pageWidth, static_cast<double>(roomY) / m.pageHeight);
    // Rounding down keeps the page inside the room: a zoom of 1.0 with ratio 0.777 becomes 0.77,
    // where 0.78 would be too wide. At the lower limit of 0.01 the page may still not fit.
    m.zoom = static_cast<float>(std::max(std::floor(m.zoom * ratio * 100.0) / 100.0, 0.01));
    UpdatePageMapping(settings);
}

}  // namespace

int DrawPageFrame(DeviceContext& dc, PageSettings& settings, int clientWidth, int clientHeight,
                  PageRect& paint, PageScrollBars& bars) {
    PageMapping& m = settings.mapping;
    dc.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    dc.SetWindowOrigin(PagePoint{0, 0});
    const PagePoint corner = dc.DeviceToLogical(pellora::DevicePoint{clientWidth, clientHeight});
    m.clientWidth = corner.x;
    m.clientHeight = -corner.y;
    if (m.fitToClient && m.clientWidth > 0 && m.clientHeight > 0) {
        // Cleared before zooming, so the fit happens once and later paints keep the zoom the user
        // chooses.
        m.fitToClient = false;
        ZoomPageIntoClient(settings);
    }
    // The client area now spans y from -pageHeight at its bottom to clientHeight - pageHeight at
    // its top; the scroll formulas below rest on this.
    dc.SetWindowOrigin(PagePoint{0, m.clientHeight - m.pageHeight});

    const PagePoint a = dc.DeviceToLogical(pellora::DevicePoint{paint.left, paint.top});
    const PagePoint b = dc.DeviceToLogical(pellora::DevicePoint{paint.right, paint.bottom});
    paint = PageRect{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
    if (paint.left == paint.right || paint.top == paint.bottom) return 0;

    const int w = m.pageWidth, h = m.pageHeight, cw = m.clientWidth, ch = m.clientHeight;
    // The amount is how far the page's top lies above the client's top. With h 1500, ch 1000 and
    // scrollY -1800 it is 3000 - 1800 - 1000 = 200, out of an overflow of 500.
    SetBar(bars.vertical, bars.verticalEnabled, h - ch, 2 * h + m.scrollY - ch, kScrollBarRange);
    const int overflowX = std::max(w - cw, 0);
    SetBar(bars.horizontal, bars.horizontalEnabled, overflowX, -m.scrollX,
           static_cast<std::int16_t>(std::min(overflowX, static_cast<int>(kScrollBarRange))));

    dc.SelectPen(DrawingPens[kPenBlack]);
    dc.SelectBrush(DrawingBrushes[kColourBlack]);

    const bool centredX = w < cw, centredY = h < ch;
    // A page smaller than the client area is centred on that axis whatever its scroll was. With ch
    // 1000 and h 600, scrollY is 200 - 600 = -400, which leaves 200 above and below.
    if (centredX) m.scrollX = cw / 2 - w / 2;
    if (centredY) m.scrollY = (ch - h) / 2 - h;
    if (!centredX) {
        // If the painted area reaches past a page edge, the page is moved until that edge meets
        // the client's edge, so no empty strip shows beside an overflowing page.
        if (m.scrollX + w < paint.right) m.scrollX = cw - w;
        if (paint.left < m.scrollX) m.scrollX = 0;
    }
    if (!centredY) {
        if (m.scrollY + h < paint.top) m.scrollY = ch - 2 * h;
        if (paint.bottom < m.scrollY) m.scrollY = -h;
    }

    const int l = m.scrollX, r = m.scrollX + w, bottom = m.scrollY, top = m.scrollY + h;
    if (centredY) {
        dc.MoveTo(l, top);
        dc.LineTo(r, top);
        dc.MoveTo(l, bottom);
        dc.LineTo(r, bottom);
        dc.Rectangle(PageRect{l + kPageShadow, bottom, r + kPageShadow, bottom - kPageShadow});
    }
    if (centredX) {
        dc.MoveTo(l, bottom);
        dc.LineTo(l, top);
        dc.MoveTo(r, bottom);
        dc.LineTo(r, top);
        dc.Rectangle(PageRect{r, top - kPageShadow, r + kPageShadow, bottom - kPageShadow});
    }
    return 1;
}

void DrawGridPoints(DeviceContext& dc, PageSettings& settings, const PageRect& paint) {
    GridSettings& grid = settings.grid;
    if (!grid.display && !grid.snap) return;
    const PageMapping& m = settings.mapping;
    // Done for snapping too, even when no grid is shown. The spacings keep the ratio of the
    // scales: 2 at scales 100 and 50 gives 1 vertically.
    grid.spacingY = grid.spacingX * m.verticalScale / m.horizontalScale;
    if (!grid.display || !(grid.spacingX > 0.0f) || !(grid.spacingY > 0.0f)) return;

    double sx = grid.spacingX, sy = grid.spacingY;
    double fx = GridPhase(m.offsetX, sx), fy = GridPhase(m.offsetY, sy);
    WorldToPaperCm(m, sx, sy);
    WorldToPaperCm(m, fx, fy);
    if (sx < kSmallestGridCm) return;
    sx *= kPageUnitsPerCm;
    sy *= kPageUnitsPerCm;
    fx *= kPageUnitsPerCm;
    fy *= kPageUnitsPerCm;
    const int left = std::min(paint.left, paint.right), right = std::max(paint.left, paint.right);
    const int low = std::min(paint.top, paint.bottom), high = std::max(paint.top, paint.bottom);
    // A phase of 0 puts the first grid line on the page's edge, where it is not drawn.
    const long long i0 =
        static_cast<long long>((std::max(left - m.scrollX - 1, 0) - fx) / sx) + (fx == 0.0 ? 1 : 0);
    // The range reaches one unit past the painted area. With scrollX 0, spacing 100, phase 20 and
    // paint from 250 to 450, i runs from 2 to 4: x 220, 320 and 420.
    const long long i1 = static_cast<long long>((std::min(right - m.scrollX + 1, m.pageWidth) - fx) / sx);
    const long long j0 =
        static_cast<long long>((std::max(low - m.scrollY - 1, 0) - fy) / sy) + (fy == 0.0 ? 1 : 0);
    const long long j1 = static_cast<long long>((std::min(high - m.scrollY + 1, m.pageHeight) - fy) / sy);
    std::vector<int> xs, ys;
    // Each place is computed from its index, not by adding the spacing again and again, so
    // rounding errors do not build up across the page.
    for (long long i = i0; i <= i1; ++i) xs.push_back(static_cast<int>(std::trunc(i * sx + fx)) + m.scrollX);
    for (long long j = j0; j <= j1; ++j) ys.push_back(static_cast<int>(std::trunc(j * sy + fy)) + m.scrollY);
    const pellora::ColourRef black = DrawingColourTable[kColourBlack];
    for (int y : ys)
        for (int x : xs) dc.SetPixel(x, y, black);
}
