/*
 * Checks a table of plain records whose capacity and used count are separate, covering resizing,
 * one-based lookup and release.
 */
#include "platform/core/RecordTable.h"

#include <gtest/gtest.h>

using pellora::RecordTable;

namespace {
struct Rec {
    long number;
    double x;
};
}  // namespace

TEST(RecordTable, GrowthZeroFillsAndKeepsRecords) {
    RecordTable<Rec> t(2);
    t[0] = {1, 1.5};
    t[1] = {2, 2.5};
    t.SetCount(2);
    t.Resize(5);
    EXPECT_EQ(t.Count(), 2u);
    EXPECT_EQ(t[1].number, 2);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(t[i].number, 0);
        EXPECT_EQ(t[i].x, 0.0);
    }
    // Shrinking below the count lowers it as well, here from 2 to 1.
    t.Resize(1);
    EXPECT_EQ(t.Count(), 1u) << "count never exceeds capacity";
}

TEST(RecordTable, NumbersAreOneBasedAndChecked) {
    RecordTable<Rec> t(3);
    // Number n lives at index n - 1, so 3 is t[2]; 0, 4 and -1 fall outside 1 to 3 and give null.
    t.ByNumber(3)->number = 3;
    EXPECT_EQ(t[2].number, 3);
    EXPECT_EQ(t.ByNumber(0), nullptr);
    EXPECT_EQ(t.ByNumber(4), nullptr);
    EXPECT_EQ(t.ByNumber(-1), nullptr);
}

TEST(RecordTable, AtLeastOneRecordAndFree) {
    RecordTable<Rec> t;
    t.ResizeAtLeastOne(0);
    EXPECT_EQ(t.Capacity(), 1u);
    // A count above the capacity grows the table, here from 1 to 4.
    t.SetCount(4);
    EXPECT_EQ(t.Capacity(), 4u);
    t.Free();
    EXPECT_FALSE(t.IsAllocated());
    EXPECT_EQ(t.Count(), 0u);
}
