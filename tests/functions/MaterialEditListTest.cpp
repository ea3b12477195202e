// The material list the Material Properties dialog edits: storing and deleting rows, their checks, the
// colours, and the rewrite of the material table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "functions/MaterialEditList.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

// Exercises the list that stands between the material dialog and the model's material table. Load
// reads a table into rows, Store and Delete change them, and Commit writes the result back. Rows
// are tab-separated text ordered by material number, while in the table material n sits in slot n
// - 1. A refused action is checked both by its return value and by the text that reached Sink().
constexpr std::uint32_t kRed = 0x020000FFu;

MaterialRow Full(int number) {
    return MaterialRow{number, 1, 2, 0.5, 30.0, 3, 4, 1.5};
}

// Zero in the four function columns marks an empty material, which Store accepts as a valid row.
// The 1.0 is the ratio that arrives in the table as kRatio after Commit.
MaterialRow Empty(int number) {
    return MaterialRow{number, 0, 0, 1.0, 0.0, 0, 0, 0.0};
}

}  // namespace

class MaterialEditListTest : public ModelFixture {
protected:
    // Reads the analysis type from the model on every call, so a test chooses the rule for missing
    // functions by setting analysisType first. Returns the index of the stored row, or -1 when the
    // row was refused.
    int Store(const MaterialRow& row, std::uint32_t colour = kRed) {
        return list.Store(OwnerId{}, row, colour, Model().analysis.analysisType);
    }
    MaterialEditList list;
};

TEST_F(MaterialEditListTest, RowTextReadsBackAndIsSortedByNumber) {
    const MaterialRow row{12, 1, 2, 0.25, -45.0, 3, 4, 2.5};
    EXPECT_EQ(FormatMaterialRow(row), "   12\t1\t2\t 2.5000e-01\t-4.5000e+01\t3\t4\t 2.5000e+00");
    MaterialRow back{};
    ASSERT_TRUE(ParseMaterialRow(FormatMaterialRow(row), &back));
    EXPECT_EQ(FormatMaterialRow(back), FormatMaterialRow(row));
    EXPECT_FALSE(ParseMaterialRow("   3\t1", &back));

    // Each result is the row's index after sorting: 2 goes in front of 9 and gets 0, then 40 goes
    // last and gets 2.
    EXPECT_EQ(Store(Empty(9)), 0);
    EXPECT_EQ(Store(Empty(2)), 0);
    EXPECT_EQ(Store(Empty(40)), 2);
    EXPECT_EQ(Store(Full(9)), 1);  // replaces the row of 9 in place
    ASSERT_EQ(list.Rows().size(), 3u);
    EXPECT_EQ(list.Rows()[1], FormatMaterialRow(Full(9)));
    EXPECT_EQ(list.FindRow(40), 2);
}

TEST_F(MaterialEditListTest, StoringMaterialFiveIntoOneAndTwoLeavesFreeSlots) {
    MaterialTable& table = Model().materials;
    table.Resize(2);
    table.SetCount(2);
    table[1] = table[0];
    table[1].number = 2;
    table[1].colour = 0x02112233u;
    list.Load(table);
    // The table's count follows the highest material number, not the number of rows: materials 1,
    // 2 and 5 take five slots, and number 0 marks slots 2 and 3 as free.
    ASSERT_GE(Store(Empty(5)), 0);
    ASSERT_TRUE(list.Commit(OwnerId{}, table));

    ASSERT_EQ(table.Count(), 5u);
    const std::uint8_t numbers[] = {1, 2, 0, 0, 5};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(table[i].number, numbers[i]) << "slot " << i;
    // The row text has no colour column, so the colour of material 2 has to come through Load and
    // Commit separately from its row.
    EXPECT_EQ(table[1].colour, 0x02112233u);
    EXPECT_EQ(table[4].colour, kRed);
    EXPECT_EQ(table[4].kRatio, 1.0f);

    // Deleting the highest material shrinks the table to the next highest.
    list.Load(table);
    EXPECT_EQ(list.Delete(OwnerId{}, {list.FindRow(5)}), 1);
    ASSERT_TRUE(list.Commit(OwnerId{}, table));
    EXPECT_EQ(table.Count(), 2u);
}

TEST_F(MaterialEditListTest, FunctionsMustBeAllGivenOrNoneAndNumbersFitAByte) {
    struct Case {
        const char* what;
        MaterialRow row;
        std::int32_t analysis;
        const char* message;  // nullptr: stored
    };
    const Case cases[] = {
        {"all four functions", Full(3), kSteadyStateAnalysis, nullptr},
        {"no function: an empty material", Empty(3), kTransientAnalysis, nullptr},
        {"a K function alone, steady",
         {3, 1, 0, 1.0, 0.0, 0, 0, 0.0},
         kSteadyStateAnalysis,
         "For a Steady-State analysis, all functions for a material must be selected\n"
         "(or no functions selected for an empty material)."},
        {"no specific heat, density-dependent",
         {3, 1, 2, 1.0, 0.0, 3, 0, 0.0},
         kDensityDependentAnalysis,
         "For a Density-Dependent analysis, all functions for a material must be selected\n"
         "(or no functions selected for an empty material)."},
        {"number 255", Empty(255), kTransientAnalysis, nullptr},
        {"number 256", Empty(256), kTransientAnalysis, "Material numbers run from 1 to 255."},
        {"number 0", Empty(0), kTransientAnalysis, "Data value must be an integer > 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sink().Clear();
        // Each case needs an empty list: a row left by an earlier case could shift the expected
        // index 0 and would break the check that a refused row leaves nothing behind.
        list = MaterialEditList{};
        Model().analysis.analysisType = c.analysis;
        const int index = Store(c.row);
        if (c.message) {
            EXPECT_EQ(index, -1);
            EXPECT_TRUE(list.Rows().empty());
            EXPECT_EQ(Sink().Texts(), std::vector<std::string>{c.message});
        } else {
            EXPECT_EQ(index, 0);
            EXPECT_EQ(Sink().Count(), 0u);
        }
    }
}

TEST_F(MaterialEditListTest, DeletingAMaterialInUseStopsWithTheRowsBeforeItDeleted) {
    for (int n : {1, 2, 3, 4}) Store(Empty(n));
    AddNode(0, 0);
    // Every corner is node 1, because only the element's material number matters to the deletion
    // check.
    AddElement({1, 1, 1});
    ElementNo(1).material = 2;
    AddElement({1, 1, 1});
    ElementNo(2).material = 3;
    ElementNo(2).number = 0;  // an empty slot does not hold material 3

    // Rows are taken from the last: 4 and 3 go, 2 stops the deletion, 1 stays.
    EXPECT_EQ(list.Delete(OwnerId{}, {0, 1, 2, 3}), 2);
    EXPECT_EQ(Sink().Texts(),
              std::vector<std::string>{
                  "This material cannot be deleted until it is removed from the element data."});
    EXPECT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.FindRow(2), 1);
}

TEST_F(MaterialEditListTest, EditRowColourFollowsTheTypedNumber) {
    Store(Empty(3), kRed);
    const std::uint32_t current = 0x02010203u;
    // A number already in the list gives its stored colour, whichever way the flag is set.
    EXPECT_EQ(list.ColourForNumber(3, false, current), kRed);
    EXPECT_EQ(list.ColourForNumber(3, true, current), kRed);
    // For a number not in the list, true keeps the current colour. With false the palette entry is
    // (number - 1) modulo 10: 4 gives entry 3, 11 wraps to 0 and 20 gives 9.
    EXPECT_EQ(list.ColourForNumber(4, true, current), current);
    EXPECT_EQ(list.ColourForNumber(4, false, current), MaterialColourTable[3]);
    EXPECT_EQ(list.ColourForNumber(11, false, current), MaterialColourTable[0]);
    EXPECT_EQ(list.ColourForNumber(20, false, current), MaterialColourTable[9]);
}

TEST_F(MaterialEditListTest, CommitThatRunsOutOfMemoryLeavesTheTableAsItWas) {
    list.Load(Model().materials);
    Store(Full(7));
    // 0 makes the allocation in Commit fail; -1 has to end that before the second Commit below,
    // which must succeed.
    InjectAllocationFailure(0);
    EXPECT_FALSE(list.Commit(OwnerId{}, Model().materials));
    InjectAllocationFailure(-1);
    EXPECT_EQ(Sink().Texts(), std::vector<std::string>{"Not enough memory available."});
    ASSERT_EQ(Model().materials.Count(), 1u);
    EXPECT_EQ(Model().materials[0].number, 1);

    // With every row deleted the table keeps one free slot and a count of 0.
    list.Delete(OwnerId{}, {0, 1});
    ASSERT_TRUE(list.Commit(OwnerId{}, Model().materials));
    EXPECT_EQ(Model().materials.Count(), 0u);
    EXPECT_GE(Model().materials.Capacity(), 1u);
}
