/*
 * Drives a chart through its definition cycle and checks what can be read at each stage. Setters
 * and DrawGraph fill a pending definition, EndDefinition makes it the shown one, and Clear empties
 * both. Each change of what is shown is reported through a callback, which the first test counts.
 * ChartDefinition itself turns the stored codes, flags and kind into the symbols, colours, lines
 * and points of a series, so the style test uses it without a ChartModel.
 */
#include "platform/core/chart/ChartModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace pellora;

namespace {

// A residual graph defined the way the solver defines it: three iterations, one series with circle
// symbols, a thick line and colour 2, fixed x scale.
void DefineResidualGraph(ChartModel& chart) {
    // This is the one call in the function that may change what is shown; the first test relies on
    // the callback having fired exactly once by the time the function returns.
    chart.Clear();
    chart.BeginDefinition();
    chart.SetMainTitle("Time Step Number 4");
    chart.SetXAxisTitle("Iteration #");
    chart.SetYAxisTitle("Residual");
    chart.SetChartStyle(6);
    // Three iterations on 0..4 with 4 divisions put the ticks on whole iteration numbers and leave
    // the last point clear of the edge.
    chart.SetXScale(ChartScale::Fixed(0.0, 4.0, 4));
    chart.SetYScale(ChartScale::Automatic());
    // The style arrays hold one code per series, so with a single series each has one entry.
    const int symbol[] = {ChartSymbolCircle};
    const int line[] = {ChartLineThick};
    const int colour[] = {ChartGreen};
    chart.SetSeriesSymbols(symbol);
    chart.SetSymbolSize(12.0);
    chart.SetSeriesLineStyles(line);
    chart.SetSeriesColours(colour);
    chart.SetTextFace("Arial");
    chart.SetTextFont(ChartText::MainTitle, ChartFontBold, 125);
    chart.SetTextFont(ChartText::XAxisTitle, ChartFontBold, 93);
    const double residuals[] = {1.5e-2, 3.2e-4, 7.0e-6};
    const double iterations[] = {1.0, 2.0, 3.0};
    EXPECT_TRUE(chart.SetYValues(3, 1, residuals));
    chart.SetXValues(iterations);
    // The definition is left open on purpose: callers look at the unfinished state first and then
    // call EndDefinition themselves.
    chart.DrawGraph(ChartKind::Line, ChartStandardFlags | ChartSymbols | ChartGrid | ChartThickLines);
}

}  // namespace

TEST(ChartModel, DefinitionIsShownOnlyWhenFinishedAndClearEmptiesBoth) {
    ChartModel chart;
    int changes = 0;
    chart.SetShownChanged([&] { ++changes; });

    // After this call the two views must differ: the definition is complete and drawn, while the
    // shown chart is still the empty one left by Clear.
    DefineResidualGraph(chart);
    EXPECT_EQ(changes, 1) << "clearing changes what is shown";
    EXPECT_TRUE(chart.Defining());
    EXPECT_TRUE(chart.Definition().Drawn());
    EXPECT_FALSE(chart.Shown().Drawn()) << "a half-built chart is never shown";
    EXPECT_TRUE(chart.Shown().mainTitle.empty());

    chart.EndDefinition();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(chart.Defining());
    const ChartDefinition& shown = chart.Shown();
    EXPECT_EQ(shown.mainTitle, "Time Step Number 4");
    EXPECT_EQ(shown.xAxisTitle, "Iteration #");
    EXPECT_EQ(shown.yAxisTitle, "Residual");
    EXPECT_EQ(shown.kind, ChartKind::Line);
    EXPECT_EQ(shown.SymbolOf(0), ChartSymbolCircle);
    EXPECT_EQ(shown.LineStyleOf(0), ChartLineThick);
    EXPECT_EQ(shown.ColourOf(0), ChartGreen);
    EXPECT_TRUE(shown.SymbolsShown());
    EXPECT_TRUE(shown.LinesShown());
    // The fonts are indexed by text element; index 0 is the main title, which was set to bold and
    // 125.
    EXPECT_EQ(shown.fonts[0].size, 125);
    EXPECT_EQ(shown.fonts[0].style, static_cast<unsigned>(ChartFontBold));
    // Three positions for three points: each residual is paired with its iteration number.
    EXPECT_EQ(shown.SeriesPoints(0), (std::vector<ChartPoint>{{1, 1.5e-2}, {2, 3.2e-4}, {3, 7.0e-6}}));
    EXPECT_EQ(shown.xAxis.minimum, 0.0);
    EXPECT_EQ(shown.xAxis.maximum, 4.0);
    EXPECT_EQ(shown.xAxis.divisions, 4);

    // The next definition starts from a clear chart; until it ends the cleared chart is shown.
    chart.Clear();
    // Clearing takes effect on the shown chart at once, without an EndDefinition, hence the third
    // change. The codes and scales of the old chart must go too, or the next graph would inherit
    // them.
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(chart.Shown().Drawn());
    EXPECT_TRUE(chart.Shown().mainTitle.empty());
    EXPECT_EQ(chart.Definition().seriesCount, 0);
    EXPECT_TRUE(chart.Definition().symbols.empty());
    EXPECT_TRUE(chart.Definition().xScale.automatic);
}

// Values are stored point by point, so series s of point p is at p * series + s: with two series,
// {1e-5, 2e-5, 1e-7, 3e-7} gives series 0 the values 1e-5 and 1e-7. Positions matching the number
// of points are shared by all series, and positions matching the number of values are indexed like
// the values. With too few, the points are numbered from 1.
TEST(ChartModel, PositionsAreSharedPerPointOrGivenPerValue) {
    struct Case {
        const char* what;
        int points, series;
        std::vector<double> values, positions;
        std::vector<std::vector<ChartPoint>> expected;
    } cases[] = {
        {"two series against one suction per point",
         2,
         2,
         {1e-5, 2e-5, 1e-7, 3e-7},
         {10.0, 100.0},
         {{{10, 1e-5}, {100, 1e-7}}, {{10, 2e-5}, {100, 3e-7}}}},
        {"one position per value",
         3,
         2,
         {1, 2, 3, 4, 5, 6},
         {0.5, 0.6, 1.5, 1.6, 2.5, 2.6},
         {{{0.5, 1}, {1.5, 3}, {2.5, 5}}, {{0.6, 2}, {1.6, 4}, {2.6, 6}}}},
        {"no positions: point numbers", 3, 1, {7, 8, 9}, {}, {{{1, 7}, {2, 8}, {3, 9}}}},
        {"too few positions: point numbers", 2, 2, {1, 2, 3, 4}, {5.0}, {{{1, 1}, {2, 3}}, {{1, 2}, {2, 4}}}},
        {"extra values are not plotted", 1, 1, {4, 5, 6}, {2, 3, 4}, {{{2, 4}}}},
    };
    for (const Case& c : cases) {
        // No BeginDefinition here: a new model accepts values, a graph and EndDefinition without
        // it.
        ChartModel chart;
        ASSERT_TRUE(chart.SetYValues(c.points, c.series, c.values)) << c.what;
        chart.SetXValues(c.positions);
        chart.DrawGraph(ChartKind::Scatter, ChartSymbols);
        chart.EndDefinition();
        ASSERT_EQ(chart.Shown().seriesCount, c.series) << c.what;
        for (int s = 0; s < c.series; ++s) EXPECT_EQ(chart.Shown().SeriesPoints(s), c.expected[s]) << c.what;
        // The index just past the last series must give an empty list instead of reading beyond
        // the values.
        EXPECT_TRUE(chart.Shown().SeriesPoints(c.series).empty()) << c.what;
    }
}

// The product of the counts must not exceed the values given: 3 x 2 needs 6 and 2 x 2 needs 4,
// where 4 and 3 are on offer. INT_MAX x INT_MAX does not fit an int, so the product has to be
// checked without wrapping round to a small number that would pass.
TEST(ChartModel, RefusesValuesThatDoNotMatchTheirCounts) {
    const double values[] = {1, 2, 3, 4};
    struct Case {
        int points, series;
        std::size_t given;
    } cases[] = {{-1, 1, 4}, {1, -1, 4}, {3, 2, 4}, {INT_MAX, INT_MAX, 4}, {2, 2, 3}};
    for (const Case& c : cases) {
        ChartModel chart;
        // Valid values go in first, so that the checks below show a refusal discarding them
        // instead of leaving the old data under a failed call.
        ASSERT_TRUE(chart.SetYValues(2, 2, values));
        EXPECT_FALSE(chart.SetYValues(c.points, c.series, std::span<const double>(values, c.given)))
            << c.points << " x " << c.series;
        EXPECT_EQ(chart.Definition().pointsPerSeries, 0);
        EXPECT_EQ(chart.Definition().seriesCount, 0);
        EXPECT_TRUE(chart.Definition().yValues.empty());
    }
    ChartModel empty;
    // Zero points in three series need 0 values, so the empty span is enough.
    EXPECT_TRUE(empty.SetYValues(0, 3, {})) << "no points is a valid, empty chart";
}

TEST(ChartModel, SeriesStylesFollowCodesFlagsAndKind) {
    // Three series but only two codes in each list: series 1 tests an unknown code and series 2 a
    // missing one, which take different fallbacks.
    ChartDefinition d;
    d.seriesCount = 3;
    d.symbols = {ChartSymbolFilledCircle, 99};
    d.colours = {ChartLightRed, -1};
    d.lineStyles = {ChartLineDashed, 17};
    d.flags = ChartSymbols;
    EXPECT_EQ(d.SymbolOf(0), ChartSymbolFilledCircle);
    EXPECT_EQ(d.SymbolOf(1), ChartSymbolCircle) << "an unknown symbol code draws a circle";
    EXPECT_EQ(d.ColourOf(0), ChartLightRed);
    EXPECT_EQ(d.ColourOf(1), ChartBlack) << "an unknown colour code draws black";
    EXPECT_EQ(d.LineStyleOf(0), ChartLineDashed);
    EXPECT_EQ(d.LineStyleOf(1), ChartLineSolid);
    // A series the caller gave no codes for still differs from the first ones.
    EXPECT_NE(d.SymbolOf(2), d.SymbolOf(0));
    EXPECT_NE(d.ColourOf(2), d.ColourOf(0));

    // The flag outranks the codes: series 0 still has its valid light red and is drawn black all
    // the same.
    d.flags |= ChartNoColour;
    for (int s = 0; s < 3; ++s) EXPECT_EQ(d.ColourOf(s), ChartBlack) << "colour off draws every series black";

    // Lines need both the Line kind and a line flag: symbols alone on a Line chart give none, and
    // neither does the thick flag on a Scatter chart. The logarithmic axes depend on the kind
    // alone, with SemiLog affecting only y.
    struct Case {
        ChartKind kind;
        unsigned flags;
        bool lines, xLog, yLog;
    } cases[] = {
        {ChartKind::Line, ChartStandardFlags | ChartThickLines, true, false, false},
        {ChartKind::Line, ChartStandardFlags | ChartStyledLines, true, false, false},
        {ChartKind::Line, ChartStandardFlags | ChartSymbols, false, false, false},
        {ChartKind::Scatter, ChartStandardFlags | ChartThickLines, false, false, false},
        {ChartKind::SemiLog, ChartSymbols | ChartGrid, false, false, true},
        {ChartKind::LogLog, ChartSymbols | ChartGrid, false, true, true},
    };
    for (const Case& c : cases) {
        d.kind = c.kind;
        // This replaces all the flags, including the ChartNoColour set above.
        d.flags = c.flags;
        EXPECT_EQ(d.LinesShown(), c.lines) << static_cast<int>(c.kind) << " " << c.flags;
        EXPECT_EQ(d.XLogarithmic(), c.xLog) << static_cast<int>(c.kind);
        EXPECT_EQ(d.YLogarithmic(), c.yLog) << static_cast<int>(c.kind);
    }
}

// The axes are worked out from the pending definition, so a caller can read them after DrawGraph
// without showing the chart.
TEST(ChartModel, AxesCanBeReadBackBeforeTheDefinitionEnds) {
    ChartModel chart;
    chart.BeginDefinition();
    chart.SetXScale(ChartScale::Fixed(-5.0, 10.0, 15));
    const double values[] = {2e-7, 3e-6, 4e-3, 5e-4};
    const double suctions[] = {1.0, 50.0};
    ASSERT_TRUE(chart.SetYValues(2, 2, values));
    chart.SetXValues(suctions);
    chart.DrawGraph(ChartKind::SemiLog, ChartSymbols | ChartGrid);
    EXPECT_EQ(chart.XAxis().minimum, -5.0);
    EXPECT_EQ(chart.XAxis().maximum, 10.0);
    EXPECT_EQ(chart.XAxis().divisions, 15);
    EXPECT_TRUE(chart.YAxis().logarithmic);
    // The y axis covers the values of both series: 2e-7 goes down to 1e-7 and 4e-3 up to 1e-2,
    // five decades and so five divisions.
    EXPECT_NEAR(chart.YAxis().minimum, 1e-7, 1e-20);
    EXPECT_NEAR(chart.YAxis().maximum, 1e-2, 1e-15);
    EXPECT_EQ(chart.YAxis().divisions, 5);

    // Text fonts: only the four elements exist, and only the bold and italic bits are kept.
    chart.SetTextFont(static_cast<ChartText>(7), ChartFontBold, 300);
    // Fonts may still change after DrawGraph, as long as the definition is open. The extra 0x1 bit
    // must be gone from the style read back below.
    chart.SetTextFont(ChartText::Labels, ChartFontItalic | 0x1, 66);
    chart.EndDefinition();
    EXPECT_EQ(chart.Shown().fonts[3].style, static_cast<unsigned>(ChartFontItalic));
    EXPECT_EQ(chart.Shown().fonts[3].size, 66);
    // The main title keeps its initial size of 100, which shows that the request for element 7 was
    // dropped and did not land on another element.
    EXPECT_EQ(chart.Shown().fonts[0].size, 100);
    EXPECT_EQ(chart.Shown().yAxis.divisions, 5);
}
