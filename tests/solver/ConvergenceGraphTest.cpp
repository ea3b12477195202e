// The convergence graph's data and drawings: the reloaded log per step, history and residual points,
// conductivity against suction from a material-property file, series styles and the options check.

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "framework/FieldValidation.h"
#include "platform/core/chart/ChartModel.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceGraphDrawing.h"

using namespace pellora::test;

namespace {

using pellora::ChartKind;
using pellora::ChartModel;
using pellora::ChartPoint;

// Fields stand in the order of the log's columns, so a test can write a row as {step, time,
// iteration, residual, reviews} and WriteLog can print it straight through.
struct LogRow {
    int step;
    double time;
    int iteration;
    double residual;
    int reviews;
};

// The graph settings, the log rows and the store are shared state that outlives a single test, so
// the fixture resets them around each one. Tests then set only what they need, and several rely on
// the values the reset leaves.
class ConvergenceGraphTest : public SolverStoreTest {
protected:
    // The base SetUp has to run first, because the lines after it change the store and the
    // temporary folder's path. The result base "run" is what makes the reload look for run.qncnv.
    // Analysis type 2 gives the drawings their "Time Step Number" title; type 1 gives the
    // steady-state title instead.
    void SetUp() override {
        SolverStoreTest::SetUp();
        ResetConvergenceGraphSettings();
        ClearConvergenceLogRows();
        Store().resultBase = folder.File("run");
        Store().analysis.analysisType = 2;
    }
    // Undoes SetUp in the opposite order, with the base class last, so the rows and the result
    // base are cleared while the base fixture's set-up still stands.
    void TearDown() override {
        ClearConvergenceLogRows();
        Store().resultBase.clear();
        SolverStoreTest::TearDown();
    }

    // A log as the calculation thread writes it: heading, rows, and a note line that is no row.
    void WriteLog(const std::vector<LogRow>& rows) {
        // The column headings stand between two of these rules and the rows follow the second. A
        // log with only one rule is refused with message 1153, so both are needed for a readable
        // file.
        const std::string rule(75, '=');
        std::string text = "Title\r\nComments\r\n DATESTAMP 2026-01-01\r\n TIMESTAMP 10:00\r\n  \r\n  \r\n"
                           "Convergence information.\r\n" +
                           rule + "\r\n    TimeStep      ElapsedTime      Iteration      Residual       BCReview #  \r\n" +
                           rule + "\r\n";
        // One formatted row takes 76 characters including the line end, so 200 leaves ample room
        // even when a number outgrows its column. The residual is written with seven significant
        // digits: 1.23456789e-3 goes into the file as 1.234568E-03.
        char line[200];
        for (const LogRow& r : rows) {
            std::snprintf(line, sizeof line, "   %5d        %12.6E      %5d        %12.6E        %2d     \r\n",
                          r.step, r.time, r.iteration, r.residual, r.reviews);
            text += line;
        }
        // This follows the rows in every log written here, even one without rows, so each
        // successful reload also shows that trailing text is neither counted as a row nor reported
        // as an error.
        text += " Maximum number of iterations reached.\r\n";
        folder.Write("run.qncnv", text);
    }

    // Copies the store's table into a standard vector, which the expectations can compare as a
    // whole and print when they fail. Entry i belongs with entry i of StepRows.
    static std::vector<int> StepNumbers() {
        const auto& t = SolverStore().graph.stepNumbers;
        return std::vector<int>(t.begin(), t.end());
    }
    static std::vector<int> StepRows() {
        const auto& t = SolverStore().graph.stepRows;
        return std::vector<int>(t.begin(), t.end());
    }
    // The names in the store mislead here: once a step has been selected, iterations holds the
    // elapsed times (x) and residuals holds the chosen history quantity (y). Both tables must be
    // equally long, since only the count of the first bounds the loop.
    static std::vector<ChartPoint> History() {
        const auto& g = SolverStore().graph;
        std::vector<ChartPoint> points;
        for (std::size_t i = 0; i < g.iterations.Count(); ++i) points.push_back({g.iterations[i], g.residuals[i]});
        return points;
    }
    // Recorded residuals of a run in progress: iteration i has residual `residual(i)`.
    template <class F>
    static void Record(int count, F residual) {
        auto& g = SolverStore().graph;
        g.iterations.SetCount(count);
        g.residuals.SetCount(count);
        for (int i = 0; i < count; ++i) {
            g.iterations[i] = i + 1;
            g.residuals[i] = residual(i + 1);
        }
    }
    // True only if exactly one message has been shown since the sink was last cleared. A test that
    // provokes several messages must call sink->Clear() between them, or the leftover makes this
    // false.
    bool ShownOnly(int id) const {
        auto texts = Shown();
        return texts.size() == 1 && IsMessage(texts[0], id);
    }
};

TEST_F(ConvergenceGraphTest, ReloadedLogGivesStepRowsAndTheHistoryOfEachStep) {
    WriteLog({{1, 1.0, 1, 0.5, 0}, {1, 1.0, 2, 0.25, 0}, {1, 1.0, 3, 0.125, 1},
              {2, 2.5, 1, 0.75, 0}, {2, 2.5, 2, 0.0625, 0}});
    ASSERT_EQ(ReloadConvergenceLog(), 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(StepNumbers(), (std::vector<int>{1, 2}));
    // Three rows belong to step 1 and two to step 2. The ending iteration checked below is the row
    // count of the last step, 2, not the largest count, 3.
    EXPECT_EQ(StepRows(), (std::vector<int>{3, 2}));
    // A reference to the live settings, so the checks further down see what later calls to
    // SelectGraphStep change.
    const ConvergenceGraphSettings& s = GraphSettings();
    EXPECT_EQ(s.stepCount, 2);
    EXPECT_EQ(s.endingIteration, 2);
    EXPECT_EQ(s.recordedIterations, 2);
    EXPECT_EQ(s.startingIteration, 1);

    // Step 1 alone: rows 0 to 2, iterations against elapsed time.
    ASSERT_EQ(SelectGraphStep(1), 1);
    // No quantity has been chosen yet, so y is the iteration number, the quantity in force after
    // the reset.
    EXPECT_EQ(History(), (std::vector<ChartPoint>{{1.0, 1}, {1.0, 2}, {1.0, 3}}));
    EXPECT_EQ(s.historyStep, 1);
    // Step 2 alone, then with the steps before it; each history quantity.
    GraphSettings().historyQuantity = kHistoryResidual;
    ASSERT_EQ(SelectGraphStep(2), 1);
    EXPECT_EQ(History(), (std::vector<ChartPoint>{{2.5, 0.75}, {2.5, 0.0625}}));
    GraphSettings().historyQuantity = kHistoryReviews;
    GraphSettings().includePreviousSteps = 1;
    ASSERT_EQ(SelectGraphStep(2), 1);
    // The review counts of step 1 (0, 0, 1) come before those of step 2 (0, 0), in log order,
    // which makes the 3 + 2 = 5 points checked next.
    EXPECT_EQ(History(), (std::vector<ChartPoint>{{1.0, 0}, {1.0, 0}, {1.0, 1}, {2.5, 0}, {2.5, 0}}));
    EXPECT_EQ(s.historyPoints, 5);
}

// Steps are found by the changes of step in the log, not by their numbers: a restart's log starts at a
// later step, a steady-state log holds step 0 only.
TEST_F(ConvergenceGraphTest, StepBoundariesFollowTheStepsSeenInTheLog) {
    // numbers and counts are the expected step numbers and rows per step; selectedTimes are the x
    // values expected after selecting the step numbered select.
    struct Case {
        std::vector<LogRow> rows;
        std::vector<int> numbers, counts;
        int select;
        std::vector<double> selectedTimes;
    };
    const std::vector<Case> cases = {
        {{{5, 5.0, 1, 1, 0}, {5, 5.0, 2, 1, 0}, {6, 6.0, 1, 1, 0}, {6, 6.0, 2, 1, 0}, {6, 6.0, 3, 1, 0}},
         {5, 6}, {2, 3}, 6, {6.0, 6.0, 6.0}},
        {{{5, 5.0, 1, 1, 0}, {5, 5.0, 2, 1, 0}, {6, 6.0, 1, 1, 0}}, {5, 6}, {2, 1}, 5, {5.0, 5.0}},
        {{{0, 0.0, 1, 1, 0}, {0, 0.0, 2, 1, 0}, {0, 0.0, 3, 1, 0}}, {0}, {3}, 0, {0.0, 0.0, 0.0}},
        {{{1, 1.0, 1, 1, 0}, {3, 3.0, 1, 1, 0}, {3, 3.0, 2, 1, 0}}, {1, 3}, {1, 2}, 3, {3.0, 3.0}},
    };
    // Each case overwrites the same log and reloads it without clearing anything, so it also shows
    // that steps of the previous log do not linger.
    for (const Case& c : cases) {
        WriteLog(c.rows);
        ASSERT_EQ(ReloadConvergenceLog(), 1);
        EXPECT_EQ(StepNumbers(), c.numbers);
        EXPECT_EQ(StepRows(), c.counts);
        EXPECT_EQ(GraphSettings().endingIteration, c.counts.back());
        // The argument is the step number as logged, not a position: in the last case step 3 is
        // the second step, and selecting 3 must give the two rows at time 3.0.
        ASSERT_EQ(SelectGraphStep(c.select), 1);
        std::vector<double> times;
        for (const ChartPoint& p : History()) times.push_back(p.x);
        EXPECT_EQ(times, c.selectedTimes) << "step " << c.select;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ConvergenceGraphTest, LogWithoutRowsGivesNoStepsAndBrokenLogsAreRefused) {
    WriteLog({});
    ASSERT_EQ(ReloadConvergenceLog(), 1);
    EXPECT_EQ(GraphSettings().stepCount, 0);
    EXPECT_EQ(GraphSettings().endingIteration, 0);
    // With no steps at all, selecting one still succeeds and leaves an empty history. The refusal
    // comes only when the graph is drawn.
    ASSERT_EQ(SelectGraphStep(0), 1);
    EXPECT_TRUE(History().empty());
    ChartModel chart;
    // Drawing returns 1 even when there is nothing to draw, so the result alone does not prove a
    // chart exists. The message and Drawn() tell the two outcomes apart.
    EXPECT_EQ(DrawHistoryGraph(chart, 0), 1);
    EXPECT_TRUE(ShownOnly(4045));
    EXPECT_FALSE(chart.Shown().Drawn());

    sink->Clear();
    // Only one rule here, so the row that follows it is not reached as data and the log is refused
    // as a whole.
    folder.Write("run.qncnv", "Title\r\n" + std::string(75, '=') + "\r\n   1  1.0  1  0.5  0\r\n");
    EXPECT_EQ(ReloadConvergenceLog(), 0);
    EXPECT_TRUE(ShownOnly(1153));

    sink->Clear();
    // With the file gone, the failure has its own message, 1025, distinct from the one for a log
    // that opens but has the wrong layout.
    std::remove(folder.File("run.qncnv").c_str());
    EXPECT_EQ(ReloadConvergenceLog(), 0);
    EXPECT_TRUE(ShownOnly(1025));
}

TEST_F(ConvergenceGraphTest, HistoryGraphHoldsTheStepsPointsWithTitlesAndStyle) {
    // One row per step, so each step adds a single point. Two residuals carry more digits than the
    // chart keeps, to make the rounding visible.
    WriteLog({{1, 1.0, 4, 1.23456789e-3, 0}, {2, 2.0, 6, 2.5e-4, 1}, {3, 3.5, 5, 9.87654321e2, 2}});
    ASSERT_EQ(ReloadConvergenceLog(), 1);
    GraphSettings().includePreviousSteps = 1;
    GraphSettings().historyQuantity = kHistoryResidual;
    ASSERT_EQ(SelectGraphStep(3), 1);
    ChartModel chart;
    ASSERT_EQ(DrawHistoryGraph(chart, 0), 1);
    EXPECT_TRUE(Shown().empty());
    const auto& d = chart.Shown();
    // The title names the selected step, even though the points of steps 1 and 2 are drawn as
    // well.
    EXPECT_EQ(d.mainTitle, "     Time Step Number 3");
    EXPECT_EQ(d.xAxisTitle, "             Elapsed Time");
    EXPECT_EQ(d.yAxisTitle, "Final Residual");
    // The values are rounded to five significant digits: 9.87654321e2 is logged as 9.876543E+02
    // and plotted as 9.8765e2. Times stay as they are.
    EXPECT_EQ(d.SeriesPoints(0), (std::vector<ChartPoint>{{1.0, 1.2346e-3}, {2.0, 2.5e-4}, {3.5, 9.8765e2}}));
    EXPECT_EQ(d.kind, ChartKind::Line);
    EXPECT_TRUE(d.SymbolsShown());
    EXPECT_TRUE(d.LinesShown());

    // One step alone with every time equal is refused.
    GraphSettings().includePreviousSteps = 0;
    WriteLog({{1, 1.0, 4, 1e-3, 0}, {1, 1.0, 5, 1e-4, 0}});
    ASSERT_EQ(ReloadConvergenceLog(), 1);
    ASSERT_EQ(SelectGraphStep(1), 1);
    // A fresh model is needed here, because the first one already holds a drawn chart and Drawn()
    // would say nothing about this call.
    ChartModel refused;
    EXPECT_EQ(DrawHistoryGraph(refused, 0), 1);
    EXPECT_TRUE(ShownOnly(4046));
    EXPECT_FALSE(refused.Shown().Drawn());
}

TEST_F(ConvergenceGraphTest, ResidualGraphShowsTheChosenIterationsRoundedAsPrinted) {
    // The divisor always contains a factor 3, so no value ends after five significant digits.
    // Rounding must therefore change every one of them, which the inequality check in the loop
    // relies on.
    Record(12, [](int i) { return 1.0 / (3.0 * i); });
    ConvergenceGraphSettings& s = GraphSettings();
    s.startingIteration = 5;
    // The range asks for iterations 5 to 20 but only 12 are recorded, so the graph stops at the
    // last recorded one: 5 to 12, which is 8 points.
    s.endingIteration = 20;
    s.graphStep = 4;
    ChartModel chart;
    ASSERT_EQ(DrawResidualGraph(chart, 0), 1);
    const auto& d = chart.Shown();
    EXPECT_EQ(d.mainTitle, "     Time Step Number 4");
    EXPECT_EQ(d.xAxisTitle, "           Iteration #");
    EXPECT_EQ(d.yAxisTitle, "Residual");
    auto points = d.SeriesPoints(0);
    ASSERT_EQ(points.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        const int iteration = 5 + k;
        char printed[40];
        // Formats the value as it would be printed and reads it back, so the comparison can be
        // exact. Iteration 5 gives 1/15, printed as 6.6667E-02.
        std::snprintf(printed, sizeof printed, "%.4E", 1.0 / (3.0 * iteration));
        EXPECT_EQ(points[k].x, iteration);
        EXPECT_EQ(points[k].y, std::strtod(printed, nullptr));
        EXPECT_NE(points[k].y, 1.0 / (3.0 * iteration));
    }
    EXPECT_TRUE(d.xScale.automatic);

    // From the first iteration with fewer than four points the axis shows whole iterations.
    for (int recorded : {1, 2, 3, 4}) {
        Record(recorded, [](int i) { return 1.0 * i; });
        s.startingIteration = 1;
        ChartModel small;
        ASSERT_EQ(DrawResidualGraph(small, 0), 1);
        const auto& scale = small.Shown().xScale;
        // With 2 recorded iterations the axis runs from 1 to 3 in 2 divisions, so each division is
        // one iteration wide. From 4 points on, the scale is left automatic.
        if (recorded < 4) {
            EXPECT_FALSE(scale.automatic);
            EXPECT_EQ(scale.minimum, 1.0);
            EXPECT_EQ(scale.maximum, recorded + 1.0);
            EXPECT_EQ(scale.divisions, recorded);
        } else {
            EXPECT_TRUE(scale.automatic);
        }
    }

    // A steady-state run's title; a starting iteration beyond what was recorded draws nothing.
    Store().analysis.analysisType = 1;
    Record(3, [](int i) { return 1.0 * i; });
    ChartModel steady;
    ASSERT_EQ(DrawResidualGraph(steady, 0), 1);
    EXPECT_EQ(steady.Shown().mainTitle, "      Steady-State Analysis");
    s.startingIteration = 4;
    ChartModel none;
    EXPECT_EQ(DrawResidualGraph(none, 0), 1);
    EXPECT_TRUE(ShownOnly(4045));
    EXPECT_FALSE(none.Shown().Drawn());
}

TEST_F(ConvergenceGraphTest, SeriesStylesAndFontsFollowTheDisplaySettings) {
    struct Case {
        unsigned display;
        ChartKind kind;
        bool symbols, lines, coloured;
    };
    // The chart kind depends on the lines flag alone: with it the kind is Line, without it
    // Scatter. The last case shows neither symbols nor lines, yet the chart is still drawn and
    // coloured.
    const Case cases[] = {
        {kGraphShowSymbols | kGraphShowColour | kGraphShowLines, ChartKind::Line, true, true, true},
        {kGraphShowSymbols, ChartKind::Scatter, true, false, false},
        {kGraphShowLines, ChartKind::Line, false, true, false},
        {kGraphShowColour, ChartKind::Scatter, false, false, true},
    };
    Record(6, [](int i) { return 1.0 / i; });
    for (const Case& c : cases) {
        ConvergenceGraphSettings& s = GraphSettings();
        s.display = c.display;
        s.startingIteration = 1;
        s.endingIteration = 6;
        ChartModel chart;
        ASSERT_EQ(DrawResidualGraph(chart, 0), 1);
        const auto& d = chart.Shown();
        SCOPED_TRACE(c.display);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.SymbolsShown(), c.symbols);
        EXPECT_EQ(d.LinesShown(), c.lines);
        EXPECT_EQ(d.Coloured(), c.coloured);
        // The grid is expected whatever the display flags say. The mask picks that one bit out of
        // the other chart flags.
        EXPECT_EQ(d.flags & pellora::ChartGrid, unsigned(pellora::ChartGrid));
        // Symbol, line style and colour are compared only where the case switches them on; what
        // they hold otherwise is left open.
        if (c.symbols) {
            EXPECT_EQ(d.SymbolOf(0), pellora::ChartSymbolCircle);
            EXPECT_EQ(d.symbolSize, 12.0);
        }
        if (c.lines) {
            EXPECT_EQ(d.LineStyleOf(0), pellora::ChartLineThick);
        }
        if (c.coloured) {
            EXPECT_EQ(d.ColourOf(0), pellora::ChartGreen);
        }
    }

    ConvergenceGraphSettings& s = GraphSettings();
    // The graph settings and the chart have separate flag sets, so bold and italic must arrive
    // translated into the chart's own bits, held in both below.
    s.fontStyle = kGraphFontBold | kGraphFontItalic;
    s.fontSize = 125.0;
    s.fontFace = "Courier";
    ChartModel chart;
    ASSERT_EQ(DrawResidualGraph(chart, 0), 1);
    const auto& d = chart.Shown();
    EXPECT_EQ(d.fontFace, "Courier");
    const unsigned both = pellora::ChartFontBold | pellora::ChartFontItalic;
    // The first text gets the full size set by the user; the other three are scaled down from it.
    EXPECT_EQ(d.fonts[0].size, 125);
    EXPECT_EQ(d.fonts[0].style, both);
    for (int text = 1; text < 4; ++text) {
        EXPECT_EQ(d.fonts[text].size, 93);  // 0.75 x 125, truncated
        EXPECT_EQ(d.fonts[text].style, both);
    }
    EXPECT_EQ(d.chartStyle, 6);
}

TEST_F(ConvergenceGraphTest, RoundingAsPrintedKeepsFiveSignificantDigits) {
    // The results must equal the literals exactly, so a value has to come out as the double
    // nearest to its rounded decimal text. The cases cover a negative number, zero, an exponent
    // near the lower limit and a value that needs no rounding.
    const std::map<double, double> cases = {{1.234567e-3, 1.2346e-3}, {-9.87654e10, -9.8765e10},
                                            {0.0, 0.0},               {1.00005e-300, 1.0001e-300},
                                            {5.0, 5.0}};
    for (auto [value, expected] : cases) EXPECT_EQ(RoundAsPrinted(value), expected) << value;
}

// Adds a small mesh to the convergence fixture. Material-property files are checked against it:
// their rows must name elements 1 and 2 in order, with as many points as each element has.
class ConductivityGraphTest : public ConvergenceGraphTest {
protected:
    // Two elements: element 1 (soil 1) with 1 point, element 2 (soil 2) with 3 points.
    void SetUp() override {
        // The base fixture prepares the store first, then the table is allocated, and only then
        // can its entries be filled. Elements are numbered from 1 in the files, so element 1 is
        // index 0.
        ConvergenceGraphTest::SetUp();
        AllocateSolverTable(Store().elements, 2);
        Store().elements[0].material = 1;
        Store().elements[0].pointCount = 1;
        Store().elements[1].material = 2;
        Store().elements[1].pointCount = 3;
    }
    // Wraps the rows in the heading a material-property file has; unlike the convergence log it
    // has a single rule, directly above the data.
    void WriteMaterialFile(const std::string& name, const std::string& rows) {
        folder.Write(name, "Title\r\nMaterial properties\r\n" + std::string(75, '=') + "\r\n" + rows);
    }
    // Columns are element, point, pressure and conductivity. Suction is the pressure with its sign
    // reversed, so -2.0E+01 is a suction of 20. Point 1 of element 2 has a positive pressure,
    // hence no suction, and must be missing from the graphs.
    const std::string goodRows =
        "  1  1  -2.0E+01  1.0E-07\r\n"
        "  2  1   5.0E+00  1.0E-05\r\n"
        "  2  2  -1.0E+02  3.0E-09\r\n"
        "  2  3  -4.0E+00  2.0E-06\r\n";
};

TEST_F(ConductivityGraphTest, MaterialPropertyFilesAreNamedByStep) {
    const std::string base = Store().resultBase;
    // The step number is padded to at least two digits but never cut, so step 130 keeps all three.
    EXPECT_EQ(MaterialPropertyFilePath(0), base + ".qm00");
    EXPECT_EQ(MaterialPropertyFilePath(7), base + ".qm07");
    EXPECT_EQ(MaterialPropertyFilePath(12), base + ".qm12");
    EXPECT_EQ(MaterialPropertyFilePath(130), base + ".qm130");
}

TEST_F(ConductivityGraphTest, PointsWithSuctionArePlottedPerSoil) {
    WriteMaterialFile("run.qm07", goodRows);
    ASSERT_EQ(LoadMaterialPropertyStep(7), 1);
    EXPECT_TRUE(Shown().empty());

    struct Case {
        int soil, type;
        std::vector<double> suctions, conductivities;
        std::string title;
        ChartKind kind;
    };
    // Soil 0 stands for all soils. The points keep the order of the file and are not sorted by
    // suction: 20, 100, 4. Soil 2 alone leaves 100 and 4.
    const Case cases[] = {
        {0, kConductivityGraph, {20.0, 100.0, 4.0}, {1e-7, 3e-9, 2e-6}, "          K vs Suction", ChartKind::Line},
        {2, kConductivityLogGraph, {100.0, 4.0}, {3e-9, 2e-6}, "       K vs Suction - Soil # 2", ChartKind::LogLog},
    };
    for (const Case& c : cases) {
        GraphSettings().soil = c.soil;
        GraphSettings().graphType = c.type;
        ChartModel chart;
        ASSERT_EQ(DrawConductivityGraph(chart, 0, LoadedMaterialPoints()), 1);
        const auto& d = chart.Shown();
        EXPECT_EQ(d.mainTitle, c.title);
        EXPECT_EQ(d.xAxisTitle, "            Suction");
        EXPECT_EQ(d.yAxisTitle, "Hydraulic Conductivity");
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_FALSE(d.LinesShown());
        EXPECT_TRUE(d.SymbolsShown());
        // The same number of points is held in two series, which differ in colour and symbol. The
        // values are checked on the first, only the count on the second.
        EXPECT_EQ(d.seriesCount, 2);
        EXPECT_EQ(d.symbolSize, 10.0);
        EXPECT_EQ(d.ColourOf(0), pellora::ChartLightRed);
        EXPECT_EQ(d.ColourOf(1), pellora::ChartLightBlue);
        EXPECT_EQ(d.SymbolOf(0), pellora::ChartSymbolFilledCircle);
        EXPECT_EQ(d.SymbolOf(1), pellora::ChartSymbolTriangle);
        auto held = d.SeriesPoints(0);
        ASSERT_EQ(held.size(), c.suctions.size());
        for (std::size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(held[i].x, c.suctions[i]);
            EXPECT_EQ(held[i].y, c.conductivities[i]);
        }
        EXPECT_EQ(d.SeriesPoints(1).size(), c.suctions.size());
    }

    // Soil 1 has no point with suction in a saturated file.
    WriteMaterialFile("run.qm12", "  1  1   2.0E+01  1.0E-07\r\n  2  1  -1.0E+00  1.0E-05\r\n"
                                  "  2  2  -1.0E+00  1.0E-05\r\n  2  3  -1.0E+00  1.0E-05\r\n");
    ASSERT_EQ(LoadMaterialPropertyStep(12), 1);
    // Soil 1's only point has pressure +20, while all points of soil 2 have a suction of 1. The
    // refusal with 4044 thus comes from the soil filter, not from an empty file.
    GraphSettings().soil = 1;
    ChartModel chart;
    EXPECT_EQ(DrawConductivityGraph(chart, 0, LoadedMaterialPoints()), 1);
    EXPECT_TRUE(ShownOnly(4044));
    EXPECT_FALSE(chart.Shown().Drawn());
}

TEST_F(ConductivityGraphTest, BrokenMaterialPropertyFilesAreRefused) {
    struct Case {
        std::string rows;
        int message;
    };
    // Element and count mismatches give 1117, lines whose numbers cannot be used give 1151. The
    // fourth case appends a row to an otherwise valid file, so reading must not stop quietly once
    // the mesh is filled.
    const Case cases[] = {
        {"  1  1  -2.0E+01  1.0E-07\r\n  3  1   5.0E+00  1.0E-05\r\n", 1117},  // wrong element
        {"  1  1  -2.0E+01  1.0E-07\r\n", 1117},                               // file ends early
        {"  1  1  -2.0E+01  x\r\n", 1151},                                     // line does not scan
        {goodRows + "  3  1  -1.0E+00  1.0E-05\r\n", 1117},                    // more elements than the mesh
        {"  1  1  -2.0E+01  nan\r\n", 1151},                                   // conductivity no number
        {"  1  1  1e999  1.0E-07\r\n", 1151},                                  // pressure beyond a double
    };
    for (const Case& c : cases) {
        sink->Clear();
        WriteMaterialFile("run.qm03", c.rows);
        EXPECT_EQ(LoadMaterialPropertyStep(3), 0);
        EXPECT_TRUE(ShownOnly(c.message)) << c.rows;
    }
    sink->Clear();
    // No file was written for step 4, which gives the message for a missing file rather than one
    // about its content.
    EXPECT_EQ(LoadMaterialPropertyStep(4), 0);
    EXPECT_TRUE(ShownOnly(1075));
}

TEST_F(ConvergenceGraphTest, TimeStepsAreReadAgainFromTheDataFile) {
    const std::string head = "TITLE\r\nt\r\nc\r\nANALYSIS\r\n   2 1 9.81 0 0 0 0 0 0 0 kJ 0\r\n";
    // The number after TIME is the count of step lines. Each line holds the step number,
    // increment, elapsed time and an optional save flag: step 2 has increment 1.5 and ends at 1.0
    // + 1.5 = 2.5.
    folder.Write("a.qnd", head + "TIME 3 0 0 0 0 0 0 0 0 0 0 0\r\n 1 1.0 1.0 0\r\n 2 1.5 2.5\r\n 3 2.0 4.5 1\r\nMATERIAL 0\r\n");
    Store().currentDataFile = folder.File("a.qnd");
    ASSERT_EQ(RereadTimeSteps(), 1);
    EXPECT_TRUE(Shown().empty());
    const auto& steps = Store().timeSteps;
    ASSERT_EQ(steps.Count(), 3u);
    EXPECT_EQ(steps[0].elapsedTime, 1.0);
    EXPECT_EQ(steps[1].increment, 1.5);
    EXPECT_EQ(steps[2].elapsedTime, 4.5);
    EXPECT_EQ(steps[0].save, 0);
    EXPECT_EQ(steps[1].save, 1);  // three numbers: saved
    EXPECT_EQ(steps[2].save, 1);
    EXPECT_EQ(Store().analysis.analysisType, 2);

    folder.Write("b.qnd", head + "TIME 0\r\nMATERIAL 0\r\n");
    Store().currentDataFile = folder.File("b.qnd");
    ASSERT_EQ(RereadTimeSteps(), 1);
    EXPECT_EQ(Store().timeSteps.Count(), 0u);
    // Zero steps are valid and leave an empty table that still has room for one entry.
    EXPECT_EQ(Store().timeSteps.Capacity(), 1u);

    // Two steps are announced but the file ends after the first, which is reported as an early end
    // (1053), not as a bad line (1150).
    folder.Write("c.qnd", head + "TIME 2\r\n 1 1.0 1.0\r\n");
    Store().currentDataFile = folder.File("c.qnd");
    EXPECT_EQ(RereadTimeSteps(), 0);
    EXPECT_TRUE(ShownOnly(1053));

    sink->Clear();
    folder.Write("d.qnd", head + "TIME 1\r\n 1 x\r\nMATERIAL 0\r\n");
    Store().currentDataFile = folder.File("d.qnd");
    EXPECT_EQ(RereadTimeSteps(), 0);
    EXPECT_TRUE(ShownOnly(1150));
    // The message quotes the offending line, so the user can find it in the data file.
    EXPECT_NE(Shown()[0].find(" 1 x"), std::string::npos);

    sink->Clear();
    Store().currentDataFile = folder.File("missing.qnd");
    EXPECT_EQ(RereadTimeSteps(), 0);
    EXPECT_TRUE(ShownOnly(1020));
}

// A step count larger than the file can hold lines for is refused before room is made for it, and so is
// a step whose times are no numbers.
TEST_F(ConvergenceGraphTest, TimeStepCountsBeyondTheFileAndStepsThatAreNoNumbersAreRefused) {
    const std::string head = "TITLE\r\nt\r\nc\r\nANALYSIS\r\n   2 1 9.81 0 0 0 0 0 0 0 kJ 0\r\n";
    // time is the TIME section put between the common heading and MATERIAL; refused is the exact
    // line the message must quote.
    const struct {
        std::string time;
        std::string refused;
    } cases[] = {
        {"TIME 9000000 0 0\r\n 1 1.0 1.0\r\n", "TIME 9000000 0 0"},
        {"TIME 2 0 0\r\n 1 1.0 1.0\r\n 2 nan 2.0\r\n", " 2 nan 2.0"},
        {"TIME 1 0 0\r\n 1 1.0 inf 1\r\n", " 1 1.0 inf 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        sink->Clear();
        folder.Write("t.qnd", head + c.time + "MATERIAL 0\r\n");
        Store().currentDataFile = folder.File("t.qnd");
        EXPECT_EQ(RereadTimeSteps(), 0);
        ASSERT_TRUE(ShownOnly(1150));
        // The whole text is compared: the program string followed directly by the refused line,
        // with its leading blanks kept.
        EXPECT_EQ(Shown()[0], LoadProgramString(1150) + c.refused);
        // The capacity shows that no table for 9000000 steps was ever allocated, which the return
        // value alone could not prove.
        EXPECT_LT(Store().timeSteps.Capacity(), 1000u);
    }
    // A unit weight that is no number.
    sink->Clear();
    // The common heading cannot be used because the fault lies in the ANALYSIS line itself. The
    // TIME section is valid, so the refusal can only come from reading the analysis data.
    folder.Write("u.qnd", "TITLE\r\nt\r\nc\r\nANALYSIS\r\n   2 1 nan 0\r\nTIME 0\r\nMATERIAL 0\r\n");
    Store().currentDataFile = folder.File("u.qnd");
    EXPECT_EQ(RereadTimeSteps(), 0);
    ASSERT_TRUE(ShownOnly(1150));
    EXPECT_EQ(Shown()[0], LoadProgramString(1150) + "   2 1 nan 0");
}

// The Graph Options fields as a dialog holds them.
class FakeOptionsDialog : public CDialogFieldHost {
public:
    std::map<int, std::string> texts;
    // Holds the id of the last field that was given the focus; 0 means none was.
    int focused = 0;
    bool HasItem(int id) const override { return texts.count(id) != 0; }
    // at() throws for a field the test did not supply, so reading an unexpected control fails the
    // test instead of passing as empty text. The length argument is ignored.
    std::string ItemText(int id, std::size_t) const override { return texts.at(id); }
    void FocusAndSelectAll(int id) override { focused = id; }
    pellora::OwnerId Owner() const override { return 0; }
};

TEST_F(ConvergenceGraphTest, GraphOptionsRefuseBadFieldsInOrder) {
    struct Case {
        std::string starting, ending, interval;
        bool computing, automatic;
        int message;  // 0 accepted
        int field;
    };
    // Text that is no whole number gives 1119, a starting iteration below 1 gives 1176, and a
    // range with no length gives 1175 on the ending field. The -3 case shows that the starting
    // iteration is still checked after a run, when the range no longer is.
    const Case cases[] = {
        {"1", "10", "1", true, true, 0, 0},
        {"x", "10", "1", true, true, 1119, kGraphStartingIterationEdit},
        {"2.5", "10", "1", true, true, 1119, kGraphStartingIterationEdit},
        {"1", "ten", "1", true, true, 1119, kGraphEndingIterationEdit},
        {"0", "10", "1", true, true, 1176, kGraphStartingIterationEdit},
        {"-3", "10", "1", false, true, 1176, kGraphStartingIterationEdit},
        {"10", "10", "1", true, true, 1175, kGraphEndingIterationEdit},
        {"10", "10", "1", false, true, 0, 0},  // after a run the range is not compared
        {"1", "10", "a", true, true, 1119, kGraphIntervalEdit},
        {"1", "10", "0", true, true, 1119, kGraphIntervalEdit},
        {"1", "10", "0", true, false, 0, 0},  // manual updates need no interval
    };
    for (const Case& c : cases) {
        sink->Clear();
        FakeOptionsDialog dialog;
        dialog.texts = {{kGraphStartingIterationEdit, c.starting},
                        {kGraphEndingIterationEdit, c.ending},
                        {kGraphIntervalEdit, c.interval}};
        const int result = CheckGraphOptionsFields(dialog, c.computing, c.automatic);
        SCOPED_TRACE(c.starting + " " + c.ending + " " + c.interval);
        if (c.message == 0) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(Shown().empty());
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(ShownOnly(c.message));
            // On refusal the focus must land on the faulty field, so the user can retype it at
            // once.
            EXPECT_EQ(dialog.focused, c.field);
        }
    }
}

TEST_F(ConvergenceGraphTest, RedrawsAreDueEveryIntervalFromTheStartingIteration) {
    ConvergenceGraphSettings& s = GraphSettings();
    s.startingIteration = 3;
    s.endingIteration = 9;
    s.updateInterval = 2;
    std::vector<int> due;
    for (int count = 1; count <= 12; ++count)
        if (ConvergenceGraphRedrawDue(count)) due.push_back(count);
    // Redraws are due at 3 and every second iteration after it. Counts 1 and 11 fit the spacing as
    // well, but lie before the starting and beyond the ending iteration.
    EXPECT_EQ(due, (std::vector<int>{3, 5, 7, 9}));
    s.updateMode = kGraphUpdateManual;
    // Iteration 3 was due a moment ago with the same range and interval, so only the manual mode
    // can hold this redraw back.
    EXPECT_FALSE(ConvergenceGraphRedrawDue(3));
}

}  // namespace
