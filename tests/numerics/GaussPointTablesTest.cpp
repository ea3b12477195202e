// Integration-point offsets and tables, and the extension of a data-file name.

#include <gtest/gtest.h>

#include "numerics/points/LocateExtension.h"
#include "support/TestSoilModel.h"

using namespace pellora::test;

// Each offset is the running sum of the point counts before it: 0, then 4, then 4 + 9 = 13, for a
// total of 16. The inactive second element still takes its 9 places; skipping it would put the
// third element at 4.
TEST_F(SoilModelTest, OffsetsSumThePointCountsOfEarlierElementsInactiveOnesIncluded) {
    model.materials[1] = SoilMaterial{1, 1, 1.0, 0.0, 0, 0};
    model.materials[2] = SoilMaterial{0, 0, 1.0, 0.0, 0, 0};  // null material: inactive
    // One node serves as every corner, since only the point counts matter to the expected sizes.
    int n = model.AddNode(0.0);
    model.AddElement({n, n, n, n}, 1, 4);
    model.AddElement({n, n, n, n}, 2, 9);
    model.AddElement({n, n, n}, 1, 3);
    AllocateTables();

    const GaussPointTables& t = model.tables;
    for (const pellora::RecordTable<int>* offsets : {&t.waterOffsets, &t.heatOffsets, &t.gasOffsets}) {
        ASSERT_EQ(offsets->Count(), 3u);
        EXPECT_EQ((*offsets)[0], 0);
        EXPECT_EQ((*offsets)[1], 4);
        EXPECT_EQ((*offsets)[2], 13);
    }
    EXPECT_EQ(t.waterTotal, 16);
    EXPECT_EQ(t.heatTotal, 16);
    EXPECT_EQ(t.gasTotal, 16);
    // Five blocks of values for each of the 16 points give 80 entries.
    for (const pellora::RecordTable<double>* state : {&t.water, &t.heat, &t.gas}) EXPECT_EQ(state->Count(), 80u);
    // These tables hold one value per point, so their size is the total itself.
    EXPECT_EQ(t.previousLogConductivity.Count(), 16u);
    EXPECT_EQ(t.phaseChangeMarker.Count(), 16u);
    EXPECT_EQ(t.peakFreezingSlope.Count(), 16u);
    // Point 2 of the third element in block b.
    for (int b = 0; b < 5; ++b) EXPECT_EQ(GaussEntry(13, 3, b, 2), 5 * 13 + b * 3 + 2);
    EXPECT_EQ(sink->Count(), 0u);
}

// The offending element has index 1 and the message counts from 1, hence #2. Comparing the whole
// list also requires that nothing else is reported.
TEST_F(SoilModelTest, OffsetBuildersRefuseAnUnknownIntegrationRule) {
    model.materials[1] = SoilMaterial{1, 1, 1.0, 0.0, 0, 0};
    int n = model.AddNode(0.0);
    model.AddElement({n, n, n, n}, 1, 4);
    model.AddElement({n, n, n, n}, 1, 5);
    EXPECT_EQ(BuildWaterGaussOffsets(), 0);
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Element #2 has 5 integration points; it can have 1, 3, 4 or 9."});
}

TEST_F(SoilModelTest, AnEmptyMeshHasNoPoints) {
    AllocateTables();
    EXPECT_EQ(model.tables.waterTotal, 0);
    EXPECT_EQ(model.tables.water.Count(), 0u);
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(SoilModelTest, ClearingThePhaseChangeTablesKeepsTheirSize) {
    model.materials[1] = SoilMaterial{1, 1, 1.0, 0.0, 0, 0};
    model.AddSquare(1, 4);
    AllocateTables();
    model.tables.phaseChangeMarker[2] = PhaseChangeMarker::Frozen;
    model.tables.peakFreezingSlope[3] = 0.5;
    ClearPhaseChangeTables();
    // The size is checked before entries 2 and 3 are read again.
    EXPECT_EQ(model.tables.phaseChangeMarker.Count(), 4u);
    EXPECT_EQ(model.tables.phaseChangeMarker[2], PhaseChangeMarker::None);
    EXPECT_EQ(model.tables.peakFreezingSlope[3], 0.0);
}

// On success the position is the index just after the last dot: in "model.qnd" the dot is at 5, so
// 6, with 9 the length of the whole name. A name ending in its dot still succeeds, with the
// position equal to the length.
TEST_F(SoilModelTest, LocateExtensionLooksForTheDotInTheFileNameOnly) {
    struct Case {
        const char* name;
        int result;
        int position;
        int length;
    };
    const Case cases[] = {
        {"model.qnd", 1, 6, 9},
        {"/home/user/model.qnd", 1, 17, 20},
        {"C:\\Projects\\model.qnd", 1, 18, 21},
        {"/data/run.v2/model.qnd", 1, 19, 22},
        {"/data/cover.2024/model.final.qnd", 1, 29, 32},
        {"model.", 1, 6, 6},
        {"model", 0, 0, 5},
        {"/data/run.v2/model", 0, 0, 18},  // the dot of a folder name is no extension
        {"C:\\run.v2\\model", 0, 0, 15},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, messages from earlier failing cases would add up and break the exact
        // comparisons below.
        sink->Clear();
        int position = -1, length = -1;
        EXPECT_EQ(LocateExtension(c.name, position, length), c.result);
        // The length is expected even when no extension is found; the position is compared only on
        // success.
        EXPECT_EQ(length, c.length);
        if (c.result) {
            EXPECT_EQ(position, c.position);
            EXPECT_EQ(sink->Count(), 0u);
        } else {
            EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Invalid Data File Name."});
        }
    }
}
