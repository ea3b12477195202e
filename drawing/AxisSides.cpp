// Building one side of a set of axes into display segments. The horizontal and the vertical side are
// mirror images: the builder works along the side and across it, and SideFrame turns those into x and
// y.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "drawing/Axes.h"
#include "drawing/DrawingState.h"
#include "framework/Rounding.h"
#include "platform/core/Assert.h"

namespace {

constexpr double kPositionToleranceFactor = 0.01;  // of the side's length: the end of a ByCount run
constexpr double kValueToleranceFactor = 0.01;     // of the value range: limits include this much
constexpr double kLimitPositionGap = 10.0;         // a limit tick is inserted when more than this from a step
constexpr int kExtraCapacity = 6;                  // items beyond the steps: the ends and limit ticks
constexpr int kMaxSideItems = 20000;               // more ticks than any page can show
constexpr float kNumberMarginFactor = 0.25f;
constexpr float kTitleGapFactor = 0.25f;
constexpr int kGridPen = 7;  // dotted cyan
constexpr int kTickPen = 0;

enum TickDirection : int { kTickLeft = 3, kTickRight = 4, kTickDown = 5, kTickUp = 6 };
enum NumberPlace : int { kPlaceHorizontal = 7, kPlaceVertical = 8 };

// A side in its own terms: positions run `along` it from a0 to a1; it lies at `axisAt` across it, and
// the box spans c0 to c1 across.
struct SideFrame {
    bool vertical;
    double a0, a1, c0, c1, axisAt;

    // For a vertical side `along` is y and `across` is x. Doubles are narrowed to float only here,
    // after the positions have been worked out.
    void Point(double along, double across, float& x, float& y) const {
        x = static_cast<float>(vertical ? across : along);
        y = static_cast<float>(vertical ? along : across);
    }
    void Line(double along0, double across0, double along1, double across1) const {
        float x0, y0, x1, y1;
        Point(along0, across0, x0, y0);
        Point(along1, across1, x1, y1);
        AddSegmentLine(x0, y0, x1, y1);
    }
};

// Switches the open segment between two children of the side's parent.
void Switch(int from, int to) {
    // Lines and text go into the open segment, so the one being left is closed before the other is
    // opened.
    CloseSegment(from);
    ReopenSegment(to);
}

// The overlap state of a side's numbers: the box of the number written last.
struct NumberState {
    // Holds nothing meaningful until `any` is true.
    SegmentBox last;
    bool any = false;
};

std::string FormatAxisNumber(double value, int decimals, int logarithmic) {
    // Large enough for the biggest double in "%f" form, which has 309 digits before the point.
    char text[400];
    if (logarithmic == 2) {
        // On a logarithmic axis the value is an exponent: 2 shows as 100 and 3.5 as 3162, while 5
        // shows as 1e+05 because four significant digits are kept.
        std::snprintf(text, sizeof text, "%.4g", std::pow(10.0, value));
    } else {
        std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 5), value);
    }
    std::string s = text;
    // "-0.00" shows as "0.00".
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    return s;
}

// The width and height of a number's text in drawing units.
void MeasureNumber(const std::string& text, double size, float& width, float& height) {
    std::unique_ptr<pellora::DeviceContext> dc = ViewMeasuringContext();
    width = 0.0f;
    height = static_cast<float>(size);
    MeasureSegmentText(*dc, text, width, height, 0);
}

// Adds the number of value `v` at the side's position (x, y); 1 when written, 0 when left out for
// touching the number before.
int AddAxisNumber(double v, int place, double x, double y, const AxisSideLayout& s, double tickLength,
                  int numbersId, bool first, int logarithmic, NumberState& state) {
    const std::string text = FormatAxisNumber(v, s.decimals, logarithmic);
    float w = 0.0f, h = 0.0f;
    MeasureNumber(text, s.numberSize, w, h);
    // The height of the limits' numbers sets the distance from the axis.
    float limitWidth = 0.0f, limitHeight = 0.0f;
    const int limitDecimals = std::max(s.decimals, 1);
    MeasureNumber(FormatAxisNumber(std::fabs(s.numberHigh), limitDecimals, logarithmic), s.numberSize,
                  limitWidth, limitHeight);
    MeasureNumber(FormatAxisNumber(std::fabs(s.numberLow), limitDecimals, logarithmic), s.numberSize,
                  limitWidth, limitHeight);
    // The gap between the axis and an outside number is half a number's height. On a bottom side
    // at y = 0 with numbers 4 high, the text starts at -6 and ends at -2. An inside number also
    // clears the tick, which points the same way.
    const double half = limitHeight / 2.0;
    const bool outside = s.titlePlacement == kAxisTitlePlacementOutside;
    double tx = x, ty = y;
    if (place == kPlaceHorizontal) {
        tx = x - w / 2.0;
        if (s.side == AxisSide::Bottom)
            ty = outside ? y - (half + h) : y + half + tickLength;
        else
            ty = outside ? y + half : y - (half + h + tickLength);
    } else {
        ty = y - h / 2.0;
        if (s.side == AxisSide::Left)
            tx = outside ? x - (half + w) : x + half + tickLength;
        else
            tx = outside ? x + half : x - (half + w + tickLength);
    }
    const SegmentBox box{static_cast<float>(tx), static_cast<float>(tx + w), static_cast<float>(ty),
                         static_cast<float>(ty + h)};
    // A number left out does not replace `last`, so the next one is compared with the last number
    // really written. If the second touches the first and is dropped, the third is tested against
    // the first.
    if (!first && state.any && ExtentsOverlap(box, state.last)) return 0;
    state.last = box;
    state.any = true;
    // The caller must have closed the ticks segment by now; addNumber in BuildAxisSide does that
    // and reopens it afterwards.
    ReopenSegment(numbersId);
    AddSegmentText(static_cast<float>(tx), static_cast<float>(ty), 0.0f, static_cast<float>(s.numberSize),
                   s.numberWeight, text);
    CloseSegment(numbersId);
    return 1;
}

bool LayoutIsValid(const AxisSideLayout& s) {
    // The limit tests are written as negations so that a NaN limit fails them. Equal number limits
    // pass, since they mean a side without numbers.
    if (!(s.end != s.start) || !(s.tickLow < s.tickHigh) || !(s.numberLow <= s.numberHigh)) return false;
    switch (s.tickMode) {
        case AxisTickMode::ByCount:
            return s.incrementCount > 0;
        case AxisTickMode::ByIncrement:
            return s.increment != 0.0 && (s.direction == 1 || s.direction == 2);
        case AxisTickMode::ToMultiples:
            return s.multiple != 0.0;
    }
    return false;
}

// How many items a side's segments take, or 0 when it is more than a page can show.
int SideCapacity(const AxisSideLayout& s) {
    // BuildAxisSide has made the steps positive before this runs. A tick range of 10 in increments
    // of 2 gives round(5 + 1) + 5 = 11 items.
    const double ticks = std::fabs(s.tickHigh - s.tickLow);
    double n = 0.0;
    switch (s.tickMode) {
        case AxisTickMode::ByCount:
            n = s.incrementCount + kExtraCapacity;
            break;
        case AxisTickMode::ByIncrement:
            n = std::round(ticks / s.increment + 1.0) + 5.0;
            break;
        case AxisTickMode::ToMultiples:
            n = std::round(ticks / s.multiple + 2.0) + 5.0;
            break;
    }
    // The extra items count towards the most allowed, so the largest ByCount count accepted is
    // 19994. Infinite and NaN results also give 0, which BuildAxisSide turns into -1 before it
    // creates a segment.
    return std::isfinite(n) && n > 0.0 && n <= kMaxSideItems ? static_cast<int>(n) : 0;
}

// Walks a position p along the side in drawing units, converts it to a value at each step and lets
// the tick and number limits decide what is drawn there. Ticks, numbers and grid go to separate
// child segments, and the ticks segment is the open one throughout the walk; helpers that write
// elsewhere close it and open it again. The layout is changed in place: steps lose their sign, and
// values and title may be rescaled.
int BuildAxisSide(const SideFrame& f, AxisSideLayout& s, AxisSideSegments& ids, double tickLength,
                  int logarithmic) {
    // Cleared first, so a refused layout leaves every id at -1.
    ids = AxisSideSegments{};
    const double length = f.a1 - f.a0;
    const double positionTolerance = std::fabs(length) * kPositionToleranceFactor;
    // A length of 0 would make k zero, and valueAt divides by k.
    if (!LayoutIsValid(s) || length == 0.0 || !std::isfinite(length)) return -1;
    // The sign carries no meaning here; the direction of travel comes from `direction` and from
    // the order of start and end.
    s.increment = std::fabs(s.increment);
    s.multiple = std::fabs(s.multiple);

    // Large or small values are shown divided by a power of ten, which the title names.
    auto strictlyInside = [](double v, double low, double high) { return low < v && v < high; };
    // Values are rescaled only when neither end of the axis lies strictly inside the number or
    // tick limits. An axis from 0 to 40000 has the multiplier 1000, so it is numbered 0 to 40 and
    // the title names the 1000.
    if (!strictlyInside(s.start, s.numberLow, s.numberHigh) &&
        !strictlyInside(s.end, s.numberLow, s.numberHigh) &&
        !strictlyInside(s.start, s.tickLow, s.tickHigh) && !strictlyInside(s.end, s.tickLow, s.tickHigh)) {
        const double m = AxisMultiplier(std::max(std::fabs(s.numberLow), std::fabs(s.numberHigh)));
        if (m != 1.0 && m != 0.0 && s.numberLow != s.numberHigh) {
            char text[64];
            std::snprintf(text, sizeof text, " (x %5.4g)", m);
            s.title += text;
            // Every value of the layout is divided by the same number, so ticks and numbers keep
            // their places on the side.
            for (double* v : {&s.start, &s.end, &s.increment, &s.multiple, &s.numberLow, &s.numberHigh,
                              &s.tickLow, &s.tickHigh})
                *v /= m;
        }
    }
    const double range = std::fabs(s.end - s.start);
    const double modeStep = s.tickMode == AxisTickMode::ByCount       ? range / s.incrementCount
                            : s.tickMode == AxisTickMode::ByIncrement ? s.increment
                                                                      : s.multiple;
    // Enough decimals for both the lowest tick and the step, up to 3: ticks from 0 in steps of
    // 0.25 need 0 and 2, so every number gets 2.
    s.decimals = std::max(SignificantDecimals(s.tickLow, 3), SignificantDecimals(modeStep, 3));
    const double u = range * kValueToleranceFactor;
    const int capacity = SideCapacity(s);
    if (capacity == 0) return -1;
    const bool numbered = s.numberLow < s.numberHigh;

    ids.parent = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 0);
    if (ids.parent == -1) return 1;
    // The children are created while the parent is open, which puts them under it; BuildAxes later
    // deletes a side through its parent id alone.
    ReopenSegment(ids.parent);
    SetSegmentOwner(s.ownerKey);
    // A step can add both a tick and a piece of the axis line, hence twice the capacity.
    ids.ticks =
        CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 2 * capacity);
    ids.numbers =
        CreateSegment(static_cast<int>(SegmentKind::Text), SegmentCoordinateMode::Drawing, capacity);
    if (s.grid == 1)
        ids.grid =
            CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, capacity);
    if (ids.ticks == -1 || ids.numbers == -1 || (s.grid == 1 && ids.grid == -1)) {
        CloseSegment(ids.parent);
        return 1;
    }
    ReopenSegment(ids.ticks);

    const bool reversed = s.end < s.start;
    // For page axes the box is measured in the axis values themselves, so k is 1, or the
    // multiplier once the values have been divided by it: 40000 units over a range of 40 give
    // 1000.
    const double k = length / range;  // drawing units per value unit
    const bool byIncrement = s.tickMode == AxisTickMode::ByIncrement;
    const bool fromEnd = byIncrement && s.direction == 2;
    const bool startSide = s.side == AxisSide::Bottom || s.side == AxisSide::Left;
    const int tickDirection =
        f.vertical ? (startSide ? kTickRight : kTickLeft) : (startSide ? kTickUp : kTickDown);
    const int place = f.vertical ? kPlaceVertical : kPlaceHorizontal;
    auto valueAt = [&](double p) {
        const double v = (p - f.a0) / k + s.start;
        // A reversed axis mirrors the value about its start. With start 50, end 0 and k = 2, a
        // point 20 units along gives 60 and then 2 * 50 - 60 = 40.
        return reversed ? 2.0 * s.start - v : v;
    };
    // The slack of 1% of the range keeps a tick that rounding has put just past its limit: on 0 to
    // 50, values up to 50.5 still count as inside.
    auto within = [&](double v, double low, double high) { return low - u <= v && v <= high + u; };
    auto addTick = [&](double p) {
        float x, y;
        f.Point(p, f.axisAt, x, y);
        AddAxisTick(x, y, tickDirection, tickLength);
    };
    auto addGridLine = [&](double p) {
        // No grid line is drawn at the ends of the side, where the box has its other two sides.
        if (s.grid != 1 || std::fabs(p - f.a0) <= positionTolerance ||
            std::fabs(p - f.a1) <= positionTolerance)
            return;
        Switch(ids.ticks, ids.grid);
        // The line stops one tick length short of both edges of the box, leaving room for the
        // ticks.
        f.Line(p, f.c0 + tickLength, p, f.c1 - tickLength);
        Switch(ids.grid, ids.ticks);
    };
    NumberState numberState;
    int result = 1;
    bool numberWritten = false;
    auto addNumber = [&](double v, double p, bool first) {
        float x, y;
        f.Point(p, f.axisAt, x, y);
        CloseSegment(ids.ticks);
        if (AddAxisNumber(v, place, x, y, s, tickLength, ids.numbers, first, logarithmic, numberState)) {
            numberWritten = true;
        } else {
            // One number left out is enough for a result of 0; later numbers do not set it back to
            // 1.
            result = 0;
        }
        ReopenSegment(ids.ticks);
    };

    // Only ByIncrement with direction 2 walks backwards from the far end; all the others start at
    // a0.
    double p = fromEnd ? f.a1 : f.a0;
    const double vf = valueAt(p);
    // The axis line is drawn piece by piece between neighbouring ticks that are kept, so it never
    // reaches beyond the tick limits.
    bool lineStarted = false;
    double lineFrom = 0.0;
    if (within(vf, s.tickLow, s.tickHigh)) {
        lineStarted = true;
        lineFrom = p;
        addTick(p);
        addGridLine(p);
    }
    // Marked as first, this number is written without an overlap test.
    if (numbered && within(vf, s.numberLow, s.numberHigh)) addNumber(vf, p, true);

    // The test comes before a step is taken, so a step may land past the end; the limits then
    // decide whether it is drawn.
    auto running = [&] {
        if (byIncrement) return fromEnd ? f.a0 < p : p < f.a1;
        return p < f.a1;
    };
    double step = 0.0, previous = vf;
    bool zeroDrawn = false, lowCrossed = false, highCrossed = false;
    // The position of a step put off by one turn because a limit tick was inserted before it.
    std::optional<double> pending;
    // Every step moves on by at least a step of a valid layout; the bound only guards against rounding.
    for (int steps = 0; running() && steps < 4 * capacity; ++steps) {
        if (pending) {
            p = *pending;
            pending.reset();
        } else if (s.tickMode == AxisTickMode::ByCount) {
            step = range / s.incrementCount;
            p += step * k;
        } else if (byIncrement) {
            step = fromEnd ? -s.increment : s.increment;
            p += step * k;
            if (reversed) step = -step;
        } else {
            const double w = valueAt(p);
            // The remainder is taken in whole thousandths, and a multiple below 0.001 would become
            // a divisor of 0, so it is treated as having no remainder. On a forward axis with
            // multiple 40, a value of 30 steps by 40 - 30 = 10 and a value of -50 steps by its
            // remainder 10 to -40.
            const long long scaledMultiple = static_cast<long long>(s.multiple * 1000.0);
            const double r = scaledMultiple == 0
                                 ? 0.0
                                 : std::llabs(static_cast<long long>(w * 1000.0) % scaledMultiple) * 0.001;
            step = reversed || w < 0.0 ? r : s.multiple - r;
            // A value already on a multiple would otherwise not move at all.
            if (step == 0.0) step = s.multiple;
            p += step * k;
            if (reversed) step = -step;
        }
        double v = valueAt(p);
        if ((s.zeroLine == 1 && v >= 0.0 && previous <= 0.0) || (v <= 0.0 && previous >= 0.0 && !zeroDrawn)) {
            // The position at which valueAt gives 0: with start -20 and k = 2 it lies 40 units
            // from a0.
            const double pz = reversed ? s.start * k + f.a0 : (0.0 - s.start) * k + f.a0;
            f.Line(pz, f.c1, pz, f.c0);
            zeroDrawn = true;
        }
        // The first time the values cross a tick limit the limit gets its own tick, unless a step
        // lies near it; the step that crossed it follows.
        const bool inTicks = s.tickLow <= v && v <= s.tickHigh;
        auto atLimit = [&](bool& crossed, double limit, double endValue, double endPosition,
                           bool insideWhenForward) {
            // Acts only when the limit is less than one step from v and this step has just entered
            // the tick range (low limit) or left it (high limit), seen along increasing values.
            if (crossed || std::fabs(v - limit) >= std::fabs(step) ||
                ((step > 0.0) == inTicks) != insideWhenForward)
                return;
            // Set even when no tick is inserted, so each limit is handled once and the step put
            // off does not trigger it again.
            crossed = true;
            double q = (limit - endValue) * k + endPosition;
            if (reversed) q = 2.0 * endPosition - q;
            // With ticks from 15, steps of 10 and k = 3, the step to 20 is at 60 and the limit at
            // 45. The gap of 15 is above 10, so the limit is drawn now and 60 on the next turn.
            // The gap is truncated first, so 10.9 is not enough.
            if (std::trunc(std::fabs(p - q)) > kLimitPositionGap) {
                pending = p;
                p = q;
            }
        };
        atLimit(lowCrossed, s.tickLow, s.start, f.a0, true);
        atLimit(highCrossed, s.tickHigh, s.end, f.a1, false);
        // p may now be the limit's position, so the value is read again before anything is drawn.
        v = valueAt(p);
        if (within(v, s.tickLow, s.tickHigh)) {
            if (lineStarted) f.Line(lineFrom, f.axisAt, p, f.axisAt);
            lineStarted = true;
            lineFrom = p;
            addTick(p);
            addGridLine(p);
        }
        if (numbered && within(v, s.numberLow, s.numberHigh)) addNumber(v, p, false);
        previous = v;
        // Sums of steps can fall just short of the end, as ten times 0.1 does of 1, and would then
        // cause one more step beyond it. A step still pending is drawn before the loop stops.
        if (s.tickMode == AxisTickMode::ByCount && std::fabs(p - f.a1) <= positionTolerance && !pending)
            break;
    }

    // Ticks and numbers are completed and closed before the title, since the title is placed
    // beside one of them.
    UpdateSegmentExtents(SegmentBox{}, 1, 0.0f);
    SetSegmentPen(kTickPen);
    CloseSegment(ids.ticks);
    ReopenSegment(ids.numbers);
    UpdateSegmentExtents(SegmentBox{}, 1, kNumberMarginFactor);
    CloseSegment(ids.numbers);
    if (s.grid == 1) {
        ReopenSegment(ids.grid);
        SetSegmentPen(kGridPen);
        UpdateSegmentExtents(SegmentBox{}, 1, 0.0f);
        CloseSegment(ids.grid);
    }

    if (!s.title.empty()) {
        const bool outside = s.titlePlacement == kAxisTitlePlacementOutside;
        LabelSide labelSide;
        switch (s.side) {
            case AxisSide::Bottom:
                labelSide = outside ? LabelSide::Below : LabelSide::Above;
                break;
            case AxisSide::Top:
                labelSide = outside ? LabelSide::Above : LabelSide::Below;
                break;
            case AxisSide::Left:
                labelSide = outside ? LabelSide::Left : LabelSide::Right;
                break;
            default:
                labelSide = outside ? LabelSide::Right : LabelSide::Left;
                break;
        }
        ids.title = CreateSegment(static_cast<int>(SegmentKind::Text), SegmentCoordinateMode::Drawing, 1);
        if (ids.title != -1) {
            ReopenSegment(ids.title);
            // The title goes beside the numbers, or beside the ticks when no number was written.
            AddSegmentLabel(s.title, f.vertical ? 1 : 0, static_cast<float>(s.titleSize), s.titleWeight,
                            numberWritten ? ids.numbers : ids.ticks, labelSide,
                            LabelAlignment::CentredCovering, kTitleGapFactor);
            CloseSegment(ids.title);
        }
    }
    // The parent's extents are updated last, after all its children are complete.
    UpdateSegmentExtents(SegmentBox{}, 1, 0.0f);
    CloseSegment(ids.parent);
    if (!numbered) DeleteSegment(ids.numbers);
    return result;
}

std::string SideTitle(const std::string& title) {
    // The length counts bytes, so the cut must not split a UTF-8 character. If a two-byte
    // character fills bytes 50 and 51, byte 51 is a continuation byte and the cut moves back to
    // 50. This runs before the multiplier text is added, so that text is never cut off.
    std::size_t length = std::min(title.size(), kAxisSideTitleLength);
    while (length < title.size() && length > 0 && (static_cast<unsigned char>(title[length]) & 0xC0) == 0x80)
        --length;
    return title.substr(0, length);
}

}  // namespace

// The line starts on the axis and has the given length; a direction other than the four draws
// nothing.
void AddAxisTick(double x, double y, int direction, double length) {
    switch (direction) {
        case kTickLeft:
            AddSegmentLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x - length),
                           static_cast<float>(y));
            break;
        case kTickRight:
            AddSegmentLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + length),
                           static_cast<float>(y));
            break;
        case kTickDown:
            AddSegmentLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x),
                           static_cast<float>(y - length));
            break;
        case kTickUp:
            AddSegmentLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x),
                           static_cast<float>(y + length));
            break;
        default:
            break;
    }
}

int BuildHorizontalAxisSide(double x0, double y0, double x1, double y1, AxisSideLayout& layout,
                            AxisSideSegments& ids, double tickLength, int logarithmic) {
    layout.title = SideTitle(layout.title);
    // The side runs along x and lies at the box's upper edge for Top, at y0 for any other value.
    const SideFrame frame{false, x0, x1, y0, y1, layout.side == AxisSide::Top ? y1 : y0};
    return BuildAxisSide(frame, layout, ids, tickLength, logarithmic);
}

int BuildVerticalAxisSide(double x0, double y0, double x1, double y1, AxisSideLayout& layout,
                          AxisSideSegments& ids, double tickLength, int logarithmic) {
    layout.title = SideTitle(layout.title);
    // Here y is the direction along the side, so the two coordinate pairs change places.
    const SideFrame frame{true, y0, y1, x0, x1, layout.side == AxisSide::Right ? x1 : x0};
    return BuildAxisSide(frame, layout, ids, tickLength, logarithmic);
}

ActiveSideSegmentTable& ActiveSideSegments() {
    // Starts with every id at -1 and lasts as long as the program, which is how a later build
    // finds the side it replaces.
    static ActiveSideSegmentTable table;
    return table;
}

void ResetAxisSideSegments() {
    // Only forgets the ids and deletes no segment, so the segments must be gone already, as in
    // RebuildAxes; otherwise BuildAxes could no longer find and replace them.
    for (auto& key : ActiveSideSegments()) key.fill(AxisSideSegments{});
}

AxisLogarithmicFlags& AxisLogarithmic() {
    static AxisLogarithmicFlags flags;
    return flags;
}

void BuildAxes(double x0, double y0, double x1, double y1, AxisSideLayout& left, AxisSideLayout& right,
               AxisSideLayout& top, AxisSideLayout& bottom, double tickHorizontal, double tickVertical) {
    struct Build {
        AxisSideLayout& layout;
        int slot;  // of ActiveSideSegments: left, right, top, bottom
        bool vertical;
    };
    // The drawing order differs from the table order, so each entry carries its own slot.
    const Build order[] = {{left, 0, true}, {top, 2, false}, {right, 1, true}, {bottom, 3, false}};
    const AxisLogarithmicFlags log = AxisLogarithmic();
    for (const Build& b : order) {
        PELLORA_ASSERT(b.layout.ownerKey >= 0 && b.layout.ownerKey < kAxisOwnerKeys,
                       "an owner key outside the table");
        AxisSideSegments& ids = ActiveSideSegments()[static_cast<std::size_t>(b.layout.ownerKey)]
                                                    [static_cast<std::size_t>(b.slot)];
        // An id left over from a store that has since been emptied would be deleted here, so
        // whoever empties the store must reset the table too.
        if (ids.parent != -1) DeleteSegment(ids.parent);
        // Stays at -1 when the layout is refused, and storing it then marks the slot as empty. The
        // builders' results are not passed on, so a caller is not told of numbers left out.
        AxisSideSegments built;
        if (b.vertical)
            BuildVerticalAxisSide(x0, y0, x1, y1, b.layout, built, tickVertical, log.y);
        else
            BuildHorizontalAxisSide(x0, y0, x1, y1, b.layout, built, tickHorizontal, log.x);
        ids = built;
    }
}
