/*
 * Prints a model area by switching the shared page settings to the print zoom, converting the
 * area's two corners to page units and walking the resulting pages one at a time. A device context
 * on the painter carries each page's origin and clip box into the draw callback. The settings
 * belong to the caller, so a guard object restores them on every way out, early returns included.
 */
#include "drawing/ui/DrawingPrinter.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "drawing/PrintTiling.h"
#include "platform/qt/QtDeviceContext.h"

namespace {

// Page units are tenths of a millimetre; at 600 dpi one unit is about 2.36 pixels.
constexpr double kUnitsPerInch = 254.0;

// Puts the screen's zoom and scroll origin back however printing ends.
class ScreenMappingGuard {
public:
    explicit ScreenMappingGuard(PageSettings& settings)
        : settings_(settings),
          zoom_(settings.mapping.zoom),
          scrollX_(settings.mapping.scrollX),
          scrollY_(settings.mapping.scrollY) {}
    ~ScreenMappingGuard() {
        // The zoom must be back before the recomputation, which works from it.
        settings_.mapping.zoom = zoom_;
        UpdatePageMapping(settings_);
        // The recomputation resets the scroll origin.
        settings_.mapping.scrollX = scrollX_;
        settings_.mapping.scrollY = scrollY_;
    }

private:
    PageSettings& settings_;
    float zoom_;
    std::int32_t scrollX_, scrollY_;
};

int ClampToInt(std::int64_t n) {
    return static_cast<int>(std::min<std::int64_t>(n, std::numeric_limits<int>::max()));
}

}  // namespace

int PrintDrawingPages(QPagedPaintDevice& device, PageSettings& settings, const PrintRequest& request,
                      const DrawModelFunction& draw, const PrintProgress& progress) {
    const QRectF printable = device.pageLayout().paintRect(QPageLayout::Millimeter);
    // Millimetres become page units with the fraction cut off: 190.57 mm gives 1905.
    const int width = static_cast<int>(printable.width() * 10.0);
    const int height = static_cast<int>(printable.height() * 10.0);
    // Must stand before the zoom changes, since it copies the values it will put back.
    ScreenMappingGuard guard(settings);
    settings.mapping.zoom = request.zoom;
    if (UpdatePageMapping(settings) != 1) return 0;
    const PageMapping& m = settings.mapping;
    const PagePoint a = WorldToPage(m, static_cast<float>(request.x1), static_cast<float>(request.y1), 0);
    const PagePoint b = WorldToPage(m, static_cast<float>(request.x2), static_cast<float>(request.y2), 0);
    // A large area has more pages than memory holds: each is made as it is printed.
    const std::int64_t count = CountPrintPages(a, b, width, height);
    if (count == 0) return 0;
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    const double ppuX = device.logicalDpiX() / kUnitsPerInch, ppuY = device.logicalDpiY() / kUnitsPerInch;
    std::int64_t printed = 0;
    for (std::int64_t k = 0; k < count; ++k) {
        const PrintPage page = PrintPageAt(a, b, width, height, k);
        // The painter starts on the first page, so a new one is needed only from the second on; a
        // refusal ends the job with the pages finished so far.
        if (printed > 0 && !device.newPage()) break;
        {
            pellora::QtDeviceContext dc(&painter, ppuX, ppuY);
            dc.SetWindowOrigin(page.windowOrigin);
            dc.SetBackgroundMode(pellora::BackgroundMode::Transparent);
            dc.SetClipBox(page.part);
            draw(dc, page.part);
        }
        ++printed;
        if (progress && !progress(ClampToInt(printed), ClampToInt(count))) break;
    }
    painter.end();
    return ClampToInt(printed);
}
