// Import of a climate data set from another data file while the Climate Data dialog is open: the sets
// a file offers, the chosen one replacing the model's set and the working copy, and Cancel undoing it.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/TempFolder.h"
#include "functions/ClimateImport.h"
#include "functions/ClimateStrings.h"
#include "functions/ClimateTestSupport.h"
#include "model/DataFileOutput.h"
#include "support/FunctionRecords.h"

using namespace pellora::test;

namespace {

// Sets 1 and 3 (the second without a description) between other sections of a data file.
const char* const kTwoSets =
    "ANALYSIS 1\r\n"
    "CLIMATE 1 Saskatoon 1998\r\n"
    "52.1 2 3 4\r\n"
    "0 2\r\n"
    "1 1 2001 2\r\n"
    "1 0 0 0 100 50 100\r\n"
    "1 20 10 90 40 3 0 12 1111111\r\n"
    "2 22 11 0 0 4 5 0 1100110\r\n"
    "MATERIAL 1\r\n"
    "CLIMATE 3\r\n"
    "40 1 1 1\r\n"
    "-1 1\r\n"
    "6 1 1999 1\r\n"
    "0 0 0 0 100 100 100\r\n"
    "1 30 15 80 30 2 1 0 1111110\r\n";

// Adds one temporary data file to the editor fixture. Everything written goes to the same path, so
// a second Write replaces the first text, and a test can import again through path_ without
// writing anew.
class ClimateImportTest : public ClimateEditorTest {
protected:
    // The file is opened in binary so that the CR LF ends in the texts reach the reader unchanged.
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before the path is handed to the import.
    const std::string& Write(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
        return path_;
    }
    TempFolder folder_;
    // Initialised from folder_, so folder_ has to stay declared above it.
    std::string path_ = folder_.File("climate.qnd");
};

}  // namespace

// Two more sections are put after the sets: a second set 1, which must neither be listed again nor
// replace the first description, and a negative number, which is not offered.
TEST_F(ClimateImportTest, AFileOffersEachNumberedSetOnceWithItsDescription) {
    std::vector<ClimateSetChoice> sets;
    ASSERT_TRUE(ListClimateSets(Write(std::string(kTwoSets) + "CLIMATE 1 again\r\nCLIMATE -2 negative\r\n"), sets));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(ClimateSetChoiceText(sets[0]), "1 - Saskatoon 1998");
    EXPECT_EQ(ClimateSetChoiceText(sets[1]), "3 - (not named)");
}

// CLIMATEX must not count as the keyword, although it begins with it. After both refusals the
// caller's list still holds its former entry.
TEST_F(ClimateImportTest, AFileWithoutSetsOrThatCannotBeOpenedIsRefusedWithItsMessage) {
    std::vector<ClimateSetChoice> sets{{7, "kept"}};
    EXPECT_FALSE(ListClimateSets(Write("ANALYSIS 1\r\nCLIMATEX 1\r\n"), sets));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(kStringNoClimateData)});
    EXPECT_FALSE(ListClimateSets(path_ + ".absent", sets));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(1036)});
    EXPECT_EQ(sets.size(), 1u);
}

// Two imports run in one editing session. The offset of 9 and the five days are there to be
// overwritten, and both the model's set and the editor's rows are checked, since an import changes
// the two at once.
TEST_F(ClimateImportTest, TheChosenSetReplacesTheModelsSetAndTheWorkingCopy) {
    PutDays(5, {1, 1, 1, 1, 1, 1, 1});
    Set().offsets[0] = 9;
    ASSERT_TRUE(editor.Open(Set()));
    ASSERT_TRUE(ImportClimateSet(Write(kTwoSets), 1, editor));
    EXPECT_STREQ(Set().description, "Saskatoon 1998");
    EXPECT_EQ(Set().energySource, 2);
    EXPECT_EQ(Set().rainfallPeriod, 4);
    EXPECT_EQ(Set().offsets[0], 1);
    EXPECT_EQ(editor.Modifiers()[0], 1);
    EXPECT_EQ(editor.Modifiers()[5], 50);
    ASSERT_EQ(editor.RowCount(), 2);
    // The last field of a day line has one digit for each value, and 0 marks it as missing. With
    // 1100110 the values 22 11 0 0 4 5 0 become 22, 11, missing, missing, 4, 5, missing, so a
    // written 0 is not taken for a measurement.
    EXPECT_EQ(Row(2), (ClimateValues{22, 11, M, M, 4, 5, M}));

    ASSERT_TRUE(ImportClimateSet(path_, 3, editor));
    // Set 3 has no description, so the one from the first import must be cleared and not left
    // standing.
    EXPECT_STREQ(Set().description, "");
    EXPECT_EQ(Set().startMonth, 6);
    EXPECT_EQ(Row(1), (ClimateValues{30, 15, 80, 30, 2, 1, M}));
    EXPECT_EQ(Sink().Count(), 0u);
}

// The section without a number is written last but listed first, as number 0. Its single day
// starts with 5 and 4, whereas the first section of the file has two days, so a mix-up shows in
// both the row count and the values.
TEST_F(ClimateImportTest, SetZeroIsTheSectionWithoutANumberNotTheFirstSet) {
    const std::string file = std::string(kTwoSets) +
                             "CLIMATE\r\n"
                             "40 1 1 1\r\n"
                             "-1 1\r\n"
                             "6 1 1999 1\r\n"
                             "0 0 0 0 100 100 100\r\n"
                             "1 5 4 80 30 2 1 0 1111110\r\n";
    std::vector<ClimateSetChoice> sets;
    ASSERT_TRUE(ListClimateSets(Write(file), sets));
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].number, 0);
    ASSERT_TRUE(editor.Open(Set()));
    ASSERT_TRUE(ImportClimateSet(path_, 0, editor));
    ASSERT_EQ(editor.RowCount(), 1);
    EXPECT_EQ(Row(1), (ClimateValues{5, 4, 80, 30, 2, 1, M}));
    EXPECT_EQ(Sink().Count(), 0u);
}

// An import writes to the model's set at once, before OK. Cancel therefore has to put back what
// Open found there, not merely drop the working copy.
TEST_F(ClimateImportTest, CancelAfterAnImportRestoresTheSetAsItWasAtOpen) {
    PutDays(5, {1, 1, 1, 1, 1, 1, 1});
    std::strcpy(Set().description, "mine");
    Set().setNumber = 1;
    ASSERT_TRUE(editor.Open(Set()));
    ASSERT_TRUE(ImportClimateSet(Write(kTwoSets), 3, editor));
    editor.Cancel();
    EXPECT_STREQ(Set().description, "mine");
    EXPECT_EQ(Set().setNumber, 1);
    EXPECT_EQ(Set().days.Count(), 5u);
    EXPECT_EQ(Set().offsets[0], 0);
}

// Storing day 7 lengthens the working copy to seven rows while the model keeps five days. The two
// counts tell which of them a failed import has touched.
TEST_F(ClimateImportTest, ARefusedOrAbsentSetLeavesTheModelAndTheWorkingCopy) {
    PutDays(5, {1, 1, 1, 1, 1, 1, 1});
    std::strcpy(Set().description, "mine");
    ASSERT_TRUE(editor.Open(Set()));
    editor.StoreDay(7, {2, 2, 2, 2, 2, 2, 2});
    std::string spoiled = kTwoSets;
    // The text replaced is the start of the second day line, so the failure comes only after the
    // header and the first day have been read well.
    spoiled.replace(spoiled.find("2 22 11"), 7, "2 x 11");
    // The first entry points into spoiled, which must not change while the loop runs. The second
    // file announces 4 days in its header and has one.
    const char* const files[] = {
        spoiled.c_str(),                         // a day line the reader cannot read
        "CLIMATE 1 short\r\n52 1 1 1\r\n0 2\r\n1 1 2001 4\r\n0 0 0 0 100 100 100\r\n"  // days missing
        "1 20 10 90 40 3 0 12 1111111\r\n",
    };
    for (const char* file : files) {
        EXPECT_FALSE(ImportClimateSet(Write(file), 1, editor));
        EXPECT_EQ(TakeMessages().size(), 1u);
        EXPECT_STREQ(Set().description, "mine");
        EXPECT_EQ(Set().days.Count(), 5u);
        EXPECT_EQ(editor.RowCount(), 7);
    }
    // A set number the file does not have also gives false, but without a message, unlike the two
    // unreadable files above.
    EXPECT_FALSE(ImportClimateSet(Write(kTwoSets), 2, editor));
    EXPECT_EQ(Sink().Count(), 0u);
    EXPECT_EQ(Set().days.Count(), 5u);
}

// The file comes from the program's own save, so each misleading text stands where a real file has
// it. In each case the listing must offer the real set alone, and the import must find it.
TEST_F(ClimateImportTest, ADescriptionOrTitleStartingWithTheKeywordIsNotTakenForASet) {
    struct Case {
        const char* what;
        const char* title;
        const char* comments;
        const char* description;  // of a water-content function, written before the set
        const char* reference;    // the initial-conditions file named on both path lines, before the set
    } cases[] = {
        {"a set's keyword line in a description", "", "", "CLIMATE 1 station", ""},
        {"the bare keyword in a description", "", "", "CLIMATE", ""},
        {"a set's keyword line in the title", "CLIMATE 1 title", "", "S", ""},
        {"a set's keyword line in the comments", "", "CLIMATE 1 comments", "S", ""},
        {"an initial-conditions file named as the title's keyword", "", "", "S", "TITLE.h01"},
        {"an initial-conditions file named as a section's keyword", "", "", "S", "KFUNCTION.h01"},
        {"an initial-conditions file named as the version's keyword", "", "", "S", "FILEINFO.h01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FunctionCurve& f = PutTestFunction(FunctionKind::WaterContent, 1, {{-100, 0.1}, {0, 0.4}});
        std::snprintf(f.description, sizeof f.description, "%s", c.description);
        std::snprintf(Model().analysis.title, sizeof Model().analysis.title, "%s", c.title);
        std::snprintf(Model().analysis.comments, sizeof Model().analysis.comments, "%s", c.comments);
        PutDays(2, {20, 10, 90, 40, 2, 1, M});
        std::strcpy(Set().description, "real set");
        ASSERT_EQ(SaveModelDataFile(path_), 1);
        // The model's description is changed after the save, so "real set" can come back only from
        // the file.
        std::strcpy(Set().description, "mine");
        if (*c.reference != 0) {
            // The two path lines after the start step of SOLVEINFO, as a reference beside the file gives
            // them.
            std::ifstream in(path_, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::size_t at = text.find("SOLVEINFO");
            ASSERT_NE(at, std::string::npos);
            // The inner search finds the end of the keyword line and the outer one the end of the
            // start step, so at is the first character of the first path line.
            at = text.find('\n', text.find('\n', at) + 1) + 1;  // past the start step
            const std::size_t end = text.find('\n', text.find('\n', at) + 1);
            // The line feed at end is not replaced, which is why the new text stops at a carriage
            // return.
            text.replace(at, end - at, std::string(c.reference) + "\r\n" + c.reference + "\r");
            std::ofstream(path_, std::ios::binary) << text;
        }

        std::vector<ClimateSetChoice> sets;
        EXPECT_TRUE(ListClimateSets(path_, sets));
        std::vector<std::string> offered;
        for (const ClimateSetChoice& set : sets) offered.push_back(ClimateSetChoiceText(set));
        EXPECT_EQ(offered, std::vector<std::string>{"1 - real set"});
        ASSERT_TRUE(editor.Open(Set()));
        EXPECT_TRUE(ImportClimateSet(path_, 1, editor));
        EXPECT_STREQ(Set().description, "real set");
        EXPECT_EQ(editor.RowCount(), 2);
        EXPECT_TRUE(TakeMessages().empty());
        // Closes the editor, so that the next case can open it on its own set.
        editor.Cancel();
    }
}
