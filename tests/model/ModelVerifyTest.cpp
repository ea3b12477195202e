// Verification of the model: the lines it reports, the errors it counts, and the repairs it makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ModelVerify.h"
#include "model/VerifySteps.h"
#include "model/VerifyTestSupport.h"

using namespace pellora::test;

namespace {

class ModelVerifyTest : public MeshModelFixture {
protected:
    // A unit square element, counter-clockwise, with a material that has both water functions.
    static void UnitSquare() {
        AddNode(0, 0);
        AddNode(1, 0);
        AddNode(1, 1);
        AddNode(0, 1);
        AddElement({1, 2, 3, 4});
        // Function numbers count from 1; a 0 here means that the material has no such function.
        Model().materials[0].conductivityFunction = 1;
        Model().materials[0].waterContentFunction = 1;
    }
    // Runs one check on its own. The lines are cleared for it but the error count is not, so a
    // test that goes through several models sets the count to 0 itself where it matters. The check
    // has to return 1 even when it finds errors: those show in the lines and the count, while a 0
    // from VerifyModel stands for a stopped run.
    std::vector<std::string> Run(int (*check)(VerifyListener*)) {
        dialog_.lines.clear();
        EXPECT_EQ(check(&dialog_), 1);
        return dialog_.lines;
    }

    RecordingVerifyDialog dialog_;
};

TEST_F(ModelVerifyTest, ANodeRepeatedInAnElementIsOneError) {
    for (int k = 0; k < 7; ++k) AddNode(static_cast<float>(k), static_cast<float>(k % 2));
    AddElement({1, 2, 3});
    AddElement({4, 5, 6});
    // Node 7 fills two corners and a mid-side slot, yet gives one line and one error. Node 2 is
    // shared with element 1, which is no fault. The seven nodes are each in some element, so no
    // line about unattached nodes mixes in.
    AddElement({7, 2, 7, 0, 7});
    EXPECT_EQ(Run(VerifyNodesAttached),
              (std::vector<std::string>{"   ERROR:  Node 7 is defined more than once in Element 3"}));
    EXPECT_EQ(VerifyErrorCount(), 1);
}

TEST_F(ModelVerifyTest, ANodeOutsideEveryElementIsAnError) {
    UnitSquare();
    AddNode(5, 5);
    EXPECT_EQ(Run(VerifyNodesAttached),
              (std::vector<std::string>{
                  "   ERROR:  Node 5 is not attached to any element and should be deleted."}));
    EXPECT_EQ(VerifyErrorCount(), 1);
}

TEST_F(ModelVerifyTest, AClockwiseElementIsTurnedWithItsMidSideNodes) {
    // Turning keeps the first corner and reverses the other corners and the mid-side slots. The
    // quadrilateral 1, 2, 3, 4 becomes 1, 4, 3, 2, and its first mid-side slot, which belongs to
    // the side from the first to the second corner, now holds node 8 at (0.5, 0), the middle of
    // side 1-4. The triangle keeps its fourth slot at 0.
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> nodes;
        std::vector<std::int32_t> slots;
        std::vector<std::int32_t> turned;
    } cases[] = {
        {"quadrilateral",
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0}},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {1, 4, 3, 2, 8, 7, 6, 5}},
        {"triangle",
         {{0, 0}, {0, 1}, {1, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}},
         {1, 2, 3, 0, 4, 5, 6},
         {1, 3, 2, 0, 6, 5, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(NewModel(1, 0), 1);
        for (auto [x, y] : c.nodes) AddNode(x, y);
        DefineElement element = MakeElement(1, {});
        for (std::size_t k = 0; k < c.slots.size(); ++k) element.nodes[k] = c.slots[k];
        // An order that fits the shape, so that no line about the integration order breaks the
        // expected silence.
        element.integrationOrder = c.slots[3] ? 4 : 3;
        Model().elements.SetCount(1);
        Model().elements[0] = element;
        EXPECT_TRUE(Run(VerifyElementAreas).empty());
        for (std::size_t k = 0; k < c.turned.size(); ++k)
            EXPECT_EQ(ElementNo(1).nodes[k], c.turned[k]) << "slot " << k;
        EXPECT_EQ(VerifyErrorCount(), 0);
    }
}

TEST_F(ModelVerifyTest, AnInvalidIntegrationOrderIsCorrectedWithALineButNoError) {
    // In these cases a quadrilateral keeps 9 and a triangle keeps 1, while orders that do not fit
    // fall back to 4 and to 3. So 9 stays on the one shape and becomes 3 on the other.
    struct Case {
        bool quadrilateral;
        int order;
        int becomes;
    } cases[] = {{true, 3, 4}, {true, 9, 9}, {true, 1, 4}, {false, 4, 3}, {false, 1, 1}, {false, 9, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + (c.quadrilateral ? " on a quadrilateral" : " on a triangle"));
        ASSERT_EQ(NewModel(1, 0), 1);
        UnitSquare();
        if (!c.quadrilateral) ElementNo(1).nodes[3] = 0;
        ElementNo(1).integrationOrder = static_cast<std::uint8_t>(c.order);
        std::vector<std::string> lines = Run(VerifyElementAreas);
        EXPECT_EQ(ElementNo(1).integrationOrder, c.becomes);
        if (c.order == c.becomes)
            EXPECT_TRUE(lines.empty());
        else
            EXPECT_EQ(lines, (std::vector<std::string>{
                                 "   ERROR:  Element 1 has an invalid integration order -- changing..."}));
        // The line reads ERROR, but the order has been repaired and the count stays 0, so the
        // number of such lines and the count need not agree.
        EXPECT_EQ(VerifyErrorCount(), 0);
    }
}

TEST_F(ModelVerifyTest, AnElementWithoutAreaIsAnError) {
    AddNode(0, 0);
    AddNode(1, 0);
    AddNode(2, 0);
    AddElement({1, 2, 3});
    ElementNo(1).integrationOrder = 3;
    EXPECT_EQ(Run(VerifyElementAreas),
              (std::vector<std::string>{"   ERROR:  Element 1 contains an area of 0. "}));
    EXPECT_EQ(VerifyErrorCount(), 1);
}

TEST_F(ModelVerifyTest, AMidSideNodeOffItsSideIsRemovedWithALine) {
    UnitSquare();
    AddNode(0.5f, 0.0f);  // 5: the middle of side 1-2
    AddNode(1.0f, 0.6f);  // 6: off the middle of side 2-3
    ElementNo(1).nodes[4] = 5;
    // Slot 4 belongs to the side from the first to the second corner, slot 5 to the side from the
    // second to the third. Node 6 lies on side 2-3, but at y = 0.6 instead of 0.5, and that is
    // enough to have it removed.
    ElementNo(1).nodes[5] = 6;
    EXPECT_EQ(Run(VerifySecondaryNodes),
              (std::vector<std::string>{
                  "   Secondary Node 6 is off the middle of its side in Element 1 -- removing..."}));
    EXPECT_EQ(ElementNo(1).nodes[4], 5);
    EXPECT_EQ(ElementNo(1).nodes[5], 0);
    EXPECT_EQ(VerifyErrorCount(), 0);
}

TEST_F(ModelVerifyTest, ANeighbourGetsTheMidSideNodeOfTheSideItShares) {
    UnitSquare();
    AddNode(2, 0);     // 5
    AddNode(2, 1);     // 6
    AddNode(1, 0.5f);  // 7: the middle of the shared side 2-3
    // The right square runs along the shared side from its fourth corner to its first, so the node
    // sits in its last slot. In the left square the same side goes from the second to the third
    // corner and takes slot 5.
    AddElement({2, 5, 6, 3});
    ElementNo(2).nodes[7] = 7;  // side 3-2 of the right square
    EXPECT_EQ(Run(VerifySecondaryNodes),
              (std::vector<std::string>{"   Secondary Node 7 not found in Element 1 -- adding..."}));
    EXPECT_EQ(ElementNo(1).nodes[5], 7) << "side 2-3 of the left square";
    EXPECT_EQ(VerifyErrorCount(), 0);
}

TEST_F(ModelVerifyTest, AMidSideNodeThatIsAlsoACornerIsAnError) {
    UnitSquare();
    AddNode(0.5f, 0);   // 5: the middle of side 1-2, and a corner of the triangle below
    AddNode(0.5f, -1);  // 6
    ElementNo(1).nodes[4] = 5;
    // The triangle has node 5 as a corner, while the square has it as the mid-side node of 1-2.
    // Unlike a node off its side, this counts as an error.
    AddElement({1, 6, 5});
    ElementNo(2).integrationOrder = 3;
    EXPECT_EQ(Run(VerifySecondaryNodes),
              (std::vector<std::string>{
                  "   ERROR:  Elements 1 and 2 incompatible:  Node 5 is a secondary and a corner node."}));
    EXPECT_EQ(VerifyErrorCount(), 1);
}

TEST_F(ModelVerifyTest, AnExtentSmallAgainstItsCoordinatesWarnsOfPrecision) {
    // The extent is weighed against the largest coordinate in the same direction, x and y
    // separately: 100 / 1100 is about 0.09 and warns, 1000 / 2000 is 0.5 and does not, and 20 /
    // 520 in y is about 0.04 and warns. From -50 to 50 the extent is larger than either
    // coordinate.
    struct Case {
        float xFrom, xTo, yFrom, yTo;
        bool warns;
    } cases[] = {
        {1000, 1100, 0, 10, true},   // extent 100 against 1100: less than a tenth
        {1000, 2000, 0, 10, false},  // half
        {0, 10, 500, 520, true},     // in y
        {-50, 50, 0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.xFrom) + ".." + std::to_string(c.xTo));
        ASSERT_EQ(NewModel(1, 0), 1);
        AddNode(c.xFrom, c.yFrom);
        AddNode(c.xTo, c.yFrom);
        AddNode(c.xTo, c.yTo);
        AddElement({1, 2, 3});
        std::vector<std::string> lines = Run(VerifyProblemRange);
        if (c.warns)
            EXPECT_EQ(lines,
                      (std::vector<std::string>{"   WARNING:  To prevent a loss of precision in SOLVE, move "
                                                "your problem origin to (0,0)."}));
        else
            EXPECT_TRUE(lines.empty());
        EXPECT_EQ(VerifyErrorCount(), 0);
    }
}

TEST_F(ModelVerifyTest, FluxSectionsThroughANodeAreReported) {
    // A sloping segment counts a node at its end but not at its start; a vertical one counts its
    // start as well. The segment to (2, 1) passes x = 1 at y = 0.5, half a unit below the node.
    struct Case {
        float x1, y1, x2, y2;
        bool reported;
    } cases[] = {
        {0, 0, 2, 2, true},   // through the node's middle
        {0, 0, 1, 1, true},   // ending on it
        {1, 1, 2, 2, false},  // starting on it, not vertical
        {1, 1, 1, 2, true},   // starting on it, vertical
        {0, 0, 2, 1, false},  // passing beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        ASSERT_EQ(NewModel(1, 0), 1);
        VerifyErrorCount() = 0;
        AddNode(1, 1);
        Model().fluxSections.SetCount(1);
        FluxSection& section = Model().fluxSections[0];
        section.number = 1;
        section.segmentCount = 1;
        ASSERT_TRUE(AllocateRecordBlock(section.segments, 1));
        section.segments[0] = FluxSegment{c.x1, c.y1, c.x2, c.y2};
        std::vector<std::string> lines = Run(VerifyFluxSections);
        EXPECT_EQ(lines.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(lines[0], "   WARNING:  Flux Section 1 intersects with Node 1");
        }
    }
}

TEST_F(ModelVerifyTest, WaterTableSegmentsMustRunTheWayTheFirstRuns) {
    Model().waterTableLines.SetCount(1);
    WaterTableLine& line = Model().waterTableLines[0];
    line.number = 1;
    line.segmentCount = 3;
    ASSERT_TRUE(AllocateRecordBlock(line.segments, 3));
    // The first segment runs from x = 0 to 5 and sets the direction. The second runs back from 5
    // to 4 and is at fault. The third, from 4 to 9, is not blamed, which it would be if segments
    // were compared with the one before them.
    line.segments[0] = WaterTableSegment{0, 1, 5, 1};
    line.segments[1] = WaterTableSegment{5, 1, 4, 1};
    line.segments[2] = WaterTableSegment{4, 1, 9, 1};
    EXPECT_EQ(
        Run(VerifyWaterTable),
        (std::vector<std::string>{"   ERROR:  Initial water table section 2 has an invalid x-coordinate."}));
    EXPECT_EQ(VerifyErrorCount(), 1);
}

TEST_F(ModelVerifyTest, ElementsWithoutConductivityOrWaterContentFunctionsAreErrors) {
    UnitSquare();
    Model().materials[0].waterContentFunction = 0;
    EXPECT_EQ(Run(VerifyWaterContentFunctions),
              (std::vector<std::string>{
                  "   ERROR:  Element 1 has a material with no Vol. Water Content function defined."}));
    // Without a conductivity function the element is a NULL element. Its water-content function is
    // still missing, but the next run of that check stays quiet, because it passes over NULL
    // elements.
    Model().materials[0].conductivityFunction = 0;
    EXPECT_EQ(Run(VerifyNullElements),
              (std::vector<std::string>{"   ERROR:  All 1 elements are NULL elements."}));
    EXPECT_TRUE(Run(VerifyWaterContentFunctions).empty()) << "a NULL element needs no water-content function";
}

// Climate days in days (unit system 1): a step that ends in a new day must end on a day boundary.
TEST_F(ModelVerifyTest, TimeStepsEndingInANewDayMustEndOnItsBoundary) {
    ModelHooks().unitSystem = [] { return kUnitsKilojoulesMetresDays; };
    // Elapsed times run on from step to step. The step from 0.75 to 1.25 crosses the end of day 1
    // and fails, while 1.25 after a step that ended at 1.0 is fine. Three days exceed the two
    // climate days set below. A single step of 2 days is too long for pattern 2, and 0.125 day is
    // 3 hours, above the 2 hours named for the sinusoid.
    struct Case {
        std::vector<float> elapsed;
        int distribution;
        std::vector<std::string> lines;
    } cases[] = {
        {{0.25f, 0.5f, 0.75f, 1.0f, 1.25f}, 2, {}},
        {{0.75f, 1.25f},
         2,
         {"   ERROR:  When supplying climate data, time steps must align on 24-hour bondaries."}},
        {{1.0f, 2.0f, 3.0f},
         2,
         {"   ERROR:  Not enough days of climate data to cover the time steps selected."}},
        {{2.0f},
         2,
         {"   ERROR:  Time steps must be less than or equal to 1 day using the stepped average climate "
          "distribution."}},
        {{0.125f},
         1,
         {"WARNING: Time steps will be too large to comply with sinusoid climate distribution, the "
          "solver will restrict the maximum time steps to the equivalent of 2 hours."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.elapsed.back()));
        ASSERT_EQ(NewModel(1, 0), 1);
        VerifyErrorCount() = 0;
        AddNode(0, 0);
        NodeNo(1).climateDataSet = 1;
        Model().climate.distributionPattern = c.distribution;
        Model().climate.days.SetCount(2);
        for (int d = 0; d < 2; ++d) Model().climate.days[d] = ClimateDay{d + 1, 20, 10, 90, 40, 2, 1, 5};
        Model().time.steps.SetCount(c.elapsed.size());
        for (std::size_t s = 0; s < c.elapsed.size(); ++s)
            Model().time.steps[s] = TimeStep{0, c.elapsed[s], 1, 0};
        EXPECT_EQ(Run(VerifyClimateData), c.lines);
    }
}

// An incomplete climate day is an error, and the first one is named so that it can be found in a long record.
TEST_F(ModelVerifyTest, MissingClimateDataNamesTheFirstIncompleteDay) {
    ModelHooks().unitSystem = [] { return kUnitsKilojoulesMetresDays; };
    const float missing = kMissingClimateValue;
    // The last value of a day is judged by the energy source: with 2 it is named net radiation,
    // with 3 potential evaporation, and with 1 its absence is no error. Where a day lacks two
    // values, as in the second case, just the first is named.
    struct Case {
        int energySource;
        ClimateDay third;
        std::vector<std::string> lines;
    } cases[] = {
        {2, ClimateDay{3, 20, 10, 90, 40, 2, 1, 5}, {}},
        {2, ClimateDay{3, 20, missing, 90, 40, 2, missing, 5},
         {"   ERROR:  Some climate data is missing.", "   Climate day 3 has no value for the minimum temperature."}},
        {2, ClimateDay{3, 20, 10, 90, 40, 2, 1, missing},
         {"   ERROR:  Some climate data is missing.", "   Climate day 3 has no value for the net radiation."}},
        {3, ClimateDay{3, 20, 10, 90, 40, 2, 1, missing},
         {"   ERROR:  Some climate data is missing.",
          "   Climate day 3 has no value for the potential evaporation."}},
        {1, ClimateDay{3, 20, 10, 90, 40, 2, 1, missing}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.size() > 1 ? c.lines[1] : "complete");
        ASSERT_EQ(NewModel(1, 0), 1);
        VerifyErrorCount() = 0;
        AddNode(0, 0);
        NodeNo(1).climateDataSet = 1;
        Model().climate.distributionPattern = 2;
        Model().climate.energySource = c.energySource;
        Model().climate.days.SetCount(4);
        for (int d = 0; d < 4; ++d) Model().climate.days[d] = ClimateDay{d + 1, 20, 10, 90, 40, 2, 1, 5};
        Model().climate.days[2] = c.third;
        Model().climate.days[3].windSpeed = missing;  // only the first incomplete day is named
        // A case that expects silence needs day 4 complete as well, since the check looks at the
        // days past the last time step too.
        if (c.lines.empty()) Model().climate.days[3].windSpeed = 2;
        Model().time.steps.SetCount(1);
        // The step ends with day 1, so the gap in day 3 is reported even though no time step
        // reaches it.
        Model().time.steps[0] = TimeStep{0, 1.0f, 1, 0};
        EXPECT_EQ(Run(VerifyClimateData), c.lines);
        EXPECT_EQ(VerifyErrorCount(), c.lines.empty() ? 0 : 1) << "the naming line is not a second error";
    }
}

TEST_F(ModelVerifyTest, InfiniteElementsAreTrianglesNeverAndCarryNoEdgeConditions) {
    UnitSquare();
    AddNode(5, 0);
    AddNode(6, 0);
    AddNode(5, 1);
    AddElement({5, 6, 7});
    BuildEdges();
    // Gives a flux to the sides of both elements. The triangle is not blamed for it, as it stops
    // being infinite, while the quadrilateral stays infinite and so may carry none.
    for (DefineEdge& row : Model().edges) row.hasWaterFlux = 1;
    ElementNo(1).xInfinity = InfinityDirection::Positive;
    ElementNo(2).yInfinity = InfinityDirection::Negative;
    std::vector<std::string> lines = Run(VerifyInfiniteElements);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "   ERROR:  Element 1 cannot have any edge boundary conditions, since it is infinite.",
                         "   Element 2 cannot be infinite, since it is triangular -- changing..."}));
    EXPECT_EQ(ElementNo(2).yInfinity, InfinityDirection::None);
    EXPECT_EQ(VerifyErrorCount(), 1);
    EXPECT_GT(Model().pole.poleCount, 0) << "the infinite quadrilateral has its pole";
}

TEST_F(ModelVerifyTest, AStopEndsTheRunAfterTheCurrentLine) {
    UnitSquare();
    // The stop comes once this line, the heading of the second step, is posted. No later heading
    // follows and the result is 0, but the closing line with the count is still written.
    dialog_.stopAfter = "Verifying infinite elements...";
    EXPECT_EQ(VerifyModel(&dialog_), 0);
    EXPECT_EQ(dialog_.lines,
              (std::vector<std::string>{"Verifying that each node is attached to an element...",
                                        "Verifying infinite elements...", "Stopped.",
                                        "Verification completed -- 0 error(s) found."}));
}

TEST_F(ModelVerifyTest, AWholeRunListsEveryStepAndCountsTheErrors) {
    UnitSquare();
    AddNode(7, 7);
    // Order 3 does not fit a quadrilateral. The run corrects it with an ERROR line but does not
    // count it, which is why two such lines stand against one counted error.
    ElementNo(1).integrationOrder = 3;
    EXPECT_EQ(VerifyModel(&dialog_), 1);
    EXPECT_EQ(VerifyErrorCount(), 1);
    EXPECT_EQ(dialog_.lines.back(), "Verification completed -- 1 error(s) found.");
    // The closing line begins with "Verification" and does not match, so 11 is the number of step
    // headings.
    EXPECT_EQ(dialog_.Containing("Verifying").size(), 11u);
    EXPECT_EQ(dialog_.Containing("ERROR").size(), 2u) << "the unattached node and the corrected order";
    EXPECT_EQ(Model().modified, 1);
}

}  // namespace
