// Contour pieces and shading polygons of sub-triangles and of small elements built in memory.

#include <cmath>

#include "presentation/ContourComputation.h"
#include "presentation/PresentationTestSupport.h"

using namespace pellora::test;

namespace {

ContourTriangle Triangle(float v0, float v1, float v2) {
    // Corners (0, 0), (1, 0), (0, 1).
    return ContourTriangle{{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {v0, v1, v2}};
}

std::vector<ContourSegment> LevelPieces(const ContourTriangle& t, float level) {
    ContourPassValues values;
    values.start = level;
    values.contours = 1;
    values.increment = 1.0f;
    WorkingLineList lines(1);
    EXPECT_EQ(TriangleIsoSegments(values, t, lines), 1);
    return lines[0];
}

TEST(ContourTriangles, LevelsThroughCornersAndEdgesGiveTheirPieces) {
    struct Case {
        float v0, v1, v2, level;
        int pieces;
        float x1, y1, x2, y2;  // of the one piece, either direction
    } cases[] = {
        {1, 1, 3, 1, 1, 0, 0, 1, 0},            // two corners on the level: the edge between them
        {1, 2, 2, 2, 1, 1, 0, 0, 1},            // likewise on the other edge
        {1, 2, 2, 1, 0, 0, 0, 0, 0},            // one corner on it, the others on one side: nothing
        {0, 2, 2, 1, 1, 0.5f, 0, 0, 0.5f},      // two crossed edges
        {1, 0, 2, 1, 1, 0, 0, 0.5f, 0.5f},      // a corner and the opposite edge
        {1, 1, 1, 1, 0, 0, 0, 0, 0},            // all three on the level
        {2, 3, 4, 1, 0, 0, 0, 0, 0},            // all above it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v0 << ", " << c.v1 << ", " << c.v2 << " at " << c.level);
        const auto pieces = LevelPieces(Triangle(c.v0, c.v1, c.v2), c.level);
        ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
        if (c.pieces == 0) continue;
        const ContourSegment& s = pieces[0];
        const bool forward = std::fabs(s.x1 - c.x1) < 1e-6f && std::fabs(s.y1 - c.y1) < 1e-6f;
        EXPECT_NEAR(forward ? s.x2 : s.x1, c.x2, 1e-6f);
        EXPECT_NEAR(forward ? s.y2 : s.y1, c.y2, 1e-6f);
        EXPECT_NEAR(forward ? s.x1 : s.x2, c.x1, 1e-6f);
        EXPECT_EQ(s.labelFlag, 0);
    }
}

TEST(ContourTriangles, ShadingClipsEachIntervalWithThreeToFivePoints) {
    ContourPassValues values;
    values.start = 0.0f;
    values.increment = 2.0f;
    values.colours = 1;
    values.contours = 6;
    values.intervals = 5;  // 0-2, 2-4, 4-6, 6-8, 8-10
    struct Case {
        float v0, v1, v2;
        int interval, points;
        double area;
    } cases[] = {
        {0, 10, 10, 1, 4, 0.5 * (0.16 - 0.04)},  // crosses both bounds of 2-4 on two edges
        {1, 5, 3, 1, 5, -1.0},                   // spans lo and hi with its third corner inside
        {3, 3, 3, 1, 3, 0.5},                    // flat, strictly inside: the whole triangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v0 << ", " << c.v1 << ", " << c.v2);
        ShadingPolygonList shading(5);
        ASSERT_EQ(TriangleShadingPolygons(values, Triangle(c.v0, c.v1, c.v2), shading), 1);
        ASSERT_EQ(shading[static_cast<std::size_t>(c.interval)].size(), 1u);
        EXPECT_EQ(shading[static_cast<std::size_t>(c.interval)][0].count, c.points);
        if (c.area > 0) {
            EXPECT_NEAR(IntervalArea(shading[static_cast<std::size_t>(c.interval)]), c.area, 1e-6);
        }
        double total = 0.0;
        for (const auto& interval : shading) total += IntervalArea(interval);
        EXPECT_NEAR(total, 0.5, 1e-6);  // the intervals together cover the triangle
    }
}

class ContourElements : public ContourModelTest {};

TEST_F(ContourElements, AQuadrilateralsCentreOnTheLevelCarriesItsPieces) {
    // Corner values 0, 0, 10, 10 (counter-clockwise from the upper right): the centre is 5.
    UnitSquare(0, 10);
    const auto triangles = ElementSubTriangles(0);
    ASSERT_EQ(triangles.size(), 4u);
    EXPECT_FLOAT_EQ(triangles[0].v[2], 5.0f);
    EXPECT_FLOAT_EQ(triangles[0].x[2], 0.5f);

    ResultsModel& m = TheResultsModel();
    m.contour.dataMinimum = 0;
    m.contour.dataMaximum = 10;
    m.contour.startValue = 5;
    m.contour.increment = 1;
    m.contour.contourCount = 1;
    m.contour.coloursPerInterval = 1;
    ASSERT_EQ(ComputeContours(), 1);
    ASSERT_EQ(m.contourLines.size(), 1u);
    int repeated = 0;
    EXPECT_NEAR(DistinctLength(m.contourLines[0], &repeated), 1.0, 1e-6);
    for (const ContourSegment& s : m.contourLines[0]) {
        EXPECT_NEAR(s.y1, 0.5f, 1e-6f);
        EXPECT_NEAR(s.y2, 0.5f, 1e-6f);
    }
    EXPECT_TRUE(m.shading.empty());  // one contour: no interval
}

TEST_F(ContourElements, MissingMidSidePointsTakeTheMeanOfTheirCorners) {
    AddNode(2, 2, 4);  // 1
    AddNode(0, 2, 2);  // 2
    AddNode(0, 0, 0);  // 3
    AddNode(2, 0, 2);  // 4
    AddNode(1, 2, 7);  // 5: mid-side of 1-2, off the linear field
    AddElement({1, 2, 3, 4, 5});
    EXPECT_EQ(GetElementShape(0), kQuadrilateralWithMids);
    EXPECT_EQ(SubTriangleCount(kQuadrilateralWithMids), 8);
    const auto t = ElementSubTriangles(0);
    ASSERT_EQ(t.size(), 8u);
    // Triangle (1, 5, 8), second corner slot 5 = between corners 2 and 3: (0, 1) with value 1.
    EXPECT_FLOAT_EQ(t[2].x[1], 0.0f);
    EXPECT_FLOAT_EQ(t[2].y[1], 1.0f);
    EXPECT_FLOAT_EQ(t[2].v[1], 1.0f);
    // The centre: corners 1/4 each, the mid-side node 1/2 taking 1/4 from corners 1 and 2.
    EXPECT_FLOAT_EQ(t[0].v[2], (4 + 2 + 0 + 2) / 4.0f + 7 / 2.0f - (4 + 2) / 4.0f);
}

TEST_F(ContourElements, HiddenInactiveAndInfiniteElementsGiveNothing) {
    ResultsModel& m = TheResultsModel();
    AddMaterial().hidden = 1;
    AddMaterial().conductivityFunction = 0;
    UnitSquare(0, 10, 2);
    AddElement({1, 2, 3, 4}, 3);
    AddElement({1, 2, 3, 4}, 0);
    const int infinite = AddElement({1, 2, 3, 4}, 1);
    m.elements[static_cast<std::size_t>(infinite) - 1].xInfinity = 1;
    for (long e = 0; e < 4; ++e) EXPECT_EQ(IsElementContoured(e), 0) << "element " << e + 1;
    EXPECT_EQ(IsElementInactive(1), 1);
    m.contour = ContourSettings{6, 0, 10, 0, 2, 6, 1, 2, 0, 0};
    m.view[kShowContourLines] = m.view[kShowContourShading] = 1;
    ASSERT_EQ(ComputeContours(), 1);
    for (const auto& level : m.contourLines) EXPECT_EQ(level.Count(), 0u);
    for (const auto& interval : m.shading) EXPECT_TRUE(interval.empty());
    // With infinite elements shown the last one takes part.
    m.view[kShowInfiniteElements] = 1;
    EXPECT_EQ(IsElementContoured(3), 1);
}

TEST_F(ContourElements, ValuesThatAreNoNumbersLeaveTheirTrianglesOut) {
    UnitSquare(0, 10);
    ResultsModel& m = TheResultsModel();
    m.nodes[2].contourValue = std::nanf("");
    m.contour = ContourSettings{6, 0, 10, 0, 2, 6, 1, 2, 0, 0};
    ASSERT_EQ(ComputeContours(), 1);
    for (const auto& level : m.contourLines)
        for (const ContourSegment& s : level) EXPECT_TRUE(std::isfinite(s.x1) && std::isfinite(s.y2));
    for (const auto& interval : m.shading)
        for (const ShadingPolygon& p : interval)
            for (int k = 0; k < p.count; ++k) EXPECT_TRUE(std::isfinite(p.x[k]) && std::isfinite(p.y[k]));
}

// A settings file may give any count of contours and colours: the pass sets up only the levels and
// intervals up to the data maximum, and refuses with the memory message when even those are too many.
TEST_F(ContourElements, HugeCountsComputeOnlyTheLevelsTheDataReach) {
    UnitSquare(0, 10);
    ResultsModel& m = TheResultsModel();
    m.view[kShowContourLines] = m.view[kShowContourShading] = 1;
    struct Case {
        std::int32_t contours, colours;
        float increment;
        bool refused;  // more levels or intervals below the data maximum than can be held
    } cases[] = {
        {2147483647, 1, 0.01f, false}, {100000000, 1, 0.01f, false},
        {10000000, 1, 0.01f, false},   {2147483647, 2, 0.01f, false},  // (N - 1) K beyond an int: no shading
        {2, 100000000, 0.01f, true},   {5000000, 1, 1e-6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.contours << " contours, " << c.colours << " colours");
        Sink().Clear();
        m.contour = ContourSettings{6, 0, 10, 0.28f, c.increment, c.contours, c.colours, 2, 0, 0};
        if (c.refused) {
            EXPECT_EQ(ComputeContours(), 0);
            EXPECT_EQ(Shown(), std::vector<std::string>{"Not enough memory available."});
            EXPECT_TRUE(m.contourLines.empty());
            EXPECT_TRUE(m.shading.empty());
            continue;
        }
        ASSERT_EQ(ComputeContours(), 1);
        EXPECT_TRUE(Shown().empty());
        // Levels 0.28 + 0.01 k up to 10 (k = 972), and one interval a level.
        EXPECT_GE(m.contourLines.size(), 973u);
        EXPECT_LE(m.contourLines.size(), 974u);
        EXPECT_GT(m.contourLines[972].Count(), 0u);
        EXPECT_LE(m.shading.size(), 974u);
        EXPECT_EQ(ShadingColourIntervalCount(), ShadingIntervalCount(c.contours, c.colours));
    }
}

// Ordinary counts keep an array for every level and interval; a huge count gives the same pieces for the
// levels the data reach.
TEST_F(ContourElements, AHugeCountGivesTheSameLevelsAsAnOrdinaryOne) {
    UnitSquare(0, 10);
    ResultsModel& m = TheResultsModel();
    m.view[kShowContourLines] = m.view[kShowContourShading] = 1;
    m.contour = ContourSettings{6, 0, 10, 0, 2, 6, 2, 2, 0, 0};
    ASSERT_EQ(ComputeContours(), 1);
    ASSERT_EQ(m.contourLines.size(), 6u);
    ASSERT_EQ(m.shading.size(), 10u);
    EXPECT_EQ(ShadingColourIntervalCount(), 10);
    const ContourLineList lines = m.contourLines;
    const ShadingPolygonList shading = m.shading;
    m.contour.contourCount = 10000000;
    ASSERT_EQ(ComputeContours(), 1);
    ASSERT_GE(m.contourLines.size(), lines.size());
    ASSERT_GE(m.shading.size(), shading.size());
    EXPECT_LT(m.shading.size(), 12u);
    for (std::size_t k = 0; k < m.contourLines.size(); ++k) {
        SCOPED_TRACE(k);
        const std::size_t count = k < lines.size() ? lines[k].Count() : 0u;
        ASSERT_EQ(m.contourLines[k].Count(), count);
        for (std::size_t p = 0; p < count; ++p) {
            const ContourSegment &a = m.contourLines[k][p], &b = lines[k][p];
            EXPECT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2);
        }
    }
    for (std::size_t k = 0; k < m.shading.size(); ++k) {
        SCOPED_TRACE(k);
        const std::size_t count = k < shading.size() ? shading[k].size() : 0u;
        ASSERT_EQ(m.shading[k].size(), count);
        for (std::size_t p = 0; p < count; ++p) {
            const ShadingPolygon &a = m.shading[k][p], &b = shading[k][p];
            ASSERT_EQ(a.count, b.count);
            for (int c = 0; c < a.count; ++c) EXPECT_TRUE(a.x[c] == b.x[c] && a.y[c] == b.y[c]);
        }
    }
}

}  // namespace
