// The flux-section, water-table and initial-condition tools driven offscreen: their commands, their
// dialogs by ids and their clicks through the view's mouse routing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "editor/FluxSectionEditing.h"
#include "editor/ModelPicking.h"
#include "editor/ViewInput.h"
#include "editor/WaterTableEditing.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineTables.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// Each test sends a menu command id through DefineOnCmdMsg, fills in the dialog that appears and
// then compares Model(), the interaction mode and the undo count with what was typed or clicked.
// The keyed-in and drawing dialogs run inside the command call, so RunCommand registers what to do
// with them beforehand; the initial-conditions dialog stays open as toolDialog while clicks go to
// the view. The drawing states, the undo history and the model are reached through global
// accessors, which is why the fixture resets the tool state around each test. Refusals are read
// from sink_, whose texts add up in the order they were raised.
class InitialFluxDialogsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        // A start point left from an earlier drawing would turn the first click of a test into a
        // segment, so both drawings begin from an empty state.
        FluxSectionDrawing() = PolylineDrawState{};
        WaterTableDrawing() = PolylineDrawState{};
        TheUndoRedo().Reset();
        // This commit records the starting state and is not counted as a step: GetUndoCount() is 1
        // after a test's first edit.
        TheUndoRedo().Commit(0);
    }
    void TearDown() override {
        // A test may end with a drawing tool still active, as the water-table one does, so the
        // tool is cancelled before the base class tears down.
        CancelViewTool();
        TheUndoRedo().Reset();
        DefineWindowTest::TearDown();
    }
    // Runs `command`, acting on dialog `templateId` when it shows.
    void RunCommand(int command, int templateId, const std::function<void(pellora::Dialog&)>& act) {
        // The handler must be registered before the command is sent, because the dialog opens and
        // closes within that call. The check on `seen` matters as much as the action: without it a
        // dialog that never opened would silently skip the expectations inside `act`.
        bool seen = false;
        WhenDialogShows(templateId, act, &seen);
        DefineOnCmdMsg(command);
        EXPECT_TRUE(seen) << templateId;
    }
    // The pointer carries the same spot twice, as a page position and as model coordinates, and
    // the two must agree. Press and release share one point, so this is a click and not a drag.
    static void Click(float x, float y, bool shift = false) {
        ViewPointer p;
        p.view = WorldToPage(x, y, 1);
        p.x = x;
        p.y = y;
        p.shift = shift;
        ViewButtonDown(p);
        ViewButtonUp(p);
    }
    // The fields are filled before the button is pressed, since the press is what takes them;
    // `button` decides whether the row is copied to its number or inserted in front of it.
    static void PutRow(pellora::Dialog& d, const char* number, const char* x, const char* y, int button) {
        d.edit(IDC_POINT_NUMBER).setText(number);
        d.edit(IDC_POINT_X).setText(x);
        d.edit(IDC_POINT_Y).setText(y);
        d.button(button).click();
    }
    static void Shot(pellora::Dialog& d, const char* name) {
        d.savePng(std::string(PELLORA_TEST_OUTPUT) + "/" + name + ".png");
    }
};

TEST_F(InitialFluxDialogsTest, KeyInWaterTableListsEditsAndStoresTheTypedVertices) {
    std::string head;
    std::vector<std::string> rows, messages;
    RunCommand(ID_KEYIN_WATER_TABLE, IDD_KEYIN_WATER_TABLE, [&](pellora::Dialog& d) {
        head = d.edit(IDC_WATER_TABLE_HEAD).text();
        PutRow(d, "1", "0", "10", IDC_POINT_COPY);
        PutRow(d, "2", "12.345678", "10.5", IDC_POINT_COPY);
        PutRow(d, "3", "20", "11", IDC_POINT_COPY);
        // Inserting at number 2 pushes the later vertices up: 12.345678 moves from 2 to 3, and 20
        // from 3 to 4.
        PutRow(d, "2", "5", "10.25", IDC_POINT_INSERT);
        // These three rows are refused, two for their number and one for its x, so the list must
        // still hold four vertices afterwards.
        PutRow(d, "0", "1", "1", IDC_POINT_COPY);
        PutRow(d, "-1", "1", "1", IDC_POINT_INSERT);
        PutRow(d, "9", "x", "1", IDC_POINT_COPY);
        rows = d.list(IDC_POINT_LIST).items();
        messages = sink_->Texts();
        d.edit(IDC_WATER_TABLE_HEAD).setText("2.5");
        Shot(d, "define-keyin-water-table");
        d.button(pellora::IDOK).click();
    });
    EXPECT_EQ(head, " 1.0000");
    // The list rounds to five significant digits, so 12.345678 shows as 1.2346e+01, while the
    // stored segment below keeps the typed digits.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "    1\t 0.0000e+00\t 1.0000e+01", "    2\t 5.0000e+00\t 1.0250e+01",
                        "    3\t 1.2346e+01\t 1.0500e+01", "    4\t 2.0000e+01\t 1.1000e+01"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"Data value must be an integer > 0.",
                                                  "Data value must be an integer > 0.",
                                                  "Data value must be a valid floating point number."}));
    const WaterTableLine& line = Model().waterTableLines[0];
    // Four vertices make three segments. Segment index 1 runs from vertex 2 to vertex 3, so its
    // end is the typed 12.345678.
    ASSERT_EQ(line.segmentCount, 3);
    EXPECT_EQ(line.maxNegativePressureHead, 2.5f);
    EXPECT_EQ(line.segments[1].x2, 12.345678f) << "the coordinate as typed";
    // Everything done in the dialog up to OK counts as a single undo step.
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);

    // Reopened, the list shows the vertices; selecting one puts it in the fields with its digits.
    std::vector<std::string> fields;
    RunCommand(ID_KEYIN_WATER_TABLE, IDD_KEYIN_WATER_TABLE, [&](pellora::Dialog& d) {
        // Rows count from 0, so row 2 is vertex 3.
        d.list(IDC_POINT_LIST).choose(2);
        fields = {d.edit(IDC_WATER_TABLE_HEAD).text(), d.edit(IDC_POINT_NUMBER).text(),
                  d.edit(IDC_POINT_X).text(), d.edit(IDC_POINT_Y).text()};
        d.button(pellora::IDCANCEL).click();
    });
    EXPECT_EQ(fields, (std::vector<std::string>{" 2.5000", "3", "12.345678", "10.5"}));
}

TEST_F(InitialFluxDialogsTest, DrawWaterTableTakesTheHeadThenOneVertexPerClick) {
    RunCommand(ID_DRAW_WATER_TABLE, IDD_DRAW_WATER_TABLE, [&](pellora::Dialog& d) {
        d.edit(IDC_WATER_TABLE_HEAD).setText("-1");
        // A refused head leaves the dialog open, which is what lets the second OK below succeed
        // with 3.
        d.button(pellora::IDOK).click();
        EXPECT_EQ(sink_->Texts(),
                  std::vector<std::string>{"Data value must be a valid floating point number >= 0."});
        d.edit(IDC_WATER_TABLE_HEAD).setText("3");
        Shot(d, "define-draw-water-table");
        d.button(pellora::IDOK).click();
    });
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawWaterTable);
    Click(1.0f, 2.0f);
    EXPECT_EQ(Model().waterTableLines.Count(), 0u) << "the first click only fixes the start";
    Click(3.0f, 2.0f);
    Click(5.0f, 1.0f);
    ASSERT_EQ(Model().waterTableLines.Count(), 1u);
    EXPECT_EQ(Model().waterTableLines[0].segmentCount, 2);
    EXPECT_EQ(Model().waterTableLines[0].maxNegativePressureHead, 3.0f);
    // The start click leaves no undo point; each of the two clicks that completed a segment leaves
    // one.
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 2);
    // The command again ends the drawing; a new one continues from the last vertex.
    DefineOnCmdMsg(ID_DRAW_WATER_TABLE);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);
    RunCommand(ID_DRAW_WATER_TABLE, IDD_DRAW_WATER_TABLE,
               [](pellora::Dialog& d) { d.button(pellora::IDOK).click(); });
    // One click is enough here: it runs from the kept vertex (5, 1) to (7, 1), whereas the first
    // click of a new line only sets its start.
    Click(7.0f, 1.0f);
    const WaterTableLine& line = Model().waterTableLines[0];
    ASSERT_EQ(line.segmentCount, 3);
    EXPECT_EQ(line.segments[2].x1, 5.0f);
    EXPECT_EQ(line.segments[2].x2, 7.0f);
}

TEST_F(InitialFluxDialogsTest, DrawFluxSectionsChoosesANumberWithinTheCapAndDrawsIt) {
    RunCommand(ID_DRAW_FLUX_SECTIONS, IDD_DRAW_FLUX_SECTIONS, [&](pellora::Dialog& d) {
        EXPECT_EQ(d.edit(IDC_FLUX_SECTION_NUMBER).text(), "1");
        // 10000 is a valid integer but above the cap, while 0 already fails as an integer above
        // zero, so the two refusals carry different messages.
        d.edit(IDC_FLUX_SECTION_NUMBER).setText("10000");
        d.button(pellora::IDOK).click();
        d.edit(IDC_FLUX_SECTION_NUMBER).setText("0");
        d.button(pellora::IDOK).click();
        EXPECT_EQ(sink_->Texts(), (std::vector<std::string>{"Flux section numbers run from 1 to 9999.",
                                                            "Data value must be an integer > 0."}));
        d.edit(IDC_FLUX_SECTION_NUMBER).setText("3");
        Shot(d, "define-draw-flux-sections");
        d.button(pellora::IDOK).click();
    });
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawFluxSections);
    Click(0.0f, 1.0f);
    Click(2.0f, 1.0f);
    // Section n is stored at index n - 1, so drawing number 3 grows the table to three entries.
    // The first two stay empty and are not reported as used.
    ASSERT_EQ(Model().fluxSections.Count(), 3u);
    EXPECT_EQ(Model().fluxSections[2].segmentCount, 1);
    EXPECT_EQ(UsedFluxSectionNumbers(), std::vector<int>{3});
    // Cancel leaves the mode idle.
    DefineOnCmdMsg(ID_DRAW_FLUX_SECTIONS);
    RunCommand(ID_DRAW_FLUX_SECTIONS, IDD_DRAW_FLUX_SECTIONS,
               [](pellora::Dialog& d) { d.button(pellora::IDCANCEL).click(); });
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);
}

TEST_F(InitialFluxDialogsTest, KeyInFluxSectionsEditsTheChosenSectionsPoints) {
    ASSERT_EQ(StoreFluxSectionPoints(2, {{1, 0.0, 0.0}, {2, 1.0, 0.0}, {3, 2.0, 0.0}}), 1);
    std::vector<std::string> numbers, rows;
    std::string shown;
    RunCommand(ID_KEYIN_FLUX_SECTIONS, IDD_KEYIN_FLUX_SECTIONS, [&](pellora::Dialog& d) {
        numbers = {d.combo(IDC_FLUX_SECTION_NUMBER).itemText(0)};
        // The points dialog opens from within the OK press of the outer one, so its handler has to
        // be in place before that press.
        bool seen = false;
        WhenDialogShows(
            IDD_KEYIN_FLUX_SECTION_POINTS,
            [&](pellora::Dialog& points) {
                shown = points.label(IDC_FLUX_SECTION_SHOWN).text();
                PutRow(points, "2", "0.5", "1", IDC_POINT_INSERT);
                rows = points.list(IDC_POINT_LIST).items();
                Shot(points, "define-keyin-flux-section-points");
                points.button(pellora::IDOK).click();
            },
            &seen);
        d.button(pellora::IDOK).click();
        EXPECT_TRUE(seen);
        // OK on the outer dialog only leads to the points, so it still has to be closed;
        // cancelling it does not take back the points already accepted.
        d.button(pellora::IDCANCEL).click();
    });
    EXPECT_EQ(numbers, std::vector<std::string>{"    2"});
    EXPECT_EQ(shown, "2");
    EXPECT_EQ(rows.size(), 4u);
    // The inserted point splits the first segment: the path is now (0, 0), (0.5, 1), (1, 0), (2,
    // 0).
    const FluxSection& s = Model().fluxSections[1];
    ASSERT_EQ(s.segmentCount, 3);
    EXPECT_EQ(s.segments[0].x2, 0.5f);
    EXPECT_EQ(s.segments[0].y2, 1.0f);
    EXPECT_EQ(s.segments[1].x2, 1.0f);
}

TEST_F(InitialFluxDialogsTest, InitialConditionsWriteTheChosenKindIntoClickedNodesWhileTheDialogIsOpen) {
    // One element 2 wide; its node 1 lies at the origin.
    NodeTable& nodes = Model().nodes;
    const float corners[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    nodes.SetCount(4);
    for (int i = 0; i < 4; ++i) {
        nodes[i] = DefineNode{};
        nodes[i].number = i + 1;
        nodes[i].x = corners[i][0];
        nodes[i].y = corners[i][1];
        const PagePoint at = WorldToPage(nodes[i].x, nodes[i].y, 1);  // as the drawing caches it
        nodes[i].pagePosition[0] = at.x;
        nodes[i].pagePosition[1] = at.y;
    }
    Model().elements.SetCount(1);
    Model().elements[0] = DefineElement{};
    Model().elements[0].number = 1;
    for (int i = 0; i < 4; ++i) Model().elements[0].nodes[i] = i + 1;
    // Switched off first, so that finding it on below shows that the command did it.
    ThePageSettings().view[ViewOption::Nodes] = 0;

    DefineOnCmdMsg(ID_DRAW_INITIAL_CONDITIONS);
    pellora::Dialog* dialog = TheDefineApplication().toolDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawInitialConditions);
    EXPECT_EQ(NodeCategoryFilter(), kAllNodeCategories);
    EXPECT_EQ(ThePageSettings().view[ViewOption::Nodes], 1);
    EXPECT_EQ(dialog->combo(IDC_INITIAL_TYPE).currentIndex(), 1) << "a new model opens on T";
    // Entry 2 is the kind that writes the gas fields; the node's other initial type has to stay 0.
    dialog->combo(IDC_INITIAL_TYPE).choose(2);
    dialog->edit(IDC_INITIAL_VALUE).setText("5");
    Shot(*dialog, "define-initial-conditions");
    Click(0.0f, 0.0f);
    EXPECT_EQ(nodes[0].gasInitialType, 1);
    EXPECT_EQ(nodes[0].gasInitialValue, 5.0f);
    EXPECT_EQ(static_cast<int>(nodes[0].initialType), 0);
    // A refused value writes nothing.
    dialog->edit(IDC_INITIAL_VALUE).setText("abc");
    Click(2.0f, 0.0f);
    EXPECT_EQ(nodes[1].gasInitialType, 0);
    EXPECT_EQ(sink_->Texts(), std::vector<std::string>{"Data value must be a valid floating point number."});
    // "(none)" clears both.
    dialog->combo(IDC_INITIAL_TYPE).choose(0);
    Click(0.0f, 0.0f);
    EXPECT_EQ(nodes[0].gasInitialType, 0);
    EXPECT_EQ(nodes[0].gasInitialValue, 0.0f);

    dialog->button(pellora::IDCANCEL).click();
    // Pending events are run before checking that the tool dialog is gone. Closing it must also
    // drop the node filter and end the mode.
    ProcessEvents();
    EXPECT_EQ(TheDefineApplication().toolDialog, nullptr);
    EXPECT_EQ(NodeCategoryFilter(), 0);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);
}

}  // namespace
