// The flows across the flux sections after a step and the flux file of a saved step.

#include <cstdio>

#include "framework/TextScan.h"
#include "numerics/assembly/ElementMatrices.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "numerics/coupling/DensityBodyForce.h"
#include "numerics/equations/EquationNumbering.h"
#include "solver/FluxSections.h"
#include "solver/ResultFiles.h"
#include "solver/RunMessages.h"
#include "solver/SolverModelStore.h"

namespace {

// Steps are numbered from 1. Outside the step table the increment is 0, which leaves out the
// storage term and adds nothing to the cumulative volume.
double StepIncrement(const SolverModelStore& store) {
    const int step = store.currentStep;
    if (step < 1 || static_cast<std::size_t>(step) > store.timeSteps.Count()) return 0.0;
    return store.timeSteps[static_cast<std::size_t>(step - 1)].increment;
}

// The material number must lie within the table and the material must have a conductivity
// function; otherwise the element carries no flow across a section.
bool IsActive(const SolverModelStore& store, const SolverElement& element) {
    const SolverMaterial* material = store.materials.ByNumber(element.material);
    return material != nullptr && element.material >= 1 &&
           element.material <= static_cast<int>(store.materials.Count()) && material->conductivityFunction != 0;
}

// Slots 4 to 7 hold the midside nodes, and one positive number among them is enough.
bool HasMidsideNodes(const SolverElement& element) {
    for (int k = 4; k < 8; ++k)
        if (element.nodes[k] > 0) return true;
    return false;
}

bool ValidNode(const SolverModelStore& store, std::int32_t n) {
    return n >= 1 && static_cast<std::size_t>(n) <= store.nodes.Count();
}

// The direction of a section's flow as its crossing rows show it, which is all a restart has to go by:
// the sum of their totals as written. Crossings that nearly cancel can show another direction than the
// section's exact total.
double ShownTotal(const FluxSectionResult& r) {
    // Each total is printed and scanned back, so 1.23456 counts as 1.2346. The format has to stay
    // the same as that of the total column in WriteFluxFile, or the sign chosen there could differ
    // from what the rows show.
    double shown = 0.0;
    for (int c = 0; c < r.crossingCount; ++c) {
        const FluxSectionCrossing& x = r.crossings[c];
        char text[32];
        double value = 0.0;
        std::snprintf(text, sizeof text, "%+15.4E", x.flow + x.storage + x.gravity);
        if (ScanText(text, "%lf", &value) == 1) shown += value;
    }
    return shown;
}

}  // namespace

// Recomputes every crossing from the current heads and temperatures, then sums the crossings into
// their section. The cumulative volume is added to rather than recomputed, so a second call within
// a step would count that step twice. Returns 0 as soon as an element's matrices fail, leaving
// later sections as they were.
int ComputeFluxSectionFluxes() {
    SolverModelStore& store = SolverStore();
    const double dt = StepIncrement(store);
    const double gammaW = store.analysis.unitWeightOfWater;
    // Analysis types outside 2 to 4 keep a storage of 0.
    const bool timeStepping = store.analysis.analysisType >= 2 && store.analysis.analysisType <= 4;
    for (std::size_t s = 0; s < store.fluxResults.Count(); ++s) {
        FluxSectionResult& result = store.fluxResults[s];
        for (int c = 0; c < result.crossingCount; ++c) {
            FluxSectionCrossing& crossing = result.crossings[c];
            // Zeroed before the checks below, so a skipped crossing reports 0 instead of the
            // previous step's values.
            crossing.flow = crossing.storage = crossing.gravity = 0.0;
            const std::size_t e = static_cast<std::size_t>(crossing.element - 1);
            // For an element number below 1 the unsigned index wraps round, but this test rejects
            // it before it is used.
            if (crossing.element < 1 || e >= store.elements.Count()) continue;
            const SolverElement& element = store.elements[e];
            if (!IsActive(store, element)) continue;
            double Kv[8][8], Mw[8][8], Dv[8][8], Kg[8][8], Kh[8][8], Sh[8][8], Dt[8][8];
            if (!ComputeWaterHeatElementMatrices(static_cast<long>(e), Kv, Mw, Dv, Kg, nullptr, Kh, Sh, Dt))
                return 0;
            // Has to come before the pair loops, which read Mw for the storage term.
            if (!HasMidsideNodes(element)) LumpStorageMatrix(Mw);
            double p[8] = {}, pn[8] = {}, T[8] = {}, y[8] = {};
            // Slots without a valid node keep zeros.
            for (int k = 0; k < 8; ++k) {
                const std::int32_t n = element.nodes[k];
                if (!ValidNode(store, n)) continue;
                const std::size_t i = static_cast<std::size_t>(n - 1);
                // HeadToPressure gets the index counted from 0, while the element's node numbers
                // count from 1.
                p[k] = HeadToPressure(n - 1, store.waterStates[i].head);
                pn[k] = HeadToPressure(n - 1, store.waterStates[i].previousStepHead);
                T[k] = store.heatStates[i].temperature;
                y[k] = store.nodes[i].y;
            }
            // The solute's buoyancy adds its share to the element's gravity term.
            const double weight = 1.0 + ElementDensityExcess(static_cast<long>(e));
            // A positive entry marks the local node as lying on that side of the section. Every
            // left node is paired with every right node: two on each side give four terms.
            for (int m = 0; m < 8; ++m) {
                if (crossing.leftNodes[m] <= 0) continue;
                for (int r = 0; r < 8; ++r) {
                    if (crossing.rightNodes[r] <= 0) continue;
                    // Each part depends on a difference between the two nodes, so equal pressures,
                    // temperatures or elevations add nothing through their term.
                    crossing.flow += Kv[m][r] * (p[m] - p[r]) + Dt[m][r] * (T[m] - T[r]) +
                                     weight * Kg[m][r] * (y[m] - y[r]);
                    // The change of the pair's mean pressure over the step. With pressures 30 and
                    // 10 now and 26 and 10 before, it is 20 - 18 = 2, which is then scaled by Mw /
                    // dt / gammaW. The test on dt prevents a division by zero.
                    if (timeStepping && dt != 0.0)
                        crossing.storage += ((p[m] + p[r]) / 2 - (pn[m] + pn[r]) / 2) * Mw[m][r] / dt / gammaW;
                }
            }
        }
        result.flow = result.storage = result.gravity = 0.0;
        for (int c = 0; c < result.crossingCount; ++c) {
            FluxSectionCrossing& crossing = result.crossings[c];
            // The sign is turned crossing by crossing, before summing, because crossings of one
            // section can flow in opposite directions. The turned value is stored, so the file's
            // rows show it too.
            if (crossing.flow > 0.0) crossing.storage = -crossing.storage;
            result.flow += crossing.flow;
            result.storage += crossing.storage;
            result.gravity += crossing.gravity;
        }
        // Signed, so a reversed flow reduces the volume. An increment of 10 with sums 2, 0.5 and 0
        // adds 25.
        result.cumulativeVolume += dt * (result.flow + result.storage + result.gravity);
    }
    return 1;
}

int WriteFluxFile() {
    const SolverModelStore& store = SolverStore();
    const int step = store.currentStep;
    CResultFile file;
    if (!file.Create(ResultFileName(store.resultBase, ".qf", step), kCannotOpenFluxFileMessage)) return 0;
    bool ok = file.Line(store.title) && file.Line(store.comments) &&
              file.Format(" DATESTAMP %-*s", 24, store.date.c_str()) &&
              file.Format(" TIMESTAMP %-*s", 24, store.timeText.c_str()) &&
              file.Format("%d   %+12.6E  = Step Number, Elapsed time", step, StepElapsedTime(step)) &&
              file.Line("  ") &&
              file.Line("Flux Summary Data:   Total       Seepage       Storage       Gravity    CumulativeVolume") &&
              file.Line(std::string(88, '=')) && file.Line("  ");
    for (std::size_t s = 0; ok && s < store.fluxResults.Count(); ++s) {
        const FluxSectionResult& r = store.fluxResults[s];
        double total = r.flow + r.storage + r.gravity, flow = r.flow, storage = r.storage, gravity = r.gravity;
        // The summary shows the size of the flow; the crossing rows keep their signs. The cumulative volume
        // is shown in the direction of the step's flow as the crossing rows show it, so that it is positive
        // while the flow keeps its direction and a restart can take it up with its sign.
        const double cumulative = ShownTotal(r) < 0.0 ? 0.0 - r.cumulativeVolume : r.cumulativeVolume;
        // All four copies turn together, so the parts still add up to the total: flow -3 and
        // storage 0.5 give total 2.5, flow 3 and storage -0.5. The stored results keep their signs
        // for the crossing rows below.
        if (total < 0.0) {
            // Subtracting from 0 keeps a zero term from showing as -0.
            total = 0.0 - total;
            flow = 0.0 - flow;
            storage = 0.0 - storage;
            gravity = 0.0 - gravity;
        }
        ok = file.Format("Section %5d :  %12.4E %13.4E %13.4E %13.4E %+13.4E", static_cast<int>(s + 1), total, flow,
                         storage, gravity, cumulative) &&
             file.Line("  ");
    }
    ok = ok && file.Line("Section  Element     Total       Seepage       Storage       Gravity") &&
         file.Line(std::string(71, '='));
    for (std::size_t s = 0; ok && s < store.fluxResults.Count(); ++s) {
        const FluxSectionResult& r = store.fluxResults[s];
        for (int c = 0; ok && c < r.crossingCount; ++c) {
            const FluxSectionCrossing& x = r.crossings[c];
            // The total is formed from the same sum and format that ShownTotal uses.
            ok = file.Format("%4d %8d %+15.4E %+13.4E %+13.4E %+13.4E ", static_cast<int>(s + 1), x.element,
                             x.flow + x.storage + x.gravity, x.flow, x.storage, x.gravity);
        }
    }
    return file.Close(kCannotCloseFluxFileMessage);
}
