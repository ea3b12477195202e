/*
 * Keeps the mapping between model coordinates, page units and view pixels, and converts points and
 * lengths through it. UpdatePageMapping checks the settings, then derives the page size, model
 * rectangle and scroll origin and copies the unit and scales, so the conversions read the mapping
 * alone and see changed settings only after the next update. The overloads without a settings or
 * mapping argument apply the same code to ThePageSettings, and the updating one also runs the
 * mappingUpdated hook.
 */
#include "drawing/PageMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "drawing/EngineeringUnitTable.h"
#include "drawing/PageHooks.h"
#include "drawing/PageSettings.h"
#include "framework/NumberDisplay.h"
#include "framework/Rounding.h"
#include "platform/core/Assert.h"

namespace {

// Page units per paper unit, and centimetres per paper unit.
double PageUnitsPerPaperUnit(EngineeringUnit paperUnit) {
    return paperUnit == EngineeringUnit::Inches ? 254.0 : 10.0;
}
double CmPerPaperUnit(EngineeringUnit paperUnit) {
    return paperUnit == EngineeringUnit::Inches ? 2.54 : 0.1;
}

constexpr std::int32_t kWideCoordinateLimit = 2147483647;
constexpr std::int32_t kNarrowCoordinateLimit = 32767;

// Truncated towards zero and held within 32 bits.
std::int32_t TruncateToInt32(double value) {
    // The negated comparison also catches a value that is not a number, which becomes the minimum;
    // casting a value outside 32 bits would be undefined.
    if (!(value > -2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// A shifted page coordinate held within the page coordinate limit.
std::int32_t ClampToPageLimit(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, -kPageCoordinateLimit, kPageCoordinateLimit));
}

bool IsPositiveNumber(double value) {
    return std::isfinite(value) && value > 0.0;
}
bool IsSize(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// Built on first use, and returned by reference so that InstallViewPixelConverter can replace what
// it holds.
std::shared_ptr<const ViewPixelConverter>& PixelConverter() {
    static std::shared_ptr<const ViewPixelConverter> converter;
    return converter;
}

}  // namespace

float LargestZoom(EngineeringUnit paperUnit, double width, double height, CoordinateRange range) {
    if (width == 0.0 || height == 0.0) return 1.0f;
    const double f = PageUnitsPerPaperUnit(paperUnit);
    const std::int32_t limit = range == CoordinateRange::Wide ? kWideCoordinateLimit : kNarrowCoordinateLimit;
    // The width may take the whole range, the height half of it (an integer half: 32767 gives 16383).
    double q = std::min(limit / (width * f), (limit / 2) / (height * f));
    RoundToIncrement(q, 0.01, 3);
    // The tenth keeps a zoomed page below about 2.15e8 units, inside kPageCoordinateLimit. For a
    // page of 210 by 297 mm the width allows 2147483647 / 2100, about 1022611, and the height
    // 1073741823 / 2970, about 361529, so the largest zoom is about 36153.
    return static_cast<float>(range == CoordinateRange::Wide ? q * 0.1 : q - 0.01);
}

int UpdatePageMapping(PageSettings& settings, CoordinateRange range) {
    const PageSetup& page = settings.page;
    const EngineeringScale& scale = settings.scale;
    PageMapping& m = settings.mapping;
    // The checks come before the first write to the mapping, so that a failure cannot leave it
    // half updated.
    if (!IsPaperUnit(page.unit) || !IsEngineeringUnit(scale.unit)) return -1;
    if (!IsPositiveNumber(scale.horizontalScale) || !IsPositiveNumber(scale.verticalScale)) return -1;
    if (!IsSize(page.width) || !IsSize(page.height)) return -1;
    if (!std::isfinite(page.originX) || !std::isfinite(page.originY)) return -1;
    if (!IsPositiveNumber(m.zoom)) return -1;
    // A page beyond the coordinate range leaves no zoom at which it can be drawn.
    const float largestZoom = LargestZoom(page.unit, page.width, page.height, range);
    if (!IsPositiveNumber(largestZoom)) return -1;

    m.largestZoom = largestZoom;
    // The zoom is lowered before the page size is taken, since that size is multiplied by it.
    if (m.zoom > m.largestZoom) m.zoom = m.largestZoom;
    const double f = PageUnitsPerPaperUnit(page.unit);
    m.pageWidth = TruncateToInt32(static_cast<double>(m.zoom) * page.width * f);
    m.pageHeight = TruncateToInt32(static_cast<double>(m.zoom) * page.height * f);

    // The model rectangle of the page does not depend on the zoom.
    const double cm = CmPerPaperUnit(page.unit);
    const double k = UnitsPerPaperCm(scale.unit);
    const double h = scale.horizontalScale;
    const double v = scale.verticalScale;
    m.offsetX = static_cast<float>(h * page.originX * cm * k);
    m.offsetY = static_cast<float>(v * page.originY * cm * k);
    m.xMaximum = static_cast<float>(h * page.width * cm * k - m.offsetX);
    m.yMaximum = static_cast<float>(v * page.height * cm * k - m.offsetY);
    m.xMinimum = -m.offsetX;
    m.yMinimum = -m.offsetY;

    m.toleranceX =
        static_cast<float>(CoincidenceTolerance(std::max(std::fabs(m.xMinimum), std::fabs(m.xMaximum))));
    m.toleranceY =
        static_cast<float>(CoincidenceTolerance(std::max(std::fabs(m.yMinimum), std::fabs(m.yMaximum))));

    // With these values view and page coordinates agree, as WorldToPage then takes off pageHeight
    // either way. A caller that wants its scroll position kept has to save it and put it back
    // after the update.
    m.scrollX = 0;
    m.scrollY = -m.pageHeight;

    CoordinateDigits digits = ComputeCoordinateDigits(m.xMinimum, m.xMaximum, m.yMinimum, m.yMaximum);
    m.digitsX = digits.x;
    m.digitsY = digits.y;

    m.paperUnit = page.unit;
    m.unit = scale.unit;
    m.horizontalScale = scale.horizontalScale;
    m.verticalScale = scale.verticalScale;
    return 1;
}

PagePoint WorldToPage(const PageMapping& m, float x, float y, int scroll) {
    // Adding the offset measures from the page's lower-left corner. At zoom 1, scale 200 and
    // metres, x 10 with offset -6 gives 4 m, or 4 * 10000 / 200 = 200 page units.
    const float X = x + m.offsetX;
    const float Y = y + m.offsetY;
    const double F = PageUnitsPerUnit(m.unit);
    // Far points round to the int limits; the shift is taken in 64 bits so that it cannot wrap.
    std::int64_t px = RoundToInt(static_cast<float>(m.zoom * static_cast<double>(X) * F / m.horizontalScale));
    std::int64_t py = RoundToInt(static_cast<float>(m.zoom * static_cast<double>(Y) * F / m.verticalScale));
    if (scroll) {
        px += m.scrollX;
        py += m.scrollY;
    } else {
        // Page y is zero at the top edge, so a height above the bottom edge loses the page height:
        // 200 on a page 2970 high becomes -2770.
        py -= m.pageHeight;
    }
    return PagePoint{ClampToPageLimit(px), ClampToPageLimit(py)};
}

// Undoes WorldToPage in reverse order: the shift first, then zoom and scale, then the offset.
// `scroll` must match the kind of coordinate passed in.
void PageToWorld(const PageMapping& m, std::int32_t px, std::int32_t py, double& x, double& y, int scroll) {
    long double X = px;
    long double Y = py;
    if (scroll) {
        X -= m.scrollX;
        Y -= m.scrollY;
    } else {
        Y += m.pageHeight;
    }
    const long double zoomF = static_cast<long double>(m.zoom) * PageUnitsPerUnit(m.unit);
    x = static_cast<double>(X * m.horizontalScale / zoomF - m.offsetX);
    y = static_cast<double>(Y * m.verticalScale / zoomF - m.offsetY);
}

// These are lengths, so offset, scroll and engineering scale stay out: 0.5 inch at zoom 2 gives
// 0.5 * 2 * 254 = 254 page units.
PagePoint PaperToPage(const PageMapping& m, EngineeringUnit unit, float a, float b) {
    const double F = PageUnitsPerUnit(unit);
    return {RoundToInt(static_cast<float>(a * static_cast<double>(m.zoom) * F)),
            RoundToInt(static_cast<float>(b * static_cast<double>(m.zoom) * F))};
}

void WorldToPaperCmUnzoomed(const PageMapping& m, double& dx, double& dy) {
    const double c = PaperCmPerUnit(m.unit);
    dx = dx * c / m.horizontalScale;
    dy = dy * c / m.verticalScale;
}

void WorldToPaperCm(const PageMapping& m, double& dx, double& dy) {
    WorldToPaperCmUnzoomed(m, dx, dy);
    dx *= m.zoom;
    dy *= m.zoom;
}

void InstallViewPixelConverter(std::shared_ptr<const ViewPixelConverter> converter) {
    PixelConverter() = std::move(converter);
}

void DeviceToWorld(const PageMapping& m, int dx, int dy, double& x, double& y) {
    // The copy keeps the converter alive through the call even if another is installed meanwhile.
    const std::shared_ptr<const ViewPixelConverter> converter = PixelConverter();
    PELLORA_ASSERT(converter != nullptr, "the view installs its pixel converter when it is created");
    if (!converter) return;
    // The window origin repeats the one DrawPageFrame sets, so the result is a view point and goes
    // back with scroll 1.
    PagePoint logical = converter->PixelToLogical(dx, dy, {0, m.clientHeight - m.pageHeight});
    PageToWorld(m, logical.x, logical.y, x, y, 1);
}

int UpdatePageMapping() {
    PageSettings& settings = ThePageSettings();
    int result = UpdatePageMapping(settings);
    // The overload taking settings does not run the hook, so GrowPageToFit and FitPageToModel
    // change a mapping without announcing it.
    if (result == 1 && ThePageHooks().mappingUpdated) ThePageHooks().mappingUpdated(settings.mapping);
    return result;
}

PagePoint WorldToPage(float x, float y, int scroll) {
    return WorldToPage(ThePageSettings().mapping, x, y, scroll);
}

void PageToWorld(std::int32_t px, std::int32_t py, double& x, double& y, int scroll) {
    PageToWorld(ThePageSettings().mapping, px, py, x, y, scroll);
}

PagePoint PaperToPage(EngineeringUnit unit, float a, float b) {
    return PaperToPage(ThePageSettings().mapping, unit, a, b);
}

void WorldToPaperCm(double& dx, double& dy) {
    WorldToPaperCm(ThePageSettings().mapping, dx, dy);
}

void WorldToPaperCmUnzoomed(double& dx, double& dy) {
    WorldToPaperCmUnzoomed(ThePageSettings().mapping, dx, dy);
}

// Relies on the clientHeight that the view's painting stores in the program's mapping.
void DeviceToWorld(int dx, int dy, double& x, double& y) {
    DeviceToWorld(ThePageSettings().mapping, dx, dy, x, y);
}
