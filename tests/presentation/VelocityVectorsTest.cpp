// Velocity arrows of a real transient run with a uniform oblique flow q = Ks (0.5, 0.25): every arrow
// points along the flow and the lengths follow the scale; the DXF twin; the scale conversions of the
// Draw Vectors dialog; a steady run has no arrows.

#include <cmath>
#include <regex>

#include "drawing/PageSettings.h"
#include "platform/core/RecordingDeviceContext.h"
#include "presentation/FlowFieldProblems.h"
#include "presentation/ResultsPicture.h"
#include "presentation/VelocityVectors.h"
#include "results/OpenResults.h"

using namespace pellora::test;

namespace {

constexpr double kGx = 0.5, kGy = 0.25;
constexpr double kPi = 3.14159265358979323846;

class VelocityVectors : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        const std::string path = SolvedProblem(folder, "uniform-oblique.qnd", UniformFlowModel::Build(kGx, kGy));
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(OpenLastStep(*this, path), 1) << ::testing::PrintToString(Shown());
        TheResultsModel().view[kShowVectors] = 1;
    }

    // The shafts drawn: every Line call's length and direction (degrees) on the page.
    static std::vector<std::pair<double, double>> Shafts(const pellora::RecordingDeviceContext& dc) {
        std::vector<std::pair<double, double>> shafts;
        for (const pellora::DrawCall& call : dc.Calls()) {
            if (call.kind != pellora::DrawCallKind::Line) continue;
            const double dx = call.points[1].x - call.points[0].x, dy = call.points[1].y - call.points[0].y;
            shafts.push_back({std::hypot(dx, dy), std::atan2(dy, dx) * 180.0 / kPi});
        }
        return shafts;
    }
};

TEST_F(VelocityVectors, EveryArrowPointsAlongTheFlowWithItsSpeed) {
    const ResultsModel& m = TheResultsModel();
    ASSERT_TRUE(m.vectorsLoaded);
    const PageMapping& mapping = ThePageSettings().mapping;
    const double aspect = mapping.horizontalScale / mapping.verticalScale;
    const double direction = std::atan2(kGy * aspect, kGx) * 180.0 / kPi;
    const double speed = UniformFlowModel::ks * std::hypot(kGx, kGy);
    ASSERT_EQ(m.elements.Count(), 16u);
    for (const ContourElement& e : m.elements) {
        EXPECT_NEAR(e.vectorDirection, direction, 1e-3) << "element " << e.number;
        EXPECT_NEAR(e.vectorMagnitude, speed, speed * 1e-4) << "element " << e.number;
    }
    EXPECT_NEAR(m.vectorScale.maximumVelocity, speed, speed * 1e-4);
}

TEST_F(VelocityVectors, TheLargestVelocityGetsTheChosenLengthAndHalfTheSpeedHalfOfIt) {
    ResultsModel& m = TheResultsModel();
    ThePageSettings().mapping.zoom = 1.0f;
    m.vectorScale.unit = kVectorUnitInches;
    m.vectorScale.maximumArrowLength = 1.0f;
    m.elements[5].vectorMagnitude = m.vectorScale.maximumVelocity / 2.0f;
    pellora::RecordingDeviceContext dc;
    DrawVelocityVectors(dc, WholePageRect(), 0);
    const auto shafts = Shafts(dc);
    ASSERT_EQ(shafts.size(), 16u);
    for (std::size_t k = 0; k < shafts.size(); ++k) {
        // 1 inch is 254 page units; PolarPoint cuts each offset, so a shaft may lose a unit.
        const double expected = k == 5 ? 127.0 : 254.0;
        EXPECT_NEAR(shafts[k].first, expected, 1.5) << "arrow " << k;
        EXPECT_NEAR(shafts[k].second, m.elements[k].vectorDirection, 0.5) << "arrow " << k;
    }
    // Each head is a filled triangle at the tip, its barbs a third of the shaft long.
    int heads = 0;
    for (const pellora::DrawCall& call : dc.Calls())
        if (call.kind == pellora::DrawCallKind::Polygon) {
            ASSERT_EQ(call.points.size(), 3u);
            ++heads;
            const double barb = std::hypot(call.points[1].x - call.points[0].x, call.points[1].y - call.points[0].y);
            EXPECT_NEAR(barb, heads == 6 ? 42.0 : 84.0, 1.5);
        }
    EXPECT_EQ(heads, 16);
    // Millimetres: 10 page units each.
    dc.ClearCalls();
    m.vectorScale.unit = kVectorUnitMillimetres;
    m.vectorScale.maximumArrowLength = 20.0f;
    DrawVelocityVectors(dc, WholePageRect(), 0);
    EXPECT_NEAR(Shafts(dc)[0].first, 200.0, 1.5);
    // A hidden material draws nothing, and the view switch off neither.
    dc.ClearCalls();
    m.materials[0].hidden = 1;
    DrawVelocityVectors(dc, WholePageRect(), 0);
    EXPECT_TRUE(dc.Calls().empty());
    m.materials[0].hidden = 0;
    m.view[kShowVectors] = 0;
    DrawVelocityVectors(dc, WholePageRect(), 0);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(VelocityVectors, AHugeLengthOrATinyLargestSpeedDrawsArrowsOfTheLongestLengthForward) {
    ResultsModel& m = TheResultsModel();
    ThePageSettings().mapping.zoom = 1.0f;
    const struct {
        float length, largestSpeed;
    } cases[] = {{1e30f, m.vectorScale.maximumVelocity}, {10.0f, 1e-30f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        m.vectorScale.unit = kVectorUnitMillimetres;
        m.vectorScale.maximumArrowLength = c.length;
        m.vectorScale.maximumVelocity = c.largestSpeed;
        pellora::RecordingDeviceContext dc;
        DrawVelocityVectors(dc, WholePageRect(), 0);
        const auto shafts = Shafts(dc);
        ASSERT_EQ(shafts.size(), 16u);
        for (std::size_t k = 0; k < shafts.size(); ++k) {
            EXPECT_NEAR(shafts[k].first, kMostArrowPageLength, 2.0) << "arrow " << k;
            EXPECT_NEAR(shafts[k].second, m.elements[k].vectorDirection, 0.5) << "arrow " << k;
        }
    }
}

TEST_F(VelocityVectors, DxfArrowsAreLinesWithFilledHeadsAtTheMagnification) {
    ResultsModel& m = TheResultsModel();
    // On a page at 1:500 across and 1:100 down the arrows are drawn five times as steep as the flow; the
    // file is in model coordinates, where they follow the flow itself.
    PageMapping& mapping = ThePageSettings().mapping;
    mapping.horizontalScale = 500.0f;
    mapping.verticalScale = 100.0f;
    ASSERT_EQ(LoadSingleStepVectors(), 1);
    const double flow = std::atan2(kGy, kGx) * 180.0 / kPi;
    ASSERT_NEAR(m.elements[0].vectorDirection, std::atan2(5.0 * kGy, kGx) * 180.0 / kPi, 1e-3);
    EXPECT_NEAR(m.elements[0].vectorModelDirection, flow, 1e-3);
    m.vectorScale.magnification = 1.0e5f;
    DxfOutput out;
    WriteVelocityVectorsDxf(&out, 5);
    const std::string& text = out.Text();
    std::size_t lines = 0, solids = 0;
    for (std::size_t at = text.find("\r\nLINE\r\n"); at != std::string::npos; at = text.find("\r\nLINE\r\n", at + 1))
        ++lines;
    for (std::size_t at = text.find("\r\nSOLID\r\n"); at != std::string::npos; at = text.find("\r\nSOLID\r\n", at + 1))
        ++solids;
    EXPECT_EQ(lines, 16u);
    EXPECT_EQ(solids, 16u);
    // The first arrow: from the centre of element 1 along the flow, magnitude x magnification long.
    DxfOutput one;
    const double length = m.elements[0].vectorMagnitude * 1.0e5;
    WriteDxfVectorArrow(&one, 0.5, 0.5, m.elements[0].vectorModelDirection, length, 0.0, 5);
    EXPECT_NE(text.find(one.Text()), std::string::npos);
    const double a = flow * kPi / 180.0;
    char tip[64];
    std::snprintf(tip, sizeof tip, " 11\r\n%g\r\n 21\r\n%g\r\n", 0.5 + length * std::cos(a), 0.5 + length * std::sin(a));
    EXPECT_NE(one.Text().find(tip), std::string::npos) << one.Text();
}

TEST_F(VelocityVectors, TheDialogScaleSwitchesUnitsAndKeepsLengthAndMagnificationTogether) {
    ResultsModel& m = TheResultsModel();
    m.vectorScale.unit = kVectorUnitInches;
    m.vectorScale.maximumArrowLength = 1.0f;
    VectorDialogScale s = VectorDialogScale::FromModel();
    EXPECT_DOUBLE_EQ(s.Length(true), 1.0);
    EXPECT_DOUBLE_EQ(s.Length(false), 25.4);
    ASSERT_GT(s.g, 0.0);
    EXPECT_NEAR(s.gIn, s.g / 25.4, 1e-12);
    // Within 0.001 of the current length nothing changes.
    EXPECT_FALSE(s.SetLength(1.0009, true));
    EXPECT_TRUE(s.SetLength(2.0, true));
    EXPECT_DOUBLE_EQ(s.millimetres, 50.8);
    EXPECT_NEAR(s.magnification * s.g, 50.8, 1e-9);
    EXPECT_TRUE(s.SetLength(10.0, false));
    EXPECT_DOUBLE_EQ(s.inches, 0.394);
    EXPECT_TRUE(s.SetMagnification(2.0 * s.magnification));
    EXPECT_NEAR(s.millimetres, 20.0, 0.001);
}

class SteadyVectors : public ResultsTest {};

TEST_F(SteadyVectors, ASteadyRunHasNoArrows) {
    // A steady run writes no velocity file.
    ASSERT_EQ(OpenProblem(LinearFieldProblem(folder, false)), 1);
    TheResultsModel().view[kShowVectors] = 1;
    EXPECT_FALSE(TheResultsModel().vectorsLoaded);
    EXPECT_FALSE(VelocityVectorsDrawable());
    pellora::RecordingDeviceContext dc;
    DrawVelocityVectors(dc, WholePageRect(), 0);
    EXPECT_TRUE(dc.Calls().empty());
}

}  // namespace
