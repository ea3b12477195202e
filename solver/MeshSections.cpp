// The mesh sections of the data file as the solver reads them: NODE, ELEMENT and POLE.

#include <cmath>

#include "framework/DataFileMeshRows.h"
#include "framework/FiniteScan.h"
#include "framework/MessageBox.h"
#include "solver/DataFileSections.h"
#include "solver/SolverConstants.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

// Whether a function number is 0 (none) or one of the `count` functions of its table.
bool FunctionInTable(std::int32_t number, const RecordTable<SolverFunction>& table) {
    return number >= 0 && static_cast<std::size_t>(number) <= table.Count();
}

// Every function a node names exists, so that no step evaluates a function that is not there.
bool NodeFunctionsExist(const SolverNode& node, const SolverModelStore& store) {
    return FunctionWithPoints(node.hydraulicFunction, store.bFunctions) &&
           FunctionWithPoints(node.thermalFunction, store.bFunctions) &&
           FunctionWithPoints(node.gasFunction, store.bFunctions) &&
           FunctionWithPoints(node.hydraulicModifier, store.mFunctions) &&
           FunctionWithPoints(node.thermalModifier, store.mFunctions) &&
           FunctionWithPoints(node.gasModifier, store.mFunctions) &&
           FunctionInTable(node.laiFunction, store.laiFunctions) &&
           FunctionInTable(node.rootDepthFunction, store.rdFunctions) &&
           FunctionInTable(node.pmlFunction, store.pmlFunctions);
}

}  // namespace

bool ReadNodeSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    int count = 0;
    if (!ReadSectionCount(in, count, 2 * kNodeRowSolvedColumns)) return false;
    store.coverLayerCount = 0;
    const std::size_t size = static_cast<std::size_t>(count);
    if (!AllocateSolverTable(store.nodes, size) || !AllocateSolverTable(store.heatStates, size) ||
        !AllocateSolverTable(store.gasStates, size))
        return false;

    const bool plan = store.analysis.analysisView == kPlanAnalysisView;
    for (int r = 1; r <= count; ++r) {
        if (!in.Require()) return false;
        NodeRow<double> n;
        if (!ScanNodeRow(in.Line(), n).Gives(kNodeRowSolvedColumns)) return in.Refuse();
        if (n.number != r) {
            ShowStringMessage(SolverMessageOwner(), kNodesOutOfSequenceMessage);
            return false;
        }
        SolverNode& node = store.nodes[static_cast<std::size_t>(r - 1)];
        node.x = n.x;
        node.y = n.y;
        node.z = n.z;
        node.hydraulicValue = n.hydraulicValue;
        node.hydraulicType = n.hydraulicType;
        node.hydraulicFunction = n.hydraulicFunction;
        node.reviewFlag = n.review;
        node.hydraulicModifier = n.hydraulicModifier;
        node.hydraulicConcentration = n.concentration;
        node.coverLayerCode = n.coverCode;

        if (n.coverCode >= 1 && n.coverCode < kGroundSurfaceCoverCode && n.coverCode > store.coverLayerCount)
            store.coverLayerCount = n.coverCode;
        if (n.hydraulicType == 0) {
            node.hydraulicValue = 0.0;
            node.hydraulicConcentration = 0.0;
            node.hydraulicFunction = 0;
            node.reviewFlag = 0;
            node.hydraulicModifier = 0;
        } else if (n.hydraulicType == kPressureHeadHydraulicType) {
            node.hydraulicType = kHeadHydraulicType;
            node.hydraulicConcentration = 0.0;
            node.hydraulicValue = n.hydraulicValue + (plan ? n.z : n.y);
        }
        if (n.hydraulicType > 0 && node.hydraulicFunction == 0)
            node.storedHydraulicValue = node.hydraulicValue;

        node.thermalValue = n.thermalValue;
        node.thermalType = n.thermalType;
        node.thermalFunction = n.thermalFunction;
        node.thermalModifier = n.thermalModifier;
        node.climateDataSet = n.climateDataSet;
        node.laiFunction = n.laiFunction;
        node.rootDepthFunction = n.rootDepthFunction;
        node.pmlFunction = n.pmlFunction;
        if (n.climateDataSet != 0) {
            node.thermalType = kClimateNodeThermalType;
            node.reviewFlag = 1;
        }
        // Both tests take the type as the line gives it.
        if (n.thermalType == 0) {
            node.thermalValue = 0.0;
            node.thermalFunction = 0;
            node.thermalModifier = 0;
        } else if (n.thermalType > 0 && n.thermalFunction == 0) {
            node.storedThermalValue = n.thermalValue;
        }
        node.laiScale = n.laiScale;

        HeatNodeState& heat = store.heatStates[static_cast<std::size_t>(r - 1)];
        heat.temperature =
            n.initialType == 1 ? n.initialValue : store.analysis.phaseChangeTemperature;
        heat.previousStepTemperature = heat.temperature;

        node.gasValue = n.gasValue;
        node.gasFunction = n.gasFunction;
        node.gasModifier = n.gasModifier;
        if (n.gasType == 0) {
            node.gasValue = 0.0;
            node.gasFunction = 0;
            node.gasModifier = 0;
        } else if (n.gasType > 0) {
            // The type is kept also for a boundary that follows a function: the gas set-up takes the
            // function's value as a concentration or a flux by this type.
            node.gasType = n.gasType;
            if (n.gasFunction == 0) node.storedGasValue = n.gasValue;
        }
        GasNodeState& gas = store.gasStates[static_cast<std::size_t>(r - 1)];
        gas.concentration = n.gasInitialType == 1 ? n.gasInitialValue : 0.0;
        gas.previousStepConcentration = gas.concentration;

        if (node.thermalType == kClimateNodeThermalType) {
            // The atmosphere is a concentration boundary of the gas.
            node.gasType = kConcentrationGasType;
            if (store.gas.oxygen)
                node.gasValue = store.units.lengthUnit == kFeetLengthUnit ? kAtmosphericOxygenImperial
                                                                          : kAtmosphericOxygenMetric;
            else if (store.gas.radon)
                node.gasValue = 0.0;
            node.storedGasValue = node.gasValue;
        }
        // A pressure head is held as the total head it gives, which may overflow.
        if (!NodeFunctionsExist(node, store) || !std::isfinite(node.hydraulicValue)) return in.Refuse();
    }
    return true;
}

namespace {

// Whether an element's integration rule fits its shape: a quadrilateral (slot 4 present) takes 4 or 9
// points, a triangle (slot 3 present, slot 4 not) 1 or 3; anything else has no rule. A shape misses
// none of its corners before the last (a run would leave the missing one out).
bool RuleFitsShape(const SolverElement& e) {
    if (e.nodes[0] <= 0 || e.nodes[1] <= 0) return false;
    if (e.nodes[3] > 0) return e.nodes[2] > 0 && (e.pointCount == 4 || e.pointCount == 9);
    if (e.nodes[2] > 0) return e.pointCount == 1 || e.pointCount == 3;
    return false;
}

}  // namespace

bool ReadElementSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    int count = 0;
    if (!ReadSectionCount(in, count, 24)) return false;
    if (!AllocateSolverTable(store.elements, static_cast<std::size_t>(count))) return false;
    const long long nodeCount = static_cast<long long>(store.nodes.Count());
    const long long materialCount = static_cast<long long>(store.materials.Count());

    for (int r = 1; r <= count; ++r) {
        if (!in.Require()) return false;
        ElementRow<double> row;
        if (!ScanElementRow(in.Line(), row).Gives(kElementRowColumns) || row.material <= 0) return in.Refuse();
        if (row.number != r) {
            ShowStringMessage(SolverMessageOwner(), kElementsOutOfSequenceMessage);
            return false;
        }
        SolverElement& e = store.elements[static_cast<std::size_t>(r - 1)];
        e.thickness = row.thickness;
        for (int k = 0; k < 8; ++k) e.nodes[k] = row.nodes[k];
        e.material = row.material;
        e.pointCount = row.integrationPoints;
        e.xInfinity = row.xInfinity;
        e.yInfinity = row.yInfinity;
        e.planValue = 2;
        e.coverLayer = row.coverLayer;

        // Every number an element gives is one the model has.
        if (row.material > materialCount) return in.Refuse();
        for (std::int32_t node : row.nodes)
            if (node < 0 || node > nodeCount) return in.Refuse();
        if (!RuleFitsShape(e)) return in.Refuse();
    }

    bool anyActive = false;
    for (const SolverElement& e : store.elements) {
        const SolverMaterial* material = store.materials.ByNumber(e.material);
        if (material && material->conductivityFunction != 0) {
            anyActive = true;
            break;
        }
    }
    if (!anyActive) {
        ShowStringMessage(SolverMessageOwner(), kAllElementsNullMessage);
        return false;
    }
    return true;
}

bool ReadPoleSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    store.poleX = 0.0;
    store.poleY = 0.0;
    int present = 0;
    if (ScanFinite(in.Line(), "%*s %d", &present) < 1) return in.Refuse();
    if (present == 0) return true;
    if (!in.Require()) return false;
    if (ScanFinite(in.Line(), "%lf %lf", &store.poleX, &store.poleY) == kScanNotFinite) return in.Refuse();
    return true;
}
