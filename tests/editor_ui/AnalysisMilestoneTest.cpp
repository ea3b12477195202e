// A steady model drawn in the definition program and carried through to the results window: a 2 x 2
// quadrilateral region drawn by clicks in the view and meshed in the region dialog, a material given
// a conductivity function in KeyIn Material Properties, heads of 10 m and 8 m put on opposite sides
// with the boundary-condition tool, the analysis set in the Analysis Settings dialog, saved with Save
// As and solved by the real solver, whose head file of step 0 holds the exact linear head field. The
// real results program then opens the model, and the results window, started on the same file, shows
// that field: the contoured head at every node and every contour level on its exact line.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/ui/PageView.h"
#include "editor/DrawElementsTool.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefinePageView.h"
#include "editor_ui/DefineToolTestSupport.h"
#include "editor_ui/HeadFileTestSupport.h"
#include "editor_ui/PeerProgramsTestSupport.h"
#include "editor_ui/SoilModelTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"
#include "results/ResultQuantities.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

constexpr double kWidth = 2.0, kHeadLeft = 10.0, kHeadRight = 8.0;
constexpr float kConductivity = 1e-5f;

// The exact solution of steady saturated flow between two held heads: linear across the width.
double ExactHead(double x) {
    return kHeadLeft + (kHeadRight - kHeadLeft) * x / kWidth;
}

// What the results window holds once it has opened the problem (the probe's report).
struct ShownNode {
    double x, y, head, contoured;
};
struct ShownLevel {
    double value;
    int pieces;
    double minX, maxX, minY, maxY;
};
struct ShownProblem {
    int steps = 0;
    int contoured = -1;
    std::map<int, ShownNode> nodes;
    std::vector<ShownLevel> levels;
};

ShownProblem ReadShownProblem(const std::string& path) {
    ShownProblem shown;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string what;
        fields >> what;
        if (what == "steps") {
            fields >> shown.steps;
        } else if (what == "contoured") {
            fields >> shown.contoured;
        } else if (what == "node") {
            int number = 0;
            ShownNode node{};
            if (fields >> number >> node.x >> node.y >> node.head >> node.contoured)
                shown.nodes[number] = node;
        } else if (what == "level") {
            ShownLevel level{};
            if (fields >> level.value >> level.pieces >> level.minX >> level.maxX >> level.minY >> level.maxY)
                shown.levels.push_back(level);
        }
    }
    return shown;
}

class AnalysisMilestoneTest : public DefinePeerProgramsTest {
protected:
    void SetUp() override {
        DefinePeerProgramsTest::SetUp();
        TheDefineApplication().analysisSettingsTab = 0;
    }
    void TearDown() override {
        CancelViewTool();
        TheUndoRedo().Reset();
        DefinePeerProgramsTest::TearDown();
    }
    static Dialog* ToolDialog(int templateId) {
        Dialog* d = TheDefineApplication().toolDialog;
        return d != nullptr && d->templateId() == templateId && !d->isDisposed() ? d : nullptr;
    }
    // Types into a field as the user does: focus in, text, focus out.
    static void Type(Dialog& d, int id, const std::string& text) {
        d.sendCommand(id, 0, {}, pellora::Notify::SetFocus);
        d.edit(id).setText(text);
        d.sendCommand(id, 0, {}, pellora::Notify::KillFocus);
    }

    TempFolder folder_;
};

TEST_F(AnalysisMilestoneTest, ASteadyModelDrawnHereIsSolvedAndShownAsTheExactLinearHeadField) {
    PageView* view = TheDefinePageView();
    ASSERT_NE(view, nullptr);
    view->viewport()->grab();      // painted once: the pick radius is known
    DefineOnCmdMsg(ID_SNAP_GRID);  // onto the 1 m grid

    // The region: its four corners clicked in the view (the Draw Elements tool's region mode, entered
    // as its Quadrilateral Region button enters it), then two by two elements in the region dialog.
    ASSERT_EQ(ApplyDrawKind(kDrawQuadrilateralRegion), 1);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {2, 2}, {0, 2}})
        ClickModelPoint(*view, x, y);
    Dialog* region = ToolDialog(IDD_REGION_MESH);
    ASSERT_NE(region, nullptr) << "the four corners open the region dialog";
    Type(*region, IDC_REGION_E1, "2");
    Type(*region, IDC_REGION_E2, "2");
    region->button(pellora::IDOK).click();
    ProcessEvents();
    CancelViewTool();
    std::size_t elements = 0;
    for (const DefineElement& e : Model().elements) elements += e.number != 0;
    ASSERT_EQ(elements, 4u);
    ASSERT_EQ(Model().nodes.Count(), 9u);
    for (const DefineNode& node : Model().nodes) {
        EXPECT_TRUE(node.x == 0.0f || node.x == 1.0f || node.x == 2.0f) << "node " << node.number;
        EXPECT_TRUE(node.y == 0.0f || node.y == 1.0f || node.y == 2.0f) << "node " << node.number;
    }

    // The soil's functions (the function editor is another tool), and material 1 given them in KeyIn
    // Material Properties: its conductivity function first.
    AddConstantFunction(FunctionKind::Conductivity, "Constant K", kConductivity);
    AddConstantFunction(FunctionKind::WaterContent, "Constant water content", 0.4f);
    AddConstantFunction(FunctionKind::ThermalConductivity, "Thermal K", 1.5f);
    AddConstantFunction(FunctionKind::SpecificHeat, "Heat capacity", 2.0e6f);
    bool seen = false;
    WhenDialogShows(
        IDD_KEYIN_MATERIALS,
        [](Dialog& d) {
            d.edit(IDC_MATERIAL_NUMBER).setText("1");
            for (int combo : {IDC_MATERIAL_CONDUCTIVITY, IDC_MATERIAL_WATER_CONTENT,
                              IDC_MATERIAL_THERMAL_CONDUCTIVITY, IDC_MATERIAL_SPECIFIC_HEAT})
                d.combo(combo).choose(1);
            d.button(IDC_MATERIAL_COPY).click();
            d.button(pellora::IDOK).click();
        },
        &seen);
    DefineOnCmdMsg(ID_KEYIN_MATERIALS);
    ASSERT_TRUE(seen);
    ASSERT_GE(Model().materials.Count(), 1u);
    EXPECT_EQ(Model().materials[0].conductivityFunction, 1);

    // The heads, with the boundary-condition tool: 10 m on the left side's three nodes and 8 m on the
    // right side's, each clicked, both sides held at the same temperature.
    DefineOnCmdMsg(ID_DRAW_BOUNDARY_CONDITIONS);
    ProcessEvents();
    Dialog* tool = ToolDialog(IDD_DRAW_BOUNDARY_CONDITIONS);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->combo(IDC_HYDRAULIC_TYPE).text(), "Head (H)");
    tool->combo(IDC_THERMAL_TYPE).choose(1);
    tool->edit(IDC_THERMAL_ACTION).setText("10");
    for (const double x : {0.0, kWidth}) {
        tool->edit(IDC_HYDRAULIC_ACTION).setText(std::to_string(ExactHead(x)));
        for (const double y : {0.0, 1.0, 2.0}) ClickModelPoint(*view, x, y);
    }
    tool->sendCommand(pellora::IDCANCEL);
    ProcessEvents();
    for (const std::string& text : sink_->Texts()) ADD_FAILURE() << text;
    int held = 0;
    for (const DefineNode& node : Model().nodes) {
        const bool side = node.x == 0.0f || node.x == 2.0f;
        EXPECT_EQ(node.hydraulicType, side ? HydraulicBoundaryType::Head : HydraulicBoundaryType::None)
            << "node " << node.number;
        if (!side) continue;
        ++held;
        EXPECT_FLOAT_EQ(node.hydraulicValue, static_cast<float>(ExactHead(node.x))) << "node " << node.number;
        EXPECT_EQ(node.thermalType, ThermalBoundaryType::Temperature) << "node " << node.number;
    }
    EXPECT_EQ(held, 6);

    // The analysis, through the dialog's pages.
    WhenDialogShows(
        IDD_ANALYSIS_SETTINGS,
        [](Dialog& dialog) {
            auto page = [&](int id) -> Dialog& {
                for (Dialog* p : dialog.findChildren<Dialog*>())
                    if (p->templateId() == id) return *p;
                return dialog;
            };
            page(IDD_ANALYSIS_PROJECT_ID).edit(IDC_PROJECT_TITLE).setText("Linear field");
            dialog.tabs(IDC_ANALYSIS_TABS).choose(1);
            page(IDD_ANALYSIS_TYPE).check(IDC_TYPE_STEADY).click();
            dialog.tabs(IDC_ANALYSIS_TABS).choose(2);
            page(IDD_ANALYSIS_CONTROL).check(IDC_CONTROL_TWO_DIMENSIONAL).click();
            dialog.tabs(IDC_ANALYSIS_TABS).choose(3);
            page(IDD_ANALYSIS_CONVERGENCE).edit(IDC_CONV_TOLERANCE).setText("1e-8");
            dialog.button(pellora::IDOK).click();
        },
        &seen);
    DefineOnCmdMsg(ID_KEYIN_ANALYSIS);
    ASSERT_TRUE(seen);
    EXPECT_STREQ(Model().analysis.title, "Linear field");
    EXPECT_EQ(Model().analysis.analysisType, kSteadyStateAnalysis);
    EXPECT_EQ(Model().analysis.analysisView, kTwoDimensionalView);
    EXPECT_FLOAT_EQ(Model().convergence.tolerance, 1e-8f);

    // Saved and solved: the head file of step 0.
    const std::string data = folder_.File("linear.qnd");
    std::map<int, double> heads;
    SaveSolveAndReadHeads(data, *sink_, heads);
    if (HasFatalFailure()) return;
    ASSERT_EQ(heads.size(), 9u);
    for (const auto& [number, head] : heads) {
        const DefineNode& node = Model().nodes[static_cast<std::size_t>(number - 1)];
        EXPECT_NEAR(head, ExactHead(node.x), 1e-5) << "node " << number << " at x = " << node.x;
    }

    // The results program opens the solved model and links itself to this program.
    DefineOnCmdMsg(ID_TOOLS_CONTOUR);
    EXPECT_TRUE(ProcessEventsUntil([] { return ContourProxy().IsLinked(); }, 20000))
        << "the results program announces itself";

    // What its window shows for the file: the total head contoured (the temperature, the same
    // everywhere, has no range), at every node the exact head, and each level on its line x = 10 - L
    // from the bottom of the mesh to its top.
    const std::string report = folder_.File("shown.txt");
    const std::string command = "cd '" + folder_.Path() + "' && XDG_CONFIG_HOME='" + folder_.File("config") +
                                "' QT_QPA_PLATFORM=offscreen timeout -s KILL 60 '" + RESULTS_WINDOW_PROBE +
                                "' '" + data + "' '" + report + "' 2>'" + folder_.File("probe.txt") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder_.Read("probe.txt");
    const ShownProblem shown = ReadShownProblem(report);
    EXPECT_EQ(shown.steps, 1);
    EXPECT_EQ(shown.contoured, static_cast<int>(ResultParameterCode::TotalHead));
    ASSERT_EQ(shown.nodes.size(), 9u);
    for (const auto& [number, node] : shown.nodes) {
        EXPECT_NEAR(node.head, ExactHead(node.x), 1e-5) << "node " << number << " at x = " << node.x;
        EXPECT_NEAR(node.contoured, ExactHead(node.x), 1e-5) << "node " << number << " at x = " << node.x;
    }
    ASSERT_GE(shown.levels.size(), 2u);
    EXPECT_NEAR(shown.levels.front().value, kHeadRight, 1e-4);
    EXPECT_NEAR(shown.levels.back().value, kHeadLeft, 1e-4);
    for (const ShownLevel& level : shown.levels) {
        SCOPED_TRACE(::testing::Message() << "level " << level.value);
        const double x = kWidth * (kHeadLeft - level.value) / (kHeadLeft - kHeadRight);
        ASSERT_GT(level.pieces, 0);
        EXPECT_NEAR(level.minX, x, 2e-4);
        EXPECT_NEAR(level.maxX, x, 2e-4);
        EXPECT_NEAR(level.minY, 0.0, 1e-4);
        EXPECT_NEAR(level.maxY, 2.0, 1e-4);
    }
}

}  // namespace
