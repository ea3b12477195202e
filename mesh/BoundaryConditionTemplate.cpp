/*
 * Keeps the set of conditions that the boundary tool applies, converts hydraulic types to and from
 * list positions, loads type names and copies a set into a node. The tool's set is one shared
 * object that lives as long as the program.
 */
#include "mesh/BoundaryConditionTemplate.h"

#include "framework/StringTable.h"
#include "mesh/BoundaryConditionStrings.h"
#include "model/ModelStore.h"

namespace {

// The position here is the list index in both conversions, so the order must match the list shown
// to the user.
constexpr HydraulicBoundaryType kListedHydraulicTypes[kHydraulicTypeListCount] = {
    HydraulicBoundaryType::None, HydraulicBoundaryType::Head, HydraulicBoundaryType::TotalFlux,
    HydraulicBoundaryType::UnitFlux, HydraulicBoundaryType::PressureHead};

constexpr std::size_t kTypeNameMax = 24;

}  // namespace

BoundaryConditionTemplate DefaultBoundaryTemplate() {
    // The empty braces zero every field without a default of its own; just the two that differ
    // follow.
    BoundaryConditionTemplate bc{};
    bc.hydraulicType = HydraulicBoundaryType::Head;
    bc.laiScale = 100.0f;
    return bc;
}

BoundaryConditionTemplate& ToolBoundaryTemplate() {
    static BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
    return bc;
}

// Plan view overrules the types. Otherwise either condition is enough: hydraulic code 1 with gas
// type 3 is an edge type.
bool IsEdgeBoundaryType(int hydraulicCode, int gasType, bool planView) {
    if (planView) return false;
    return hydraulicCode == 3 || hydraulicCode == 5 || hydraulicCode == 12 || gasType == 3;
}

bool IsEdgeBoundaryType(int hydraulicCode, int gasType) {
    return IsEdgeBoundaryType(hydraulicCode, gasType, Model().IsPlanView());
}

HydraulicBoundaryType HydraulicTypeFromListIndex(int index) {
    return index >= 0 && index < kHydraulicTypeListCount ? kListedHydraulicTypes[index]
                                                         : HydraulicBoundaryType::None;
}

int ListIndexOfHydraulicType(HydraulicBoundaryType type) {
    for (int i = 0; i < kHydraulicTypeListCount; ++i)
        if (kListedHydraulicTypes[i] == type) return i;
    // A type that is not listed, such as UnitFluxHeadAtElevation, falls back to the first entry,
    // None, so converting there and back loses it.
    return 0;
}

std::string HydraulicTypeName(HydraulicBoundaryType type) {
    // The enum value is the offset into consecutive text ids: code 3 loads 323. Renumbering the
    // enum would show wrong names.
    return LoadProgramString(kHydraulicTypeNameBase + static_cast<int>(type), kTypeNameMax);
}

std::string ThermalTypeName(ThermalBoundaryType type) {
    return LoadProgramString(kThermalTypeNameBase + static_cast<int>(type), kTypeNameMax);
}

std::string GasTypeName(GasBoundaryType type) {
    return LoadProgramString(kGasTypeNameBase + static_cast<int>(type), kTypeNameMax);
}

// Replaces the whole set, including thermal, climate and gas fields left at zero in the template.
// Number, position, cover code and `workMark` are untouched, so the apply loops can write a node
// and still see it as selected.
void WriteBoundaryTemplate(DefineNode& node, const BoundaryConditionTemplate& bc) {
    node.hydraulicValue = bc.hydraulicValue;
    node.hydraulicType = bc.hydraulicType;
    node.hydraulicFunction = bc.hydraulicFunction;
    node.hydraulicModifier = bc.hydraulicModifier;
    node.review = bc.review;
    node.thermalType = bc.thermalType;
    node.thermalValue = bc.thermalValue;
    node.thermalFunction = bc.thermalFunction;
    node.thermalModifier = bc.thermalModifier;
    node.climateDataSet = bc.climateDataSet;
    node.laiFunction = bc.laiFunction;
    node.laiScale = bc.laiScale;
    node.pmlFunction = bc.pmlFunction;
    node.rdFunction = bc.rdFunction;
    node.gasType = bc.gasType;
    node.gasValue = bc.gasValue;
    node.gasFunction = bc.gasFunction;
    node.gasModifier = bc.gasModifier;
}
