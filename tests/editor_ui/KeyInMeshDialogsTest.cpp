// The mesh dialogs driven by their ids through their menu commands: Key In Nodes and Key In Elements
// edit private copies that OK puts in place, Generate Plan View asks before it writes, and the Element
// Properties and Infinite Elements tools keep their dialogs' choices in their templates.

#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/ElementPropertiesTool.h"
#include "editor/InteractionMode.h"
#include "editor/PlanViewGeneration.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "mesh/InfiniteElements.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

// Where the pictures of the dialogs go: the test output, and a folder of the caller's choosing.
void SavePicture(Dialog& dialog, const std::string& name) {
    const QPixmap picture = dialog.grab();
    EXPECT_TRUE(picture.save(QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/" + name + ".png")));
    // The extra copy is optional: without the variable nothing more is written, and a failed save
    // there does not fail the test, unlike the one in the test output.
    if (const char* folder = std::getenv("PELLORA_SHOT_FOLDER"))
        picture.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// Starts each test with the window open, an undo history at zero steps and both tool templates at
// their defaults. The static helpers cover the recurring moves: running a modal dialog, typing a
// node or an element, reading a list box and laying out a unit square.
class KeyInMeshDialogsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        // The tolerances are set explicitly, so that no test depends on values another one left
        // behind.
        SetCoincidenceTolerances(0, 10, 0, 10);
        TheUndoRedo().Reset();
        // Commits the starting state as the point to undo back to; it does not count as a step, so
        // a test that changes nothing still reads 0.
        TheUndoRedo().Commit(0);
        // These templates outlive their dialogs, so a tick or pole choice from one test would
        // otherwise appear in the next.
        ElementPropertiesSettings() = ElementPropertiesTemplate{};
        InfiniteTemplate() = InfiniteElementsTemplate{};
    }
    void TearDown() override {
        TheUndoRedo().Reset();
        DefineWindowTest::TearDown();
    }
    // Runs the command of a modal dialog with `act` on it; false when the dialog did not show.
    static bool Run(int command, int templateId, const std::function<void(Dialog&)>& act) {
        // `seen` is filled in while the command runs. Callers assert on the result, because the
        // expectations after it mean nothing if `act` was never called.
        bool seen = false;
        WhenDialogShows(templateId, act, &seen);
        DefineOnCmdMsg(command);
        return seen;
    }
    // Ends by pressing Copy, which puts the typed node in the dialog's list; a number already
    // listed is overwritten, not added again.
    static void TypeNode(Dialog& d, const char* number, const char* x, const char* y, const char* z) {
        d.edit(IDC_KEYIN_NODE_NUMBER).setText(number);
        d.edit(IDC_KEYIN_NODE_X).setText(x);
        d.edit(IDC_KEYIN_NODE_Y).setText(y);
        d.edit(IDC_KEYIN_NODE_Z).setText(z);
        d.button(IDC_KEYIN_NODE_COPY).click();
    }
    // Writes all eight node fields, blanking those beyond `nodes`, so no number from an earlier
    // call lingers. It does not press Copy, which leaves the caller free to look at how the dialog
    // reacted to the shape first.
    static void TypeElement(Dialog& d, const char* number, std::vector<const char*> nodes) {
        const int fields[] = {IDC_KEYIN_ELEMENT_NODE1, IDC_KEYIN_ELEMENT_NODE2, IDC_KEYIN_ELEMENT_NODE3,
                              IDC_KEYIN_ELEMENT_NODE4, IDC_KEYIN_ELEMENT_NODE5, IDC_KEYIN_ELEMENT_NODE6,
                              IDC_KEYIN_ELEMENT_NODE7, IDC_KEYIN_ELEMENT_NODE8};
        d.edit(IDC_KEYIN_ELEMENT_NUMBER).setText(number);
        for (std::size_t i = 0; i < 8; ++i) d.edit(fields[i]).setText(i < nodes.size() ? nodes[i] : "");
    }
    static std::vector<std::string> Items(pellora::ComboHandle combo) {
        std::vector<std::string> items;
        for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i));
        return items;
    }
    // The unit square's four corners as nodes 1-4.
    static void UnitSquareNodes() {
        // The corners run counter-clockwise, and node n sits at index n - 1, the layout the tests
        // rely on when they index the table.
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        NodeTable& nodes = Model().nodes;
        nodes.SetCount(4);
        for (int i = 0; i < 4; ++i) {
            nodes[i] = DefineNode{};
            nodes[i].number = i + 1;
            nodes[i].x = corners[i][0];
            nodes[i].y = corners[i][1];
        }
    }
};

TEST_F(KeyInMeshDialogsTest, KeyInNodesTypesChangesAndDeletesNodesAndOkPutsThemInTheModel) {
    // Switched off so that the last check can show OK turning the node display back on.
    ThePageSettings().view[ViewOption::Nodes] = 0;
    std::vector<std::string> messages, fields;
    int rows = 0;
    ASSERT_TRUE(Run(ID_KEYIN_NODES, IDD_KEYIN_NODES, [&](Dialog& d) {
        TypeNode(d, "1", "0", "0", "0");
        // Typed out of order, with a gap: the list shows only nodes that exist, sorted by number,
        // so 1, 3 and 50 take rows 0, 1 and 2.
        TypeNode(d, "50", "2", "0", "0");
        TypeNode(d, "3", "1", "1", "0");
        TypeNode(d, "0", "1", "1", "0");    // refused: number
        TypeNode(d, "4", "one", "1", "0");  // refused: x
        pellora::ListHandle list = d.list(IDC_KEYIN_NODE_LIST);
        rows = list.count();
        // Read here, while only the two refused rows have raised a message.
        messages = sink_->Texts();
        // Clears whatever is selected, so that the row chosen next is the only one the fields and
        // buttons act on.
        list.setSelected(-1, false);
        list.choose(1);  // node 3, between 1 and 50
        fields = {d.edit(IDC_KEYIN_NODE_NUMBER).text(), d.edit(IDC_KEYIN_NODE_X).text()};
        d.edit(IDC_KEYIN_NODE_X).setText("1.5");
        // The number field still says 3, so this replaces node 3 with x = 1.5 instead of adding a
        // node.
        d.button(IDC_KEYIN_NODE_COPY).click();
        list.setSelected(-1, false);
        list.choose(2);  // node 50
        d.button(IDC_KEYIN_NODE_DELETE).click();
        SavePicture(d, "keyin-nodes");
        d.button(pellora::IDOK).click();
    }));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(messages, (std::vector<std::string>{"Data value must be an integer > 0.",
                                                  "Data value must be a valid floating point number."}));
    EXPECT_EQ(fields, (std::vector<std::string>{"3", " 1.0000e+00"}));
    // The table reaches up to the highest number in use. With 50 gone that is 3, and the untyped
    // node 2 remains as an empty slot whose number is 0.
    ASSERT_EQ(Model().nodes.Count(), 3u) << "node 50 was deleted";
    EXPECT_EQ(Model().nodes[1].number, 0);
    EXPECT_EQ(Model().nodes[2].x, 1.5f);
    // All the typing, changing and deleting in the dialog reaches the undo history as one step, at
    // OK.
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
    EXPECT_EQ(ThePageSettings().view[ViewOption::Nodes], 1);
}

TEST_F(KeyInMeshDialogsTest, KeyInNodesCancelLeavesTheModelAlone) {
    UnitSquareNodes();
    ASSERT_TRUE(Run(ID_KEYIN_NODES, IDD_KEYIN_NODES, [&](Dialog& d) {
        EXPECT_EQ(d.list(IDC_KEYIN_NODE_LIST).count(), 4);
        // Delete All and the new node 9 touch only the dialog's own copy, so after Cancel the
        // model still has its four nodes and no undo step.
        d.button(IDC_KEYIN_NODE_DELETE_ALL).click();
        TypeNode(d, "9", "5", "5", "0");
        d.button(pellora::IDCANCEL).click();
    }));
    EXPECT_EQ(Model().nodes.Count(), 4u);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0);
}

TEST_F(KeyInMeshDialogsTest, ANodeDeletedInKeyInNodesTakesItsElementWithItOnOk) {
    UnitSquareNodes();
    // The element is made through its own dialog rather than written into the table, so that its
    // four edges are built too. This is the first of the two undo steps counted at the end.
    ASSERT_TRUE(Run(ID_KEYIN_ELEMENTS, IDD_KEYIN_ELEMENTS, [&](Dialog& d) {
        TypeElement(d, "1", {"1", "2", "3", "4"});
        d.button(IDC_KEYIN_ELEMENT_COPY).click();
        d.button(pellora::IDOK).click();
    }));
    ASSERT_EQ(Model().elements.Count(), 1u);
    ASSERT_EQ(Model().edges.Count(), 4u);
    int listedElements = -1;
    ASSERT_TRUE(Run(ID_KEYIN_NODES, IDD_KEYIN_NODES, [&](Dialog& d) {
        pellora::ListHandle list = d.list(IDC_KEYIN_NODE_LIST);
        list.setSelected(-1, false);
        list.choose(2);  // node 3
        d.button(IDC_KEYIN_NODE_DELETE).click();
        // Taken while the dialog is still open and the node is already gone from its list, to show
        // that the model has not been touched yet.
        listedElements = static_cast<int>(Model().elements.Count());
        d.button(pellora::IDOK).click();
    }));
    EXPECT_EQ(listedElements, 1) << "the element waits for OK";
    EXPECT_EQ(Model().elements.Count(), 0u);
    EXPECT_EQ(Model().edges.Count(), 0u);
    // Node 3 becomes an empty slot and node 4 keeps its number and index, so no other node is
    // renumbered by the deletion.
    EXPECT_EQ(Model().nodes[2].number, 0);
    EXPECT_EQ(Model().nodes[3].number, 4);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 2);
}

TEST_F(KeyInMeshDialogsTest, KeyInElementsFollowsTheShapeRefusesBadNodesAndPlacesThePoleOnOk) {
    UnitSquareNodes();
    // What the dialog offers for a shape: whether the eighth node can be typed, and which
    // integration orders are listed.
    struct Seen {
        bool eighthEnabled;
        std::vector<std::string> orders;
    } triangle{}, quadrilateral{};
    std::vector<std::string> messages;
    bool focusOnThird = false;
    ASSERT_TRUE(Run(ID_KEYIN_ELEMENTS, IDD_KEYIN_ELEMENTS, [&](Dialog& d) {
        // A fourth node of 0 counts as none, so these three nodes make a triangle: the eighth
        // field is disabled and the orders become 1 and 3.
        TypeElement(d, "1", {"1", "2", "3", "0"});
        triangle = {d.edit(IDC_KEYIN_ELEMENT_NODE8).isEnabled(), Items(d.combo(IDC_KEYIN_ELEMENT_ORDER))};
        // Node 2 is repeated in the third field; the refusal must also move the focus there, to
        // the field that needs changing.
        TypeElement(d, "1", {"1", "2", "2"});
        d.button(IDC_KEYIN_ELEMENT_COPY).click();
        focusOnThird = d.edit(IDC_KEYIN_ELEMENT_NODE3).hasFocus();
        // Nodes 1 to 4 exist, so 7 is well formed but cannot be found.
        TypeElement(d, "1", {"1", "2", "7"});
        d.button(IDC_KEYIN_ELEMENT_COPY).click();
        // The nodes typed next are valid, which leaves the zero thickness as the only reason for a
        // refusal.
        d.edit(IDC_KEYIN_ELEMENT_THICKNESS).setText("0");
        TypeElement(d, "1", {"1", "2", "3", "4"});
        d.button(IDC_KEYIN_ELEMENT_COPY).click();
        messages = sink_->Texts();
        quadrilateral = {d.edit(IDC_KEYIN_ELEMENT_NODE8).isEnabled(),
                         Items(d.combo(IDC_KEYIN_ELEMENT_ORDER))};
        d.edit(IDC_KEYIN_ELEMENT_THICKNESS).setText("1");
        // Entry 1 is the positive direction. Choosing it makes this an infinite element, which
        // needs a pole.
        d.combo(IDC_KEYIN_ELEMENT_X_INFINITY).choose(1);
        d.button(IDC_KEYIN_ELEMENT_COPY).click();
        // One row, although Copy was pressed four times: a refused element leaves nothing in the
        // list.
        EXPECT_EQ(d.list(IDC_KEYIN_ELEMENT_LIST).count(), 1);
        EXPECT_EQ(Model().elements.Count(), 0u) << "the model waits for OK";
        SavePicture(d, "keyin-elements");
        d.button(pellora::IDOK).click();
    }));
    EXPECT_FALSE(triangle.eighthEnabled);
    EXPECT_EQ(triangle.orders, (std::vector<std::string>{"1", "3"}));
    EXPECT_TRUE(quadrilateral.eighthEnabled);
    EXPECT_EQ(quadrilateral.orders, (std::vector<std::string>{"4", "9"}));
    EXPECT_TRUE(focusOnThird);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Element cannot contain the same node twice.", "Cannot find node.",
                                        "Data value must be a valid floating point number > 0."}));
    ASSERT_EQ(Model().elements.Count(), 1u);
    const DefineElement& e = Model().elements[0];
    EXPECT_EQ(e.xInfinity, InfinityDirection::Positive);
    // No order was chosen, so the element has the first one listed for a quadrilateral.
    EXPECT_EQ(e.integrationOrder, 4);
    EXPECT_EQ(Model().pole.poleCount, 1);
    // The model had no pole, so OK placed one at (0.5, 0.5), the centre of the unit square.
    EXPECT_EQ(Model().pole.x, 0.5f);
    EXPECT_EQ(Model().pole.y, 0.5f);
    EXPECT_EQ(Model().edges.Count(), 4u);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
}

TEST_F(KeyInMeshDialogsTest, GeneratePlanViewAsksFirstAndKeepsThePointsWhenDeclined) {
    UnitSquareNodes();
    // Three points, each as x, y, z and thickness: (0, 0), (1, 0) and (0, 1), all with z = 2 and
    // thickness 1. The plane through them is level, so every node must end up at z = 2. The ids
    // below follow the same order.
    const char* values[12] = {"0", "0", "2", "1", "1", "0", "2", "1", "0", "1", "2", "1"};
    const int fields[12] = {IDC_PLAN_VIEW_X1, IDC_PLAN_VIEW_Y1, IDC_PLAN_VIEW_Z1, IDC_PLAN_VIEW_THICKNESS1,
                            IDC_PLAN_VIEW_X2, IDC_PLAN_VIEW_Y2, IDC_PLAN_VIEW_Z2, IDC_PLAN_VIEW_THICKNESS2,
                            IDC_PLAN_VIEW_X3, IDC_PLAN_VIEW_Y3, IDC_PLAN_VIEW_Z3, IDC_PLAN_VIEW_THICKNESS3};
    // The points are kept between openings, so they are cleared before the first one.
    PlanViewPoints() = {};
    ASSERT_TRUE(Run(ID_GENERATE_PLAN_VIEW, IDD_GENERATE_PLAN_VIEW, [&](Dialog& d) {
        for (int i = 0; i < 12; ++i) d.edit(fields[i]).setText(values[i]);
        // Moves the third point to (2, 0), in line with (0, 0) and (1, 0). Such points fix no
        // plane, so they are refused before the question about replacing values is asked.
        d.edit(IDC_PLAN_VIEW_X3).setText("2");
        d.edit(IDC_PLAN_VIEW_Y3).setText("0");
        d.button(IDC_PLAN_VIEW_GENERATE).click();  // three points on a line
        d.edit(IDC_PLAN_VIEW_X3).setText("0");
        d.edit(IDC_PLAN_VIEW_Y3).setText("1");
        // The reply has to be set before the press, because the question is asked and answered
        // inside it.
        sink_->Answer(pellora::IDCANCEL);
        d.button(IDC_PLAN_VIEW_GENERATE).click();  // declined
        SavePicture(d, "generate-plan-view");
        d.button(pellora::IDCANCEL).click();
    }));
    EXPECT_EQ(sink_->Texts(),
              (std::vector<std::string>{"Values entered for points are invalid.",
                                        "Generated z coordinates and element thicknesses will "
                                        "replace previous values."}));
    // Index 2 is the first point's z. The typed points survive both the declined question and
    // Cancel, while the nodes stay at z = 0.
    EXPECT_EQ(PlanViewPoints()[2], 2.0f);
    EXPECT_EQ(Model().nodes[0].z, 0.0f);

    sink_->Clear();
    sink_->Answer(pellora::IDOK);
    std::string shown;
    ASSERT_TRUE(Run(ID_GENERATE_PLAN_VIEW, IDD_GENERATE_PLAN_VIEW, [&](Dialog& d) {
        shown = d.edit(IDC_PLAN_VIEW_Z1).text();
        d.button(IDC_PLAN_VIEW_GENERATE).click();
    }));
    EXPECT_EQ(shown, " 2.0000e+00");
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Model().nodes[i].z, 2.0f) << "node " << i + 1;
    // Only the accepted run adds an undo step; the refused and the declined ones left none.
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
}

TEST_F(KeyInMeshDialogsTest, TheToolCommandsOpenTheirDialogsWhoseChoicesGoIntoTheTemplates) {
    DefineOnCmdMsg(ID_DRAW_ELEMENT_PROPERTIES);
    Dialog* properties = TheDefineApplication().toolDialog;
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->templateId(), IDD_DRAW_ELEMENT_PROPERTIES);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawElementProperties);
    properties->edit(IDC_ELEMENT_PROPERTIES_THICKNESS).setText("0.25");
    // The tick and the edits go straight into the template, without an OK to confirm them.
    properties->check(IDC_ELEMENT_PROPERTIES_CHANGE_THICKNESS).click();
    // The second quadrilateral order in the list is 9, and the template holds that order, not the
    // list index.
    properties->combo(IDC_ELEMENT_PROPERTIES_QUAD_ORDER).choose(1);
    EXPECT_EQ(ElementPropertiesSettings().changeThickness, 1);
    EXPECT_EQ(ElementPropertiesSettings().thickness, 0.25f);
    EXPECT_EQ(ElementPropertiesSettings().quadrilateralOrder, 9);
    SavePicture(*properties, "draw-element-properties");

    DefineOnCmdMsg(ID_DRAW_INFINITE_ELEMENTS);  // another tool ends this one
    // The first tool's dialog has to finish closing before the new one is looked up.
    ProcessEvents();
    Dialog* infinite = TheDefineApplication().toolDialog;
    ASSERT_NE(infinite, nullptr);
    EXPECT_EQ(infinite->templateId(), IDD_INFINITE_ELEMENTS);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawInfiniteElements);
    EXPECT_EQ(ThePageSettings().view[ViewOption::InfiniteSymbols], 1);
    EXPECT_FALSE(infinite->check(IDC_INFINITE_RESET_POLE).isEnabled()) << "no pole yet";
    infinite->combo(IDC_INFINITE_Y).choose(2);
    EXPECT_EQ(InfiniteTemplate().yIndex, 2);
    SavePicture(*infinite, "infinite-elements");
    DefineOnCmdMsg(ID_DRAW_INFINITE_ELEMENTS);  // the command again ends the tool
    ProcessEvents();
    EXPECT_EQ(TheDefineApplication().toolDialog, nullptr);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);

    // Both are set before the command, because the dialog takes its starting state from them: a
    // pole makes the box available, and the kept flag ticks it.
    Model().pole.poleCount = 1;
    InfiniteTemplate().resetPole = 1;
    DefineOnCmdMsg(ID_DRAW_INFINITE_ELEMENTS);
    infinite = TheDefineApplication().toolDialog;
    ASSERT_NE(infinite, nullptr);
    EXPECT_TRUE(infinite->check(IDC_INFINITE_RESET_POLE).isChecked());
    EXPECT_FALSE(infinite->combo(IDC_INFINITE_X).isEnabled()) << "Reset Pole holds the lists";
    // Unticking hands the infinity lists back to the user and clears the flag in the template at
    // once.
    infinite->check(IDC_INFINITE_RESET_POLE).click();
    EXPECT_TRUE(infinite->combo(IDC_INFINITE_X).isEnabled());
    EXPECT_EQ(InfiniteTemplate().resetPole, 0);
    infinite->button(pellora::IDCANCEL).click();
    ProcessEvents();
    EXPECT_EQ(TheDefineApplication().toolDialog, nullptr);
}

TEST_F(KeyInMeshDialogsTest, ElementPropertiesShowsTheTicksOfItsLastUseWhenOpenedAgain) {
    // Listed in the same order as the template fields compared at the end, so that position i
    // means the same choice in `ticked`, `shown` and the template.
    const int boxes[] = {IDC_ELEMENT_PROPERTIES_CHANGE_MATERIAL, IDC_ELEMENT_PROPERTIES_CHANGE_TRI_ORDER,
                         IDC_ELEMENT_PROPERTIES_CHANGE_QUAD_ORDER, IDC_ELEMENT_PROPERTIES_CHANGE_THICKNESS};
    // Two ticked and two not: neither a lost tick nor a made-up one passes.
    const std::vector<bool> ticked = {true, false, true, false};
    DefineOnCmdMsg(ID_DRAW_ELEMENT_PROPERTIES);
    Dialog* dialog = TheDefineApplication().toolDialog;
    ASSERT_NE(dialog, nullptr);
    for (std::size_t i = 0; i < ticked.size(); ++i)
        if (ticked[i]) dialog->check(boxes[i]).click();
    // Cancel closes the tool but does not take back its ticks, which are what the second opening
    // must show.
    dialog->button(pellora::IDCANCEL).click();
    ProcessEvents();
    ASSERT_EQ(TheDefineApplication().toolDialog, nullptr);

    DefineOnCmdMsg(ID_DRAW_ELEMENT_PROPERTIES);
    dialog = TheDefineApplication().toolDialog;
    ASSERT_NE(dialog, nullptr);
    std::vector<bool> shown;
    for (int box : boxes) shown.push_back(dialog->check(box).isChecked());
    EXPECT_EQ(shown, ticked);
    // The template is checked as well as the boxes, since it is what a click applies; boxes that
    // looked right over a different template would mislead the user.
    const ElementPropertiesTemplate& t = ElementPropertiesSettings();
    EXPECT_EQ((std::vector<int>{t.changeMaterial, t.changeTriangleOrder, t.changeQuadrilateralOrder,
                                t.changeThickness}),
              (std::vector<int>{1, 0, 1, 0}))
        << "a click writes what the boxes show";
    dialog->button(pellora::IDCANCEL).click();
    ProcessEvents();
}

TEST_F(KeyInMeshDialogsTest, AMaterialUndoneWhileElementPropertiesIsOpenIsNeverWrittenIntoElements) {
    UnitSquareNodes();
    Model().elements.SetCount(1);
    DefineElement& element = Model().elements[0];
    element = DefineElement{};
    element.number = 1;
    for (int i = 0; i < 4; ++i) element.nodes[i] = i + 1;
    element.material = 1;
    element.integrationOrder = 4;
    element.thickness = 1.0f;
    // Starts the history again with the element already in place, so that undoing material 2
    // leaves the element alone.
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);
    // Material 2 is made as one undo step, then chosen in the tool.
    MaterialTable& materials = Model().materials;
    materials.SetCount(2);
    materials[1] = MaterialRecord{};
    materials[1].number = 2;
    SetModelModified();
    TheUndoRedo().Commit(0);
    DefineOnCmdMsg(ID_DRAW_ELEMENT_PROPERTIES);
    Dialog* dialog = TheDefineApplication().toolDialog;
    ASSERT_NE(dialog, nullptr);
    // Entry 1 is the second material in the list, number 2.
    dialog->combo(IDC_ELEMENT_PROPERTIES_MATERIAL).choose(1);
    dialog->check(IDC_ELEMENT_PROPERTIES_CHANGE_MATERIAL).click();
    ASSERT_EQ(ElementPropertiesSettings().material, 2);

    ASSERT_EQ(TheUndoRedo().Undo(), 1);  // material 2 is gone again
    ProcessEvents();                     // the open tool hears of it
    ASSERT_EQ(Model().materials.Count(), 1u);
    EXPECT_EQ(Items(dialog->combo(IDC_ELEMENT_PROPERTIES_MATERIAL)), std::vector<std::string>{"  1"});
    // The template has to fall back together with the list. If it still held 2, the box applied
    // next would give the element a material that no longer exists.
    EXPECT_EQ(ElementPropertiesSettings().material, 1);
    // What the release of a box around the element writes.
    EXPECT_EQ(ApplyElementProperties(ElementPropertiesSettings(), -1.0, -1.0, 2.0, 2.0, true), 1);
    EXPECT_EQ(Model().elements[0].material, 1);

    // A kept material that is gone at the next opening: the first one shows and is the one used.
    DefineOnCmdMsg(ID_DRAW_ELEMENT_PROPERTIES);  // ends the tool
    ProcessEvents();
    ASSERT_EQ(TheDefineApplication().toolDialog, nullptr);
    // Stands for a number kept from an earlier use that matches no material in the model.
    ElementPropertiesSettings().material = 7;
    DefineOnCmdMsg(ID_DRAW_ELEMENT_PROPERTIES);
    dialog = TheDefineApplication().toolDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->combo(IDC_ELEMENT_PROPERTIES_MATERIAL).currentIndex(), 0);
    EXPECT_EQ(ElementPropertiesSettings().material, 1);
    dialog->button(pellora::IDCANCEL).click();
    ProcessEvents();
}

TEST_F(KeyInMeshDialogsTest, ResetPoleMovesThePoleToTheSnappedPressWithAnUndoPoint) {
    UnitSquareNodes();
    Model().pole.poleCount = 1;
    Model().pole.x = 0.5f;
    Model().pole.y = 0.5f;
    // Turns on a grid with 0.5 between its points in both directions.
    ThePageSettings().grid = GridSettings{1, 1, 0.5f, 0.5f};
    InfiniteTemplate().resetPole = 1;
    DefineOnCmdMsg(ID_DRAW_INFINITE_ELEMENTS);
    ProcessEvents();
    Dialog* infinite = TheDefineApplication().toolDialog;
    ASSERT_NE(infinite, nullptr);
    ASSERT_TRUE(infinite->check(IDC_INFINITE_RESET_POLE).isChecked());
    // A click off the grid, as the view hands it on: the pole lands on the nearest grid point.
    const ViewPointer click{WorldToPage(1.24f, 2.6f, 1), 1.24, 2.6};
    ViewButtonDown(click);
    ViewButtonUp(click);
    // On the 0.5 grid, 1.24 is 2.48 steps and goes to 2, giving 1.0; 2.6 is 5.2 steps and goes to
    // 5, giving 2.5.
    EXPECT_EQ(Model().pole.x, 1.0f);
    EXPECT_EQ(Model().pole.y, 2.5f);
    EXPECT_EQ(Model().pole.poleCount, 1);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
    EXPECT_EQ(Model().nodes[2].x, 1.0f) << "the nodes stay where they were";
    // Without Reset Pole the same click is a box that finds no element: neither the pole nor the
    // undo history changes.
    infinite->check(IDC_INFINITE_RESET_POLE).click();
    // The point lies within the square of nodes, but this test made no element there, so the box
    // has nothing to change and no undo step is added.
    const ViewPointer other{WorldToPage(0.2f, 0.3f, 1), 0.2, 0.3};
    ViewButtonDown(other);
    ViewButtonUp(other);
    EXPECT_EQ(Model().pole.x, 1.0f);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
    // The fixture does not reset the page settings' grid, so it is put back here to keep later
    // clicks from snapping.
    ThePageSettings().grid = GridSettings{};
    infinite->button(pellora::IDCANCEL).click();
    ProcessEvents();
}

}  // namespace
