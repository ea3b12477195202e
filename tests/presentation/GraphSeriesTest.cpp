// Graph series from problems the real solver computed: the linear head field (10 m at x = 0 falling to
// 8 m at x = 2 over a 2 x 2 mesh of 1 m squares; node n = 3 j + i + 1 at (i, j)), steady and transient.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/ZipFile.h"
#include "presentation/GraphChart.h"
#include "presentation/GraphNodeMarks.h"
#include "presentation/GraphSeries.h"
#include "presentation/PresentationTestSupport.h"
#include "results/ResultQuantities.h"

using namespace pellora::test;

namespace {

constexpr std::int32_t kTotalHead = static_cast<std::int32_t>(ResultParameterCode::TotalHead);

double Head(double x) {
    return LinearFieldModel::Head(x);
}

std::string StepRow(int number, double time) {
    char row[64];
    std::snprintf(row, sizeof row, "%5d\t%11.5e", number, time);
    return row;
}

class GraphSeriesTest : public ResultsTest {
protected:
    void Open(bool transient) { OpenFile(LinearFieldProblem(folder, transient)); }
    void OpenFile(const std::string& path) {
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(OpenProblem(path), 1) << ::testing::PrintToString(Shown());
        Sink().Clear();
        ResetGraphData();
        TheGraphChartState() = GraphChartState{};
    }
    void Pick(std::initializer_list<int> numbers) {
        ResultsModel& m = TheResultsModel();
        for (ContourNode& node : m.nodes) node.graphSelected = 0;
        for (int n : numbers) m.nodes[static_cast<std::size_t>(n - 1)].graphSelected = 1;
    }
    // Every chosen step as its row in the Draw Graph dialog.
    GraphSelection Selection(std::int32_t xCode) const {
        GraphSelection s;
        s.yCode = kTotalHead;
        s.xCode = xCode;
        const ResultsModel& m = TheResultsModel();
        for (std::size_t k = 0; k < m.steps.Count(); ++k) {
            const ResultStep& step = m.steps[k];
            s.stepRows.push_back(step.stepNumber < 0 ? "    (init)\t" + std::to_string(step.elapsedTime)
                                                     : StepRow(step.stepNumber, step.elapsedTime));
            s.stepRowIndices.push_back(static_cast<int>(k));
        }
        return s;
    }
};

TEST_F(GraphSeriesTest, DistanceGraphWalksTheNodesOutFromTheFirstInTableOrder) {
    Open(false);
    Pick({3, 1, 2});  // picked out of order along the bottom row
    ASSERT_EQ(CollectGraphData(0, Selection(kGraphDistanceCode)), 1) << ::testing::PrintToString(Shown());
    const GraphData& g = TheGraphData();
    ASSERT_EQ(g.points, 3);
    ASSERT_EQ(g.series, 1);
    EXPECT_EQ(g.items, (std::vector<int>{1, 2, 3}));
    for (int p = 0; p < 3; ++p) {
        EXPECT_DOUBLE_EQ(g.Position(p, 0), p);
        EXPECT_NEAR(g.Value(p, 0), Head(p), 1e-4);
    }
    // A diagonal line: the positions are the lengths walked node to node.
    Pick({1, 5, 9});
    ASSERT_EQ(CollectGraphData(0, Selection(kGraphDistanceCode)), 1);
    EXPECT_NEAR(TheGraphData().Position(2, 0), 2.0 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(TheGraphData().Value(2, 0), Head(2.0), 1e-4);
}

TEST_F(GraphSeriesTest, XGraphKeepsOneNodeOfAVerticalLineAndUnmarksTheOther) {
    Open(false);
    std::vector<int> marked;
    InstallGraphNodeMarkDrawer([&](int node) { marked.push_back(node); });
    Pick({5, 2, 3});  // 2 and 5 share x = 1
    TheGraphData().items.clear();
    ASSERT_EQ(CollectGraphData(0, Selection(kGraphXCode)), 1);
    const GraphData& g = TheGraphData();
    EXPECT_EQ(g.items, (std::vector<int>{2, 3}));
    ASSERT_EQ(g.points, 2);
    EXPECT_DOUBLE_EQ(g.Position(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(g.Position(1, 0), 2.0);
    EXPECT_EQ(TheResultsModel().nodes[4].graphSelected, 0);
    EXPECT_EQ(TheResultsModel().nodes[1].graphSelected, 1);
    // Two nodes on one vertical line make one point: too few for a graph.
    Pick({2, 5});
    Sink().Clear();
    EXPECT_EQ(CollectGraphData(0, Selection(kGraphXCode)), 0);
    EXPECT_EQ(TheGraphData().items.size(), 1u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"At least two nodes must be selected for the graph."}));
    InstallGraphNodeMarkDrawer(nullptr);
}

TEST_F(GraphSeriesTest, TimeGraphGivesOnePointPerStepAndDropsEqualTimes) {
    Open(true);
    const ResultsModel& m = TheResultsModel();
    ASSERT_EQ(m.steps.Count(), 3u);  // initial conditions, steps 1 and 3
    Pick({1, 3});
    GraphSelection s = Selection(kGraphTimeCode);
    // Step 1's row twice: the second has the time of the row before it.
    s.stepRows.insert(s.stepRows.begin() + 2, s.stepRows[1]);
    s.stepRowIndices = {0, 1, 2, 3};
    std::vector<int> dropped;
    ASSERT_EQ(CollectGraphData(0, s, &dropped), 1) << ::testing::PrintToString(Shown());
    EXPECT_EQ(dropped, (std::vector<int>{2}));
    const GraphData& g = TheGraphData();
    ASSERT_EQ(g.points, 3);
    ASSERT_EQ(g.series, 2);  // one per node
    const double times[] = {0.0, 3600.0, 10800.0};
    for (int p = 0; p < 3; ++p) {
        EXPECT_DOUBLE_EQ(g.Position(p, 0), times[p]);
        EXPECT_DOUBLE_EQ(g.Position(p, 1), times[p]);
        if (p == 0) continue;
        EXPECT_NEAR(g.Value(p, 0), Head(0.0), 1e-3);
        EXPECT_NEAR(g.Value(p, 1), Head(2.0), 1e-3);
    }
    EXPECT_EQ(m.loadedStep, -1);  // read with the graph's files only: the next display reads them all
}

TEST_F(GraphSeriesTest, StepsWithMissingFilesAreNamedAndTheRestIsDrawn) {
    Open(true);
    const ResultsModel& m = TheResultsModel();
    std::filesystem::remove(m.steps[1].headFile);
    Pick({1});
    ASSERT_EQ(CollectGraphData(0, Selection(kGraphTimeCode)), 1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("Step 1"), std::string::npos) << Shown()[0];
    EXPECT_EQ(Shown()[0].find("Step 3"), std::string::npos) << Shown()[0];
    const GraphData& g = TheGraphData();
    ASSERT_EQ(g.points, 2);
    EXPECT_DOUBLE_EQ(g.Position(1, 0), 10800.0);
}

// In a compressed project the step files are members of the archive, with nothing beside it.
TEST_F(GraphSeriesTest, EveryStepIsGraphedLooseAndFromACompressedProject) {
    const std::string loose = LinearFieldProblem(folder, true);
    ASSERT_FALSE(loose.empty());
    std::vector<std::string> members;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        members.push_back(entry.path().filename().string());
    TempFolder project;
    std::string error;
    ASSERT_TRUE(
        MVX::zipfile::WriteArchive(project.File("linear-transient.qnz"), folder.Path(), members, error))
        << error;
    for (const std::string& path : {loose, project.File("linear-transient.qnd")}) {
        SCOPED_TRACE(path);
        ASSERT_NO_FATAL_FAILURE(OpenFile(path));
        ASSERT_EQ(TheResultsModel().steps.Count(), 3u);  // initial conditions, steps 1 and 3
        Pick({1, 3});
        ASSERT_EQ(CollectGraphData(0, Selection(kGraphTimeCode)), 1) << ::testing::PrintToString(Shown());
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        const GraphData& g = TheGraphData();
        ASSERT_EQ(g.points, 3);
        EXPECT_DOUBLE_EQ(g.Position(2, 0), 10800.0);
        EXPECT_NEAR(g.Value(2, 1), Head(2.0), 1e-3);
    }
}

TEST_F(GraphSeriesTest, IncompleteSelectionsSayWhatIsMissing) {
    Open(true);
    struct Case {
        std::vector<int> nodes;
        std::int32_t xCode;
        int rows;
        const char* message;
    } cases[] = {
        {{1}, kGraphDistanceCode, 3, "At least two nodes must be selected for the graph."},
        {{1, 2}, kGraphDistanceCode, 0, "At least one time step must be selected for the graph."},
        {{1}, kGraphTimeCode, 1, "At least two time steps must be selected for the graph."},
        {{}, kGraphTimeCode, 3, "At least one node must be selected for the graph."},
    };
    for (const Case& c : cases) {
        ResultsModel& m = TheResultsModel();
        for (ContourNode& node : m.nodes) node.graphSelected = 0;
        for (int n : c.nodes) m.nodes[static_cast<std::size_t>(n - 1)].graphSelected = 1;
        GraphSelection s = Selection(c.xCode);
        s.stepRows.resize(static_cast<std::size_t>(c.rows));
        Sink().Clear();
        EXPECT_EQ(CollectGraphData(0, s), 0) << c.message;
        EXPECT_EQ(Shown(), (std::vector<std::string>{c.message}));
    }
}

TEST_F(GraphSeriesTest, DefaultChartHasThickColouredLinesWithSymbolsAndGrid) {
    Open(true);
    Pick({1, 2, 3});
    ASSERT_EQ(CollectGraphData(0, Selection(kGraphDistanceCode)), 1);
    ChooseGraphLegend();
    pellora::ChartModel chart;
    ASSERT_EQ(BuildGraphChart(chart, true), 1);
    const pellora::ChartDefinition& d = chart.Shown();
    EXPECT_EQ(d.kind, pellora::ChartKind::Line);
    EXPECT_EQ(d.flags, 16384u + 16u + 12u + 8192u);
    EXPECT_EQ(d.symbols, (std::vector<int>{7, 6, 2}));
    EXPECT_EQ(d.colours, (std::vector<int>{4, 1, 2}));
    EXPECT_EQ(d.lineStyles, (std::vector<int>{1, 1, 1}));
    ASSERT_EQ(d.legend.size(), 3u);  // one per step, by elapsed time
    EXPECT_EQ(d.legend[2], " 1.0800e+04");
    EXPECT_EQ(d.mainTitle, "Total Head vs. Distance");
    EXPECT_EQ(d.fonts[0].size, 100);
    EXPECT_EQ(d.fonts[1].size, 66);
    // The first fourteen colours, then the cycle again.
    const int colours[] = {4, 1, 2, 3, 0, 5, 6, 8, 9, 10, 11, 12, 13, 14, 4};
    for (int s = 0; s < 15; ++s) EXPECT_EQ(GraphSeriesColour(s), colours[s]) << s;
    // One series: no legend.
    GraphSelection one = Selection(kGraphDistanceCode);
    one.stepRows.resize(1);
    ASSERT_EQ(CollectGraphData(0, one), 1);
    ChooseGraphLegend();
    ASSERT_EQ(BuildGraphChart(chart, true), 1);
    EXPECT_FALSE(chart.Shown().LegendShown());
}

TEST_F(GraphSeriesTest, AxisChoicesRotateFixTheScaleAndRefuseSemiLogOfNonPositiveValues) {
    Open(false);
    Pick({1, 4, 7});  // the left side, x = 0, head 10 everywhere
    ASSERT_EQ(CollectGraphData(0, Selection(kGraphYCode)), 1);
    pellora::ChartModel chart;
    ASSERT_EQ(BuildGraphChart(chart, true), 1);
    const pellora::ChartDefinition& d = chart.Shown();
    EXPECT_NE(TheResultsModel().graph.lineFlags & kGraphRotate, 0);
    EXPECT_EQ(d.yAxisTitle, "Y");  // the coordinate runs up the chart
    EXPECT_EQ(d.xAxisTitle, "Total Head");
    EXPECT_EQ(d.yValues, (std::vector<double>{0.0, 1.0, 2.0}));
    EXPECT_NEAR(d.xValues[1], 10.0, 1e-4);

    // A fixed vertical scale from -5 to 10 by 1: ten divisions above zero asked, fifteen drawn.
    GraphSettings& options = TheResultsModel().graph;
    options.automaticScaling = 0;
    GraphChartState& state = TheGraphChartState();
    state.verticalMinimum = -5.0;
    state.verticalMaximum = 10.0;
    state.verticalIncrement = 1.0;
    state.horizontalMinimum = 9.0;
    state.horizontalMaximum = 11.0;
    state.horizontalIncrement = 0.5;
    ASSERT_EQ(BuildGraphChart(chart, true), 1);
    EXPECT_EQ(state.verticalDivisionsAsked, 10);
    EXPECT_EQ(chart.YAxis().divisions, 15);
    EXPECT_DOUBLE_EQ(chart.YAxis().minimum, -5.0);
    EXPECT_DOUBLE_EQ(state.verticalIncrement, 1.0);  // read back
    EXPECT_EQ(state.horizontalDivisionsAsked, 4);
    // An increment of 0, or one giving more divisions than a chart draws, leaves the axis automatic.
    for (const double increment : {0.0, 1e-6, 1e-9}) {
        SCOPED_TRACE(increment);
        state.verticalIncrement = increment;
        state.verticalDivisionsAsked = 0;
        ASSERT_EQ(BuildGraphChart(chart, true), 1);
        EXPECT_TRUE(chart.Shown().yScale.automatic);
        EXPECT_EQ(state.verticalDivisionsAsked, 0);
    }

    // Semi-log: the y coordinates start at 0, so the option goes off and the chart is linear.
    options.automaticScaling = 1;
    options.axisFlags |= kGraphSemiLog;
    ASSERT_EQ(BuildGraphChart(chart, true), 1);
    EXPECT_EQ(chart.Shown().kind, pellora::ChartKind::Line);
    EXPECT_EQ(options.axisFlags & kGraphSemiLog, 0);
    // A distance graph of heads (all positive) is drawn semi-log.
    Pick({1, 2, 3});
    ASSERT_EQ(CollectGraphData(0, Selection(kGraphDistanceCode)), 1);
    options.axisFlags |= kGraphSemiLog;
    ASSERT_EQ(BuildGraphChart(chart, true), 1);
    EXPECT_EQ(chart.Shown().kind, pellora::ChartKind::SemiLog);
    EXPECT_EQ(options.lineFlags & kGraphRotate, 0);
}

}  // namespace
