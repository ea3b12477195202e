#pragma once
// A chart as the programs define it: a sequence of operations (clear, begin, titles, scales, series
// styles, fonts, data, draw, end) on one chart. The definition under way is kept apart from the chart
// on show, so a window repainting in the middle of a definition (say behind a message box) still
// shows the last finished chart. Window code draws `Shown()` with the Qt renderer; tests assert on it.

#include "platform/core/chart/ChartDefinition.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace pellora {

class ChartModel {
public:
    ChartModel() = default;
    ChartModel(const ChartModel&) = delete;
    ChartModel& operator=(const ChartModel&) = delete;

    // Called whenever the chart on show changes (cleared, or a definition finished).
    void SetShownChanged(std::function<void()> callback) { shownChanged_ = std::move(callback); }

    // Empties the chart on show and the definition, ready to be defined again.
    void Clear();
    void BeginDefinition();
    // The definition becomes the chart on show.
    void EndDefinition();
    bool Defining() const { return defining_; }

    void SetMainTitle(std::string text) { definition_.mainTitle = std::move(text); }
    void SetXAxisTitle(std::string text) { definition_.xAxisTitle = std::move(text); }
    void SetYAxisTitle(std::string text) { definition_.yAxisTitle = std::move(text); }
    void SetChartStyle(int style) { definition_.chartStyle = style; }
    // One text per series; an empty list shows no legend.
    void SetLegend(std::vector<std::string> texts) { definition_.legend = std::move(texts); }

    void SetXScale(const ChartScale& scale) { definition_.xScale = scale; }
    void SetYScale(const ChartScale& scale) { definition_.yScale = scale; }

    // Per-series codes (ChartSymbol, ChartLineStyle, ChartColour), series 0 first.
    void SetSeriesSymbols(std::span<const int> codes) {
        definition_.symbols.assign(codes.begin(), codes.end());
    }
    void SetSeriesLineStyles(std::span<const int> codes) {
        definition_.lineStyles.assign(codes.begin(), codes.end());
    }
    void SetSeriesColours(std::span<const int> codes) {
        definition_.colours.assign(codes.begin(), codes.end());
    }
    void SetSymbolSize(double size) { definition_.symbolSize = size; }

    // The typeface of every text, and each text element's style and size.
    void SetTextFace(std::string face) { definition_.fontFace = std::move(face); }
    void SetTextFont(ChartText text, unsigned style, int size);

    // The plotted values: `pointsPerSeries` points of `seriesCount` series, point after point with the
    // series of one point side by side. False (and no data) for negative counts or too few values.
    bool SetYValues(int pointsPerSeries, int seriesCount, std::span<const double> values);
    // Positions on the horizontal axis: one per point, shared by every series, or one per value in the
    // order of the values.
    void SetXValues(std::span<const double> positions) {
        definition_.xValues.assign(positions.begin(), positions.end());
    }

    // Plots the data as `kind` with `flags` (ChartDrawFlags) and settles the axes.
    void DrawGraph(ChartKind kind, unsigned flags);

    // The axes the drawn definition ended up with (range and divisions).
    const ChartAxis& XAxis() const { return definition_.xAxis; }
    const ChartAxis& YAxis() const { return definition_.yAxis; }

    const ChartDefinition& Definition() const { return definition_; }
    const ChartDefinition& Shown() const { return shown_; }

private:
    void SettleAxes();
    void NotifyShown();

    ChartDefinition definition_;
    ChartDefinition shown_;
    bool defining_ = false;
    std::function<void()> shownChanged_;
};

}  // namespace pellora
