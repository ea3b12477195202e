// Renumbering the rows of the time-step list from a row on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TimeStepList.h"

namespace {

TEST(TimeStepListTest, RowsAreRenumberedAndTheirElapsedTimesAddUp) {
    const std::vector<std::string> rows = {FormatTimeStepRow(7, 1, 0, "Yes"),
                                           FormatTimeStepRow(3, 2, 0, "No"),
                                           FormatTimeStepRow(9, 3, 0, "Yes")};
    struct Case {
        int startRow;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"    1\t1\t11\tYes", "    2\t2\t13\tNo", "    3\t3\t16\tYes"}},
        // From row 1 on the first row stays as it was: its number and elapsed time lead on.
        {1, {"    7\t1\t0\tYes", "    8\t2\t2\tNo", "    9\t3\t5\tYes"}},
        {-1, rows},
        {3, rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from row " + std::to_string(c.startRow));
        std::vector<std::string> list = rows;
        RenumberTimeSteps(list, c.startRow, 10.0f);
        EXPECT_EQ(list, c.expected);
    }
    std::vector<std::string> empty;
    RenumberTimeSteps(empty, 0, 1.0f);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
