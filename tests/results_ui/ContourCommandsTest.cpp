// Commands of the results window that reach other parts: those whose part is missing say so and
// change nothing; a warning during a reload behind another window is held back; the definition
// program's "Application closed." closes the window; F1 on a highlighted menu item opens its topic.

#include "results_ui/ContourWindowTestSupport.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>

#include "framework/MessageBox.h"
#include "platform/core/LinkTransport.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/Menus.h"
#include "results/ContourCommandIds.h"
#include "results/ui/ContourMessages.h"

using namespace pellora;
using namespace pellora::test;

namespace {

class ContourCommandsTest : public ContourWindowTest {
protected:
    // The windows opened again on a data file without results, with the reload run.
    bool CloseAndOpenOnUnsolvedFile() {
        folder_.Write("unsolved.qnd", "TITLE\nnone\n\n\n\n");
        ContourCommandLine line;
        line.dataFile = folder_.File("unsolved.qnd");
        Sink().Clear();
        if (!Reopen(line)) return false;
        return ProcessEventsUntil(
            [] { return !ContourApp().reloadInProgress && ContourApp().currentFileName.empty(); });
    }
    void TearDown() override {
        InstallForegroundTest(nullptr);
        TheContourCommandHooks() = ContourCommandHooks{};
        ContourWindowTest::TearDown();
    }
};

#ifndef NDEBUG
// A command whose part is not wired is a fault of our own code: it stops the test build at once
// instead of showing the user a message.
TEST_F(ContourCommandsTest, ACommandWhosePartIsNotWiredIsAWiringFault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_FALSE(OpenSolvedProblem(false).empty());
    TheContourCommandHooks().importPicture = nullptr;
    EXPECT_DEATH(Run(kImportPictureCommand), "Import Picture is not wired");
    TheContourCommandHooks().print = nullptr;
    EXPECT_DEATH(Run(kPrintCommand), "not wired to the part that carries it out");
}
#endif

TEST_F(ContourCommandsTest, ImportPictureWaitsForThePlacementAndKeepsTheToolInUse) {
    ASSERT_FALSE(OpenSolvedProblem(false).empty());
    // With the pictures part in place, Import Picture waits for the placement click and keeps the tool
    // in use to come back to.
    TheContourCommandHooks().importPicture = [] { return true; };
    ASSERT_TRUE(Run(kSketchCirclesCommand));
    ASSERT_TRUE(Run(kImportPictureCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::ImportPicture);
    EXPECT_EQ(ContourTools().previousMode, ContourTool::SketchCircles);
    EXPECT_TRUE(TheResultsModel().contourModified);
    EXPECT_FALSE(Enabled(kViewPicturesCommand));
    // Ending the placement returns to the tool in use before it.
    EndToolMode();
    EXPECT_EQ(ContourToolMode(), ContourTool::SketchCircles);
}

TEST_F(ContourCommandsTest, AWarningDuringAReloadBehindAnotherWindowIsHeldBack) {
    ASSERT_TRUE(Open());
    InstallForegroundTest([] { return false; });
    ContourApp().reloadInProgress = true;
    ShowStringMessage(0, 1043);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(ContourApp().pendingReload);
    ContourApp().reloadInProgress = false;
    ShowStringMessage(0, 1043);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Cannot open head file.");

    // A file of the command line that cannot be shown, opened behind another window: its message waits
    // for the window to come to the front, and the reload is repeated then.
    ASSERT_TRUE(CloseAndOpenOnUnsolvedFile());
    EXPECT_TRUE(Complaints().empty());
    EXPECT_TRUE(ContourApp().pendingReload);
    InstallForegroundTest([] { return true; });
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&Frame(), &activate);
    ASSERT_TRUE(ProcessEventsUntil([this] { return !Complaints().empty(); }));
    EXPECT_EQ(Complaints().front(), "Steady-state head file (.h00) not found.");
    EXPECT_FALSE(ContourApp().pendingReload);
    EXPECT_FALSE(ProblemOpen());
}

TEST_F(ContourCommandsTest, TheDefinitionProgramClosingClosesTheWindow) {
    std::mutex mutex;
    long long endpoint = 0;
    ServedEndpoint launcher([&](const LinkMessage& message) {
        std::lock_guard<std::mutex> lock(mutex);
        endpoint = message.wParam;
        return 0LL;
    });
    ContourCommandLine line;
    line.launcher = launcher.Id();
    ASSERT_TRUE(Open(line));
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return endpoint != 0;
    }));
    ASSERT_TRUE(PostLinkMessage(endpoint, RegisterLinkMessage("Application closed."), 0, 0));
    EXPECT_TRUE(ProcessEventsUntil([] { return TheContourFrame() == nullptr; }));
}

TEST_F(ContourCommandsTest, F1OnAHighlightedMenuItemOpensItsTopic) {
    ASSERT_TRUE(Open());
    QMenu* file = nullptr;
    for (QAction* top : Frame().Menu()->actions())
        if (top->menu() && top->text() == QStringLiteral("&File")) file = top->menu();
    ASSERT_NE(file, nullptr);
    for (QAction* action : file->actions())
        if (MenuItemCommand(action) == kOpenCommand) file->setActiveAction(action);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(file, &f1);
    EXPECT_NE(HelpWindowPage().find("31102.html"), std::string::npos) << HelpWindowPage();
    for (QAction* action : file->actions())
        if (MenuItemCommand(action) == kNewCommand) file->setActiveAction(action);
    QApplication::sendEvent(file, &f1);
    EXPECT_NE(HelpWindowPage().find("31100.html"), std::string::npos) << HelpWindowPage();
}

}  // namespace
