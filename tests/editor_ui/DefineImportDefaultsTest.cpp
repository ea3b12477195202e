// Save Default Settings and Import Data File run from their menu items: the page settings kept as the
// user's defaults come back with File New's first choice, and a sibling product's mesh becomes an
// untitled model while a file that cannot be read leaves the model as it was.

#include <QAction>

#include <gtest/gtest.h>

#include <string>

#include "drawing/PageDefaults.h"
#include "drawing/PageProfile.h"
#include "drawing/PageSettings.h"
#include "editor/ModelFiles.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// Fixture for the tests that drive the File menu through its actions. The page settings are one
// shared object that outlives a test, so a copy taken before the window opens is put back at the
// end; otherwise a spacing set here would carry over into later tests.
class DefineImportDefaultsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        page_ = ThePageSettings();
        ASSERT_FALSE(folder_.Path().empty());
        ASSERT_TRUE(Open());
    }
    // The base teardown runs first and the copy goes back last, so whatever closing the window
    // does to the page settings is overwritten too.
    void TearDown() override {
        DefineWindowTest::TearDown();
        ThePageSettings() = page_;
    }
    // Refreshes the commands first, because the enabled state tested next must reflect the model
    // as it is now. Returns false for a missing or disabled action and triggers nothing; true
    // means only that the action ran, not that the command succeeded.
    static bool Choose(int id) {
        TheDefineFrame()->RefreshCommands();
        QAction* action = Action(id);
        if (!action || !action->isEnabled()) return false;
        action->trigger();
        ProcessEvents();
        return true;
    }
    // File New with the New dialog's line `line` (0 the user's defaults, 1 the original settings).
    void NewWith(int line) {
        // The dialog's answer is registered before the command, as the dialog is shown while the
        // command runs. `seen` proves that it appeared: without that check, a File New that
        // skipped the dialog could pass unnoticed.
        bool seen = false;
        WhenDialogShows(
            IDD_NEW,
            [line](pellora::Dialog& dialog) {
                dialog.list(IDC_NEW_LIST).setCurrentIndex(line);
                dialog.sendCommand(pellora::IDOK);
            },
            &seen);
        Model().modified = 0;
        ASSERT_TRUE(Choose(ID_FILE_NEW));
        ASSERT_TRUE(seen);
    }
    // Import with the dialog's answer: `path` chosen with filter entry `filter`.
    void Import(const std::string& path, int filter) {
        // The third chooser serves Import; the open and save ones stay empty. It reports the
        // filter through its reference argument and returns the path, and it captures both by
        // value so that it holds no reference to this call's arguments.
        InstallDefineFileChoosers({{}, {}, [path, filter](int& chosen) {
                                       chosen = filter;
                                       return path;
                                   }});
        ASSERT_TRUE(Choose(ID_FILE_IMPORT));
    }
    // Counts the slots whose number is not zero, as the element array may also hold unused ones.
    static int UsedElements() {
        int count = 0;
        for (const DefineElement& e : Model().elements) count += e.number != 0;
        return count;
    }

    PageSettings page_;
    TempFolder folder_;
};

TEST(ImportKindTest, TheFilterEntryNamesTheReader) {
    // Entries 1 and 2 share reader 2, and entry 4 skips to reader 5. The values just outside the
    // list, 0 and 5, fall back to reader 2.
    struct Case {
        int filter;
        int kind;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 5}, {5, 2}};
    for (const Case& c : cases) EXPECT_EQ(ImportKindOfFilter(c.filter), c.kind) << "filter " << c.filter;
}

TEST_F(DefineImportDefaultsTest, SavedDefaultsComeBackWithTheFirstChoiceOfFileNew) {
    // A reference to the live settings, not a copy: the later assignment of 2.0 through `grid`
    // changes the page itself.
    GridSettings& grid = ThePageSettings().grid;
    grid.spacingX = 0.25f;
    grid.spacingY = 0.75f;
    ThePageSettings().view[ViewOption::NodeNumbers] = 1;
    ASSERT_TRUE(Choose(ID_FILE_SAVE_DEFAULTS));
    // Starts from the built-in settings, so the 0.25 found below must have come from the stored
    // defaults and not from the live page.
    PageSettings stored = BuiltInPageSettings();
    ASSERT_TRUE(LoadDefaultPageSettings(stored, *profile_));
    EXPECT_FLOAT_EQ(stored.grid.spacingX, 0.25f);
    EXPECT_EQ(stored.view[ViewOption::NodeNumbers], 1);

    // Moves the live page away from the saved values, so that 0.25 and 0.75 can reappear only if
    // File New loads them.
    grid.spacingX = grid.spacingY = 2.0f;
    ThePageSettings().view[ViewOption::NodeNumbers] = 0;
    NewWith(0);
    EXPECT_FLOAT_EQ(ThePageSettings().grid.spacingX, 0.25f);
    EXPECT_FLOAT_EQ(ThePageSettings().grid.spacingY, 0.75f);
    EXPECT_EQ(ThePageSettings().view[ViewOption::NodeNumbers], 1);

    NewWith(1);  // the original settings leave the saved ones aside
    EXPECT_FLOAT_EQ(ThePageSettings().grid.spacingX, BuiltInPageSettings().grid.spacingX);
    EXPECT_EQ(ThePageSettings().view[ViewOption::NodeNumbers],
              BuiltInPageSettings().view[ViewOption::NodeNumbers]);
}

TEST_F(DefineImportDefaultsTest, ASiblingMeshOfEveryFilterBecomesAnUntitledModel) {
    folder_.Write("mesh.dat",
                  " NODE 4\n   1 0.0 0.0\n   2 2.0 0.0\n   3 2.0 1.0\n   4 0.0 1.0\n"
                  " ANALYSIS\n   1 2\n ELEMENT 1\n   1 1 2 3 4 0 0 0 0 1 4 1.0\n");
    // The same text goes through readers 2, 2, 3 and 5. Starting a new problem each time keeps the
    // previous pass's four nodes from satisfying the checks.
    for (int filter = 1; filter <= 4; ++filter) {
        Model().modified = 0;
        NewProblem();
        Import(folder_.File("mesh.dat"), filter);
        EXPECT_EQ(Model().nodes.Count(), 4u) << "filter " << filter;
        // Index 1 is the second record, node number 2, whose x is 2.0 in the file.
        EXPECT_FLOAT_EQ(Model().nodes[1].x, 2.0f) << "filter " << filter;
        EXPECT_EQ(UsedElements(), 1) << "filter " << filter;
        EXPECT_EQ(Model().analysis.analysisView, kAxisymmetricView) << "filter " << filter;
        EXPECT_TRUE(Model().dataFilePath.empty()) << "filter " << filter;
        EXPECT_TRUE(TheDefineFrame()->windowTitle().contains("(untitled)")) << "filter " << filter;
        EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0) << "the import starts the history";
    }
}

// A sibling's page may give its model in centimetres, millimetres or inches, which this program's own
// page file does not hold: the import keeps the page's scales in the model's own unit, so that the
// model saved and opened again keeps its page and everything on it.
TEST_F(DefineImportDefaultsTest, AnImportedPageInAnotherUnitIsSavedAsOneThatOpensAgain) {
    folder_.Write("mesh.dat",
                  " NODE 4\n   1 0.0 0.0\n   2 2.0 0.0\n   3 2.0 1.0\n   4 0.0 1.0\n"
                  " ELEMENT 1\n   1 1 2 3 4 0 0 0 0 1 4 1.0\n");
    for (const char* unit : {"CM", "MM", "IN", "M"}) {
        SCOPED_TRACE(unit);
        // The page data lies beside the mesh under the same base name, and only the mesh is named
        // to Import. The sheet stays in inches; just the unit under ENGINEERING varies.
        folder_.Write("mesh.da2", std::string(" FILEINFO\n SIBLING 5.00\n PAGE\n IN\n  11.0 8.5\n  0.0 0.0\n"
                                              " ENGINEERING\n ") +
                                      unit + "\n  +1.0000e+02 +2.0000e+02 1\n");
        Model().modified = 0;
        NewProblem();
        Import(folder_.File("mesh.dat"), 1);
        ASSERT_EQ(Model().nodes.Count(), 4u);
        // The unit becomes metres but the numbers are not converted: 100 and 200 given in CM stay
        // 100 and 200.
        EXPECT_EQ(ThePageSettings().scale.unit, EngineeringUnit::Metres);
        EXPECT_FLOAT_EQ(ThePageSettings().scale.horizontalScale, 100.0f);
        EXPECT_FLOAT_EQ(ThePageSettings().scale.verticalScale, 200.0f);

        const std::string saved = folder_.File(std::string("saved-") + unit + ".qnd");
        InstallDefineFileChoosers({{}, [saved] { return saved; }});
        ASSERT_TRUE(Choose(ID_FILE_SAVE_AS));
        // Emptied after the save, so the count of zero below speaks for the reopening alone.
        sink_->Clear();
        Model().modified = 0;
        InstallDefineFileChoosers({[saved] { return saved; }, {}});
        ASSERT_TRUE(Choose(ID_FILE_OPEN));
        EXPECT_EQ(Model().dataFilePath, saved);
        EXPECT_EQ(sink_->Count(), 0u) << (sink_->Texts().empty() ? "" : sink_->Texts()[0]);
        EXPECT_FLOAT_EQ(ThePageSettings().scale.horizontalScale, 100.0f);
        EXPECT_FLOAT_EQ(ThePageSettings().scale.verticalScale, 200.0f);
    }
}

TEST_F(DefineImportDefaultsTest, AFileThatCannotBeImportedLeavesTheModelAsItWas) {
    // A good import first gives the state that each failure must preserve: two nodes, the second
    // at x = 2.0.
    folder_.Write("mesh.dat", " NODE 2\n   1 0.0 0.0\n   2 2.0 0.0\n");
    Import(folder_.File("mesh.dat"), 1);
    ASSERT_EQ(Model().nodes.Count(), 2u);

    struct Case {
        const char* name;
        const char* file;  // nullptr: a file that is not there
        const char* message;
    } cases[] = {
        {"node without coordinates", " NODE 3\n   1 0.0\n", "Line 2: A value is missing"},
        {"node number above the count", " NODE 2\n   1 0 0\n   3 0 0\n", "Line 3: A record number"},
        {"missing file", nullptr, "File does not exist."},
    };
    for (const Case& c : cases) {
        const std::string path = folder_.File(std::string("bad-") + c.name);
        if (c.file) folder_.Write("bad-" + std::string(c.name), c.file);
        sink_->Clear();
        Import(path, 2);
        EXPECT_EQ(Model().nodes.Count(), 2u) << c.name;
        EXPECT_FLOAT_EQ(Model().nodes[1].x, 2.0f) << c.name;
        EXPECT_TRUE(Model().dataFilePath.empty()) << c.name;
        bool told = false;
        for (const std::string& text : sink_->Texts())
            told = told || text.find(c.message) != std::string::npos;
        EXPECT_TRUE(told) << c.name;
    }
    // An empty path stands for a cancelled dialog, which must also leave the two nodes in place.
    Import("", 1);  // cancelled
    EXPECT_EQ(Model().nodes.Count(), 2u);
}

}  // namespace
