// A steady model made in the definition program and carried through: a 2 x 2 quadrilateral region
// meshed, a material with a conductivity function, heads 10 m and 8 m held on opposite sides, the
// analysis set in the Analysis Settings dialog, saved with Save As, solved by the real solver, whose
// head file of step 0 holds the linear head field of the exact solution, and opened by the real
// results program.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor_ui/HeadFileTestSupport.h"
#include "editor_ui/PeerProgramsTestSupport.h"
#include "editor_ui/SoilModelTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/TempFolder.h"
#include "mesh/RegionMesh.h"
#include "model/ModelStore.h"
#include "model/RecordBlock.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

constexpr double kWidth = 2.0, kHeadLeft = 10.0, kHeadRight = 8.0, kConductivity = 1e-5;

// The exact solution of steady saturated flow between two held heads: linear across the width.
double ExactHead(double x) {
    return kHeadLeft + (kHeadRight - kHeadLeft) * x / kWidth;
}

class AnalysisMilestoneTest : public DefinePeerProgramsTest {
protected:
    void SetUp() override {
        DefinePeerProgramsTest::SetUp();
        TheDefineApplication().analysisSettingsTab = 0;
    }
    void TearDown() override {
        TheUndoRedo().Reset();
        DefinePeerProgramsTest::TearDown();
    }

    TempFolder folder_;
};

// The region's mesh, as the region tool makes it from four picked corners.
void MeshSquareRegion() {
    NodeTable& nodes = Model().nodes;
    RegionMeshSettings settings;
    const float corners[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
        const std::size_t n = nodes.Count();
        nodes.SetCount(n + 1);
        nodes[n] = DefineNode{};
        nodes[n].number = static_cast<std::int32_t>(n + 1);
        nodes[n].x = corners[i][0];
        nodes[n].y = corners[i][1];
        settings.cornerNodes[i] = nodes[n].number;
    }
    settings.pattern = MeshPattern::Quadrilateral;
    settings.e1 = 2;
    settings.e2 = 2;
    SaveRegionMeshCounts();
    ASSERT_EQ(GenerateRegionMesh(settings), 1);
    ASSERT_EQ(FinishRegionMesh(), 1);
}

// Material 1 with a conductivity function (and the water-content and thermal functions every material
// needs), and the heads of both sides.
void GiveMaterialAndHeads() {
    GiveMaterialConstantSoil(static_cast<float>(kConductivity));
    for (std::size_t i = 0; i < Model().nodes.Count(); ++i) {
        DefineNode& node = Model().nodes[i];
        if (node.number == 0) continue;
        // The solver carries the temperatures along: held on the same sides, they stay out of the way.
        node.initialType = InitialConditionType::Temperature;
        node.initialValue = 10.0f;
        if (std::fabs(node.x) < 1e-6f || std::fabs(node.x - kWidth) < 1e-6f) {
            node.hydraulicType = HydraulicBoundaryType::Head;
            node.hydraulicValue = static_cast<float>(ExactHead(node.x));
            node.thermalType = ThermalBoundaryType::Temperature;
            node.thermalValue = 10.0f;
        }
    }
    SetModelModified();
}

TEST_F(AnalysisMilestoneTest, ASteadyModelMadeHereIsSolvedToTheExactLinearHeadField) {
    MeshSquareRegion();
    ASSERT_EQ(Model().elements.Count(), 4u);
    ASSERT_EQ(Model().nodes.Count(), 9u);
    GiveMaterialAndHeads();

    // The analysis, through the dialog's pages.
    bool seen = false;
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
    EXPECT_FLOAT_EQ(Model().convergence.tolerance, 1e-8f);

    std::map<int, double> heads;
    SaveSolveAndReadHeads(folder_.File("linear.qnd"), *sink_, heads);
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
}

}  // namespace
