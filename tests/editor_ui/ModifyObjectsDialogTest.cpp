// The Modify Objects tool in the definition window: the command opens its dialog beside the view,
// clicks and drags in the view select and move nodes, the dialog moves by typed distances, refuses a
// distance that is not a number, deletes and undoes once, and Done ends the tool. The infinite
// elements' pole is clicked and dragged like the rest.

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/DefineSelection.h"
#include "editor/DefineSelectionObjects.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineView.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// Plays a user working with the tool in a live window, sending mouse events to the view's viewport
// and clicking buttons in the tool dialog, then reads the effect from the shared model and
// selection. Positions start in world coordinates and are mapped through the page to the view, so
// the clicks follow the current node positions. Both routes change the same model and share one
// Undo button. Events are processed after commands and drags so that the dialog and the
// interaction mode have settled before they are checked.
class ModifyObjectsDialogTest : public DefineViewWindowTest {
protected:
    void SetUp() override {
        DefineViewWindowTest::SetUp();
        // Two nodes 2 m apart in the middle of the page.
        const PageMapping& m = ThePageSettings().mapping;
        // The midpoint of the page's world range keeps both nodes well inside the drawing, where
        // the mouse can reach them.
        const float x = (m.xMinimum + m.xMaximum) / 2, y = (m.yMinimum + m.yMaximum) / 2;
        AddNode(x, y);
        AddNode(x + 2, y);
        view_->viewport()->grab();  // painted: the nodes' view positions are known
    }
    // Appends a node whose number is its index plus one; ClientOf relies on this to find a node by
    // its number.
    static void AddNode(float x, float y) {
        NodeTable& nodes = Model().nodes;
        const std::size_t n = nodes.Count();
        nodes.SetCount(n + 1);
        nodes[n] = DefineNode{};
        nodes[n].number = static_cast<std::int32_t>(n + 1);
        nodes[n].x = x;
        nodes[n].y = y;
    }
    // Computed afresh from the model at each call, so it gives the right spot even after the node
    // has moved.
    QPoint ClientOf(int node) const {
        const DefineNode& n = Model().nodes[static_cast<std::size_t>(node - 1)];
        return view_->ViewToClient(WorldToPage(n.x, n.y, 1));
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers keys = {}) {
        // Qt reports no causing button for a move; the buttons held down travel separately in the
        // held argument.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(view_->viewport()->mapToGlobal(at)), button, held, keys);
        QApplication::sendEvent(view_->viewport(), &event);
    }
    // Sends a press, eight moves and a release. A drag of 40 pixels goes in steps of 5, and the
    // eighth move lands exactly on the target. With equal end points it acts as a plain click. The
    // release passes no held button, as Qt does once the last button is up.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
        for (int i = 1; i <= 8; ++i)
            Mouse(QEvent::MouseMove, from + (to - from) * i / 8, Qt::LeftButton, keys);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, keys);
        ProcessEvents();
    }
    // Null while no tool dialog is open, which the tests use to see that the tool has ended.
    static pellora::Dialog* ToolDialog() { return TheDefineApplication().toolDialog; }
    // Saves pictures just when the environment variable names a folder; otherwise it returns at
    // once. The dialog must be open, since its pointer is used without a check.
    void Shot(const char* name) {
        const char* folder = std::getenv("PELLORA_SHOT_FOLDER");
        if (!folder) return;
        ToolDialog()->grab().save(QString::fromStdString(std::string(folder) + "/" + name + "-dialog.png"));
        TheDefineFrame()->grab().save(
            QString::fromStdString(std::string(folder) + "/" + name + "-window.png"));
    }
};

TEST_F(ModifyObjectsDialogTest, ViewClicksSelectAndMoveAndTheDialogUndoesOnce) {
    ASSERT_TRUE(DefineOnCmdMsg(ID_MODIFY_OBJECTS));
    ProcessEvents();
    ASSERT_EQ(CurrentInteractionMode(), InteractionMode::ModifyObjects);
    pellora::Dialog* dialog = ToolDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->templateId(), IDD_MODIFY_OBJECTS);
    EXPECT_FALSE(dialog->button(IDC_UNDO).isEnabled());
    EXPECT_EQ(dialog->edit(IDC_MOVE_X).text(), "0");

    // A click on node 1, Ctrl+click on node 2: both selected.
    Drag(ClientOf(1), ClientOf(1));
    // Ctrl adds to the selection, so node 1 stays selected.
    Drag(ClientOf(2), ClientOf(2), Qt::ControlModifier);
    EXPECT_EQ(Model().nodes[0].selected, 1);
    EXPECT_EQ(Model().nodes[1].selected, 1);
    EXPECT_EQ(TheSelection().frameShown, 1);
    // Paints the view again with the selection shown before the picture and the drag that follow.
    view_->viewport()->grab();
    Shot("selection");

    // Dragging node 1 moves both.
    const float x1 = Model().nodes[0].x, x2 = Model().nodes[1].x;
    Drag(ClientOf(1), ClientOf(1) + QPoint(40, 0));
    EXPECT_GT(Model().nodes[0].x, x1);
    // Both nodes were selected, so they move together and keep their distance of 2.
    EXPECT_FLOAT_EQ(Model().nodes[1].x - Model().nodes[0].x, x2 - x1);
    EXPECT_TRUE(dialog->button(IDC_UNDO).isEnabled());
    EXPECT_EQ(Model().modified, 1);

    // A typed distance that is not a number is refused; 1.5 moves by 1.5.
    const float moved = Model().nodes[0].x;
    dialog->edit(IDC_MOVE_X).setText("abc");
    dialog->button(IDC_MOVE).click();
    // Exact equality is right here: a refused distance must leave the coordinate untouched, not
    // merely close.
    EXPECT_EQ(Model().nodes[0].x, moved);
    EXPECT_NE(sink_->Texts().back().find("floating point"), std::string::npos);
    dialog->edit(IDC_MOVE_X).setText("1.5");
    dialog->button(IDC_MOVE).click();
    EXPECT_FLOAT_EQ(Model().nodes[0].x, moved + 1.5f);

    // Undo goes back one change only.
    dialog->button(IDC_UNDO).click();
    // Two changes were made, the drag and the typed 1.5. Undo takes back the typed move, returning
    // to the position after the drag and not to the starting one, and then has nothing more to
    // offer.
    EXPECT_FLOAT_EQ(Model().nodes[0].x, moved);
    EXPECT_FALSE(dialog->button(IDC_UNDO).isEnabled());

    // Delete, Undo, Done.
    dialog->button(IDC_DELETE).click();
    // Deleting keeps the slot in the table and sets its number to 0, so index 0 can still be read,
    // and Undo gives the number back.
    EXPECT_EQ(Model().nodes[0].number, 0);
    dialog->button(IDC_UNDO).click();
    EXPECT_EQ(Model().nodes[0].number, 1);
    EXPECT_FALSE(dialog->button(IDC_UNDO).isEnabled()) << "a second Undo is not available";
    // This id belongs to the Done button. Ending the tool closes its dialog, returns to the idle
    // mode and clears the selection.
    dialog->button(pellora::IDCANCEL).click();
    ProcessEvents();
    EXPECT_EQ(ToolDialog(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);
    EXPECT_EQ(Model().nodes[0].selected, 0);
}

TEST_F(ModifyObjectsDialogTest, TheCommandAgainEndsTheToolAndHidingNodesDeselectsThem) {
    ASSERT_TRUE(DefineOnCmdMsg(ID_MODIFY_OBJECTS));
    ProcessEvents();
    ToolDialog()->button(IDC_SELECT_ALL).click();
    EXPECT_EQ(Model().nodes[1].selected, 1);
    // Nodes are shown at the start, so this command hides them. A hidden node must not stay
    // selected, or later actions would change something the user cannot see.
    ASSERT_TRUE(DefineOnCmdMsg(ID_VIEW_NODES));
    ProcessEvents();
    EXPECT_EQ(Model().nodes[1].selected, 0);
    EXPECT_EQ(TheSelection().frameShown, 0);
    // The same command that opened the tool now closes it, with no click on Done.
    ASSERT_TRUE(DefineOnCmdMsg(ID_MODIFY_OBJECTS));
    ProcessEvents();
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);
    EXPECT_EQ(ToolDialog(), nullptr);
}

TEST_F(ModifyObjectsDialogTest, AClickSelectsThePoleADragMovesItAndHidingItsSymbolDeselectsIt) {
    // A reference into the model, so the later checks read the pole's current position.
    InfiniteElementPole& pole = Model().pole;
    pole.poleCount = 1;
    // One unit along from node 1 and three away in y, the pole lies clear of both nodes, so a
    // click on it cannot pick a node instead.
    pole.x = Model().nodes[0].x + 1, pole.y = Model().nodes[0].y - 3;
    // Switched on first so that the pole is drawn, and so that the view command at the end of the
    // test turns the symbols off.
    ThePageSettings().view[ViewOption::InfiniteSymbols] = 1;
    ASSERT_TRUE(DefineOnCmdMsg(ID_MODIFY_OBJECTS));
    ProcessEvents();
    // Taken once, before any move; the click and the start of the drag both use it.
    const QPoint at = view_->ViewToClient(WorldToPage(pole.x, pole.y, 1));

    Drag(at, at);
    EXPECT_NE(PoleSelectedFlag(), 0) << "selected";
    EXPECT_EQ(Model().nodes[0].selected, 0);
    EXPECT_EQ(TheSelection().frameShown, 1);
    view_->viewport()->grab();
    Shot("pole");

    const float x = pole.x, y = pole.y, nodeX = Model().nodes[0].x;
    Drag(at, at + QPoint(40, 0));
    EXPECT_GT(pole.x, x);
    EXPECT_FLOAT_EQ(pole.y, y);
    // Node 1 was not selected, so dragging the pole leaves it exactly where it was.
    EXPECT_EQ(Model().nodes[0].x, nodeX);
    EXPECT_EQ(Model().modified, 1);
    ToolDialog()->button(IDC_UNDO).click();
    EXPECT_EQ(pole.x, x) << "the dialog's Undo puts the pole back";

    ASSERT_TRUE(DefineOnCmdMsg(ID_VIEW_INFINITE_SYMBOLS));
    ProcessEvents();
    // Hiding the symbols drops the pole from the selection, and with nothing else selected the
    // frame goes too.
    EXPECT_EQ(PoleSelectedFlag(), 0);
    EXPECT_EQ(TheSelection().frameShown, 0);
}

}  // namespace
