// The node and edge boundary-condition lists opened by their commands: their rows, and the node list's
// Concentration column that only a density-dependent analysis shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "mesh/BoundaryConditionTemplate.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// Opens the node and edge review lists by their commands and compares their rows, as tab-separated
// text, with exact strings. SetUp fills two nodes and two edges directly into the model, and Rows
// opens a list, copies what it shows and cancels it. The tests change the analysis or empty the
// tables between calls, so each opening has to build its rows from the current model.
class BoundaryReviewDialogsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        Model().analysis.analysisType = kTransientAnalysis;
        Model().analysis.analysisView = kTwoDimensionalView;
        NodeTable& nodes = Model().nodes;
        nodes.SetCount(2);
        for (int n = 0; n < 2; ++n) {
            nodes[n] = DefineNode{};
            nodes[n].number = n + 1;
            nodes[n].x = static_cast<float>(n);
        }
        nodes[0].hydraulicType = HydraulicBoundaryType::Head;
        nodes[0].hydraulicValue = 2.5f;
        nodes[0].concentration = 0.5f;
        // Unit flux is the type whose value depends on the view, so this node needs a value that
        // would be noticed if shown.
        nodes[1].hydraulicType = HydraulicBoundaryType::UnitFlux;
        nodes[1].hydraulicValue = 7.0f;
        EdgeTable& edges = Model().edges;
        edges.SetCount(2);
        edges[0] = DefineEdge{};
        edges[0].node1 = 1;
        edges[0].node2 = 2;
        edges[0].element1 = 1;
        // Both flux flags are set on one edge to get two rows from it. The values differ, and only
        // the gas flux has a function, so the rows can be told apart.
        edges[0].hasWaterFlux = 1;
        edges[0].waterFlux = 0.1f;
        edges[0].hasGasFlux = 1;
        edges[0].gasFlux = 3.0f;
        edges[0].gasFunction = 4;
        // This edge carries no flux and must not appear in the list.
        edges[1] = DefineEdge{};
        edges[1].node1 = 2;
        edges[1].node2 = 3;
    }
    // Opens the list of `command` and returns its rows with the dialog's width and the header's state.
    std::vector<std::string> Rows(int command, int templateId, int listId, const char* shot = nullptr,
                                  int* width = nullptr, bool* concentrationShown = nullptr) {
        std::vector<std::string> rows;
        bool seen = false;
        // The handler is set before the command is sent and fills local variables by reference.
        // That works because the dialog opens and closes within DefineOnCmdMsg, so the locals are
        // still alive and already filled when it returns.
        WhenDialogShows(
            templateId,
            [&](pellora::Dialog& d) {
                rows = d.list(listId).items();
                // Width and visibility can only be read while the dialog is up; callers that do
                // not need them pass null.
                if (width) *width = d.width();
                if (concentrationShown) *concentrationShown = d.item(IDC_REVIEW_CONCENTRATION)->isVisible();
                if (shot) {
                    EXPECT_TRUE(d.grab().save(QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/" + shot)));
                }
                d.button(pellora::IDCANCEL).click();
            },
            &seen);
        DefineOnCmdMsg(command);
        EXPECT_TRUE(seen);
        return rows;
    }
};

TEST_F(BoundaryReviewDialogsTest, NodeRowsHideUnitFluxValuesOutsidePlanViewAndConcentrationOutsideDensityRuns) {
    // Node 2 shows "---" for its value and functions in the two-dimensional view, but 7.0000e+00
    // in plan view. The density-dependent case adds a last column: 0.5 prints as 5.0000e-01 for
    // the head node, and the unit-flux node again shows "---".
    struct Case {
        const char* what;
        std::int32_t analysisType;
        std::int32_t view;
        bool concentration;
        std::vector<std::string> rows;
    } cases[] = {
        {"transient, vertical section", kTransientAnalysis, kTwoDimensionalView, false,
         {"    1\tHead (H)\t 2.5000e+00\t0\t0\tOff", "    2\tUnit Flux (q)\t---\t---\t---\tOff"}},
        {"plan view", kTransientAnalysis, kPlanView, false,
         {"    1\tHead (H)\t 2.5000e+00\t0\t0\tOff", "    2\tUnit Flux (q)\t 7.0000e+00\t0\t0\tOff"}},
        {"density-dependent", kDensityDependentAnalysis, kTwoDimensionalView, true,
         {"    1\tHead (H)\t 2.5000e+00\t0\t0\tOff\t 5.0000e-01", "    2\tUnit Flux (q)\t---\t---\t---\tOff\t---"}},
    };
    int widths[2] = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model().analysis.analysisType = c.analysisType;
        Model().analysis.analysisView = c.view;
        int width = 0;
        bool shown = false;
        const std::string shot = std::string("define-node-boundary-review-") + (c.concentration ? "density" : "plain") + ".png";
        EXPECT_EQ(Rows(ID_VIEW_NODE_BOUNDARY, IDD_NODE_BOUNDARY_REVIEW, IDC_NODE_REVIEW_LIST, shot.c_str(), &width, &shown),
                  c.rows);
        EXPECT_EQ(shown, c.concentration);
        // Slot 0 is for lists without the column and slot 1 for the one with it. Two cases write
        // slot 0, so the width compared at the end is that of the plan view.
        widths[c.concentration ? 1 : 0] = width;
    }
    EXPECT_LT(widths[0], widths[1]) << "the list without the column is narrower";
}

TEST_F(BoundaryReviewDialogsTest, ASideWithBothFluxesIsListedTwice) {
    // The first row is the water flux, 0.1 with function 0; the second is the gas flux, 3.0 with
    // function 4. The nodes and element are repeated in both.
    EXPECT_EQ(Rows(ID_VIEW_EDGE_BOUNDARY, IDD_EDGE_BOUNDARY_REVIEW, IDC_EDGE_REVIEW_LIST, "define-edge-boundary-review.png"),
              (std::vector<std::string>{"1\t2\t1\t0\t 1.0000e-01\t0\t0", "1\t2\t1\t0\t 3.0000e+00\t4\t0"}));
    // With empty tables the dialogs must still open, which Rows checks itself, and simply list
    // nothing.
    Model().edges.SetCount(0);
    Model().nodes.SetCount(0);
    EXPECT_TRUE(Rows(ID_VIEW_EDGE_BOUNDARY, IDD_EDGE_BOUNDARY_REVIEW, IDC_EDGE_REVIEW_LIST).empty());
    EXPECT_TRUE(Rows(ID_VIEW_NODE_BOUNDARY, IDD_NODE_BOUNDARY_REVIEW, IDC_NODE_REVIEW_LIST).empty());
}

}  // namespace
