/*
 * Writes the two text files of the step in store.currentStep from the node, cover-flux, climate
 * and balance tables of the solver store. Both start with the same stamp lines and carry `ok` from
 * line to line, so the first failed write stops the rest, and once the file is created both return
 * what Close reports. The cover-flux writer only reads the store, whereas the water-balance writer
 * also moves the climate nodes' interval fluxes into their cumulative ones, so a second call would
 * find the interval emptied.
 */
#include "solver/BalanceFiles.h"

#include "solver/ClimateNodeFields.h"
#include "solver/ResultFiles.h"
#include "solver/RunMessages.h"
#include "solver/SolverConstants.h"
#include "solver/SolverModelStore.h"

namespace {

// The titles stand in the order in which the row formats write their values, so a column changed
// in one has to change in the other.
constexpr char kLayerTitles[] =
    "Layer#             LFlux(Vol)     VFlux(Vol)     TotFlux(Vol)   SumLFlux(Vol)  SumVFlux(Vol) SumTotFlux(Vol) "
    "SumOxFlux(mass)";
constexpr char kNodeTitles[] =
    "Node#  LFlux(Vol)     VFlux(Vol)     TotFlux(Vol)   SumLFlux(Vol)  SumVFlux(Vol) SumTotFlux(Vol) SumOxFlux(mass)";
constexpr char kBalanceTitles[] =
    "    Precip    -    Runoff    -   BCFluxes   -  SurfEvap   -  PlantTrans   -   Storage    =   Balance ";
constexpr char kClimateTitles[] =
    "Node#     Net_Rad.       Precip         Runoff         Infil         PotEvap        ActEvap        ActTrans"
    "       SnowDepth      SnowWatEq.     SurfWater";

// The first lines of every result file: titles, stamps and the step line.
bool StampLines(CResultFile& file, const char* stepFormat, int step) {
    const SolverModelStore& store = SolverStore();
    return file.Line(store.title) && file.Line(store.comments) &&
           file.Format(" DATESTAMP %-*s", 24, store.date.c_str()) &&
           file.Format(" TIMESTAMP %-*s", 24, store.timeText.c_str()) &&
           file.Format(stepFormat, step, StepElapsedTime(step));
}

// The seven sums of a layer row over the nodes whose cover-layer code is `code`.
void LayerSums(int code, double sums[7]) {
    const SolverModelStore& store = SolverStore();
    for (int v = 0; v < 7; ++v) sums[v] = 0.0;
    // Stops at the shorter of the two tables, as coverFlux is indexed by node. A code that no node
    // carries gives seven zeros.
    for (std::size_t i = 0; i < store.nodes.Count() && i < store.coverFlux.Count(); ++i) {
        if (store.nodes[i].coverLayerCode != code) continue;
        const double* c = store.coverFlux[i].values;
        sums[0] += c[0];
        sums[1] += c[1];
        sums[3] += c[3];
        sums[4] += c[4];
        sums[6] += c[7];
    }
    // The totals come from the summed parts, not from the nodes' own entries 2 and 5: LFlux 2 and
    // 3 with VFlux 1 and -4 give sums 5 and -3 and a total of 2.
    sums[2] = sums[0] + sums[1];
    sums[5] = sums[3] + sums[4];
}

// A climate node's row: the seven quantities from `base` on, then snow and surface water.
bool ClimateRow(CResultFile& file, const ClimateNode& climate, int base, bool imperial) {
    const double* c = climate.surface;
    double v[10];
    // Only these seven move with `base`: 0 reads the interval values, kClimateCumulativeBase the
    // running sums. The snow and surface-water entries are read from fixed places whichever base
    // is given.
    for (int k = 0; k < 7; ++k) v[k] = c[base + k];
    v[7] = c[kSnowDepth] * kMillimetresPerMetre;
    v[8] = c[kSnowWaterEquivalent] * kMillimetresPerMetre;
    v[9] = c[kSurfaceWater];
    // Works on the copy in v, so the stored values keep their units. Snow is already in
    // millimetres here and can share the inch factor with the fluxes; net radiation has its own
    // factor, and surface water, v[9], is written as stored.
    if (imperial) {
        v[0] *= kImperialNetRadiation;
        for (int k = 1; k < 9; ++k) v[k] *= kInchesPerMillimetre;
    }
    return file.Format("%5d %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E",
                       climate.node, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
}

}  // namespace

int WriteCoverFluxFile() {
    const SolverModelStore& store = SolverStore();
    const int step = store.currentStep;
    CResultFile file;
    if (!file.Create(ResultFileName(store.resultBase, ".qcf", step), kCannotOpenCoverFluxFileMessage)) return 0;
    bool ok = StampLines(file, "%d   %+12.6E  = Step Number, Elapsed time", step) && file.Line("   ") &&
              file.Line("CUMULATIVE COVER LAYER VOLUMETRIC FLUXES") && file.Line(kLayerTitles) &&
              file.Line(std::string(125, '='));
    double s[7];
    for (int layer = 1; ok && layer <= store.coverLayerCount; ++layer) {
        LayerSums(layer, s);
        ok = file.Format("Layer %5d base: %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E ", layer, s[0], s[1],
                         s[2], s[3], s[4], s[5], s[6]);
    }
    if (ok) {
        LayerSums(kGroundSurfaceCoverCode, s);
        ok = file.Format("Ground Surface %1d: %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E", 0, s[0], s[1],
                         s[2], s[3], s[4], s[5], s[6]);
    }
    ok = ok && file.Line("   ") && file.Line(kNodeTitles) && file.Line(std::string(112, '='));
    for (std::size_t i = 0; ok && i < store.nodes.Count() && i < store.coverFlux.Count(); ++i) {
        const SolverNode& node = store.nodes[i];
        // A node gets a row for a positive cover code or for the climate thermal type. The number
        // written is i + 1, since node numbers start at 1 and the table at 0.
        if (node.coverLayerCode <= 0 && node.thermalType != kClimateNodeThermalType) continue;
        const double* c = store.coverFlux[i].values;
        ok = file.Format("%5d %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E ", static_cast<int>(i + 1), c[0],
                         c[1], c[2], c[3], c[4], c[5], c[7]);
    }
    return file.Close(kCannotCloseCoverFluxFileMessage);
}

int WriteWaterBalanceFile() {
    SolverModelStore& store = SolverStore();
    const int step = store.currentStep;
    const bool imperial = store.units.lengthUnit == kFeetLengthUnit;
    CResultFile file;
    if (!file.Create(ResultFileName(store.resultBase, ".QEF", step), kCannotOpenWaterBalanceFileMessage)) return 0;
    const double* t = store.waterBalance.values;
    bool ok = StampLines(file, "%d   %+12.5E  = Step Number, Elapsed time", step) && file.Line("    ") &&
              file.Line("WATER BALANCE DATA: CUMULATIVE VOLUMES FOR ENTIRE MESH") && file.Line(kBalanceTitles) &&
              file.Line(std::string(101, '=')) &&
              file.Format("%+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E %+14.6E", t[0], t[1], t[2], t[3], t[4], t[5],
                          t[6]) &&
              file.Line("    ") && file.Line("INTERVAL DATA FLUXES (mm or inches): COVER NODES") &&
              file.Line(kClimateTitles) && file.Line(std::string(155, '='));
    // Every climate node gets its row, also one switched to another thermal type for the step: the
    // results program matches the rows by node number.
    for (std::size_t k = 0; ok && k < store.climateNodes.Count(); ++k) {
        ClimateNode& climate = store.climateNodes[k];
        ok = ClimateRow(file, climate, 0, imperial);
        // Leaves this node's interval unmoved when its row failed; the nodes before it have been
        // moved already.
        if (!ok) break;
        for (int q = 0; q < kClimateIntervalCount; ++q) {
            // With 10 accumulated and 2 in the interval, the row above showed 2, the sum becomes
            // 12 and the next interval starts from 0.
            climate.surface[kClimateCumulativeBase + q] += climate.surface[q];
            climate.surface[q] = 0.0;
        }
    }
    ok = ok && file.Line("    ") && file.Line("CUMULATIVE DATA FLUXES (mm or inches): COVER NODES") &&
         file.Line(kClimateTitles) && file.Line(std::string(155, '='));
    // A separate pass after the sums are updated, so the cumulative rows include the interval just
    // written.
    for (std::size_t k = 0; ok && k < store.climateNodes.Count(); ++k)
        ok = ClimateRow(file, store.climateNodes[k], kClimateCumulativeBase, imperial);
    return file.Close(kCannotCloseWaterBalanceFileMessage);
}
