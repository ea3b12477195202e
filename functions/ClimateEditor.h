#pragma once
// The Climate Data dialog's working state, without the window: a copy of the model's climate days and
// modifiers that the dialog edits, the rules a stored day obeys, the values shown through the
// modifiers, and OK and Cancel. The dialog keeps one ClimateEditor while it is open; the model's set
// changes only through Commit (OK), Cancel and an import (functions/ClimateImport.h).

#include <array>
#include <string>
#include <vector>

#include "model/ModelRecords.h"

inline constexpr int kClimateValueCount = 7;
// The day cell is five characters wide: the largest day number a row shows whole (274 years of days).
inline constexpr int kMaxClimateDay = 99999;
// What a row shows in each value cell of an empty day.
inline constexpr const char* kEmptyClimateCell = "--------";
// The dialog stores at most this many characters of the description.
inline constexpr std::size_t kClimateDescriptionLength = 23;
// What StoreDay returns when memory ran out.
inline constexpr int kClimateNoMemory = -2;
inline constexpr int kEstimatedNetRadiation = 1;  // the energy source that needs no energy column
// The largest magnitude a typed, pasted or stored value may have, the dialogs' number rule: well clear
// of kMissingClimateValue and of the values the solver reads as missing.
inline constexpr double kLargestClimateValue = 1e37;

// The seven values of a day in ClimateDay order: maximum and minimum temperature, maximum and minimum
// relative humidity, wind speed, precipitation, energy value; kMissingClimateValue where missing.
using ClimateValues = std::array<float, kClimateValueCount>;
// Offsets added to the four first values, then scale percentages for the last three.
using ClimateModifiers = std::array<float, kClimateValueCount>;

ClimateValues ValuesOfDay(const ClimateDay& day);
bool IsEmptyClimateDay(const ClimateDay& day);

// The header fields of the dialog as typed; OK reads and checks them.
struct ClimateHeaderFields {
    std::string description;
    std::string latitude, maxSnowTemperature, minRainTemperature;
    std::string startMonth, startDay, startYear;
    int distributionPattern = 1;  // a pattern out of range stores 1
    int rainfallPeriod = 1;       // likewise
    int energySource = 1;         // likewise
};

// A value written "%11.4e" with a three-digit exponent (2.5000e+001), as the list and the clipboard
// show it.
std::string FormatClimateValue(float value);

// Reads one value field: true with the number, or the missing value for an empty field; false for
// text that is not a number by the dialogs' rule (which refuses nan, inf, and 1e308 as beyond 1e37).
bool ReadClimateNumber(const std::string& text, float& value);

// The End Date of a set that starts on the typed month/day/year and holds `dayCount` days, written
// month/day/year; "0/0/0" when the start is not a valid date.
std::string ClimateEndDate(const std::string& month, const std::string& day, const std::string& year,
                           int dayCount);

class ClimateEditor {
public:
    // Takes a copy of the model's whole set for Cancel and copies its days and modifiers into the
    // working state. False with "Not enough memory available." when the copies cannot be made; nothing
    // has changed then.
    bool Open(ClimateDataSet& model);
    bool IsOpen() const { return model_ != nullptr; }
    // The model's set being edited (an import replaces it).
    ClimateDataSet& EditedSet() const;
    // Replaces the working days and modifiers by the model's (after an import). False with the memory
    // message, the working state as it was.
    bool Reload();

    // Row i holds day i + 1; rows of empty days stand between stored days.
    const ClimateDayTable& Rows() const { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.Count()); }
    const ClimateModifiers& Modifiers() const { return modifiers_; }

    // Stores a day given in stored units: a day below 1 becomes 1; humidities are kept within 0 to 100,
    // wind, precipitation and energy are not negative, maximum and minimum are swapped when the
    // maximum is below the minimum; days between the old end and the new day become empty days. Returns
    // the row of the day; -1 when nothing was stored (every value missing, a day above kMaxClimateDay),
    // kClimateNoMemory after the memory message.
    int StoreDay(int day, const ClimateValues& stored);
    // The same for values as shown (typed or pasted): the modifiers are taken off first. A value that
    // has no stored equivalent (one that overflows once unscaled) stores nothing and returns -1.
    int StoreShownDay(int day, const ClimateValues& shown);

    // Empties the given rows (their day numbers stay), then drops empty rows from the end.
    void DeleteRows(const std::vector<int>& rows);
    void DeleteAll() { rows_.SetCount(0); }

    // A day through the working modifiers, and back; a missing value stays missing. RemoveModifiers
    // is false when a value has no stored equivalent (none beyond kLargestClimateValue), with the index
    // of the first such value in `badValue` when given.
    ClimateValues ApplyModifiers(const ClimateValues& stored) const;
    bool RemoveModifiers(const ClimateValues& shown, ClimateValues& stored, int* badValue = nullptr) const;
    // Copy's check of a row read by ReadEditRow: -1 when every value has a stored equivalent, or the
    // index of the first field without one (1 the maximum temperature) after its message.
    int CheckShownValues(const ClimateValues& shown) const;
    // The eight cells of row `row` as the list shows it: the day "%5d", each value "%11.4e" through the
    // modifiers, an empty cell for a missing value, kEmptyClimateCell in every value cell of an empty
    // day.
    std::array<std::string, 8> FormatRow(int row) const;

    // Reads the edit row (day, then the seven values as shown). Returns -1 with the day and values, or
    // the index of the first bad field (0 the day) after its message: the day must be an integer from
    // 1 to kMaxClimateDay, the temperatures and humidities numbers, wind, precipitation and energy
    // numbers >= 0; an empty value field means missing.
    static int ReadEditRow(const std::array<std::string, 8>& fields, int& day, ClimateValues& shown);
    // Apply: reads the seven modifier fields (offsets any number, scales numbers > 0) into the working
    // modifiers. Returns -1, or the index of the first bad field after its message (nothing changed).
    int ApplyModifierFields(const std::array<std::string, kClimateValueCount>& fields);

    // OK: checks the header fields (month, day and year integers > 0 forming a valid date, the three
    // numbers), then stores the working days, modifiers and fields into the model, marks it modified,
    // records the undo step and closes. Returns -1, or the index of the first bad field in
    // ClimateHeaderFields order (1 latitude ... 6 start year) after its message, or 0 when memory ran
    // out (message shown); the model is unchanged and the editor stays open on any failure.
    int Commit(const ClimateHeaderFields& fields);
    // Cancel: puts the model's set back as it was at Open, description and number included, and closes.
    void Cancel();

private:
    ClimateDataSet* model_ = nullptr;
    ClimateDataSet backup_{};
    ClimateDayTable rows_;
    ClimateModifiers modifiers_{};
};
