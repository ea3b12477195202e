#pragma once
// Axes: a ruler drawn around a box of the model, up to four sides, each an axis line with ticks
// pointing into the box, numbers and an optional title. The sketch axes of the page are kept in the
// page settings (AxesDisplay) and turned into display segments of owner key 1 by RebuildAxes whenever
// the settings, the page, the scale or the fonts change; the function graph window builds its axes
// with the same side builders under owner key 2.

#include <array>
#include <string>

#include "drawing/PageSettings.h"
#include "drawing/SegmentStore.h"

enum class AxisSide : int { Bottom = 1, Top = 2, Left = 3, Right = 4 };

// ByCount: the range is divided into the count. ByIncrement: a fixed increment stepping from one end.
// ToMultiples: steps to the next multiple of an increment.
enum class AxisTickMode : int { ByCount = 1, ByIncrement = 2, ToMultiples = 3 };

constexpr int kAxisTitlePlacementOutside = 10;
constexpr int kAxisTitlePlacementInside = 9;
constexpr std::size_t kAxisSideTitleLength = 51;  // a side's title; the multiplier text may follow it

// One side as its caller describes it.
struct AxisSideLayout {
    AxisSide side = AxisSide::Bottom;
    std::string title;
    double titleSize = 0.0;  // drawing units
    int titleWeight = 0;
    double start = 0.0;  // the values at the side's start and end (x for the bottom and top sides, y
    double end = 0.0;    // for the left and right); end < start is a reversed axis
    AxisTickMode tickMode = AxisTickMode::ByCount;
    int incrementCount = 0;  // ByCount
    int direction = 0;       // ByIncrement: 1 from the start end, 2 from the end end
    double increment = 0.0;  // ByIncrement
    double multiple = 0.0;   // ToMultiples
    double numberLow = 0.0;  // numbers only at values within these; equal limits: no numbers
    double numberHigh = 0.0;
    double tickLow = 0.0;  // ticks, the axis line and grid lines only within these (low below high)
    double tickHigh = 0.0;
    int titlePlacement = kAxisTitlePlacementOutside;
    int zeroLine = 0;
    int decimals = 0;  // set by the builder
    double numberSize = 0.0;
    int numberWeight = 0;
    int grid = 0;  // grid lines across the box at every tick
    int ownerKey = 1;
};

// The five segments of a built side: its parent, its ticks (with the axis line and the zero line), its
// numbers, its title and its grid; -1 for none.
struct AxisSideSegments {
    int parent = -1;
    int ticks = -1;
    int numbers = -1;
    int title = -1;
    int grid = -1;
};

// The segments of the sides of each owner key (0 to 9) in the order left, right, top, bottom.
constexpr int kAxisOwnerKeys = 10;
using ActiveSideSegmentTable = std::array<std::array<AxisSideSegments, 4>, kAxisOwnerKeys>;
ActiveSideSegmentTable& ActiveSideSegments();
void ResetAxisSideSegments();

// Whether the numbers of the x and y axes are base-10 logarithms (2) or plain values (1).
struct AxisLogarithmicFlags {
    int x = 1;
    int y = 1;
};
AxisLogarithmicFlags& AxisLogarithmic();

// Rebuilds the sketch axes from the program's page settings and asks the view to repaint.
void RebuildAxes();
// Rounds the axes box of `axes` to whole increments (chosen as ChooseAxisIncrement does for 2 to 19
// of them; a range shorter than 0.8 cm on paper is first stretched to 0.8 cm), then rebuilds.
void SetAxesBox(AxesDisplay& axes);
// Deletes every display segment and hides the four sides; the axes become this program's again.
void ResetAxes(AxesDisplay& axes);

// Builds the four sides of a box in the order left, top, right, bottom, each replacing the side its
// owner key built before; `tickHorizontal` and `tickVertical` are the tick lengths of the bottom and
// top sides, and of the left and right sides.
void BuildAxes(double x0, double y0, double x1, double y1, AxisSideLayout& left, AxisSideLayout& right,
               AxisSideLayout& top, AxisSideLayout& bottom, double tickHorizontal, double tickVertical);

// One side: 1 when built; 0 when built with a number left out because it would touch the one before;
// -1 when the layout is not valid (nothing built: a count of 0, an empty range or tick range, a step
// of 0, more ticks than a page can show).
int BuildHorizontalAxisSide(double x0, double y0, double x1, double y1, AxisSideLayout& layout,
                            AxisSideSegments& ids, double tickLength, int logarithmic);
int BuildVerticalAxisSide(double x0, double y0, double x1, double y1, AxisSideLayout& layout,
                          AxisSideSegments& ids, double tickLength, int logarithmic);

// A tick from (x, y) of `length` to the left (3), right (4), down (5) or up (6), into the open segment.
void AddAxisTick(double x, double y, int direction, double length);

// The decimals with which a value is shown: six less the trailing zeros of "%#f", at most `limit`.
int SignificantDecimals(double value, int limit);
// The power of ten, a multiple of three, by which numbers up to `magnitude` are divided to show
// between 1 and 1000; 1 for magnitudes from 1 to below 1000.
double AxisMultiplier(double magnitude);
// b = a + n c: the maximum from a minimum, an increment and a count.
void LinearValue(double a, double& b, double c, int n);

// Chooses a round increment (1, 2 or 5 times a power of ten) that divides [low, high] into `least` to
// `most` steps with the least widening of the range, preferring increments of 1 or more; with
// `integersOnly` none below 1. Gives the widened range, the increment and the count of steps;
// returns 1, or -1 (count and increment 0) when low >= high, least >= most or least < 1.
int ChooseAxisIncrement(int& count, int least, int most, double low, double high, double& newLow,
                        double& newHigh, double& increment, int integersOnly);

// Puts the ranges of axes that were moved (mode 1) or resized (mode 2) back on whole increments, the
// increment of each axis with a count being its range before the edit (`before`) over its count: a
// moved axis keeps its count and its minimum goes to the nearest multiple, the maximum the same way
// round; a resized axis rounds the end that moved less and takes the count the new range holds. Every
// mode (0: only this) then puts each minimum below its maximum and rebuilds the axes.
void AdjustAxesRanges(AxesDisplay& axes, const AxesDisplay& before, int mode);
