/*
 * Checks the lookup of a list row by the number that begins its text, and the comparison of a
 * wanted number with the number of one row. The fixture puts a recording message sink in place
 * around each test, so the tests can assert both the returned value and the messages shown.
 * Searches over readable rows must leave the sink empty, while a row with no number, or a row
 * index past the end, must be reported.
 */
#include "framework/ListItemSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/RunningProgram.h"

using namespace pellora;

namespace {
class ListItemSearchTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    // Declared after sink because members are built in order and the scope takes the pointer that
    // sink holds.
    ScopedMessageSink scope{sink};
};
using Rows = std::vector<std::string>;
}  // namespace

TEST_F(ListItemSearchTest, FindsRowsByTheirLeadingNumber) {
    const Rows rows = {"    1\t0.0000e+00\t1.0000e+00", "    2\t1.0\t2.0", "    5\t3.0\t4.0", "    9\t5.0\t6.0"};
    struct Case {
        int number, index;
    } cases[] = {
        {9, 3}, {1, 0}, {2, 1}, {5, 2},  // 5 starts at row 4 (number 9) and searches backward
        {4, -1}, {0, -1}, {-3, -1}, {10, -1}, {2147483647, -1}, {-2147483647 - 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindListItemByNumber(rows, c.number), c.index) << c.number;
    EXPECT_EQ(FindListItemByNumber({}, 1), -1);
    // Rows that do not start at 1 are found searching forward.
    EXPECT_EQ(FindListItemByNumber({"10 a", "20 b", "30 c"}, 30), 2);
    EXPECT_EQ(FindListItemByNumber({"10 a", "20 b", "30 c"}, 15), -1);
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(ListItemSearchTest, ComparesLeadingNumbers) {
    const Rows rows = {"7 x", "  -2", "+12abc", "3000000000000 big"};
    // The result places the row against the wanted number: 0 when the row is smaller, 1 when
    // equal, 2 when larger. Row 0 holds 7, so 8 gives 0 and 6 gives 2.
    EXPECT_EQ(CompareListItemNumber(rows, 8, 0), 0);
    EXPECT_EQ(CompareListItemNumber(rows, 7, 0), 1);
    EXPECT_EQ(CompareListItemNumber(rows, 6, 0), 2);
    EXPECT_EQ(CompareListItemNumber(rows, -2, 1), 1);
    EXPECT_EQ(CompareListItemNumber(rows, 12, 2), 1);
    EXPECT_EQ(CompareListItemNumber(rows, 2147483647, 3), 1);  // limited to the int range
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(ListItemSearchTest, RowsWithoutANumberAreReported) {
    // This owner outlives the call and reaches the recorded messages as 77, so the test sets 0
    // again at its end.
    SetViewWindowOwner(77);
    const Rows rows = {"header line", "1 a"};
    EXPECT_EQ(CompareListItemNumber(rows, 1, 0), 0);  // counts as smaller
    EXPECT_EQ(CompareListItemNumber(rows, 1, 5), 0);  // no such row
    auto shown = sink->Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "sscanf error");
    EXPECT_EQ(shown[0].text, "header line");
    EXPECT_EQ(shown[0].owner, 77);
    EXPECT_EQ(shown[1].caption, "nSearchIndex error");
    EXPECT_EQ(shown[1].text, "");
    // A search passes over such a row and still finds the number after it.
    sink->Clear();
    EXPECT_EQ(FindListItemByNumber(rows, 1), 1);
    EXPECT_EQ(sink->Count(), 1u);
    SetViewWindowOwner(0);
}
