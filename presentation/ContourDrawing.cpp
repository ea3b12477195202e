/*
 * Turns the shading polygons, contour segments and per-step iso-lines held in the results model
 * into page drawing or DXF entities. The page path maps model coordinates through WorldToPage,
 * while the DXF path writes them unmapped. Both take level values and texts from the same helpers,
 * so screen and export show the same labels. The label's angle, font and text also determine the
 * box used for hit-testing and repainting, so a change to one must be carried into the other.
 * Shading has to be drawn before the lines, because its filled polygons would cover them.
 */
#include "presentation/ContourDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchDrawing.h"
#include "drawing/TextMeasure.h"
#include "presentation/ColourRamps.h"
#include "presentation/ContourComputation.h"
#include "presentation/ContourRange.h"
#include "results/ResultsModel.h"

namespace {

using pellora::LogFont;

constexpr double kPointsPerInch = 72.0;

std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Below this fraction of the increment a label value is zero: the single-precision increment leaves a
// remainder of that order where the levels pass zero (-0.2 + 0.2f is 2.98e-09).
constexpr double kZeroLabelFraction = 1e-4;

// The label value of level k: the level as the contours place it, kept to the digits a label shows.
// Each is worked out from the start, not from the label before: a label already rounded to five digits
// and stepped on drifts from its level (1523.4 by 0.05 labelled 1524.4 the level at 1523.9).
double LevelLabelValue(const ContourSettings& c, int k) {
    // Multiplying by k in one step keeps rounding errors from adding up over many levels.
    const float level = static_cast<float>(k) * c.increment + c.startValue;
    // Printing and reading back leaves five significant digits: 123456 becomes 123460.
    const double shown = std::strtod(Formatted("%1.5g", static_cast<double>(level)).c_str(), nullptr);
    // Level 0 is exempt: it is the start value itself, not a sum with a remainder, so a tiny start
    // is shown as it is. With an increment of 0.2 a later level counts as zero below 0.00002. The
    // absolute increment lets the test work for descending levels too.
    return k > 0 && std::fabs(shown) < std::fabs(static_cast<double>(c.increment)) * kZeroLabelFraction
               ? 0.0
               : shown;
}

double ShownValue(double value, bool logarithmic) {
    return logarithmic ? std::pow(10.0, value) : value;
}

// Whether the segment's box on the page, widened by one unit, meets the clip rectangle (widened in 64
// bits: a point far off the page sits at the end of the int range).
bool SegmentVisible(PagePoint a, PagePoint b, const PageRect& clip) {
    // The rectangle's sides are sorted first because top may be the larger or the smaller y,
    // depending on the page's direction. This is a box test: a slanting segment that only passes
    // near a corner can be accepted, which costs a needless line but never loses a visible one.
    const int left = std::min(clip.left, clip.right), right = std::max(clip.left, clip.right);
    const int low = std::min(clip.top, clip.bottom), high = std::max(clip.top, clip.bottom);
    return std::int64_t{std::min(a.x, b.x)} - 1 <= right && std::int64_t{std::max(a.x, b.x)} + 1 >= left &&
           std::int64_t{std::min(a.y, b.y)} - 1 <= high && std::int64_t{std::max(a.y, b.y)} + 1 >= low;
}

PagePoint MidPoint(PagePoint a, PagePoint b) {
    // Whole page units, with halves cut toward zero: 3 and 6 give 4.
    return PagePoint{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Iso-line i belongs to chosen step i. An index past the step table gives 0, so a label can still
// be formed.
int ChosenStepNumber(std::size_t index) {
    const ResultsModel& m = TheResultsModel();
    return index < m.steps.Count() ? m.steps[index].stepNumber : 0;
}

// The DXF text angle of a segment in model coordinates, folded into -90 .. 90.
double DxfLabelAngle(const ContourSegment& s) {
    // Unlike LabelTextAngle this is in degrees and keeps the sign of the segment's slope. A
    // direction of 135 becomes -45, and exactly 90 becomes -90, so both directions of a vertical
    // segment give the same angle.
    double angle = std::atan2(s.y2 - s.y1, s.x2 - s.x1) * 180.0 / std::numbers::pi;
    if (angle < -90.0) angle += 180.0;
    else if (angle >= 90.0) angle -= 180.0;
    return angle;
}

}  // namespace

int LabelTextAngle(PagePoint p1, PagePoint p2) {
    // A vertical segment gets one fixed angle whichever way it runs, without relying on the
    // rounding of atan2 near the fold. A segment whose ends fall on the same page point also ends
    // here.
    if (p1.x == p2.x) return -900;
    int n = static_cast<int>(-std::atan2(static_cast<double>(p2.y - p1.y), static_cast<double>(p2.x - p1.x)) *
                             1800.0 / std::numbers::pi);
    // Half a turn is added or taken off so that the order of the end points does not matter. From
    // (0,0) to (100,100) the angle is about -450; the reverse direction first gives about 1350 and
    // folds to the same -450.
    if (n < -900) n += 1800;
    else if (n > 899) n -= 1800;
    return n;
}

std::string ContourLevelLabelText(double value) {
    // The spaces are part of the measured and the drawn text, so they leave a gap between the
    // number and the line on either side.
    return Formatted("  %1.5g  ", value);
}

std::string StepLabelText(std::int32_t stepNumber) {
    char text[32];
    // For numbers of up to five digits this is the same text ContourLevelLabelText makes, so the
    // box ContourLabelCorners measures from a step's value fits the drawn step label.
    std::snprintf(text, sizeof text, "  %d  ", std::max(stepNumber, 0));
    return text;
}

double ContourLabelValue(int index) {
    const ResultsModel& m = TheResultsModel();
    // With several steps the index counts iso-lines, otherwise contour levels. A negative index is
    // treated as 0 in both cases.
    if (m.steps.Count() > 1) return std::max(ChosenStepNumber(static_cast<std::size_t>(std::max(index, 0))), 0);
    return ShownValue(LevelLabelValue(m.contour, std::max(index, 0)),
                      IsLogScaledParameter(m.contour.parameter));
}

void PageToPolar(double dx, double dy, double& degrees, double& radius) {
    // atan2 gives -180 to 180, so directions below the horizontal are lifted by a full turn: (0,
    // -5) becomes 270 degrees. A zero offset gives angle 0 and radius 0, so turning the centre
    // about itself leaves it in place.
    degrees = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    if (degrees < 0.0) degrees += 360.0;
    else if (degrees > 360.0) degrees -= 360.0;
    radius = std::hypot(dx, dy);
}

void PolarToPage(double degrees, double radius, double& dx, double& dy) {
    const double radians = degrees * std::numbers::pi / 180.0;
    dx = radius * std::cos(radians);
    dy = radius * std::sin(radians);
}

PagePoint RotatePagePoint(PagePoint centre, double degrees, PagePoint point) {
    double angle = 0.0, radius = 0.0, dx = 0.0, dy = 0.0;
    PageToPolar(point.x - centre.x, point.y - centre.y, angle, radius);
    PolarToPage(angle + degrees, radius, dx, dy);
    // The offset is cut, not rounded, so each coordinate of the turned point can lie up to one
    // unit nearer the centre, even for a turn of 0 degrees.
    return PagePoint{centre.x + static_cast<int>(dx), centre.y + static_cast<int>(dy)};
}

LogFont ContourLabelFont(DeviceContext& measuring) {
    const ResultsModel& m = TheResultsModel();
    LogFont font = ThePageSettings().font.font;
    // The label size is in points: 9 points are 0.125 inch, which PaperToPage turns into page
    // units.
    const double inches = m.contourLabelSize / kPointsPerInch;
    font.height = PaperToPage(EngineeringUnit::Inches, static_cast<float>(inches), static_cast<float>(inches)).x;
    // Width 0 asks for the face's natural width while measuring, and zero angles keep the font
    // upright. DrawContourLabels sets the angle later for each label.
    font.width = 0;
    font.escapement = font.orientation = 0;
    // The font is selected only to read its metrics and the previous one is put back, so callers
    // may have their own font selected. The measured average width is scaled to the requested
    // height: width 8 at height 20 gives 7 for a font height of 18. The absolute value is needed
    // because a font height can be negative.
    const LogFont before = measuring.SelectFont(font);
    const pellora::TextMetrics metrics = measuring.GetTextMetrics();
    measuring.SelectFont(before);
    // A huge label size gives a height whose product with the width does not fit an int.
    if (metrics.height > 0)
        font.width = static_cast<int>(
            std::min<std::int64_t>(static_cast<std::int64_t>(metrics.averageCharWidth) *
                                       std::abs(static_cast<std::int64_t>(font.height)) / metrics.height,
                                   std::numeric_limits<int>::max()));
    return font;
}

bool ContourLabelCorners(DeviceContext& measuring, const ContourLineList& list, int level, int segment,
                         double value, int scroll, ContourLabelBox& box) {
    // Indices are checked before use, so a label remembered from an earlier, longer list gives
    // false and leaves the box untouched.
    if (level < 0 || static_cast<std::size_t>(level) >= list.size()) return false;
    const pellora::RecordTable<ContourSegment>& segments = list[static_cast<std::size_t>(level)];
    if (segment < 0 || static_cast<std::size_t>(segment) >= segments.Count()) return false;
    const ContourSegment& s = segments[static_cast<std::size_t>(segment)];
    const PagePoint a = WorldToPage(s.x1, s.y1, scroll), b = WorldToPage(s.x2, s.y2, scroll);
    const int n = LabelTextAngle(a, b);
    // ContourLabelFont selects and restores a font of its own before this selection takes effect,
    // so `before` is the caller's font.
    const LogFont before = measuring.SelectFont(ContourLabelFont(measuring));
    TextExtent e;
    MeasureMultilineText(measuring, ContourLevelLabelText(value), e, 0);
    measuring.SelectFont(before);
    const PagePoint mid = MidPoint(a, b);
    const int w = e.cx / 2, h = e.cy / 2;
    // The corners go round the box in order, so joining them in sequence gives its outline. Half
    // extents are whole units: a text 51 wide reaches 25 to each side.
    const PagePoint offsets[4] = {{w, h}, {-w, h}, {-w, -h}, {w, -h}};
    // The label angle is the negated slope, so negating it again turns the box along the segment:
    // -450 turns it by 45 degrees.
    for (int k = 0; k < 4; ++k)
        box.corners[k] = RotatePagePoint(mid, -n / 10.0, PagePoint{mid.x + offsets[k].x, mid.y + offsets[k].y});
    return true;
}

pellora::PageRect ContourLabelRect(DeviceContext& view, const ContourLineList& list, int level, int segment,
                                   double value) {
    ContourLabelBox box;
    if (!ContourLabelCorners(view, list, level, segment, value, 1, box)) return PageRect{0, 0, 0, 0};
    // The margin covers what the cut coordinates and glyphs reaching past the measured box would
    // leave behind after a repaint.
    const int widen = std::abs(ContourLabelFont(view).height) / 2;
    int left = box.corners[0].x, right = left, low = box.corners[0].y, high = low;
    for (const PagePoint& c : box.corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        low = std::min(low, c.y);
        high = std::max(high, c.y);
    }
    // Opposite corners are enough for the conversion. The device's y may run against the page's,
    // so the result is sorted once more below.
    const pellora::DevicePoint a = view.LogicalToDevice({left - widen, high + widen});
    const pellora::DevicePoint b = view.LogicalToDevice({right + widen, low - widen});
    return PageRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void DrawContourShading(DeviceContext& dc, int scroll) {
    const ResultsModel& m = TheResultsModel();
    const int intervals = static_cast<int>(m.shading.size());
    // The colours spread over this count and not over the list's length, so a list that stops
    // early at the data maximum keeps the colours the full settings give.
    const int colours = ShadingColourIntervalCount();
    dc.SelectPen(kNullPen);
    // The flag forces the first brush to be selected. Without it a first interval in black would
    // equal the initial value of `current` and be filled with whatever brush was set.
    bool haveColour = false;
    ColourRef current = 0;
    std::vector<PagePoint> corners;
    for (int k = 0; k < intervals; ++k) {
        const ColourRef colour = ShadingIntervalColour(m.contour.colourRampMethod, m.contour.startColour,
                                                       m.contour.endColour, k, colours);
        if (!haveColour || colour != current) {
            dc.SelectBrush(SolidBrush(colour));
            current = colour;
            haveColour = true;
        }
        for (const ShadingPolygon& polygon : m.shading[static_cast<std::size_t>(k)]) {
            corners.clear();
            // The second limit keeps a wrong corner count from reading past the polygon's arrays.
            for (int c = 0; c < polygon.count && c < kShadingPolygonCorners; ++c)
                corners.push_back(WorldToPage(polygon.x[c], polygon.y[c], scroll));
            dc.Polygon(corners);
        }
    }
    dc.SelectBrush(DrawingBrushes[kColourBlack]);
    dc.SelectPen(DrawingPens[kPenBlack]);
}

void DrawContourLabels(DeviceContext& dc, DeviceContext& measuring, const pellora::RecordTable<ContourSegment>& level,
                       const std::string& text, int scroll) {
    bool any = false;
    // A first pass looks for a labelled segment, so levels without labels skip the font
    // measurement.
    for (const ContourSegment& s : level) any = any || s.labelFlag != 0;
    if (!any) return;
    const LogFont font = ContourLabelFont(measuring);
    const LogFont measuringBefore = measuring.SelectFont(font);
    const LogFont before = dc.SelectFont(font);
    const int halfHeight = std::abs(font.height) / 2;
    for (const ContourSegment& s : level) {
        if (s.labelFlag == 0) continue;
        const PagePoint a = WorldToPage(s.x1, s.y1, scroll), b = WorldToPage(s.x2, s.y2, scroll);
        const PagePoint mid = MidPoint(a, b);
        dc.SetTextAlign(pellora::kTextAlignCentre | pellora::kTextAlignTop);
        const int n = LabelTextAngle(a, b);
        LogFont turned = font;
        turned.escapement = turned.orientation = -n;
        dc.SelectFont(turned);
        // The text straddles the segment: its top edge half a font height to the side of it.
        const PagePoint at = PolarPoint(mid.x, mid.y, static_cast<float>(900 - n) / 10.0f, halfHeight);
        dc.TextOut(at.x, at.y, text);
    }
    measuring.SelectFont(measuringBefore);
    dc.SelectFont(before);
}

void DrawContourLines(DeviceContext& dc, DeviceContext& measuring, const PageRect& clip, int scroll,
                      bool monochrome, int isolinePixels) {
    const ResultsModel& m = TheResultsModel();
    dc.SelectPen(DrawingPens[kPenBlack]);
    dc.SelectBrush(monochrome ? DrawingBrushes[kColourBlack] : DrawingBrushes[kColourRed]);
    if (m.view[kShowContourLines] != 0) {
        if (!monochrome) dc.SetTextColour(DrawingColourTable[kColourBlack]);
        // The opaque background blanks the line under a label. That works only because each
        // level's labels are drawn after its segments.
        dc.SetBackgroundMode(pellora::BackgroundMode::Opaque);
        const bool logarithmic = IsLogScaledParameter(m.contour.parameter);
        for (std::size_t k = 0; k < m.contourLines.size(); ++k) {
            const double value = LevelLabelValue(m.contour, static_cast<int>(k));
            const pellora::RecordTable<ContourSegment>& level = m.contourLines[k];
            for (const ContourSegment& s : level) {
                const PagePoint a = WorldToPage(s.x1, s.y1, scroll), b = WorldToPage(s.x2, s.y2, scroll);
                // Skips the segment alone; the level's labels are still drawn below without a clip
                // test.
                if (!SegmentVisible(a, b, clip)) continue;
                dc.MoveTo(a.x, a.y);
                dc.LineTo(b.x, b.y);
            }
            DrawContourLabels(dc, measuring, level, ContourLevelLabelText(ShownValue(value, logarithmic)),
                              scroll);
        }
        dc.SetTextColour(DrawingColourTable[kColourBlack]);
        dc.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    }
    if (m.view[kShowIsoline] != 0 && !m.stepIsolines.empty()) {
        const bool single = m.steps.Count() == 1;
        if (single) {
            dc.SelectPen(DrawingPens[monochrome ? kPenDashedBlack : kPenDashedBlue]);
        } else {
            // A pen width is in page units, so the pixel count is converted. Taking the difference
            // of two mapped points removes the page origin, and the absolute value allows for a
            // reversed y axis.
            const PagePoint origin = measuring.DeviceToLogical({0, 0});
            const PagePoint far = measuring.DeviceToLogical({isolinePixels, isolinePixels});
            dc.SelectPen(Pen{PenStyle::Solid, std::abs(far.y - origin.y), DrawingColourTable[kColourBlack]});
        }
        dc.SetTextColour(DrawingColourTable[monochrome ? kColourBlack : kColourBlue]);
        dc.SetBackgroundMode(pellora::BackgroundMode::Opaque);
        for (std::size_t i = 0; i < m.stepIsolines.size(); ++i) {
            const pellora::RecordTable<ContourSegment>& entry = m.stepIsolines[i];
            for (const ContourSegment& s : entry) {
                const PagePoint a = WorldToPage(s.x1, s.y1, scroll), b = WorldToPage(s.x2, s.y2, scroll);
                if (!SegmentVisible(a, b, clip)) continue;
                // A single step's line gets its width from DrawThickLine; with several steps the
                // pen chosen above already carries it.
                if (single) {
                    DrawThickLine(dc, measuring, a.x, a.y, b.x, b.y, isolinePixels);
                } else {
                    dc.MoveTo(a.x, a.y);
                    dc.LineTo(b.x, b.y);
                }
            }
            DrawContourLabels(dc, measuring, entry, StepLabelText(ChosenStepNumber(i)), scroll);
        }
        dc.SetTextColour(DrawingColourTable[kColourBlack]);
        dc.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    }
    dc.SelectPen(DrawingPens[kPenBlack]);
}

void WriteContourShadingDxf(DxfOutput* out) {
    const ResultsModel& m = TheResultsModel();
    const int intervals = static_cast<int>(m.shading.size());
    if (intervals == 0) return;
    const int colours = ShadingColourIntervalCount();
    bool haveColour = false;
    ColourRef current = 0;
    int dxfColour = 0;
    for (int k = 0; k < intervals; ++k) {
        const ColourRef colour = ShadingIntervalColour(m.contour.colourRampMethod, m.contour.startColour,
                                                       m.contour.endColour, k, colours);
        if (!haveColour || colour != current) {
            dxfColour = DxfColourOfRgb(colour);
            current = colour;
            haveColour = true;
        }
        for (const ShadingPolygon& p : m.shading[static_cast<std::size_t>(k)]) {
            // A SOLID entity has at most four corners, so a five-cornered piece is divided along
            // the diagonal 0-2 into triangle 0, 1, 2 and quadrilateral 0, 2, 3, 4. This covers the
            // piece exactly because a triangle clipped between two levels is convex. Counts
            // outside 3 to 5 write nothing.
            if (p.count == 5) {
                WriteDxfSolid(out, -1, dxfColour, {p.x[0], p.x[1], p.x[2]}, {p.y[0], p.y[1], p.y[2]});
                WriteDxfSolid(out, -1, dxfColour, {p.x[0], p.x[2], p.x[3], p.x[4]}, {p.y[0], p.y[2], p.y[3], p.y[4]});
            } else if (p.count == 3 || p.count == 4) {
                std::vector<double> xs(p.x, p.x + p.count), ys(p.y, p.y + p.count);
                WriteDxfSolid(out, -1, dxfColour, xs, ys);
            }
        }
    }
}

void WriteContourLabelsDxf(DxfOutput* out, const pellora::RecordTable<ContourSegment>& level,
                           const std::string& text, double textHeight) {
    for (const ContourSegment& s : level) {
        if (s.labelFlag == 0) continue;
        // The label is placed at the unrounded middle in model coordinates, so it does not depend
        // on the zoom.
        WriteDxfText(out, text, 0, (s.x1 + s.x2) / 2.0, (s.y1 + s.y2) / 2.0, textHeight, DxfLabelAngle(s), 1, 2);
    }
}

void WriteContourLinesDxf(DxfOutput* out, double textHeight) {
    const ResultsModel& m = TheResultsModel();
    if (m.view[kShowContourLines] != 0) {
        const int colour = DxfColourOfPen(DrawingPens[kPenBlack]);
        const bool logarithmic = IsLogScaledParameter(m.contour.parameter);
        for (std::size_t k = 0; k < m.contourLines.size(); ++k) {
            const auto& level = m.contourLines[k];
            const double value = LevelLabelValue(m.contour, static_cast<int>(k));
            // No clip test here: the export holds all segments, not just those in view.
            for (const ContourSegment& s : level) WriteDxfLine(out, colour, s.x1, s.y1, s.x2, s.y2);
            WriteContourLabelsDxf(out, level, ContourLevelLabelText(ShownValue(value, logarithmic)),
                                  textHeight);
        }
    }
    if (m.view[kShowIsoline] != 0) {
        const int colour = DxfColourOfPen(DrawingPens[m.steps.Count() == 1 ? kPenDashedBlue : kPenBlue]);
        // The position in the list again selects the step number, so iso-lines and chosen steps
        // must stay in the same order.
        for (std::size_t i = 0; i < m.stepIsolines.size(); ++i) {
            for (const ContourSegment& s : m.stepIsolines[i]) WriteDxfLine(out, colour, s.x1, s.y1, s.x2, s.y2);
            WriteContourLabelsDxf(out, m.stepIsolines[i], StepLabelText(ChosenStepNumber(i)), textHeight);
        }
    }
}
