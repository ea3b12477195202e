// Flux sections cut through the mesh.

#include "solver/FluxSections.h"

#include <vector>
#include "solver/RunTestSupport.h"

using namespace pellora::test;

TEST(IntersectSegmentsTest, CasesOfTheSegmentKinds) {
    const struct {
        const char* name;
        double s[4], e[4];
        int meet;
        double x, y;
    } cases[] = {
        {"oblique cross", {0, 0, 2, 2}, {0, 2, 2, 0}, 1, 1, 1},
        {"section vertical", {1, -1, 1, 3}, {0, 0, 2, 2}, 1, 1, 1},
        {"edge vertical", {0, 0, 2, 2}, {1, -1, 1, 3}, 1, 1, 1},
        {"section horizontal", {-1, 1, 3, 1}, {0, 0, 2, 2}, 1, 1, 1},
        {"edge horizontal", {0, 0, 2, 2}, {-1, 1, 3, 1}, 1, 1, 1},
        {"vertical and horizontal", {1, -1, 1, 3}, {-1, 2, 3, 2}, 1, 1, 2},
        {"section starts on an edge end", {2, 2, 5, 7}, {0, 0, 2, 2}, 1, 2, 2},
        {"section ends on an edge end", {5, 7, 2, 2}, {2, 2, 0, 0}, 1, 2, 2},
        {"end of the edge reached exactly", {0, 2, 2, 2}, {1, 0, 1, 2}, 1, 1, 2},
        {"short of the edge", {0, 0, 0.9, 0.9}, {0, 2, 2, 0}, 0, 0, 0},
        {"beside the vertical edge", {3, -1, 3, 3}, {0, 0, 2, 2}, 0, 0, 0},
        {"parallel", {0, 0, 2, 2}, {0, 1, 2, 3}, 0, 0, 0},
        {"both vertical", {1, 0, 1, 2}, {1, 1, 1, 3}, 0, 0, 0},
        {"both horizontal", {0, 1, 2, 1}, {1, 1, 3, 1}, 0, 0, 0},
        {"section is a point", {1, 1, 1, 1}, {0, 0, 2, 2}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double x = -99, y = -99;
        ASSERT_EQ(IntersectSegments(c.s[0], c.s[1], c.s[2], c.s[3], c.e[0], c.e[1], c.e[2], c.e[3], x, y),
                  c.meet);
        if (c.meet) {
            EXPECT_NEAR(x, c.x, 1e-12);
            EXPECT_NEAR(y, c.y, 1e-12);
        }
    }
}

class FluxSectionsTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        // Element 1: nodes 5 (1,10), 4 (0,10), 1 (0,0), 2 (1,0); element 2: 6 (2,10), 5, 2, 3 (2,0).
        ASSERT_EQ(LoadCopy("steady_two_quads.qnd"), 1);
    }
    // One section of the given segments.
    void Section(const std::vector<SolverFluxSegment>& segments) {
        SolverModelStore& s = Store();
        ReleaseFluxSections(s.fluxSections);
        ReleaseFluxResults(s.fluxResults);
        ASSERT_TRUE(AllocateSolverTable(s.fluxSections, 1));
        ASSERT_TRUE(AllocateSolverTable(s.fluxResults, 1));
        s.fluxSections[0].segmentCount = static_cast<std::int32_t>(segments.size());
        s.fluxSections[0].segments = new SolverFluxSegment[segments.size()];
        std::copy(segments.begin(), segments.end(), s.fluxSections[0].segments);
    }
    const FluxSectionResult& Result() { return Store().fluxResults[0]; }
    // The crossing's element and its points A and B.
    static void ExpectCrossing(const FluxSectionCrossing& c, std::int32_t element, double ax, double ay,
                               double bx, double by) {
        EXPECT_EQ(c.element, element);
        EXPECT_NEAR(c.ax, ax, 1e-12);
        EXPECT_NEAR(c.ay, ay, 1e-12);
        EXPECT_NEAR(c.bx, bx, 1e-12);
        EXPECT_NEAR(c.by, by, 1e-12);
    }
    // The crossing's nodes on either side, by element node slot.
    static void ExpectSides(const FluxSectionCrossing& c, const std::int32_t (&left)[8],
                            const std::int32_t (&right)[8]) {
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(c.leftNodes[k], left[k]) << "slot " << k;
            EXPECT_EQ(c.rightNodes[k], right[k]) << "slot " << k;
        }
    }
};

TEST_F(FluxSectionsTest, StraightSectionCrossesEveryElementWithItsNodesOnEitherSide) {
    Section({{-1, 5, 3, 5}});
    ASSERT_EQ(BuildFluxSections(), 1);
    ASSERT_EQ(Result().crossingCount, 2);
    const FluxSectionCrossing& first = Result().crossings[0];
    EXPECT_EQ(first.element, 1);
    EXPECT_DOUBLE_EQ(first.ax, 0.0);  // nearer the section's start
    EXPECT_DOUBLE_EQ(first.bx, 1.0);
    EXPECT_DOUBLE_EQ(first.ay, 5.0);
    // Left of the direction A to B (+x) lie the top nodes, right the bottom ones.
    const std::int32_t left[8] = {5, 4, 0, 0, 0, 0, 0, 0}, right[8] = {0, 0, 1, 2, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(first.leftNodes[k], left[k]) << k;
        EXPECT_EQ(first.rightNodes[k], right[k]) << k;
    }
    EXPECT_EQ(Result().crossings[1].element, 2);

    // The same line drawn the other way round: A and B follow the drawing, the sides swap.
    Section({{3, 5, -1, 5}});
    ASSERT_EQ(BuildFluxSections(), 1);
    ASSERT_EQ(Result().crossingCount, 2);
    EXPECT_DOUBLE_EQ(Result().crossings[0].ax, 1.0);
    EXPECT_EQ(Result().crossings[0].leftNodes[2], 1);
}

TEST_F(FluxSectionsTest, SectionThatEndsInsideAnElementRecordsNothingThere) {
    Section({{-1, 5, 1.5, 5}});
    ASSERT_EQ(BuildFluxSections(), 1);
    ASSERT_EQ(Result().crossingCount, 1);
    EXPECT_EQ(Result().crossings[0].element, 1);
}

TEST_F(FluxSectionsTest, PolylineTurningInsideAnElementKeepsItsSegmentOrder) {
    // Enters element 1 through its left side on segment 1, turns at (0.5, 5) and leaves through its
    // bottom on segment 2.
    Section({{-1, 5, 0.5, 5}, {0.5, 5, 0.5, -1}});
    ASSERT_EQ(BuildFluxSections(), 1);
    ASSERT_EQ(Result().crossingCount, 1);
    const FluxSectionCrossing& c = Result().crossings[0];
    EXPECT_DOUBLE_EQ(c.ax, 0.0);
    EXPECT_DOUBLE_EQ(c.ay, 5.0);
    EXPECT_DOUBLE_EQ(c.bx, 0.5);
    EXPECT_DOUBLE_EQ(c.by, 0.0);
}

TEST_F(FluxSectionsTest, SectionThroughACornerFindsTheDistinctExitPoint) {
    // From above, through node 5 (1, 10), the top corner both elements share, down to node 3 (2, 0).
    // Element 1 is only touched at its corner; element 2 is crossed from node 5 to node 3.
    Section({{0.5, 15, 2, 0}});
    ASSERT_EQ(BuildFluxSections(), 1);
    ASSERT_EQ(Result().crossingCount, 2);
    // Element 1 lies right of the way down: a crossing of zero length at node 5, its other nodes right.
    const FluxSectionCrossing& touch = Result().crossings[0];
    ExpectCrossing(touch, 1, 1.0, 10.0, 1.0, 10.0);
    ExpectSides(touch, {5, 0, 0, 0, 0, 0, 0, 0}, {0, 4, 1, 2, 0, 0, 0, 0});
    const FluxSectionCrossing& c = Result().crossings[1];
    ExpectCrossing(c, 2, 1.0, 10.0, 2.0, 0.0);
    // Nodes on the line count as left; node 2 (1, 0) lies right of the way down.
    ExpectSides(c, {6, 5, 0, 3, 0, 0, 0, 0}, {0, 0, 2, 0, 0, 0, 0, 0});
}

TEST_F(FluxSectionsTest, ElementTouchedOnlyAtACornerHasItsOtherNodesOnTheSideItLiesOn) {
    // Element 1 holds nodes 5, 4, 1, 2 in its corner slots, element 2 nodes 6, 5, 2, 3; node 5 is (1, 10).
    struct Touched {
        std::int32_t element;
        std::int32_t right[4];  // by corner slot; the touched corner and the others are left
    };
    const struct {
        const char* name;
        std::vector<SolverFluxSegment> segments;
        std::vector<Touched> crossings;
    } cases[] = {
        {"enters element 2 at node 5 and ends inside it: element 1 lies right",
         {{0.5, 15, 1.5, 5}},
         {{1, {0, 4, 1, 2}}}},
        {"ends at node 5: element 1 lies across the line's extension, element 2 left of it",
         {{3, 15, 1, 10}},
         {{2, {0, 0, 0, 0}}}},
        {"turns left at node 5: both elements lie in the wide angle on its right",
         {{0.5, 15, 1, 10}, {1, 10, 1.5, 15}},
         {{1, {0, 4, 1, 2}}, {2, {6, 0, 2, 3}}}},
        {"turns right at node 5: neither lies in the narrow angle on its right",
         {{1.5, 15, 1, 10}, {1, 10, 0.5, 15}},
         {{1, {0, 0, 0, 0}}, {2, {0, 0, 0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Section(c.segments);
        const SolverModelStore& s = Store();
        ASSERT_EQ(BuildFluxSections(), 1);
        ASSERT_EQ(Result().crossingCount, static_cast<int>(c.crossings.size()));
        for (std::size_t i = 0; i < c.crossings.size(); ++i) {
            const FluxSectionCrossing& x = Result().crossings[i];
            const SolverElement& element = s.elements[static_cast<std::size_t>(x.element - 1)];
            ExpectCrossing(x, c.crossings[i].element, 1.0, 10.0, 1.0, 10.0);
            for (int k = 0; k < 4; ++k) {
                const std::int32_t right = c.crossings[i].right[k];
                EXPECT_EQ(x.rightNodes[k], right) << "slot " << k;
                EXPECT_EQ(x.leftNodes[k], right == 0 ? element.nodes[k] : 0) << "slot " << k;
            }
        }
    }
}

TEST_F(FluxSectionsTest, ModelWithoutSectionsHasNothingToBuild) {
    EXPECT_EQ(Store().fluxSections.Count(), 0u);
    EXPECT_EQ(BuildFluxSections(), 1);
    EXPECT_TRUE(Shown().empty());
}
