/*
 * Draws the convergence graphs on a chart model: residual by iteration, logged history by elapsed
 * time, and conductivity by suction. Each drawing reads the shared graph settings and the store's
 * arrays, answers missing data with a message, and only then opens a chart definition, fills it,
 * draws and closes it. Helpers supply titles, fonts and series appearance, so the residual and
 * history graphs look alike. The last part checks the iteration range and update interval typed in
 * the options dialog.
 */
#include "solver/ConvergenceGraphDrawing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "solver/ConvergenceGraph.h"
#include "solver/SolverModelStore.h"

using pellora::ChartKind;
using pellora::ChartModel;
using pellora::ChartScale;
using pellora::ChartText;

namespace {

constexpr int kSteadyStateTitle = 1180;
constexpr int kTimeStepTitle = 1214;
constexpr int kIterationAxisTitle = 1102;
constexpr int kResidualAxisTitle = 1103;
constexpr int kSoilConductivityTitle = 1181;
constexpr int kConductivityTitle = 1182;
constexpr int kSuctionAxisTitle = 1106;
constexpr int kConductivityAxisTitle = 1107;
constexpr int kElapsedTimeAxisTitle = 4039;
constexpr int kHistoryAxisTitles = 4040;  // 4040 iterations, 4041 residual, 4042 reviews
constexpr int kNoConductivityPointsMessage = 4044;
constexpr int kNotEnoughPointsMessage = 4045;
constexpr int kSameElapsedTimeMessage = 4046;
constexpr int kDataValueMessage = 1119;
constexpr int kEndingIterationMessage = 1175;
constexpr int kStartingIterationMessage = 1176;
constexpr int kSteadyStateAnalysis = 1;
constexpr int kChartStyle = 6;

std::string TitleWithNumber(int stringId, int number) {
    return LoadProgramString(stringId) + " " + std::to_string(number);
}

std::string StepTitle(int step) {
    if (SolverStore().analysis.analysisType == kSteadyStateAnalysis) return LoadProgramString(kSteadyStateTitle);
    return TitleWithNumber(kTimeStepTitle, step);
}

// Opens a definition that the caller must close with EndDefinition after drawing. The drawings
// call it only after their data checks, so an early return leaves no definition open. A fixed
// scale has to be set after this call, or the automatic one set here replaces it.
void BeginChart(ChartModel& chart, std::string main, std::string x, std::string y) {
    chart.BeginDefinition();
    chart.SetMainTitle(std::move(main));
    chart.SetXAxisTitle(std::move(x));
    chart.SetYAxisTitle(std::move(y));
    chart.SetChartStyle(kChartStyle);
    chart.SetXScale(ChartScale::Automatic());
    chart.SetYScale(ChartScale::Automatic());
}

void SetFonts(ChartModel& chart, const ConvergenceGraphSettings& s) {
    unsigned style = 0;
    if (s.fontStyle & kGraphFontBold) style |= pellora::ChartFontBold;
    if (s.fontStyle & kGraphFontItalic) style |= pellora::ChartFontItalic;
    chart.SetTextFace(s.fontFace);
    chart.SetTextFont(ChartText::MainTitle, style, static_cast<int>(s.fontSize));
    // Axis titles and labels take three quarters of the main title's size, cut to a whole number:
    // 14 gives 10.5 and so 10.
    const int small = static_cast<int>(0.75 * s.fontSize);
    chart.SetTextFont(ChartText::XAxisTitle, style, small);
    chart.SetTextFont(ChartText::YAxisTitle, style, small);
    chart.SetTextFont(ChartText::Labels, style, small);
}

// Symbols, lines and colour of the one series of the residual and history graphs; returns the flags.
unsigned SetSeriesAppearance(ChartModel& chart, const ConvergenceGraphSettings& s) {
    // The flags take effect only when the caller passes them to DrawGraph, while the arrays below
    // go to the chart at once. Each array has one entry for the one series.
    unsigned flags = pellora::ChartStandardFlags;
    if (s.display & kGraphShowSymbols) {
        flags |= pellora::ChartSymbols;
        const int symbol[] = {pellora::ChartSymbolCircle};
        chart.SetSeriesSymbols(symbol);
        chart.SetSymbolSize(12.0);
    }
    flags |= pellora::ChartGrid;
    if (s.display & kGraphShowLines) {
        flags |= pellora::ChartThickLines;
        const int line[] = {pellora::ChartLineThick};
        chart.SetSeriesLineStyles(line);
    }
    if (s.display & kGraphShowColour) {
        const int colour[] = {pellora::ChartGreen};
        chart.SetSeriesColours(colour);
    } else {
        flags |= pellora::ChartNoColour;
    }
    return flags;
}

// Tests the same display bit as SetSeriesAppearance, so a Scatter chart is one for which no line
// style was set.
ChartKind SeriesKind(const ConvergenceGraphSettings& s) {
    return (s.display & kGraphShowLines) ? ChartKind::Line : ChartKind::Scatter;
}

}  // namespace

// Rounds through text to four decimals of the mantissa: 0.00123456 prints as 1.2346E-03 and
// returns as 0.0012346. A text that cannot be read back returns the value unrounded.
double RoundAsPrinted(double value) {
    char text[64];
    std::snprintf(text, sizeof text, " %20.4E ", value);
    double read = value;
    if (std::sscanf(text, " %lf ", &read) != 1) return value;
    return read;
}

int DrawResidualGraph(ChartModel& chart, pellora::OwnerId owner) {
    const ConvergenceGraphSettings& s = GraphSettings();
    const ConvergenceGraphArrays& graph = SolverStore().graph;
    // The shorter array decides, so neither is read past its end.
    const int recorded = static_cast<int>(std::min(graph.iterations.Count(), graph.residuals.Count()));
    // Both ends of the range count: starting 3, ending 10 and 8 recorded give 8 - 3 + 1 = 6
    // points. A start beyond the recorded iterations gives 0 or less and ends in the message.
    const int n = std::min(s.endingIteration, recorded) - s.startingIteration + 1;
    if (n < 1 || s.startingIteration < 1) {
        ShowStringMessage(owner, kNotEnoughPointsMessage);
        return 1;
    }
    BeginChart(chart, StepTitle(s.graphStep), LoadProgramString(kIterationAxisTitle),
               LoadProgramString(kResidualAxisTitle));
    // Few points from the first iteration: whole iteration numbers on the axis.
    if (s.startingIteration == 1 && n < 4) chart.SetXScale(ChartScale::Fixed(1.0, n + 1.0, n));
    const unsigned flags = SetSeriesAppearance(chart, s);
    SetFonts(chart, s);
    // Iterations count from 1 and the arrays from 0, so iteration 3 is read from slot 2. The check
    // above keeps this from going negative and wrapping to a huge unsigned offset.
    const std::size_t first = static_cast<std::size_t>(s.startingIteration - 1);
    std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = graph.iterations[first + i];
        y[i] = RoundAsPrinted(graph.residuals[first + i]);
    }
    chart.SetYValues(n, 1, y);
    chart.SetXValues(x);
    chart.DrawGraph(SeriesKind(s), flags);
    chart.EndDefinition();
    return 1;
}

// Here the array called iterations is read as elapsed times, and residuals as the chosen quantity.
int DrawHistoryGraph(ChartModel& chart, pellora::OwnerId owner) {
    const ConvergenceGraphSettings& s = GraphSettings();
    const ConvergenceGraphArrays& graph = SolverStore().graph;
    // A negative point count is raised to 0 before the cast, since -1 would turn into a huge
    // unsigned number and drop out of the minimum.
    const int n = static_cast<int>(std::min<std::size_t>(
        {static_cast<std::size_t>(std::max(s.historyPoints, 0)), graph.iterations.Count(), graph.residuals.Count()}));
    if (n < 2) {
        ShowStringMessage(owner, kNotEnoughPointsMessage);
        return 1;
    }
    const double* first = graph.iterations.begin();
    // Points that share one elapsed time would leave the time axis without any extent, so they get
    // their own message.
    if (std::all_of(first, first + n, [&](double t) { return t == first[0]; })) {
        ShowStringMessage(owner, kSameElapsedTimeMessage);
        return 1;
    }
    // The clamp keeps the title within three consecutive strings: quantity 2 gives 4040 + 2 - 1 =
    // 4041, and 7 is treated as 3.
    const int quantity = std::clamp(s.historyQuantity, 1, 3);
    BeginChart(chart, StepTitle(s.historyStep), LoadProgramString(kElapsedTimeAxisTitle),
               LoadProgramString(kHistoryAxisTitles + quantity - 1));
    const unsigned flags = SetSeriesAppearance(chart, s);
    SetFonts(chart, s);
    std::vector<double> x(first, first + n), y(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = RoundAsPrinted(graph.residuals[i]);
    chart.SetYValues(n, 1, y);
    chart.SetXValues(x);
    chart.DrawGraph(SeriesKind(s), flags);
    chart.EndDefinition();
    return 1;
}

int DrawConductivityGraph(ChartModel& chart, pellora::OwnerId owner, const GaussPointTables& points) {
    // Has to come first, because the point count and arrays read below depend on the points it
    // builds.
    if (!BuildKSuctionGraphData(points)) return 0;
    const ConvergenceGraphSettings& s = GraphSettings();
    const ConvergenceGraphArrays& graph = SolverStore().graph;
    const int n = s.conductivityPoints;
    if (n <= 0) {
        ShowStringMessage(owner, kNoConductivityPointsMessage);
        return 1;
    }
    BeginChart(chart,
               s.soil == 0 ? LoadProgramString(kConductivityTitle) : TitleWithNumber(kSoilConductivityTitle, s.soil),
               LoadProgramString(kSuctionAxisTitle), LoadProgramString(kConductivityAxisTitle));
    SetFonts(chart, s);
    chart.SetSymbolSize(10.0);
    const int colours[] = {pellora::ChartLightRed, pellora::ChartLightBlue};
    const int symbols[] = {pellora::ChartSymbolFilledCircle, pellora::ChartSymbolTriangle};
    chart.SetSeriesColours(colours);
    chart.SetSeriesSymbols(symbols);
    // Two series share the n suctions, so the conductivity array must hold 2 * n values: 40 points
    // need 80.
    chart.SetYValues(n, 2, std::span<const double>(graph.conductivities.begin(), static_cast<std::size_t>(2 * n)));
    chart.SetXValues(std::span<const double>(graph.suctions.begin(), static_cast<std::size_t>(n)));
    // "K Vs Suction" plots on linear axes, "K Vs Suction (Log)" on logarithmic ones; the chart's kind
    // 7 would make the conductivity axis logarithmic in both.
    const ChartKind kind = s.graphType == kConductivityLogGraph ? ChartKind::LogLog : ChartKind::Line;
    chart.DrawGraph(kind, pellora::ChartSymbols | pellora::ChartGrid);
    chart.EndDefinition();
    return 1;
}

namespace {

// atoi stops at the first character that is not a digit, so "12x" would read as 12, and text
// without a number reads as 0. The whole-number check therefore comes before this call.
int FieldInteger(CDialogFieldHost& dialog, int item) {
    return std::atoi(dialog.ItemText(item, kDlgFieldTextMax).c_str());
}

int Refuse(CDialogFieldHost& dialog, int item, int message) {
    ShowStringMessage(dialog.Owner(), message);
    dialog.FocusAndSelectAll(item);
    return 0;
}

}  // namespace

int CheckGraphOptionsFields(CDialogFieldHost& dialog, bool computing, bool automatic) {
    auto whole = [](const char* text, ValueCheck check) { return IsIntegerText(text, check); };
    if (!ValidateDlgField(dialog, kGraphStartingIterationEdit, whole, ValueCheck::AnyValue, kDataValueMessage))
        return 0;
    if (!ValidateDlgField(dialog, kGraphEndingIterationEdit, whole, ValueCheck::AnyValue, kDataValueMessage))
        return 0;
    const int starting = FieldInteger(dialog, kGraphStartingIterationEdit);
    if (starting <= 0) return Refuse(dialog, kGraphStartingIterationEdit, kStartingIterationMessage);
    // Equal numbers are refused too: 5 and 5 fail, 5 and 6 pass. Outside a run the order of the
    // two is not tested.
    if (computing && starting >= FieldInteger(dialog, kGraphEndingIterationEdit))
        return Refuse(dialog, kGraphEndingIterationEdit, kEndingIterationMessage);
    if (!ValidateDlgField(dialog, kGraphIntervalEdit, whole, ValueCheck::AnyValue, kDataValueMessage)) return 0;
    if (automatic && FieldInteger(dialog, kGraphIntervalEdit) <= 0)
        return Refuse(dialog, kGraphIntervalEdit, kDataValueMessage);
    return 1;
}
