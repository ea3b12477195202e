#include "functions/ClimateClipboard.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/Tokenizer.h"
#include "functions/ClimateStrings.h"

namespace {

constexpr std::string_view kBlanks = " \t\v\f";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

enum class FieldRead { Number, NotNumber, NotFinite };

// The number at the start of a field, as "%f" would read it; beyond the typed fields' limit it is
// refused, since near FLT_MAX it would be the missing marker or a value the solver reads as missing.
FieldRead ReadValueField(const std::string& field, float& value) {
    const char* begin = field.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    if (end == begin) return FieldRead::NotNumber;
    if (!std::isfinite(number) || std::fabs(number) > kLargestClimateValue) return FieldRead::NotFinite;
    value = static_cast<float>(number);
    return FieldRead::Number;
}

}  // namespace

std::string CopyClimateRowsText(const ClimateEditor& editor, const std::vector<int>& rows) {
    std::string text;
    char dayCell[16];
    for (int row : rows) {
        if (row < 0 || row >= editor.RowCount()) continue;
        const ClimateDay& day = editor.Rows()[static_cast<std::size_t>(row)];
        std::snprintf(dayCell, sizeof dayCell, "%5d", day.day);
        text += dayCell;
        for (float value : editor.ApplyModifiers(ValuesOfDay(day))) {
            text += '\t';
            if (value != kMissingClimateValue) text += FormatClimateValue(value);
        }
        text += "\r\n";
    }
    return text;
}

ClimatePasteLine ParseClimatePasteLine(std::string_view line, int& day, ClimateValues& shown) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) return ClimatePasteLine::Skipped;
    const CTokenizer fields(trimmed, ",; \t", 0);
    const std::string first = fields.Token(1);
    const char* begin = first.c_str();
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(begin, &end, 10);
    if (end == begin) return ClimatePasteLine::Skipped;
    if (*end != '\0') {
        // A day a spreadsheet wrote as 12.0 is day 12; a date (1/5/2024, 2024-01-05) or other text
        // after the digits is no day, and taking its leading number would pile the rows onto one day.
        const double whole = std::strtod(begin, &end);
        if (*end != '\0' || !(whole == std::floor(whole)) || std::fabs(whole) > kMaxClimateDay)
            return ClimatePasteLine::Refused;
        number = static_cast<long>(whole);
    }
    if (errno == ERANGE || number > kMaxClimateDay) return ClimatePasteLine::Refused;
    ClimateValues values;
    values.fill(kMissingClimateValue);
    for (int k = 0; k < kClimateValueCount && k + 2 <= fields.TokenCount(); ++k)
        if (ReadValueField(fields.Token(k + 2), values[k]) == FieldRead::NotFinite) return ClimatePasteLine::Refused;
    // A day below 1 is stored as day 1, as a typed one would be.
    day = number < 1 ? 1 : static_cast<int>(number);
    shown = values;
    return ClimatePasteLine::Row;
}

ClimatePasteResult PasteClimateRows(ClimateEditor& editor, std::string_view text) {
    ClimatePasteResult result;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++lineNumber;
        int day = 0;
        ClimateValues shown{};
        const ClimatePasteLine kind = ParseClimatePasteLine(line, day, shown);
        if (kind == ClimatePasteLine::Skipped) continue;
        bool any = false;
        for (float value : shown) any = any || value != kMissingClimateValue;
        if (kind == ClimatePasteLine::Row && !any) continue;
        const int row = kind == ClimatePasteLine::Row ? editor.StoreShownDay(day, shown) : -1;
        if (row == kClimateNoMemory) break;
        if (row >= 0) {
            ++result.stored;
            result.lastRow = row;
            continue;
        }
        if (result.refused++ == 0) result.firstRefusedLine = lineNumber;
    }
    if (result.refused > 0)
        ShowFormattedMessage(MainWindowOwner(), kStringClimateRowsRefused, result.refused, result.firstRefusedLine);
    return result;
}
