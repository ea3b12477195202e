#include "numerics/equations/EquationNumbering.h"

#include <limits>

#include "numerics/equations/EquationMessages.h"

CSparseSystem* WaterHeatSystem = nullptr;
CSparseSystem* GasSystem = nullptr;

namespace {

CEquationModel* installedModel = nullptr;

constexpr int kElementSlots = 8;

bool HasEquations(const CEquationModel& model, int node) {
    return model.GetEquationStatus(node, EquationField::Water) != EquationStatus::NoEquation;
}

// The installed model, or null after a message when a node index is outside it.
CEquationModel* ModelForNode(int node) {
    if (installedModel == nullptr) {
        ShowStringMessage(0, kMessageEquationModelMissing);
        return nullptr;
    }
    if (node < 0 || node >= installedModel->NodeCount()) {
        ShowFormattedMessage(installedModel->MessageOwner(), kMessageNodeOutOfRange, node + 1);
        return nullptr;
    }
    return installedModel;
}

}  // namespace

CEquationModel* InstallEquationModel(CEquationModel* model) {
    CEquationModel* previous = installedModel;
    installedModel = model;
    return previous;
}

CEquationModel* CurrentEquationModel() { return installedModel; }

int NumberEquations() {
    CEquationModel* model = installedModel;
    NodeEquations* equations = model != nullptr ? model->NodeEquationTable() : nullptr;
    const int nodes = model != nullptr ? model->NodeCount() : 0;
    if (model == nullptr || (equations == nullptr && nodes > 0)) {
        ShowStringMessage(model != nullptr ? model->MessageOwner() : 0, kMessageEquationModelMissing);
        return 0;
    }
    const int elements = model->ElementCount();
    // Check every element first so that a bad one leaves nothing half numbered.
    for (int e = 0; e < elements; ++e)
        for (int slot = 0; slot < kElementSlots; ++slot) {
            int node = model->ElementNode(e, slot);
            if (node < 0 || node > nodes) {
                ShowFormattedMessage(model->MessageOwner(), kMessageElementNodeOutOfRange, e + 1, node);
                return 0;
            }
        }

    for (int e = 0; e < elements; ++e) {
        int withEquations = 0;
        for (int slot = 0; slot < kElementSlots; ++slot) {
            int node = model->ElementNode(e, slot);
            if (node != 0 && HasEquations(*model, node - 1)) ++withEquations;
        }
        model->SetElementEquationCount(e, 2 * withEquations);
    }

    int water = 0;
    int gas = 0;
    for (int node = 0; node < nodes; ++node) {
        if (!HasEquations(*model, node)) {
            equations[node] = NodeEquations{-1, -1, -1};
            continue;
        }
        equations[node] = NodeEquations{water, water + 1, gas};
        water += 2;
        gas += 1;
    }
    return 1;
}

int ApplyBoundaryConditions() {
    CEquationModel* model = installedModel;
    const NodeEquations* equations = model != nullptr ? model->NodeEquationTable() : nullptr;
    const int nodes = model != nullptr ? model->NodeCount() : 0;
    if (model == nullptr || WaterHeatSystem == nullptr || (equations == nullptr && nodes > 0)) {
        ShowStringMessage(model != nullptr ? model->MessageOwner() : 0, kMessageEquationModelMissing);
        return 0;
    }
    const OwnerId owner = model->MessageOwner();
    constexpr EquationField kWater = EquationField::Water;
    constexpr EquationField kHeat = EquationField::Heat;

    int loads = 0;
    int prescribed = 0;
    for (int node = 0; node < nodes; ++node) {
        if (!HasEquations(*model, node)) continue;
        for (EquationField field : {kWater, kHeat}) {
            EquationStatus status = model->GetEquationStatus(node, field);
            if (status == EquationStatus::Free && model->NodalFlux(node, field) != 0.0) ++loads;
            if (status == EquationStatus::Prescribed) ++prescribed;
        }
    }

    CDenseVector<int> loadEquations;
    CDenseVector<double> loadValues;
    CDenseVector<int> prescribedEquations;
    CDenseVector<double> prescribedValues;
    auto freeLists = [&] {
        loadEquations.FreeStorage();
        loadValues.FreeStorage();
        prescribedEquations.FreeStorage();
        prescribedValues.FreeStorage();
    };
    if (loadEquations.Reserve(loads) < loads || loadValues.Reserve(loads) < loads ||
        prescribedEquations.Reserve(prescribed) < prescribed || prescribedValues.Reserve(prescribed) < prescribed) {
        freeLists();
        ShowStringMessage(owner, kMessageInsufficientMemory);
        return 0;
    }
    auto push = [](CDenseVector<int>& list, CDenseVector<double>& values, int equation, double value) {
        int n = list.Size();
        list.Resize(n + 1);  // within the reserved storage
        values.Resize(n + 1);
        list.At(n) = equation;
        values.At(n) = value;
    };
    for (int node = 0; node < nodes; ++node) {
        if (!HasEquations(*model, node)) continue;
        const EquationStatus water = model->GetEquationStatus(node, kWater);
        const EquationStatus heat = model->GetEquationStatus(node, kHeat);
        const double waterEntry = model->NodalFlux(node, kWater);
        const double heatEntry = model->NodalFlux(node, kHeat);
        if (water == EquationStatus::Free && waterEntry != 0.0)
            push(loadEquations, loadValues, equations[node].Water, waterEntry);
        if (water == EquationStatus::Prescribed)
            push(prescribedEquations, prescribedValues, equations[node].Water, HeadToPressure(node, waterEntry));
        if (heat == EquationStatus::Free && heatEntry != 0.0)
            push(loadEquations, loadValues, equations[node].Heat, heatEntry);
        if (heat == EquationStatus::Prescribed)
            push(prescribedEquations, prescribedValues, equations[node].Heat, heatEntry);
    }

    int result = WaterHeatSystem->AddToRightHandSide(loadEquations, loadValues) &&
                 WaterHeatSystem->ApplyPrescribedValues(prescribedEquations, prescribedValues);
    freeLists();
    return result;
}

double HeadToPressure(int node, double head) {
    CEquationModel* model = ModelForNode(node);
    if (model == nullptr) return std::numeric_limits<double>::quiet_NaN();
    return (head - model->NodeY(node)) * model->UnitWeightOfWater();
}

double PressureToHead(int node, double pressure) {
    CEquationModel* model = ModelForNode(node);
    if (model == nullptr) return std::numeric_limits<double>::quiet_NaN();
    return pressure / model->UnitWeightOfWater() + model->NodeY(node);
}
