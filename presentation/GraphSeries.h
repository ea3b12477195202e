#pragma once
// The numbers of a graph: one result quantity (the y code) against distance along a line of nodes, the
// x or y coordinate, or time (the x code), for the chosen nodes or cover layers and the chosen saved
// steps. CollectGraphData fills two tables of doubles, the positions along the horizontal axis and
// the values, point after point with the series of one point side by side (point p of series s at
// p * series + s); the chart and the Graph Data table show them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/MessageSink.h"
#include "platform/core/RecordTable.h"
#include "results/ResultsRecords.h"

using pellora::OwnerId;

struct GraphData {
    std::int32_t yCode = 0;  // ResultParameterCode of the quantity graphed
    std::int32_t xCode = 0;  // 20 distance, 3 x, 4 y, 21 time
    bool allData = false;    // the node table of every chosen step instead of series
    std::vector<int> items;  // node numbers, or cover-layer identifiers (99 the ground surface)
    std::vector<int> steps;  // indices into the results model's steps
    int points = 0;          // rows of the tables
    int series = 0;          // columns of the tables
    // In the all-data form: every item's x, then every item's y.
    std::vector<double> positions;
    std::vector<double> values;
    int referenceNode = 0;  // 0-based node from which distances are measured

    double Position(int point, int s) const { return positions[static_cast<std::size_t>(point * series + s)]; }
    double Value(int point, int s) const { return values[static_cast<std::size_t>(point * series + s)]; }
};

// The program's graph; a model reset empties it (ResetGraphData).
GraphData& TheGraphData();
void ResetGraphData();

// The horizontal-axis codes.
constexpr std::int32_t kGraphDistanceCode = 20;
constexpr std::int32_t kGraphXCode = 3;
constexpr std::int32_t kGraphYCode = 4;
constexpr std::int32_t kGraphTimeCode = 21;

// The y codes read from the cover-layer records and those of the whole mesh.
bool IsCoverLayerCode(std::int32_t code);
bool IsMeshBalanceCode(std::int32_t code);
// Whether the axis runs along nodes (distance, x or y).
bool IsAlongNodesCode(std::int32_t xCode);

// The index of the first chosen step whose number is `stepNumber`, -1 when none.
int FindResultStep(int stepNumber);
// The result files LoadStepResults needs for `code` (ResultFileFlags); 0 for a code without one.
unsigned ResultFilesForParameter(std::int32_t code);
// Whether the current analysis offers `code`: the coordinates and a few quantities always, the others
// only outside a steady-state analysis.
int IsParameterOffered(std::int32_t code);
// A steady-state analysis viewed at its one saved step.
bool SteadyWithOneStep();

// The value of a cover-layer code for the layer with `identifier` (99: the ground surface, the last
// record). 1 (`out` untouched for a code without a layer value); 0 when the table is missing.
int GetCoverLayerValue(const pellora::RecordTable<CoverNode>& layers, std::int32_t code, int identifier,
                       float& out);

// What the Draw Graph dialog shows: the quantity, the axis, View All Data Only and the texts of the
// selected step rows in list order ("%5d\t%11.5e", the initial-conditions row, the steady-state row).
struct GraphSelection {
    std::int32_t yCode = 0;
    std::int32_t xCode = kGraphDistanceCode;
    bool allData = false;
    std::vector<std::string> stepRows;
    std::vector<int> stepRowIndices;  // the list rows of stepRows (to deselect dropped rows)
};

// Takes the selection into TheGraphData: codes, flag, the items (flagged nodes in table order, or the
// flagged layers from the ground surface down) and the steps. On the time axis a row with the same
// elapsed time as the row kept before it is dropped; its list row goes to `droppedRows`.
int ReadGraphSelection(const GraphSelection& selection, std::vector<int>* droppedRows = nullptr);

// Orders the items: 0 by distance from the first of them (which becomes the reference node), 1 by x
// then y, 2 by y then x (keeping the first of each run of equal x, or y, and unmarking the others),
// 3 the flagged nodes again in table order. 1; 0 after a message.
int SortGraphNodes(OwnerId owner, int order);

// Reads the selection and fills the tables. Steps whose result files are missing are left out after
// one message naming them. 1 when the tables are filled; 0 after a message (or silently for an
// incomplete selection).
int CollectGraphData(OwnerId owner, const GraphSelection& selection, std::vector<int>* droppedRows = nullptr);
