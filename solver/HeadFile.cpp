/*
 * Writes two text tables for the current step: one row per node with heads, fluxes and
 * concentrations, and one row per Gauss point with material properties. Both functions create the
 * file, write a header and then rows until one fails, and return what closing the file reports.
 * Values whose table is too short are written as 0, so the columns stay the same whichever tables
 * are filled.
 */
#include "solver/HeadFile.h"

#include "solver/ResultFiles.h"
#include "solver/RunMessages.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr char kHeadTitles[] =
    "Node#    Head           Flux(Q)        Sum_Volume      Temp       Concentration   OxFlux";
constexpr int kHeadRule = 89;

constexpr char kMaterialTitles[] =
    " Elem#  Pnt#   WatPressure     Conductivity    Slope of W/C    WaterContent    IceContent      "
    "VapPressure     OxDiffCoeff";
constexpr int kMaterialRule = 123;

// A value of a GaussPointState table, or 0 when the table does not reach it.
double GaussValue(const pellora::RecordTable<double>& table, long entry) {
    // The sign is tested before the cast, because a negative entry would turn into a very large
    // index.
    return entry >= 0 && static_cast<std::size_t>(entry) < table.Count()
               ? table[static_cast<std::size_t>(entry)]
               : 0.0;
}

// Gives 0 for an element beyond the offsets; if the value table is empty as well, GaussValue then
// supplies 0.
int OffsetOf(const pellora::RecordTable<int>& offsets, std::size_t element) {
    return element < offsets.Count() ? offsets[element] : 0;
}

}  // namespace

int WriteHeadFile() {
    SolverModelStore& store = SolverStore();
    const int step = store.currentStep;
    CResultFile file;
    if (!file.Create(ResultFileName(store.resultBase, ".qh", step), kCannotOpenHeadFileMessage)) return 0;
    // Once the file has been created, a failed write still goes through Close, whose result is
    // returned.
    if (!file.Header(step, StepElapsedTime(step), kHeadTitles, kHeadRule))
        return file.Close(kCannotCloseHeadFileMessage);

    const std::size_t nodes = store.nodes.Count();
    const std::size_t fluxes = store.nodalFlux.Count();
    for (std::size_t i = 0; i < nodes; ++i) {
        const WaterNodeState water = i < store.waterStates.Count() ? store.waterStates[i] : WaterNodeState{};
        const double temperature = i < store.heatStates.Count() ? store.heatStates[i].temperature : 0.0;
        const double concentration = i < store.gasStates.Count() ? store.gasStates[i].concentration : 0.0;
        const double waterFlux = i < fluxes ? store.nodalFlux[i] : 0.0;
        // The flux table holds consecutive blocks of one entry per node, with water in the first
        // and gas in the third. With 100 nodes, the gas flux of the first node is entry 200.
        const double gasFlux = 2 * nodes + i < fluxes ? store.nodalFlux[2 * nodes + i] : 0.0;
        if (!file.Format("%5d %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E", static_cast<int>(i + 1),
                         water.head, waterFlux, water.cumulativeVolume, temperature, concentration, gasFlux))
            break;
    }
    return file.Close(kCannotCloseHeadFileMessage);
}

int WriteMaterialPropertyFile() {
    SolverModelStore& store = SolverStore();
    const int step = store.currentStep;
    CResultFile file;
    if (!file.Create(ResultFileName(store.resultBase, ".qm", step), kCannotOpenMaterialFileMessage)) return 0;
    if (!file.Header(step, StepElapsedTime(step), kMaterialTitles, kMaterialRule))
        return file.Close(kCannotCloseMaterialFileMessage);

    const GaussPointTables& tables = store.gaussTables;
    bool written = true;
    for (std::size_t e = 0; e < store.elements.Count() && written; ++e) {
        // The water point count places the values of all three tables.
        const int n = store.elements[e].pointCount;
        // Each table has its own offsets, so the same element can start at a different place in
        // each of them.
        const int water = OffsetOf(tables.waterOffsets, e);
        const int heat = OffsetOf(tables.heatOffsets, e);
        const int gas = OffsetOf(tables.gasOffsets, e);
        // A failed row clears the flag, which ends both this loop and the one over the elements.
        for (int k = 0; k < n && written; ++k) {
            // The arguments follow the order of the titles, so the ice content from the heat table
            // stands between two water columns.
            written = file.Format(
                " %5d %5d %+15.6E %+15.6E %+15.6E %+15.6E %+15.6E %15.6E %15.6E", static_cast<int>(e + 1),
                k + 1, GaussValue(tables.water, GaussEntry(water, n, WaterBlock::ConductivityPressure, k)),
                GaussValue(tables.water, GaussEntry(water, n, WaterBlock::Conductivity, k)),
                GaussValue(tables.water, GaussEntry(water, n, WaterBlock::StorageSlope, k)),
                GaussValue(tables.water, GaussEntry(water, n, WaterBlock::WaterContent, k)),
                GaussValue(tables.heat, GaussEntry(heat, n, HeatBlock::IceContent, k)),
                GaussValue(tables.water, GaussEntry(water, n, WaterBlock::VapourPressure, k)),
                GaussValue(tables.gas, GaussEntry(gas, n, GasBlock::Diffusion, k)));
        }
    }
    return file.Close(kCannotCloseMaterialFileMessage);
}
