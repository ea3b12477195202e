// The definition program's start-up and shutdown: the command line's file, the undo depth of the
// profile, the menus and bars with the commands not built yet disabled, the status-bar prompt and the
// help pages of every topic.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/DefineCommandSet.h"
#include "editor/DefineHelpTopics.h"
#include "editor/InteractionMode.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefineMain.h"
#include "framework/ui/BarHelpMode.h"
#include "framework/ui/Help.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/Menus.h"
#include "resources/StringResources.h"
#include "resources/define/DefineIds.h"
#include "support/QtTestApplication.h"

using namespace pellora::test;

namespace {

class DefineStartupTest : public DefineWindowTest {};

TEST_F(DefineStartupTest, AQuotedCommandLineFileIsOpenedAfterStartUp) {
    const std::string path = PELLORA_EXAMPLES "/embankment.qnd";
    EXPECT_EQ(ParseDefineCommandLine({"Pellora1", "\"" + path + "\""}, "/elsewhere"), path);
    EXPECT_EQ(ParseDefineCommandLine({"Pellora1"}, "/elsewhere"), "");
    ASSERT_TRUE(Open(ParseDefineCommandLine({"Pellora1", "\"" + path + "\""}, "/elsewhere")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Model().dataFilePath == path; }));
    EXPECT_GT(Model().nodes.Count(), 0u);
    EXPECT_EQ(Model().modified, 0);
    EXPECT_TRUE(TheDefineFrame()->windowTitle().contains("embankment.qnd"));
    // The example's page file is read with it: no notice.
    EXPECT_EQ(sink_->Texts(), std::vector<std::string>{});
}

// The name goes into the recent files, which a later run started in another folder opens.
TEST(DefineCommandLine, ARelativeFileIsTakenFromTheCurrentFolder) {
    struct Case {
        std::vector<std::string> arguments;
        const char* folder;
        const char* file;
    } cases[] = {
        {{"Pellora1", "dam.qnz"}, "/work/here", "/work/here/dam.qnz"},
        {{"Pellora1", "models/dam.qnz"}, "/work/here/", "/work/here/models/dam.qnz"},
        {{"Pellora1", "\"my models/dam 2.qnz\""}, "/work/here", "/work/here/my models/dam 2.qnz"},
        {{"Pellora1", "dam.qnz"}, "/", "/dam.qnz"},
        {{"Pellora1", "./dam.qnz"}, "/work/here", "/work/here/dam.qnz"},
        {{"Pellora1", "../there/./dam.qnz"}, "/work/here", "/work/there/dam.qnz"},
        {{"Pellora1", "/data/dam.qnz"}, "/work/here", "/data/dam.qnz"},
        {{"Pellora1", "\"/a b/dam.qnd\""}, "/work/here", "/a b/dam.qnd"},
        {{"Pellora1", "\"\""}, "/work/here", ""},
        {{"Pellora1"}, "/work/here", ""},
    };
    for (const Case& c : cases) {
        const std::string shown = c.arguments.size() > 1 ? c.arguments[1] : "(none)";
        EXPECT_EQ(ParseDefineCommandLine(c.arguments, c.folder), c.file) << shown << " in " << c.folder;
    }
}

TEST_F(DefineStartupTest, WithoutAFileTheModelIsUntitled) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Model().dataFilePath.empty());
    EXPECT_TRUE(TheDefineFrame()->windowTitle().contains("(untitled)"));
}

TEST_F(DefineStartupTest, TheUndoDepthComesFromTheProfileAndGoesBackAtExit) {
    const int builtIn = TheUndoRedo().GetLevel();
    struct Case {
        bool stored;
        int value;
        int expected;
    } cases[] = {{false, 0, builtIn}, {true, 0, 0}, {true, 3, 3}};
    for (const Case& c : cases) {
        profile_ = std::make_shared<pellora::MemoryProfileStore>();
        pellora::InstallProfileStore(profile_);
        TheUndoRedo().SetLevel(builtIn);
        if (c.stored) profile_->WriteInt("Settings", "UndoRedoLevel", c.value);
        ASSERT_TRUE(Open());
        EXPECT_EQ(TheUndoRedo().GetLevel(), c.expected) << "stored " << c.stored << " value " << c.value;
        TheUndoRedo().SetLevel(c.expected + 4);  // as the Options dialog would
        CloseDefineWindows();
        ProcessEvents();
        EXPECT_EQ(profile_->GetInt("Settings", "UndoRedoLevel", -1), c.expected + 4);
    }
    TheUndoRedo().SetLevel(builtIn);
}

// The closed window takes its children along, the link's notifier among them; the program's closing
// afterwards must not free them again.
TEST_F(DefineStartupTest, ClosingTheWindowAndThenTheProgramFreesEverythingOnce) {
    ASSERT_TRUE(Open());
    const QPointer<CMainFrame> frame = TheDefineFrame();
    ASSERT_TRUE(frame->close());
    ProcessEvents();
    ASSERT_TRUE(frame.isNull());
    CloseDefineWindows();
    EXPECT_EQ(TheDefineFrame(), nullptr);
    EXPECT_FALSE(TheDefineApplication().link.endpoint);
}

TEST_F(DefineStartupTest, EveryCommandOfTheMenusAndBarsIsBuilt) {
    ASSERT_TRUE(Open());
    TheDefineFrame()->RefreshCommands();
    const QList<QAction*> actions = TheDefineFrame()->findChildren<QAction*>();
    int commands = 0;
    for (QAction* action : actions) {
        const int id = pellora::MenuItemCommand(action);
        if (id <= 0 || id == ID_VIEW_TOOLBARS) continue;  // separators, submenus and the frame's own
        ++commands;
        EXPECT_TRUE(IsDefineCommandBuilt(id)) << id << " " << action->text().toStdString();
    }
    EXPECT_GT(commands, 100);
    for (int id : {ID_HELP_TOPICS, ID_APP_EXIT, ID_VIEW_REDRAW, ID_TOOLS_VERIFY, ID_DRAW_NODES,
                   ID_FILE_SAVE_DEFAULTS, ID_SKETCH_ARCS, ID_SKETCH_CIRCLES, ID_FILE_IMPORT}) {
        QAction* action = Action(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(action->isEnabled()) << id;
    }
    for (int bar : {ID_STANDARD_BAR, ID_GRID_BAR, ID_ZOOM_BAR, ID_VIEW_BAR, ID_MODE_BAR})
        EXPECT_NE(TheDefineFrame()->Bar(bar), nullptr) << bar;
}

TEST_F(DefineStartupTest, ThePromptFollowsTheModeAndIdleAsksForF1) {
    ASSERT_TRUE(Open());
    TheDefineFrame()->OnIdle();
    EXPECT_EQ(TheDefineFrame()->PromptText(), "For Help, press F1");
    ViewInteraction().currentMode = InteractionMode::DrawNodes;
    TheDefineFrame()->OnIdle();
    EXPECT_EQ(TheDefineFrame()->PromptText().rfind("Draw Nodes:", 0), 0u) << TheDefineFrame()->PromptText();
    // Idle work in the same mode leaves the text alone: only a change of mode rewrites it.
    QLabel* prompt = nullptr;
    for (QLabel* label : TheDefineFrame()->statusBar()->findChildren<QLabel*>())
        if (label->text().toStdString() == TheDefineFrame()->PromptText()) prompt = label;
    ASSERT_NE(prompt, nullptr);
    prompt->setText(QStringLiteral("left alone"));
    TheDefineFrame()->OnIdle();
    EXPECT_EQ(TheDefineFrame()->PromptText(), "left alone");
    ViewInteraction().currentMode = InteractionMode::Idle;
    TheDefineFrame()->OnIdle();
    EXPECT_EQ(TheDefineFrame()->PromptText(), "For Help, press F1");
}

// Help as the user asks for it in the window: every topic opens its own page of the help folder
// beside the program; F1 on the highlighted Draw > Nodes item opens the menu's topic, Shift+F1 and a
// click on the mode bar's Draw Nodes button the bar's topic, F1 on the view the contents.
class DefineHelpWindowTest : public DefineWindowTest {
protected:
    void TearDown() override {
        CloseAllHelp();
        DefineWindowTest::TearDown();
    }
    static std::string Page(const std::string& name) {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help")).toStdString() +
               "/" + name + ".html";
    }
    static void Key(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(to, &press);
    }
    static void Press(QWidget* on) {
        const QPointF centre(on->width() / 2.0, on->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, centre, on->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &press);
    }
};

TEST_F(DefineHelpWindowTest, EveryTopicOpensItsOwnPage) {
    ASSERT_TRUE(Open());
    for (int topic : AllDefineHelpTopics()) {
        ShowHelpContext(topic);
        EXPECT_EQ(pellora::HelpWindowPage(), Page(std::to_string(topic)));
    }
    EXPECT_EQ(sink_->Count(), 0u);
}

TEST_F(DefineHelpWindowTest, TheDrawNodesMenuItemAndBarButtonOpenTheirTopics) {
    ASSERT_TRUE(Open());
    CMainFrame* frame = TheDefineFrame();
    QWidget* view = frame->centralWidget();

    QMenu* draw = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu() && top->text().remove('&') == QStringLiteral("Draw")) draw = top->menu();
    ASSERT_NE(draw, nullptr);
    // The style highlights no greyed item, and Draw Nodes is greyed until its tool is there.
    for (QAction* item : draw->actions())
        if (pellora::MenuItemCommand(item) == ID_DRAW_NODES) {
            item->setEnabled(true);
            draw->setActiveAction(item);
        }
    ASSERT_EQ(pellora::MenuItemCommand(draw->activeAction()), ID_DRAW_NODES);
    Key(draw, Qt::Key_F1);
    EXPECT_EQ(pellora::HelpWindowPage(), Page("11601"));

    QToolBar* modeBar = frame->Bar(ID_MODE_BAR);
    ASSERT_NE(modeBar, nullptr);
    QWidget* button = nullptr;
    for (QAction* action : modeBar->actions())
        if (pellora::MenuItemCommand(action) == ID_DRAW_NODES) button = modeBar->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    const InteractionMode before = CurrentInteractionMode();
    Key(view, Qt::Key_F1, Qt::ShiftModifier);  // from the view, which passes help on to the frame
    ASSERT_NE(frame->BarHelp(), nullptr);
    EXPECT_TRUE(frame->BarHelp()->Active());
    Press(button);
    EXPECT_FALSE(frame->BarHelp()->Active());
    EXPECT_EQ(pellora::HelpWindowPage(), Page("12200"));
    EXPECT_EQ(CurrentInteractionMode(), before) << "the button's command did not run";

    // A click beside the bars opens the contents; Esc leaves without help.
    Key(view, Qt::Key_F1, Qt::ShiftModifier);
    Press(view);
    EXPECT_EQ(pellora::HelpWindowPage(), Page("index"));
    CloseAllHelp();
    Key(view, Qt::Key_F1, Qt::ShiftModifier);
    Key(view, Qt::Key_Escape);
    EXPECT_FALSE(frame->BarHelp()->Active());
    EXPECT_EQ(pellora::HelpWindowPage(), "");

    Key(view, Qt::Key_F1);
    EXPECT_EQ(pellora::HelpWindowPage(), Page("index"));
    EXPECT_EQ(sink_->Count(), 0u);
}

TEST(DefineHelpPagesTest, EveryTopicHasAPage) {
    for (int topic : AllDefineHelpTopics())
        EXPECT_TRUE(
            std::filesystem::exists(std::string(PELLORA_DEFINE_HELP) + "/" + std::to_string(topic) + ".html"))
            << topic;
}

// A dialog with a help button opens a page about itself, not the contents page every unknown topic
// falls back to.
TEST(DefineHelpPagesTest, EveryDialogWithAHelpButtonOpensAPageOfItsOwn) {
    ASSERT_TRUE(InstallDefineDialogs());
    for (const auto& dialog : pellora::InstalledDialogTemplates()) {
        if (!dialog->Has("contexthelp")) continue;
        const int topic = DefineDialogHelpTopic(dialog->HelpId());
        EXPECT_NE(topic, kDefineFallbackHelpTopic) << dialog->id << " " << dialog->caption;
        EXPECT_TRUE(
            std::filesystem::exists(std::string(PELLORA_DEFINE_HELP) + "/" + std::to_string(topic) + ".html"))
            << dialog->id << " " << dialog->caption;
    }
}

}  // namespace
