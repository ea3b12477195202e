// Drawing the per-step iso-lines with their step labels, and the contours written as DXF entities.

#include "presentation/PresentationTestSupport.h"

#include <string>

#include "drawing/DrawingPalette.h"
#include "drawing/DxfWriter.h"
#include "drawing/PageMapping.h"
#include "platform/core/RecordingDeviceContext.h"
#include "presentation/ContourComputation.h"
#include "presentation/ContourDrawing.h"
#include "presentation/ResultsPicture.h"
#include "results/ResultQuantities.h"

using namespace pellora::test;
using pellora::DrawCall;
using pellora::DrawCallKind;

namespace {

constexpr std::int32_t kPressure = static_cast<std::int32_t>(ResultParameterCode::Pressure);

// Counts matches inside longer words too, since the search moves on by one character: "LINE" would
// also be found in "POLYLINE".
int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Fixture with a single element in the global results model. A test chooses its steps first, then
// computes one iso-line entry for each, and reads the recorded drawing calls to see the pens and
// labels used.
class ContourDrawing : public ContourModelTest {
protected:
    // A 2 x 1 quadrilateral whose pore-water pressure falls from 10 at y = 0 to -10 at y = 1: the
    // water table runs across it at y = 0.5.
    void SetUp() override {
        ContourModelTest::SetUp();
        // Node order is counter-clockwise from the upper right, so the first two values belong to
        // the top edge and the last two to the bottom.
        const float pressures[4] = {-10, -10, 10, 10};
        const float xs[4] = {2, 0, 0, 2}, ys[4] = {1, 1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            // The contour value stays 0 at each node; the pressure goes into the node's result
            // words, which is where the step iso-lines find it. AddNode returns a number counted
            // from 1, hence the - 1 for the index.
            const int n = AddNode(xs[k], ys[k], 0);
            TheResultsModel().nodeResults[static_cast<std::size_t>(n) - 1].words[kPoreWaterPressureWord] = pressures[k];
        }
        AddElement({1, 2, 3, 4});
    }
    // Sets nothing but the step numbers. A failed allocation leaves this helper, not the calling
    // test.
    void ChooseSteps(std::initializer_list<std::int32_t> numbers) {
        ResultsModel& m = TheResultsModel();
        ASSERT_TRUE(AllocGlobalArray(m.steps, static_cast<long>(numbers.size())));
        std::size_t k = 0;
        for (std::int32_t number : numbers) m.steps[k++].stepNumber = number;
    }
    // Returns the calls by value, because the recording context ends with this function.
    std::vector<DrawCall> DrawLines() {
        pellora::RecordingDeviceContext dc;
        DrawContourLines(dc, dc, WholePageRect(), 0, false, 3);
        return dc.Calls();
    }
};

TEST_F(ContourDrawing, OneStepsWaterTableIsADashedBlueBandWithoutLabelsUnlessSet) {
    ChooseSteps({0});
    ResultsModel& m = TheResultsModel();
    // With no contour lines left, the Line calls counted below all come from the step iso-lines.
    m.contourLines.clear();
    ASSERT_EQ(ComputeStepIsoline(kPressure, 0.0f), 1);
    ASSERT_EQ(m.stepIsolines.size(), 1u);
    // Level 0 lies half way between 10 and -10, so the line crosses the full width of 2 at y =
    // 0.5.
    EXPECT_NEAR(DistinctLength(m.stepIsolines[0]), 2.0, 1e-5);
    for (const ContourSegment& s : m.stepIsolines[0]) {
        EXPECT_NEAR(s.y1, 0.5f, 1e-6f);
        EXPECT_NEAR(s.y2, 0.5f, 1e-6f);
    }
    const auto calls = DrawLines();
    int lines = 0;
    for (const DrawCall& call : calls) {
        ASSERT_NE(call.kind, DrawCallKind::Text);
        if (call.kind != DrawCallKind::Line) continue;
        ++lines;
        EXPECT_EQ(call.pen, DrawingPens[kPenDashedBlue]);
    }
    // Every piece is drawn 3 device pixels wide.
    EXPECT_EQ(lines, 3 * static_cast<int>(m.stepIsolines[0].Count()));
}

TEST_F(ContourDrawing, SeveralStepsAreSolidBlackLinesLabelledWithTheirStepNumbers) {
    ChooseSteps({-1, 4});
    ResultsModel& m = TheResultsModel();
    // Each call appends one entry, and entries pair with the chosen steps by position: the first
    // with step -1, the second with step 4.
    ASSERT_EQ(ComputeStepIsoline(kPressure, 0.0f), 1);
    // Pressure is 10 - 20 y, so level 5 lies at y = 0.25, clear of the first line at 0.5.
    ASSERT_EQ(ComputeStepIsoline(kPressure, 5.0f), 1);  // as if the second step's field stood higher
    ASSERT_EQ(m.stepIsolines.size(), 2u);
    // Flagging one piece in each entry gives exactly one label for each step.
    for (auto& entry : m.stepIsolines) entry[0].labelFlag = 1;
    std::vector<std::string> labels;
    for (const DrawCall& call : DrawLines()) {
        if (call.kind == DrawCallKind::Text) {
            labels.push_back(call.text);
            EXPECT_EQ(call.colour, DrawingColourTable[kColourBlue]);
        }
        if (call.kind == DrawCallKind::Line) {
            EXPECT_EQ(call.pen.style, PenStyle::Solid);
            EXPECT_EQ(call.pen.colour, DrawingColourTable[kColourBlack]);
            EXPECT_EQ(call.pen.width, 3);  // 3 device pixels at one pixel a unit
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"  0  ", "  4  "}));  // the initial step shows 0
    // The argument is the position of the entry, not a step number: position 1 gives step 4.
    EXPECT_EQ(ContourLabelValue(0), 0.0);
    EXPECT_EQ(ContourLabelValue(1), 4.0);
}

// The label font keeps the measured width of its height, also for sizes whose height times width does
// not fit an int (1e6 points, the largest a settings file gives, is 3.5e6 page units high).
TEST_F(ContourDrawing, ALargeLabelSizeKeepsTheMeasuredCharacterWidth) {
    // At 3.5 page units a point, 1e5 points are 3.5e5 units high. Even with a width of a tenth of
    // that, height times width is about 1.2e10, far above the 2147483647 an int holds.
    for (float points : {12.0f, 1.0e5f, 1.0e6f}) {
        SCOPED_TRACE(points);
        TheResultsModel().contourLabelSize = points;
        pellora::RecordingDeviceContext measuring;
        const pellora::LogFont font = ContourLabelFont(measuring);
        ASSERT_GT(font.height, 0);
        // Measuring the finished font again must return the width it already carries; a product
        // that overflowed on the way would show as a different or negative width.
        measuring.SelectFont(font);
        EXPECT_EQ(font.width, measuring.GetTextMetrics().averageCharWidth);
        EXPECT_GT(font.width, 0);
    }
}

TEST_F(ContourDrawing, DxfHasOneSolidPerTriangleOrQuadrilateralAndTwoPerPentagon) {
    ResultsModel& m = TheResultsModel();
    // The polygons are put in by hand, so the count of SOLID entities depends on the writer alone
    // and not on the contour computation.
    m.shading.assign(2, {});
    m.shading[0].push_back(ShadingPolygon{3, {0, 1, 0}, {0, 0, 1}});
    m.shading[0].push_back(ShadingPolygon{4, {0, 1, 1, 0}, {0, 0, 1, 1}});
    m.shading[1].push_back(ShadingPolygon{5, {0, 1, 2, 1, 0}, {0, 0, 1, 2, 1}});
    DxfOutput out;
    WriteContourShadingDxf(&out);
    // One for the triangle, one for the quadrilateral and two for the pentagon, as a SOLID has at
    // most four corners.
    EXPECT_EQ(Count(out.Text(), "SOLID"), 4);
    // A contour line and its label: a LINE and a TEXT folded to read upright.
    m.contourLines.assign(1, {});
    ASSERT_TRUE(AllocGlobalArray(m.contourLines[0], 1));
    // Runs from (1, 1) down to (0, 0), a direction of -135 degrees in which text would stand
    // upside down.
    m.contourLines[0][0] = ContourSegment{1, 1, 0, 0, 1};
    m.contour.startValue = 2.5f;
    DxfOutput lines;
    WriteContourLinesDxf(&lines, 0.1);
    EXPECT_EQ(Count(lines.Text(), "LINE"), 1);
    EXPECT_EQ(Count(lines.Text(), "TEXT"), 1);
    // The line is at level 0, so its label is the start value itself, padded with two spaces on
    // either side.
    EXPECT_NE(lines.Text().find("  2.5  "), std::string::npos);
    // Group code 50 holds the rotation of a DXF text in degrees.
    EXPECT_NE(lines.Text().find("\n 50\r\n45\r\n"), std::string::npos) << lines.Text();  // -135 + 180
}

TEST_F(ContourDrawing, ALabelsBoxTurnsWithItsSegment) {
    ResultsModel& m = TheResultsModel();
    m.contourLines.assign(1, {});
    ASSERT_TRUE(AllocGlobalArray(m.contourLines[0], 2));
    m.contourLines[0][0] = ContourSegment{1, 0, 1, 1, 1};  // vertical
    m.contourLines[0][1] = ContourSegment{0, 0.5f, 2, 0.5f, 1};  // horizontal
    pellora::RecordingDeviceContext view;
    ContourLabelBox upright, across;
    // The names describe the text, not the segment: upright is the box on the horizontal segment
    // 1, across the one on the vertical segment 0.
    ASSERT_TRUE(ContourLabelCorners(view, m.contourLines, 0, 1, 12.5, 1, upright));
    ASSERT_TRUE(ContourLabelCorners(view, m.contourLines, 0, 0, 12.5, 1, across));
    // Two segments were allocated, so index 2 is past the end and must be refused.
    EXPECT_FALSE(ContourLabelCorners(view, m.contourLines, 0, 2, 12.5, 1, across));
    // The spread of the four corners along x, or along y when xs is false.
    auto extent = [](const ContourLabelBox& b, bool xs) {
        int low = xs ? b.corners[0].x : b.corners[0].y, high = low;
        for (const PagePoint& c : b.corners) {
            low = std::min(low, xs ? c.x : c.y);
            high = std::max(high, xs ? c.x : c.y);
        }
        return high - low;
    };
    EXPECT_GT(extent(upright, true), 2 * extent(upright, false));  // the text's width along x
    // Corners are whole numbers, so a turned box may differ by a unit or two from the straight
    // one.
    EXPECT_NEAR(extent(across, false), extent(upright, true), 2);  // turned a quarter round
    EXPECT_NEAR(extent(across, true), extent(upright, false), 2);
    const PageRect rect = ContourLabelRect(view, m.contourLines, 0, 1, 12.5);
    EXPECT_LT(rect.top, rect.bottom);
    // The middle of the horizontal segment from (0, 0.5) to (2, 0.5). It goes through page to
    // device coordinates because the label rectangle is compared in device units, where y grows
    // downward and top is the smaller value.
    const pellora::DevicePoint mid = view.LogicalToDevice(WorldToPage(1.0f, 0.5f, 1));
    EXPECT_TRUE(mid.x > rect.left && mid.x < rect.right && mid.y > rect.top && mid.y < rect.bottom);
}

}  // namespace
