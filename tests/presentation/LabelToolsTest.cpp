// The contour-label and flux-label tools on the solved linear field (heads falling along x, a flux
// section on the line x = 1): clicks near a line add a label, clicks beyond 20 page units do nothing,
// clicks inside a label remove it; flux labels are placed, moved and removed, and what the settings
// file keeps puts them back.

#include "drawing/PageMapping.h"
#include "platform/core/RecordingDeviceContext.h"
#include "presentation/LabelTools.h"
#include "presentation/PresentationTestSupport.h"
#include "presentation/ResultsPicture.h"
#include "results/OpenResults.h"

using namespace pellora::test;

namespace {

class LabelTools : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        const std::string path = LinearFieldProblem(folder, false);
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(OpenProblem(path), 1) << ::testing::PrintToString(Shown());
        Sink().Clear();
    }
    // A model point `dx`, `dy` page units from the page point p.
    static std::pair<double, double> Beside(pellora::PagePoint p, int dx, int dy) {
        double x = 0, y = 0;
        PageToWorld(p.x + dx, p.y + dy, x, y, 0);
        return {x, y};
    }
    // Two levels of one vertical piece each, the second 200 page units to the right of the first.
    static void TwoLines() {
        ResultsModel& m = TheResultsModel();
        m.contourLines.clear();
        m.contourLines.resize(2);
        double x = 0, y1 = 0, y2 = 0, x2 = 0;
        const pellora::PagePoint base = WorldToPage(0.5f, 0.5f, 0);
        PageToWorld(base.x, base.y, x, y1, 0);
        PageToWorld(base.x, base.y + 300, x, y2, 0);
        PageToWorld(base.x + 200, base.y, x2, y1, 0);
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(ReallocGlobalArray(m.contourLines[k], 1));
            const float lx = static_cast<float>(k == 0 ? x : x2);
            m.contourLines[k][0] = ContourSegment{lx, float(y1), lx, float(y2), 0};
        }
    }
    pellora::RecordingDeviceContext measuring;
};

TEST_F(LabelTools, AClickWithinTwentyPageUnitsOfALineLabelsItAndBeyondDoesNothing) {
    TwoLines();
    ResultsModel& m = TheResultsModel();
    const pellora::PagePoint a = WorldToPage(m.contourLines[0][0].x1, m.contourLines[0][0].y1, 0);
    const struct {
        int dx;
        bool labelled;
    } cases[] = {{21, false}, {-21, false}, {20, true}, {-20, true}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dx " << c.dx);
        m.contourLines[0][0].labelFlag = 0;
        m.contourModified = false;
        const auto [x, y] = Beside(a, c.dx, 100);
        PickedPoint foot;
        EXPECT_EQ(ToggleContourLabel(measuring, x, y, &foot), 1);
        EXPECT_EQ(m.contourLines[0][0].labelFlag, c.labelled ? 1 : 0);
        EXPECT_EQ(m.contourLines[1][0].labelFlag, 0);
        EXPECT_EQ(m.contourModified, c.labelled);
        if (c.labelled) {
            EXPECT_EQ(WorldToPage(float(foot.x), float(foot.y), 0).x, a.x);
        }
    }
    // Beyond the end of the piece its foot does not count.
    m.contourLines[0][0].labelFlag = 0;
    const auto [bx, by] = Beside(a, 5, -10);
    EXPECT_EQ(ToggleContourLabel(measuring, bx, by), 1);
    EXPECT_EQ(m.contourLines[0][0].labelFlag, 0);
}

TEST_F(LabelTools, AClickInsideALabelRemovesItEvenWithAnotherLineNearer) {
    TwoLines();
    ResultsModel& m = TheResultsModel();
    // A label on the second line, at its mid-point; then a third line right through that point.
    const pellora::PagePoint a = WorldToPage(m.contourLines[1][0].x1, m.contourLines[1][0].y1, 0);
    const pellora::PagePoint b = WorldToPage(m.contourLines[1][0].x2, m.contourLines[1][0].y2, 0);
    const auto [x, y] = Beside(pellora::PagePoint{a.x, (a.y + b.y) / 2}, 3, 0);
    ASSERT_EQ(ToggleContourLabel(measuring, x, y), 1);
    ASSERT_EQ(m.contourLines[1][0].labelFlag, 1);
    int level = -1, segment = -1;
    ASSERT_TRUE(FindLabelAtPoint(measuring, x, y, m.contourLines, level, segment));
    EXPECT_EQ(level, 1);
    ASSERT_TRUE(ReallocGlobalArray(m.contourLines[0], 2));
    m.contourLines[0][1] = ContourSegment{float(x), m.contourLines[1][0].y1, float(x), m.contourLines[1][0].y2, 0};
    ASSERT_EQ(ToggleContourLabel(measuring, x, y), 1);
    EXPECT_EQ(m.contourLines[1][0].labelFlag, 0);
    EXPECT_EQ(m.contourLines[0][1].labelFlag, 0);
}

TEST_F(LabelTools, WithoutContourLinesTheToolSaysSoAndEnds) {
    TheResultsModel().contourLines.clear();
    EXPECT_EQ(ToggleContourLabel(measuring, 1.0, 1.0), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "No contours defined.");
}

TEST(PointInLabelBox, PointsOnAnEdgeAreOutside) {
    const pellora::PagePoint box[4] = {{10, 10}, {-10, 10}, {-10, -10}, {10, -10}};
    EXPECT_TRUE(PointInLabelBox({0, 0}, box));
    EXPECT_TRUE(PointInLabelBox({9, -9}, box));
    EXPECT_FALSE(PointInLabelBox({10, 0}, box));
    EXPECT_FALSE(PointInLabelBox({0, -10}, box));
    EXPECT_FALSE(PointInLabelBox({11, 0}, box));
}

TEST_F(LabelTools, FluxLabelsAreAddedMovedRemovedAndPutBackFromTheSettings) {
    ResultsModel& m = TheResultsModel();
    ASSERT_EQ(m.fluxSegments.size(), 1u);
    ContourFluxSegment& s = m.fluxSegments[0][0];
    // The section runs along x = 1; a click 10 page units beside it at y = 1.
    const pellora::PagePoint on = WorldToPage(1.0f, 1.0f, 0);
    const auto [x, y] = Beside(on, 10, 0);
    ASSERT_EQ(ToggleFluxLabel(x, y), 1);
    ASSERT_EQ(s.labelFlag, 1);
    EXPECT_NEAR(s.labelX, 1.0, 1e-3);
    EXPECT_NEAR(s.labelY, 1.0, 1e-2);
    // Drawing gives the label its box; a click at its anchor removes it.
    m.view[kShowFluxSections] = 1;
    pellora::RecordingDeviceContext dc;
    DrawResults(dc, WholePageRect(), 0);
    ASSERT_LT(s.boxY1, s.boxY2);
    // A click on the section beside the label moves it there.
    const auto [mx, my] = Beside(WorldToPage(1.0f, 0.2f, 0), 0, 0);
    ASSERT_EQ(ToggleFluxLabel(mx, my), 1);
    EXPECT_EQ(s.labelFlag, 1);
    EXPECT_NEAR(s.labelY, 0.2, 1e-2);
    DrawResults(dc, WholePageRect(), 0);
    // What the settings file keeps (a fraction along the piece) puts the label back where it was.
    const double fraction = FluxLabelFraction(0, 0);
    const double labelY = s.labelY;
    ASSERT_TRUE(AllocGlobalArray(m.fluxLabels, 1));
    m.fluxLabels[0] = FluxLabelPosition{0, 0, static_cast<float>(fraction)};
    s.labelFlag = 0;
    ApplySavedFluxLabels();
    EXPECT_EQ(s.labelFlag, 1);
    EXPECT_NEAR(s.labelY, labelY, 1e-5);
    DrawResults(dc, WholePageRect(), 0);
    ASSERT_EQ(ToggleFluxLabel(s.labelX, s.labelY), 1);
    EXPECT_EQ(s.labelFlag, 0);
    // Far from the section nothing happens; without sections the tool ends.
    const auto [fx, fy] = Beside(on, 25, 0);
    ASSERT_EQ(ToggleFluxLabel(fx, fy), 1);
    EXPECT_EQ(s.labelFlag, 0);
    ASSERT_TRUE(AllocGlobalArray(m.fluxSections, 0));
    EXPECT_EQ(ToggleFluxLabel(x, y), 0);
}

}  // namespace
