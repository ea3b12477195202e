// Pictures of the main window, its menus and its dialogs, left in the test's output folder to be
// looked at (at any scale the environment sets).

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// One test drives a live window loaded with an example model: it grabs the window, then its
// drop-down menus, then the dialogs its commands open. The pictures are not compared with
// anything; the checks are that they could be saved, that the menu count holds and that each
// listed command brought up its dialog.
class DefineScreensTest : public DefineWindowTest {};

// The "menu-" prefix used below keeps a menu's picture from overwriting that of a dialog with the
// same name.
std::string Output(const std::string& name) {
    return std::string(PELLORA_TEST_OUTPUT) + "/define-" + name + ".png";
}

TEST_F(DefineScreensTest, TheWindowItsMenusAndDialogsAreDrawn) {
    ASSERT_TRUE(Open(std::string(PELLORA_EXAMPLES) + "/embankment.qnd"));
    CMainFrame* frame = TheDefineFrame();
    frame->resize(1100, 720);
    ProcessEvents();
    frame->OnIdle();
    const QPixmap window = frame->grab();
    EXPECT_FALSE(window.isNull());
    EXPECT_TRUE(window.save(QString::fromStdString(Output("window"))));
    int menus = 0;
    for (QAction* action : frame->menuBar()->actions()) {
        QMenu* menu = action->menu();
        if (!menu) continue;
        // popup() returns at once, where exec() would block before the grab.
        menu->popup(frame->mapToGlobal(QPoint(0, 0)));
        ProcessEvents();
        // The ampersand marks the shortcut letter, so "&File" gives define-menu-file.png; text()
        // returns a copy, so the action keeps its own.
        const std::string name = action->text().remove('&').toLower().toStdString();
        EXPECT_TRUE(menu->grab().save(QString::fromStdString(Output("menu-" + name)))) << name;
        menu->hide();
        ++menus;
    }
    // Menu bar entries without a drop-down are not counted; adding or removing a menu changes this
    // number.
    EXPECT_EQ(menus, 10);
    struct Shot {
        int command;
        int dialog;
        const char* name;
    } shots[] = {{ID_FILE_NEW, IDD_NEW, "new"},
                 {ID_TOOLS_OPTIONS, IDD_OPTIONS, "options"},
                 {ID_HELP_SYSTEM_INFO, IDD_SYSTEM_INFORMATION, "system-information"},
                 {ID_SET_ZOOM, IDD_ZOOM, "zoom"},
                 {ID_SET_GRID, IDD_GRID, "grid"},
                 {ID_VIEW_PREFERENCES, IDD_PREFERENCES, "preferences"},
                 {ID_SET_PAGE, IDD_PAGE, "page"},
                 {ID_SET_SCALE, IDD_SCALE, "scale"}};
    for (const Shot& shot : shots) {
        bool seen = false;
        // Set up before the command is sent, as the handler takes the picture and then cancels the
        // dialog.
        WhenDialogShows(
            shot.dialog,
            [&shot](pellora::Dialog& dialog) {
                EXPECT_TRUE(dialog.savePng(Output(shot.name))) << shot.name;
                dialog.sendCommand(pellora::IDCANCEL);
            },
            &seen);
        DefineOnCmdMsg(shot.command);
        // Without this, a command that opened nothing would pass, since the handler's own check
        // would not run.
        EXPECT_TRUE(seen) << shot.name;
    }
}

}  // namespace
