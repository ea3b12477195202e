/*
 * Divides a rectangular area into a grid of printer pages and works out page counts and the zoom
 * that fits one page. PlanPrintPages builds the whole list, while CountPrintPages and PrintPageAt
 * compute the same grid by arithmetic, so a change to the layout must be made in both.
 * PrintAreaSize turns a model rectangle into page units, and FitPrintZoom builds on it.
 */
#include "drawing/PrintTiling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

std::vector<PrintPage> PlanPrintPages(pellora::PagePoint a, pellora::PagePoint b, int width, int height) {
    std::vector<PrintPage> pages;
    if (a.x == b.x || a.y == b.y || width <= 0 || height <= 0) return pages;
    // Sorting the coordinates lets the corners come in any order. The 64-bit type keeps
    // differences and the steps past the far edge from overflowing 32 bits.
    const std::int64_t left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const std::int64_t bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    const std::int64_t areaWidth = right - left, areaHeight = top - bottom;
    int row = 0;
    for (std::int64_t y0 = bottom; y0 < top; y0 += height, ++row) {
        int column = 0;
        // The last column is cut at the right edge: an area 2500 wide on pages 1000 wide gives
        // parts 1000, 1000 and 500 wide.
        for (std::int64_t x = left; x < right; x += width, ++column) {
            PrintPage page;
            page.row = row;
            page.column = column;
            page.part = pellora::PageRect{static_cast<std::int32_t>(x),
                                          static_cast<std::int32_t>(std::min<std::int64_t>(y0 + height, top)),
                                          static_cast<std::int32_t>(std::min<std::int64_t>(x + width, right)),
                                          static_cast<std::int32_t>(y0)};
            // The origin lies a full page height above the row's bottom, even where the part is
            // cut, so a low top row sits at the foot of its page.
            std::int64_t ox = x, oy = y0 + height;
            // An area narrower or lower than a page is centred on it.
            if (areaWidth < width) ox -= (width - areaWidth) / 2;
            // With the bottom at 0, an area 600 high on a page 1000 high moves the origin from
            // 1000 to 800, leaving 200 above and below.
            if (areaHeight < height) oy -= (height - areaHeight) / 2;
            page.windowOrigin =
                pellora::PagePoint{static_cast<std::int32_t>(ox), static_cast<std::int32_t>(oy)};
            pages.push_back(page);
        }
    }
    return pages;
}

namespace {

std::int64_t PagesAlong(std::int64_t length, int size) {
    // Division rounded up: 2500 by 1000 gives 3499 / 1000 = 3, and 2000 gives 2999 / 1000 = 2.
    return (length + size - 1) / size;
}

}  // namespace

std::int64_t CountPrintPages(pellora::PagePoint a, pellora::PagePoint b, int width, int height) {
    if (a.x == b.x || a.y == b.y || width <= 0 || height <= 0) return 0;
    // The check above makes both lengths and both sizes at least 1, so neither count is 0 and the
    // division by rows below is defined.
    const std::int64_t columns = PagesAlong(std::abs(static_cast<std::int64_t>(b.x) - a.x), width);
    const std::int64_t rows = PagesAlong(std::abs(static_cast<std::int64_t>(b.y) - a.y), height);
    // Pages of a unit or two across a 32-bit area are past the 64-bit range.
    if (columns > std::numeric_limits<std::int64_t>::max() / rows)
        return std::numeric_limits<std::int64_t>::max();
    return columns * rows;
}

PrintPage PrintPageAt(pellora::PagePoint a, pellora::PagePoint b, int width, int height, std::int64_t k) {
    PrintPage page;
    if (a.x == b.x || a.y == b.y || width <= 0 || height <= 0 || k < 0) return page;
    const std::int64_t left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const std::int64_t bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    const std::int64_t areaWidth = right - left, areaHeight = top - bottom;
    const std::int64_t columns = PagesAlong(areaWidth, width);
    // Row-by-row numbering from 0: with 3 columns, k = 5 is row 1, column 2.
    const std::int64_t row = k / columns, column = k % columns;
    const std::int64_t x = left + column * width, y0 = bottom + row * height;
    page.row = static_cast<int>(row);
    page.column = static_cast<int>(column);
    page.part = pellora::PageRect{
        static_cast<std::int32_t>(x), static_cast<std::int32_t>(std::min<std::int64_t>(y0 + height, top)),
        static_cast<std::int32_t>(std::min<std::int64_t>(x + width, right)), static_cast<std::int32_t>(y0)};
    std::int64_t ox = x, oy = y0 + height;
    if (areaWidth < width) ox -= (width - areaWidth) / 2;
    if (areaHeight < height) oy -= (height - areaHeight) / 2;
    page.windowOrigin = pellora::PagePoint{static_cast<std::int32_t>(ox), static_cast<std::int32_t>(oy)};
    return page;
}

int PrintPageCount(double dx, double dy, int width, int height) {
    dx = std::fabs(dx), dy = std::fabs(dy);
    // Infinite or NaN sizes also count as no pages, which keeps them out of the conversion to int.
    if (dx == 0.0 || dy == 0.0 || width <= 0 || height <= 0 || !std::isfinite(dx) || !std::isfinite(dy))
        return 0;
    const double across = std::ceil(std::max(1.0, dx / width)), down = std::ceil(std::max(1.0, dy / height));
    // The product stays in double until it is capped at 1000000000, so the conversion fits an int.
    return across * down > 1.0e9 ? 1000000000 : static_cast<int>(across * down);
}

bool PrintAreaSize(const PageMapping& mapping, double x1, double y1, double x2, double y2, double zoom,
                   double& dx, double& dy) {
    const PagePoint a =
        WorldToPage(mapping, static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)), 0);
    const PagePoint b =
        WorldToPage(mapping, static_cast<float>(std::max(x1, x2)), static_cast<float>(std::max(y1, y2)), 0);
    // The negated test also rejects a NaN zoom, and it guards the division below.
    if (a.x == b.x || a.y == b.y || !(mapping.zoom > 0.0f)) {
        dx = dy = 0.0;
        return false;
    }
    // The points were mapped at the mapping's own zoom, so the span is rescaled: 3000 units at
    // zoom 2 become 1500 for a requested zoom of 1.
    const double factor = zoom / mapping.zoom;
    dx = std::fabs(static_cast<double>(b.x) - a.x) * factor;
    dy = std::fabs(static_cast<double>(b.y) - a.y) * factor;
    return true;
}

double FitPrintZoom(const PageMapping& mapping, double x1, double y1, double x2, double y2, int width,
                    int height) {
    double dx = 0.0, dy = 0.0;
    if (!PrintAreaSize(mapping, x1, y1, x2, y2, 1.0, dx, dy)) return 0.0;
    // The tighter direction decides: 2000 / 4000 = 0.5 across and 3000 / 3000 = 1 down give 0.5.
    return std::min({width / dx, height / dy, static_cast<double>(mapping.largestZoom)});
}
