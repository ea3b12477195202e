// The Options, New and System Information dialogs of the definition program, driven by their ids.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/TempFolder.h"
#include "framework/TemplateFileList.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// Opens the Options, New and System Information dialogs by their menu commands and checks what
// they show and what OK or Cancel leaves behind. Each dialog is worked by a function registered
// before the command is sent, and that function ends by sending the button that closes it. The
// undo depth is global, so SetUp notes it and TearDown puts it back. The list of templates is also
// tested without a window, on a profile store held in memory.
class DefineDialogsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        builtIn_ = TheUndoRedo().GetLevel();
    }
    void TearDown() override {
        TheUndoRedo().SetLevel(builtIn_);
        DefineWindowTest::TearDown();
    }
    int builtIn_ = 0;
};

TEST_F(DefineDialogsTest, OptionsTakesTheTypedUndoDepthOnOkAndIgnoresABadOne) {
    struct Case {
        const char* typed;
        int button;
        int expected;
    } cases[] = {
        {"0", pellora::IDOK, 0},    // no undo at all
        {"25", pellora::IDOK, 25},  // typed and confirmed without leaving the edit
        {"-3", pellora::IDOK, 7},   // ignored: the previous depth stays
        {"many", pellora::IDOK, 7}, {"40", pellora::IDCANCEL, 7},  // Cancel changes nothing
    };
    for (const Case& c : cases) {
        // Each case starts from depth 7, so an expected 7 means that the typed text was not taken.
        TheUndoRedo().SetLevel(7);
        bool seen = false;
        WhenDialogShows(
            IDD_OPTIONS,
            [&c](pellora::Dialog& dialog) {
                EXPECT_EQ(dialog.edit(IDC_UNDO_LEVELS).text(), "7");
                dialog.edit(IDC_UNDO_LEVELS).setText(c.typed);
                // Ticked in the Cancel case as well, to show that Cancel drops this setting too.
                dialog.check(IDC_AUTO_EXIT_SOLVE).setChecked(true);
                dialog.sendCommand(c.button);
            },
            &seen);
        LaunchFlags().autoExitSolve = 0;
        DefineOnCmdMsg(ID_TOOLS_OPTIONS);
        ASSERT_TRUE(seen) << c.typed;
        EXPECT_EQ(TheUndoRedo().GetLevel(), c.expected) << c.typed;
        const bool ok = c.button == pellora::IDOK;
        EXPECT_EQ(LaunchFlags().autoExitSolve, ok ? 1 : 0) << c.typed;
        // -1 is the default given for a missing entry, so after Cancel it shows that nothing was
        // written.
        EXPECT_EQ(profile_->GetInt("Settings", "AutoExitSolve", -1), ok ? 1 : -1) << c.typed;
        // Puts back the value that reads like a missing entry; otherwise the Cancel case would
        // still find the 1 stored by the OK cases before it.
        profile_->WriteInt("Settings", "AutoExitSolve", -1);
    }
}

TEST(TemplateFileListTest, NewListsTheDefaultsThenTheTemplatesNewestFirst) {
    auto profile = std::make_shared<pellora::MemoryProfileStore>();
    // The store is global, so the previous one is kept and installed again at the end.
    auto previous = pellora::InstallProfileStore(profile);
    // Without templates the list has its two fixed lines only.
    EXPECT_EQ(NewDialogLines(LoadTemplateFiles(), "/work").size(), 2u);
    for (int k = 1; k <= 7; ++k) AddTemplateFile("/work/t" + std::to_string(k) + ".qnd");
    AddTemplateFile("/elsewhere/t3.qnd");
    AddTemplateFile("/work/t5.qnd");  // again: moves to the front, once
    // Six templates are kept. After t7 to t1, adding /elsewhere/t3 and then t5 again pushes out t1
    // and t2. Files in the working folder are listed without their path, which keeps the two t3
    // files apart.
    const std::vector<std::string> expected = {"User-Defined Default Settings",
                                               "PELLORA DEFINE Original Settings",
                                               "t5.qnd",
                                               "/elsewhere/t3.qnd",
                                               "t7.qnd",
                                               "t6.qnd",
                                               "t4.qnd",
                                               "t3.qnd"};
    EXPECT_EQ(NewDialogLines(LoadTemplateFiles(), "/work"), expected);
    pellora::InstallProfileStore(previous);
}

TEST_F(DefineDialogsTest, NewOffersTheDefaultsAndATemplateOpensUntitled) {
    TempFolder folder;
    const std::string example = std::string(PELLORA_EXAMPLES) + "/embankment.qnd";
    AddTemplateFile(example);
    bool seen = false;
    std::vector<std::string> lines;
    WhenDialogShows(
        IDD_NEW,
        [&lines](pellora::Dialog& dialog) {
            lines = dialog.list(IDC_NEW_LIST).items();
            EXPECT_EQ(dialog.list(IDC_NEW_LIST).currentIndex(), 0);
            dialog.list(IDC_NEW_LIST).setCurrentIndex(2);
            dialog.sendCommand(pellora::IDOK);
        },
        &seen);
    DefineOnCmdMsg(ID_FILE_NEW);
    ASSERT_TRUE(seen);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "User-Defined Default Settings");
    EXPECT_GT(Model().nodes.Count(), 0u);
    // The model comes from the template but does not take its path, so it counts as not yet saved.
    EXPECT_TRUE(Model().dataFilePath.empty());
    EXPECT_TRUE(TheDefineFrame()->windowTitle().contains("(untitled)"));

    // This time OK is sent on the line selected at the start, the defaults, which must clear the
    // template's nodes.
    WhenDialogShows(
        IDD_NEW, [](pellora::Dialog& dialog) { dialog.sendCommand(pellora::IDOK); }, &seen);
    DefineOnCmdMsg(ID_FILE_NEW);
    ASSERT_TRUE(seen);
    EXPECT_EQ(Model().nodes.Count(), 0u);
}

TEST_F(DefineDialogsTest, SystemInformationNamesTheMachine) {
    bool seen = false;
    std::vector<std::string> lines;
    WhenDialogShows(
        IDD_SYSTEM_INFORMATION,
        [&lines](pellora::Dialog& dialog) {
            lines = dialog.list(IDC_SYSTEM_LIST).items();
            dialog.sendCommand(pellora::IDOK);
        },
        &seen);
    DefineOnCmdMsg(ID_HELP_SYSTEM_INFO);
    ASSERT_TRUE(seen);
    ASSERT_FALSE(lines.empty());
    // Every line is a label and a value with a tab between them.
    for (const std::string& line : lines) EXPECT_NE(line.find('\t'), std::string::npos) << line;
    // rfind from position 0 tests the start of the line only, so the text after \"Linux\" may
    // differ from machine to machine.
    EXPECT_EQ(lines.front().rfind(" Operating System:\tLinux", 0), 0u) << lines.front();
}

}  // namespace
