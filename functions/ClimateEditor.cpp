/*
 * Edits a private copy of the model's days and modifiers, and writes it to the model only when the
 * dialog is accepted. Open takes the working copy and a backup, Commit checks and stores the
 * working state, and Cancel moves the backup into the model; both then clear the model pointer, so
 * a new Open must come before further use. Rows hold values without the modifiers: these are added
 * when a row is formatted and taken off when a shown value is stored. New tables are built in
 * locals first, so a failed allocation leaves the earlier state whole.
 */
#include "functions/ClimateEditor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/SimpleDate.h"
#include "functions/ClimateStrings.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/TableMemory.h"
#include "model/UndoRedo.h"
#include "platform/core/Assert.h"

namespace {

// Splits every seven-value array: indices 0 to 3 take an added offset, 4 to 6 a percentage scale.
// The model keeps the two groups in separate arrays, hence the k - kOffsetCount where scales are
// copied.
constexpr int kOffsetCount = 4;

// An empty text counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// A whole integer > 0, as the dialogs check one.
bool ReadInteger(const std::string& text, long& value) {
    std::int32_t number = 0;
    if (!ParsePositiveCountField(text.c_str(), number)) return false;
    value = number;
    return true;
}

// The order of the targets must match ValuesOfDay, or values would change places on a round trip.
// The day number is left alone, which DeleteRows relies on.
void SetValues(ClimateDay& day, const ClimateValues& values) {
    float* targets[kClimateValueCount] = {&day.maxTemperature, &day.minTemperature, &day.maxHumidity,
                                          &day.minHumidity,    &day.windSpeed,      &day.precipitation,
                                          &day.energy};
    for (int k = 0; k < kClimateValueCount; ++k) *targets[k] = values[k];
}

// Exact comparison works because the marker is only ever copied; the modifier arithmetic skips
// missing values.
bool Present(float value) {
    return value != kMissingClimateValue;
}

// Copies the set, days included; false when memory runs out, `to` then unchanged.
bool CopyClimateSet(const ClimateDataSet& from, ClimateDataSet& to) {
    if (AllocationShouldFail()) return false;
    return pellora::GrowsWithinMemory([&] {
        // The copy may throw, the step after it only moves, so `to` is touched once the memory is
        // already there.
        ClimateDataSet copy = from;
        to = std::move(copy);
    });
}

// Text of at most `limit` bytes, never half of a UTF-8 character.
std::string CutText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[length] is the first byte cut off. While it is a continuation byte the cut lies inside
    // a character, so it moves back: with a limit of 23 and a two-byte character at bytes 22 and
    // 23, the result is 22 bytes long.
    std::size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

// Returns the field index it was given, so a check can show its message and leave in one
// statement.
int FieldFailure(int field, int messageId) {
    ShowStringMessage(MainWindowOwner(), messageId);
    return field;
}

}  // namespace

ClimateValues ValuesOfDay(const ClimateDay& day) {
    return {day.maxTemperature, day.minTemperature, day.maxHumidity, day.minHumidity,
            day.windSpeed,      day.precipitation,  day.energy};
}

bool IsEmptyClimateDay(const ClimateDay& day) {
    for (float value : ValuesOfDay(day))
        if (Present(value)) return false;
    return true;
}

std::string FormatClimateValue(float value) {
    char cell[40];
    std::snprintf(cell, sizeof cell, "%.4e", static_cast<double>(value));
    std::string text = cell;
    // Every program writes and reads the same cells: two exponent digits become three.
    const std::size_t e = text.find('e');
    // For 25 the text is "2.5000e+01": four characters from the "e" on, so a zero goes in after
    // the sign and gives "2.5000e+001". An exponent that already has three digits is left as it
    // is.
    if (e != std::string::npos && text.size() - e == 4) text.insert(e + 2, "0");
    if (text.size() < 11) text.insert(0, 11 - text.size(), ' ');
    return text;
}

// On false `value` keeps what it held. Blank text is a success here, so callers that need a number
// must also test for the missing marker.
bool ReadClimateNumber(const std::string& text, float& value) {
    if (IsBlank(text)) {
        value = kMissingClimateValue;
        return true;
    }
    // The dialogs' rule refuses nan, inf and magnitudes beyond 1e37, so the value fits a float.
    if (!IsRealText(text.c_str(), ValueCheck::AnyValue)) return false;
    value = static_cast<float>(ConvertFieldReal(text.c_str()));
    return true;
}

std::string ClimateEndDate(const std::string& month, const std::string& day, const std::string& year,
                           int dayCount) {
    long m = 0, d = 0, y = 0;
    int endMonth = 0, endDay = 0, endYear = 0;
    // The bounds keep the start text at two, two and four digits. A day such as 31 February passes
    // them and is left to IsValid; after any refusal the three zeros remain and form the result.
    if (ReadInteger(month, m) && ReadInteger(day, d) && ReadInteger(year, y) && m > 0 && m <= 12 && d > 0 &&
        d <= 31 && y >= 0 && y <= 9999) {
        char start[32];
        std::snprintf(start, sizeof start, "%02ld/%02ld/%04ld", m, d, y);
        CSimpleDate date(start, 0);
        if (date.IsValid()) {
            date.AddDays(dayCount);
            endMonth = date.GetMonth();
            endDay = date.GetDay();
            endYear = date.GetYear();
        }
    }
    return std::to_string(endMonth) + "/" + std::to_string(endDay) + "/" + std::to_string(endYear);
}

// Members are assigned only after both copies exist, so a failure leaves an earlier working state
// and the closed or open condition untouched.
bool ClimateEditor::Open(ClimateDataSet& model) {
    ClimateDataSet backup{};
    ClimateDayTable rows;
    if (!CopyClimateSet(model, backup) || !AllocateTable(rows, model.days.Count())) {
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        return false;
    }
    for (std::size_t i = 0; i < model.days.Count(); ++i) rows[i] = model.days[i];
    // The count is set after the rows are filled; until then the table has only the room for them.
    rows.SetCount(model.days.Count());
    backup_ = std::move(backup);
    rows_ = std::move(rows);
    model_ = &model;
    for (int k = 0; k < kOffsetCount; ++k) modifiers_[k] = model.offsets[k];
    for (int k = kOffsetCount; k < kClimateValueCount; ++k) modifiers_[k] = model.scales[k - kOffsetCount];
    return true;
}

ClimateDataSet& ClimateEditor::EditedSet() const {
    PELLORA_ASSERT(model_ != nullptr, "the climate editor is open");
    return *model_;
}

// The backup is deliberately not renewed, so Cancel still returns to the set from Open and not to
// the imported one. A failed allocation returns before rows or modifiers change.
bool ClimateEditor::Reload() {
    PELLORA_ASSERT(model_ != nullptr, "the climate editor is open");
    ClimateDayTable rows;
    if (!AllocateTable(rows, model_->days.Count())) {
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        return false;
    }
    for (std::size_t i = 0; i < model_->days.Count(); ++i) rows[i] = model_->days[i];
    rows.SetCount(model_->days.Count());
    rows_ = std::move(rows);
    for (int k = 0; k < kOffsetCount; ++k) modifiers_[k] = model_->offsets[k];
    for (int k = kOffsetCount; k < kClimateValueCount; ++k) modifiers_[k] = model_->scales[k - kOffsetCount];
    return true;
}

// Replaces the whole day: a value missing in `stored` also erases the one the row held. The order
// of the steps matters, since limits are applied before the maximum and minimum are compared.
int ClimateEditor::StoreDay(int day, const ClimateValues& stored) {
    ClimateValues v = stored;
    bool any = false;
    for (float value : v) any = any || Present(value);
    if (!any || day > kMaxClimateDay) return -1;
    if (day < 1) day = 1;
    // Missing values are skipped, as limiting the marker would turn it into a real humidity.
    for (int k : {2, 3})
        if (Present(v[k])) v[k] = std::fmin(std::fmax(v[k], 0.0f), 100.0f);
    for (int k : {4, 5, 6})
        if (Present(v[k]) && v[k] < 0.0f) v[k] = 0.0f;
    // Handles the pairs 0/1 and 2/3, and only when both are present. Humidities of 40 and 130 have
    // become 40 and 100 by now and are swapped to 100 and 40.
    for (int k : {0, 2})
        if (Present(v[k]) && Present(v[k + 1]) && v[k] < v[k + 1]) std::swap(v[k], v[k + 1]);

    const std::size_t index = static_cast<std::size_t>(day - 1);
    const std::size_t oldCount = rows_.Count();
    // Only a day past the end needs growth. With a capacity of 8, day 9 has index 8 and asks for
    // max(9, 16) = 16 records.
    if (index >= oldCount) {
        // Doubling keeps a paste of many days in order from costing a copy per day.
        if (index >= rows_.Capacity() && !ReserveRecords(rows_, std::max(index + 1, 2 * rows_.Capacity()))) {
            ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
            return kClimateNoMemory;
        }
        ClimateDay gap{};
        // A day counts as empty only when all seven values hold the marker, so it is written
        // explicitly.
        SetValues(gap, ClimateValues{kMissingClimateValue, kMissingClimateValue, kMissingClimateValue,
                                     kMissingClimateValue, kMissingClimateValue, kMissingClimateValue,
                                     kMissingClimateValue});
        // Keeps row i equal to day i + 1. With 3 rows, storing day 6 makes rows 3 and 4 the empty
        // days 4 and 5, and the count becomes 6.
        for (std::size_t i = oldCount; i < index; ++i) {
            rows_[i] = gap;
            rows_[i].day = static_cast<std::int32_t>(i + 1);
        }
        rows_.SetCount(index + 1);
    }
    rows_[index].day = day;
    SetValues(rows_[index], v);
    return day - 1;
}

// The result -1 covers both a value that cannot be unscaled and a day StoreDay declines; the
// memory code passes through unchanged.
int ClimateEditor::StoreShownDay(int day, const ClimateValues& shown) {
    ClimateValues stored{};
    if (!RemoveModifiers(shown, stored)) return -1;
    return StoreDay(day, stored);
}

// Rows are emptied in place rather than removed, since closing the gap would shift later days to
// wrong numbers. Indices outside the table are ignored.
void ClimateEditor::DeleteRows(const std::vector<int>& rows) {
    ClimateValues missing;
    missing.fill(kMissingClimateValue);
    for (int row : rows)
        if (row >= 0 && row < RowCount()) SetValues(rows_[static_cast<std::size_t>(row)], missing);
    // Trimming also takes rows that were empty before: with 5 rows, row 3 already empty and row 4
    // deleted now, 3 rows remain. The last row therefore holds a value after every deletion,
    // unless the table is empty.
    std::size_t count = rows_.Count();
    while (count > 0 && IsEmptyClimateDay(rows_[count - 1])) --count;
    rows_.SetCount(count);
}

ClimateValues ClimateEditor::ApplyModifiers(const ClimateValues& stored) const {
    ClimateValues shown = stored;
    for (int k = 0; k < kClimateValueCount; ++k) {
        if (!Present(stored[k])) continue;
        // A scale is a percentage: 2 stored with a scale of 150 shows as 3.
        shown[k] = k < kOffsetCount ? stored[k] + modifiers_[k] : stored[k] * modifiers_[k] * 0.01f;
    }
    return shown;
}

// The inverse of ApplyModifiers: 3 shown with a scale of 150 is stored as 2. `stored` is written
// only when all values pass, and `badValue` only on failure.
bool ClimateEditor::RemoveModifiers(const ClimateValues& shown, ClimateValues& stored, int* badValue) const {
    ClimateValues out = shown;
    for (int k = 0; k < kClimateValueCount; ++k) {
        if (!Present(shown[k])) continue;
        // Worked out in double so that an excessive result can be measured before it is narrowed
        // to float. A shown 1e37 with a scale of 50 becomes 2e37 and is refused.
        const double value = k < kOffsetCount ? static_cast<double>(shown[k]) - modifiers_[k]
                                              : static_cast<double>(shown[k]) / (modifiers_[k] * 0.01);
        // Near FLT_MAX a value would be the missing marker here, or read as missing by the solver.
        if (!std::isfinite(value) || std::fabs(value) > kLargestClimateValue) {
            if (badValue) *badValue = k;
            return false;
        }
        out[k] = static_cast<float>(value);
    }
    stored = out;
    return true;
}

int ClimateEditor::CheckShownValues(const ClimateValues& shown) const {
    ClimateValues stored{};
    int bad = 0;
    if (RemoveModifiers(shown, stored, &bad)) return -1;
    // Values count from 0 but field 0 is the day, hence the + 1.
    return FieldFailure(bad + 1, kStringNumber);
}

std::array<std::string, 8> ClimateEditor::FormatRow(int row) const {
    PELLORA_ASSERT(row >= 0 && row < RowCount(), "a working row");
    const ClimateDay& day = rows_[static_cast<std::size_t>(row)];
    std::array<std::string, 8> cells;
    char cell[32];
    std::snprintf(cell, sizeof cell, "%5d", day.day);
    cells[0] = cell;
    // Decided on the stored values for the whole day. In a day with at least one value, a missing
    // one keeps its cell as an empty string instead of the dashes.
    const bool empty = IsEmptyClimateDay(day);
    const ClimateValues shown = ApplyModifiers(ValuesOfDay(day));
    for (int k = 0; k < kClimateValueCount; ++k) {
        if (empty) {
            cells[k + 1] = kEmptyClimateCell;
        } else if (Present(shown[k])) {
            cells[k + 1] = FormatClimateValue(shown[k]);
        }
    }
    return cells;
}

// Fields are checked from left to right and the first bad one ends the reading. `day` and `shown`
// are assigned at the end, so a refusal leaves the caller's values alone.
int ClimateEditor::ReadEditRow(const std::array<std::string, 8>& fields, int& day, ClimateValues& shown) {
    long number = 0;
    if (!ReadInteger(fields[0], number)) return FieldFailure(0, kStringIntegerAboveZero);
    // Tested here so that the user gets a message; StoreDay would turn such a day down silently.
    if (number > kMaxClimateDay) return FieldFailure(0, kStringClimateDayRange);
    ClimateValues values{};
    for (int k = 0; k < kClimateValueCount; ++k) {
        const bool notNegative = k >= kOffsetCount;
        if (!ReadClimateNumber(fields[k + 1], values[k]))
            return FieldFailure(k + 1, notNegative ? kStringNumberNotNegative : kStringNumber);
        if (notNegative && Present(values[k]) && values[k] < 0.0f)
            return FieldFailure(k + 1, kStringNumberNotNegative);
    }
    day = static_cast<int>(number);
    shown = values;
    return -1;
}

// Stored days are not recalculated; new modifiers only change how they are shown and how later
// shown values are converted. Indices count from 0, as there is no day field in front.
int ClimateEditor::ApplyModifierFields(const std::array<std::string, kClimateValueCount>& fields) {
    ClimateModifiers values{};
    for (int k = 0; k < kClimateValueCount; ++k) {
        const bool scale = k >= kOffsetCount;
        // A blank field reads as missing without an error, so it has to be refused separately: a
        // modifier must be a number.
        if (!ReadClimateNumber(fields[k], values[k]) || !Present(values[k]))
            return FieldFailure(k, scale ? kStringNumberAboveZero : kStringNumber);
        // A scale of 0 would leave a typed or pasted value nothing to be stored as.
        if (scale && values[k] <= 0.0f) return FieldFailure(k, kStringNumberAboveZero);
    }
    modifiers_ = values;
    return -1;
}

// Runs in three stages: check every field, allocate the new days, then write. Nothing in the model
// changes before the last stage, which is why the earlier returns can leave the editor open for
// correction.
int ClimateEditor::Commit(const ClimateHeaderFields& fields) {
    PELLORA_ASSERT(model_ != nullptr, "the climate editor is open");
    float numbers[3] = {};
    const std::string* numberFields[3] = {&fields.latitude, &fields.maxSnowTemperature, &fields.minRainTemperature};
    for (int k = 0; k < 3; ++k)
        if (!ReadClimateNumber(*numberFields[k], numbers[k]) || !Present(numbers[k]))
            return FieldFailure(k + 1, kStringNumber);
    long date[3] = {};
    const std::string* dateFields[3] = {&fields.startMonth, &fields.startDay, &fields.startYear};
    for (int k = 0; k < 3; ++k)
        if (!ReadInteger(*dateFields[k], date[k])) return FieldFailure(k + 4, kStringIntegerAboveZero);
    // The month and year limits come first, so DaysInMonth is asked only about a month from 1 to
    // 12 and a year up to 9999. The message goes to the month, then the year, then the day:
    // 2/30/1998 yields field 5.
    if (date[0] > 12 || date[2] > 9999 || date[1] > CSimpleDate::DaysInMonth(static_cast<int>(date[0]),
                                                                             static_cast<int>(date[2])))
        return FieldFailure(date[0] > 12 ? 4 : date[2] > 9999 ? 6 : 5, kStringClimateDateInvalid);

    // The new days are made before the old ones go, so that running out of memory loses nothing.
    ClimateDayTable days;
    if (!AllocateTable(days, rows_.Count())) {
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        return 0;
    }
    for (std::size_t i = 0; i < rows_.Count(); ++i) days[i] = rows_[i];
    days.SetCount(rows_.Count());

    ClimateDataSet& set = *model_;
    set.days = std::move(days);
    const std::string description = CutText(fields.description, kClimateDescriptionLength);
    // Clearing the whole array first leaves zeros behind a shorter text and no remains of the old
    // description.
    std::memset(set.description, 0, sizeof set.description);
    std::memcpy(set.description, description.data(), description.size());
    set.legacyValue = 0.0f;
    set.latitude = numbers[0];
    set.maxSnowTemperature = numbers[1];
    set.minRainTemperature = numbers[2];
    set.startMonth = static_cast<std::int32_t>(date[0]);
    set.startDay = static_cast<std::int32_t>(date[1]);
    set.startYear = static_cast<std::int32_t>(date[2]);
    for (int k = 0; k < kOffsetCount; ++k) set.offsets[k] = modifiers_[k];
    for (int k = kOffsetCount; k < kClimateValueCount; ++k) set.scales[k - kOffsetCount] = modifiers_[k];
    set.distributionPattern = fields.distributionPattern >= 1 && fields.distributionPattern <= 3 ? fields.distributionPattern : 1;
    set.rainfallPeriod = fields.rainfallPeriod >= 1 && fields.rainfallPeriod <= 4 ? fields.rainfallPeriod : 1;
    set.energySource = fields.energySource >= 1 && fields.energySource <= 3 ? fields.energySource : 1;

    // Comes after the last field is written, so the undo step is recorded with the complete set in
    // place.
    SetModelModified();
    TheUndoRedo().Commit(0);
    backup_ = ClimateDataSet{};
    rows_ = ClimateDayTable{};
    // A null pointer is what IsOpen reads as closed; the working tables were released just before.
    model_ = nullptr;
    return -1;
}

// Takes back an import as well, because imports write directly into the model's set while the
// backup stays as Open made it.
void ClimateEditor::Cancel() {
    PELLORA_ASSERT(model_ != nullptr, "the climate editor is open");
    *model_ = std::move(backup_);
    backup_ = ClimateDataSet{};
    rows_ = ClimateDayTable{};
    model_ = nullptr;
}
