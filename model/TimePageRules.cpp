/*
 * Generates, edits and converts the text rows of the time-step list. The rows are the working
 * form: the generator and the table reader produce them through FormatTimeStepRow, and storing
 * parses them back into step records. Writing and parsing both need the C locale, otherwise a
 * decimal comma would break the numbers.
 */
#include "model/TimePageRules.h"

#include <algorithm>
#include <cstdio>

#include "framework/CLocaleScope.h"
#include "model/TableMemory.h"
#include "model/TimeStepList.h"

// Comparing remainders counts from the start step: start 2 and multiple 3 save steps 2, 5, 8,
// since each leaves remainder 2. The multiple is tested first because a remainder by zero is
// undefined.
bool IsGeneratedStepSaved(int k, int saveStart, int saveMultiple) {
    if (k < saveStart) return false;
    if (saveMultiple < 1) return true;
    return k % saveMultiple == saveStart % saveMultiple;
}

std::vector<std::string> GenerateTimeStepRows(const TimeStepGeneration& generation, const std::string& yes,
                                              const std::string& no) {
    std::vector<std::string> rows;
    // The series runs in double and is narrowed only for each row, so float rounding does not
    // build up. Initial increment 10, factor 2, cap 30 and start time 0 give increments 10, 20,
    // 30, 30 and elapsed times 10, 30, 60, 90.
    double increment = generation.initialIncrement;
    double elapsed = generation.startTime + increment;
    for (int k = 1; k <= generation.count; ++k) {
        rows.push_back(FormatTimeStepRow(
            k, static_cast<float>(increment), static_cast<float>(elapsed),
            IsGeneratedStepSaved(k, generation.saveStart, generation.saveMultiple) ? yes : no));
        increment *= generation.expansionFactor;
        if (generation.capped && increment > generation.cap) increment = generation.cap;
        elapsed += increment;
    }
    return rows;
}

int TimeStepRowNumber(const std::string& row) {
    int number = 0;
    return std::sscanf(row.c_str(), "%d", &number) == 1 ? number : 0;
}

int PlaceTimeStepRow(std::vector<std::string>& rows, int number, const std::string& row,
                     TimeStepRowEdit edit) {
    auto same = std::find_if(rows.begin(), rows.end(),
                             [number](const std::string& r) { return TimeStepRowNumber(r) == number; });
    if (same != rows.end()) {
        if (edit == TimeStepRowEdit::Copy) {
            *same = row;
        } else {
            // Insertion may move the vector's storage, so the iterator is taken anew from the
            // result. Inserting a 2 into 1, 2, 3 turns the old 2 and 3 into 3 and 4.
            same = rows.insert(same, row);
            // The rows after it move one number on, so that the list stays in step order.
            for (auto later = same + 1; later != rows.end(); ++later) {
                float increment = 0.0f, elapsed = 0.0f;
                char save[64] = {};
                CLocaleScope cLocale;
                // Increment and elapsed time are carried over as they are; only the number
                // changes. The width 63 leaves room for the terminating null.
                std::sscanf(later->c_str(), "%*d %f %f %63s", &increment, &elapsed, save);
                *later = FormatTimeStepRow(TimeStepRowNumber(*later) + 1, increment, elapsed, save);
            }
        }
        return static_cast<int>(same - rows.begin());
    }
    // Without a row of that number, the new one goes before the first higher number, or at the
    // end; no other row is renumbered.
    auto place = std::find_if(rows.begin(), rows.end(),
                              [number](const std::string& r) { return TimeStepRowNumber(r) > number; });
    const auto added = rows.insert(place, row);
    return static_cast<int>(added - rows.begin());
}

bool StoreTimeStepRows(const std::vector<std::string>& rows, const std::string& yes, const std::string& no,
                       TimeStepTable& steps) {
    // The resize comes first because it is the step that can fail, before any record has been
    // overwritten.
    if (!ResizeTable(steps, rows.size())) return false;
    steps.SetCount(rows.size());
    CLocaleScope cLocale;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TimeStep& step = steps[i];
        char save[64] = {};
        std::sscanf(rows[i].c_str(), "%*d %f %f %63s", &step.increment, &step.elapsed, save);
        if (yes == save) step.save = 1;
        if (no == save) step.save = 0;
    }
    return true;
}

std::vector<std::string> TimeStepRowsFromTable(const TimeStepTable& steps, const std::string& yes,
                                               const std::string& no) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < steps.Count(); ++i)
        rows.push_back(FormatTimeStepRow(static_cast<int>(i + 1), steps[i].increment, steps[i].elapsed,
                                         steps[i].save ? yes : no));
    return rows;
}
