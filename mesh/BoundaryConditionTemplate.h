#pragma once
// The boundary conditions the boundary-condition tool writes into nodes and element sides: one set for
// the four groups of a node (hydraulic, thermal, climate with vegetation, gas), the names of the
// types, and the test that decides whether the set acts on sides or on nodes.

#include <cstdint>
#include <string>

#include "model/ModelRecords.h"

struct BoundaryConditionTemplate {
    float hydraulicValue;          // head, flux or pressure head, by the type
    float hydraulicConcentration;  // never set by the tool; nodes keep their own (see WriteBoundaryTemplate)
    HydraulicBoundaryType hydraulicType;
    std::uint8_t hydraulicFunction;  // boundary function, 0 = the constant value
    std::uint8_t hydraulicModifier;
    std::uint8_t review;  // exit-face review, 1 = on
    ThermalBoundaryType thermalType;
    float thermalValue;
    std::uint8_t thermalFunction;
    std::uint8_t thermalModifier;
    std::uint8_t climateDataSet;  // 0 none, 1 the model's climate data set
    std::uint8_t laiFunction;
    std::uint8_t pmlFunction;
    std::uint8_t rdFunction;
    float laiScale;  // percent
    GasBoundaryType gasType;
    float gasValue;
    std::uint8_t gasFunction;
    std::uint8_t gasModifier;
};

// The set of a new model: a constant head of 0, scale 100 %, nothing else.
BoundaryConditionTemplate DefaultBoundaryTemplate();

// The tool's set; it outlives the tool's dialog and is reset with each new model.
BoundaryConditionTemplate& ToolBoundaryTemplate();

// True when a condition acts along element sides: not in plan view, and a hydraulic code of 3, 5 or
// 12 (unit fluxes) or a gas type of 3.
bool IsEdgeBoundaryType(int hydraulicCode, int gasType, bool planView);
// The same in the model's view.
bool IsEdgeBoundaryType(int hydraulicCode, int gasType);

// The five hydraulic types the Type list offers, by list index; out-of-range indexes give None.
HydraulicBoundaryType HydraulicTypeFromListIndex(int index);
// The list index of a type; 0 for a type the list does not offer.
int ListIndexOfHydraulicType(HydraulicBoundaryType type);
constexpr int kHydraulicTypeListCount = 5;

// Type names as lists and review rows show them (at most 24 characters).
std::string HydraulicTypeName(HydraulicBoundaryType type);
std::string ThermalTypeName(ThermalBoundaryType type);
std::string GasTypeName(GasBoundaryType type);

// Writes the set into the boundary-condition group of a node. The node keeps its concentration: the
// tool has no field for it, and the data file's value must survive a change of the condition.
void WriteBoundaryTemplate(DefineNode& node, const BoundaryConditionTemplate& bc);
