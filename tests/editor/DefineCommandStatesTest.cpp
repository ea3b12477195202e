// When the definition program's commands may be chosen and show as checked, and how the View
// Preferences buttons flip the view options.

#include <gtest/gtest.h>

#include "editor/DefineCommandStates.h"
#include "editor/DefineViewToggles.h"
#include "model/ModelRecords.h"
#include "resources/define/DefineIds.h"

namespace {

using Mode = InteractionMode;

// Checks the rules that enable and check menu commands, and the coupling between view buttons,
// without opening a window. Facts gives a plain starting state, a transient two-dimensional model
// with something to draw, and the command tests alter a copy of it before they ask about a
// command. The toggle test instead carries one set of view options through a series of presses, so
// its steps depend on their order. At its end those options are put into the facts, which ties the
// toggles to the checked state of the buttons.
DefineCommandFacts Facts() {
    DefineCommandFacts f;
    f.nodes = 4;
    f.elements = 1;
    f.edges = 4;
    f.analysisType = kTransientAnalysis;
    f.analysisView = kTwoDimensionalView;
    f.anythingToDraw = true;
    return f;
}

// A row makes at most a small change to the base facts, so the answer can be laid to that change.
// The transient rows change nothing and show that the base enables what the steady rows lose. The
// picture row needs a count of 2, because the objects layer takes an entry of its own. SOLVE stays
// enabled even with no nodes.
TEST(DefineCommandStatesTest, CommandsFollowTheModelAndTheAnalysis) {
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; a row that
        // captured a local variable would not convert to it.
        void (*change)(DefineCommandFacts&);
        int command;
        bool enabled;
    } cases[] = {
        {"no elements: element properties", [](DefineCommandFacts& f) { f.elements = 0; },
         ID_DRAW_ELEMENT_PROPERTIES, false},
        {"no elements: infinite elements", [](DefineCommandFacts& f) { f.elements = 0; },
         ID_DRAW_INFINITE_ELEMENTS, false},
        {"no elements: element information", [](DefineCommandFacts& f) { f.elements = 0; },
         ID_VIEW_ELEMENT_INFO, false},
        {"no elements: Draw Elements stays", [](DefineCommandFacts& f) { f.elements = 0; }, ID_DRAW_ELEMENTS,
         true},
        {"no nodes: boundary conditions", [](DefineCommandFacts& f) { f.nodes = 0; },
         ID_DRAW_BOUNDARY_CONDITIONS, false},
        {"no edges: edge information", [](DefineCommandFacts& f) { f.edges = 0; }, ID_VIEW_EDGE_INFO, false},
        {"steady: boundary functions", [](DefineCommandFacts& f) { f.analysisType = kSteadyStateAnalysis; },
         ID_FUNCTION_BOUNDARY, false},
        {"steady: modifier functions", [](DefineCommandFacts& f) { f.analysisType = kSteadyStateAnalysis; },
         ID_FUNCTION_MODIFIER, false},
        {"steady: time increments", [](DefineCommandFacts& f) { f.analysisType = kSteadyStateAnalysis; }, 154,
         false},
        {"transient: boundary functions", [](DefineCommandFacts&) {}, ID_FUNCTION_BOUNDARY, true},
        {"transient: modifier functions", [](DefineCommandFacts&) {}, ID_FUNCTION_MODIFIER, true},
        {"transient: time increments", [](DefineCommandFacts&) {}, 154, true},
        {"plan view: no boundary edge list", [](DefineCommandFacts& f) { f.analysisView = kPlanView; },
         ID_VIEW_EDGE_BOUNDARY, false},
        {"two-dimensional: no plan view to generate", [](DefineCommandFacts&) {}, ID_GENERATE_PLAN_VIEW,
         false},
        {"plan view: generate", [](DefineCommandFacts& f) { f.analysisView = kPlanView; },
         ID_GENERATE_PLAN_VIEW, true},
        {"nothing drawn: Zoom Objects", [](DefineCommandFacts& f) { f.anythingToDraw = false; },
         ID_ZOOM_OBJECTS, false},
        {"nothing drawn: Modify Objects", [](DefineCommandFacts& f) { f.anythingToDraw = false; },
         ID_MODIFY_OBJECTS, false},
        {"nothing drawn: Zoom Page stays", [](DefineCommandFacts& f) { f.anythingToDraw = false; },
         ID_ZOOM_PAGE, true},
        {"only the objects layer: Modify Pictures", [](DefineCommandFacts&) {}, ID_MODIFY_PICTURES, false},
        {"a picture: Modify Pictures", [](DefineCommandFacts& f) { f.pictureEntries = 2; },
         ID_MODIFY_PICTURES, true},
        {"no sketch text: Modify Text", [](DefineCommandFacts&) {}, ID_MODIFY_TEXT, false},
        {"nothing to undo", [](DefineCommandFacts&) {}, ID_EDIT_UNDO, false},
        {"undo", [](DefineCommandFacts& f) { f.canUndo = true; }, ID_EDIT_UNDO, true},
        {"no undo while drawing a region of elements",
         [](DefineCommandFacts& f) {
             // The base facts offer nothing to undo, so canUndo has to be set first. Otherwise the
             // command would be disabled for that reason and the mode would go untested.
             f.canUndo = true;
             f.currentMode = Mode::MultipleElementsRegion;
         },
         ID_EDIT_UNDO, false},
        {"no undo under a Zoom In box over a region being drawn",
         [](DefineCommandFacts& f) {
             f.canUndo = true;
             // savedMode is the tool lying under a box mode. Looking at currentMode alone would
             // see ZoomIn and allow an undo in the middle of the region.
             f.savedMode = Mode::DrawMultipleElements;
             f.currentMode = Mode::ZoomIn;
         },
         ID_EDIT_UNDO, false},
        {"no undo under a copy box over a region's preview",
         [](DefineCommandFacts& f) {
             f.canUndo = true;
             // The same rule with the other region mode and another box mode on top, so it does
             // not hang on one particular pair.
             f.savedMode = Mode::MultipleElementsRegion;
             f.currentMode = Mode::CopySelection;
         },
         ID_EDIT_UNDO, false},
        {"undo under a Zoom In box over another tool",
         [](DefineCommandFacts& f) {
             f.canUndo = true;
             // The counterpart of the rows above: the box mode is ZoomIn again, but the tool below
             // draws no region, so undo stays available.
             f.savedMode = Mode::DrawBoundaryConditions;
             f.currentMode = Mode::ZoomIn;
         },
         ID_EDIT_UNDO, true},
        {"no picture import while scaling a picture",
         [](DefineCommandFacts& f) { f.currentMode = Mode::ScalePicture; }, ID_FILE_IMPORT_PICTURE, false},
        {"SOLVE", [](DefineCommandFacts& f) { f.nodes = 0; }, ID_TOOLS_SOLVE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row keeps one row's change from reaching the next.
        DefineCommandFacts f = Facts();
        c.change(f);
        EXPECT_EQ(IsDefineCommandEnabled(c.command, f), c.enabled);
    }
}

TEST(DefineCommandStatesTest, AToolStaysPressedUnderABoxModeAndHoldsItsObjectsInView) {
    DefineCommandFacts f = Facts();
    f.currentMode = Mode::DrawBoundaryConditions;
    EXPECT_TRUE(IsDefineCommandChecked(ID_DRAW_BOUNDARY_CONDITIONS, f));
    // The tool works on nodes and their conditions, so the buttons that could hide these are
    // disabled while it is active. Elements can still be toggled.
    EXPECT_FALSE(IsDefineCommandEnabled(ID_VIEW_NODES, f));
    EXPECT_FALSE(IsDefineCommandEnabled(ID_VIEW_BOUNDARY_CONDITIONS, f));
    EXPECT_TRUE(IsDefineCommandEnabled(ID_VIEW_ELEMENTS, f));
    // A Zoom In box started from the tool: the tool stays pressed, Zoom In is pressed too.
    f.savedMode = f.currentMode;
    f.currentMode = Mode::ZoomIn;
    EXPECT_TRUE(IsDefineCommandChecked(ID_DRAW_BOUNDARY_CONDITIONS, f));
    EXPECT_TRUE(IsDefineCommandChecked(ID_ZOOM_IN, f));
    // The lock on the node button is found through savedMode as well, so starting a zoom box does
    // not lift it.
    EXPECT_FALSE(IsDefineCommandEnabled(ID_VIEW_NODES, f));
    // The base frame's region commands look at the current mode only.
    f.currentMode = Mode::CopySelection;
    // savedMode still holds the boundary tool here, and Zoom In is released because currentMode
    // has moved on.
    EXPECT_TRUE(IsDefineCommandChecked(ID_COPY_SELECTED, f));
    EXPECT_FALSE(IsDefineCommandChecked(ID_ZOOM_IN, f));
    f.savedMode = Mode::PrintSelection;
    // A drawing tool would show as pressed through savedMode; Print Selected must not, since
    // currentMode is CopySelection.
    EXPECT_FALSE(IsDefineCommandChecked(ID_PRINT_SELECTED, f));
    // Snap Grid shows pressed only with the grid both snapping and shown.
    f.grid.snap = 1;
    // Snapping is on but the grid is not displayed, so one of the two conditions is missing.
    EXPECT_FALSE(IsDefineCommandChecked(ID_SNAP_GRID, f));
    f.grid.display = 1;
    EXPECT_TRUE(IsDefineCommandChecked(ID_SNAP_GRID, f));
}

// Numbers are not shown without what they label: hiding nodes hides their numbers, and turning
// numbers on turns the nodes on. Showing nodes again does not bring the numbers back.
TEST(DefineViewTogglesTest, NodesAndTheirNumbersAreCoupled) {
    ViewOptions view{};
    view[ViewOption::Nodes] = view[ViewOption::NodeNumbers] = 1;
    // The rows run as one sequence on the same options, so each expects the state the row before
    // it left. The fifth press hides both, which lets the last one show that numbers bring their
    // nodes.
    const struct {
        int press;
        int nodes, numbers;
    } steps[] = {
        {ID_VIEW_NODES, 0, 0},                                       // hides both
        {ID_VIEW_NODES, 1, 0},                                       // nodes without numbers
        {ID_VIEW_NODE_NUMBERS, 1, 1},                                // both
        {ID_VIEW_NODE_NUMBERS, 1, 0},                                // numbers off, nodes stay
        {ID_VIEW_NODES, 0, 0},        {ID_VIEW_NODE_NUMBERS, 1, 1},  // numbers bring their nodes
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        // A true result means that the command is a view toggle and was carried out.
        ASSERT_TRUE(ToggleViewOption(s.press, view));
        EXPECT_EQ(view[ViewOption::Nodes], s.nodes);
        EXPECT_EQ(view[ViewOption::NodeNumbers], s.numbers);
    }
    // Elements and their numbers the same way; the other buttons stand alone.
    ASSERT_TRUE(ToggleViewOption(ID_VIEW_ELEMENT_NUMBERS, view));
    // Elements were off until now, so the press on their numbers must have turned them on.
    EXPECT_EQ(view[ViewOption::Elements], 1);
    ASSERT_TRUE(ToggleViewOption(ID_VIEW_ELEMENTS, view));
    EXPECT_EQ(view[ViewOption::ElementNumbers], 0);
    ASSERT_TRUE(ToggleViewOption(ID_VIEW_COVER_DETAIL, view));
    EXPECT_EQ(view[ViewOption::CoverDetail], 1);
    // The options the presses produced go into the facts, so the checked states follow from the
    // toggles: cover detail ended on and elements off.
    DefineCommandFacts f = Facts();
    f.view = view;
    EXPECT_TRUE(IsDefineCommandChecked(ID_VIEW_COVER_DETAIL, f));
    EXPECT_FALSE(IsDefineCommandChecked(ID_VIEW_ELEMENTS, f));
    // A command that is no view toggle is turned down with false.
    EXPECT_FALSE(ToggleViewOption(ID_DEFAULT_MODE, view));
}

}  // namespace
