// The Draw Boundary Conditions tool opened by its command and driven by its ids: what each list choice
// does to the tool's set and to the other controls, and picks made through the click handlers with
// the values of the dialog's fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/BoundaryToolPicks.h"
#include "editor/InteractionMode.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "mesh/BoundaryConditionTemplate.h"
#include "model/ModelStore.h"
#include "support/FunctionRecords.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// Drives the Draw Boundary Conditions dialog through its control ids and checks that three things
// stay in step: the shared set returned by ToolBoundaryTemplate(), the current interaction mode,
// and the state of the controls. A test opens the tool by its command, changes lists and fields,
// then reads the set or makes a pick with BeginBoundaryConditionPick, which writes to the model's
// nodes. The set and the undo history outlive a single test, so the fixture resets them. Functions
// and analysis settings go into the model before OpenTool, because the tool fills its lists from
// them.
class BoundaryConditionsDialogTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        Model().analysis.analysisType = kTransientAnalysis;
        Model().analysis.analysisView = kTwoDimensionalView;
        // The types decide which list offers a function: 1 and 2 are head types and appear in the
        // hydraulic list, 3 is a temperature function and appears in the thermal list. The tests
        // choose by list position, so changing these numbers or types shifts what they choose.
        PutTestFunction(FunctionKind::Boundary, 1, {}).boundaryType = BoundaryFunctionType::Head;
        PutTestFunction(FunctionKind::Boundary, 2, {}).boundaryType = BoundaryFunctionType::HeadNoOutflow;
        PutTestFunction(FunctionKind::Boundary, 3, {}).boundaryType = BoundaryFunctionType::Temperature;
        ToolBoundaryTemplate() = DefaultBoundaryTemplate();
    }
    void TearDown() override {
        // A test may have closed the tool itself, and then the pointer is null. Cancelling comes
        // before the resets, so no open dialog is still bound to the set while it is replaced.
        if (pellora::Dialog* tool = Tool()) tool->sendCommand(pellora::IDCANCEL);
        ToolBoundaryTemplate() = DefaultBoundaryTemplate();
        TheUndoRedo().Reset();
        DefineWindowTest::TearDown();
    }
    static pellora::Dialog* Tool() { return TheDefineApplication().toolDialog; }
    static pellora::Dialog& OpenTool() {
        DefineOnCmdMsg(ID_DRAW_BOUNDARY_CONDITIONS);
        ProcessEvents();
        EXPECT_NE(Tool(), nullptr);
        return *Tool();
    }
    // The ids come back in the order given, so a test can compare the result with the whole list
    // it passed in; an empty result means that every control is enabled.
    static std::vector<int> Disabled(pellora::Dialog& d, std::initializer_list<int> ids) {
        std::vector<int> off;
        for (int id : ids)
            if (!d.control(id).isEnabled()) off.push_back(id);
        return off;
    }
    // One triangle with node 1 at the origin, where the tests pick: only nodes of elements take conditions.
    static NodeTable& PutTriangle() {
        NodeTable& nodes = Model().nodes;
        nodes.SetCount(3);
        ThePageSettings().mapping.pickRadius = 20;
        const float corners[3][2] = {{0, 0}, {10, 0}, {0, 10}};
        for (int n = 0; n < 3; ++n) {
            nodes[n] = DefineNode{};
            nodes[n].number = n + 1;
            nodes[n].x = corners[n][0];
            nodes[n].y = corners[n][1];
            // The nodes are written straight into the table, so the page position has to be worked
            // out here to match the world coordinates.
            const pellora::PagePoint at = WorldToPage(nodes[n].x, nodes[n].y, 1);
            nodes[n].pagePosition[0] = at.x;
            nodes[n].pagePosition[1] = at.y;
        }
        Model().elements.SetCount(1);
        Model().elements[0] = DefineElement{};
        Model().elements[0].number = 1;
        Model().elements[0].material = 1;
        // Elements refer to nodes by their number, which starts at 1, while the table index starts
        // at 0: number 1 is nodes[0], the node the picks check.
        for (int k = 0; k < 3; ++k) Model().elements[0].nodes[k] = k + 1;
        return nodes;
    }
    // The result has the order of the list, and an index into it is the position that choose()
    // takes. With "  0", "  1", "  2", "  4", choose(3) selects function 4.
    static std::vector<std::string> Entries(pellora::Dialog& d, int id) {
        std::vector<std::string> entries;
        for (int i = 0; i < d.combo(id).count(); ++i) entries.push_back(d.combo(id).itemText(i));
        return entries;
    }
};

// The order matters, because a test compares the output of Disabled with this whole list.
const std::initializer_list<int> kFunctionAndActionControls = {
    IDC_HYDRAULIC_FUNCTION, IDC_HYDRAULIC_MODIFIER, IDC_HYDRAULIC_ACTION, IDC_THERMAL_FUNCTION,
    IDC_THERMAL_MODIFIER,   IDC_THERMAL_ACTION,     IDC_GAS_FUNCTION,     IDC_GAS_MODIFIER,
    IDC_GAS_ACTION};

TEST_F(BoundaryConditionsDialogTest, TheDataSetForcesClimateTypesAndAHydraulicTypeClearsIt) {
    // Each vegetation list needs an entry after "  0", or the choose(1) calls below would have no
    // function to select.
    for (FunctionKind kind : {FunctionKind::LeafAreaIndex, FunctionKind::PlantMoistureLimiting, FunctionKind::RootDepth})
        PutTestFunction(kind, 1, {});
    pellora::Dialog& d = OpenTool();
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawBoundaryConditions);
    EXPECT_EQ(d.combo(IDC_HYDRAULIC_TYPE).text(), "Head (H)");
    d.combo(IDC_CLIMATE_DATA_SET).choose(1);
    // This is a reference to the live set, so the checks below see each later change made through
    // the dialog without fetching it again.
    const BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
    EXPECT_EQ(bc.hydraulicType, HydraulicBoundaryType::UnitFlux);
    EXPECT_EQ(bc.thermalType, ThermalBoundaryType::Temperature);
    EXPECT_EQ(bc.gasType, GasBoundaryType::Concentration);
    EXPECT_EQ(d.combo(IDC_HYDRAULIC_TYPE).text(), "Unit Flux (q)");
    EXPECT_EQ(d.combo(IDC_THERMAL_TYPE).text(), "Temp (T)");
    EXPECT_EQ(d.combo(IDC_GAS_TYPE).text(), "Concentration (C)");
    EXPECT_EQ(Disabled(d, kFunctionAndActionControls), std::vector<int>(kFunctionAndActionControls));
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawFluxBoundaryConditions) << "the next pick takes sides";
    EXPECT_TRUE(d.control(IDC_LAI_FUNCTION).isEnabled());

    // The vegetation of the set, as a pick reads it.
    for (int id : {IDC_LAI_FUNCTION, IDC_PML_FUNCTION, IDC_RD_FUNCTION}) d.combo(id).choose(1);
    // A scale other than 100 is entered so that the return to 100 further down proves a reset and
    // not an untouched default.
    d.edit(IDC_LAI_SCALE).setText("50");
    EXPECT_EQ(bc.laiFunction, 1);
    EXPECT_EQ(bc.pmlFunction, 1);
    EXPECT_EQ(bc.rdFunction, 1);
    // Position 1 is Head. Choosing a hydraulic type by hand gives up the climate data set, and
    // with it go the three vegetation functions, the scale and the side-picking mode.
    d.combo(IDC_HYDRAULIC_TYPE).choose(1);
    EXPECT_EQ(bc.laiFunction, 0);
    EXPECT_EQ(bc.pmlFunction, 0);
    EXPECT_EQ(bc.rdFunction, 0);
    for (int id : {IDC_LAI_FUNCTION, IDC_PML_FUNCTION, IDC_RD_FUNCTION}) EXPECT_EQ(d.combo(id).text(), "  0") << id;
    EXPECT_EQ(bc.hydraulicType, HydraulicBoundaryType::Head);
    EXPECT_EQ(bc.climateDataSet, 0);
    EXPECT_FLOAT_EQ(bc.laiScale, 100.0f);
    EXPECT_EQ(d.edit(IDC_LAI_SCALE).text(), "100.000000");
    EXPECT_FALSE(d.control(IDC_LAI_FUNCTION).isEnabled());
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawBoundaryConditions);
    // Only the saving of the picture is checked; its content is not compared with anything.
    for (const char* name : {"define-boundary-conditions.png"})
        EXPECT_TRUE(d.grab().save(QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/" + name)));
}

TEST_F(BoundaryConditionsDialogTest, AFunctionLocksTheTypeAndSteadyStateDisablesEveryFunctionList) {
    pellora::Dialog& d = OpenTool();
    EXPECT_EQ(Entries(d, IDC_HYDRAULIC_FUNCTION), (std::vector<std::string>{"  0", "  1", "  2"}));
    EXPECT_EQ(Entries(d, IDC_THERMAL_FUNCTION), (std::vector<std::string>{"  0", "  3"}));
    // Position 2 is function 2, of type HeadNoOutflow. The function dictates the type, so the type
    // list shrinks to the one matching entry and is disabled.
    d.combo(IDC_HYDRAULIC_FUNCTION).choose(2);
    EXPECT_EQ(Entries(d, IDC_HYDRAULIC_TYPE), std::vector<std::string>{"H(Q=0)"});
    EXPECT_FALSE(d.control(IDC_HYDRAULIC_TYPE).isEnabled());
    EXPECT_FALSE(d.control(IDC_HYDRAULIC_ACTION).isEnabled());
    EXPECT_TRUE(d.control(IDC_EXIT_FACE_REVIEW).isEnabled()) << "H(Q=0) may review its exit face";
    // The tool must be closed here, because the next part checks what opening does to a set
    // prepared beforehand.
    d.sendCommand(pellora::IDCANCEL);
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);

    // Reopened in a steady-state analysis with a head-and-volume set and a function no longer listed.
    Model().analysis.analysisType = kSteadyStateAnalysis;
    BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
    // The set is filled while no tool is open, so the corrections checked below can only come from
    // opening it. Head-and-volume falls back to None in a steady-state analysis, and function 9,
    // which was never put into the model, becomes 0.
    bc = DefaultBoundaryTemplate();
    bc.hydraulicType = HydraulicBoundaryType::HeadVolume;
    bc.thermalFunction = 9;
    pellora::Dialog& steady = OpenTool();
    EXPECT_EQ(bc.hydraulicType, HydraulicBoundaryType::None);
    EXPECT_EQ(bc.thermalFunction, 0) << "a function no longer listed is dropped";
    EXPECT_EQ(steady.combo(IDC_HYDRAULIC_TYPE).text(), "(none)");
    EXPECT_EQ(Disabled(steady, {IDC_HYDRAULIC_FUNCTION, IDC_THERMAL_FUNCTION, IDC_GAS_FUNCTION}),
              (std::vector<int>{IDC_HYDRAULIC_FUNCTION, IDC_THERMAL_FUNCTION, IDC_GAS_FUNCTION}));
}

TEST_F(BoundaryConditionsDialogTest, APickTakesTheFieldsAndABadFieldRefusesIt) {
    NodeTable& nodes = PutTriangle();
    // A marker value: a pick that overwrote the whole node instead of its conditions would lose
    // it.
    nodes[0].concentration = 0.25f;
    pellora::Dialog& d = OpenTool();
    d.edit(IDC_HYDRAULIC_ACTION).setText("abc");
    // The pick returns 0 when refused and 1 when taken. One unreadable field refuses all of it, so
    // the node does not even get the Head type, which was valid.
    EXPECT_EQ(BeginBoundaryConditionPick(0.0, 0.0), 0);
    EXPECT_EQ(sink_->Texts(), std::vector<std::string>{"Data value must be a valid floating point number."});
    EXPECT_EQ(nodes[0].hydraulicType, HydraulicBoundaryType::None);

    d.edit(IDC_HYDRAULIC_ACTION).setText("3.5");
    d.combo(IDC_THERMAL_TYPE).choose(1);
    d.edit(IDC_THERMAL_ACTION).setText("12");
    d.check(IDC_EXIT_FACE_REVIEW).setChecked(true);  // not offered for a head: not taken
    EXPECT_EQ(BeginBoundaryConditionPick(0.0, 0.0), 1);
    EXPECT_EQ(nodes[0].hydraulicType, HydraulicBoundaryType::Head);
    EXPECT_FLOAT_EQ(nodes[0].hydraulicValue, 3.5f);
    EXPECT_EQ(nodes[0].thermalType, ThermalBoundaryType::Temperature);
    EXPECT_FLOAT_EQ(nodes[0].thermalValue, 12.0f);
    EXPECT_FLOAT_EQ(nodes[0].concentration, 0.25f) << "the node keeps its concentration";
    // Two picks were tried and the count is 1, so the refused one left no undo step.
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
}

TEST_F(BoundaryConditionsDialogTest, EveryValueFieldReadsDExponentsAndRefusesText) {
    struct Row {
        int field;
        // A pointer to member ties each edit field to the node value it fills, so one loop can
        // check all three kinds of condition.
        float DefineNode::*stored;
        const char* text;
        bool taken;
        float value;
    };
    // A D or d is read as an exponent mark just like e: "1.5D3" gives 1500 and "-4d-1" gives -0.4.
    const Row rows[] = {
        {IDC_HYDRAULIC_ACTION, &DefineNode::hydraulicValue, "1.5D3", true, 1500.0f},
        {IDC_THERMAL_ACTION, &DefineNode::thermalValue, "2.5e-3", true, 0.0025f},
        {IDC_GAS_ACTION, &DefineNode::gasValue, "-4d-1", true, -0.4f},
        {IDC_THERMAL_ACTION, &DefineNode::thermalValue, "abc", false, 0.0f},
        {IDC_GAS_ACTION, &DefineNode::gasValue, "abc", false, 0.0f},
    };
    NodeTable& nodes = PutTriangle();
    pellora::Dialog& d = OpenTool();
    // Thermal and gas types are chosen up front so that a pick has values of all three kinds to
    // write.
    d.combo(IDC_THERMAL_TYPE).choose(1);
    d.combo(IDC_GAS_TYPE).choose(1);
    ASSERT_EQ(ToolBoundaryTemplate().gasType, GasBoundaryType::Concentration);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // All fields go back to a readable "0" first. Otherwise the "abc" left in the thermal
        // field by the fourth row would refuse the fifth row's pick and hide whether the gas field
        // was checked.
        for (int id : {IDC_HYDRAULIC_ACTION, IDC_THERMAL_ACTION, IDC_GAS_ACTION}) d.edit(id).setText("0");
        d.edit(row.field).setText(row.text);
        // No row expects 7, so a taken row cannot pass on the old value either.
        nodes[0].*row.stored = 7.0f;  // what a refused pick must leave
        sink_->Clear();
        // Taken rows add undo steps as the loop runs, so a refused row is compared with the count
        // just before its own pick.
        const int undoSteps = TheUndoRedo().GetUndoCount();
        EXPECT_EQ(BeginBoundaryConditionPick(0.0, 0.0), row.taken ? 1 : 0);
        if (row.taken) {
            EXPECT_TRUE(sink_->Texts().empty());
            EXPECT_FLOAT_EQ(nodes[0].*row.stored, row.value);
        } else {
            EXPECT_EQ(sink_->Texts(),
                      std::vector<std::string>{"Data value must be a valid floating point number."});
            EXPECT_FLOAT_EQ(nodes[0].*row.stored, 7.0f);
            EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoSteps);
        }
    }
}

// A function chosen in the tool and then undone, or deleted in its list while the tool is open: the
// tool's list and set lose it, and the next pick writes no function that does not exist.
TEST_F(BoundaryConditionsDialogTest, AFunctionThatIsGoneIsNeverWrittenIntoANode) {
    const struct {
        const char* how;
        bool undo;  // else deleted through KeyIn > Functions > Boundary
    } cases[] = {{"undone", true}, {"deleted in its list", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        NodeTable& nodes = PutTriangle();
        ToolBoundaryTemplate() = DefaultBoundaryTemplate();
        TheUndoRedo().Reset();
        // This commit is the state to return to: the triangle and functions 1 to 3. Function 4 is
        // committed after it as a separate step, so a single undo removes the function and leaves
        // the triangle to pick on.
        TheUndoRedo().Commit(0);
        // Function 4, without points, is made as one undo step and chosen in the tool.
        PutTestFunction(FunctionKind::Boundary, 4, {}).boundaryType = BoundaryFunctionType::Head;
        SetModelModified();
        TheUndoRedo().Commit(0);
        pellora::Dialog& d = OpenTool();
        ASSERT_EQ(Entries(d, IDC_HYDRAULIC_FUNCTION), (std::vector<std::string>{"  0", "  1", "  2", "  4"}));
        // Position 3 holds function 4, since function 3 is a temperature function and missing from
        // this list.
        d.combo(IDC_HYDRAULIC_FUNCTION).choose(3);
        ASSERT_EQ(ToolBoundaryTemplate().hydraulicFunction, 4);

        if (c.undo) {
            DefineOnCmdMsg(ID_EDIT_UNDO);
        } else {
            bool listSeen = false, editorSeen = false;
            // The handlers are registered before the commands that open their dialogs, because
            // each dialog is shown and closed while its command is still running. The editor's
            // handler is therefore set inside the list's, ahead of the OK that opens the editor.
            WhenDialogShows(
                IDD_KEYIN_FUNCTIONS,
                [&editorSeen](pellora::Dialog& list) {
                    list.edit(IDC_FUNCTION_NUMBER_LIST).setText("  4");
                    // OK of a function without points deletes it.
                    WhenDialogShows(
                        IDD_BOUNDARY_FUNCTION_EDITOR,
                        [](pellora::Dialog& editor) { editor.button(pellora::IDOK).click(); }, &editorSeen);
                    list.sendCommand(pellora::IDOK);
                    list.sendCommand(pellora::IDCANCEL);
                },
                &listSeen);
            DefineOnCmdMsg(ID_FUNCTION_BOUNDARY);
            EXPECT_TRUE(listSeen);
            EXPECT_TRUE(editorSeen);
        }
        ProcessEvents();  // the open tool hears of it
        ASSERT_EQ(Model().Functions(FunctionKind::Boundary).Count(), 3u) << "function 4 is gone";
        // It must be the same dialog, still open: the tool has to refresh itself rather than be
        // corrected by reopening.
        ASSERT_EQ(Tool(), &d);
        EXPECT_EQ(Entries(d, IDC_HYDRAULIC_FUNCTION), (std::vector<std::string>{"  0", "  1", "  2"}));
        EXPECT_EQ(ToolBoundaryTemplate().hydraulicFunction, 0);
        // Losing the function does not block the pick; it goes through with function 0.
        EXPECT_EQ(BeginBoundaryConditionPick(0.0, 0.0), 1);
        EXPECT_EQ(nodes[0].hydraulicFunction, 0);
        // The next case opens the tool afresh, so this one must not stay open.
        d.sendCommand(pellora::IDCANCEL);
    }
}

TEST_F(BoundaryConditionsDialogTest, PlanViewAlwaysPicksNodes) {
    Model().analysis.analysisView = kPlanView;
    pellora::Dialog& d = OpenTool();
    // Position 3 is Unit Flux. In the two-dimensional view that type, set by a climate data set,
    // switches the mode to picking sides; in plan view the mode must stay on nodes.
    d.combo(IDC_HYDRAULIC_TYPE).choose(3);
    d.combo(IDC_GAS_TYPE).choose(3);
    EXPECT_EQ(ToolBoundaryTemplate().hydraulicType, HydraulicBoundaryType::UnitFlux);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawBoundaryConditions);
}

}  // namespace
