// The time steps the Time page generates, copies and inserts, and their way into the model's steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TimePageRules.h"
#include "model/TimeStepList.h"
#include "support/CommaLocale.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

// One list row taken apart again, so that the tests compare numbers and not their formatting.
struct Row {
    int number;
    float increment;
    float elapsed;
    std::string save;
};

// Splits each row into number, increment, elapsed time and saving word. A row without four fields
// is reported with its text, but parsing goes on and the row is still added, so the sizes compared
// later stay meaningful.
std::vector<Row> Parse(const std::vector<std::string>& rows) {
    std::vector<Row> parsed;
    for (const std::string& row : rows) {
        Row r{};
        // Room for the 15 characters the format allows plus the terminating zero.
        char save[16] = {};
        EXPECT_EQ(std::sscanf(row.c_str(), "%d %f %f %15s", &r.number, &r.increment, &r.elapsed, save), 4)
            << row;
        r.save = save;
        parsed.push_back(r);
    }
    return parsed;
}

// Each increment is the one before times the factor, cut to the cap when that is switched on, and
// the elapsed time adds them up from the start time. With factor 2 and cap 3 the increments run 1,
// 2, then 4 cut to 3, then 3, which gives 1, 3, 6, 9. Saving begins at a given step and repeats at
// a fixed interval: from 3 every 2 marks steps 3 and 5 of six.
TEST(TimePageRulesTest, TheGeneratorMakesAGeometricSeriesWithItsCapAndSavingPattern) {
    struct Case {
        const char* name;
        // The values stand in the order count, start time, first increment, factor, whether the
        // cap applies, cap, first saved step and saving interval.
        TimeStepGeneration g;
        std::vector<float> increments, elapsed;
        std::vector<std::string> saves;
    } cases[] = {
        {"doubling",
         {4, 0.0, 1.0, 2.0, false, 0.0, 1, 1},
         {1, 2, 4, 8},
         {1, 3, 7, 15},
         {"Yes", "Yes", "Yes", "Yes"}},
        {"capped at 3",
         {4, 0.0, 1.0, 2.0, true, 3.0, 1, 1},
         {1, 2, 3, 3},
         {1, 3, 6, 9},
         {"Yes", "Yes", "Yes", "Yes"}},
        // The first increment is the initial one even above the cap.
        {"first above the cap",
         {3, 0.0, 5.0, 2.0, true, 3.0, 1, 1},
         {5, 3, 3},
         {5, 8, 11},
         {"Yes", "Yes", "Yes"}},
        {"from a start time", {2, 10.0, 0.5, 1.0, false, 0.0, 1, 1}, {0.5, 0.5}, {10.5, 11}, {"Yes", "Yes"}},
        {"save from 3 every 2",
         {6, 0.0, 1.0, 1.0, false, 0.0, 3, 2},
         {1, 1, 1, 1, 1, 1},
         {1, 2, 3, 4, 5, 6},
         {"No", "No", "Yes", "No", "Yes", "No"}},
        {"save from 2 every 3",
         {6, 0.0, 1.0, 1.0, false, 0.0, 2, 3},
         {1, 1, 1, 1, 1, 1},
         {1, 2, 3, 4, 5, 6},
         {"No", "Yes", "No", "No", "Yes", "No"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Row> rows = Parse(GenerateTimeStepRows(c.g, "Yes", "No"));
        // The loop below indexes the expected lists by row, so a wrong row count has to end the
        // test here.
        ASSERT_EQ(rows.size(), c.increments.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].number, static_cast<int>(k + 1));
            EXPECT_FLOAT_EQ(rows[k].increment, c.increments[k]) << "row " << k + 1;
            EXPECT_FLOAT_EQ(rows[k].elapsed, c.elapsed[k]) << "row " << k + 1;
            EXPECT_EQ(rows[k].save, c.saves[k]) << "row " << k + 1;
        }
    }
}

// Placing a row and renumbering are two steps. PlaceTimeStepRow puts the text in and returns its
// index; RenumberTimeSteps then corrects numbers and elapsed times from that index on. Inserting
// 10 as row 2 into increments 1, 2, 4 gives 1, 10, 2, 4 and elapsed times 1, 11, 13, 17. Copying
// it there replaces the 2, which leaves 1, 10, 4 and 1, 11, 15.
TEST(TimePageRulesTest, CopyReplacesARowAndInsertPushesTheRowsAfterItOn) {
    const std::vector<std::string> three = {FormatTimeStepRow(1, 1, 1, "Yes"),
                                            FormatTimeStepRow(2, 2, 3, "Yes"),
                                            FormatTimeStepRow(3, 4, 7, "No")};
    struct Case {
        const char* name;
        TimeStepRowEdit edit;
        int number;
        float increment;
        // The index counts from 0 while row numbers count from 1, so row 2 lands at index 1. A
        // number past the end lands at index 3, behind the three rows, for a copy as well as for
        // an insert.
        int index;
        std::vector<int> numbers;
        std::vector<float> increments, elapsed;
    } cases[] = {
        {"insert 2", TimeStepRowEdit::Insert, 2, 10, 1, {1, 2, 3, 4}, {1, 10, 2, 4}, {1, 11, 13, 17}},
        {"copy 2", TimeStepRowEdit::Copy, 2, 10, 1, {1, 2, 3}, {1, 10, 4}, {1, 11, 15}},
        {"insert 1", TimeStepRowEdit::Insert, 1, 0.5, 0, {1, 2, 3, 4}, {0.5, 1, 2, 4}, {0.5, 1.5, 3.5, 7.5}},
        {"copy a new last row", TimeStepRowEdit::Copy, 4, 8, 3, {1, 2, 3, 4}, {1, 2, 4, 8}, {1, 3, 7, 15}},
        // A number far beyond the rows goes at the end and is numbered on from the last row.
        {"insert beyond the end",
         TimeStepRowEdit::Insert,
         9,
         8,
         3,
         {1, 2, 3, 4},
         {1, 2, 4, 8},
         {1, 3, 7, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls change the list in place, so each case works on its own copy.
        std::vector<std::string> rows = three;
        const int index =
            PlaceTimeStepRow(rows, c.number, FormatTimeStepRow(c.number, c.increment, 0, "No"), c.edit);
        EXPECT_EQ(index, c.index);
        // The row before the index supplies the number and elapsed time to go on from. At index 0
        // there is none, so the 0.0f start time counts: inserting 0.5 first gives 0.5, 1.5, 3.5,
        // 7.5. The elapsed time 0 written into the new row is replaced here.
        RenumberTimeSteps(rows, index, 0.0f);
        const std::vector<Row> parsed = Parse(rows);
        ASSERT_EQ(parsed.size(), c.numbers.size());
        for (std::size_t k = 0; k < parsed.size(); ++k) {
            EXPECT_EQ(parsed[k].number, c.numbers[k]) << "row " << k;
            EXPECT_FLOAT_EQ(parsed[k].increment, c.increments[k]) << "row " << k;
            EXPECT_FLOAT_EQ(parsed[k].elapsed, c.elapsed[k]) << "row " << k;
        }
        // Renumbering rewrites the number and the elapsed time but must keep the saving word of
        // the placed row.
        EXPECT_EQ(parsed[static_cast<std::size_t>(index)].save, "No");
    }
}

class TimeStepStoreTest : public ModelFixture {};

TEST_F(TimeStepStoreTest, RowsBecomeTheModelsStepsAndComeBackAsTheSameRows) {
    TimeStepTable& steps = Model().time.steps;
    // The table starts longer than the new list, so storing has to cut it from 5 steps to 3.
    steps.SetCount(5);
    steps[4].save = 1;
    const std::vector<std::string> rows = {FormatTimeStepRow(1, 1, 1, "Yes"),
                                           FormatTimeStepRow(2, 2, 3, "No"),
                                           FormatTimeStepRow(3, 4, 7, "Maybe")};
    // The third row's word is neither of the two passed in. That does not make storing fail, and
    // the row's times are still taken over.
    ASSERT_TRUE(StoreTimeStepRows(rows, "Yes", "No", steps));
    ASSERT_EQ(steps.Count(), 3u);
    EXPECT_FLOAT_EQ(steps[1].increment, 2);
    EXPECT_FLOAT_EQ(steps[2].elapsed, 7);
    EXPECT_EQ(steps[0].save, 1);
    EXPECT_EQ(steps[1].save, 0);
    // The text must match character for character, so writing a row and reading it back has to use
    // the same format.
    EXPECT_EQ(TimeStepRowsFromTable(steps, "Yes", "No")[0], rows[0]);
    EXPECT_EQ(TimeStepRowsFromTable(steps, "Yes", "No")[1], rows[1]);

    // No rows leave a block of one record and no steps.
    ASSERT_TRUE(StoreTimeStepRows({}, "Yes", "No", steps));
    EXPECT_EQ(steps.Count(), 0u);
    EXPECT_GE(steps.Capacity(), 1u);
}

// The list's rows keep every step as it is, at the end of years of daily steps in seconds and on a
// desktop whose decimal point is a comma.
TEST_F(TimeStepStoreTest, StepsComeBackExactlyFromTheListsRows) {
    TimeStepTable& steps = Model().time.steps;
    // The fields left unset must default to a start at 0 and a constant increment, since step k is
    // expected at exactly 86400 times k.
    TimeStepGeneration days;
    days.count = 1200;
    days.initialIncrement = 86400.0;
    const std::vector<std::string> generated = GenerateTimeStepRows(days, "Yes", "No");
    ASSERT_TRUE(StoreTimeStepRows(generated, "Yes", "No", steps));
    // Elapsed time passes 100,000,000 between steps 1157 and 1158, from 99,964,800 to 100,051,200,
    // and so needs a ninth digit in the text. These values are multiples of 128 that a float holds
    // exactly, so the comparison allows no tolerance; a row rounded to eight digits would fail it.
    for (int k : {1, 1157, 1158, 1159, 1200})
        EXPECT_EQ(steps[static_cast<std::size_t>(k - 1)].elapsed, 86400.0f * static_cast<float>(k))
            << "step " << k;
    EXPECT_EQ(TimeStepRowsFromTable(steps, "Yes", "No"), generated);

    // Set up after the first half, so the daily steps are checked even where no such locale is
    // installed and the rest is skipped.
    ScopedCommaLocale comma;
    if (!ScopedCommaLocale::CommaIsTheDecimalPoint()) GTEST_SKIP() << "no locale with a decimal comma";
    const std::vector<std::string> rows = {FormatTimeStepRow(1, 1.25e-3f, 1.25e-3f, "Yes"),
                                           FormatTimeStepRow(2, 0.5f, 0.50125f, "No")};
    ASSERT_TRUE(StoreTimeStepRows(rows, "Yes", "No", steps));
    ASSERT_EQ(steps.Count(), 2u);
    // Compared exactly: a reader that expected the other decimal sign would stop after the 0 and
    // lose the fraction.
    EXPECT_EQ(steps[0].increment, 1.25e-3f);
    EXPECT_EQ(steps[1].increment, 0.5f);
    EXPECT_EQ(steps[1].elapsed, 0.50125f);
    std::vector<std::string> renumbered = rows;
    // Renumbering reads the rows as text and writes them again. Row 2 follows number 1 and elapsed
    // time 0.00125, and 0.00125 + 0.5 is the 0.50125 it already shows, so nothing may change.
    RenumberTimeSteps(renumbered, 1, 0.0f);
    EXPECT_EQ(renumbered, rows);
}

// The new rows must be stored completely or not at all. Fifty rows need more room than the single
// step there, which makes the store ask for memory.
TEST_F(TimeStepStoreTest, MemoryRunningOutLeavesTheStepsAsTheyWere) {
    TimeStepTable& steps = Model().time.steps;
    steps.SetCount(1);
    steps[0].increment = 3;
    std::vector<std::string> rows;
    for (int k = 1; k <= 50; ++k) rows.push_back(FormatTimeStepRow(k, 1, static_cast<float>(k), "Yes"));
    // The argument is the number of allocations that still succeed, so 0 fails the first one; -1
    // switches the failures off.
    InjectAllocationFailure(0);
    EXPECT_FALSE(StoreTimeStepRows(rows, "Yes", "No", steps));
    InjectAllocationFailure(-1);
    EXPECT_EQ(steps.Count(), 1u);
    EXPECT_FLOAT_EQ(steps[0].increment, 3);
}

}  // namespace
