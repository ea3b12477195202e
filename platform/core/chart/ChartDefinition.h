#pragma once
// Everything one chart shows: titles and their fonts, the series' values, symbols, line styles and
// colours, the legend, the axis scales and the graph kind. Plain data, so a definition can be copied,
// compared in tests and drawn on any target.

#include "platform/core/chart/ChartAxis.h"
#include "platform/core/chart/ChartCodes.h"

#include <array>
#include <string>
#include <vector>

namespace pellora {

struct ChartFont {
    unsigned style = 0;  // ChartFontBold | ChartFontItalic
    int size = 100;      // percent of the chart's standard text height
};

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

struct ChartDefinition {
    std::string mainTitle;
    std::string xAxisTitle;
    std::string yAxisTitle;
    int chartStyle = 0;
    std::string fontFace = "Arial";
    std::array<ChartFont, kChartTextCount> fonts{ChartFont{0, 100}, ChartFont{0, 75}, ChartFont{0, 75},
                                                 ChartFont{0, 75}};
    double symbolSize = 12.0;
    ChartScale xScale;
    ChartScale yScale;
    std::vector<int> symbols;     // per series; missing entries take a default
    std::vector<int> lineStyles;  // per series
    std::vector<int> colours;     // per series
    std::vector<std::string> legend;

    int pointsPerSeries = 0;
    int seriesCount = 0;
    std::vector<double> yValues;  // point after point, the series of one point side by side
    std::vector<double> xValues;  // one per point (shared by every series) or one per value (same order)

    ChartKind kind = ChartKind::None;
    unsigned flags = 0;
    ChartAxis xAxis;  // the axes as drawn, set when the graph is drawn
    ChartAxis yAxis;

    bool Drawn() const { return kind != ChartKind::None; }

    // Value `point` (0-based) of `series`; its position on the horizontal axis. A series without
    // positions is plotted against the point number (1, 2, 3 ...). NaN outside the data.
    double YValue(int series, int point) const;
    double XValue(int series, int point) const;
    std::vector<ChartPoint> SeriesPoints(int series) const;

    // A series' codes, with the default where the caller gave none.
    int SymbolOf(int series) const;
    int LineStyleOf(int series) const;
    int ColourOf(int series) const;

    bool SymbolsShown() const { return (flags & ChartSymbols) != 0; }
    bool LinesShown() const;
    bool Coloured() const { return (flags & ChartNoColour) == 0; }
    bool LegendShown() const { return !legend.empty(); }
    bool XLogarithmic() const { return kind == ChartKind::LogLog; }
    bool YLogarithmic() const { return kind == ChartKind::SemiLog || kind == ChartKind::LogLog; }
};

}  // namespace pellora
