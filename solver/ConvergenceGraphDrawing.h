#pragma once
// The three drawings of the convergence graph on a chart model, from the graph settings and the
// store's graph arrays: residual against iteration (during a run), the log's history against elapsed
// time (after a run), and conductivity against suction. Called under the graph mutex, after the chart
// was cleared. Messages about missing data are owned by `owner` (the graph window).

#include "platform/core/MessageSink.h"
#include "platform/core/chart/ChartModel.h"
#include "resources/solve/SolveIds.h"

// Each returns 1 when it handled the request (also after a message that there is no data).
int DrawResidualGraph(pellora::ChartModel& chart, pellora::OwnerId owner);
int DrawHistoryGraph(pellora::ChartModel& chart, pellora::OwnerId owner);
// 0 when its points cannot be built (the points come from `points`, see BuildKSuctionGraphData).
struct GaussPointTables;
int DrawConductivityGraph(pellora::ChartModel& chart, pellora::OwnerId owner, const GaussPointTables& points);

// The value " %20.4E " prints, read back: what the graph plots for a residual.
double RoundAsPrinted(double value);

// The dialog fields of Graph Options and their check when OK or Apply is pressed.
enum GraphOptionsItem : int {
    kGraphStartingIterationEdit = IDC_STARTING_ITERATION,
    kGraphEndingIterationEdit = IDC_ENDING_ITERATION,
    kGraphIntervalEdit = IDC_UPDATE_INTERVAL,
};

class CDialogFieldHost;
// Starting and ending iteration whole numbers (1119), starting above 0 (1176), during a run starting
// below ending (1175), the interval a whole number (1119), and above 0 for automatic updates (1119).
// Stops at the first failure with the field selected; 1 when every field passes.
int CheckGraphOptionsFields(CDialogFieldHost& dialog, bool computing, bool automatic);
