#pragma once
// The chart of a graph: the tables of TheGraphData with the chart options (titles, scales, symbols,
// colours, line styles, font, semi-log, rotation) turned into the definition of a chart model, and the
// axes the chart ended up with read back as the scale of the next build. The flags, font style and
// size, face and auto scale are the results model's graph settings (kept with the default settings).

#include <cstdint>
#include <string>

#include "platform/core/chart/ChartModel.h"

// Axis flags and line flags of the graph settings.
enum GraphAxisFlags : int { kGraphSemiLog = 4, kGraphGridLines = 8 };
enum GraphLineFlags : int {
    kGraphSymbols = 1,
    kGraphColour = 2,
    kGraphStyledLines = 4,
    kGraphThickLines = 8,
    kGraphLegend = 16,
    kGraphRotate = 32,
};

// The rest of the chart options, for the run of the program.
struct GraphChartState {
    double horizontalIncrement = 0.0, verticalIncrement = 0.0;
    double horizontalMinimum = 0.0, horizontalMaximum = 0.0;
    double verticalMinimum = 0.0, verticalMaximum = 0.0;
    std::string mainTitle, horizontalTitle, verticalTitle;  // at most 80 characters each
    std::int32_t lastYCode = 0, lastXCode = 0;              // of the last build (0: none yet)
    // The divisions a fixed scale asked for (above zero when the range spans it), per axis.
    int horizontalDivisionsAsked = 0, verticalDivisionsAsked = 0;
};
GraphChartState& TheGraphChartState();

// Turns the chart of `chart` into the current graph: cleared first with `clear`. New titles when the
// quantity or the axis changed since the last build; a graph against the y coordinate is turned by 90
// degrees. Returns 1; 0 when the tables hold no graph.
int BuildGraphChart(pellora::ChartModel& chart, bool clear);

// The legend on for more than one series, off for one (as Graph... sets it before a build).
void ChooseGraphLegend();

// Whether every position (`positions`) or every value of the graph tables is above 0.
bool AllGraphValuesPositive(bool positions);

// The legend text of series `s` of the current graph.
std::string GraphSeriesLegend(int s);
// The colour code the chart gives series `s` (the first fourteen: 4, 1, 2, 3, 0, 5, 6, 8 ... 14).
int GraphSeriesColour(int s);
