// The definition program's view commands through its dispatcher and frame: the View Preferences
// buttons, Snap Grid, the Page dialog from its menu item, and SOLVE refusing a model that does not
// verify.

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

#include "drawing/PageSettings.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFrame.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/LaunchPeerProgram.h"
#include "model/ModelStore.h"
#include "platform/qt/Menus.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// Runs view and tool commands against a freshly opened, untitled model and checks what they leave
// behind in the page settings, the bar's buttons, the message sink and the prompt. Commands go
// straight to the dispatcher, except for the Page dialog, which is opened by triggering its menu
// action. Button states are read after RefreshCommands, which brings them up to date with the
// settings.
class DefineViewCommandsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
    }
};

TEST_F(DefineViewCommandsTest, ViewButtonsShowTheirOptionAndMarkTheModel) {
    // A reference to the live settings, so the checks below see what the commands change.
    ViewOptions& view = ThePageSettings().view;
    view[ViewOption::Nodes] = view[ViewOption::NodeNumbers] = 1;
    Model().modified = 0;
    // Hiding the nodes hides their numbers too: both options go from 1 to 0.
    ASSERT_TRUE(DefineOnCmdMsg(ID_VIEW_NODES));
    EXPECT_EQ(view[ViewOption::Nodes], 0);
    EXPECT_EQ(view[ViewOption::NodeNumbers], 0);
    EXPECT_EQ(Model().modified, 1);
    // The other direction: with both options off, asking for the numbers brings the nodes back as
    // well, so both buttons must show pressed.
    ASSERT_TRUE(DefineOnCmdMsg(ID_VIEW_NODE_NUMBERS));
    TheDefineFrame()->RefreshCommands();
    for (int id : {ID_VIEW_NODES, ID_VIEW_NODE_NUMBERS}) {
        QAction* action = nullptr;
        for (QAction* a : TheDefineFrame()->Bar(ID_VIEW_BAR)->actions())
            if (pellora::MenuItemCommand(a) == id) action = a;
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(action->isEnabled()) << id;
        EXPECT_TRUE(action->isChecked()) << id;
    }
    // Snap Grid switches the grid display with snapping, and shows pressed while both are on.
    GridSettings& grid = ThePageSettings().grid;
    grid.snap = grid.display = 0;
    ASSERT_TRUE(DefineOnCmdMsg(ID_SNAP_GRID));
    EXPECT_EQ(grid.snap, 1);
    EXPECT_EQ(grid.display, 1);
    ASSERT_TRUE(DefineOnCmdMsg(ID_SNAP_GRID));
    EXPECT_EQ(grid.snap + grid.display, 0);
}

TEST_F(DefineViewCommandsTest, ThePageMenuItemOpensThePageDialog) {
    bool seen = false;
    // Set up before the trigger; the callback cancels the dialog at once so that the test can go
    // on.
    WhenDialogShows(
        IDD_PAGE, [](pellora::Dialog& dialog) { dialog.sendCommand(pellora::IDCANCEL); }, &seen);
    QAction* action = Action(ID_SET_PAGE);
    ASSERT_NE(action, nullptr);
    // A disabled action ignores trigger(), so its state is refreshed and checked first.
    TheDefineFrame()->RefreshCommands();
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(DefineViewCommandsTest, SolveRefusesAModelThatDoesNotVerify) {
    NodeTable& nodes = Model().nodes;
    nodes.SetCount(1);
    nodes[0] = DefineNode{};
    nodes[0].number = 1;  // a node of no element
    Model().modified = 1;
    // Empties the sink so that the one message counted below comes from SOLVE.
    sink_->Clear();
    ASSERT_TRUE(DefineOnCmdMsg(ID_TOOLS_SOLVE));
    ASSERT_EQ(sink_->Texts().size(), 1u);
    EXPECT_EQ(sink_->Texts()[0], "Failed to verify problem. Use Tools->Verify to see details.");
    // The prompt shows that verifying had begun, and the check after it that the solver was still
    // not started.
    EXPECT_EQ(TheDefineFrame()->PromptText(), "Sorting mesh and verifying data...");
    EXPECT_FALSE(IsPeerProgramRunning(IDS_SOLVER_PROGRAM));
}

}  // namespace
