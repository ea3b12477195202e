/*
 * Holds the rules that keep a set of boundary conditions consistent while it is edited. Opening
 * the set first drops what the current model or analysis no longer supports; each choice then
 * changes the set, and the control states and list entries are derived afresh from it. Function
 * numbers are resolved against the model's function tables, where the code of a boundary function
 * decides both which list offers it and which type it sets. A climate data set and the directly
 * entered conditions exclude each other: choosing a type clears the climate group, and choosing
 * the data set removes the three functions.
 */
#include "mesh/BoundaryToolRules.h"

#include <algorithm>

#include "mesh/BoundaryConditionStrings.h"
#include "model/ModelStore.h"

namespace {

// Splits the boundary functions among three lists without overlap: code 8 goes to the hydraulic
// list, 9 to the thermal one, 11 to the gas one. The default is for lists that do not hold
// boundary functions, which BoundaryToolListNumbers never asks about.
bool TakesBoundaryCode(BoundaryToolList list, BoundaryFunctionType code) {
    const int c = static_cast<int>(code);
    switch (list) {
        case BoundaryToolList::HydraulicFunction:
            return c < 9 || c > 12;
        case BoundaryToolList::ThermalFunction:
            return c == 9;
        case BoundaryToolList::GasFunction:
            return c >= 10 && c <= 12;
        default:
            return true;
    }
}

// The hydraulic, thermal and gas lists all reach the default and share one table, which is why
// their entries need TakesBoundaryCode as a further filter.
FunctionKind KindOfList(BoundaryToolList list) {
    switch (list) {
        case BoundaryToolList::Modifier:
            return FunctionKind::Modifier;
        case BoundaryToolList::LeafAreaIndex:
            return FunctionKind::LeafAreaIndex;
        case BoundaryToolList::PlantMoistureLimiting:
            return FunctionKind::PlantMoistureLimiting;
        case BoundaryToolList::RootDepth:
            return FunctionKind::RootDepth;
        default:
            return FunctionKind::Boundary;
    }
}

// The code of boundary function `number`; None when there is no such function.
BoundaryFunctionType BoundaryCodeOf(int number) {
    const FunctionTable& table = Model().Functions(FunctionKind::Boundary);
    for (const FunctionCurve& f : table)
        if (f.number != 0 && f.number == number) return f.boundaryType;
    return BoundaryFunctionType::None;
}

// Compares with the list the dialog would offer, so a function that still exists but now has a
// code for another list is dropped too.
void KeepIfListed(std::uint8_t& number, BoundaryToolList list) {
    if (number == 0) return;
    const std::vector<int> listed = BoundaryToolListNumbers(list);
    if (std::find(listed.begin(), listed.end(), number) == listed.end()) number = 0;
}

void ClearClimateGroup(BoundaryConditionTemplate& bc) {
    bc.climateDataSet = 0;
    bc.laiFunction = 0;
    bc.pmlFunction = 0;
    bc.rdFunction = 0;
    bc.laiScale = 100.0f;
}

}  // namespace

// Table entries numbered 0 are passed over, so the leading 0 is the only one and can stand for "no
// function".
std::vector<int> BoundaryToolListNumbers(BoundaryToolList list) {
    std::vector<int> numbers{0};
    const bool boundary = KindOfList(list) == FunctionKind::Boundary;
    for (const FunctionCurve& f : Model().Functions(KindOfList(list)))
        if (f.number != 0 && (!boundary || TakesBoundaryCode(list, f.boundaryType)))
            numbers.push_back(f.number);
    return numbers;
}

void OpenBoundaryTemplate(BoundaryConditionTemplate& bc, bool steadyState) {
    if (steadyState && (bc.hydraulicType == HydraulicBoundaryType::UnitFluxHeadAtElevation ||
                        bc.hydraulicType == HydraulicBoundaryType::HeadVolume ||
                        bc.hydraulicType == HydraulicBoundaryType::HeadVolumeNoOutflow))
        bc.hydraulicType = HydraulicBoundaryType::None;
    // Must be noted before KeepIfListed overwrites the number. Only a function lost here resets
    // the type; a set that had none keeps its type.
    const bool hadHydraulicFunction = bc.hydraulicFunction != 0;
    KeepIfListed(bc.hydraulicFunction, BoundaryToolList::HydraulicFunction);
    // A function can set a type the Type list lacks. Going to the list index and back turns such a
    // type into index 0, None, and leaves a listed one unchanged. Thermal and gas types need no
    // such step, since their lists offer every type their functions can set.
    if (hadHydraulicFunction && bc.hydraulicFunction == 0)
        bc.hydraulicType = HydraulicTypeFromListIndex(ListIndexOfHydraulicType(bc.hydraulicType));
    KeepIfListed(bc.hydraulicModifier, BoundaryToolList::Modifier);
    KeepIfListed(bc.thermalFunction, BoundaryToolList::ThermalFunction);
    KeepIfListed(bc.thermalModifier, BoundaryToolList::Modifier);
    KeepIfListed(bc.laiFunction, BoundaryToolList::LeafAreaIndex);
    KeepIfListed(bc.pmlFunction, BoundaryToolList::PlantMoistureLimiting);
    KeepIfListed(bc.rdFunction, BoundaryToolList::RootDepth);
    KeepIfListed(bc.gasFunction, BoundaryToolList::GasFunction);
    KeepIfListed(bc.gasModifier, BoundaryToolList::Modifier);
    // Only data set 1 exists, so a higher number counts as none.
    if (bc.climateDataSet > 1) bc.climateDataSet = 0;
}

// Without a climate data set, each group takes its value either from the Action field or from a
// function, never both. For a transient set of hydraulic type 3 with function 0, Action is enabled
// and the modifier is not; with function 4 it is the other way round. With a data set, these
// fields are all disabled and the vegetation lists are enabled instead.
BoundaryToolControls DeriveBoundaryToolControls(const BoundaryConditionTemplate& bc, bool transient,
                                                bool planView) {
    const bool noClimate = bc.climateDataSet == 0;
    const int type = static_cast<int>(bc.hydraulicType);
    BoundaryToolControls c{};
    c.hydraulicTypeLocked = bc.hydraulicFunction != 0;
    c.hydraulicTypeIndex = ListIndexOfHydraulicType(bc.hydraulicType);
    c.hydraulicFunctionEnabled = noClimate && transient;
    c.hydraulicModifierEnabled =
        noClimate && bc.hydraulicFunction != 0 && (type == 2 || type == 3 || type == 5);
    c.hydraulicActionEnabled = noClimate && bc.hydraulicFunction == 0 && type != 0;
    c.reviewEnabled = noClimate && (type == 2 || type == 3 || type == 4 || type == 5 || type == 7);
    // The tick is hidden when the type does not allow a review, but the value in the set is left
    // as it is.
    c.reviewTicked = c.reviewEnabled && bc.review == 1;
    c.thermalTypeLocked = bc.thermalFunction != 0;
    c.thermalFunctionEnabled = noClimate && transient;
    c.thermalModifierEnabled = noClimate && bc.thermalFunction != 0;
    c.thermalActionEnabled =
        noClimate && bc.thermalFunction == 0 && bc.thermalType != ThermalBoundaryType::None;
    c.vegetationEnabled = !noClimate;
    // The scale applies to the leaf area function, so it stays disabled until one is chosen.
    c.scaleEnabled = !noClimate && bc.laiFunction != 0;
    c.gasTypeLocked = bc.gasFunction != 0;
    c.gasFunctionEnabled = noClimate && transient;
    c.gasModifierEnabled = noClimate && bc.gasFunction != 0;
    c.gasActionEnabled = noClimate && bc.gasFunction == 0 && bc.gasType != GasBoundaryType::None;
    // This does not depend on the climate setting: data set 1 forces a unit flux, so outside plan
    // view it is picked on sides as well.
    c.pickSides = IsEdgeBoundaryType(type, static_cast<int>(bc.gasType), planView);
    return c;
}

BoundaryToolControls DeriveBoundaryToolControls(const BoundaryConditionTemplate& bc) {
    // Every analysis type other than steady state counts as transient, the density-dependent one
    // included.
    return DeriveBoundaryToolControls(bc, Model().analysis.analysisType != kSteadyStateAnalysis,
                                      Model().IsPlanView());
}

// A locked list shows the type by name because it may not be among the listed ones. The
// hydraulicTypeIndex of the controls counts in the full list, not in this single entry.
std::vector<std::string> HydraulicTypeEntries(const BoundaryConditionTemplate& bc) {
    if (bc.hydraulicFunction != 0) return {HydraulicTypeName(bc.hydraulicType)};
    std::vector<std::string> names;
    for (int i = 0; i < kHydraulicTypeListCount; ++i)
        names.push_back(HydraulicTypeName(HydraulicTypeFromListIndex(i)));
    return names;
}

// ChooseThermalType relies on this order: index 1 is the temperature.
std::vector<std::string> ThermalTypeEntries(const BoundaryConditionTemplate& bc) {
    if (bc.thermalFunction != 0) return {ThermalTypeName(bc.thermalType)};
    return {ThermalTypeName(ThermalBoundaryType::None), ThermalTypeName(ThermalBoundaryType::Temperature)};
}

std::vector<std::string> GasTypeEntries(const BoundaryConditionTemplate& bc) {
    if (bc.gasFunction != 0) return {GasTypeName(bc.gasType)};
    std::vector<std::string> names;
    // The list index equals the enumerator's value, which ChooseGasType relies on when it casts
    // the index back.
    for (int t = 0; t <= static_cast<int>(GasBoundaryType::UnitFlux); ++t)
        names.push_back(GasTypeName(static_cast<GasBoundaryType>(t)));
    return names;
}

// The meaning of the value depends on the type, so a head of 5 must not survive as a flux of 5.
void ChooseHydraulicType(BoundaryConditionTemplate& bc, int index) {
    bc.hydraulicType = HydraulicTypeFromListIndex(index < 0 ? 0 : index);
    bc.hydraulicValue = 0.0f;
    ClearClimateGroup(bc);
}

// Codes 1 to 8 are also the values of the hydraulic types. Number 0, an unknown number or a code
// outside that range gives None. Unlike a type choice, this leaves the value and the climate group
// alone.
void ChooseHydraulicFunction(BoundaryConditionTemplate& bc, int number) {
    bc.hydraulicFunction = static_cast<std::uint8_t>(number);
    const int code = number == 0 ? 0 : static_cast<int>(BoundaryCodeOf(number));
    bc.hydraulicType =
        code >= 1 && code <= 8 ? static_cast<HydraulicBoundaryType>(code) : HydraulicBoundaryType::None;
}

void ChooseThermalType(BoundaryConditionTemplate& bc, int index) {
    bc.thermalType = index == 1 ? ThermalBoundaryType::Temperature : ThermalBoundaryType::None;
    bc.thermalValue = 0.0f;
    ClearClimateGroup(bc);
}

// Setting the function back to 0 also sets the type back to None; it does not restore the type
// held before.
void ChooseThermalFunction(BoundaryConditionTemplate& bc, int number) {
    bc.thermalFunction = static_cast<std::uint8_t>(number);
    bc.thermalType = number != 0 && BoundaryCodeOf(number) == BoundaryFunctionType::Temperature
                         ? ThermalBoundaryType::Temperature
                         : ThermalBoundaryType::None;
}

void ChooseGasType(BoundaryConditionTemplate& bc, int index) {
    bc.gasType = index >= 1 && index <= 3 ? static_cast<GasBoundaryType>(index) : GasBoundaryType::None;
    bc.gasValue = 0.0f;
    ClearClimateGroup(bc);
}

// Gas codes lie 9 above the gas types: code 10 gives type 1 and code 12 gives type 3.
void ChooseGasFunction(BoundaryConditionTemplate& bc, int number) {
    bc.gasFunction = static_cast<std::uint8_t>(number);
    const int code = number == 0 ? 0 : static_cast<int>(BoundaryCodeOf(number));
    bc.gasType = code >= 10 && code <= 12 ? static_cast<GasBoundaryType>(code - 9) : GasBoundaryType::None;
}

// Choosing no data set leaves the forced types in place. With data set 1 the functions must go to
// 0, because their lists are disabled from then on and could not be cleared there.
void ChooseClimateDataSet(BoundaryConditionTemplate& bc, int index) {
    bc.climateDataSet = index == 1 ? 1 : 0;
    if (bc.climateDataSet != 1) return;
    bc.hydraulicType = HydraulicBoundaryType::UnitFlux;
    bc.hydraulicFunction = 0;
    bc.thermalType = ThermalBoundaryType::Temperature;
    bc.thermalFunction = 0;
    bc.gasType = GasBoundaryType::Concentration;
    bc.gasFunction = 0;
}

// The leaf area function decides which case applies: if it is given, the other two must be given,
// otherwise both must be 0. Functions 2, 0 and 3 therefore fail, while 0, 0 and 0 pass.
bool CheckVegetationFunctions(OwnerId owner, const BoundaryConditionTemplate& bc) {
    const bool complete = bc.laiFunction != 0 ? bc.pmlFunction != 0 && bc.rdFunction != 0
                                              : bc.pmlFunction == 0 && bc.rdFunction == 0;
    if (!complete) ShowStringMessage(owner, kPartialVegetationMessage);
    return complete;
}
