#pragma once
// What the boundary-condition tool's dialog shows and allows for a set of conditions, and what each
// choice in its lists does to the set. The dialog fills its controls from these and applies the
// choices through them; it holds no rule of its own.

#include <vector>

#include "framework/MessageBox.h"
#include "mesh/BoundaryConditionTemplate.h"

// The function lists of the tool.
enum class BoundaryToolList {
    HydraulicFunction,  // boundary functions of hydraulic codes (not 9 to 12)
    ThermalFunction,    // boundary functions of code 9
    GasFunction,        // boundary functions of codes 10 to 12
    Modifier,           // every modifier function (the three Mod. Fn. # lists)
    LeafAreaIndex,
    PlantMoistureLimiting,
    RootDepth,
};

// The numbers a list offers, from the model: 0 (none) first, then each function in table order.
std::vector<int> BoundaryToolListNumbers(BoundaryToolList list);

// The set as the dialog opens it: in a steady-state analysis a hydraulic type of 5, 6 or 7 becomes
// None; a function number that its list no longer offers becomes 0 (a hydraulic type then falls back
// to None unless the Type list offers it).
void OpenBoundaryTemplate(BoundaryConditionTemplate& bc, bool steadyState);

struct BoundaryToolControls {
    // A type list with a function chosen shows only the template's type, disabled; otherwise all its
    // types with `...TypeIndex` selected.
    bool hydraulicTypeLocked;
    int hydraulicTypeIndex;
    bool hydraulicFunctionEnabled;
    bool hydraulicModifierEnabled;
    bool hydraulicActionEnabled;
    bool reviewEnabled;
    bool reviewTicked;
    bool thermalTypeLocked;
    bool thermalFunctionEnabled;
    bool thermalModifierEnabled;
    bool thermalActionEnabled;
    bool vegetationEnabled;  // the LAI, RD and PML lists
    bool scaleEnabled;
    bool gasTypeLocked;
    bool gasFunctionEnabled;
    bool gasModifierEnabled;
    bool gasActionEnabled;
    bool pickSides;  // the next pick takes element sides, not nodes
};
BoundaryToolControls DeriveBoundaryToolControls(const BoundaryConditionTemplate& bc, bool transient,
                                                bool planView);
// The same for the model's analysis type and view.
BoundaryToolControls DeriveBoundaryToolControls(const BoundaryConditionTemplate& bc);

// The entries of the Type lists: one name when the list is locked, else every type it offers.
std::vector<std::string> HydraulicTypeEntries(const BoundaryConditionTemplate& bc);
std::vector<std::string> ThermalTypeEntries(const BoundaryConditionTemplate& bc);
std::vector<std::string> GasTypeEntries(const BoundaryConditionTemplate& bc);

// Choices in the lists (`index` is the list index, -1 when nothing is selected). A type choice zeroes
// the group's value and clears the climate group; a function choice sets the type its code gives.
void ChooseHydraulicType(BoundaryConditionTemplate& bc, int index);
void ChooseHydraulicFunction(BoundaryConditionTemplate& bc, int number);
void ChooseThermalType(BoundaryConditionTemplate& bc, int index);
void ChooseThermalFunction(BoundaryConditionTemplate& bc, int number);
void ChooseGasType(BoundaryConditionTemplate& bc, int index);
void ChooseGasFunction(BoundaryConditionTemplate& bc, int number);
// Data set 1 also forces a unit flux, a temperature and a concentration, all without functions.
void ChooseClimateDataSet(BoundaryConditionTemplate& bc, int index);

// The vegetation functions must all be given or all be 0. False after message 61288.
bool CheckVegetationFunctions(OwnerId owner, const BoundaryConditionTemplate& bc);
