/*
 * Keeps the dialog's materials as formatted text rows beside a map of colours by number, and turns
 * them back into records on commit. Load fills both from a table, Store and Delete change the
 * rows, and Commit parses the rows again into a new table. The text is the only copy of a row's
 * values, so a row's number is parsed from it at every lookup. Store finds its insert position by
 * scanning, which needs the rows in ascending number order.
 */
#include "functions/MaterialEditList.h"

#include <algorithm>
#include <cstdio>

#include "drawing/DrawingPalette.h"
#include "framework/CLocaleScope.h"
#include "framework/FormatLine.h"
#include "framework/StringTable.h"
#include "functions/MaterialMessages.h"
#include "model/ModelStore.h"
#include "model/TableMemory.h"

namespace {

// Gives 0 for text that does not parse. Store refuses 0, so the value cannot be mistaken for a
// stored material.
int NumberOfRow(const std::string& text) {
    MaterialRow row{};
    return ParseMaterialRow(text, &row) ? row.number : 0;
}

MaterialRecord RecordOf(const MaterialRow& row, std::uint32_t colour) {
    MaterialRecord r{};
    r.number = static_cast<std::uint8_t>(row.number);
    r.conductivityFunction = static_cast<std::uint8_t>(row.conductivityFunction);
    r.waterContentFunction = static_cast<std::uint8_t>(row.waterContentFunction);
    r.thermalConductivityFunction = static_cast<std::uint8_t>(row.thermalConductivityFunction);
    r.specificHeatFunction = static_cast<std::uint8_t>(row.specificHeatFunction);
    r.kRatio = static_cast<float>(row.kRatio);
    r.kDirection = static_cast<float>(row.kDirection);
    r.gasDecayTime = static_cast<float>(row.gasDecay);
    r.colour = colour;
    return r;
}

}  // namespace

// The %11.4e fields keep five significant digits, so 0.123456 becomes 1.2346e-01. Commit reads
// this text back, hence the table receives the rounded value.
std::string FormatMaterialRow(const MaterialRow& row) {
    return FormatLine("%5d\t%d\t%d\t%11.4e\t%11.4e\t%d\t%d\t%11.4e", row.number, row.conductivityFunction,
                      row.waterContentFunction, row.kRatio, row.kDirection, row.thermalConductivityFunction,
                      row.specificHeatFunction, row.gasDecay);
}

bool ParseMaterialRow(const std::string& text, MaterialRow* row) {
    // sscanf takes the decimal sign from the current locale, so this scope must be alive before
    // the call.
    CLocaleScope cLocale;
    // Parsing into a local row leaves the caller's row untouched when a field is missing.
    MaterialRow r{};
    if (std::sscanf(text.c_str(), "%d %d %d %lf %lf %d %d %lf", &r.number, &r.conductivityFunction,
                    &r.waterContentFunction, &r.kRatio, &r.kDirection, &r.thermalConductivityFunction,
                    &r.specificHeatFunction, &r.gasDecay) != 8)
        return false;
    *row = r;
    return true;
}

std::uint32_t DefaultMaterialColour(int number) {
    // Number 1 takes slot 0, and the colours repeat after kDrawingColourCount numbers. The second
    // remainder handles negative results: number 0 gives -1, which becomes the last slot.
    const int slot = ((number - 1) % kDrawingColourCount + kDrawingColourCount) % kDrawingColourCount;
    return MaterialColourTable[static_cast<std::size_t>(slot)];
}

std::string AnalysisTypeName(std::int32_t analysisType) {
    switch (analysisType) {
        case kTransientAnalysis:
            return LoadProgramString(kTransientName);
        case kConsolidationAnalysis:
            return LoadProgramString(kConsolidationName);
        case kDensityDependentAnalysis:
            return LoadProgramString(kDensityDependentName);
        default:
            return LoadProgramString(kSteadyStateName);
    }
}

bool IsMaterialInUse(int number) {
    for (const DefineElement& e : Model().elements)
        if (e.number != 0 && e.material == number) return true;
    return false;
}

void MaterialEditList::Load(const MaterialTable& table) {
    rows_.clear();
    colours_.clear();
    for (const MaterialRecord& r : table) {
        if (r.number == 0) continue;
        const MaterialRow row{
            r.number,     r.conductivityFunction,        r.waterContentFunction, r.kRatio,
            r.kDirection, r.thermalConductivityFunction, r.specificHeatFunction, r.gasDecayTime};
        rows_.push_back(FormatMaterialRow(row));
        colours_[r.number] = r.colour;
    }
}

int MaterialEditList::FindRow(int number) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (NumberOfRow(rows_[i]) == number) return static_cast<int>(i);
    return -1;
}

std::uint32_t MaterialEditList::ColourOf(int number) const {
    const auto it = colours_.find(number);
    return it != colours_.end() ? it->second : DefaultMaterialColour(number);
}

std::uint32_t MaterialEditList::ColourForNumber(int number, bool picked, std::uint32_t current) const {
    // The row is looked for first because Delete leaves its entry in colours_; without this test a
    // deleted number would still show its old colour.
    if (FindRow(number) >= 0) return ColourOf(number);
    return picked ? current : DefaultMaterialColour(number);
}

int MaterialEditList::Store(OwnerId owner, const MaterialRow& row, std::uint32_t colour,
                            std::int32_t analysisType) {
    if (row.number <= 0) {
        ShowStringMessage(owner, kNumberNotPositiveMessage);
        return -1;
    }
    if (row.number > kMaxMaterialNumber) {
        ShowStringMessage(owner, kMaterialNumberTooLargeMessage);
        return -1;
    }
    const int functions[] = {row.conductivityFunction, row.waterContentFunction,
                             row.thermalConductivityFunction, row.specificHeatFunction};
    const auto given =
        std::count_if(std::begin(functions), std::end(functions), [](int f) { return f != 0; });
    // Either no function or all four must be given: 3, 5, 0, 0 counts two and is refused.
    if (given != 0 && given != 4) {
        ShowFormattedMessage(owner, kIncompleteFunctionsMessage, AnalysisTypeName(analysisType).c_str());
        return -1;
    }
    const int existing = FindRow(row.number);
    if (existing >= 0) rows_.erase(rows_.begin() + existing);
    // The first row with a higher number marks the place. With rows 1, 3, 7, number 5 goes to
    // index 2; storing 3 again erases index 1 and inserts there anew.
    const auto at = std::find_if(rows_.begin(), rows_.end(),
                                 [&](const std::string& text) { return NumberOfRow(text) > row.number; });
    // Taken before the insert, which invalidates the iterator.
    const auto index = at - rows_.begin();
    rows_.insert(at, FormatMaterialRow(row));
    colours_[row.number] = colour;
    return static_cast<int>(index);
}

int MaterialEditList::Delete(OwnerId owner, std::vector<int> indexes) {
    // Sorted and without duplicates, {4, 1, 4} becomes {1, 4}. Walking it backwards erases 4
    // before 1, so the smaller indexes still point at their rows.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    int deleted = 0;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        if (*it < 0 || static_cast<std::size_t>(*it) >= rows_.size()) continue;
        if (IsMaterialInUse(NumberOfRow(rows_[static_cast<std::size_t>(*it)]))) {
            ShowStringMessage(owner, kMaterialInUseMessage);
            break;
        }
        rows_.erase(rows_.begin() + *it);
        ++deleted;
    }
    return deleted;
}

bool MaterialEditList::Commit(OwnerId owner, MaterialTable& table) const {
    int highest = 0;
    for (const std::string& text : rows_) highest = std::max(highest, NumberOfRow(text));
    MaterialTable rebuilt;
    if (!AllocateTable(rebuilt, static_cast<std::size_t>(highest))) {
        ShowStringMessage(owner, kMaterialMemoryMessage);
        return false;
    }
    // The count is set before the slots are indexed. Rows 2 and 5 give a count of 5; an empty list
    // gives 0.
    rebuilt.SetCount(static_cast<std::size_t>(highest));
    for (const std::string& text : rows_) {
        MaterialRow row{};
        if (ParseMaterialRow(text, &row) && row.number > 0)
            rebuilt[static_cast<std::size_t>(row.number) - 1] = RecordOf(row, ColourOf(row.number));
    }
    // The caller's table is replaced only here, after every row has been converted.
    table = std::move(rebuilt);
    return true;
}
