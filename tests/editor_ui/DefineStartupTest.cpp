// The definition program's start-up and shutdown: the command line's file, the undo depth of the
// profile, the menus and bars with the commands not built yet disabled, the status-bar prompt and the
// help pages of every topic.

#include <QAction>
#include <QApplication>
#include <QMenuBar>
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
#include "editor_ui/DefineWindowTestSupport.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/Menus.h"
#include "resources/StringResources.h"
#include "resources/define/DefineIds.h"
#include "support/QtTestApplication.h"

using namespace pellora::test;

namespace {

class DefineStartupTest : public DefineWindowTest {};

TEST_F(DefineStartupTest, AQuotedCommandLineFileIsOpenedAfterStartUp) {
    const std::string path = PELLORA_EXAMPLES "/embankment.qnd";
    EXPECT_EQ(ParseDefineCommandLine({"Pellora1", "\"" + path + "\""}), path);
    EXPECT_EQ(ParseDefineCommandLine({"Pellora1"}), "");
    ASSERT_TRUE(Open(ParseDefineCommandLine({"Pellora1", "\"" + path + "\""})));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Model().dataFilePath == path; }));
    EXPECT_GT(Model().nodes.Count(), 0u);
    EXPECT_EQ(Model().modified, 0);
    EXPECT_TRUE(TheDefineFrame()->windowTitle().contains("embankment.qnd"));
    // The example's page file is read with it: no notice.
    EXPECT_EQ(sink_->Texts(), std::vector<std::string>{});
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
    ViewInteraction().currentMode = InteractionMode::Idle;
    TheDefineFrame()->OnIdle();
    EXPECT_EQ(TheDefineFrame()->PromptText(), "For Help, press F1");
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
