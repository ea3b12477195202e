// Whether a result file's step line holds a given elapsed time.

#include "framework/DataFileVersion.h"

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"

using namespace pellora::test;

namespace {

// The four header lines of a result file, then `stepLine`.
std::string ResultFile(const std::string& stepLine, const char* lineEnd = "\r\n") {
    std::string text;
    for (const char* line : {"PELLORA SOLVE", "column", "01-Jan-2024", "12:00:00"})
        text += std::string(line) + lineEnd;
    return text + stepLine + lineEnd + "rows follow" + lineEnd;
}

TEST(CheckDataFileVersion, ComparesTheNumberAfterTheStepNumberOnTheFifthLineWithinTheTolerance) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string text;
        double expected;
        int result;
    } cases[] = {
        {"written.qh03", ResultFile("3   +8.640000E+04  = Step Number, Elapsed time"), 86400.0, 1},
        {"other.qh03", ResultFile("3   +8.640000E+04"), 86400.0 * 1.001, 0},
        {"plain.qh01", ResultFile("1 35.000000"), 35.0, 1},
        // 35 and 35.0004 differ by less than 2^-16 x 2^6, the tolerance at 35.
        {"near.qh01", ResultFile("1 35.000000"), 35.0004, 1},
        {"apart.qh01", ResultFile("1 35.000000"), 35.1, 0},
        {"zero.qh00", ResultFile("0   +0.000000E+00"), 0.0, 1},
        {"lf.qh02", ResultFile("2 7200", "\n"), 7200.0, 1},  // lines ended by LF alone
        {"no-time.qh01", ResultFile("1"), 0.0, 0},           // the step number alone
        {"words.qh01", ResultFile("step 1 35.0"), 35.0, 0},  // no integer first
        {"nan.qh01", ResultFile("1 nan"), 0.0, 0},
        {"short.qh01", "a\r\nb\r\nc\r\nd\r\n", 0.0, 0},  // four lines only
        {"empty.qh01", "", 0.0, 0},
    };
    for (const Case& c : cases) {
        folder.Write(c.name, c.text);
        EXPECT_EQ(CheckDataFileVersion(folder.File(c.name), c.expected), c.result) << c.name;
    }
    EXPECT_EQ(CheckDataFileVersion(folder.File("missing.qh01"), 0.0), -1);
    EXPECT_EQ(CheckDataFileVersion(folder.File("WRITTEN.QH03"), 86400.0), 1);  // found ignoring case
}

}  // namespace
