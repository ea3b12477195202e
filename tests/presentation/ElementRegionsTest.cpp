// Element Regions on a real run of two materials side by side (the left and right halves of a square
// under a uniform flow along x): hidden materials leave the data range, the contours and the arrows;
// hiding every material leaves nothing to contour.

#include <algorithm>

#include "presentation/ContourRange.h"
#include "presentation/ElementRegions.h"
#include "presentation/FlowFieldProblems.h"
#include "presentation/ResultsPicture.h"
#include "results/ResultQuantities.h"

using namespace pellora::test;

namespace {

constexpr std::int32_t kTotalHead = static_cast<std::int32_t>(ResultParameterCode::TotalHead);

class ElementRegions : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // Heads from 10 at x = 0 to 8 at x = 4.
        const std::string path = SolvedProblem(folder, "two-halves.qnd", UniformFlowModel::Build(0.5, 0.0, true));
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(OpenLastStep(*this, path), 1) << ::testing::PrintToString(Shown());
        ASSERT_EQ(ContourQuantity(kTotalHead, true), 1);
        Sink().Clear();
    }
    static double LargestX() {
        double x = -1e30;
        for (const auto& level : TheResultsModel().contourLines)
            for (const ContourSegment& s : level) x = std::max({x, double(s.x1), double(s.x2)});
        return x;
    }
};

TEST_F(ElementRegions, HidingAMaterialChangesWhatIsContoured) {
    ResultsModel& m = TheResultsModel();
    const auto listed = ListedMaterials();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0].shown && listed[1].shown);
    EXPECT_NEAR(m.contour.dataMinimum, 8.0f, 1e-4f);
    EXPECT_NEAR(LargestX(), 4.0, 1e-3);
    ASSERT_EQ(ApplyElementRegions({1}, false), 1);
    EXPECT_EQ(m.materials[1].hidden, 1);
    EXPECT_TRUE(m.contourModified);
    // Only the left half: heads 10 to 9, the contour values proposed for that range.
    EXPECT_NEAR(m.contour.dataMinimum, 9.0f, 1e-4f);
    EXPECT_NEAR(m.contour.dataMaximum, 10.0f, 1e-4f);
    EXPECT_NEAR(m.contour.increment, 0.1f, 1e-6f);
    EXPECT_LE(LargestX(), 2.0 + 1e-4);
    EXPECT_FALSE(ListedMaterials()[1].shown);
    // Shown again: the whole range comes back.
    ASSERT_EQ(ApplyElementRegions({1, 2}, false), 1);
    EXPECT_NEAR(m.contour.dataMinimum, 8.0f, 1e-4f);
    EXPECT_NEAR(LargestX(), 4.0, 1e-3);
}

TEST_F(ElementRegions, HidingEveryMaterialLeavesNothingToContour) {
    ResultsModel& m = TheResultsModel();
    const float minimum = m.contour.dataMinimum, maximum = m.contour.dataMaximum;
    ASSERT_EQ(ApplyElementRegions({}, false), 1);
    // The range keeps its values; nothing is drawn.
    EXPECT_EQ(m.contour.dataMinimum, minimum);
    EXPECT_EQ(m.contour.dataMaximum, maximum);
    std::size_t pieces = 0;
    for (const auto& level : m.contourLines) pieces += level.Count();
    for (const auto& interval : m.shading) pieces += interval.size();
    EXPECT_EQ(pieces, 0u);
    // The Draw Contours dialog then finds no material: its range search fails.
    float a = 0.0f, b = 0.0f;
    EXPECT_EQ(ComputeContourRange(kTotalHead, a, b), 0);
}

}  // namespace
