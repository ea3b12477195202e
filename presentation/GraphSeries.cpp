/*
 * Turns the selection of the Draw Graph dialog into the tables of TheGraphData. CollectGraphData
 * reads the selection, leaves out steps without files and hands over to one of three builders: the
 * node table, series along nodes, or series over time. A builder first settles the items and
 * steps, then sizes the tables, then goes through the steps and loads each before it reads values.
 * Loading replaces the results held by the shared results model, so values must be copied out
 * before the next step is loaded. The tables are complete only when the result is 1.
 */
#include "presentation/GraphSeries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "presentation/GraphNodeMarks.h"
#include "presentation/PresentationMessages.h"
#include "results/ResultFiles.h"
#include "results/ResultQuantities.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"

namespace {

bool InRange(std::int32_t code, std::int32_t first, std::int32_t last) {
    return code >= first && code <= last;
}

// Returns 0 so that a builder can show its message and give up in one statement.
int Fail(OwnerId owner, int message) {
    ShowStringMessage(owner, message);
    return 0;
}

// The tables sized for points x series doubles (the all-data positions: 2 x points), zero-filled.
void SizeTables(GraphData& g, int points, int series, bool allData) {
    g.points = points;
    g.series = series;
    // At least one element is kept, so a graph of 0 points or 0 series still has non-empty tables
    // holding a single zero.
    const std::size_t n = static_cast<std::size_t>(std::max(points * series, 1));
    g.values.assign(n, 0.0);
    // The all-data form needs one x and one y for an item whatever the number of steps: 5 points
    // with 3 series take 10 positions but 15 values.
    g.positions.assign(allData ? static_cast<std::size_t>(std::max(2 * points, 1)) : n, 0.0);
}

// Node numbers count from 1 and node n sits in slot n - 1. Nothing is checked here, so the number
// must come from an occupied record of the present table.
const ContourNode& NodeOf(int number) {
    return TheResultsModel().nodes[static_cast<std::size_t>(number - 1)];
}

// The result of the lookup is not looked at: a value it leaves alone is graphed as 0.
double NodeValue(std::int32_t code, int number) {
    const ResultsModel& m = TheResultsModel();
    float value = 0.0f;
    GetResultValue(m.nodes, m.nodeResults, code, number, value);
    return value;
}

// Gives 0 when the table is missing, the code has no layer value or no record carries the
// identifier, since the getter leaves `value` untouched in those cases.
double LayerValue(std::int32_t code, int identifier) {
    float value = 0.0f;
    GetCoverLayerValue(TheResultsModel().coverNodes, code, identifier, value);
    return value;
}

// Loads step `index` for the graph: all files and kept as the loaded step when it is the only step,
// only the files of the quantity otherwise (the loaded step is then none, so the next display reads
// every file again). False after the loader's message.
bool LoadGraphStep(int index, bool only, std::int32_t yCode) {
    ResultsModel& m = TheResultsModel();
    if (index == m.loadedStep) return true;
    // Cleared before the load, so that a load that fails halfway cannot leave the old step marked
    // as loaded over mixed results.
    m.loadedStep = -1;
    if (!LoadStepResults(index, only ? kAllResultFiles : ResultFilesForParameter(yCode))) return false;
    if (only) m.loadedStep = index;
    return true;
}

// Whether the files of `flags` for step `index` are there (the head file always counts). Asked through
// the project files, so that the members of a compressed project count.
bool StepFilesPresent(int index, unsigned flags) {
    static const struct {
        unsigned flag;
        const char* extension;
    } kFiles[] = {{kVelocityFileFlag, kVelocityFileExtension},
                  {kMaterialPropertyFileFlag, kMaterialPropertyFileExtension},
                  {kFluxFileFlag, kFluxFileExtension},
                  {kCoverFluxFileFlag, kCoverFluxFileExtension},
                  {kWaterBalanceFileFlag, kWaterBalanceFileExtension}};
    const std::string head = TheResultsModel().steps[static_cast<std::size_t>(index)].headFile;
    if (!FileExists(head)) return false;
    for (const auto& f : kFiles) {
        // Only the files the quantity needs are asked for, so a step without a velocity file can
        // still be graphed by head.
        if ((flags & f.flag) == 0) continue;
        std::string path = head;
        // A path whose extension cannot be set is passed over and does not count as missing.
        if (SetResultFileExtension(path, f.extension, true) && !FileExists(path)) return false;
    }
    return true;
}

// The sign of the step number picks the text: below 0 the initial conditions, 0 the steady state,
// above 0 a numbered step such as "Step 12".
std::string StepName(int index) {
    const int number = TheResultsModel().steps[static_cast<std::size_t>(index)].stepNumber;
    if (number < 0) return "initial conditions";
    if (number == 0) return LoadProgramString(kSteadyStateEntryText);
    return "Step " + std::to_string(number);
}

// Leaves out the steps whose files for the quantity are missing, after one message that names them.
void DropStepsWithoutFiles(OwnerId owner, GraphData& g) {
    // The order of the kept steps does not change. The list may end up with one step or none; the
    // builders test its length afterwards and give their own message.
    std::string missing;
    std::vector<int> kept;
    for (int index : g.steps) {
        if (StepFilesPresent(index, ResultFilesForParameter(g.yCode))) {
            kept.push_back(index);
            continue;
        }
        if (!missing.empty()) missing += ", ";
        missing += StepName(index);
    }
    if (missing.empty()) return;
    g.steps = std::move(kept);
    ShowStringMessageWithText(owner, kGraphStepFilesMissingMessage, missing.c_str());
}

int BuildSeriesAlongNodes(OwnerId owner, GraphData& g) {
    const int order = g.xCode == kGraphXCode ? 1 : g.xCode == kGraphYCode ? 2 : 0;
    // Sorting comes before the count and the sizing because an x or y order also removes items:
    // nodes at x = 1, 1 and 4 leave two points, and two nodes at the same x leave one, which is
    // refused below.
    if (!SortGraphNodes(owner, order)) return 0;
    if (g.items.size() < 2) return Fail(owner, kTwoNodesForGraphMessage);
    if (g.steps.empty()) return Fail(owner, kOneStepForGraphMessage);
    const int points = static_cast<int>(g.items.size()), series = static_cast<int>(g.steps.size());
    SizeTables(g, points, series, false);
    // The distance is summed from node to node in sorted order, not measured straight from the
    // first node. Nodes at (0,0), (3,4) and (3,10) get the positions 0, 5 and 11.
    double walked = 0.0;
    for (int p = 0; p < points; ++p) {
        const ContourNode& node = NodeOf(g.items[static_cast<std::size_t>(p)]);
        double position = node.x;
        if (g.xCode == kGraphYCode) position = node.y;
        if (g.xCode == kGraphDistanceCode) {
            if (p > 0) {
                const ContourNode& before = NodeOf(g.items[static_cast<std::size_t>(p - 1)]);
                walked += std::hypot(static_cast<double>(node.x) - before.x, static_cast<double>(node.y) - before.y);
            }
            position = walked;
        }
        // The position is repeated for each series, because the tables share one layout and
        // Position(point, s) is asked with the series.
        for (int s = 0; s < series; ++s) g.positions[static_cast<std::size_t>(p * series + s)] = position;
    }
    for (int s = 0; s < series; ++s) {
        // The steps form the outer loop, so each step is loaded once and then read for every node.
        // A single step is loaded in full and stays the loaded one.
        if (!LoadGraphStep(g.steps[static_cast<std::size_t>(s)], series == 1, g.yCode)) return 0;
        for (int p = 0; p < points; ++p)
            g.values[static_cast<std::size_t>(p * series + s)] = NodeValue(g.yCode, g.items[static_cast<std::size_t>(p)]);
    }
    return 1;
}

int BuildSeriesOverTime(OwnerId owner, GraphData& g) {
    // A single steady-state step gives no time axis; the call ends without a message.
    if (SteadyWithOneStep()) return 0;
    if (g.steps.size() < 2) return Fail(owner, kTwoStepsForGraphMessage);
    // A mesh quantity has one value per step, so it makes a single series and needs no chosen node
    // or layer.
    const bool mesh = IsMeshBalanceCode(g.yCode);
    if (!mesh && g.items.empty())
        return Fail(owner, IsCoverLayerCode(g.yCode) ? kOneLayerForGraphMessage : kOneNodeForGraphMessage);
    const int series = mesh ? 1 : static_cast<int>(g.items.size());
    const int points = static_cast<int>(g.steps.size());
    SizeTables(g, points, series, false);
    ResultsModel& m = TheResultsModel();
    for (int p = 0; p < points; ++p) {
        const int step = g.steps[static_cast<std::size_t>(p)];
        // At least two steps are graphed here, so just the files of the quantity are read.
        if (!LoadGraphStep(step, false, g.yCode)) return 0;
        for (int s = 0; s < series; ++s) {
            const std::size_t at = static_cast<std::size_t>(p * series + s);
            g.positions[at] = m.steps[static_cast<std::size_t>(step)].elapsedTime;
            // The volumes are indexed by how far the code lies above MeshCumulativePrecipitation.
            if (mesh)
                g.values[at] = m.waterBalance.volumes[g.yCode - static_cast<int>(ResultParameterCode::MeshCumulativePrecipitation)];
            else if (IsCoverLayerCode(g.yCode))
                g.values[at] = LayerValue(g.yCode, g.items[static_cast<std::size_t>(s)]);
            else
                g.values[at] = NodeValue(g.yCode, g.items[static_cast<std::size_t>(s)]);
        }
    }
    return 1;
}

int BuildAllDataTable(OwnerId owner, GraphData& g) {
    // The table lists nodes: a layer quantity has none to list.
    if (g.items.empty() || IsCoverLayerCode(g.yCode))
        return Fail(owner, IsCoverLayerCode(g.yCode) ? kOneLayerForGraphMessage : kOneNodeForGraphMessage);
    if (g.steps.empty()) return Fail(owner, kOneStepForGraphMessage);
    // Order 3 puts the nodes back in table order, since an earlier sort may have left them in
    // another one.
    SortGraphNodes(owner, 3);
    const int points = static_cast<int>(g.items.size()), series = static_cast<int>(g.steps.size());
    SizeTables(g, points, series, true);
    for (int p = 0; p < points; ++p) {
        const ContourNode& node = NodeOf(g.items[static_cast<std::size_t>(p)]);
        // All x values come first and the y values follow: with 3 points, the y of point 1 (from
        // 0) is at index 4. GraphData::Position does not fit this layout.
        g.positions[static_cast<std::size_t>(p)] = node.x;
        g.positions[static_cast<std::size_t>(points + p)] = node.y;
    }
    for (int s = 0; s < series; ++s) {
        if (!LoadGraphStep(g.steps[static_cast<std::size_t>(s)], series == 1, g.yCode)) return 0;
        for (int p = 0; p < points; ++p)
            g.values[static_cast<std::size_t>(p * series + s)] = NodeValue(g.yCode, g.items[static_cast<std::size_t>(p)]);
    }
    return 1;
}

// The step number of a step row: the initial conditions, else the integer it starts with.
int RowStepNumber(const std::string& row) {
    const std::string init = LoadProgramString(kInitialStepEntryText);
    if (row.compare(0, init.size(), init) == 0) return -1;
    // atoi skips the padding and stops at the tab, so "   12\t..." gives 12. A row that starts
    // with no number gives 0, the number of the steady-state step.
    return std::atoi(row.c_str());
}

// A row without a tab, such as the initial conditions, counts as time 0. The time is read back
// from the printed text, so two steps are equal in time when their printed digits agree.
double RowElapsedTime(const std::string& row) {
    const std::size_t tab = row.find('\t');
    return tab == std::string::npos ? 0.0 : std::atof(row.c_str() + tab + 1);
}

}  // namespace

GraphData& TheGraphData() {
    static GraphData data;
    return data;
}

// A fresh GraphData has empty vectors; sizing it for 0 by 0 gives each table its one zero element
// again.
void ResetGraphData() {
    TheGraphData() = GraphData{};
    SizeTables(TheGraphData(), 0, 0, false);
}

// These seven codes must stay in step with the slots GetCoverLayerValue assigns; the same test
// decides whether the items hold layer identifiers or node numbers.
bool IsCoverLayerCode(std::int32_t code) {
    return InRange(code, 144, 149) || code == 153;
}

bool IsMeshBalanceCode(std::int32_t code) {
    return InRange(code, 135, 141);
}

bool IsAlongNodesCode(std::int32_t xCode) {
    return xCode == kGraphXCode || xCode == kGraphYCode || xCode == kGraphDistanceCode;
}

int FindResultStep(int stepNumber) {
    const ResultsModel& m = TheResultsModel();
    for (std::size_t k = 0; k < m.steps.Count(); ++k)
        if (m.steps[k].stepNumber == stepNumber) return static_cast<int>(k);
    return -1;
}

// The coordinates (3 to 5) match no range and give 0, for which StepFilesPresent asks for the head
// file alone.
unsigned ResultFilesForParameter(std::int32_t code) {
    if (InRange(code, 6, 9) || code == 22 || code == 150 || code == 151) return kHeadFileFlag;
    if (InRange(code, 10, 15) || InRange(code, 107, 112)) return kVelocityFileFlag;
    if (InRange(code, 16, 19) || code == 142 || code == 143 || code == 152) return kMaterialPropertyFileFlag;
    if (InRange(code, 114, 119) || InRange(code, 144, 149) || code == 153 || code == 154) return kCoverFluxFileFlag;
    if (code == 101 || InRange(code, 120, 141)) return kWaterBalanceFileFlag;
    return 0;
}

int IsParameterOffered(std::int32_t code) {
    // The coordinates come from the data file, whatever the analysis.
    if (InRange(code, 3, 5)) return 1;
    // Code 9 is read from the head file like 6 to 8 but is not listed here, so a steady-state
    // analysis does not offer it.
    if (code == 6 || code == 7 || code == 8 || InRange(code, 16, 19) || code == 22 || code == 143 ||
        InRange(code, 150, 152))
        return 1;
    return TheResultsModel().analysisKind != kSteadyStateKind ? 1 : 0;
}

bool SteadyWithOneStep() {
    const ResultsModel& m = TheResultsModel();
    return m.analysisKind == kSteadyStateKind && m.steps.Count() == 1;
}

int GetCoverLayerValue(const pellora::RecordTable<CoverNode>& layers, std::int32_t code, int identifier,
                       float& out) {
    if (!layers.Data() || layers.Count() == 0) return 0;
    int slot = -1;
    // Codes 144 to 149 take slots 0 to 5 and 153 takes slot 6.
    if (code >= 144 && code <= 149) slot = code - 144;
    if (code == 153) slot = 6;
    if (slot < 0) return 1;
    const CoverNode* layer = nullptr;
    // The ground surface is found by its place at the end of the table, without comparing
    // identifiers.
    if (identifier == 99) {
        layer = &layers[layers.Count() - 1];
    } else {
        // The search does not stop at a match, so of several records with one identifier the last
        // counts.
        for (const CoverNode& record : layers)
            if (record.identifier == identifier) layer = &record;
    }
    if (layer != nullptr) out = layer->values[slot];
    return 1;
}

int ReadGraphSelection(const GraphSelection& selection, std::vector<int>* droppedRows) {
    GraphData& g = TheGraphData();
    ResultsModel& m = TheResultsModel();
    // Without a y code nothing has changed yet. A missing x code is noticed only after the y code
    // and the flag have been taken over.
    if (selection.yCode == 0) return 0;
    g.yCode = selection.yCode;
    g.allData = selection.allData;
    if (!g.allData) {
        if (selection.xCode == 0) return 0;
        g.xCode = selection.xCode;
    }
    g.items.clear();
    if (IsCoverLayerCode(g.yCode)) {
        // From the ground surface (the last record) down to the base of layer 1.
        for (std::size_t k = m.coverNodes.Count(); k-- > 0;)
            if (m.coverNodes[k].graphSelected) g.items.push_back(m.coverNodes[k].identifier);
    } else {
        for (const ContourNode& node : m.nodes)
            if (node.number > 0 && node.graphSelected) g.items.push_back(node.number);
    }
    g.steps.clear();
    // The one steady-state step is taken whatever rows are selected.
    if (SteadyWithOneStep()) {
        g.steps.push_back(0);
        return 1;
    }
    // Differs from the 0 of an initial-conditions row, so that row is kept when it comes first.
    double previousTime = -1.0;
    for (std::size_t r = 0; r < selection.stepRows.size(); ++r) {
        const std::string& row = selection.stepRows[r];
        if (!g.allData && g.xCode == kGraphTimeCode) {
            const double time = RowElapsedTime(row);
            // Only neighbouring rows are compared: times 0, 10, 10, 20 lose the third row, whose
            // list row is reported so the dialog can deselect it.
            if (time == previousTime) {
                if (droppedRows && r < selection.stepRowIndices.size())
                    droppedRows->push_back(selection.stepRowIndices[r]);
                continue;
            }
            previousTime = time;
        }
        const int index = FindResultStep(RowStepNumber(row));
        // A row whose number matches no saved step is skipped without a message.
        if (index >= 0) g.steps.push_back(index);
    }
    return 1;
}

int SortGraphNodes(OwnerId, int order) {
    GraphData& g = TheGraphData();
    const ResultsModel& m = TheResultsModel();
    if (order == 3) {
        // The earlier item count caps the new list, so this order can never add points to the
        // graph.
        const std::size_t limit = g.items.size();
        g.items.clear();
        for (const ContourNode& node : m.nodes)
            if (g.items.size() < limit && node.number > 0 && node.graphSelected) g.items.push_back(node.number);
        return 1;
    }
    if (g.items.size() <= 1) return 1;
    // Refers to the node record, not to the item, so it stays valid while the items are being
    // sorted.
    const ContourNode& reference = NodeOf(g.items.front());
    g.referenceNode = g.items.front() - 1;
    auto distance = [&](const ContourNode& n) {
        const double dx = static_cast<double>(n.x) - reference.x, dy = static_cast<double>(n.y) - reference.y;
        // The squared distance sorts the same way as the distance and saves the root.
        return dx * dx + dy * dy;
    };
    // A stable sort keeps nodes at equal distance in the order they had, so the result is
    // repeatable.
    std::stable_sort(g.items.begin(), g.items.end(), [&](int a, int b) {
        const ContourNode &na = NodeOf(a), &nb = NodeOf(b);
        if (order == 1) return na.x != nb.x ? na.x < nb.x : na.y < nb.y;
        if (order == 2) return na.y != nb.y ? na.y < nb.y : na.x < nb.x;
        return distance(na) < distance(nb);
    });
    if (order == 1 || order == 2) {
        auto same = [&](int a, int b) { return order == 1 ? NodeOf(a).x == NodeOf(b).x : NodeOf(a).y == NodeOf(b).y; };
        const std::size_t before = g.items.size();
        // std::unique removes only neighbours, which the sort has made of equal coordinates. With
        // order 1, nodes (2,5), (2,1), (3,0) become (2,1), (3,0).
        g.items.erase(std::unique(g.items.begin(), g.items.end(), same), g.items.end());
        // The marks are redrawn from the shortened list, which also clears the flags of the
        // removed nodes, so the next reading of the selection does not bring them back.
        if (g.items.size() != before) RedrawGraphNodeMarks();
    }
    return 1;
}

int CollectGraphData(OwnerId owner, const GraphSelection& selection, std::vector<int>* droppedRows) {
    if (!ReadGraphSelection(selection, droppedRows)) return 0;
    GraphData& g = TheGraphData();
    // Must precede the builders, which take the number of steps as a table dimension.
    DropStepsWithoutFiles(owner, g);
    if (g.allData) return BuildAllDataTable(owner, g);
    if (IsAlongNodesCode(g.xCode)) return BuildSeriesAlongNodes(owner, g);
    return BuildSeriesOverTime(owner, g);
}
