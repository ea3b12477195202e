/*
 * Reads the functions of one kind from another data file into a holding table, then moves the
 * chosen ones behind the last function of a model table. Reading walks the file line by line and
 * passes over whole sections until the wanted keyword turns up, carrying the version met on the
 * way, since it shapes the function sections. Appending picks by the numbers of the other file,
 * renumbers, and hands the points and closed-form curves over by copying a record and blanking its
 * source. The holding table is emptied however the append ends.
 */
#include "functions/FunctionImport.h"

#include <algorithm>
#include <cstdio>

#include "framework/DataFileImportPass.h"
#include "framework/DataFileLines.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/RunningProgram.h"
#include "framework/TextBuffers.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionNumberList.h"
#include "model/FunctionSectionReader.h"
#include "model/ModelStore.h"
#include "model/TableMemory.h"
#include "model/UndoRedo.h"

namespace {

constexpr const char* kFileInfoKeyword = "FILEINFO";
constexpr const char* kTitleKeyword = "TITLE";
constexpr int kTitleLines = 4;  // the title, the comments and the two stamps
constexpr const char* kSolveInfoKeyword = "SOLVEINFO";
constexpr int kSolveInfoLines = 4;  // the start step and the reference: two paths and a step

bool StartsWith(const std::string& line, const char* keyword, std::size_t length) {
    return line.compare(0, length, keyword, length) == 0;
}

// Passes over the functions of a section the import does not want: its headers are followed as the
// model reader follows them (up to the one numbered as the keyword line's count), their descriptions
// and points skipped unread. False with the fault recorded when the count or a header cannot be read or
// the file ends.
bool PassOverFunctionSection(DataFileLineSource& source, FunctionKind kind, const std::string& keywordLine,
                             float version) {
    int count = 0;
    if (ScanFields(keywordLine, "%*s %d", &count) != 1) return source.Fail(DataFileFault::BadValue);
    if (count < 0 || count > kMaxFunctionNumber) return source.Fail(DataFileFault::OutOfRange);
    std::string line;
    // The numbers may have gaps: with a count of 5, headers 2 and 5 are enough, and the loop ends
    // after the points of 5. A count of 0 reads no line.
    for (int number = 0; number != count;) {
        if (!source.Require(line)) return false;
        int points = 0;
        if (ScanFields(line, "%d %d", &number, &points) != 2) return source.Fail(DataFileFault::BadValue);
        // The loop stops on equality alone, so a number above the count has to be refused or the
        // reading would run on into the sections behind.
        if (number > count) return source.Fail(DataFileFault::NumberAboveCount);
        if (number < 1 || points < 0) return source.Fail(DataFileFault::OutOfRange);
        // Starting at -1 adds one turn for the description line: with 3 points, i runs from -1 to
        // 2 and four lines go by.
        for (int i = FunctionSectionHasDescriptions(kind, version) ? -1 : 0; i < points; ++i)
            if (!source.Require(line)) return false;
    }
    return true;
}

}  // namespace

int PassOverImportSection(DataFileLineSource& source, const std::string& line, float& version) {
    std::string next;
    if (StartsWith(line, kFileInfoKeyword, std::char_traits<char>::length(kFileInfoKeyword))) {
        // A version that cannot be read ends the reading, as nothing after it can be trusted.
        float read = 0.0f;
        // The negated comparison refuses a NaN too. The caller's version keeps its earlier value
        // unless the line passes.
        if (source.Next(next) != 1 || ScanFields(next, "%*s %f", &read) != 1 || !(read > 0.0f)) return 0;
        version = read;
        return 1;
    }
    // Free text (the title, the comments, the paths of the initial conditions) is passed over with its
    // section, never taken for a keyword.
    const struct {
        const char* keyword;
        int lines;
    } textSections[] = {{kTitleKeyword, kTitleLines}, {kSolveInfoKeyword, kSolveInfoLines}};
    for (const auto& section : textSections) {
        if (!StartsWith(line, section.keyword, std::char_traits<char>::length(section.keyword))) continue;
        for (int i = 0; i < section.lines; ++i)
            if (!source.Require(next)) return -1;
        return 1;
    }
    for (int k = 1; k <= kFunctionKindCount; ++k) {
        const FunctionKind kind = static_cast<FunctionKind>(k);
        if (!StartsWith(line, FunctionSectionKeyword(kind), kFunctionKeywordLength)) continue;
        return PassOverFunctionSection(source, kind, line, version) ? 1 : -1;
    }
    return 1;
}

int ImportedFunctions::Count() const {
    int count = 0;
    for (std::size_t i = 0; i < table_.Count() && table_.InRange(i); ++i)
        if (table_[i].number != 0) ++count;
    return count;
}

void ImportedFunctions::Clear() {
    // Goes through the capacity rather than the count, so blocks in records past the count are
    // released too. This has to come before Free, which takes away the records that point to them.
    for (std::size_t i = 0; i < table_.Capacity(); ++i) ReleaseFunctionBlocks(table_[i]);
    table_.Free();
    table_.SetCount(0);
}

int ReadFunctionsFromDataFile(const std::string& path, FunctionKind kind, ImportedFunctions& imported) {
    imported.Clear();
    DataFileImportPass pass(path);
    if (!pass.IsOpen()) {
        ShowStringMessage(MainWindowOwner(), kImportCannotOpenMessage);
        return 0;
    }
    DataFileLineSource& source = pass.Source();
    const char* keyword = FunctionSectionKeyword(kind);
    float version = kImportVersionWithoutFileInfo;
    std::string line;
    int got = 0;
    // A result of 1 or 0 in got counts as read, while a negative one leads to the failure message
    // below. The first section of the wanted kind ends the loop.
    while ((got = source.Next(line)) == 1) {
        TrimLeft(line);
        if (!StartsWith(line, keyword, kFunctionKeywordLength)) {
            // An unreadable version gives 0 and leaves got at 1, so the call returns 1 with an
            // empty table.
            const int passed = PassOverImportSection(source, line, version);
            if (passed < 0) got = -1;
            if (passed <= 0) break;
            continue;
        }
        int count = 0;
        if (ScanFields(line, "%*s %d", &count) != 1) {
            source.Fail(DataFileFault::BadValue);
            got = -1;
        } else if (count < 0 || count > kMaxFunctionNumber) {
            source.Fail(DataFileFault::OutOfRange);
            got = -1;
        } else if (!AllocateTable(imported.Table(), static_cast<std::size_t>(std::max(count, 1)))) {
            ShowStringMessage(MainWindowOwner(), kNotEnoughMemoryMessage);
            got = -1;
            source.FailReported();
        } else if (count > 0 && ReadFunctionSection(source, kind, imported.Table(), count, version) != 1) {
            got = -1;
        }
        break;
    }
    if (got < 0) {
        source.ShowFailure(MainWindowOwner());
        imported.Clear();
        return -1;
    }
    return 1;
}

std::vector<std::string> ImportChoiceRows(const ImportedFunctions& imported) {
    std::vector<std::string> rows;
    const FunctionTable& table = imported.Table();
    for (std::size_t i = 0; i < table.Count() && table.InRange(i); ++i) {
        const FunctionCurve& f = table[i];
        if (f.number == 0) continue;
        char lead[16];
        std::snprintf(lead, sizeof lead, "%3d%c", f.number, '\t');
        // The description may fill its array with no terminator, so the length is counted within
        // the array's size.
        std::size_t length = 0;
        while (length < sizeof f.description && f.description[length]) ++length;
        rows.push_back(lead + std::string(f.description, length));
    }
    return rows;
}

int AppendImportedFunctions(FunctionTable& table, ImportedFunctions& imported,
                            const std::vector<int>& chosen) {
    FunctionTable& source = imported.Table();
    // Positions are gathered in table order, so the order and any repeats in the chosen numbers do
    // not matter, and a number the file lacks is passed over.
    std::vector<std::size_t> taken;
    for (std::size_t i = 0; i < source.Count() && source.InRange(i); ++i)
        if (source[i].number != 0 &&
            std::find(chosen.begin(), chosen.end(), source[i].number) != chosen.end())
            taken.push_back(i);
    if (taken.empty()) {
        imported.Clear();
        return -1;
    }
    const std::size_t first = table.Count() + 1;
    // With 252 records in the table and 4 taken, first is 253 and the last number would be 256,
    // which is refused; 3 taken end at 255 and fit.
    if (first + taken.size() - 1 > static_cast<std::size_t>(kMaxFunctionNumber)) {
        ShowStringMessage(MainWindowOwner(), kImportNumbersRunOutMessage);
        imported.Clear();
        return -1;
    }
    // Room for the whole batch is made before the first record moves, so a lack of memory cannot
    // leave part of the import behind.
    if (!ReserveRecords(table, first + taken.size() - 1)) {
        ShowStringMessage(MainWindowOwner(), kNotEnoughMemoryMessage);
        imported.Clear();
        return -1;
    }
    std::size_t number = first;
    for (std::size_t i : taken) {
        FunctionCurve& record = table[number - 1];
        record = source[i];
        record.number = static_cast<std::uint8_t>(number);
        source[i] = FunctionCurve{};  // its blocks belong to the model now
        table.SetCount(number);
        ++number;
        SetModelModified();
    }
    imported.Clear();
    TheUndoRedo().Commit(0);  // the whole import is one step
    return static_cast<int>(first);
}
