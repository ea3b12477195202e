/*
 * Recovers nodal flows from a solved state, adds up stored water, and carries integration-point
 * values to the nodes. ComputeNodalFluxes multiplies the element matrices by the nodal pressures,
 * temperatures and elevations and sums the rows into the store's flux tables, first for the
 * boundary and then once per cover layer. AccumulateStorageChange adds a step's storage to the
 * running water balance, using the same element storage as the fluxes. AverageGaussValuesToNodes
 * extrapolates within each active element and averages where elements meet. Heads, temperatures
 * and the current step must already be in the store.
 */
#include "solver/NodalFluxes.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

#include "framework/MessageBox.h"
#include "numerics/assembly/ElementMatrices.h"
#include "numerics/assembly/NodalWaterStorage.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "numerics/coupling/DensityBodyForce.h"
#include "numerics/elements/Extrapolation.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/gas/GasTransfer.h"
#include "solver/GasRun.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr int kSlots = 8;
constexpr std::int32_t kRootUptakeThermalType = 8;
constexpr int kStorageTerm = 5;  // Precip, Runoff, BCFluxes, SurfEvap, PlantTrans, Storage, Balance

// An element without a conductivity function is inactive and takes no part in any sum here.
bool HasConductivityFunction(const SolverModelStore& store, const SolverElement& element) {
    const SolverMaterial* material = store.materials.ByNumber(element.material);
    return material != nullptr && element.material <= static_cast<int>(store.materials.Count()) &&
           material->conductivityFunction != 0;
}

// Null for the 0 of an unused slot as well as for a number beyond the table, so callers can loop
// over all eight slots of a triangle or quadrilateral.
const SolverNode* NodeOf(const SolverModelStore& store, std::int32_t number) {
    return number >= 1 && static_cast<std::size_t>(number) <= store.nodes.Count() ? &store.nodes[number - 1]
                                                                                  : nullptr;
}

// Whether pass `layer` (0 the boundary pass) takes the element.
bool TakesElement(const SolverModelStore& store, const SolverElement& element, int layer) {
    // One matching node is enough to take the whole element, because its matrices couple all its
    // nodes. Which of them receive a flux is decided again, node by node, in ComputeNodalFluxes.
    if (!HasConductivityFunction(store, element)) return false;
    if (layer > 0 && element.coverLayer != layer) return false;
    for (int k = 0; k < kSlots; ++k) {
        const SolverNode* node = NodeOf(store, element.nodes[k]);
        if (node == nullptr) continue;
        if (layer == 0) {
            // A climate node without a hydraulic condition still brings its elements in, through
            // the concentration gas type that ReadNodeSection gives it.
            if ((node->gasType != 0 || node->hydraulicType > 0) &&
                node->thermalType != kRootUptakeThermalType)
                return true;
        } else if (node->coverLayerCode == layer && node->reviewFlag == 0) {
            return true;
        }
    }
    return false;
}

// Whether every node of the element holds, bit for bit, the head it began the step with: its water
// contents now and at the step's start then come from the very same pressures, and it stores nothing.
bool HeadsAsTheStepBegan(const SolverModelStore& store, const SolverElement& element) {
    for (int k = 0; k < kSlots; ++k) {
        if (NodeOf(store, element.nodes[k]) == nullptr) continue;
        const std::size_t i = static_cast<std::size_t>(element.nodes[k] - 1);
        if (i >= store.waterStates.Count()) return false;
        const WaterNodeState& state = store.waterStates[i];
        // A non-finite head counts as changed even when both bit patterns agree, so the element is
        // still computed and the bad value is not hidden as zero storage.
        if (!std::isfinite(state.head) ||
            std::bit_cast<std::uint64_t>(state.head) != std::bit_cast<std::uint64_t>(state.previousStepHead))
            return false;
    }
    return true;
}

// The time increment of the current step; 0 in a steady analysis or outside the table.
double StepIncrement(const SolverModelStore& store) {
    const int step = store.currentStep;
    if (step < 1 || static_cast<std::size_t>(step) > store.timeSteps.Count()) return 0.0;
    return store.timeSteps[static_cast<std::size_t>(step - 1)].increment;
}

bool IsTimeStepping(const SolverModelStore& store) {
    const int type = store.analysis.analysisType;
    return type >= 2 && type <= 4;
}

}  // namespace

// With `asComputed` false a steady analysis ends with its water fluxes cleared; in a time-stepping
// one the flag changes nothing. Returns 1, or 0 when an element calculation fails, leaving the
// tables partly summed.
int ComputeNodalFluxes(bool asComputed) {
    SolverModelStore& store = SolverStore();
    const std::size_t nodes = store.nodes.Count();
    // The flux table holds three blocks of one value per node. With 100 nodes the water fluxes are
    // entries 0 to 99 and the gas fluxes 200 to 299; the block between is only zeroed here.
    if (store.nodalFlux.Count() < 3 * nodes || store.coverFlux.Count() < nodes)
        return ShowStringMessage(SolverMessageOwner(), kCannotAccessMemoryMessage);
    double* waterFlux = store.nodalFlux.Data();
    double* gasFlux = waterFlux + 2 * nodes;
    const bool gas = GasTransferIsOn();
    for (std::size_t i = 0; i < 3 * nodes; ++i) store.nodalFlux[i] = 0.0;
    for (std::size_t i = 0; i < nodes; ++i) {
        double* cover = store.coverFlux[i].values;
        // Only the four slots summed below are reset; the others keep what they held.
        cover[0] = cover[1] = cover[2] = cover[6] = 0.0;
    }

    const bool timeStepping = IsTimeStepping(store);
    const double dt = StepIncrement(store);
    // Pass 0 is the boundary, and each cover layer then has its own pass: 3 layers give 4 passes.
    for (int layer = 0; layer <= store.coverLayerCount; ++layer) {
        for (std::size_t e = 0; e < store.elements.Count(); ++e) {
            const SolverElement& element = store.elements[e];
            if (!TakesElement(store, element, layer)) continue;
            double Kv[8][8], Mw[8][8], Dv[8][8], Kg[8][8], Kh[8][8], Sh[8][8], Dt[8][8];
            if (!ComputeWaterHeatElementMatrices(static_cast<long>(e), Kv, Mw, Dv, Kg, nullptr, Kh, Sh, Dt))
                return 0;
            // The gas flowing into the element's nodes.
            double qG[kSlots] = {};
            if (gas && !ComputeGasElementFluxes(static_cast<long>(e), qG)) return 0;

            // The water the nodes stored over the step, as the equations lumped it.
            NodalWaterStorage storage{};
            // Without a time increment the storage stays zero, and the same condition guards the
            // division by dt below.
            if (timeStepping && dt != 0.0 && !ComputeNodalWaterStorage(static_cast<long>(e), storage))
                return 0;
            // Unused slots keep 0 and so add nothing to the matrix products.
            double p[kSlots] = {}, T[kSlots] = {}, y[kSlots] = {};
            for (int k = 0; k < kSlots; ++k) {
                const std::int32_t n = element.nodes[k];
                if (NodeOf(store, n) == nullptr) continue;
                const std::size_t i = static_cast<std::size_t>(n - 1);
                p[k] = HeadToPressure(n - 1, store.waterStates[i].head);
                T[k] = store.heatStates[i].temperature;
                y[k] = store.nodes[i].y;
            }

            for (int j = 0; j < kSlots; ++j) {
                const std::int32_t n = element.nodes[j];
                const SolverNode* node = NodeOf(store, n);
                if (node == nullptr) continue;
                // Turns the amount stored over the step into a rate: 0.002 stored in an increment
                // of 10 gives 0.0002.
                const double s = timeStepping && dt != 0.0 ? StoredOverStep(storage, j) / dt : 0.0;
                double g = 0.0, kvp = 0.0, dvp = 0.0, dtT = 0.0;
                for (int k = 0; k < kSlots; ++k) {
                    g += Kg[j][k] * y[k];
                    kvp += Kv[j][k] * p[k];
                    dvp += Dv[j][k] * p[k];
                    dtT += Dt[j][k] * T[k];
                }
                // The part driven through Dv is taken out of the liquid flow and given to the
                // vapour flow, so it cancels in the total. With s = 0.1, g = 1, kvp = 2, dvp = 0.3
                // and dtT = 0.2, qL is 2.8, qV is 0.5 and qT is 3.3.
                const double qL = s + g + kvp - dvp;
                const double qV = dtT + dvp;
                const double qT = qL + qV;

                const std::size_t i = static_cast<std::size_t>(n - 1);
                double* cover = store.coverFlux[i].values;
                if (layer == 0) {
                    // Interior nodes of a boundary element collect an incomplete sum here, since
                    // their other elements may not be taken. The closing loop clears the water
                    // part for nodes without a condition or cover code.
                    if (node->thermalType != kRootUptakeThermalType) {
                        waterFlux[i] += qT;
                        cover[0] += qL;
                        cover[1] += qV;
                        cover[2] += qT;
                    }
                    if (gas && node->gasType != 0) {
                        gasFlux[i] += qG[j];
                        cover[6] += qG[j];
                    }
                } else if (node->coverLayerCode == layer) {
                    if (node->thermalType == kRootUptakeThermalType) {
                        // Each element adds a quarter of the node's value, so four elements
                        // meeting at the node add it once in full: -0.4 arrives as four times
                        // -0.1. It goes to the liquid and total flow, not to the vapour.
                        const double quarter = 0.25 * node->hydraulicValue;
                        cover[0] += qL + quarter;
                        cover[1] += qV;
                        cover[2] += qT + quarter;
                    } else if (node->hydraulicType == 0) {
                        cover[0] += qL;
                        cover[1] += qV;
                        cover[2] += qT;
                    }
                    // A flux condition of the layer's base node, shared like the root uptake above.
                    if (gas) cover[6] += qG[j] + (node->gasType > 1 ? 0.25 * node->gasValue : 0.0);
                }
            }
        }
    }

    // The solute's body force of a transport-coupled run is a load, not a flow across the boundary.
    if (const DensityCoupling* coupling = CurrentDensityCoupling();
        coupling && coupling->loadIncrement != 0.0)
        for (std::size_t i = 0; i < nodes && i < coupling->loads.size(); ++i)
            waterFlux[i] -= coupling->loads[i] / coupling->loadIncrement;
    // Fluxes belong to prescribed heads, applied fluxes, climate nodes (whose flux the water balance
    // takes as their infiltration) and cover nodes only.
    for (std::size_t i = 0; i < nodes; ++i) {
        const SolverNode& node = store.nodes[i];
        // The status tells a prescribed head of 0, whose flux is a result and is kept, from an
        // applied flux of 0, where the sum is only a residual and is cleared.
        const bool free = i < store.waterStatus.Count() && store.waterStatus[i] == EquationStatus::Free;
        const bool steadyClear = !asComputed && !timeStepping;
        if (steadyClear || (node.coverLayerCode < 1 && node.thermalType != kClimateNodeThermalType &&
                            (node.hydraulicType == 0 || (free && std::fabs(node.hydraulicValue) < 1e-30)))) {
            // Only the water values are cleared; the gas flux and its cover slot stay as summed.
            waterFlux[i] = 0.0;
            double* cover = store.coverFlux[i].values;
            cover[0] = cover[1] = cover[2] = 0.0;
        }
    }
    return 1;
}

// Adds to a running total, so it belongs once in each completed step; a second call would count
// the same storage twice. A steady analysis returns 1 with nothing added.
int AccumulateStorageChange() {
    SolverModelStore& store = SolverStore();
    if (!IsTimeStepping(store)) return 1;
    double sum = 0.0;
    for (std::size_t e = 0; e < store.elements.Count(); ++e) {
        const SolverElement& element = store.elements[e];
        if (!HasConductivityFunction(store, element) || HeadsAsTheStepBegan(store, element)) continue;
        NodalWaterStorage storage;
        // The sum is still local at this point, so a failure leaves the water balance as it was.
        if (!ComputeNodalWaterStorage(static_cast<long>(e), storage)) return 0;
        for (int k = 0; k < kSlots; ++k)
            if (NodeOf(store, element.nodes[k]) != nullptr) sum += StoredOverStep(storage, k);
    }
    store.waterBalance.values[kStorageTerm] += sum;
    return 1;
}

// Elements count equally whatever their size: 10 from one and 14 from another give a node 12.
// `nodeValues` needs room for one value per node.
int AverageGaussValuesToNodes(const double* pointValues, double* nodeValues) {
    SolverModelStore& store = SolverStore();
    const std::size_t nodes = store.nodes.Count();
    std::vector<int> count;
    std::vector<double> sum;
    try {
        count.assign(nodes, 0);
        sum.assign(nodes, 0.0);
    } catch (const std::exception&) {
        return ShowSolverMemoryMessage();
    }
    // Gives the position in `pointValues` where each element's integration points begin.
    const pellora::RecordTable<int>& offsets = store.gaussTables.waterOffsets;
    for (std::size_t e = 0; e < store.elements.Count(); ++e) {
        const SolverElement& element = store.elements[e];
        if (!HasConductivityFunction(store, element) || e >= offsets.Count()) continue;
        const int n = element.pointCount;
        double values[kSlots] = {};
        for (int k = 0; k < n && k < kSlots; ++k) values[k] = pointValues[offsets[e] + k];
        double out[kSlots] = {};
        // ReadElementSection allows 1 or 3 points for triangles and 4 or 9 for quadrilaterals, so
        // the count also tells the shape. Both calls take the element number from 1, whereas the
        // matrix and storage calls above take the index from 0.
        if (n < 4)
            ExtrapolateGaussValues(static_cast<long>(e + 1), values, out);
        else
            ExtrapolateQuadGaussValues(static_cast<long>(e + 1), values, out);
        for (int k = 0; k < kSlots; ++k) {
            const std::int32_t node = element.nodes[k];
            if (NodeOf(store, node) == nullptr) continue;
            const std::size_t i = static_cast<std::size_t>(node - 1);
            if (i < store.waterStatus.Count() && store.waterStatus[i] == EquationStatus::NoEquation) continue;
            sum[i] += out[k];
            ++count[i];
        }
    }
    // A node no active element reached keeps the value the caller had there, which also avoids
    // dividing by a count of 0.
    for (std::size_t i = 0; i < nodes; ++i)
        if (count[i] != 0) nodeValues[i] = sum[i] / count[i];
    return 1;
}
