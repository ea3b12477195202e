#pragma once
// The convergence graph's settings and the data it draws when no run is in progress: the rows of the
// convergence log (".qncnv") read back per step, the time steps of the data file, and the conductivity
// and pore-water pressure of every integration point of a saved step (".qm" file).
//
// The settings, the step lists and the graph arrays of the store are read and written under the
// store's graph mutex; the routines below take it themselves.

#include <cstdint>
#include <string>
#include <vector>

#include "numerics/points/GaussPointTables.h"
#include "resources/solve/SolveIds.h"

inline constexpr int kGraphUpdateAutomatic = IDC_UPDATE_AUTOMATIC;  // the ids of the two update radio buttons
inline constexpr int kGraphUpdateManual = IDC_UPDATE_MANUAL;

enum ConvergenceGraphType : int {
    kResidualGraph = 0,  // residual per iteration during a run, the log's history after it
    kConductivityGraph = 1,
    kConductivityLogGraph = 2,
};

enum ConvergenceGraphDisplay : unsigned {
    kGraphShowSymbols = 1,
    kGraphShowColour = 2,
    kGraphShowLines = 8,
};

enum ConvergenceGraphFontStyle : unsigned {
    kGraphFontBold = 1,
    kGraphFontItalic = 2,
};

enum HistoryQuantity : int {
    kHistoryIterations = 1,
    kHistoryResidual = 2,
    kHistoryReviews = 3,
};

struct ConvergenceGraphSettings {
    int graphType = kResidualGraph;
    int soil = 0;  // 0 all soils
    int conductivityPoints = 0;
    int includePreviousSteps = 0;
    int recordedIterations = 0;
    int startingIteration = 1;
    int endingIteration = 0;
    int updateMode = kGraphUpdateAutomatic;
    int updateInterval = 1;
    int graphStep = 0;  // 0 = the last logged step
    int stepCount = 0;  // steps of the reloaded log (their numbers and rows are in the store's graph)
    unsigned display = kGraphShowSymbols | kGraphShowColour | kGraphShowLines;
    unsigned fontStyle = 0;
    double fontSize = 125.0;  // percent of the screen's standard text height
    std::string fontFace = "Arial";
    int historyQuantity = kHistoryIterations;
    int historyPoints = 0;
    int historyStep = 0;
    int modelLoadedByGraph = 0;
};

// The one instance (under the graph mutex).
ConvergenceGraphSettings& GraphSettings();
// The settings every data-file open starts from.
void ResetConvergenceGraphSettings();

// Whether the calculation thread's iteration `count` (iterations recorded so far) asks for a redraw:
// automatic updates, up to the ending iteration, every interval from the starting iteration. Called
// under the graph mutex.
bool ConvergenceGraphRedrawDue(int count);

// One row of the convergence log.
struct ConvergenceLogRow {
    std::int32_t step;
    double elapsedTime;
    std::int32_t iteration;
    double residual;
    std::int32_t reviews;
};

// The rows of the reloaded log and, per logged step, the index one past its last row (the last entry
// is the number of rows). Emptied when the graph window closes.
std::vector<ConvergenceLogRow>& ConvergenceLogRows();
std::vector<std::int32_t>& ConvergenceStepBoundaries();
void ClearConvergenceLogRows();

// The convergence log of the current data file: result base + ".qncnv".
std::string ConvergenceLogPath();

// Reads the TIME section (and the analysis values) of the current data file into the store. 1, or 0
// after a message.
int RereadTimeSteps();

// Reads the log's rows and makes one step entry for every change of step seen in it (a restart's log
// may start at any step, a steady-state log holds step 0). The ending iteration and the recorded
// iterations become the rows of the last step. 1, or 0 after a message.
int ReloadConvergenceLog();

// The history points of a logged step (from the first row with previous steps included) into the
// store's graph arrays: elapsed time against the history quantity. 1, or 0 when memory runs out.
int SelectGraphStep(int step);

// The material-property file of a step: result base + ".qm0" + step below 10, ".qm" + step from 10.
std::string MaterialPropertyFilePath(int step);

// The integration points loaded from a material-property file: per-element offsets and the water
// state (block 0 conductivity, block 1 pore-water pressure).
GaussPointTables& LoadedMaterialPoints();

// Reads a step's material-property file into LoadedMaterialPoints(). 1, or 0 after a message.
int LoadMaterialPropertyStep(int step);

// The K-versus-suction points of the soil to plot from `points`: one suction and the pair (conductivity
// at the point, conductivity of the material's function at its pressure) per point with a negative
// pressure, into the store's graph arrays; the count goes into the settings. Called under the graph
// mutex. 1, or 0 after "Insufficient available memory.".
int BuildKSuctionGraphData(const GaussPointTables& points);

// The integration points the conductivity graph plots: those of the run in progress when the run has
// published its tables, else those loaded from a material-property file.
void SetRunPointTables(const GaussPointTables* tables);
const GaussPointTables& ConductivityGraphPoints();
