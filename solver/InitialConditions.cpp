/*
 * Loads the state a run starts from into the solver store, from elevations, an initial water table
 * or the result files of an earlier run. ReadInitialConditions picks the sources by the file set
 * and calls the readers in a fixed order: heads first, then conductivity and ice content or
 * pore-water pressures, then the restart tables. The file readers skip to the rule under the
 * titles and then demand rows that fit the current mesh. Values go into the store row by row, so a
 * failure can leave it partly filled and the run must not go on after a 0.
 */
#include "solver/InitialConditions.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "framework/FiniteScan.h"
#include "framework/MessageBox.h"
#include "numerics/boundary/WaterTable.h"
#include "numerics/properties/SoilModel.h"
#include "solver/NodalFluxes.h"
#include "solver/RestartTables.h"
#include "solver/ResultFileReader.h"
#include "solver/RunMessages.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

int Refuse(int message) {
    ShowStringMessage(SolverMessageOwner(), message);
    return 0;
}

int RefuseLine(int message, const std::string& line) {
    ShowStringMessageWithText(SolverMessageOwner(), message, line.c_str());
    return 0;
}

// Sets only the current head of each node; CopyToPreviousValues has to follow for the previous
// values. Zero pressure means a head equal to the elevation, which is z in the plan view and y
// otherwise. The water table replaces this only in a transient run outside the plan view.
int StartFromWaterTableOrElevations() {
    SolverModelStore& store = SolverStore();
    const bool plan = store.analysis.analysisView == kPlanAnalysisView;
    const bool fromTable = store.waterTablePointCount > 0 && !plan &&
                           store.analysis.analysisType != static_cast<int>(AnalysisType::SteadyState);
    const std::size_t nodes = std::min(store.nodes.Count(), store.waterStates.Count());
    for (std::size_t i = 0; i < nodes; ++i) {
        const SolverNode& node = store.nodes[i];
        double head = plan ? node.z : node.y;
        if (fromTable) {
            double table = 0.0;
            if (!InterpolateWaterTable(node.x, table)) return 0;
            // The limit is a pressure head, negative for suction, so the larger value wins. With
            // the table at 5, a node at y = 8 and a limit of -2, the pressure head is max(-3, -2)
            // = -2 and the head 6. Below the table the positive pressure head stands and the head
            // equals the table.
            const double pressureHead = std::max(table - node.y, store.waterTableMaximumSuctionHead);
            head = node.y + pressureHead;
        }
        store.waterStates[i].head = head;
    }
    return 1;
}

// The head file of an earlier run: head, nodal water flux, cumulative volume, temperature and
// concentration of every node. Node numbers outside the mesh mean the file belongs to another mesh.
int ReadHeadFile(const std::string& path) {
    SolverModelStore& store = SolverStore();
    CResultFileReader file;
    if (!file.Open(path, kCannotOpenInitialFileMessage)) return 0;
    if (!file.SkipToRule(false)) return RefuseLine(kCannotReadInitialFileMessage, file.LastLine());
    const std::size_t nodes = store.nodes.Count();
    // Checked once for all nodes before the first row is stored, because the loop indexes these
    // three tables without further tests. The nodal flux table is not among them and is tested at
    // each row instead.
    if (store.waterStates.Count() < nodes || store.heatStates.Count() < nodes || store.gasStates.Count() < nodes)
        return Refuse(kCannotAccessMemoryMessage);
    std::vector<bool> given;
    try {
        given.assign(nodes, false);
    } catch (const std::bad_alloc&) {
        return Refuse(kSolverNoMemoryMessage);
    }
    std::string line;
    // Rows may come in any node order. Since exactly as many rows are read as there are nodes, and
    // numbers out of range or repeated are refused, every node has its values when the loop ends.
    for (std::size_t row = 0; row < nodes; ++row) {
        const int read = file.Next(line);
        if (read == 0) return Refuse(kMeshDiffersMessage);
        if (read < 0) return RefuseLine(kCannotReadInitialFileMessage, file.LastLine());
        int node = 0;
        double head = 0.0, flux = 0.0, volume = 0.0, temperature = 0.0, concentration = 0.0;
        // Only the node number and the head are required. The later columns keep the zeros set
        // above when the row is short: "3 12.5" gives node 3 a head of 12.5 and zero flux, volume,
        // temperature and concentration.
        if (ScanFinite(line, "%d %lf %lf %lf %lf %lf", &node, &head, &flux, &volume, &temperature,
                       &concentration) < 2)
            return RefuseLine(kCannotReadInitialFileMessage, line);
        if (node < 1 || static_cast<std::size_t>(node) > nodes) return Refuse(kMeshDiffersMessage);
        const std::size_t i = static_cast<std::size_t>(node - 1);
        // A node given twice leaves another without its values.
        if (given[i]) return Refuse(kMeshDiffersMessage);
        given[i] = true;
        WaterNodeState& water = store.waterStates[i];
        // The previous-step and previous-iteration copies are set here because
        // CopyToPreviousValues is not called when a head file is read.
        water.head = water.previousStepHead = water.previousIterationHead = head;
        water.cumulativeVolume = volume;
        if (i < store.nodalFlux.Count()) store.nodalFlux[i] = flux;
        HeatNodeState& heat = store.heatStates[i];
        heat.temperature = heat.previousStepTemperature = heat.previousIterationTemperature = temperature;
        GasNodeState& gas = store.gasStates[i];
        gas.concentration = gas.previousStepConcentration = concentration;
    }
    if (file.HasExtraRow(nodes)) return Refuse(kMeshDiffersMessage);
    return 1;
}

// Sets a GaussPointState value, or refuses the file when the mesh has no such point.
bool SetGaussValue(pellora::RecordTable<double>& table, long entry, double value) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= table.Count()) return false;
    table[static_cast<std::size_t>(entry)] = value;
    return true;
}

// An element without an entry in the offset table gets offset 0; the callers still check the
// resulting index against the size of the value table.
int OffsetOf(const pellora::RecordTable<int>& offsets, std::size_t element) {
    return element < offsets.Count() ? offsets[element] : 0;
}

// The material-property file of the same run: conductivity and ice content of every integration point,
// counted in element and point order.
int ReadConductivityFile(const std::string& path) {
    SolverModelStore& store = SolverStore();
    GaussPointTables& tables = store.gaussTables;
    CResultFileReader file;
    if (!file.Open(path, kCannotOpenMaterialFileMessage)) return 0;
    if (!file.SkipToRule(true)) return RefuseLine(kCannotReadMaterialFileMessage, file.LastLine());
    const std::size_t elements = store.elements.Count();
    std::string line;
    for (std::size_t e = 0; e < elements; ++e) {
        const int n = store.elements[e].pointCount;
        for (int k = 0; k < n; ++k) {
            const int read = file.Next(line);
            if (read == 0) return Refuse(kMeshDiffersMessage);
            if (read < 0) return RefuseLine(kCannotReadMaterialFileMessage, file.LastLine());
            int element = 0, point = 0;
            double conductivity = 0.0, ice = 0.0;
            // The starred columns are read over and do not count, so a full row yields 4. From "2
            // 1 -5 1e-6 0.01 0.3 0.1" come element 2, point 1, conductivity 1e-6 and ice content
            // 0.1.
            if (ScanFinite(line, "%d %d %*le %le %*le %*le %le", &element, &point, &conductivity, &ice) != 4)
                return RefuseLine(kCannotReadMaterialFileMessage, line);
            // Unlike the head file, the rows must follow the mesh exactly: elements ascending from
            // 1, and within each the points from 1 to its point count. A row out of turn is taken
            // as another mesh.
            if (element < 1 || static_cast<std::size_t>(element) != e + 1 || point != k + 1)
                return Refuse(kMeshDiffersMessage);
            if (!SetGaussValue(tables.water,
                               GaussEntry(OffsetOf(tables.waterOffsets, e), n, WaterBlock::Conductivity, k),
                               conductivity) ||
                !SetGaussValue(tables.heat,
                               GaussEntry(OffsetOf(tables.heatOffsets, e), n, HeatBlock::IceContent, k), ice))
                return Refuse(kMeshDiffersMessage);
        }
    }
    if (file.HasExtraRow(elements)) return Refuse(kMeshDiffersMessage);
    return 1;
}

// The stress partner's pore-water pressures at the integration points, averaged to the nodes. Point
// numbers outside the element's rule mean the file belongs to another mesh. `largestRow` receives the row
// of the largest pressure, which is to blame when the heads overflow.
int ReadPorePressures(const std::string& path, std::vector<double>& nodePressures, std::string& largestRow) {
    SolverModelStore& store = SolverStore();
    const GaussPointTables& tables = store.gaussTables;
    std::vector<double> pointPressures;
    try {
        // At least one entry is allocated in both vectors, so that data() points to real storage
        // even for an empty mesh.
        pointPressures.assign(static_cast<std::size_t>(std::max<long>(tables.waterTotal, 1)), 0.0);
        nodePressures.assign(std::max<std::size_t>(store.nodes.Count(), 1), 0.0);
    } catch (const std::bad_alloc&) {
        return Refuse(kSolverNoMemoryMessage);
    }
    CResultFileReader file;
    if (!file.Open(path, kCannotOpenInitialFileMessage)) return 0;
    if (!file.SkipToRule(true)) return RefuseLine(kCannotReadInitialFileMessage, file.LastLine());
    const std::size_t elements = store.elements.Count();
    std::string line;
    double largest = 0.0;
    largestRow.clear();
    for (std::size_t e = 0; e < elements; ++e) {
        const int n = store.elements[e].pointCount;
        for (int k = 0; k < n; ++k) {
            const int read = file.Next(line);
            if (read == 0) return Refuse(kMeshDiffersMessage);
            if (read < 0) return RefuseLine(kCannotReadInitialFileMessage, file.LastLine());
            int element = 0, point = 0;
            double pressure = 0.0;
            if (ScanFinite(line, "%d %d %le", &element, &point, &pressure) != 3)
                return RefuseLine(kCannotReadInitialFileMessage, line);
            if (element < 1 || static_cast<std::size_t>(element) != e + 1 || point != k + 1)
                return Refuse(kMeshDiffersMessage);
            // The offset is where the element's points begin and the point number counts from 1:
            // offset 8 and point 3 give index 10.
            const long index = OffsetOf(tables.waterOffsets, e) + point - 1;
            if (index < 0 || static_cast<std::size_t>(index) >= pointPressures.size())
                return Refuse(kMeshDiffersMessage);
            pointPressures[static_cast<std::size_t>(index)] = pressure;
            // Magnitudes are compared, so a strong suction counts as much as a pressure: after
            // -50, a row with 30 does not replace it. The empty test takes the first row whatever
            // its value, which leaves a row to show even when all pressures are zero.
            if (largestRow.empty() || std::fabs(pressure) > largest) {
                largest = std::fabs(pressure);
                largestRow = line;
            }
        }
    }
    if (file.HasExtraRow(elements)) return Refuse(kMeshDiffersMessage);
    file.Close();
    return AverageGaussValuesToNodes(pointPressures.data(), nodePressures.data());
}

// Heads from the pore-water pressures alone (pressure head above the elevation), or added to the heads
// of the head file. False when a head overflows.
bool ApplyPorePressures(const std::vector<double>& pressures, bool addToHeads) {
    SolverModelStore& store = SolverStore();
    const bool plan = store.analysis.analysisView == kPlanAnalysisView;
    const double unitWeight = store.analysis.unitWeightOfWater;
    const std::size_t nodes = std::min({store.nodes.Count(), store.waterStates.Count(), pressures.size()});
    for (std::size_t i = 0; i < nodes; ++i) {
        // Pressure divided by the unit weight of water is a pressure head: 19.62 at 9.81 gives 2,
        // so a node at elevation 3 gets a head of 5. A unit weight of zero gives no pressure head
        // instead of a division by zero.
        const double pressureHead = unitWeight != 0.0 ? pressures[i] / unitWeight : 0.0;
        WaterNodeState& water = store.waterStates[i];
        if (addToHeads) {
            // The increment goes to the current and the previous-step head alike, so adding the
            // pressures makes no head change of its own between the two.
            water.head += pressureHead;
            water.previousStepHead += pressureHead;
        } else {
            water.head = pressureHead + (plan ? store.nodes[i].z : store.nodes[i].y);
            water.previousStepHead = water.head;
        }
        water.previousIterationHead = water.head;
        // Tested node by node, so on overflow the nodes before this one already hold their new
        // heads.
        if (!std::isfinite(water.head) || !std::isfinite(water.previousStepHead)) return false;
    }
    return true;
}

// Makes the run start with no change since the previous step, by copying the current values over
// the older ones. Each table is walked by its own count, as their sizes may differ.
void CopyToPreviousValues() {
    SolverModelStore& store = SolverStore();
    for (std::size_t i = 0; i < store.waterStates.Count(); ++i) {
        WaterNodeState& water = store.waterStates[i];
        water.previousStepHead = water.previousIterationHead = water.head;
    }
    for (std::size_t i = 0; i < store.heatStates.Count(); ++i) {
        HeatNodeState& heat = store.heatStates[i];
        heat.previousStepTemperature = heat.previousIterationTemperature = heat.temperature;
    }
    for (std::size_t i = 0; i < store.gasStates.Count(); ++i)
        store.gasStates[i].previousStepConcentration = store.gasStates[i].concentration;
}

}  // namespace

int ReadInitialConditions(InitialConditionFileSet files) {
    const SolveInfoReference& names = SolverStore().solveInfo;
    // Must come before the copy to the previous values, which would otherwise take over the heads
    // from before this call. With pressures only, the heads copied there are stale but harmless,
    // as ApplyPorePressures later overwrites all three head values of the nodes.
    if (files == InitialConditionFileSet::None && !StartFromWaterTableOrElevations()) return 0;
    // Without a head file the temperatures and concentrations of the data file start the run.
    if (files == InitialConditionFileSet::None || files == InitialConditionFileSet::PwpOnly) CopyToPreviousValues();
    const bool head = files == InitialConditionFileSet::Head || files == InitialConditionFileSet::HeadAndK ||
                      files == InitialConditionFileSet::HeadAndPwp;
    // The head file has to be read before the pressures, because HeadAndPwp adds them to the heads
    // it stores; in the reverse order the file's heads would replace the sum.
    if (head && !ReadHeadFile(names.initialHeadFile)) return 0;
    if (files == InitialConditionFileSet::HeadAndK && !ReadConductivityFile(names.materialPropertyFile)) return 0;
    if (files == InitialConditionFileSet::PwpOnly || files == InitialConditionFileSet::HeadAndPwp) {
        std::vector<double> pressures;
        std::string largestRow;
        if (!ReadPorePressures(names.pwpFile, pressures, largestRow)) return 0;
        // Pressures at the edge of the range of a double overflow where they are averaged and added.
        if (!ApplyPorePressures(pressures, files == InitialConditionFileSet::HeadAndPwp))
            return RefuseLine(kCannotReadInitialFileMessage, largestRow);
    }
    // A restart continues the cumulative tables of the step before it from the head file's companions;
    // without a head file there is nothing to continue from, and they start at zero.
    if (head && names.startStep >= 2 && !ReadRestartTables(names.initialHeadFile)) return 0;
    return 1;
}
