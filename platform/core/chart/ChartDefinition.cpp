/*
 * Answers what to draw for each series from the definition's flat arrays, filling in whatever the
 * caller left out. Values lie point by point, with all series of one point side by side, and
 * SeriesPoints pairs them up through XValue and YValue. A missing y value becomes NaN, which the
 * axis code ignores. Style codes come from the caller's list or a default, and are then checked
 * against the range of known codes.
 */
#include "platform/core/chart/ChartDefinition.h"

#include <cstddef>
#include <limits>

namespace pellora {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Series that name no style of their own still look different from each other.
constexpr int kDefaultSymbols[] = {7, 6, 2, 3, 4, 5, 8, 9, 0, 1};
// Codes 7 and 15 are left out; white would not show on white paper. With 10 symbols and 14
// colours, a default pair repeats only after 70 series.
constexpr int kDefaultColours[] = {4, 1, 2, 3, 0, 5, 6, 8, 9, 10, 11, 12, 13, 14};

template <std::size_t N>
int Cycle(const int (&codes)[N], int series) {
    // The unsigned cast keeps the index inside the table even for a negative series, which
    // SymbolOf and ColourOf pass on unchecked.
    return codes[static_cast<std::size_t>(series) % N];
}

int Given(const std::vector<int>& codes, int series, int fallback) {
    return series >= 0 && static_cast<std::size_t>(series) < codes.size() ? codes[series] : fallback;
}

}  // namespace

double ChartDefinition::YValue(int series, int point) const {
    if (series < 0 || series >= seriesCount || point < 0 || point >= pointsPerSeries) return kNoValue;
    // With 3 series, point 2 of series 1 is at 2 * 3 + 1 = 7.
    std::size_t index = static_cast<std::size_t>(point) * seriesCount + series;
    return index < yValues.size() ? yValues[index] : kNoValue;
}

double ChartDefinition::XValue(int series, int point) const {
    if (series < 0 || series >= seriesCount || point < 0 || point >= pointsPerSeries) return kNoValue;
    // The array's length decides its layout. For 2 series of 5 points, 10 or more x values are
    // read per series, 5 to 9 as one row shared by both, and with fewer the points are numbered
    // from 1.
    std::size_t values = static_cast<std::size_t>(pointsPerSeries) * seriesCount;
    if (seriesCount > 1 && xValues.size() >= values)
        return xValues[static_cast<std::size_t>(point) * seriesCount + series];
    if (xValues.size() >= static_cast<std::size_t>(pointsPerSeries)) return xValues[point];
    return point + 1.0;
}

std::vector<ChartPoint> ChartDefinition::SeriesPoints(int series) const {
    std::vector<ChartPoint> points;
    if (series < 0 || series >= seriesCount) return points;
    points.reserve(pointsPerSeries);
    for (int p = 0; p < pointsPerSeries; ++p) points.push_back({XValue(series, p), YValue(series, p)});
    return points;
}

int ChartDefinition::SymbolOf(int series) const {
    int code = Given(symbols, series, Cycle(kDefaultSymbols, series));
    // An unknown code given by the caller becomes a circle, not the series' default symbol.
    return code >= 0 && code < kChartSymbolCount ? code : ChartSymbolCircle;
}

int ChartDefinition::LineStyleOf(int series) const {
    int code = Given(lineStyles, series, ChartLineSolid);
    return code >= 0 && code < kChartLineStyleCount ? code : ChartLineSolid;
}

int ChartDefinition::ColourOf(int series) const {
    if (!Coloured()) return ChartBlack;
    int code = Given(colours, series, Cycle(kDefaultColours, series));
    return code >= 0 && code < kChartColourCount ? code : ChartBlack;
}

bool ChartDefinition::LinesShown() const {
    return kind != ChartKind::Scatter && (flags & (ChartStyledLines | ChartThickLines)) != 0;
}

}  // namespace pellora
