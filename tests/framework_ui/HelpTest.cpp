/*
 * Checks how a help topic or a dialog id becomes a page in the help window. Ids pass through the
 * hooks installed with InstallHelpTopicHooks, the topic names an html file in the help folder, and
 * a topic without a page falls back to index.html. The hooks and the window are shared by the
 * whole process, so the fixture clears the hooks before each test and closes the window after it.
 */
#include "framework/ui/Help.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "platform/qt/Dialog.h"
#include "platform/qt/HelpViewer.h"
#include "resources/StringResources.h"
#include "support/QtTestApplication.h"

using namespace pellora;

namespace {
// Covers three outcomes: 102 leads to a topic with a page, 21101 to one without, and other ids to
// 40000.
int SolverDialogTopic(int id) {
    return id == 102 ? 22102 : id == 21101 ? 21102 : 40000;
}
int SolverDefaultTopic() {
    return 22102;
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSolveStrings();
        InstallHelpTopicHooks({});
    }
    void TearDown() override {
        // Events are run after closing so that a window whose deletion is left to the event loop
        // does not reach the next test.
        CloseAllHelp();
        pellora::test::ProcessEvents();
    }
    std::string helpFolder =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help")).toStdString();
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink scope{sink};
};
}  // namespace

TEST_F(HelpTest, PagesComeFromTheFolderBesideTheProgramWhateverTheCurrentFolder) {
    QTemporaryDir elsewhere;
    QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    EXPECT_EQ(GetHelpFilePath(), helpFolder);
    ShowHelpContext(22102);
    // Restored before the fatal assertion below, which would leave the test early with the process
    // still in the temporary folder.
    QDir::setCurrent(previous);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindowPage(), helpFolder + "/22102.html");
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(HelpTest, DialogIdsMapThroughTheProgramsHooksAndUnknownTopicsShowTheContents) {
    InstallHelpTopicHooks({SolverDialogTopic, SolverDefaultTopic, nullptr});
    ShowHelpForId(102);
    EXPECT_EQ(HelpWindowPage(), helpFolder + "/22102.html");
    ShowHelpForId(21101);  // topic 21102 has no page
    EXPECT_EQ(HelpWindowPage(), helpFolder + "/index.html");
    ShowHelpContents();
    EXPECT_EQ(HelpWindowPage(), helpFolder + "/index.html");
    ShowDefaultHelpTopic();
    EXPECT_EQ(HelpWindowPage(), helpFolder + "/22102.html");

    InstallHelpTopicHooks({});
    ShowDefaultHelpTopic();  // no hook: the contents
    EXPECT_EQ(HelpWindowPage(), helpFolder + "/index.html");
    ShowHelpForId(22102);  // no hook: the id is the topic
    EXPECT_EQ(HelpWindowPage(), helpFolder + "/22102.html");
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(HelpTest, HelpOpenedFromADialogOutlivesItAndClosesWithTheProgram) {
    InstallHelpTopicHooks({SolverDialogTopic, SolverDefaultTopic, nullptr});
    DialogTemplate options;
    options.id = 102;
    options.caption = "Graph Options";
    options.cx = 100;
    options.cy = 60;
    options.style = {"caption", "sysmenu"};
    // The handler answers only the Help message, and passes the template id 102, which the hook
    // turns into topic 22102.
    Dialog* d = Dialog::Create(
        options, nullptr,
        [](Dialog& dialog, const DialogEvent& e) -> long long {
            if (e.message != DialogMessage::Help) return 0;
            ShowHelpForId(dialog.templateId());
            return 1;
        },
        DialogMode::Modeless);
    d->show();
    // The key goes straight to the dialog, so the test does not depend on which window has the
    // focus.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(d, &f1);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindowPage(), helpFolder + "/22102.html");
    // Events are run after the dialog is disposed of, so its destruction is complete before the
    // help window is checked. A help window owned by the dialog would be gone by then.
    d->dispose();
    pellora::test::ProcessEvents();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->isVisible());
    CloseAllHelp();
    pellora::test::ProcessEvents();
    EXPECT_EQ(HelpWindow(), nullptr);
}
