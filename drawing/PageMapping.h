#pragma once
// Model coordinates, page units, paper and screen. Model coordinates are in the engineering unit; page
// units are tenths of a millimetre of the zoomed page, y upwards, with the page's top-left corner at
// (0, 0), so the page spans x 0 .. page width and y -page height .. 0. View coordinates (the view's
// device context) are page coordinates moved by the scroll origin: view = page + scroll origin, with y
// counted from the page's bottom edge. Every drawing, picking, printing and export routine of both
// programs passes between these through the conversions below.

#include <cstdint>
#include <memory>

#include "framework/EngineeringUnits.h"
#include "platform/core/DeviceContext.h"

struct PageSettings;

using pellora::PagePoint;

// Derived from the page setup, the engineering scale and the zoom by UpdatePageMapping; the zoom and
// the scroll origin are also set by the zoom and scroll commands and the page file.
struct PageMapping {
    float zoom = 1.0f;  // 1 = the page at its printed size
    float largestZoom = 1.0f;
    std::int32_t pageWidth = 0;  // the zoomed page in page units
    std::int32_t pageHeight = 0;
    std::int32_t clientWidth = 0;  // the view's client area in page units (set by the view's painting)
    std::int32_t clientHeight = 0;
    std::int32_t scrollX = 0;  // view coordinates of the page's lower-left corner
    std::int32_t scrollY = 0;
    float offsetX = 0.0f;  // model coordinates of the page's lower-left corner, negated
    float offsetY = 0.0f;
    float xMinimum = 0.0f;  // the model rectangle the page shows
    float xMaximum = 0.0f;
    float yMaximum = 0.0f;
    float yMinimum = 0.0f;
    float toleranceX = 0.0f;  // two nodes closer than these in both directions are one point
    float toleranceY = 0.0f;
    std::int32_t pickRadius = 0;  // page units; set by the view after each paint
    // Set where a page was laid out for the model anew: the view's next frame lowers the zoom until the
    // whole page shows in its client area.
    bool fitToClient = false;
    std::int32_t digitsX = 5;     // significant digits of the coordinate readouts
    std::int32_t digitsY = 5;
    // What the conversions need of the settings, as of the last update.
    EngineeringUnit paperUnit = EngineeringUnit::Inches;
    EngineeringUnit unit = EngineeringUnit::Metres;
    float horizontalScale = 1.0f;
    float verticalScale = 1.0f;
};

// The range of page coordinates a device context takes. This platform takes 31 bits; the 16-bit
// range of older window systems is kept for the record of what a narrower range gives.
enum class CoordinateRange { Wide, Narrow };

// The largest zoom at which the page's width fits the coordinate range and its height half of it.
float LargestZoom(EngineeringUnit paperUnit, double width, double height, CoordinateRange range);

// Recomputes every derived field of the mapping (the zoom is lowered to the largest zoom, never
// raised; the scroll origin puts the page's bottom edge at the client area's bottom edge). Returns 1;
// -1 when the settings give no mapping (a page unit other than millimetres or inches, an engineering
// unit outside the five, a scale that is not a positive number, a page size that is negative or not a
// number, or a zoom that is not a positive number); the mapping is then as it was.
int UpdatePageMapping(PageSettings& settings, CoordinateRange range = CoordinateRange::Wide);

// Page and view coordinates stay within +-this (2^28): a zoomed page and its scroll origin are under
// 2.2e8 units, so the limit shows every visible point exactly, and callers can still add sizes, text
// extents and radii to a coordinate in int. A point beyond it is far off any page.
constexpr std::int32_t kPageCoordinateLimit = 268435456;

// Whether a scroll origin read from a file lies within the limit: the frame shifts it further in int.
inline bool IsScrollWithinPageLimit(std::int64_t x, std::int64_t y) {
    return x >= -kPageCoordinateLimit && x <= kPageCoordinateLimit && y >= -kPageCoordinateLimit &&
           y <= kPageCoordinateLimit;
}

// A model point to page coordinates (scroll 0) or view coordinates (scroll 1), rounded to whole units
// and held within kPageCoordinateLimit.
PagePoint WorldToPage(const PageMapping& mapping, float x, float y, int scroll);
// The inverse of WorldToPage, without rounding.
void PageToWorld(const PageMapping& mapping, std::int32_t px, std::int32_t py, double& x, double& y,
                 int scroll);
// Two lengths on the zoomed paper, measured in `unit`, to page units (a point size is size / 72 inches).
PagePoint PaperToPage(const PageMapping& mapping, EngineeringUnit unit, float a, float b);
// Model lengths to centimetres on the zoomed page (dx with the horizontal scale, dy with the
// vertical), in place; the unzoomed form gives centimetres on paper at the engineering scale.
void WorldToPaperCm(const PageMapping& mapping, double& dx, double& dy);
void WorldToPaperCmUnzoomed(const PageMapping& mapping, double& dx, double& dy);

// How a pixel of the view's client area becomes a point of a device context that is set to page
// units (0.1 mm, y upwards) with the given window origin. The view's device context supplies it.
class ViewPixelConverter {
public:
    virtual ~ViewPixelConverter() = default;
    virtual PagePoint PixelToLogical(int dx, int dy, PagePoint windowOrigin) const = 0;
};
void InstallViewPixelConverter(std::shared_ptr<const ViewPixelConverter> converter);

// A pixel of the view's client area to model coordinates: the view's device context has its window
// origin at (0, client height - page height) and the point is then a view point. The converter must
// have been installed (the view does it when it is created).
void DeviceToWorld(const PageMapping& mapping, int dx, int dy, double& x, double& y);

// The same on the program's page (ThePageSettings), as the drawing code calls them. After the update
// the installed observer (the model's coincidence tolerances) learns the new mapping.
int UpdatePageMapping();
PagePoint WorldToPage(float x, float y, int scroll);
void PageToWorld(std::int32_t px, std::int32_t py, double& x, double& y, int scroll);
PagePoint PaperToPage(EngineeringUnit unit, float a, float b);
void WorldToPaperCm(double& dx, double& dy);
void WorldToPaperCmUnzoomed(double& dx, double& dy);
void DeviceToWorld(int dx, int dy, double& x, double& y);
