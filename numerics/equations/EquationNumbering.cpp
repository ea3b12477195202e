/*
 * Numbers the equations of a model's nodes and loads its boundary values into the water-heat
 * system. NumberEquations has to run first, since ApplyBoundaryConditions takes the row of each
 * value from the node table it fills. Both reach the model through one installed pointer and the
 * soil data through the current soil model, and stop with a message when either is absent.
 * Prescribed heads pass through the same conversion to pressure that other callers can use.
 */
#include "numerics/equations/EquationNumbering.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "numerics/equations/EquationMessages.h"
#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/SoilModel.h"
#include "platform/core/Assert.h"

namespace {

// Not owned: installing another model deletes nothing, so whoever installs one must keep it alive
// until it is replaced.
CEquationModel* installedModel = nullptr;

constexpr int kElementSlots = 8;

// The water status alone decides for the whole node: heat and gas numbers are given or withheld
// with it.
bool HasEquations(const CEquationModel& model, int node) {
    return model.GetEquationStatus(node, EquationField::Water) != EquationStatus::NoEquation;
}

// The unit weight of water and the elevation of a node (index from 0); false after a message when a view
// is missing or the node is not in it.
bool ReadNodeConversion(int node, double& unitWeight, double& y) {
    CSoilModel* soil = CurrentSoilModel();
    if (installedModel == nullptr || soil == nullptr) {
        ShowStringMessage(SoilMessageOwner(), kMessageEquationModelMissing);
        return false;
    }
    SoilNode record;
    // Indices here start at 0 while the soil model is asked from 1, hence the added one; the
    // message also counts from 1.
    if (node < 0 || node >= installedModel->NodeCount() || !soil->ReadNode(node + 1L, record)) {
        ShowFormattedMessage(SoilMessageOwner(), kMessageNodeOutOfRange, node + 1);
        return false;
    }
    unitWeight = soil->Settings().unitWeightOfWater;
    y = record.y;
    return true;
}

}  // namespace

CEquationModel* InstallEquationModel(CEquationModel* model) {
    CEquationModel* previous = installedModel;
    installedModel = model;
    return previous;
}

CEquationModel* CurrentEquationModel() {
    return installedModel;
}

// Works in three passes: check all elements, store each element's count, then number the nodes in
// table order. The table is written only in the last pass, so a failed check leaves the earlier
// numbering intact.
int NumberEquations() {
    CEquationModel* model = installedModel;
    CSoilModel* soil = CurrentSoilModel();
    NodeEquations* equations = model != nullptr ? model->NodeEquationTable() : nullptr;
    const int nodes = model != nullptr ? model->NodeCount() : 0;
    // A missing table is accepted when there are no nodes, as nothing would be written to it.
    if (model == nullptr || soil == nullptr || (equations == nullptr && nodes > 0)) {
        ShowStringMessage(SoilMessageOwner(), kMessageEquationModelMissing);
        return 0;
    }
    const long elements = soil->ElementCount();
    // Check every element first so that a bad one leaves nothing half numbered.
    SoilElement element;
    for (long e = 0; e < elements; ++e) {
        if (!soil->ReadElement(e, element)) {
            ShowFormattedMessage(SoilMessageOwner(), kSoilMissingElementMessage, e + 1);
            return 0;
        }
        for (int slot = 0; slot < kElementSlots; ++slot) {
            int node = element.nodes[slot];
            // Element slots hold node numbers from 1, with 0 for an empty slot, so 0 and the node
            // count itself are both valid.
            if (node < 0 || node > nodes) {
                ShowFormattedMessage(SoilMessageOwner(), kSoilMissingNodeMessage, e + 1,
                                     static_cast<long>(node));
                return 0;
            }
        }
    }

    for (long e = 0; e < elements; ++e) {
        soil->ReadElement(e, element);
        int withEquations = 0;
        for (int slot = 0; slot < kElementSlots; ++slot) {
            int node = element.nodes[slot];
            if (node != 0 && HasEquations(*model, node - 1)) ++withEquations;
        }
        // Two equations, water and heat, per counted slot: six such slots give 12. A node that
        // fills two slots counts twice.
        model->SetElementEquationCount(static_cast<int>(e), 2 * withEquations);
    }

    int water = 0;
    int gas = 0;
    for (int node = 0; node < nodes; ++node) {
        if (!HasEquations(*model, node)) {
            equations[node] = NodeEquations{-1, -1, -1};
            continue;
        }
        // If nodes 0 and 2 have equations and node 1 has none, node 0 gets {0, 1, 0} and node 2
        // gets {2, 3, 1}.
        equations[node] = NodeEquations{water, water + 1, gas};
        water += 2;
        gas += 1;
    }
    return 1;
}

// Sorts the nodal values into two pairs of lists, loads and prescribed values, in one pass over
// the nodes, then hands each pair to the system. The system is not touched until both pairs are
// complete.
int ApplyBoundaryConditions() {
    CEquationModel* model = installedModel;
    const NodeEquations* equations = model != nullptr ? model->NodeEquationTable() : nullptr;
    const int nodes = model != nullptr ? model->NodeCount() : 0;
    CSparseSystem* system = model != nullptr ? model->WaterHeatSystem() : nullptr;
    if (model == nullptr || CurrentSoilModel() == nullptr || system == nullptr ||
        (equations == nullptr && nodes > 0)) {
        ShowStringMessage(SoilMessageOwner(), kMessageEquationModelMissing);
        return 0;
    }
    const OwnerId owner = SoilMessageOwner();
    constexpr EquationField kWater = EquationField::Water;
    constexpr EquationField kHeat = EquationField::Heat;

    // Indexed by the value of EquationField, so water must come first and heat second; Gas would
    // index past the end.
    const EquationStatus* statusTables[2] = {model->EquationStatusTable(kWater),
                                             model->EquationStatusTable(kHeat)};
    const double* fluxTables[2] = {model->NodalFluxTable(kWater), model->NodalFluxTable(kHeat)};
    auto status = [&](int node, EquationField field) {
        const EquationStatus* table = statusTables[static_cast<int>(field)];
        // Without a table the model is asked node by node, so either way of holding the data gives
        // the same result.
        return table != nullptr ? table[node] : model->GetEquationStatus(node, field);
    };
    auto flux = [&](int node, EquationField field) {
        const double* table = fluxTables[static_cast<int>(field)];
        return table != nullptr ? table[node] : model->NodalFlux(node, field);
    };

    // Kept from one iteration to the next: allocated afresh, lists this long are mapped and faulted in
    // at every call. They grow by doubling as far as they must, rather than after a pass that counts.
    struct Lists {
        CDenseVector<int> loadEquations;
        CDenseVector<double> loadValues;
        CDenseVector<int> prescribedEquations;
        CDenseVector<double> prescribedValues;
        // CDenseVector's destructor frees nothing, so the storage kept between calls is released
        // here when the thread ends.
        ~Lists() {
            loadEquations.FreeStorage();
            loadValues.FreeStorage();
            prescribedEquations.FreeStorage();
            prescribedValues.FreeStorage();
        }
    };
    // Each thread has its own lists, so calls on different threads do not write into each other's
    // entries.
    thread_local Lists lists;
    CDenseVector<int>& loadEquations = lists.loadEquations;
    CDenseVector<double>& loadValues = lists.loadValues;
    CDenseVector<int>& prescribedEquations = lists.prescribedEquations;
    CDenseVector<double>& prescribedValues = lists.prescribedValues;
    // Filled through their storage, the size set once at the end: a node's entries cost two stores.
    struct Appender {
        CDenseVector<int>& equations;
        CDenseVector<double>& values;
        int count = 0;
        int room = std::min(equations.Capacity(), values.Capacity());  // entries both lists hold
        bool failed = false;
        void Push(int equation, double value) {
            // Once growth has failed, count stays equal to room and the failure flag stays set, so
            // later entries are dropped and Finish reports it.
            if (count == room && !Grow()) return;
            equations.Data()[count] = equation;
            values.Data()[count] = value;
            ++count;
        }
        bool Grow() {
            constexpr int kFirstRoom = 64;
            const int n = count;
            // The room goes 64, 128, 256 and so on; above INT_MAX / 2 it jumps to INT_MAX because
            // doubling would overflow.
            const int grown = n < kFirstRoom ? kFirstRoom : (n > INT_MAX / 2 ? INT_MAX : 2 * n);
            // Reserve returns the capacity, so a result of n or less means not even one more entry
            // fits. Both lists must grow, since an entry takes a place in each.
            failed = failed || n == INT_MAX || equations.Reserve(grown) <= n || values.Reserve(grown) <= n;
            room = std::min(equations.Capacity(), values.Capacity());
            return !failed;
        }
        bool Finish() {
            // Resize only sets the size here, as the capacity already covers count. ResizeFill
            // would overwrite entries beyond the size left by the previous call. After a failure
            // both sizes become 0, so no partial list remains.
            equations.Resize(failed ? 0 : count);
            values.Resize(failed ? 0 : count);
            return !failed;
        }
    };
    Appender loads{loadEquations, loadValues};
    Appender prescribed{prescribedEquations, prescribedValues};
    for (int node = 0; node < nodes; ++node) {
        const EquationStatus water = status(node, kWater);
        // Such a node has -1 for its equation numbers, which must not reach the lists.
        if (water == EquationStatus::NoEquation) continue;
        const EquationStatus heat = status(node, kHeat);
        const double waterEntry = flux(node, kWater);
        const double heatEntry = flux(node, kHeat);
        // A zero flux would add nothing and is left out, whereas a prescribed zero is still a
        // condition and is pushed below.
        if (water == EquationStatus::Free && waterEntry != 0.0) loads.Push(equations[node].Water, waterEntry);
        // The model holds a head for a prescribed water node, but the equation is in pressure:
        // head 5 at elevation 2 with unit weight 10 becomes 30. A failed conversion puts NaN in
        // the list and the loop goes on.
        if (water == EquationStatus::Prescribed)
            prescribed.Push(equations[node].Water, HeadToPressure(node, waterEntry));
        if (heat == EquationStatus::Free && heatEntry != 0.0) loads.Push(equations[node].Heat, heatEntry);
        if (heat == EquationStatus::Prescribed) prescribed.Push(equations[node].Heat, heatEntry);
    }
    // Finish is called on the loads before the test, so that both pairs get their sizes whichever
    // of them failed.
    const bool room = loads.Finish();
    if (!prescribed.Finish() || !room) {
        ShowStringMessage(owner, kMessageInsufficientMemory);
        return 0;
    }
    // The && fixes the order and skips the prescribed values when adding the loads returns 0.
    return system->AddToRightHandSide(loadEquations, loadValues) &&
           system->ApplyPrescribedValues(prescribedEquations, prescribedValues);
}

// Looks up the elevation and unit weight at each call; code that already holds them can call
// PressureOfHead directly.
double HeadToPressure(int node, double head) {
    double unitWeight = 0.0, y = 0.0;
    if (!ReadNodeConversion(node, unitWeight, y)) return std::numeric_limits<double>::quiet_NaN();
    return PressureOfHead(head, y, unitWeight);
}

// Undoes HeadToPressure with the same lookup: pressure 30 with unit weight 10 at elevation 2 gives
// 30 / 10 + 2 = 5.
double PressureToHead(int node, double pressure) {
    double unitWeight = 0.0, y = 0.0;
    if (!ReadNodeConversion(node, unitWeight, y)) return std::numeric_limits<double>::quiet_NaN();
    return HeadOfPressure(pressure, y, unitWeight);
}
