// The Node, Element and Edge Information tools and the Cover Layers tool driven through their commands
// and real clicks on the view: the View Information dialog lists the picked object, marks it, copies
// its rows and finds a side again after Undo; two picks on the ground surface open the Draw Cover
// Layers dialog, which builds the cover.

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPixmap>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/InformationTools.h"
#include "editor/ModelDrawing.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineView.h"
#include "editor_ui/DefineToolTestSupport.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "framework/ui/ListPrinting.h"
#include "mesh/CoverLayers.h"
#include "mesh/EdgeTable.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

using M = InteractionMode;

// Sends tool commands through the dispatcher and left clicks to the view, then reads the result
// from the tool's open dialog, the marks in the model's tables and the program's mode. A test
// starts on a painted ground of 4 x 2 elements of 1 m, so whole coordinates are nodes and halves
// are element centres or the middles of sides. The dialog, undo history, cover picks and overlays
// are program-wide state shared between tests, so the fixture ends the tool and empties the
// history and picks afterwards.
class DefineToolModesTest : public DefineViewWindowTest {
protected:
    void SetUp() override {
        DefineViewWindowTest::SetUp();
        ASSERT_TRUE(ShowGround(2));
        // ShowGround has just zoomed to the objects, and painting maps the page into the window at
        // that zoom; Click relies on this mapping to turn model points into window positions.
        Paint();
    }
    void TearDown() override {
        // The tool ends first, while its model and window still exist, and the events it leaves
        // behind run before the history and the cover picks are emptied.
        CancelViewTool();
        ProcessEvents();
        TheUndoRedo().Reset();
        CoverLayerTool() = {};
        DefineViewWindowTest::TearDown();
    }
    void Click(double x, double y) {
        ClickModelPoint(*view_, x, y);
        ProcessEvents();
    }
    // Null while no tool dialog is open. Title and Rows use the pointer unchecked, so a test
    // asserts on it before reading them.
    static pellora::Dialog* Info() { return TheDefineApplication().toolDialog; }
    static std::string Title() { return Info()->label(IDC_INFO_TITLE).text(); }
    static std::vector<std::string> Rows() { return Info()->list(IDC_INFO_LIST).items(); }
    // Gives the zero-based row of the first node within 0.0001 of both coordinates, or -1. Node
    // numbers and the dialog's titles count from one, so tests add 1 to it.
    static int NodeAt(double x, double y) {
        for (std::size_t i = 0; i < Model().nodes.Count(); ++i)
            if (std::fabs(Model().nodes[i].x - x) < 1e-4 && std::fabs(Model().nodes[i].y - y) < 1e-4)
                return static_cast<int>(i);
        return -1;
    }
    // The member pointer chooses the byte that holds the mark: nodes and elements use `selected`,
    // sides use `highlight`. The rows come back in ascending order, so a comparison with a
    // one-entry vector also proves that no second record is marked.
    template <class Record>
    static std::vector<int> Marked(const pellora::RecordTable<Record>& table, std::uint8_t Record::*byte) {
        std::vector<int> marked;
        for (std::size_t i = 0; i < table.Count(); ++i)
            if (table[i].*byte) marked.push_back(static_cast<int>(i));
        return marked;
    }
    // A record with number 0 holds no element, so the table's length can't stand in for this
    // count.
    static int CountElements() {
        int count = 0;
        for (const DefineElement& e : Model().elements) count += e.number != 0;
        return count;
    }
};

TEST_F(DefineToolModesTest, NodeInformationListsTheClickedNodeMarksItCopiesItAndEndsWithDone) {
    // A corner of the ground and the inner node two elements along and one up; both must exist
    // before they can be used as indices.
    const int corner = NodeAt(0, 2), middle = NodeAt(2, 1);
    ASSERT_GE(corner, 0);
    ASSERT_GE(middle, 0);
    // The stored 3 should show up as "2-3" in the last row of the list.
    Model().nodes[static_cast<std::size_t>(corner)].coverLayer = 3;
    // Nodes are hidden beforehand so that the check after the command proves the tool turned them
    // on itself.
    ThePageSettings().view[ViewOption::Nodes] = 0;

    DefineOnCmdMsg(ID_VIEW_NODE_INFO);
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), M::ViewNodeInfo);
    EXPECT_EQ(ThePageSettings().view[ViewOption::Nodes], 1) << "the tool shows the nodes";
    EXPECT_EQ(Info()->windowTitle().toStdString(), "Node Information");
    // Before the first pick the title has its word and the space, but no number yet.
    EXPECT_EQ(Title(), "Node ");
    Paint();

    Click(0, 2);
    EXPECT_EQ(Title(), "Node " + std::to_string(corner + 1));
    const std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().rfind("X-Coordinate\t", 0), 0u);
    // The text after the tab is compared as a number, so the test does not depend on how many
    // decimals the row shows.
    EXPECT_EQ(std::stod(rows.front().substr(rows.front().find('\t') + 1)), 0.0);
    EXPECT_EQ(rows.back(), "Cover Layer\t2-3");
    EXPECT_EQ(Marked(Model().nodes, &DefineNode::selected), std::vector<int>{corner});

    // A click beside every node keeps the node shown and its mark.
    Click(2.5, 0.5);
    EXPECT_EQ(Title(), "Node " + std::to_string(corner + 1));
    EXPECT_EQ(Marked(Model().nodes, &DefineNode::selected), std::vector<int>{corner});

    Click(2, 1);
    EXPECT_EQ(Title(), "Node " + std::to_string(middle + 1));
    EXPECT_EQ(Marked(Model().nodes, &DefineNode::selected), std::vector<int>{middle});

    // Scrolls the last row into view so that the saved picture shows the end of the list. The
    // picture is for looking at; the test checks just that it could be written.
    Info()->list(IDC_INFO_LIST).setTopIndex(static_cast<int>(Rows().size()) - 1);
    EXPECT_TRUE(Info()->grab().save(
        QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/define-view-information.png")));
    Info()->button(IDC_INFO_COPY).click();
    // The copied text is the title and then the rows, with CR LF after the last row too, and the
    // tabs inside the rows are kept.
    std::string expected = "Node " + std::to_string(middle + 1) + "\r\n";
    for (const std::string& row : Rows()) expected += row + "\r\n";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);

    // Done carries the Cancel id. The events have to run before the dialog pointer and the marks
    // are read, so that the closing is complete.
    Info()->button(pellora::IDCANCEL).click();
    ProcessEvents();
    EXPECT_EQ(Info(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_TRUE(Marked(Model().nodes, &DefineNode::selected).empty()) << "the mark goes with the dialog";
}

// Covers three ways out of one pick: printing leaves the tool open, the tool's own command a
// second time ends it, and another tool's command replaces it. In the last two the element's mark
// must go as well.
TEST_F(DefineToolModesTest, AnotherToolCommandEndsElementInformationAndItsMark) {
    DefineOnCmdMsg(ID_VIEW_ELEMENT_INFO);
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(Info()->windowTitle().toStdString(), "Element Information");
    // The centre of the lower left element, away from its nodes and sides.
    Click(0.5, 0.5);
    ASSERT_EQ(Marked(Model().elements, &DefineElement::selected).size(), 1u);
    const int element = Marked(Model().elements, &DefineElement::selected).front();
    EXPECT_EQ(Title(), "Element " + std::to_string(element + 1));
    EXPECT_EQ(Rows().at(0).rfind("Primary Nodes\t", 0), 0u);

    // Print sends the title and the rows to the printer chosen.
    TempFolder folder;
    const std::string pdf = folder.File("element.pdf");
    // Takes the place of the user's choice of printer: output goes to a PDF in the temporary
    // folder, and true means that a printer was chosen.
    TheListPrintHooks().choose = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    Info()->button(IDC_INFO_PRINT).click();
    // The hooks are program-wide and the lambda refers to this test's local path, so they are
    // emptied before that path goes out of scope.
    TheListPrintHooks() = {};
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);

    // The same command again ends the tool.
    DefineOnCmdMsg(ID_VIEW_ELEMENT_INFO);
    ProcessEvents();
    EXPECT_EQ(Info(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_TRUE(Marked(Model().elements, &DefineElement::selected).empty());

    DefineOnCmdMsg(ID_VIEW_ELEMENT_INFO);
    Click(3.5, 1.5);
    // Starts the edge tool while an element is still picked. The dialog open afterwards must
    // belong to the new tool, with nothing left marked in the element table.
    DefineOnCmdMsg(ID_VIEW_EDGE_INFO);
    ProcessEvents();
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), M::ViewEdgeInfo);
    EXPECT_EQ(Info()->windowTitle().toStdString(), "Edge Information");
    EXPECT_TRUE(Marked(Model().elements, &DefineElement::selected).empty());
}

TEST_F(DefineToolModesTest, AfterUndoTheSideShownIsFoundByItsNodesOrTheListEmptiesAndStaysUsable) {
    // The next step removes the corner element at the origin with its two outer sides; node numbers stay.
    const int origin = NodeAt(0, 0);
    std::size_t corner = 0;
    // Elements refer to nodes by number, hence origin + 1. Just one element of the ground touches
    // the origin, so it does not matter that the loop runs on after a match.
    for (std::size_t e = 0; e < Model().elements.Count(); ++e)
        for (std::int32_t n : Model().elements[e].nodes)
            if (n == origin + 1) corner = e;
    // The side is copied, not referenced, because the edge table is changed below. Its two node
    // numbers are what identify it later, when its row is no longer the same.
    const DefineEdge last = Model().edges[Model().edges.Count() - 1];
    const DefineNode& a = Model().nodes[static_cast<std::size_t>(last.node1 - 1)];
    const DefineNode& b = Model().nodes[static_cast<std::size_t>(last.node2 - 1)];
    const double lastX = (a.x + b.x) / 2, lastY = (a.y + b.y) / 2;

    DefineOnCmdMsg(ID_VIEW_EDGE_INFO);
    Paint();
    Click(0.5, 0);  // a side of the corner element
    ASSERT_EQ(Marked(Model().edges, &DefineEdge::highlight).size(), 1u);
    const std::vector<std::string> cornerRows = Rows();
    // The element leaves the edge table before its record is emptied, since its sides are found
    // from its nodes. Committing then makes both changes one history step, which a single Undo
    // takes back.
    ASSERT_EQ(DetachElementsFromEdges(&corner, 1), 1);
    Model().elements[corner] = DefineElement{};
    TheUndoRedo().Commit(0);
    // No Redo runs here: the message alone tells the dialog that the model under it was switched,
    // and the dialog must then look for its side again.
    Info()->sendCommand(ID_VIEW_ITEM_SWITCHED, ID_EDIT_REDO);  // as after Redo: the side is gone
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Title(), "Component");
    EXPECT_TRUE(Marked(Model().edges, &DefineEdge::highlight).empty()) << "no side stays marked";

    // The emptied list takes the next pick: the last side, whose row moves when the corner returns.
    Click(lastX, lastY);
    const std::vector<std::string> lastRows = Rows();
    ASSERT_FALSE(lastRows.empty());
    // The marked row while the corner element is missing, kept for comparison after Undo.
    const std::vector<int> before = Marked(Model().edges, &DefineEdge::highlight);
    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    Info()->sendCommand(ID_VIEW_ITEM_SWITCHED, ID_EDIT_UNDO);
    std::size_t row = 0;
    ASSERT_EQ(FindEdge(last.node1, last.node2, &row), 1);
    // Guards the test itself: had the row stayed the same, a dialog that remembered the row
    // instead of the nodes would pass too.
    EXPECT_NE(static_cast<int>(row), before.at(0)) << "the side's row has moved";
    EXPECT_EQ(Marked(Model().edges, &DefineEdge::highlight), std::vector<int>{static_cast<int>(row)});
    EXPECT_EQ(Rows(), lastRows);
    // Rules out that the list went back to the side picked first.
    EXPECT_NE(Rows(), cornerRows);
}

TEST_F(DefineToolModesTest, TwoPicksOnTheGroundOpenTheCoverDialogWhoseOkBuildsTheCover) {
    const int ground = CountElements();
    DefineOnCmdMsg(ID_DRAW_COVER_LAYERS);
    EXPECT_EQ(CurrentInteractionMode(), M::DrawCoverLayers);
    Paint();

    // Of these three clicks one counts. The first hits no node, the second picks the right end of
    // the surface, and the third is a node straight below that pick, which can't span a surface
    // with it.
    Click(1.5, 1.5);  // beside every node
    Click(4, 2);
    Click(4, 1);  // the x of the end already picked
    EXPECT_EQ(CoverLayerTool().points.size(), 1u);

    // Filled in while the dialog is open, because closing it clears the overlays and the list goes
    // with it.
    std::size_t chainDrawn = 0, picksDrawn = 0;
    std::vector<std::string> listed;
    bool seen = false;
    // Registered before the second pick, as that click opens the dialog and the test gets control
    // back after it has closed.
    WhenDialogShows(
        IDD_DRAW_COVER_LAYERS,
        [&](pellora::Dialog& d) {
            chainDrawn = TheModelDrawingOverlays().coverSurfaceEdges.size();
            picksDrawn = TheModelDrawingOverlays().coverSurfacePickCount;
            d.edit(IDC_COVER_LAYER).setText("1");
            d.edit(IDC_COVER_Y_DIVISIONS).setText("2");
            d.edit(IDC_COVER_DEPTH_LEFT).setText("0.5");
            d.edit(IDC_COVER_DEPTH_RIGHT).setText("1");
            // Copy turns the fields into a row of the list, from which OK then builds the cover.
            d.button(IDC_COVER_COPY).click();
            listed = d.list(IDC_COVER_LIST).items();
            d.button(pellora::IDOK).click();
            if (d.isVisible()) d.button(pellora::IDCANCEL).click();  // OK failed: the test fails, not hangs
        },
        &seen);
    Click(0, 2);
    EXPECT_TRUE(seen);
    EXPECT_EQ(chainDrawn, 4u) << "the four sides of the ground's top are drawn";
    EXPECT_EQ(picksDrawn, 2u);
    // The row starts with layer 1 and ends with the 2 divisions in Y and the depths 0.5 on the
    // left and 1 on the right.
    EXPECT_EQ(listed, std::vector<std::string>{"1\t1\t\t2\t0.5\t1"});
    // Four surface sides times two divisions in Y give 8 new elements on top of the ground's own
    // 8.
    EXPECT_EQ(CountElements(), ground + 8);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_TRUE(CoverLayerTool().points.empty()) << "closing the dialog ends the picks";
    EXPECT_TRUE(TheModelDrawingOverlays().coverSurfaceEdges.empty());
    // A message shown along the way fails the test and puts its text in the report.
    for (const std::string& text : sink_->Texts()) ADD_FAILURE() << text;
}

}  // namespace
