/*
 * Collects chart data and settles both axes from it. Changes go into definition_, while shown_ is
 * replaced only by Clear and EndDefinition, which run the callback after that, so a listener
 * calling Shown() reads the new state. Axes are computed at DrawGraph and again at EndDefinition,
 * so scales or data set after the draw still count.
 */
#include "platform/core/chart/ChartModel.h"

#include <cstddef>

namespace pellora {

void ChartModel::Clear() {
    definition_ = ChartDefinition();
    shown_ = ChartDefinition();
    defining_ = false;
    NotifyShown();
}

void ChartModel::BeginDefinition() {
    defining_ = true;
}

void ChartModel::EndDefinition() {
    defining_ = false;
    if (definition_.Drawn()) SettleAxes();
    shown_ = definition_;
    NotifyShown();
}

void ChartModel::SetTextFont(ChartText text, unsigned style, int size) {
    int index = static_cast<int>(text);
    if (index < 0 || index >= kChartTextCount) return;
    definition_.fonts[index] = {style & (ChartFontBold | ChartFontItalic), size};
}

bool ChartModel::SetYValues(int pointsPerSeries, int seriesCount, std::span<const double> values) {
    definition_.pointsPerSeries = 0;
    definition_.seriesCount = 0;
    definition_.yValues.clear();
    if (pointsPerSeries < 0 || seriesCount < 0) return false;
    // Widened before multiplying, so large counts do not overflow int. 3 points of 2 series need 6
    // values; any beyond those are left out.
    std::size_t count = static_cast<std::size_t>(pointsPerSeries) * static_cast<std::size_t>(seriesCount);
    if (values.size() < count) return false;
    definition_.pointsPerSeries = pointsPerSeries;
    definition_.seriesCount = seriesCount;
    definition_.yValues.assign(values.begin(), values.begin() + count);
    return true;
}

void ChartModel::DrawGraph(ChartKind kind, unsigned flags) {
    definition_.kind = kind == ChartKind::None ? ChartKind::Line : kind;
    definition_.flags = flags;
    SettleAxes();
}

void ChartModel::SettleAxes() {
    ChartDefinition& d = definition_;
    std::vector<double> xs;
    xs.reserve(d.yValues.size());
    // One position per value, series by series, since series can have positions of their own.
    for (int s = 0; s < d.seriesCount; ++s)
        for (int p = 0; p < d.pointsPerSeries; ++p) xs.push_back(d.XValue(s, p));
    d.xAxis = ComputeChartAxis(d.xScale, d.XLogarithmic(), xs);
    d.yAxis = ComputeChartAxis(d.yScale, d.YLogarithmic(), d.yValues);
}

void ChartModel::NotifyShown() {
    if (shownChanged_) shownChanged_();
}

}  // namespace pellora
