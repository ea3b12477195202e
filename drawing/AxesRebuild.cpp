// The sketch axes of the page: rebuilt from the page settings into display segments of owner key 1.

#include <cmath>
#include <utility>

#include "drawing/Axes.h"
#include "drawing/PageHooks.h"

namespace {

constexpr int kPageAxesKey = 1;
constexpr float kPointsPerInch = 72.0f;
constexpr double kTitleSizeFactor = 1.5;  // titles are this much larger than numbers
constexpr double kSideMultiple = 40.0;
constexpr int kLeastIncrements = 2;
constexpr int kMostIncrements = 19;
constexpr int kMostIncrementsShort = 5;  // of a range stretched to the shortest length on paper
constexpr double kShortestRangeCm = 0.8;

AxisSideLayout SideLayout(AxisSide side, const std::string& title, double start, double end, int count,
                          double numberLow, double numberHigh, double size) {
    AxisSideLayout s;
    s.side = side;
    s.title = title;
    s.titleSize = kTitleSizeFactor * size;
    s.start = start;
    s.end = end;
    s.tickMode = AxisTickMode::ByCount;
    s.incrementCount = count;
    s.multiple = side == AxisSide::Left || side == AxisSide::Right ? kSideMultiple : 0.0;
    s.numberLow = numberLow;
    s.numberHigh = numberHigh;
    // Taking the smaller and larger value keeps tickLow below tickHigh on a reversed axis too;
    // LayoutIsValid rejects the side otherwise.
    s.tickLow = std::min(start, end);
    s.tickHigh = std::max(start, end);
    s.titlePlacement = kAxisTitlePlacementOutside;
    s.numberSize = size;
    s.ownerKey = kPageAxesKey;
    return s;
}

// Rounds one range to whole increments; the count becomes 0 when the range has no length.
void RoundRange(double& low, double& high, int& count, int most) {
    double newLow = low, newHigh = high, increment = 0.0;
    // On failure ChooseAxisIncrement has already set the count to 0, so the range stays as given
    // and RebuildAxes draws no side along it.
    if (ChooseAxisIncrement(count, kLeastIncrements, most, low, high, newLow, newHigh, increment, 0) == 1) {
        low = newLow;
        high = newHigh;
    }
}

}  // namespace

void RebuildAxes() {
    DeleteAllSegments();
    InitSegmentStore();
    // The table still holds the ids of the segments just deleted, and BuildAxes deletes each
    // parent id it finds there, so it must be emptied first.
    ResetAxisSideSegments();
    const PageSettings& settings = ThePageSettings();
    const AxesDisplay& a = settings.axes;
    // The font size in points becomes inches (9 points give 0.125), then page units. Mapping two
    // page points and taking the difference cancels the page origin and leaves the size in model
    // units.
    const float inches = settings.font.axesSize / kPointsPerInch;
    const PagePoint p = PaperToPage(EngineeringUnit::Inches, inches, inches);
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    PageToWorld(0, 0, x0, y0, 1);
    PageToWorld(p.x, p.y, x1, y1, 1);
    const double sizeY = std::fabs(y1 - y0), sizeX = std::fabs(x1 - x0);
    if (sizeY > 0.0 && sizeX > 0.0) {
        const bool numbersY = a.numbers && a.incrementCountY != 0;
        // A hidden side gets a count of 0, which LayoutIsValid refuses, so BuildAxes removes the
        // old side and puts nothing in its place.
        AxisSideLayout left =
            SideLayout(AxisSide::Left, a.titleY, a.yMinimum, a.yMaximum, a.left ? a.incrementCountY : 0,
                       a.yMinimum, numbersY ? a.yMaximum : a.yMinimum, sizeY);
        AxisSideLayout right =
            SideLayout(AxisSide::Right, "", a.yMinimum, a.yMaximum, a.right ? a.incrementCountY : 0,
                       a.yMinimum, numbersY ? a.yMaximum : a.yMinimum, sizeY);
        // With numbers off both limits take the same value, and equal limits mean no numbers.
        const double numberLowX = a.numbers ? a.xMinimum : a.yMinimum;
        const double numberHighX = a.numbers ? a.xMaximum : a.yMinimum;
        AxisSideLayout top = SideLayout(AxisSide::Top, "", a.xMinimum, a.xMaximum,
                                        a.top ? a.incrementCountX : 0, numberLowX, numberHighX, sizeY);
        AxisSideLayout bottom = SideLayout(AxisSide::Bottom, a.titleX, a.xMinimum, a.xMaximum,
                                           a.bottom ? a.incrementCountX : 0, numberLowX, numberHighX, sizeY);
        // The flags are shared by the whole program and read by BuildAxes, so they go back to
        // plain values here.
        AxisLogarithmic() = AxisLogarithmicFlags{};
        // Ticks of the bottom and top sides run along y and take sizeY; those of the left and
        // right sides run along x and take sizeX.
        BuildAxes(a.xMinimum, a.yMinimum, a.xMaximum, a.yMaximum, left, right, top, bottom, sizeY, sizeX);
    }
    if (ThePageHooks().invalidateView) ThePageHooks().invalidateView();
}

void SetAxesBox(AxesDisplay& axes) {
    // The ends are ordered first because ChooseAxisIncrement refuses a range whose low is not
    // below its high.
    if (axes.xMinimum > axes.xMaximum) std::swap(axes.xMinimum, axes.xMaximum);
    if (axes.yMinimum > axes.yMaximum) std::swap(axes.yMinimum, axes.yMaximum);
    RoundRange(axes.xMinimum, axes.xMaximum, axes.incrementCountX, kMostIncrements);
    RoundRange(axes.yMinimum, axes.yMaximum, axes.incrementCountY, kMostIncrements);
    double width = axes.xMaximum - axes.xMinimum, height = axes.yMaximum - axes.yMinimum;
    WorldToPaperCmUnzoomed(width, height);
    if (width > 0.0 && width < kShortestRangeCm) {
        // The range grows in proportion to the missing length: 0 to 1 drawn 0.2 cm wide becomes 0
        // to 4, which then rounds to 4 steps of 1.
        axes.xMaximum = axes.xMinimum + (axes.xMaximum - axes.xMinimum) * kShortestRangeCm / width;
        RoundRange(axes.xMinimum, axes.xMaximum, axes.incrementCountX, kMostIncrementsShort);
    }
    if (height > 0.0 && height < kShortestRangeCm) {
        axes.yMaximum = axes.yMinimum + (axes.yMaximum - axes.yMinimum) * kShortestRangeCm / height;
        RoundRange(axes.yMinimum, axes.yMaximum, axes.incrementCountY, kMostIncrementsShort);
    }
    // RebuildAxes reads ThePageSettings, so the new box shows only when `axes` belongs to those
    // settings.
    RebuildAxes();
}

// Ranges and titles are kept. With all four side flags at 0 a later RebuildAxes builds no side
// until one is switched on.
void ResetAxes(AxesDisplay& axes) {
    DeleteAllSegments();
    InitSegmentStore();
    ResetAxisSideSegments();
    axes.owner = ObjectOwner::Define;
    axes.defined = 1;
    axes.left = axes.right = axes.top = axes.bottom = 0;
    axes.selected = 0;
}
