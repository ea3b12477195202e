// Import of functions from another data file: reading the kind's section, the rows offered, and the
// chosen functions appended under new numbers with all they carry.

#include <cstring>
#include <fstream>
#include <memory>

#include "curves/CFuncFredXing.h"
#include "framework/TempFolder.h"
#include "functions/FunctionImport.h"
#include "functions/FunctionKindTexts.h"
#include "functions/FunctionNumberList.h"
#include "functions/FunctionTestSupport.h"
#include "model/DataFileOutput.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

// Each test builds a second data file with the program's own save call, reads one kind of function
// back from it and appends a choice of them to the model, so the save, read and append steps are
// checked against each other.
class FunctionImportTest : public FunctionEditorTest {
protected:
    // The undo history is reached through a global accessor and not owned by the fixture, so steps
    // recorded by one test would still be there for the next. It is emptied before the base class
    // takes down the model.
    void TearDown() override {
        TheUndoRedo().Reset();
        FunctionEditorTest::TearDown();
    }
    // Writes a data file whose water-content table holds functions 1, 2 and 5 (5 with a
    // Fredlund-Xing curve and a conductivity estimate naming water-content function 2), then empties
    // the model's tables again. The conductivity function gets `conductivityDescription` when given.
    void WriteOtherFile(const char* conductivityDescription = nullptr) {
        // The first point's value depends on the number, so a test can tell whose points it got:
        // function 5 holds 0.1 * 5 = 0.5.
        for (int n : {1, 2, 5}) {
            FunctionCurve& f = PutFunction(FunctionKind::WaterContent, n, {{-100, 0.1 * n}, {0, 0.4}}, 0.4f);
            std::snprintf(f.description, sizeof f.description, "other %d", n);
        }
        FunctionTable& wc = Model().Functions(FunctionKind::WaterContent);
        wc[1].number = 2;
        // A function's slot is its number less one, so index 4 is function 5. The three arguments
        // come back as A, N and M in the first test.
        wc[4].curveModel = new CFuncFredXing(20.0, 1.5, 1.0);
        FunctionCurve& k = PutFunction(FunctionKind::Conductivity, 1, {{-10, 1e-7}, {0, 1e-5}}, 1e-5f);
        k.estimation.kindIntA = 20;
        k.estimation.kindIntB = 2;  // the water-content function it was estimated from
        if (conductivityDescription)
            std::snprintf(k.description, sizeof k.description, "%s", conductivityDescription);
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(SaveModelDataFile(path_), 1);
        // With the tables emptied, what a test later finds in the model comes from its own setup
        // or from the import, not from building the file.
        ReleaseModelTables(Model());
    }
    TempFolder folder_;
    // Must stay declared after folder_, because members are initialised in declaration order and
    // this initialiser calls folder_.
    std::string path_ = folder_.File("other.qnd");
};

}  // namespace

// The model holds 1 to 3 and the file 1, 2 and 5. Choosing {5, 2} appends in file order, not in
// the order chosen: the file's 2 becomes 4 and its 5 becomes 5. The result is the first number
// given out, 4.
TEST_F(FunctionImportTest, ChosenFunctionsFollowTheModelsLastOneInFileOrderWithTheirCurves) {
    WriteOtherFile();
    for (int n = 1; n <= 3; ++n) PutFunction(FunctionKind::WaterContent, n, {{-1, 0.2}, {0, 0.3}});
    ImportedFunctions imported;
    ASSERT_EQ(ReadFunctionsFromDataFile(path_, FunctionKind::WaterContent, imported), 1);
    // Three and not five: the empty slots 3 and 4 of the saved table are not offered as functions.
    EXPECT_EQ(imported.Count(), 3);
    EXPECT_EQ(ImportChoiceRows(imported),
              (std::vector<std::string>{"  1\tother 1", "  2\tother 2", "  5\tother 5"}));
    // Cleared here because the setup may have set it, so the check for 1 further down proves that
    // the append marks the model.
    Model().modified = 0;
    FunctionTable& table = Model().Functions(FunctionKind::WaterContent);
    EXPECT_EQ(AppendImportedFunctions(table, imported, {5, 2}), 4);
    ASSERT_EQ(table.Count(), 5u);
    EXPECT_STREQ(table[3].description, "other 2");
    EXPECT_EQ(table[3].number, 4);
    EXPECT_STREQ(table[4].description, "other 5");
    EXPECT_EQ(table[4].number, 5);
    ASSERT_EQ(table[4].pointCount, 2);
    EXPECT_FLOAT_EQ(table[4].points[0].y, 0.5f);
    // The cast yields null for a missing curve as well as for one of another class, so the
    // assertion after it covers both.
    const auto* fx = dynamic_cast<const CFuncFredXing*>(table[4].curveModel);
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->A().value, 20.0, 1e-4);
    EXPECT_NEAR(fx->N().value, 1.5, 1e-5);
    EXPECT_NEAR(fx->M().value, 1.0, 1e-5);
    EXPECT_EQ(Model().modified, 1);
    // Passing the returned number as the key selects the first imported function in the list.
    EXPECT_EQ(FillFunctionNumberList(table, 4).editText, "  4");
    // The append empties the whole set, including function 1, which was not chosen. A second
    // import has to read the file again.
    EXPECT_EQ(imported.Count(), 0);
}

// The source number 2 is carried over as it stands, although this model holds no water-content
// function at all. The append neither renumbers nor clears it.
TEST_F(FunctionImportTest, AnImportedConductivityKeepsItsEstimationSource) {
    WriteOtherFile();
    ImportedFunctions imported;
    ASSERT_EQ(ReadFunctionsFromDataFile(path_, FunctionKind::Conductivity, imported), 1);
    FunctionTable& table = Model().Functions(FunctionKind::Conductivity);
    ASSERT_EQ(AppendImportedFunctions(table, imported, {1}), 1);
    EXPECT_EQ(table[0].estimation.kindIntB, 2);
}

TEST_F(FunctionImportTest, AnImportIsOneUndoStepAfterTheEditBefore) {
    WriteOtherFile();
    // Restarting the history after the file is written keeps the building of that file out of the
    // undo steps counted below.
    ASSERT_EQ(ResetUndoHistory(), 1);
    AddNode(1.0f, 2.0f);
    SetModelModified();
    ASSERT_EQ(TheUndoRedo().Commit(0), 1);  // an edit recorded before the import
    const std::size_t nodes = Model().nodes.Count();
    ImportedFunctions imported;
    ASSERT_EQ(ReadFunctionsFromDataFile(path_, FunctionKind::WaterContent, imported), 1);
    // The test makes no commit of its own after this call, so the step undone next is the one the
    // append recorded. In the empty table the file's functions 1 and 5 become 1 and 2.
    ASSERT_EQ(AppendImportedFunctions(Model().Functions(FunctionKind::WaterContent), imported, {1, 5}), 1);

    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_EQ(Model().Functions(FunctionKind::WaterContent).Count(), 0u);
    // Had the import been merged into the step before it, the undo would have taken the node away
    // too.
    EXPECT_EQ(Model().nodes.Count(), nodes) << "the node drawn before stays";
    ASSERT_EQ(TheUndoRedo().Redo(), 1);
    const FunctionTable& table = Model().Functions(FunctionKind::WaterContent);
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_STREQ(table[0].description, "other 1");
    EXPECT_STREQ(table[1].description, "other 5");
    // Redo has to bring back the points as well as the records, not just the table's count.
    EXPECT_EQ(table[1].pointCount, 2);
    EXPECT_EQ(Model().nodes.Count(), nodes);
}

// A refusal returns -1 whatever its cause, and only the message tells the causes apart. With 254
// functions present just number 255 is free, so two chosen functions would need 255 and 256, and
// then not even the first is added.
TEST_F(FunctionImportTest, NothingChosenOrNoRoomImportsNothing) {
    WriteOtherFile();
    struct Case {
        const char* what;
        int existing;
        std::vector<int> chosen;
        int message;
    } cases[] = {{"nothing chosen", 0, {}, 0},
                 {"a number not in the file", 0, {3}, 0},
                 {"numbers would pass 255", 254, {1, 2}, kImportNumbersRunOutMessage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty tables, since the expected count is just what the case
        // itself puts there.
        ReleaseModelTables(Model());
        // A single function numbered 254 is enough to bring the table's count to 254, because the
        // slots below it exist but stay empty.
        if (c.existing) PutFunction(FunctionKind::WaterContent, c.existing, {{0, 0.3}});
        ImportedFunctions imported;
        ASSERT_EQ(ReadFunctionsFromDataFile(path_, FunctionKind::WaterContent, imported), 1);
        Sink().Clear();
        EXPECT_EQ(AppendImportedFunctions(Model().Functions(FunctionKind::WaterContent), imported, c.chosen),
                  -1);
        EXPECT_EQ(Model().Functions(FunctionKind::WaterContent).Count(),
                  static_cast<std::size_t>(c.existing));
        EXPECT_EQ(TakeShown(),
                  c.message ? std::vector<std::string>{Text(c.message)} : std::vector<std::string>{});
    }
}

// The result separates three outcomes: 0 when the file cannot be opened, -1 when the section is
// broken, and 1 when reading went well. A file without the wanted section also gives 1, with a
// count of 0 and no message, so callers must look at the count as well.
TEST_F(FunctionImportTest, ReadingReportsAMissingFileAndABrokenSectionAndFindsNoneWithoutOne) {
    struct Case {
        const char* what;
        std::string text;  // "" : no file at all
        int result;
        int count;
        std::string message;  // the start of the text shown, "" for none
    } cases[] = {
        {"no file", "", 0, 0, "Cannot open file."},
        {"no section", " FILEINFO\r\n PELLORA 5.20\r\n SFUNCTION 0\r\n", 1, 0, ""},
        {"other kinds only", " SFUNCTION 1\r\n 1 1 0 5 0 0 0 0\r\n wc\r\n -1 0.2\r\n", 1, 0, ""},
        {"a count beyond a byte", " KFUNCTION 300\r\n", -1, 0, "Cannot read file."},
        {"a truncated section",
         " KFUNCTION 2\r\n     1     2  +0.0000e+00  +5.0000e+00     0  +0.0000e+00"
         "  +0.0000e+00     0   1.0000e-05     0     0\r\n K\r\n -1 1e-5\r\n",
         -1, 0, "Cannot read file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer difference is the case's index, which gives each case its own file name. The
        // first case therefore finds no file left by another.
        const std::string path = folder_.File(std::string("case-") + std::to_string(&c - cases) + ".qnd");
        // Binary mode keeps the line ends exactly as written in the table. The temporary stream
        // closes at the end of the statement, so the text is complete on disk before it is read.
        if (!c.text.empty()) std::ofstream(path, std::ios::binary) << c.text;
        Sink().Clear();
        ImportedFunctions imported;
        EXPECT_EQ(ReadFunctionsFromDataFile(path, FunctionKind::Conductivity, imported), c.result);
        // After a failure nothing may be left to offer. The truncated case announces two functions
        // but holds the lines of one, and that one must not be counted.
        EXPECT_EQ(imported.Count(), c.count);
        const std::vector<std::string> shown = TakeShown();
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            // Searching backwards from position 0 can match only there, so this is a test for the
            // beginning of the text and leaves the rest of the message free.
            EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << shown[0];
        }
    }
}

// Titles, comments and descriptions are free text that comes ahead of the wanted section. If
// "SFUNCTION 2 based" were taken for the section's start, the reader would expect two functions
// and read the conductivity points as their records.
TEST_F(FunctionImportTest, ADescriptionOrTitleStartingWithAKeywordIsNotTakenForASection) {
    struct Case {
        const char* what;
        const char* title;
        const char* comments;
        const char* description;  // of the conductivity function, written before the water-content section
    } cases[] = {
        {"the wanted section's keyword in a description", "", "", "SFUNCTION 2 based"},
        {"the file info keyword in a description", "", "", "FILEINFO"},
        {"the wanted section's keyword in the title", "SFUNCTION 1", "", "K"},
        {"the wanted section's keyword in the comments", "", "SFUNCTION 3 sets", "K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Title and comments are written even when empty, so that the text of one case does not
        // carry over into the next.
        std::snprintf(Model().analysis.title, sizeof Model().analysis.title, "%s", c.title);
        std::snprintf(Model().analysis.comments, sizeof Model().analysis.comments, "%s", c.comments);
        WriteOtherFile(c.description);
        Sink().Clear();
        ImportedFunctions imported;
        EXPECT_EQ(ReadFunctionsFromDataFile(path_, FunctionKind::WaterContent, imported), 1);
        // Getting exactly the file's own three rows shows that reading started at the real
        // section.
        EXPECT_EQ(ImportChoiceRows(imported),
                  (std::vector<std::string>{"  1\tother 1", "  2\tother 2", "  5\tother 5"}));
        EXPECT_TRUE(TakeShown().empty());
    }
}
