// The lines of the verification as its two formatters build them.

#include <gtest/gtest.h>

#include <string>

#include "model/VerifyStrings.h"
#include "model/VerifyTestSupport.h"

using namespace pellora::test;

namespace {

using VerifyProgressTest = MeshModelFixture;

// Trailing numbers that are 0 are left out; a 0 before a non-zero one is shown.
TEST_F(VerifyProgressTest, AMessageLeavesOutTrailingZeroNumbers) {
    // With 0, 2, 0 the first 0 is shown because a 2 follows it, while the last is left out. The
    // connecting words stay in either case, which leaves two blanks in a row where a number is
    // missing.
    struct Case {
        long a, b, c;
        std::string line;
    } cases[] = {
        {7, 2, 5, "Node 7 and 2 and 5 -- adding..."}, {7, 2, 0, "Node 7 and 2 and  -- adding..."},
        {0, 2, 0, "Node 0 and 2 and  -- adding..."},  {7, 0, 0, "Node 7 and  and  -- adding..."},
        {0, 0, 0, "Node  and  and  -- adding..."},
    };
    for (const Case& c : cases) {
        RecordingVerifyDialog dialog;
        FormatVerifyMessage(&dialog, kStringNodePrefix, c.a, kStringAnd, c.b, kStringAnd, c.c, kStringAdding);
        EXPECT_EQ(dialog.lines, (std::vector<std::string>{c.line}));
        // VerifyLine still holds the text last sent to the dialog.
        EXPECT_EQ(VerifyLine(), c.line);
    }
}

TEST_F(VerifyProgressTest, AnErrorLineLeavesOutTheNumberMinusOne) {
    RecordingVerifyDialog dialog;
    FormatVerifyError(&dialog, 4, kStringElementPrefix, kStringZeroArea);
    // With -1 the line starts with its text and has no number, and the 0 in place of a second
    // string adds nothing.
    FormatVerifyError(&dialog, -1, kStringClimateDataMissing, 0);
    EXPECT_EQ(dialog.lines, (std::vector<std::string>{"   ERROR:  Element 4 contains an area of 0. ",
                                                      "   ERROR:  Some climate data is missing."}));
}

// The request replaces the waiting line: the dialog gets "Stopped." instead of "Sorting nodes...",
// and the result 0 tells the caller to give up. The request is cleared by then, so the next line
// goes out normally and returns 1.
TEST_F(VerifyProgressTest, AStopRequestIsReportedOnceAndCleared) {
    RecordingVerifyDialog dialog;
    VerifyLine() = "Sorting nodes...";
    VerifyStopRequested() = 1;
    EXPECT_EQ(PostVerifyLine(&dialog), 0);
    EXPECT_EQ(VerifyStopRequested(), 0);
    EXPECT_EQ(PostVerifyString(&dialog, kStringSortingElements), 1);
    EXPECT_EQ(dialog.lines, (std::vector<std::string>{"Stopped.", "Sorting elements..."}));
}

}  // namespace
