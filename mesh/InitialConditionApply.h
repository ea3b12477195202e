#pragma once
// The initial temperature or gas concentration the Initial Conditions tool writes into the picked
// nodes (pick byte set), or the removal of both. Works on the process-wide model.

#include <cstdint>

#include "mesh/BoundaryConditionApply.h"

// The entries of the tool's Type list, in order.
enum class InitialConditionKind : int { None = 0, Temperature = 1, GasConcentration = 2 };

// What the tool writes; kept while the program runs.
struct InitialConditionTemplate {
    float thermalValue;
    std::uint8_t thermalFlag;
    int pickState;  // 1 while the dialog is open and no pick failed
    float gasValue;
    std::uint8_t gasFlag;
};
InitialConditionTemplate& TheInitialConditionTemplate();
// A new model's template: temperature 0 and concentration 0 both on, so the list opens on "T".
void ResetInitialConditionTemplate();

// Takes the chosen kind and value into the template: None clears both conditions, Temperature and
// GasConcentration set their own and leave the other as it was.
void ChooseInitialCondition(InitialConditionKind kind, float value);

// Writes the part of the template that `kind` names into every picked node that an element uses;
// nodes no element uses are never written. Marks the model modified when it wrote; the caller records
// the undo step. The result's box holds the written nodes' page positions grown by 20 page units.
BoundaryApplyResult ApplyInitialConditions(InitialConditionKind kind);
