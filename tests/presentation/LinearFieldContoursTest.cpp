// Contours of a field the real solver computed: heads falling linearly from 10 m at x = 0 to 8 m at
// x = 2 over a 2 x 2 mesh, so that the level L lies on the line x = 10 - L and the interval between two
// levels covers a strip of the mesh's full height.

#include <cmath>

#include "presentation/ContourComputation.h"
#include "presentation/ContourRange.h"
#include "presentation/PresentationTestSupport.h"
#include "presentation/ResultsPicture.h"
#include "platform/core/RecordingDeviceContext.h"
#include "results/ResultQuantities.h"

using namespace pellora::test;

namespace {

constexpr std::int32_t kTotalHead = static_cast<std::int32_t>(ResultParameterCode::TotalHead);
constexpr std::int32_t kYVelocity = static_cast<std::int32_t>(ResultParameterCode::YVelocity);
constexpr double kHeight = 2.0;  // of the mesh, which every level crosses from bottom to top

class LinearFieldContours : public SolvedLinearFieldTest {};

TEST_F(LinearFieldContours, EveryPieceOfALevelLiesOnItsExactLineAndSpansTheMesh) {
    ASSERT_EQ(ContourQuantity(kTotalHead, true), 1);
    const ResultsModel& m = TheResultsModel();
    EXPECT_NEAR(m.contour.dataMinimum, 8.0f, 1e-4f);
    EXPECT_NEAR(m.contour.dataMaximum, 10.0f, 1e-4f);
    EXPECT_NEAR(m.contour.startValue, 8.0f, 1e-5f);
    EXPECT_NEAR(m.contour.increment, 0.2f, 1e-6f);
    ASSERT_EQ(m.contour.contourCount, 11);
    ASSERT_EQ(m.contourLines.size(), 11u);
    for (std::size_t k = 0; k < m.contourLines.size(); ++k) {
        const double level = m.contour.startValue + k * m.contour.increment;
        const double x = LinearFieldModel::headLeft - level;  // head = 10 - x
        SCOPED_TRACE(::testing::Message() << "level " << level);
        ASSERT_GT(m.contourLines[k].Count(), 0u);
        for (const ContourSegment& s : m.contourLines[k]) {
            EXPECT_NEAR(s.x1, x, 2e-4);
            EXPECT_NEAR(s.x2, x, 2e-4);
        }
        int repeated = 0;
        EXPECT_NEAR(DistinctLength(m.contourLines[k], &repeated), kHeight, 1e-4);
        // The level along the side the two columns of elements share comes from both sides of it.
        if (std::fabs(x - 1.0) < 1e-6) {
            EXPECT_GT(repeated, 0);
        }
    }
}

TEST_F(LinearFieldContours, ShadingIntervalsCoverTheirStripsAndTogetherTheMesh) {
    for (int colours : {1, 3}) {
        SCOPED_TRACE(::testing::Message() << colours << " colours per interval");
        ResultsModel& m = TheResultsModel();
        m.contour.coloursPerInterval = colours;
        ASSERT_EQ(ContourQuantity(kTotalHead, true), 1);
        ASSERT_EQ(m.shading.size(), static_cast<std::size_t>(10 * colours));
        double total = 0.0;
        for (const auto& interval : m.shading) {
            const double area = IntervalArea(interval);
            EXPECT_NEAR(area, 0.2 / colours * kHeight, 1e-4);
            total += area;
        }
        EXPECT_NEAR(total, 4.0, 1e-4);
    }
}

TEST_F(LinearFieldContours, AQuantityWithOneValueDrawsNoContoursAndSaysSoOnce) {
    ResultsModel& m = TheResultsModel();
    ASSERT_EQ(ContourQuantity(kTotalHead, true), 1);
    // The flow is along x: every y velocity is 0 (-30 on the logarithmic scale).
    EXPECT_EQ(ContourQuantity(kYVelocity, true), 0);
    EXPECT_TRUE(m.contourLines.empty());
    EXPECT_TRUE(m.shading.empty());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("no range of values to contour"), std::string::npos) << Shown()[0];
    // Values that are no numbers: the same.
    for (ContourNode& node : m.nodes) node.totalHead = std::nanf("");
    EXPECT_EQ(ContourQuantity(kTotalHead, true), 0);
    EXPECT_EQ(Shown().size(), 2u);
    // Drawing says nothing more and draws no contour line.
    pellora::RecordingDeviceContext dc;
    DrawResults(dc, WholePageRect(), 0);
    DrawResults(dc, WholePageRect(), 0);
    EXPECT_EQ(Shown().size(), 2u);
}

}  // namespace
