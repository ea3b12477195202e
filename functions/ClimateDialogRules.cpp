/*
 * Derives what the dialog shows from values passed in, holding no state and changing nothing in
 * the editor. Unit texts come from the string table and can be put into label texts by the
 * placeholder filler. List width depends on the energy source alone, and a click position is
 * matched against the column starts. Button states compare the selection and the typed texts with
 * the editor's current rows and modifiers, so they hold only until one of these changes.
 */
#include "functions/ClimateDialogRules.h"

#include <cstdint>

#include "framework/FieldValidation.h"
#include "framework/StringTable.h"

namespace {

constexpr int kTemperatureUnits = 11013;  // "°F" / "°C"
constexpr int kWindUnits = 11014;
constexpr int kPrecipitationUnits = 11015;
constexpr int kRadiationUnits = 11016;    // energy source 2
constexpr int kEvaporationUnits = 11017;  // energy source 3
constexpr int kNarrowListWidth = 351;
constexpr int kWideListWidth = 402;

// One line of a two-line unit text: the first (imperial) or the second (metric).
std::string UnitLine(int stringId, bool imperial) {
    // A text without a line break serves both systems and comes back whole.
    const std::string text = LoadProgramString(stringId);
    const std::size_t end = text.find('\n');
    if (end == std::string::npos) return text;
    return imperial ? text.substr(0, end) : text.substr(end + 1);
}

}  // namespace

ClimateUnitTexts ClimateUnitsOf(EngineeringUnit unit, int energySource) {
    const bool imperial = unit == EngineeringUnit::Feet || unit == EngineeringUnit::Inches;
    ClimateUnitTexts texts;
    texts.temperature = UnitLine(kTemperatureUnits, imperial);
    texts.wind = UnitLine(kWindUnits, imperial);
    texts.precipitation = UnitLine(kPrecipitationUnits, imperial);
    if (energySource == 2) texts.energy = UnitLine(kRadiationUnits, imperial);
    if (energySource == 3) texts.energy = UnitLine(kEvaporationUnits, imperial);
    return texts;
}

// One pass over the label, so a "%s" inside an inserted value is not replaced again. A placeholder
// with no value left disappears, and surplus values are ignored: "Wind (%s)" with {"m/s"} gives
// "Wind (m/s)".
std::string FillLabelText(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "%s") == 0) {
            if (next < values.size()) out += values[next++];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int ClimateListWidth(int energySource) {
    return energySource == kEstimatedNetRadiation || energySource < 1 || energySource > 3 ? kNarrowListWidth
                                                                                          : kWideListWidth;
}

int ClimateColumnAt(int x) {
    int field = 0;
    // The last start at or left of x wins, which needs the starts in ascending order. For x = 100,
    // 43 and 94 are passed but 145 is not, giving 2; a negative x stays at 0.
    for (std::size_t k = 1; k < kClimateColumns.size(); ++k)
        if (x >= kClimateColumns[k]) field = static_cast<int>(k);
    return field;
}

ClimateControlStates ClimateControlStatesOf(
    const ClimateEditor& editor, const std::vector<int>& selected, const std::string& dayField,
    const std::array<std::string, kClimateValueCount>& modifierFields) {
    ClimateControlStates states;
    std::int32_t day = 0;
    states.copy = selected.size() <= 1 && ParsePositiveCountField(dayField.c_str(), day);
    for (int row : selected)
        if (row >= 0 && row < editor.RowCount() &&
            !IsEmptyClimateDay(editor.Rows()[static_cast<std::size_t>(row)]))
            states.remove = true;
    states.removeAll = editor.RowCount() > 0;
    const ClimateModifiers& working = editor.Modifiers();
    for (int k = 0; k < kClimateValueCount; ++k) {
        // Narrowed to float because the working modifiers are floats: 0.1 kept as a double would
        // differ from a stored 0.1f and enable Apply for an unchanged field.
        if (static_cast<float>(ConvertFieldReal(modifierFields[static_cast<std::size_t>(k)].c_str())) !=
            working[k])
            states.apply = true;
        if (working[k] != (k < 4 ? 0.0f : 100.0f)) states.reset = true;
    }
    return states;
}
