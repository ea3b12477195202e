#include "numerics/assembly/WaterHeatAssembly.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "framework/MessageBox.h"
#include "numerics/NumericsConstants.h"
#include "numerics/assembly/AssemblyMessages.h"
#include "numerics/assembly/AssemblyModel.h"
#include "numerics/assembly/ElementCarrier.h"
#include "numerics/assembly/ElementMatrices.h"
#include "numerics/assembly/ElementReuse.h"
#include "numerics/assembly/NodalWaterStorage.h"
#include "numerics/assembly/PairConductance.h"
#include "numerics/equations/EquationMessages.h"
#include "numerics/properties/SoilMessages.h"
#include "platform/core/Assert.h"

namespace {

constexpr int kSlots = 8;
constexpr int kCoupled = 16;  // water and heat of eight slots

// The views and tables one assembly works on.
struct Assembly {
    CSoilModel* soil = nullptr;
    CEquationModel* equations = nullptr;
    CAssemblyModel* model = nullptr;
    CSparseSystem* system = nullptr;  // the equation model's WaterHeatSystem
    NodeEquations* nodeEquations = nullptr;
    int nodeCount = 0;
    double* waterFlux = nullptr;  // NodalFluxTable water block
    double* heatFlux = nullptr;   // and heat block
    // Each node's water and heat status as the assembly began, read once rather than at every element.
    const EquationStatus* waterStatus = nullptr;
    const EquationStatus* heatStatus = nullptr;
    OwnerId owner = 0;
};

// Reads every node's statuses into buffers that this thread keeps from one assembly to the next. false
// without the memory.
bool ReadNodeStatuses(Assembly& a) {
    thread_local std::vector<EquationStatus> water, heat;
    try {
        water.resize(static_cast<std::size_t>(a.nodeCount));
        heat.resize(static_cast<std::size_t>(a.nodeCount));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const EquationStatus* waterTable = a.equations->EquationStatusTable(EquationField::Water);
    const EquationStatus* heatTable = a.equations->EquationStatusTable(EquationField::Heat);
    if (waterTable != nullptr && heatTable != nullptr) {
        std::copy_n(waterTable, a.nodeCount, water.begin());
        std::copy_n(heatTable, a.nodeCount, heat.begin());
    } else {
        for (int node = 0; node < a.nodeCount; ++node) {
            water[static_cast<std::size_t>(node)] =
                a.equations->GetEquationStatus(node, EquationField::Water);
            heat[static_cast<std::size_t>(node)] = a.equations->GetEquationStatus(node, EquationField::Heat);
        }
    }
    a.waterStatus = water.data();
    a.heatStatus = heat.data();
    return true;
}

// 1 when every view, the node tables and WaterHeatSystem are there; 0 after a message otherwise.
int OpenAssembly(Assembly& a) {
    a.soil = CurrentSoilModel();
    a.equations = CurrentEquationModel();
    a.model = CurrentAssemblyModel();
    a.owner = SoilMessageOwner();
    a.system = a.equations != nullptr ? a.equations->WaterHeatSystem() : nullptr;
    if (a.soil != nullptr && a.equations != nullptr && a.model != nullptr && a.system != nullptr) {
        a.nodeCount = a.equations->NodeCount();
        a.nodeEquations = a.equations->NodeEquationTable();
        a.waterFlux = a.model->NodalFluxBlock(EquationField::Water);
        a.heatFlux = a.model->NodalFluxBlock(EquationField::Heat);
        if (a.nodeCount == 0 ||
            (a.nodeEquations != nullptr && a.waterFlux != nullptr && a.heatFlux != nullptr)) {
            if (ReadNodeStatuses(a)) return 1;
            ShowStringMessage(a.owner, kMessageInsufficientMemory);
            return 0;
        }
    }
    ShowStringMessage(a.owner, kMessageEquationModelMissing);
    return 0;
}

EquationStatus WaterStatus(const Assembly& a, int node) {
    return a.waterStatus[node];
}
EquationStatus HeatStatus(const Assembly& a, int node) {
    return a.heatStatus[node];
}

// NodalFluxTable from the step's boundary values: a node with equations carries its hydraulic and
// thermal value (the flux of a Free node, the head or temperature of a Prescribed one), others 0.
int FillBoundaryValues(const Assembly& a) {
    if (a.model->ReadStepValues(a.waterFlux, a.heatFlux, a.nodeCount)) {
        for (int node = 0; node < a.nodeCount; ++node)
            if (WaterStatus(a, node) == EquationStatus::NoEquation)
                a.waterFlux[node] = a.heatFlux[node] = 0.0;
        return 1;
    }
    for (int node = 0; node < a.nodeCount; ++node) {
        a.waterFlux[node] = 0.0;
        a.heatFlux[node] = 0.0;
        if (WaterStatus(a, node) == EquationStatus::NoEquation) continue;
        SoilNode record{};
        if (!a.soil->ReadNode(node + 1L, record)) {
            ShowFormattedMessage(a.owner, kMessageNodeOutOfRange, node + 1);
            return 0;
        }
        a.waterFlux[node] = record.hydraulicStepValue;
        a.heatFlux[node] = a.model->ThermalStepValue(node);
    }
    return 1;
}

// The nodes of one element as the loads need them.
struct ElementNodes {
    int node[kSlots];        // index from 0, -1 for an empty slot
    bool waterFree[kSlots];  // water status Free: the slot's water row takes loads
    bool heatFree[kSlots];   // heat status Free
    // Read only for an element that is evaluated (ReadElementNodeStates):
    double y[kSlots];   // elevation
    double pn[kSlots];  // pressure at the previous time step
    double Tn[kSlots];  // temperature at the previous time step
    bool hasMidSideNode;
    bool everySlotNumbered;  // every used slot's node has equations
};

// Reads element `e`: its slots' nodes and equation statuses. 1 with `active` telling whether its material
// is not a null material; 0 after a message when the element, its material or one of its nodes is missing.
int ReadElementNodes(const Assembly& a, long e, ElementNodes& en, bool& active) {
    SoilElement element{};
    if (!ReadAssemblyElement(*a.soil, a.owner, e, element, active)) return 0;
    if (!active) return 1;
    en.hasMidSideNode = false;
    en.everySlotNumbered = true;
    for (int k = 0; k < kSlots; ++k) {
        en.node[k] = -1;
        en.waterFree[k] = en.heatFree[k] = false;
        const int number = element.nodes[k];
        if (number == 0) continue;
        if (number < 0 || number > a.nodeCount) {
            ShowFormattedMessage(a.owner, kSoilMissingNodeMessage, e + 1, static_cast<long>(number));
            return 0;
        }
        const int node = number - 1;
        en.node[k] = node;
        if (k >= 4) en.hasMidSideNode = true;
        const EquationStatus water = WaterStatus(a, node);
        en.waterFree[k] = water == EquationStatus::Free;
        en.heatFree[k] = HeatStatus(a, node) == EquationStatus::Free;
        if (water == EquationStatus::NoEquation) en.everySlotNumbered = false;
    }
    return 1;
}

// Reads the elevations of element `e`'s nodes and, with `withPreviousState`, their pressures and
// temperatures at the previous time step: what evaluating the element takes beyond its slots. 1, or 0
// after a message when a node is missing.
int ReadElementNodeStates(const Assembly& a, long e, bool withPreviousState, ElementNodes& en) {
    for (int k = 0; k < kSlots; ++k) {
        en.y[k] = en.pn[k] = en.Tn[k] = 0.0;
        const int node = en.node[k];
        if (node < 0) continue;
        SoilNode record{};
        if (!a.soil->ReadNode(node + 1L, record)) {
            ShowFormattedMessage(a.owner, kSoilMissingNodeMessage, e + 1, static_cast<long>(node + 1));
            return 0;
        }
        en.y[k] = record.y;
        if (withPreviousState) {
            en.pn[k] = HeadToPressure(node, record.previousHead);
            en.Tn[k] = record.previousTemperature;
        }
    }
    return 1;
}

constexpr const char* kOutsidePattern =
    "an element matrix entry outside the sparse pattern: the element lists and the numbering disagree";

// Whether every entry of the element's first `rows` rows is an entry of the system's pattern: the pattern
// was built from the element lists the numbering gave, so an entry outside it is a wiring fault (or heat
// rows added where the pattern holds them at their diagonals, every temperature being prescribed).
[[maybe_unused]] bool PatternHoldsElement(const CSparseSystem& system, const CDenseVector<int>& list,
                                          int rows) {
    const CCsrMatrix& pattern = system.Matrix();
    for (int i = 0; i < rows; ++i) {
        if (list.At(i) < 0 || list.At(i) >= pattern.rows) return false;
        for (int j = 0; j < list.Size(); ++j)
            if (pattern.Find(list.At(i), list.At(j)) < 0) return false;
    }
    return true;
}

// The equations of the element's nodes into the carrier, each with its row of the coupled matrix: the
// water equations of the slots in slot order, then their heat equations; a node without equations is left
// out. Gives the number of water equations.
int ListCoupledEquations(const Assembly& a, const ElementNodes& en, CElementCarrier& carrier) {
    carrier.Begin();
    for (int m = 0; m < kSlots; ++m) {
        if (en.node[m] < 0) continue;
        const int water = a.nodeEquations[en.node[m]].Water;
        if (water != -1) carrier.Add(water, m);
    }
    const int waterRows = carrier.List().Size();
    for (int m = 0; m < kSlots; ++m) {
        if (en.node[m] < 0) continue;
        const NodeEquations& eq = a.nodeEquations[en.node[m]];
        if (eq.Water == -1) continue;
        PELLORA_ASSERT(eq.Heat >= 0, "a node numbered for water has its heat equation");
        carrier.Add(eq.Heat, kSlots + m);
    }
    return waterRows;
}

// Adds the coupled element matrix to WaterHeatSystem through the equations of the element's nodes. The
// heat rows of an element without a free heat row are left out: their heat terms are zero (its heat
// conductance and storage are not evaluated), and the prescribed values replace the rest. 1, or 0 after
// the system's message.
int ScatterCoupledMatrix(const Assembly& a, const ElementNodes& en, const double (&C)[kCoupled][kCoupled],
                         bool heatRows, CElementCarrier& carrier) {
    const int waterRows = ListCoupledEquations(a, en, carrier);
    const int rows = heatRows ? carrier.List().Size() : waterRows;
    PELLORA_ASSERT(PatternHoldsElement(*a.system, carrier.List(), rows), kOutsidePattern);
    return carrier.AddTo(*a.system, C, rows);
}

// C = [[Kw, Vh], [VwScaled, Kh]].
void BuildCoupledMatrix(double C[kCoupled][kCoupled], const double Kw[8][8], const double Vh[8][8],
                        const double VwScaled[8][8], const double Kh[8][8]) {
    for (int r = 0; r < kSlots; ++r)
        for (int c = 0; c < kSlots; ++c) {
            C[r][c] = Kw[r][c];
            C[r][kSlots + c] = Vh[r][c];
            C[kSlots + r][c] = VwScaled[r][c];
            C[kSlots + r][kSlots + c] = Kh[r][c];
        }
}

// What every element of one assembly shares.
struct AssemblyStep {
    bool transient = false;
    double latentHeat = 0.0;
    double dt = 0.0;
    double theta = 1.0;   // the weight of the step's end
    double newton = 0.0;  // 1 when K is linearised (Newton), 0 when taken as it stands
};

bool HasFreeHeatRow(const ElementNodes& en) {
    for (int k = 0; k < kSlots; ++k)
        if (en.heatFree[k]) return true;
    return false;
}

// Element e's coupled matrix and loads; `heatRows`: one of its heat rows is free (heat rows that are all
// prescribed, temperatures held, are replaced by their values). `reusable` tells whether they follow from
// its nodes' state and the step's shared values alone (numerics/assembly/ElementReuse.h). 1, or 0 after
// a message.
int ComputeElementContribution(const AssemblyStep& step, long e, const ElementNodes& en, bool heatRows,
                               ElementContribution& out, bool& reusable) {
    // The water storage is taken by nodes (NodalWaterStorage), not from the points' storage matrix.
    double Kw[8][8], Vw[8][8], Gw[8][8], Kh[8][8], Sh[8][8], Vh[8][8];
    ConductivityDerivatives derivatives;
    NodalWaterStorage storage;
    const bool transient = step.transient;
    if (!ComputeWaterHeatElementMatrices(e, Kw, nullptr, Vw, Gw, transient ? &derivatives : nullptr, Kh, Sh, Vh,
                                         heatRows, transient ? &storage : nullptr, &reusable))
        return 0;
    for (int r = 0; r < kSlots; ++r) out.waterLoad[r] = out.newtonLoad[r] = out.heatLoad[r] = 0.0;

    const double latentHeat = step.latentHeat;
    if (!transient) {
        // Water load: the gravity term -Gw y.
        for (int r = 0; r < kSlots; ++r) {
            if (!en.waterFree[r]) continue;
            double g = 0.0;
            for (int c = 0; c < kSlots; ++c)
                if (en.node[c] >= 0) g -= Gw[r][c] * en.y[c];
            out.waterLoad[r] = g;
        }
        // The heat carried by the isothermal vapour flux: Lv Vw.
        for (int r = 0; r < kSlots; ++r)
            for (int c = 0; c < kSlots; ++c) Vw[r][c] *= latentHeat;
        BuildCoupledMatrix(out.C, Kw, Vh, Vw, Kh);
        return 1;
    }
    // Water storage in the mass-conservative form of Celia et al. (1990), lumped by nodes where the element
    // has no mid-side node, consistent otherwise (NodalWaterStorage.h): with theta and its slope C at the
    // last iteration's pressure p*, V (theta(p) - theta(pn)) is taken as V (theta(p*) - theta(pn) +
    // C (p - p*)), which is exact once the iterations agree.
    const double dt = step.dt;
    const double explicitPart = dt * (1.0 - step.theta);
    const double implicitPart = dt * step.theta;
    // Water load: the storage of the last iteration, the explicit part of conductivity and thermal vapour,
    // and gravity:
    //   V (C p* - theta(p*) + theta(pn)) - dt (1 - theta) (Kw pn + Vh Tn) - dt Gw y.
    for (int r = 0; r < kSlots; ++r) {
        if (!en.waterFree[r]) continue;
        double rw = StorageLoad(storage, r);
        for (int c = 0; c < kSlots; ++c) {
            if (en.node[c] < 0) continue;
            // Gravity acts over the whole step whatever the weighting.
            rw -= explicitPart * (Kw[r][c] * en.pn[c] + Vh[r][c] * en.Tn[c]) + dt * Gw[r][c] * en.y[c];
        }
        out.waterLoad[r] = rw;
    }
    // Newton for K: the change of the liquid flux with the pressures through K, D = dt theta Dc + dt Dg,
    // joins the left-hand side, and D p* the load, so that K at the last iteration's pressures is
    // corrected to first order instead of lagging one iteration behind.
    // The other linearisation's D and loads are kept with the element (ElementContribution).
    const double otherNewton = step.newton != 0.0 ? 0.0 : 1.0;
    double D[8][8], otherD[8][8];
    for (int r = 0; r < kSlots; ++r)
        for (int c = 0; c < kSlots; ++c) {
            const double change = implicitPart * derivatives.conduction[r][c] + dt * derivatives.gravity[r][c];
            D[r][c] = step.newton * change;
            otherD[r][c] = otherNewton * change;
        }
    for (int r = 0; r < kSlots; ++r) {
        out.otherNewtonLoad[r] = 0.0;
        if (!en.waterFree[r]) continue;
        double rw = 0.0, other = 0.0;
        for (int c = 0; c < kSlots; ++c)
            if (en.node[c] >= 0) {
                rw += D[r][c] * storage.pressure[c];
                other += otherD[r][c] * storage.pressure[c];
            }
        out.newtonLoad[r] = rw;
        out.otherNewtonLoad[r] = other;
    }
    // Heat storage Sh, always lumped. The latent heat of a freezing point stays with the temperature change
    // of that point.
    if (en.hasMidSideNode)
        LumpStorageMatrix(Sh);
    else
        LumpStorageMatrixByRows(Sh);
    // Heat load: (Sh - dt (1 - theta) Kh) Tn - dt (1 - theta) Lv Vw pn.
    for (int r = 0; r < kSlots; ++r) {
        if (!en.heatFree[r]) continue;
        double rh = 0.0;
        for (int c = 0; c < kSlots; ++c) {
            if (en.node[c] < 0) continue;
            rh += (Sh[r][c] - explicitPart * Kh[r][c]) * en.Tn[c] -
                  explicitPart * latentHeat * Vw[r][c] * en.pn[c];
        }
        out.heatLoad[r] = rh;
    }
    // The left-hand side of the step: dt theta Kw + V C, dt theta Vh, dt theta Lv Vw and dt theta Kh + Sh.
    for (int r = 0; r < kSlots; ++r)
        for (int c = 0; c < kSlots; ++c) {
            const double conduction = implicitPart * Kw[r][c];
            const double capacity = StorageCapacity(storage, r, c);
            Kw[r][c] = conduction + D[r][c] + capacity;
            out.otherPressureBlock[r][c] = conduction + otherD[r][c] + capacity;
            Kh[r][c] = implicitPart * Kh[r][c] + Sh[r][c];
            Vw[r][c] = latentHeat * implicitPart * Vw[r][c];
            Vh[r][c] = implicitPart * Vh[r][c];
        }
    BuildCoupledMatrix(out.C, Kw, Vh, Vw, Kh);
    return 1;
}

// Adds the element's loads to its free rows: the water loads, then Newton's, then the heat loads, in the
// same order whether the contribution was evaluated or kept, so that the sums agree to the last bit.
void AddElementLoads(const Assembly& a, const ElementNodes& en, const ElementContribution& c,
                     bool transient) {
    for (int r = 0; r < kSlots; ++r)
        if (en.waterFree[r]) a.waterFlux[en.node[r]] += c.waterLoad[r];
    if (!transient) return;
    for (int r = 0; r < kSlots; ++r)
        if (en.waterFree[r]) a.waterFlux[en.node[r]] += c.newtonLoad[r];
    for (int r = 0; r < kSlots; ++r)
        if (en.heatFree[r]) a.heatFlux[en.node[r]] += c.heatLoad[r];
}

// A kept element's loads and matrix, added as AddElementLoads and ScatterCoupledMatrix add an evaluated
// one: the same numbers in the same order. Its used slots all have equations (only such elements are
// kept), so its stored rows and columns are those of the carrier's list. With `renew`, only the rows of
// the nodes it marks are added: A holds the rest already; with `sum`, likewise only the loads of the
// nodes it marks. 1, or 0 after the system's message.
int AddKeptElement(const Assembly& a, long e, const ElementNodes& en, CElementReuse& reuse,
                   const CElementReuse::Kept& kept, const std::vector<char>* renew,
                   const std::vector<char>* sum, CElementCarrier& carrier) {
    const int stride = kept.heatRows ? 3 : 2;
    int slot[kSlots];
    bool water[kSlots], heat[kSlots];
    for (int m = 0, n = 0; m < kSlots; ++m) {
        if (en.node[m] < 0) continue;
        const bool summed = sum == nullptr || (*sum)[static_cast<std::size_t>(en.node[m])];
        water[n] = summed && en.waterFree[m];
        heat[n] = summed && en.heatFree[m];
        slot[n++] = m;
    }
    for (int s = 0; s < kept.slots; ++s)
        if (water[s]) a.waterFlux[en.node[slot[s]]] += kept.loads[stride * s];
    for (int s = 0; s < kept.slots; ++s)
        if (water[s]) a.waterFlux[en.node[slot[s]]] += kept.loads[stride * s + 1];
    if (kept.heatRows)
        for (int s = 0; s < kept.slots; ++s)
            if (heat[s]) a.heatFlux[en.node[slot[s]]] += kept.loads[stride * s + 2];
    int rows[kCoupled];
    int count = 0;
    for (int s = 0; s < kept.slots; ++s)
        if (renew == nullptr || (*renew)[static_cast<std::size_t>(en.node[slot[s]])]) rows[count++] = s;
    if (count == 0) return 1;
    if (kept.heatRows)
        for (int r = 0, waterCount = count; r < waterCount; ++r) rows[count++] = kept.slots + rows[r];
    const int waterRows = ListCoupledEquations(a, en, carrier);
    PELLORA_ASSERT(waterRows == kept.slots, "a kept element's slots all have equations");
    const int columns = 2 * kept.slots;
    const int keptRows = kept.heatRows ? columns : waterRows;
    PELLORA_ASSERT(PatternHoldsElement(*a.system, carrier.List(), keptRows), kOutsidePattern);
    // The places in A's rows, found once: every renewal of A in whole adds every kept element again.
    if (const unsigned char* offsets = reuse.Offsets(e, *a.system, carrier.List().Data(), keptRows, columns))
        return a.system->AddBlockRowsAt(carrier.List().Data(), rows, count, columns, kept.matrix, offsets);
    return a.system->AddBlockRows(carrier.List().Data(), columns, keptRows, rows, count, columns,
                                  kept.matrix);
}

// The assembly of both forms; `transient` chooses the time-stepping one.
int Assemble(bool transient) {
    Assembly a;
    if (!OpenAssembly(a)) return 0;
    const SoilSettings& settings = a.soil->Settings();
    AssemblyStep step;
    step.transient = transient;
    step.latentHeat = VapourLatentHeatOf(settings.unitSystem);
    const SoilRunState& run = a.soil->RunState();
    if (transient) {
        if (!a.model->ReadTimeIncrement(run.currentStepNumber, step.dt)) {
            ShowFormattedMessage(a.owner, kMissingTimeStepMessage, run.currentStepNumber);
            return 0;
        }
        if (run.currentStepNumber != 1) step.theta = a.model->TimeWeightingFactor();
        step.newton = run.conductivityNewton ? 1.0 : 0.0;
    }

    if (!FillBoundaryValues(a)) return 0;
    if (transient) {
        // The boundary terms dt Qw and dt Qh, weighted between the step's start and its end.
        for (int node = 0; node < a.nodeCount; ++node) {
            if (WaterStatus(a, node) == EquationStatus::Free) {
                const double previous = a.model->PreviousNodalFlux(node, EquationField::Water);
                a.waterFlux[node] =
                    step.dt * ((1.0 - step.theta) * previous + step.theta * a.waterFlux[node]);
            }
            if (HeatStatus(a, node) == EquationStatus::Free) {
                const double previous = a.model->PreviousNodalFlux(node, EquationField::Heat);
                a.heatFlux[node] = step.dt * ((1.0 - step.theta) * previous + step.theta * a.heatFlux[node]);
            }
        }
    }
    CElementCarrier carrier;
    if (!carrier.Reserve(kCoupled)) {
        ShowStringMessage(a.owner, kMessageInsufficientMemory);
        return 0;
    }
    // The first step of a restart takes K and the thermal conductivity from the restart files in its first
    // iteration only: its elements are not kept.
    const bool restartStep =
        settings.initialConditionSource == 2 && run.currentStepNumber <= run.startStepNumber;
    CElementReuse* reuse = transient && !restartStep ? CurrentElementReuse() : nullptr;
    if (reuse != nullptr &&
        !reuse->Begin(*a.soil, *a.equations, {step.dt, step.theta, run.conductivityNewton}))
        reuse = nullptr;
    // Where A still holds the last assembly's sums, only the rows of the nodes of elements that are not
    // taken as they were are summed again; every other row would come out the same.
    const std::vector<char>* renew =
        reuse != nullptr ? reuse->NodesToRenew(*a.soil, a.system->MatrixStamp()) : nullptr;
    // Likewise the loads: the nodes not marked here hold the last assembly's sums again, and the elements
    // that add neither to a renewed row nor to a load summed again are passed by. Only a system that keeps
    // A as assembled is renewed in part: for any other the sums are not kept.
    const bool loadsInPart = reuse != nullptr && a.system->KeepsAssembledMatrix();
    const std::vector<char>* sum =
        loadsInPart ? reuse->NodesToSum(a.waterFlux, a.heatFlux, a.nodeCount) : nullptr;
    if (renew != nullptr) {
        a.system->ZeroRightHandSide();
        for (int node = 0; node < a.nodeCount; ++node) {
            if (!(*renew)[static_cast<std::size_t>(node)]) continue;
            a.system->ZeroRow(a.nodeEquations[node].Water);
            a.system->ZeroRow(a.nodeEquations[node].Heat);
        }
    } else {
        a.system->Zero();
    }
    // A pass's first iteration sets the change limit of K back, as its first point does: here too, since
    // every element of the iteration may be taken as it was.
    if (reuse != nullptr && run.iterationNumber == 1)
        a.soil->RunState().allowedLogConductivityChange = settings.maximumLogConductivityChange;
    const ConductivityPass pass;
    const long elements = a.soil->ElementCount();
    // A stop is seen before the first element, whether or not it is passed by.
    if (elements > 0 && !a.soil->IsComputing()) return 0;
    for (long e = sum != nullptr ? reuse->NextToVisit(0) : 0; e < elements;
         e = sum != nullptr ? reuse->NextToVisit(e + 1) : e + 1) {
        if (!a.soil->IsComputing()) return 0;
        ElementNodes en;
        bool active = false;
        if (!ReadElementNodes(a, e, en, active)) return 0;
        if (!active) continue;
        const bool heatRows = HasFreeHeatRow(en);
        if (reuse != nullptr && reuse->Holds(e, en.node)) {
            const CElementReuse::Kept kept = reuse->Take(e, en.node);
            PELLORA_ASSERT(kept.heatRows == heatRows, "a kept element's statuses are as they were");
            if (!AddKeptElement(a, e, en, *reuse, kept, renew, sum, carrier)) return 0;
            continue;
        }
        ElementContribution contribution;
        bool reusable = true;
        if (!ReadElementNodeStates(a, e, transient, en) ||
            !ComputeElementContribution(step, e, en, heatRows, contribution, reusable))
            return 0;
        if (reuse != nullptr)
            reuse->Keep(e, en.node, contribution, heatRows, reusable && en.everySlotNumbered);
        AddElementLoads(a, en, contribution, transient);
        if (!ScatterCoupledMatrix(a, en, contribution.C, heatRows, carrier)) return 0;
    }
    if (reuse != nullptr)
        reuse->End(a.system->MatrixStamp(), loadsInPart ? a.waterFlux : nullptr,
                   loadsInPart ? a.heatFlux : nullptr, a.nodeCount);
    return 1;
}

}  // namespace

void LumpStorageMatrix(double S[8][8]) {
    double trace = 0.0, total = 0.0;
    for (int r = 0; r < kSlots; ++r) {
        trace += S[r][r];
        for (int c = 0; c < kSlots; ++c) total += S[r][c];
    }
    const double factor = std::fabs(trace) > kSmallestStorageTrace ? total / trace : 0.0;
    for (int r = 0; r < kSlots; ++r)
        for (int c = 0; c < kSlots; ++c) S[r][c] = r == c ? S[r][c] * factor : 0.0;
}

void LumpStorageMatrixByRows(double S[8][8]) {
    for (int r = 0; r < kSlots; ++r) {
        double sum = 0.0;
        for (int c = 0; c < kSlots; ++c) {
            sum += S[r][c];
            S[r][c] = 0.0;
        }
        S[r][r] = sum;
    }
}

int AssembleSteadyEquations() {
    if (!Assemble(false)) return 0;
    return ApplyBoundaryConditions() != 0 ? 1 : 0;
}

int AssembleTransientEquations() {
    return Assemble(true);
}
