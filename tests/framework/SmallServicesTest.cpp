// Record arrays of the editors, the unit texts of the physical constants and the idle pump.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FailingAllocation.h"
#include "framework/GlobalArray.h"
#include "framework/IdleProcessing.h"
#include "framework/UnitTexts.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"

using namespace pellora::test;

namespace {

struct Row {
    int number;
    double value;
};

// Messages shown during a test go to a recording sink, so a test can check both that a failure is
// reported and that a plain refusal stays silent. The fixture keeps its own pointer to the sink in
// order to read the texts back.
class SmallServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        sink_ = std::make_shared<pellora::RecordingMessageSink>();
        scoped_ = std::make_unique<pellora::ScopedMessageSink>(sink_);
    }
    // Row i holds number i + 1 and value 0.5 * (i + 1), so rows[2] is {3, 1.5}. The count must not
    // be negative, since the cast would turn it into a huge size.
    static pellora::RecordTable<Row> Rows(int count) {
        pellora::RecordTable<Row> rows(static_cast<std::size_t>(count));
        rows.SetCount(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) rows[i] = Row{i + 1, 0.5 * (i + 1)};
        return rows;
    }
    std::shared_ptr<pellora::RecordingMessageSink> sink_;
    std::unique_ptr<pellora::ScopedMessageSink> scoped_;
};

// Growing from 3 to 7 keeps rows 0 to 2 and must clear rows 3 to 6. A negative count is refused
// with 0 and without a message.
TEST_F(SmallServicesTest, ResizeKeepsRecordsAndZeroFillsGrowth) {
    pellora::RecordTable<Row> rows = Rows(3);
    ASSERT_EQ(ResizeGlobalArray(rows, 7), 1);
    EXPECT_EQ(rows.Count(), 7u);
    EXPECT_EQ(rows[2].number, 3);
    EXPECT_EQ(rows[6].number, 0);
    EXPECT_EQ(rows[6].value, 0.0);

    ASSERT_EQ(ResizeGlobalArray(rows, 0), 1);  // an empty array keeps a block of one record
    EXPECT_EQ(rows.Count(), 0u);
    EXPECT_EQ(rows.Capacity(), 1u);
    EXPECT_EQ(ResizeGlobalArray(rows, -1), 0);
    EXPECT_TRUE(sink_->Texts().empty());
}

TEST_F(SmallServicesTest, ResizeWithoutMemoryChangesNothing) {
    pellora::RecordTable<Row> rows = Rows(3);
    {
        // The table is filled before the failures begin, and the inner block ends them before the
        // checks, which build strings and a vector of their own.
        ScopedFailingAllocations fail(1 << 20);
        EXPECT_EQ(ResizeGlobalArray(rows, 1 << 20), 0);
    }
    EXPECT_EQ(rows.Count(), 3u);
    EXPECT_EQ(rows[2].number, 3);
    EXPECT_EQ(sink_->Texts(), (std::vector<std::string>{"Not enough memory available."}));
}

TEST_F(SmallServicesTest, DuplicateCopiesIntoAnEmptyArrayOnly) {
    pellora::RecordTable<Row> source = Rows(4);
    pellora::RecordTable<Row> copy;
    // The count may be smaller than the source: the first 3 of its 4 records are copied.
    ASSERT_EQ(DuplicateGlobalArray(source, 3, copy), 1);
    EXPECT_EQ(copy.Count(), 3u);
    EXPECT_EQ(copy[2].value, 1.5);
    copy[0].number = 99;
    EXPECT_EQ(source[0].number, 1);  // a copy, not a share

    // A target that already holds records is refused and kept.
    EXPECT_EQ(DuplicateGlobalArray(source, 4, copy), 0);
    EXPECT_EQ(copy.Count(), 3u);
    EXPECT_EQ(copy[0].number, 99);

    // This target stays unallocated through the calls below, so the later refusals cannot come
    // from a target that is already in use.
    pellora::RecordTable<Row> none;
    EXPECT_EQ(DuplicateGlobalArray(source, 0, none), 1);  // nothing to copy, nothing allocated
    EXPECT_FALSE(none.IsAllocated());
    EXPECT_EQ(DuplicateGlobalArray(source, -1, none), 0);
    // Checked before the next call, because the sink keeps its texts and that call adds one.
    EXPECT_TRUE(sink_->Texts().empty());

    // More records than the source holds cannot be read.
    EXPECT_EQ(DuplicateGlobalArray(source, 5, none), 0);
    EXPECT_FALSE(none.IsAllocated());
    EXPECT_EQ(sink_->Texts(), (std::vector<std::string>{"Cannot access memory handle."}));
}

TEST_F(SmallServicesTest, DuplicateWithoutMemoryLeavesTheTargetEmpty) {
    pellora::RecordTable<Row> source = Rows(100);
    pellora::RecordTable<Row> copy;
    {
        ScopedFailingAllocations fail(100 * sizeof(Row));
        EXPECT_EQ(DuplicateGlobalArray(source, 100, copy), 0);
    }
    // A failed copy leaves neither a block nor a count behind, so the target still qualifies as
    // empty for another attempt.
    EXPECT_FALSE(copy.IsAllocated());
    EXPECT_EQ(copy.Count(), 0u);
    EXPECT_EQ(sink_->Texts(), (std::vector<std::string>{"Not enough memory available."}));
}

// The sequence of an undo: save a copy, change the table, put the copy back. Replacing drops the
// ten changed records and leaves the saved table empty, which matters because duplicating refuses
// a target that still holds records.
TEST_F(SmallServicesTest, ReplacePutsTheCopyBack) {
    pellora::RecordTable<Row> table = Rows(2);
    pellora::RecordTable<Row> saved;
    ASSERT_EQ(DuplicateGlobalArray(table, 2, saved), 1);
    ASSERT_EQ(ResizeGlobalArray(table, 10), 1);
    table[9].number = 10;
    EXPECT_EQ(ReplaceGlobalArray(table, saved), 1);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table[1].number, 2);
    EXPECT_FALSE(saved.IsAllocated());
    EXPECT_EQ(saved.Count(), 0u);
    // The emptied copy can take the next copy.
    EXPECT_EQ(DuplicateGlobalArray(table, 2, saved), 1);
}

// Codes 0 to 2 have a text; a code on either side of that range gives an empty one, not a failure.
TEST_F(SmallServicesTest, ConductivityUnitTexts) {
    EXPECT_EQ(GetConductivityUnitText(0), "J/s/m/C");
    EXPECT_EQ(GetConductivityUnitText(1), "kJ/day/m/C");
    EXPECT_EQ(GetConductivityUnitText(2), "Btu/hr/ft/F");
    EXPECT_EQ(GetConductivityUnitText(3), "");
    EXPECT_EQ(GetConductivityUnitText(-1), "");
}

TEST_F(SmallServicesTest, IdleProcessingRunsUntilTheHandlerIsDone) {
    std::vector<long> counts;
    // A result other than 0 asks for another round, and the rounds are counted from 0: counts 0
    // and 1 return 1, count 2 returns 0, so there are three calls.
    IdleHandler previous = InstallIdleHandler([&counts](long count) {
        counts.push_back(count);
        return count < 2 ? 1 : 0;
    });
    RunIdleProcessing();
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2}));

    // A handler that never finishes cannot hang the program.
    long calls = 0;
    // The result is not kept here, since the handler to restore was already saved by the first
    // installation.
    InstallIdleHandler([&calls](long) {
        ++calls;
        return 1;
    });
    RunIdleProcessing();
    EXPECT_EQ(calls, kMaxIdleRounds);

    InstallIdleHandler(nullptr);
    RunIdleProcessing();  // nothing installed: nothing to do
    // The handlers above refer to local variables of this test, so none of them may stay installed
    // after it returns.
    InstallIdleHandler(previous);
}

}  // namespace
