// A program's frame: its menu with shortcuts and its tool bar from the resource file, every command
// through the command table (asked for its state when a menu shows), the recent-file list, the
// window's placement in the profile, and closing refused while the program says so.

#include "platform/qt/Frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ProfileStore.h"
#include "platform/qt/ImageResources.h"
#include "platform/qt/Menus.h"
#include "platform/qt/SavedPlacement.h"
#include "support/QtTestApplication.h"

using namespace pellora;
using pellora::test::ProcessEvents;

namespace {

constexpr const char* kFrameResources = R"JSON({
  "menus": [
    { "name": "FRAMETEST",
      "items": [
        { "text": "&File", "items": [
            { "text": "&New", "id": 301, "shortcut": "Ctrl+N" },
            { "text": "&Open...", "id": 302, "shortcut": "Ctrl+O" },
            { "separator": true },
            { "text": "E&xit", "id": 303 } ] },
        { "text": "&View", "items": [
            { "text": "&Grid", "id": 304, "shortcut": "F7" },
            { "text": "&Legend", "id": 305 } ] } ] } ],
  "toolbars": [
    { "name": "Main", "items": [
        { "id": 301, "image": "FRAMETEST_NEW", "tip": "New" },
        { "id": 302, "image": "FRAMETEST_OPEN", "tip": "Open" },
        { "separator": true },
        { "id": 304, "image": "FRAMETEST_GRID", "tip": "Grid" } ] } ]
})JSON";

QAction* ActionOf(QWidget* owner, int command) {
    for (QAction* action : owner->findChildren<QAction*>())
        if (MenuItemCommand(action) == command) return action;
    return nullptr;
}

QMenu* Popup(QMenuBar* bar, int index) {
    return bar->actions()[index]->menu();
}

class FrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(InstallResourceDocument(kFrameResources));
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        for (const char* name : {"FRAMETEST_NEW", "FRAMETEST_OPEN", "FRAMETEST_GRID"})
            RegisterImageResource(QString::fromLatin1(name), picture);
    }
    void SetUp() override { previous_ = InstallProfileStore(profile); }
    void TearDown() override {
        InstallProfileStore(previous_);
        ProcessEvents();
    }

    std::shared_ptr<MemoryProfileStore> profile = std::make_shared<MemoryProfileStore>();

private:
    std::shared_ptr<ProfileStore> previous_;
};

}  // namespace

// Enabled and checked states come from the table each time a menu drops down (and at every Refresh for
// the tool bar); a shortcut that arrives while its command's test says no does nothing.
TEST_F(FrameTest, CommandsRunThroughTheTableAndAreAskedForTheirStateWhenShown) {
    Frame frame("");
    bool loaded = false, grid = false;
    std::vector<int> ran;
    CommandTable& table = frame.Commands();
    table.Add(301, [&] { ran.push_back(301); });
    table.Add(
        302, [&] { ran.push_back(302); }, [&] { return !loaded; });
    table.Add(
        304, [&] { grid = !grid; }, [&] { return loaded; }, [&] { return grid; });
    QMenuBar* bar = frame.InstallMenu("FRAMETEST");
    ASSERT_NE(bar, nullptr);
    QToolBar* tools = frame.InstallToolBar("Main");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(frame.InstallMenu("NO_SUCH_MENU"), nullptr);

    // The shortcuts are those of the resource file.
    EXPECT_EQ(ActionOf(bar, 301)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(ActionOf(bar, 304)->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_TRUE(ActionOf(bar, 303)->shortcut().isEmpty());
    // The tool bar's buttons send the same commands, with their tips and pictures.
    ASSERT_EQ(tools->actions().size(), 4);
    EXPECT_EQ(tools->actions()[1]->toolTip(), QStringLiteral("Open"));
    EXPECT_FALSE(tools->actions()[1]->icon().isNull());
    EXPECT_TRUE(tools->actions()[2]->isSeparator());

    emit Popup(bar, 0)->aboutToShow();
    emit Popup(bar, 1)->aboutToShow();
    EXPECT_TRUE(IsMenuItemEnabled(bar, 302));
    EXPECT_FALSE(IsMenuItemEnabled(bar, 304));
    // An item that no command answers is grey rather than dead.
    EXPECT_FALSE(IsMenuItemEnabled(bar, 303));
    EXPECT_FALSE(IsMenuItemEnabled(bar, 305));
    EXPECT_TRUE(TriggerMenuItem(bar, 302));
    tools->actions()[0]->trigger();
    EXPECT_EQ(ran, (std::vector<int>{302, 301}));

    // The state changes: the open menu is stale until it shows again, but a shortcut meanwhile is refused.
    loaded = true;
    ActionOf(bar, 302)->trigger();
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_FALSE(table.Execute(302));
    EXPECT_FALSE(table.Execute(999));
    emit Popup(bar, 0)->aboutToShow();
    emit Popup(bar, 1)->aboutToShow();
    EXPECT_FALSE(IsMenuItemEnabled(bar, 302));
    EXPECT_TRUE(IsMenuItemEnabled(bar, 304));
    EXPECT_TRUE(tools->actions()[1]->isEnabled());  // the tool bar waits for a Refresh
    frame.RefreshCommands();
    EXPECT_FALSE(tools->actions()[1]->isEnabled());
    EXPECT_TRUE(tools->actions()[3]->isEnabled());

    // A checked test puts the check mark on the item and the tool button.
    EXPECT_TRUE(TriggerMenuItem(bar, 304));
    EXPECT_TRUE(grid);
    emit Popup(bar, 1)->aboutToShow();
    EXPECT_TRUE(ActionOf(bar, 304)->isChecked());
    frame.RefreshCommands();
    EXPECT_TRUE(tools->actions()[3]->isChecked());
    table.Execute(304);
    frame.RefreshCommands();
    EXPECT_FALSE(ActionOf(bar, 304)->isChecked());
}

TEST_F(FrameTest, TheRecentFileListKeepsTheNewestFilesInTheMenuAndTheProfile) {
    Frame frame("");
    frame.InstallMenu("FRAMETEST");
    std::vector<std::string> opened;
    RecentFiles* recent =
        frame.InstallRecentFiles(301, 900, 4, [&](const std::string& path) { opened.push_back(path); });
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->Files().empty());
    for (const char* path : {"/m/a.qnd", "/m/b.qnd", "/m/c.qnd", "/m/d.qnd", "/m/e.qnd", "/m/B.QND"})
        recent->Add(path);
    // Newest first, one entry per file whatever its case, at most four.
    const std::vector<std::string> expected = {"/m/B.QND", "/m/e.qnd", "/m/d.qnd", "/m/c.qnd"};
    EXPECT_EQ(recent->Files(), expected);
    EXPECT_EQ(recent->PathOf(901), "/m/e.qnd");
    EXPECT_EQ(recent->PathOf(904), "");
    EXPECT_EQ(profile->GetString("Recent Files", "File1", ""), "/m/B.QND");

    // At the end of the File menu, numbered, after a separator.
    QMenu* file = Popup(frame.Menu(), 0);
    const QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 4 + 1 + 4);
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[5]->text(), QStringLiteral("&1 /m/B.QND"));
    items[6]->trigger();
    EXPECT_EQ(opened, std::vector<std::string>{"/m/e.qnd"});

    // A file that could not be opened leaves the list; the next run of the program finds the list again.
    recent->Remove("/m/d.qnd");
    EXPECT_EQ(Popup(frame.Menu(), 0)->actions().size(), 4 + 1 + 3);
    RecentFiles again(900, 4);
    again.Load();
    EXPECT_EQ(again.Files(), (std::vector<std::string>{"/m/B.QND", "/m/e.qnd", "/m/c.qnd"}));
    EXPECT_FALSE(again.Choose(0));  // shown nowhere, it opens nothing
}

TEST_F(FrameTest, TheWindowOpensWhereItWasLeftWhenAScreenStillShowsThatPlace) {
    const QRect left(60, 40, 420, 300);
    {
        Frame frame("Test frame");
        frame.show();
        frame.resize(left.size());
        frame.move(left.topLeft());
        ProcessEvents();
        EXPECT_TRUE(frame.close());  // saved as it closes
    }
    EXPECT_EQ(profile->GetString("Windows", "Test frame", ""), "60,40,420,300");
    Frame again("Test frame");
    EXPECT_TRUE(again.RestorePlacement());
    EXPECT_EQ(QRect(again.pos(), again.size()), left);

    // Saved values that are damaged, or that no screen shows, are not used.
    for (const char* saved :
         {"garbage", "1,2,3", "10,10,-5,100", "10,10,100,100,7", "-90000,-90000,300,200"}) {
        profile->WriteString("Windows", "Test frame", saved);
        Frame frame("Test frame");
        const QRect before(frame.pos(), frame.size());
        EXPECT_FALSE(frame.RestorePlacement()) << saved;
        EXPECT_EQ(QRect(frame.pos(), frame.size()), before) << saved;
    }
    Frame none("");
    EXPECT_FALSE(none.RestorePlacement());
}

TEST(FitInside, AWindowIsCutToTheScreenAndMovedOntoIt) {
    const QRect screen(0, 20, 800, 580);
    struct Case {
        QRect window, fitted;
    } cases[] = {
        {{10, 30, 300, 200}, {10, 30, 300, 200}},      // inside: as it was
        {{0, 20, 800, 580}, {0, 20, 800, 580}},        // exactly the screen
        {{700, 500, 300, 200}, {500, 400, 300, 200}},  // off the bottom right: moved back
        {{-50, 0, 300, 200}, {0, 20, 300, 200}},       // off the top left
        {{100, 50, 1600, 1160}, {0, 20, 800, 580}},    // larger: cut and moved
        {{100, 50, 300, 900}, {100, 20, 300, 580}},    // taller only
    };
    for (const Case& c : cases) EXPECT_EQ(FitInside(c.window, screen), c.fitted) << c.window.x();
    const QRect window(5, 5, 3000, 3000);
    EXPECT_EQ(FitInside(window, QRect()), window);  // no screen to fit
}

TEST_F(FrameTest, ClosingIsRefusedWhileTheProgramSaysItIsBusy) {
    Frame frame("Busy frame");
    bool busy = true;
    int closings = 0;
    frame.SetCloseGuard([&] { return !busy; });
    frame.SetCloseHandler([&] { ++closings; });
    frame.show();
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(closings, 0);
    EXPECT_EQ(profile->GetString("Windows", "Busy frame", ""), "");  // nothing saved for a refusal
    busy = false;
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(closings, 1);
}
