/*
 * Builds a chart definition from the current graph tables and keeps the parts that must outlast
 * one build. BuildGraphChart takes the points from TheGraphData, the options from the results
 * model's graph settings, and the titles and axis limits from TheGraphChartState. After drawing,
 * the axes are copied back into that state, where FixedAxis finds them once automatic scaling is
 * off. The build also writes to the settings: it sets or clears the rotation flag and can drop the
 * semi-log flag. The legend flag is only read there, so ChooseGraphLegend has to run first when it
 * should follow the number of series.
 */
#include "presentation/GraphChart.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/Rounding.h"
#include "framework/StringTable.h"
#include "platform/core/chart/ChartAxis.h"
#include "presentation/GraphSeries.h"
#include "presentation/PresentationMessages.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsModel.h"

namespace {

constexpr std::size_t kTitleLength = 80;

// The first match wins; an unknown code gives null, which Label turns into an empty text, so a
// title never fails on a missing entry. The pointer refers to the list's own storage.
const ResultParameter* FindEntry(std::span<const ResultParameter> list, std::int32_t code) {
    for (const ResultParameter& entry : list)
        if (entry.code == code) return &entry;
    return nullptr;
}

std::string Label(const ResultParameter* entry, bool shortLabel) {
    if (entry == nullptr) return std::string();
    return LoadProgramString(shortLabel ? entry->shortLabelId : entry->labelId);
}

std::string Limited(std::string text) {
    if (text.size() > kTitleLength) text.resize(kTitleLength);
    return text;
}

// A fixed scale of one axis: the range widened to whole increments, and the divisions the chart is
// told: those above zero when the range spans zero. An increment that gives no range (0, negative,
// not a number) or more divisions than a chart draws leaves the axis automatic.
struct AxisRequest {
    pellora::ChartScale scale;
    int divisionsAsked = 0;
};

// For example -3 to 12 by 5 widens to -5 to 15, four whole divisions. The range spans zero, so 4 *
// 15 / 20 = 3 divisions are asked for above zero, and the total is scaled back to 3 * 20 / 15 = 4.
AxisRequest FixedAxis(double minimum, double maximum, double increment) {
    AxisRequest request;
    // The negated comparison also catches an increment that is not a number, for which every
    // ordinary comparison is false.
    if (!(increment > 0.0) || !std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(increment))
        return request;
    maximum = std::ceil(maximum / increment) * increment;
    minimum = std::floor(minimum / increment) * increment;
    const double whole = std::trunc((maximum - minimum) / increment);
    // Tested as a double before the cast to int: a huge range over a tiny increment can overflow
    // to infinity or to no number at all, and both fail here. A range of zero width on an
    // increment boundary gives 0 and fails too.
    if (!(whole >= 1.0 && whole <= pellora::kChartMaxDivisions)) return request;
    double asked = whole;
    if (maximum > 0.0 && minimum < 0.0) asked = RoundToInt(static_cast<float>(whole * maximum / (maximum - minimum)));
    request.divisionsAsked = static_cast<int>(asked);
    // The chart counts the divisions of the whole range: those above zero scaled to the full span.
    int total = request.divisionsAsked;
    if (maximum > 0.0 && minimum < 0.0 && asked > 0.0)
        total = static_cast<int>(std::lround(asked * (maximum - minimum) / maximum));
    request.scale = pellora::ChartScale::Fixed(minimum, maximum, total);
    return request;
}

// The increment is derived from the divisions, so an axis from 0 to 50 with 5 divisions stores 10,
// and FixedAxis gets the same 5 divisions back from it. An axis without divisions stores 0, which
// FixedAxis answers with an automatic scale.
void ReadBackAxes(const pellora::ChartModel& chart, GraphChartState& state) {
    const pellora::ChartAxis& h = chart.XAxis();
    const pellora::ChartAxis& v = chart.YAxis();
    state.horizontalMaximum = h.maximum;
    state.horizontalMinimum = h.minimum;
    state.verticalMaximum = v.maximum;
    state.verticalMinimum = v.minimum;
    state.horizontalIncrement = h.divisions > 0 ? (h.maximum - h.minimum) / h.divisions : 0.0;
    state.verticalIncrement = v.divisions > 0 ? (v.maximum - v.minimum) / v.divisions : 0.0;
}

}  // namespace

GraphChartState& TheGraphChartState() {
    static GraphChartState state;
    return state;
}

void ChooseGraphLegend() {
    int& flags = TheResultsModel().graph.lineFlags;
    flags = TheGraphData().series > 1 ? flags | kGraphLegend : flags & ~kGraphLegend;
}

// A value that is not a number counts as not positive. The second bound keeps the loop inside a
// table shorter than points times series; with nothing to check the answer is true.
bool AllGraphValuesPositive(bool positions) {
    const GraphData& g = TheGraphData();
    const std::vector<double>& table = positions ? g.positions : g.values;
    const std::size_t n = static_cast<std::size_t>(g.points * g.series);
    for (std::size_t k = 0; k < n && k < table.size(); ++k)
        if (!(table[k] > 0.0)) return false;
    return true;
}

// The kind of text depends on what a series stands for: a result step when the graph runs along
// nodes, otherwise a layer or a node from the items. `s` is not checked, so it must be below the
// number of series.
std::string GraphSeriesLegend(int s) {
    const GraphData& g = TheGraphData();
    const ResultsModel& m = TheResultsModel();
    char text[64];
    if (IsAlongNodesCode(g.xCode)) {
        const int step = g.steps[static_cast<std::size_t>(s)];
        std::snprintf(text, sizeof text, "%11.4e", static_cast<double>(m.steps[static_cast<std::size_t>(step)].elapsedTime));
        return text;
    }
    if (IsMeshBalanceCode(g.yCode)) return Label(FindEntry(GraphYParameters(), g.yCode), true);
    const int item = g.items[static_cast<std::size_t>(s)];
    if (IsCoverLayerCode(g.yCode)) {
        if (item == 99) return LoadProgramString(kGroundSurfaceText);
        // The loaded string is itself the format, so it has to contain exactly one integer
        // conversion for the layer number.
        std::snprintf(text, sizeof text, LoadProgramString(kBaseOfLayerText).c_str(), item);
        return text;
    }
    std::snprintf(text, sizeof text, "Node %d", item);
    return text;
}

// Code 7 is skipped: series 6 gives 6, series 7 gives 8 and series 13 gives 14. Series 14 starts
// again at 4. Codes 4 and 0 change places with the first and fifth series.
int GraphSeriesColour(int s) {
    const int fourteen = s % 14;
    if (fourteen >= 7) return fourteen + 1;
    const int seven = s % 7;
    return seven == 0 ? 4 : seven == 4 ? 0 : seven;
}

// Returns before touching the chart or the state when the tables are empty, so the previous chart
// and its titles stay.
int BuildGraphChart(pellora::ChartModel& chart, bool clear) {
    const GraphData& g = TheGraphData();
    GraphSettings& options = TheResultsModel().graph;
    GraphChartState& state = TheGraphChartState();
    if (g.points <= 0 || g.series <= 0) return 0;

    // Titles and rotation are renewed only when a code differs from the last build. Rebuilding the
    // same graph therefore keeps titles or a rotation flag that were changed in between.
    const bool newTitles = g.yCode != state.lastYCode || g.xCode != state.lastXCode;
    state.lastYCode = g.yCode;
    state.lastXCode = g.xCode;
    if (clear) chart.Clear();
    chart.BeginDefinition();
    if (newTitles) {
        const ResultParameter* y = FindEntry(GraphYParameters(), g.yCode);
        const ResultParameter* x = FindEntry(GraphXParameters(), g.xCode);
        state.verticalTitle = Limited(Label(y, false));
        state.horizontalTitle = Limited(Label(x, true));
        state.mainTitle = Limited(Label(y, false) + LoadProgramString(kVersusText) + Label(x, true));
        if (g.xCode == kGraphYCode) {
            options.lineFlags |= kGraphRotate;
            // The titles were filled as for an upright graph; turned, the y coordinate belongs on
            // the vertical axis and the quantity on the horizontal one.
            std::swap(state.horizontalTitle, state.verticalTitle);
        } else {
            options.lineFlags &= ~kGraphRotate;
        }
    }
    chart.SetMainTitle(state.mainTitle);
    chart.SetXAxisTitle(state.horizontalTitle);
    chart.SetYAxisTitle(state.verticalTitle);
    chart.SetChartStyle(6);

    std::vector<std::string> legend;
    if (options.lineFlags & kGraphLegend)
        for (int s = 0; s < g.series; ++s) legend.push_back(GraphSeriesLegend(s));
    chart.SetLegend(std::move(legend));

    // Zeroed first so that automatic scaling does not leave the counts of an earlier fixed scale
    // behind.
    state.horizontalDivisionsAsked = state.verticalDivisionsAsked = 0;
    if (options.automaticScaling) {
        chart.SetXScale(pellora::ChartScale::Automatic());
        chart.SetYScale(pellora::ChartScale::Automatic());
    } else {
        // Horizontal and vertical mean the axes as drawn, also for a turned graph, because
        // ReadBackAxes fills them from the chart's own x and y axes. No swap is needed here.
        const AxisRequest h = FixedAxis(state.horizontalMinimum, state.horizontalMaximum, state.horizontalIncrement);
        const AxisRequest v = FixedAxis(state.verticalMinimum, state.verticalMaximum, state.verticalIncrement);
        state.horizontalDivisionsAsked = h.divisionsAsked;
        state.verticalDivisionsAsked = v.divisionsAsked;
        chart.SetXScale(h.scale);
        chart.SetYScale(v.scale);
    }

    unsigned flags = pellora::ChartStandardFlags;
    std::vector<int> symbols, styles, colours;
    static const int kSymbols[] = {7, 6, 2, 3, 4, 5, 8, 9, 0, 1};
    // One entry per series in each list: symbols repeat after 10 series and line styles after 5,
    // while thick lines give every series style 1.
    for (int s = 0; s < g.series; ++s) {
        symbols.push_back(kSymbols[s % 10]);
        styles.push_back(options.lineFlags & kGraphThickLines ? 1 : s % 5);
        colours.push_back(GraphSeriesColour(s));
    }
    if (options.lineFlags & kGraphSymbols) {
        flags |= pellora::ChartSymbols;
        chart.SetSeriesSymbols(symbols);
    }
    if (options.axisFlags & kGraphGridLines) flags |= pellora::ChartGrid;
    // Thick lines take precedence: with both flags set, the styled-lines flag has no effect.
    if (options.lineFlags & kGraphThickLines) {
        flags |= pellora::ChartThickLines;
        chart.SetSeriesLineStyles(styles);
    } else if (options.lineFlags & kGraphStyledLines) {
        flags |= pellora::ChartStyledLines;
        chart.SetSeriesLineStyles(styles);
    }
    if (options.lineFlags & kGraphColour)
        chart.SetSeriesColours(colours);
    else
        flags |= pellora::ChartNoColour;

    chart.SetSymbolSize(12.0);
    chart.SetTextFace(options.fontFace);
    const unsigned style = ((options.fontStyle & 1) ? pellora::ChartFontBold : 0u) |
                           ((options.fontStyle & 2) ? pellora::ChartFontItalic : 0u);
    chart.SetTextFont(pellora::ChartText::MainTitle, style, static_cast<int>(options.fontSize));
    // Axis titles and labels get two thirds of the main title's size, cut to a whole number: 12
    // gives 8, 10 gives 6.
    for (pellora::ChartText text : {pellora::ChartText::XAxisTitle, pellora::ChartText::YAxisTitle, pellora::ChartText::Labels})
        chart.SetTextFont(text, style, static_cast<int>(options.fontSize * 0.6666667f));

    const bool rotated = (options.lineFlags & kGraphRotate) != 0;
    // The spans are made from bare pointers without a size check, so both tables must hold at
    // least points times series numbers.
    const std::size_t n = static_cast<std::size_t>(g.points * g.series);
    const std::span<const double> values(g.values.data(), n), positions(g.positions.data(), n);
    chart.SetYValues(g.points, g.series, rotated ? positions : values);
    chart.SetXValues(rotated ? values : positions);

    pellora::ChartKind kind = pellora::ChartKind::Line;
    if (options.axisFlags & kGraphSemiLog) {
        // A logarithm needs values above zero, so the table tested is the one that goes on the
        // chart's y axis: the positions when turned. On failure the flag is cleared in the
        // settings as well, and later builds stay linear until it is set again.
        if (AllGraphValuesPositive(rotated))
            kind = pellora::ChartKind::SemiLog;
        else
            options.axisFlags &= ~kGraphSemiLog;
    }
    chart.DrawGraph(kind, flags);
    // Read after DrawGraph, so that the state receives the axes of this build and not those of the
    // one before.
    ReadBackAxes(chart, state);
    chart.EndDefinition();
    return 1;
}
