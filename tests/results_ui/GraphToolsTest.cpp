// The graph tool and the information tools in the results window, on the solved transient linear
// field (heads 10 m at x = 0 to 8 m at x = 2; node n = 3 j + i + 1 at (i, j)): picking nodes, the graph
// window with its chart, the Graph Data table, and the View Information dialog.

#include "results_ui/ContourWindowTestSupport.h"

#include <QClipboard>
#include <QTimer>

#include "platform/qt/chart/ChartWidget.h"
#include "presentation/GraphChart.h"
#include "presentation/GraphNodeMarks.h"
#include "presentation/GraphSeries.h"
#include "results/ContourCommandIds.h"
#include "results/ResultQuantities.h"
#include "results/ui/GraphWindow.h"

using namespace pellora;
using namespace pellora::test;

namespace {

class GraphToolsTest : public ContourWindowTest {
protected:
    // The graph outlasts the windows; each test starts from none.
    void TearDown() override {
        ContourWindowTest::TearDown();
        ResetGraphData();
    }
    void OpenSolved(bool everyStep) {
        ASSERT_FALSE(OpenSolvedProblem(true).empty());
        if (everyStep) ChooseEveryStep();
        View().resize(800, 600);
        View().grab();  // a paint places the nodes on the page
        Sink().Clear();
    }
    void ChooseEveryStep() {
        // Every saved step: the initial conditions, steps 1 and 3.
        WhenShown(2038, [](Dialog& steps) {
            steps.button(610).click();
            steps.button(IDOK).click();
        });
        ASSERT_TRUE(Run(kTimeIncrementsCommand));
        ASSERT_TRUE(ProcessEventsUntil([] { return TheResultsModel().steps.Count() == 3; }));
    }
    Dialog& ToolDialog() {
        Dialog* dialog = ActiveToolDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    std::vector<int> Selected() const {
        std::vector<int> numbers;
        for (const ContourNode& node : TheResultsModel().nodes)
            if (node.graphSelected) numbers.push_back(node.number);
        return numbers;
    }
};

TEST_F(GraphToolsTest, PickedNodesGraphedAgainstDistanceWithALegendPerStep) {
    OpenSolved(true);
    ASSERT_TRUE(Run(kGraphCommand));
    ASSERT_EQ(ContourToolMode(), ContourTool::GraphNodes);
    Dialog& dialog = ToolDialog();
    EXPECT_EQ(dialog.list(607).count(), 3);  // the chosen steps, all selected
    EXPECT_EQ(dialog.label(605).text(), "3 of 3 selected.");
    EXPECT_NE(GraphNodeFilter(), 0);

    // A rectangle over the bottom row picks its three nodes.
    const ContourToolHooks& hooks = TheContourToolHooks();
    hooks.graphPickDown(-0.4, -0.4, Qt::NoModifier);
    hooks.graphPickMove(2.4, 0.4, Qt::NoModifier);
    hooks.graphPickUp(2.4, 0.4);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    dialog.savePng(std::string(PELLORA_TEST_OUTPUT) + "/draw-graph.png");

    dialog.button(2089).click();  // Graph...
    ProcessEvents();
    ASSERT_NE(TheGraphWindow(), nullptr) << ::testing::PrintToString(Shown());
    const ChartDefinition& chart = TheGraphWindow()->Chart().Chart().Shown();
    EXPECT_EQ(chart.seriesCount, 3);
    EXPECT_EQ(chart.pointsPerSeries, 3);
    EXPECT_EQ(chart.legend.size(), 3u);
    EXPECT_EQ(TheGraphWindow()->windowTitle().toStdString(), chart.mainTitle);
    // For people to look at: the graph window.
    TheGraphWindow()->resize(520, 420);
    ProcessEvents();
    EXPECT_TRUE(TheGraphWindow()->grab().save(QString::fromLatin1(PELLORA_TEST_OUTPUT "/graph-window.png")));

    // One step: one series and no legend, drawn in the same window.
    dialog.list(607).setSelected(-1, false);
    dialog.list(607).setSelected(2, true);
    dialog.button(2089).click();
    ProcessEvents();
    ASSERT_NE(TheGraphWindow(), nullptr);
    EXPECT_EQ(TheGraphWindow()->Chart().Chart().Shown().seriesCount, 1);
    EXPECT_FALSE(TheGraphWindow()->Chart().Chart().Shown().LegendShown());
    EXPECT_TRUE(TheGraphWindow()->grab().save(QString::fromLatin1(PELLORA_TEST_OUTPUT "/graph-window-one.png")));

    // Options: a fixed vertical scale, drawn at once.
    WhenShown(2034, [](Dialog& options) {
        options.savePng(std::string(PELLORA_TEST_OUTPUT) + "/graph-options.png");
        options.check(2059).setChecked(false);
        options.edit(2056).setText("5");
        options.edit(2058).setText("25");
        options.edit(2057).setText("5");
        options.button(IDOK).click();
    });
    TheGraphWindow()->Command(120);
    EXPECT_EQ(TheGraphWindow()->Chart().Chart().Shown().yAxis.minimum, 5.0);
    EXPECT_EQ(TheGraphWindow()->Chart().Chart().Shown().yAxis.divisions, 4);
    EXPECT_EQ(TheResultsModel().graph.automaticScaling, 0);

    // Data...: the table copied with TAB.
    WhenShown(2033, [](Dialog& data) {
        EXPECT_EQ(data.list(606).count(), 3);
        data.button(805).click();
        data.button(IDCANCEL).click();
    });
    dialog.button(2090).click();
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied.substr(0, copied.find("\r\n")), "Pt #\tDistance\tTemp.3");

    // Done ends the tool, closes the graph and takes the marks away.
    dialog.button(IDCANCEL).click();
    ProcessEvents();
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_EQ(TheGraphWindow(), nullptr);
    EXPECT_EQ(GraphNodeFilter(), 0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(TheGraphData().items, (std::vector<int>{1, 2, 3}));  // the choice outlasts the dialog
}

// Save Default Settings keeps the quantity and the axis that Draw Graph took last, for the next problem.
// The all-data table has no axis, so the one taken before it stays.
TEST_F(GraphToolsTest, SavedDefaultsKeepTheGraphTakenLast) {
    const std::int32_t pressure = static_cast<std::int32_t>(ResultParameterCode::Pressure);
    const std::int32_t pressureHead = static_cast<std::int32_t>(ResultParameterCode::PressureHead);
    struct Case {
        std::int32_t quantity, axis;
        bool allData;
        std::int32_t keptY, keptX;
    } cases[] = {
        {pressure, kGraphTimeCode, false, pressure, kGraphTimeCode},
        {pressureHead, kGraphYCode, true, pressureHead, kGraphTimeCode},
    };
    OpenSolved(false);
    ProcessEvents();  // the opening's last events, which reset the model's settings
    const std::string data = ContourApp().currentFileName;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quantity " << c.quantity << ", all data " << c.allData);
        ASSERT_TRUE(Run(kGraphCommand));
        Dialog& dialog = ToolDialog();
        const auto rowOf = [](auto control, std::int32_t code) {
            for (int row = 0; row < control.count(); ++row)
                if (control.itemData(row) == code) return row;
            return -1;
        };
        // The axis first: it decides which quantities the list offers.
        const int axis = rowOf(dialog.combo(2086), c.axis);
        ASSERT_GE(axis, 0);
        dialog.combo(2086).choose(axis);
        const int quantity = rowOf(dialog.list(2085), c.quantity);
        ASSERT_GE(quantity, 0);
        dialog.list(2085).choose(quantity);
        if (c.allData) dialog.check(821).click();
        dialog.button(IDCANCEL).click();  // Done takes the choice
        ProcessEvents();
        ASSERT_EQ(ContourToolMode(), ContourTool::None);
        ASSERT_TRUE(Run(kSaveDefaultSettingsCommand));

        // The next run starts from the built-in graph and reads the saved one.
        ContourCommandLine line;
        line.dataFile = data;
        ASSERT_TRUE(Reopen(line));
        ASSERT_TRUE(ProcessEventsUntil([] { return ProblemOpen(); }));
        EXPECT_EQ(TheResultsModel().graph.yParameter, c.keptY);
        EXPECT_EQ(TheResultsModel().graph.xParameter, c.keptX);
    }
}

TEST_F(GraphToolsTest, CoverLayersAreGraphedOverTimeAndNoNodeCanBePicked) {
    OpenSolved(true);
    ASSERT_TRUE(Run(kGraphCommand));
    Dialog& dialog = ToolDialog();
    // Every kind of node; cover-detail nodes only while they are shown.
    const int detail = TheResultsModel().view[kShowCoverDetail] ? kFilterCoverDetail : 0;
    EXPECT_EQ(GraphNodeFilter(), kFilterMeshNodes | kFilterCoverNodes | kFilterSurfaceNodes | detail);
    dialog.combo(2063).choose(4);  // Cover Layers
    EXPECT_EQ(GraphNodeFilter(), kFilterNone);
    EXPECT_FALSE(dialog.control(2086).isEnabled());
    EXPECT_EQ(dialog.combo(2086).text(), "Time");
    EXPECT_TRUE(dialog.control(2064).isVisible());
    EXPECT_EQ(dialog.list(2064).items().front(), "Ground Surface");
    // A click on a node picks nothing.
    TheContourToolHooks().graphPickDown(1.0, 1.0, Qt::NoModifier);
    TheContourToolHooks().graphPickUp(1.0, 1.0);
    EXPECT_TRUE(Selected().empty());
    // Back to every source: nodes can be picked again.
    dialog.combo(2063).choose(1);
    EXPECT_TRUE(dialog.control(2086).isEnabled());
    EXPECT_FALSE(dialog.control(2064).isVisible());
    TheContourToolHooks().graphPickDown(1.0, 1.0, Qt::NoModifier);
    TheContourToolHooks().graphPickUp(1.0, 1.0);
    EXPECT_EQ(Selected(), (std::vector<int>{5}));
}

TEST_F(GraphToolsTest, NodeInformationListsTheValuesOfTheClickedNodeAndCopiesThem) {
    OpenSolved(false);
    ASSERT_TRUE(Run(kNodeInformationCommand));
    Dialog& dialog = ToolDialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Node Information");
    TheContourToolHooks().selectNodeInfo(1.0, 1.0);  // node 5
    EXPECT_EQ(dialog.label(640).text(), "Node 5, Step 3");
    EXPECT_EQ(Selected(), (std::vector<int>{5}));
    bool found = false;
    for (const std::string& row : dialog.list(691).items())
        if (row == "Total Head\t 9.0000e+00") found = true;
    EXPECT_TRUE(found) << ::testing::PrintToString(dialog.list(691).items());
    dialog.button(805).click();
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied.rfind("Node 5, Step 3\r\n", 0), 0u);
    EXPECT_EQ(copied.substr(copied.size() - 2), "\r\n");
    dialog.savePng(std::string(PELLORA_TEST_OUTPUT) + "/node-information.png");
    dialog.button(IDCANCEL).click();
    ProcessEvents();
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_TRUE(Selected().empty());
}

}  // namespace
