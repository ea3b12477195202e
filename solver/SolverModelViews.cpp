/*
 * Answers the numerics' questions about soil, equations, assembly and boundaries straight from the
 * process-wide store, so no second copy of the model has to be kept in step. One stateless object
 * implements four model interfaces. Each call goes through S() to a table, checks the index
 * against the table's count, and copies fields out or in, or hands out a pointer into the store.
 * Such pointers stay good only while the table behind them is neither freed nor resized.
 * Installing registers the object with each model slot, and removing clears the slots it still
 * holds.
 */
#include "solver/SolverModelViews.h"

#include <algorithm>

#include "numerics/assembly/AssemblyModel.h"
#include "numerics/boundary/BoundaryModel.h"
#include "numerics/equations/EquationNumbering.h"
#include "solver/ClimateNodeFields.h"
#include "solver/ClimateViews.h"
#include "solver/GasRun.h"
#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/SolverWaterContent.h"
#include "solver/VegetationViews.h"

namespace {

// The store, fetched once: the views are asked thousands of times per element pass. (Before the
// program's start-up has set it, from another file's start-up, it is fetched each time.)
SolverModelStore* g_store = &SolverStore();

// The fallback matters only during static initialisation, when another file's initialiser may call
// in before g_store has its value and still finds it null.
inline SolverModelStore& S() {
    return g_store != nullptr ? *g_store : SolverStore();
}

// The record at `index` (from 0) of a table, or null past its count.
template <class T>
T* RecordAt(RecordTable<T>& table, long index) {
    // The test uses the count, not the allocation: an empty table still holds one zero record,
    // which must not pass for data. Callers with numbers from 1 pass number - 1, so number 0
    // (none) becomes index -1 and gives null.
    return index >= 0 && static_cast<std::size_t>(index) < table.Count()
               ? &table[static_cast<std::size_t>(index)]
               : nullptr;
}
template <class T>
const T* RecordAt(const RecordTable<T>& table, long index) {
    // The cast only lets both overloads share one bounds check; the return type makes the record
    // const again, so nothing is written through it.
    return RecordAt(const_cast<RecordTable<T>&>(table), index);
}

// Turns a node number from 1 into an index from 0, and leaves `index` untouched when the number is
// outside the node table. It vouches for the node table alone, so a caller indexing another table
// must check that one's count as well.
bool NodeIndex(long number, std::size_t& index) {
    if (!RecordAt(S().nodes, number - 1)) return false;
    index = static_cast<std::size_t>(number - 1);
    return true;
}

// The fields a boundary node mirrors of its solver node, each pair handed to `copy(boundary, solver)`:
// reading a node copies one way, writing it the other.
template <class Boundary, class Node, class Copy>
void MirrorBoundaryFields(Boundary& b, Node& n, Copy copy) {
    // A field listed here travels both ways, so one added to the list is also written back by
    // WriteBoundaryNode. Node fields that are not listed, such as the coordinates and the gas
    // values, are neither read nor changed through a boundary node.
    copy(b.concentration, n.hydraulicConcentration);
    // The names cross over: the boundary node's hydraulicValue is the stored value of the file,
    // while its hydraulicStepValue on the next line is the solver node's hydraulicValue, the one
    // in force for the step. Swapping them would let the step's value overwrite the file's.
    copy(b.hydraulicValue, n.storedHydraulicValue);
    copy(b.hydraulicStepValue, n.hydraulicValue);
    copy(b.contributingLength, n.contributingArea);
    copy(b.edgeFlux, n.edgeFluxLoads[0]);
    copy(b.edgeShare, n.edgeFluxLoads[1]);
    copy(b.reviewValue, n.reviewFlux);
    // The thermal pair crosses in the same way as the hydraulic one: stored value first, then the
    // step's value.
    copy(b.thermalValue, n.storedThermalValue);
    copy(b.thermalStepValue, n.thermalValue);
    copy(b.thermalEdgeFlux, n.thermalNodalFluxLoad);
    copy(b.hydraulicType, n.hydraulicType);
    copy(b.hydraulicFunction, n.hydraulicFunction);
    copy(b.hydraulicModifier, n.hydraulicModifier);
    copy(b.reviewFlag, n.reviewFlag);
    copy(b.thermalType, n.thermalType);
    copy(b.thermalFunction, n.thermalFunction);
    copy(b.thermalModifier, n.thermalModifier);
    copy(b.laiFunction, n.laiFunction);
}

// The water, heat or gas block of NodalFluxTable, one value per node, or null when the table is short.
double* FluxBlock(EquationField field) {
    const std::size_t nodes = S().nodes.Count();
    // The blocks lie one after another, each as long as the node table. With 100 nodes, a field of
    // value 1 starts at entry 100 and needs a table of at least 200 entries; a shorter one gives
    // null rather than a partial block.
    const std::size_t start = static_cast<std::size_t>(field) * nodes;
    return nodes > 0 && start + nodes <= S().nodalFlux.Count() ? S().nodalFlux.Data() + start : nullptr;
}

// Any field other than heat or gas falls to the water table.
RecordTable<EquationStatus>& StatusTable(EquationField field) {
    switch (field) {
        case EquationField::Heat:
            return S().heatStatus;
        case EquationField::Gas:
            return S().gasStatus;
        default:
            return S().waterStatus;
    }
}

// Function numbers count from 1, so 0 (no function) gives null just as a number past the table
// does.
const SolverFunction* FunctionOf(const RecordTable<SolverFunction>& table, int number) {
    return RecordAt(table, number - 1L);
}

// Holds no data of its own, so const says nothing about the store, which may change between two
// calls. Index bases differ by method: nodes read through ReadNodes and ReadBoundaryNodes,
// materials, functions and time steps count from 1, while elements, edges and the nodes of the
// equation and flux methods count from 0.
class CSolverModelViews final : public CSoilModel,
                                public CEquationModel,
                                public CAssemblyModel,
                                public CBoundaryModel {
public:
    // --- CSoilModel ---------------------------------------------------------------------------
    OwnerId MessageOwner() const override { return SolverMessageOwner(); }
    long ElementCount() const override { return static_cast<long>(S().elements.Count()); }
    // `index` counts from 0. On false the caller's element keeps what it held.
    bool ReadElement(long index, SoilElement& element) const override {
        const SolverElement* e = RecordAt(S().elements, index);
        if (!e) return false;
        std::copy(std::begin(e->nodes), std::end(e->nodes), element.nodes);
        element.material = e->material;
        element.pointCount = e->pointCount;
        element.coverLayer = e->coverLayer;
        return true;
    }
    bool ReadNode(long number, SoilNode& node) const override { return ReadNodes(number, 1, &node) == 1; }
    long ReadNodes(long first, long count, SoilNode* nodes) const override {
        const SolverModelStore& store = S();
        // A node is readable only if all three tables hold it, so the shortest one sets the limit;
        // the tables are allocated one by one and may differ in length.
        const long stored = static_cast<long>(
            std::min({store.nodes.Count(), store.waterStates.Count(), store.heatStates.Count()}));
        if (first < 1 || first > stored || count <= 0) return 0;
        const std::size_t begin = static_cast<std::size_t>(first - 1);
        // The range is cut at the last stored node. With 10 stored, first = 8 and count = 5, begin
        // is 7 and end is 7 + min(5, 3) = 10, so 3 nodes are returned. Callers must compare the
        // result with the count they asked for.
        const std::size_t end = begin + static_cast<std::size_t>(std::min(count, stored - (first - 1)));
        const std::size_t statuses = store.waterStatus.Count();
        for (std::size_t i = begin; i < end; ++i) {
            const SolverNode& n = store.nodes[i];
            SoilNode& node = nodes[i - begin];
            node.y = n.y;
            node.z = n.z;
            node.thermalType = n.thermalType;
            node.hydraulicStepValue = n.hydraulicValue;
            // The status table belongs to a run and may be shorter than the node table or
            // released; a node without a status counts as not free.
            node.waterFree = i < statuses && store.waterStatus[i] == EquationStatus::Free;
            node.head = store.waterStates[i].head;
            node.previousHead = store.waterStates[i].previousStepHead;
            node.temperature = store.heatStates[i].temperature;
            node.previousTemperature = store.heatStates[i].previousStepTemperature;
        }
        return static_cast<long>(end - begin);
    }
    int MaterialCount() const override { return static_cast<int>(S().materials.Count()); }
    bool ReadMaterial(int number, SoilMaterial& material) const override {
        const SolverMaterial* m = RecordAt(S().materials, number - 1L);
        if (!m) return false;
        // The values are matched by position, so their order must follow the declaration of
        // SoilMaterial.
        material =
            SoilMaterial{m->conductivityFunction, m->waterContentFunction,        m->conductivityRatio,
                         m->conductivityAngle,    m->thermalConductivityFunction, m->heatCapacityFunction};
        return true;
    }
    // Hands out the store's own points without copying; they must not be used after the function's
    // points are released. False means the number is outside the table, while a listed function
    // without points gives true with a count of 0.
    bool ViewFunctionPoints(SoilFunctionKind kind, int number, const SolverCurvePoint*& points,
                            int& count) const override {
        const RecordTable<SolverFunction>& table = kind == SoilFunctionKind::Conductivity ? S().kFunctions
                                                   : kind == SoilFunctionKind::ThermalConductivity
                                                       ? S().tkFunctions
                                                   : kind == SoilFunctionKind::Modifier ? S().mFunctions
                                                                                        : S().tsFunctions;
        const SolverFunction* function = FunctionOf(table, number);
        if (function == nullptr) return false;
        // The count is forced to 0 when there is no block, so that a caller looping over it never
        // touches the null pointer.
        count = function->points ? function->pointCount : 0;
        points = function->points;
        return true;
    }
    // Only `function` is filled; the caller's `points` vector is left as it was.
    bool ReadWaterContentFunction(int number, WaterContentFunctionView<SolverCurvePoint>& function,
                                  std::vector<SolverCurvePoint>& points) const override {
        const SolverFunction* stored = FunctionOf(S().sFunctions, number);
        if (stored == nullptr) return false;
        // The store's own points, which stay as they are while a run reads them: a copy per
        // integration point would cost more than the point's evaluation.
        function = SolverWaterContentView(*stored);
        return true;
    }
    // Built at each call from the store, in storage of the calling thread: the calculation thread and
    // the user interface may both ask.
    const SoilSettings& Settings() const override {
        // The returned reference is to this thread's single copy, which the next call on the same
        // thread overwrites. A caller comparing two states has to copy the first.
        thread_local SoilSettings settings;
        settings = SolverSoilSettings();
        return settings;
    }
    SoilRunState& RunState() override { return SolverRun().soil; }
    GaussPointTables& GaussTables() override { return S().gaussTables; }
    // The leading :: reaches the free function; without it the method would call itself without
    // end.
    bool IsComputing() const override { return ::IsComputing(); }
    void AppendIterationLine(const char* text) override { SendIterationLine(text); }

    // --- CEquationModel -----------------------------------------------------------------------
    int NodeCount() const override { return static_cast<int>(S().nodes.Count()); }
    // `node` counts from 0. A node outside the table, or a table not allocated yet, reads as
    // NoEquation.
    EquationStatus GetEquationStatus(int node, EquationField field) const override {
        const EquationStatus* status = RecordAt(StatusTable(field), node);
        return status ? *status : EquationStatus::NoEquation;
    }
    const EquationStatus* EquationStatusTable(EquationField field) const override {
        const RecordTable<EquationStatus>& table = StatusTable(field);
        // Null unless there is a status for every node, so a caller may index by node without
        // further checks. The allocation test covers a model with no nodes, where a released table
        // would pass the comparison 0 >= 0.
        return table.Count() >= S().nodes.Count() && table.IsAllocated() ? table.Data() : nullptr;
    }
    const double* NodalFluxTable(EquationField field) const override { return FluxBlock(field); }
    NodeEquations* NodeEquationTable() override {
        return S().nodeEquations.Count() >= S().nodes.Count() && S().nodeEquations.IsAllocated()
                   ? S().nodeEquations.Data()
                   : nullptr;
    }
    double NodalFlux(int node, EquationField field) const override {
        // Same block layout as FluxBlock: with 100 nodes, field value 1 and node 7 give entry 107.
        // A negative node wraps round in the cast, which is harmless because it is rejected before
        // the entry is read.
        const std::size_t at =
            static_cast<std::size_t>(field) * S().nodes.Count() + static_cast<std::size_t>(node);
        return node >= 0 && at < S().nodalFlux.Count() ? S().nodalFlux[at] : 0.0;
    }
    // An element index outside the table is ignored without notice.
    void SetElementEquationCount(int element, int count) override {
        if (SolverElement* e = RecordAt(S().elements, element)) e->equationCount = count;
    }
    CSparseSystem* WaterHeatSystem() override { return SolverRun().waterHeatSystem; }

    // --- CAssemblyModel and CBoundaryModel ----------------------------------------------------
    bool ReadElementThickness(long element, double& thickness) const override {
        const SolverElement* e = RecordAt(S().elements, element);
        if (!e) return false;
        thickness = e->thickness;
        return true;
    }
    double ThermalStepValue(int node) const override {
        const SolverNode* n = RecordAt(S().nodes, node);
        return n ? n->thermalValue : 0.0;
    }
    bool ReadStepValues(double* water, double* heat, int nodes) const override {
        const RecordTable<SolverNode>& table = S().nodes;
        // The count must match exactly, because the loop writes one value per stored node into
        // both arrays: a smaller array would be overrun and a larger one left partly unset. The
        // sign is tested first, since a negative count would turn into a huge unsigned one.
        if (nodes < 0 || static_cast<std::size_t>(nodes) != table.Count()) return false;
        for (std::size_t i = 0; i < table.Count(); ++i) {
            water[i] = table[i].hydraulicValue;
            heat[i] = table[i].thermalValue;
        }
        return true;
    }
    // The same block as NodalFluxTable gives, but writable, so what is stored here is seen by the
    // next NodalFlux call.
    double* NodalFluxBlock(EquationField field) override { return FluxBlock(field); }
    // Reads transientWork, which is laid out like nodalFlux: one block of a double per node for
    // each field. Until that table is allocated the result is 0.
    double PreviousNodalFlux(int node, EquationField field) const override {
        const std::size_t at =
            static_cast<std::size_t>(field) * S().nodes.Count() + static_cast<std::size_t>(node);
        return node >= 0 && at < S().transientWork.Count() ? S().transientWork[at] : 0.0;
    }
    bool ReadTimeIncrement(int step, double& increment) const override {
        double elapsed = 0.0;
        return ReadTimeStep(step, increment, elapsed);
    }
    // Shared by ReadTimeIncrement and ReadElapsedTime, each of which drops the value it does not
    // need. Step 1 is record 0, so step 0 gives false and leaves both outputs unchanged.
    static bool ReadTimeStep(int number, double& increment, double& elapsedTime) {
        const SolverTimeStep* step = RecordAt(S().timeSteps, number - 1L);
        if (!step) return false;
        increment = step->increment;
        elapsedTime = step->elapsedTime;
        return true;
    }
    double TimeWeightingFactor() const override { return S().analysis.transientWeight; }

    // --- CBoundaryModel -----------------------------------------------------------------------
    bool ReadBoundaryNode(long number, BoundaryNode& node) const override {
        return ReadBoundaryNodes(number, 1, &node) == 1;
    }
    long ReadBoundaryNodes(long first, long count, BoundaryNode* nodes) const override {
        const RecordTable<SolverNode>& table = S().nodes;
        const long stored = static_cast<long>(table.Count());
        if (first < 1 || first > stored || count <= 0) return 0;
        const long available = std::min(count, stored - (first - 1));
        // Taking this address is valid because the range test above has shown that the record
        // exists; the loop then steps through the contiguous records.
        const SolverNode* n = &table[static_cast<std::size_t>(first - 1)];
        for (long k = 0; k < available; ++k)
            MirrorBoundaryFields(nodes[k], n[k], [](auto& to, const auto& from) { to = from; });
        return available;
    }
    bool WriteBoundaryNode(long number, const BoundaryNode& node) override {
        SolverNode* n = RecordAt(S().nodes, number - 1);
        if (!n) return false;
        // Every mirrored field is overwritten, not just the changed ones. A caller that wants to
        // alter one field must first read the node, change it and write the whole back.
        MirrorBoundaryFields(node, *n, [](const auto& from, auto& to) { to = from; });
        return true;
    }
    void SetEquationStatus(int node, EquationField field, EquationStatus status) override {
        if (EquationStatus* s = RecordAt(StatusTable(field), node)) *s = status;
    }
    bool ReadCumulativeVolume(long number, double& volume) const override {
        std::size_t i = 0;
        // The node table and the water states are checked separately, as their counts need not
        // agree.
        if (!NodeIndex(number, i) || i >= S().waterStates.Count()) return false;
        volume = S().waterStates[i].cumulativeVolume;
        return true;
    }
    int BoundaryFunctionCount() const override { return static_cast<int>(S().bFunctions.Count()); }
    bool ReadBoundaryFunction(int number, BoundaryFunctionHeader& header,
                              std::vector<SolverCurvePoint>& points) const override {
        const SolverBoundaryFunction* f = RecordAt(S().bFunctions, number - 1L);
        if (!f) return false;
        header.cyclic = f->cyclic;
        // Only curve type 1 is a step function; any other code is passed on as 0.
        header.stepFunction = f->curveType == 1 ? 1 : 0;
        header.period = f->period;
        // Gives back what SetAccumulatedVolume stored in the function's currentValue, so the
        // volume carries over from one call to the next.
        header.accumulatedVolume = f->currentValue;
        const int count = f->points ? f->pointCount : 0;
        // Unlike the soil functions, these points are copied, so the caller's vector stays valid
        // on its own. A function without a block gives an empty vector and still returns true.
        points.assign(f->points, f->points + count);
        return true;
    }
    bool SetAccumulatedVolume(int number, double volume) override {
        SolverBoundaryFunction* f = RecordAt(S().bFunctions, number - 1L);
        if (!f) return false;
        f->currentValue = volume;
        return true;
    }
    long EdgeCount(EdgeList list) const override { return static_cast<long>(Edges(list).Count()); }
    bool ReadEdge(EdgeList list, long index, BoundaryEdge& edge) const override {
        const SolverEdgeFlux* e = RecordAt(Edges(list), index);
        if (!e) return false;
        // Matched by position: the order must follow the declaration of BoundaryEdge, which is not
        // the field order of SolverEdgeFlux.
        edge = BoundaryEdge{e->node1,    e->side,     e->node2,    e->element1,
                            e->element2, e->function, e->modifier, e->unitFlux};
        return true;
    }
    bool SetEdgeMidsideNode(EdgeList list, long index, int node) override {
        SolverEdgeFlux* e = RecordAt(Edges(list), index);
        if (!e) return false;
        e->side = node;
        return true;
    }
    int WaterTablePointCount() const override {
        // The smaller of the stored count and the table's own. The count is raised to 0 before the
        // cast, since -1 would become a huge unsigned number and let the whole table through. With
        // 5 records and a count of 3 the result is 3.
        return static_cast<int>(std::min<std::size_t>(
            S().waterTable.Count(), static_cast<std::size_t>(std::max(S().waterTablePointCount, 0))));
    }
    bool ReadWaterTablePoint(int index, double& x, double& elevation) const override {
        if (index >= WaterTablePointCount()) return false;  // the table may hold more than its count
        // The test above stops only indices that are too large; negative ones are caught here.
        const WaterTablePoint* point = RecordAt(S().waterTable, index);
        if (!point) return false;
        x = point->x;
        elevation = point->y;
        return true;
    }
    int ClimateNodeCount() const override {
        // Limited in the same way as the water-table points: records beyond climateNodeCount are
        // not reported, and a negative count reads as 0.
        return static_cast<int>(std::min<std::size_t>(
            S().climateNodes.Count(), static_cast<std::size_t>(std::max(S().climateNodeCount, 0))));
    }
    bool SetClimateContributingLength(int index, double length) override {
        // Both ends are tested because the record below is addressed directly and not through
        // RecordAt.
        if (index < 0 || index >= ClimateNodeCount()) return false;
        S().climateNodes[static_cast<std::size_t>(index)].surface[kContributingLength] = length;
        return true;
    }
    bool ReadElapsedTime(int step, double& elapsedTime) const override {
        double increment = 0.0;
        return ReadTimeStep(step, increment, elapsedTime);
    }
    const BoundaryOptions& Options() const override {
        // One copy per thread, refilled at each call, so a reference kept from an earlier call
        // shows the newer values.
        thread_local BoundaryOptions options;
        // A stored zero is handed out as 1.0, so the numerics never get a zero reference
        // concentration. The relative density below has no such substitute and passes as stored.
        options.referenceConcentration = S().density[0] != 0.0 ? S().density[0] : 1.0;
        options.relativeDensity = S().density[1];
        options.runoff = S().runoff;
        options.vegetation = S().analysis.includeVegetation;
        return options;
    }

private:
    // Thermal edges are kept in the table named spareEdges. Any list other than gas or thermal
    // means the water edges.
    static RecordTable<SolverEdgeFlux>& Edges(EdgeList list) {
        switch (list) {
            case EdgeList::Gas:
                return S().gasEdges;
            case EdgeList::Thermal:
                return S().spareEdges;
            default:
                return S().waterEdges;
        }
    }
};

// Built on the first call and kept until the program ends, so its address is stable;
// RemoveSolverModelViews relies on that to recognise its own installation.
CSolverModelViews& Views() {
    static CSolverModelViews views;
    return views;
}

}  // namespace

// Builds a fresh copy from the store and the run state, so a later change to either shows up only
// in the next call.
SoilSettings SolverSoilSettings() {
    const SolverModelStore& store = S();
    SoilSettings s;
    // The codes are cast without a check, so the enumerators must keep the numbers the data file
    // uses.
    s.analysisType = static_cast<AnalysisType>(store.analysis.analysisType);
    s.analysisView = static_cast<AnalysisView>(store.analysis.analysisView);
    // The length unit decides first: feet gives the Btu system whatever the time unit. In metres,
    // days give kilojoules per day and any other time unit gives joules per second.
    s.unitSystem = store.units.lengthUnit == kFeetLengthUnit ? AnalysisUnitSystem::BtuHrftF
                   : store.units.timeUnit == kDaysTimeUnit   ? AnalysisUnitSystem::KilojoulesDayMetre
                                                             : AnalysisUnitSystem::JoulesSecondMetre;
    s.timeUnitCode = store.units.timeUnit;
    s.unitWeightOfWater = store.analysis.unitWeightOfWater;
    s.phaseChangeTemperature = store.analysis.phaseChangeTemperature;
    s.latentHeatOfWater = store.analysis.latentHeatOfWater;
    s.maximumSuction = store.units.maximumSuction;
    // This setting comes from the run's state and not from the data file, so it can differ between
    // two runs of the same model.
    s.initialConditionSource = SolverRun().initialFiles == InitialConditionFileSet::HeadAndK ? 2 : 0;
    s.maximumLogConductivityChange = store.convergence.maximumKChange;
    s.coverLayerCount = store.coverLayerCount;
    s.includeGroundFreezing = store.analysis.includeGroundFreezing != 0;
    s.gaussRegionsPerIteration = store.analysis.gaussRegionsPerIteration;
    return s;
}

// The same object goes into all four model slots, each taking the base it needs. Vegetation,
// climate and gas have views of their own, installed here too so that the whole set comes and goes
// together.
void InstallSolverModelViews() {
    CSolverModelViews& views = Views();
    InstallSoilModel(&views);
    InstallEquationModel(&views);
    InstallAssemblyModel(&views);
    InstallBoundaryModel(&views);
    InstallVegetationViews();
    InstallClimateViews();
    InstallGasViews();
}

void RemoveSolverModelViews() {
    CSolverModelViews& views = Views();
    // A slot is cleared only if it still points to this object, so a model that something else
    // installed since then stays in place. That also makes a second removal harmless for these
    // four slots.
    if (CurrentSoilModel() == &views) InstallSoilModel(nullptr);
    if (CurrentEquationModel() == &views) InstallEquationModel(nullptr);
    if (CurrentAssemblyModel() == &views) InstallAssemblyModel(nullptr);
    if (CurrentBoundaryModel() == &views) InstallBoundaryModel(nullptr);
    RemoveVegetationViews();
    RemoveClimateViews();
    RemoveGasViews();
}
