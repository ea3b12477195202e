#pragma once
// What the Climate Data dialog's window shows beside the working days: the unit labels of its
// headings, the columns of its day list, which of its buttons are enabled, and which edit field a
// double click on the list leads to. The window copies these into its controls.

#include <array>
#include <string>
#include <vector>

#include "framework/EngineeringUnits.h"
#include "functions/ClimateEditor.h"

// Where each of the list's eight cells starts, dialog units from the list's left edge.
inline constexpr std::array<int, 8> kClimateColumns = {0, 43, 94, 145, 196, 247, 298, 350};

struct ClimateUnitTexts {
    std::string temperature, wind, precipitation;
    std::string energy;  // empty for the estimated net radiation, which has no column
};

// The units of the values for the engineering unit (feet and inches: imperial) and energy source, from
// the two-line string-table texts, imperial first.
ClimateUnitTexts ClimateUnitsOf(EngineeringUnit unit, int energySource);

// A label's resource text with each "%s" replaced by the next of `values`.
std::string FillLabelText(const std::string& text, const std::vector<std::string>& values);

// The width of the day list, dialog units: narrower when there is no energy column.
int ClimateListWidth(int energySource);

// The edit field a double click `x` dialog units from the list's left edge leads to: 0 the day, 1 to 6
// the first six values, 7 the energy value.
int ClimateColumnAt(int x);

struct ClimateControlStates {
    bool copy = false;       // at most one row selected and a day number > 0 typed
    bool remove = false;     // a selected row holds a value
    bool removeAll = false;  // there is a row
    bool apply = false;      // a modifier field, read as a number, differs from the working modifiers
    bool reset = false;      // an offset is not 0 or a scale not 100
};

ClimateControlStates ClimateControlStatesOf(
    const ClimateEditor& editor, const std::vector<int>& selected, const std::string& dayField,
    const std::array<std::string, kClimateValueCount>& modifierFields);
