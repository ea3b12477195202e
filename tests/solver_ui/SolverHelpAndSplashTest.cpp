// The solver's help (the topic of each dialog and menu command, F1 on its windows, dialogs and menus)
// and its start-up picture.

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <thread>

#include "framework/TempFolder.h"
#include "framework/ui/Help.h"
#include "framework/ui/Splash.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/ImageResources.h"
#include "platform/qt/Menus.h"
#include "resources/StringResources.h"
#include "solver/ui/InitialConditionDialogs.h"
#include "solver/ui/SolverCommands.h"
#include "solver/ui/SolverHelp.h"
#include "solver/ui/SolverWindow.h"
#include "support/LinkTestFolder.h"
#include "support/QtTestApplication.h"

using namespace std::chrono_literals;
using namespace pellora::test;

namespace {

// Checks which help page the solver shows for a dialog, a command or an F1 press, that those pages
// exist and link only to one another, and when the start-up picture appears. The first two tests
// need no window: they call the topic functions and read the page files. The others use a fixture
// that opens the solver's windows, sends key events straight to a widget and compares the help
// window's page with a path under GetHelpFilePath(). The help window, the solver's windows and the
// splash's command-line flag are shared by the whole process, so the fixture puts them back after
// each test.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(PELLORA_FIXTURES) + "/solver/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PressF1(QWidget* widget) {
    // sendEvent delivers the key before it returns and needs no keyboard focus, so callers can
    // check the help page on the very next line.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &f1);
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    return ProcessEventsUntil(done, limit);
}

TEST(SolverHelpTopicsTest, DialogsAndCommandsMapToTheirTopics) {
    struct Case {
        int id, topic;
    };
    // The last three rows, 0 among them, pin the fallback: a dialog without a topic of its own
    // gets 40000.
    const Case dialogs[] = {{102, 22102},   {104, 104},   {108, 21102}, {21101, 21102},
                            {21102, 21102}, {103, 40000}, {110, 40000}, {0, 40000}};
    for (const Case& c : dialogs) EXPECT_EQ(DialogHelpTopic(c.id), c.topic) << c.id;
    // Commands fall back to 40000 as well, which is not the default topic checked below: 21300 is
    // what 109, 112, 113 and 40001 map to.
    const Case commands[] = {{100, 22101}, {121, 22101}, {22000, 22101}, {102, 21100}, {110, 21100},
                             {105, 21102}, {109, 21300}, {112, 21300},   {113, 21300}, {40001, 21300},
                             {125, 22102}, {106, 40000}, {124, 40000},   {120, 40000}, {0, 40000}};
    for (const Case& c : commands) EXPECT_EQ(CommandHelpTopic(c.id), c.topic) << c.id;
    EXPECT_EQ(DefaultSolverHelpTopic(), 21300);
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every topic the solver's help can ask for: the topics of all dialog and command ids, and the
// default topic. The pages lie beside the test program as they lie beside the solver.
TEST(SolverHelpPagesTest, EveryTopicTheSolverCanAskForHasAPageAndEveryLinkLeadsToOne) {
    std::set<int> topics = {DefaultSolverHelpTopic()};
    // Asking both functions about every 16-bit id, instead of keeping a list here, means that a
    // newly mapped topic needs its page without a change to this test.
    for (int id = 0; id <= 0xFFFF; ++id) {
        topics.insert(DialogHelpTopic(id));
        topics.insert(CommandHelpTopic(id));
    }
    // The contents page has no topic number, so the scan cannot find it and it is put in by hand.
    std::set<std::string> pages = {"index.html"};
    for (int topic : topics) pages.insert(std::to_string(topic) + ".html");

    const std::string folder = GetHelpFilePath();
    // Only double-quoted href values are seen, and those of any tag, not just of anchors.
    const std::regex title("<title>[^<]+</title>"), link("href=\"([^\"]+)\"");
    std::set<std::string> linked;
    for (const std::string& page : pages) {
        const std::string text = FileText(folder + "/" + page);
        // FileText gives an empty string for a file that cannot be opened, so a missing page and
        // an empty one both end the test here.
        ASSERT_FALSE(text.empty()) << page << " is missing";
        EXPECT_TRUE(std::regex_search(text, title)) << page << " has no title";
        for (auto m = std::sregex_iterator(text.begin(), text.end(), link); m != std::sregex_iterator(); ++m)
            linked.insert((*m)[1]);
    }
    // Targets are compared as whole strings with the page names, so "21300.html" passes but
    // "21300.html#top", a style sheet or an outside address would fail.
    for (const std::string& target : linked) EXPECT_TRUE(pages.count(target)) << "a link leads to " << target;
}

class SolverHelpAndSplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSolveStrings();
        ASSERT_TRUE(InstallSolveDialogs());
        InstallHelpTopicHooks({});
        folder.Write("cover.qnd", Fixture("transient_climate.qnd"));
    }
    void TearDown() override {
        CloseAllHelp();
        CloseSolverWindows();
        // The splash test sets this to false, and a failed ASSERT there would leave it so;
        // TearDown runs even then.
        SetSplashCommandLineHasArguments(true);
        InstallHelpTopicHooks({});
    }

    std::string Page(const char* name) { return GetHelpFilePath() + "/" + name; }

    pellora::test::ScopedLinkFolder linkFolder;
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    // Must stay below sink, which it is built from. Members are destroyed only after TearDown, so
    // the windows close while the sink and the folders still exist.
    pellora::ScopedMessageSink scopedSink{sink};
    TempFolder folder;
};

TEST_F(SolverHelpAndSplashTest, F1ShowsTheTopicOfTheDialogOrHighlightedCommandAndTheContentsElsewhere) {
    // Keeps the start-up picture away while the windows open.
    SetSplashCommandLineHasArguments(true);
    ASSERT_TRUE(OpenSolverWindows());
    ASSERT_EQ(OpenChosenDataFile(folder.File("cover.qnd")), 1);
    QWidget* main = TheSolverApplication().mainWindow;

    // The run dialog leads to the contents page, unlike the dialogs below, which have topics of
    // their own.
    PressF1(TheSolverApplication().runDialog);
    EXPECT_EQ(pellora::HelpWindowPage(), Page("index.html"));

    struct DialogCase {
        std::function<pellora::Dialog*()> create;
        const char* page;
    };
    const DialogCase dialogs[] = {
        {[&] { return CreateStartTimeDialog(main); }, "104.html"},
        {[&] { return CreateOpenInitialConditionsDialog(main); }, "21102.html"},
    };
    for (const DialogCase& c : dialogs) {
        CloseAllHelp();
        QPointer<pellora::Dialog> dialog = c.create();
        ASSERT_TRUE(dialog);
        PressF1(dialog);
        EXPECT_EQ(pellora::HelpWindowPage(), Page(c.page));
        dialog->dispose();
    }
    // Needed here above all: the last dialog case left 21102.html showing, the very page expected
    // next, so without this the check would pass even if F1 did nothing.
    CloseAllHelp();
    {
        CInitialConditionFileDialog chooser(main, {"Open Initial Conditions", "Head Files (*.qh*)|*.qh*|", 'h'});
        PressF1(&chooser);
        EXPECT_EQ(pellora::HelpWindowPage(), Page("21102.html"));
    }

    // F1 on a menu: the highlighted command's topic, or the contents when none is highlighted.
    QMenuBar* bar = TheSolverApplication().mainWindow->Menu();
    QMenu* file = bar->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    struct MenuCase {
        int command;
        const char* page;
    };
    for (const MenuCase& c :
         {MenuCase{kNewCommand, "21100.html"}, MenuCase{kOpenDataFileCommand, "21102.html"},
          MenuCase{kStartTimeCommand, "40000.html"}, MenuCase{0, "index.html"}}) {
        CloseAllHelp();
        file->popup(QPoint(0, 0));
        QAction* item = nullptr;
        // For command 0 the item stays null, and setting a null active action leaves nothing
        // highlighted. A command absent from the menu ends the same way, and its case then fails
        // because the contents page shows instead of its topic.
        for (QAction* action : file->actions())
            if (c.command != 0 && pellora::MenuItemCommand(action) == c.command) item = action;
        file->setActiveAction(item);
        PressF1(file);
        EXPECT_EQ(pellora::HelpWindowPage(), Page(c.page)) << c.command;
        file->hide();
    }

    // The Help menu's commands.
    ASSERT_TRUE(pellora::TriggerMenuItem(bar, kUsingHelpCommand));
    // The order of the two commands matters: the last menu case left index.html showing, so Help
    // Topics tried first would be satisfied at once. Going to 21300.html makes each command change
    // the page.
    ASSERT_TRUE(WaitFor([&] { return pellora::HelpWindowPage() == Page("21300.html"); }));
    ASSERT_TRUE(pellora::TriggerMenuItem(bar, kHelpTopicsCommand));
    ASSERT_TRUE(WaitFor([&] { return pellora::HelpWindowPage() == Page("index.html"); }));
    EXPECT_EQ(sink->Count(), 0u);

    // The help window outlives the dialogs and closes with the program.
    CloseSolverWindows();
    EXPECT_EQ(pellora::HelpWindow(), nullptr);
}

TEST_F(SolverHelpAndSplashTest, SplashShowsTheSolversPictureDuringStartUpOnlyWithoutAFileToOpen) {
    const QImage picture = pellora::LoadImageResource(kSolverSplashBitmap);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.depth(), 24);  // shown without a palette
    EXPECT_GE(picture.width(), 200);

    SetSplashCommandLineHasArguments(false);
    ASSERT_TRUE(OpenSolverWindows());
    // A QPointer turns null if the splash is deleted, which lets the checks after its close accept
    // a window that is either hidden or gone.
    QPointer<QWidget> splash = SplashWindow();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    // One pixel of border on each side: a picture of 300 by 200 would give a window of 302 by 202.
    EXPECT_EQ(splash->size(), picture.size() + QSize(2, 2));  // the picture in a thin border
    EXPECT_EQ(splash->parentWidget(), TheSolverApplication().mainWindow);

    // The close at the end of start-up waits for the short display after it.
    ShowSplash(TheSolverApplication().mainWindow, kSolverSplashBitmap, 5);
    // Checked before any further events are processed; the wait on the next line is what lets the
    // close happen.
    EXPECT_TRUE(splash && splash->isVisible());
    EXPECT_TRUE(WaitFor([&] { return !splash || !splash->isVisible(); }, 3s));
    EXPECT_EQ(SplashWindow(), nullptr);
    CloseSolverWindows();

    // Started with a file to open: no picture.
    SetSplashCommandLineHasArguments(true);
    // The windows were closed just above, so this is a second complete start-up, which differs
    // from the first only in the flag.
    ASSERT_TRUE(OpenSolverWindows());
    EXPECT_EQ(SplashWindow(), nullptr);
}

}  // namespace
