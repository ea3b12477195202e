// The solver's command line: switches anywhere, only the switch words are switches, relative paths
// made absolute, the partner and launcher endpoints in their places.

#include <gtest/gtest.h>

#include "solver/ui/SolverCommandLine.h"

namespace {

// Feeds argument lists to ParseSolverCommandLine and single words to IsSolverSwitch, and compares
// the answers with fixed expectations. Each row of the first test's table pairs one list with the
// six values expected from it. The loop puts a program name in front, because the parser takes the
// whole argument vector, and passes "/work/here" as the current folder, so that no result depends
// on where the test runs.
struct Case {
    const char* name;
    std::vector<std::string> arguments;  // after the program name
    // False for an empty path, which still uses up the first place: in {"", "0", "42", "/x"} the
    // 42 is read as the launcher, not as the partner.
    bool hasDataFile;
    std::string dataFile;
    // The second and third arguments left once the switches are taken out, with 0 for none: "-X",
    // path, "-S", "7", "99" gives partner 7 and launcher 99, while "x" and "-5" both give 0.
    long long partner, launcher;
    bool start, exitWhenDone;
};

TEST(SolverCommandLine, ReadsSwitchesAnywhereAndPositionalArgumentsInOrder) {
    const Case cases[] = {
        {"absolute path with launcher and both switches", {"/home/u/dam.qnd", "0", "1234", "/s", "/x"}, true,
         "/home/u/dam.qnd", 0, 1234, true, true},
        {"quoted path, switches first, dash and capitals", {"-X", "\"/data/my dam.qnd\"", "-S", "7", "99"}, true,
         "/data/my dam.qnd", 7, 99, true, true},
        {"relative path is put after the current folder", {"models/dam.qnd"}, true, "/work/here/models/dam.qnd",
         0, 0, false, false},
        {"a slash word that is not a switch is a path", {"/s", "/sx.qnd"}, true, "/sx.qnd", 0, 0, true, false},
        {"other switch letters are not switches", {"-q", "0", "5"}, true, "/work/here/-q", 0, 5, false, false},
        {"empty path still counts as the first", {"", "0", "42", "/x"}, false, "", 0, 42, false, true},
        {"network path of the programs' own form is kept", {"\\\\server\\share\\dam.qnd"}, true,
         "\\\\server\\share\\dam.qnd", 0, 0, false, false},
        {"nothing", {}, false, "", 0, 0, false, false},
        {"further arguments are ignored, bad numbers are none", {"/a.qnd", "x", "-5", "extra"}, true, "/a.qnd", 0,
         0, false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"Pellora2"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const SolverCommandLine line = ParseSolverCommandLine(arguments, "/work/here");
        EXPECT_EQ(line.hasDataFile, c.hasDataFile) << c.name;
        EXPECT_EQ(line.dataFile, c.dataFile) << c.name;
        EXPECT_EQ(line.partner, c.partner) << c.name;
        EXPECT_EQ(line.launcher, c.launcher) << c.name;
        EXPECT_EQ(line.start, c.start) << c.name;
        EXPECT_EQ(line.exitWhenDone, c.exitWhenDone) << c.name;
    }
}

TEST(SolverCommandLine, OnlyTheSwitchWordsAreSwitches) {
    for (const char* word : {"/s", "/S", "-s", "-S", "/x", "/X", "-x", "-X"}) EXPECT_TRUE(IsSolverSwitch(word)) << word;
    for (const char* word : {"/", "-", "/q", "/sx", "/s.qnd", "s", "x", "//s", ""}) EXPECT_FALSE(IsSolverSwitch(word)) << word;
}

}  // namespace
