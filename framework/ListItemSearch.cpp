/*
 * Finds a row by its leading number without scanning from the top. FindListItemByNumber guesses an
 * index from the number, CompareListItemNumber tells on which side of the wanted number that row
 * lies, and a linear walk in that direction follows. No state is kept between calls.
 */
#include "framework/ListItemSearch.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"

namespace {

// The row's leading decimal integer (blanks before it skipped), limited to the int range.
bool LeadingNumber(const std::string& row, int& number) {
    std::size_t i = 0;
    while (i < row.size() && std::isspace(static_cast<unsigned char>(row[i]))) ++i;
    std::size_t digits = i;
    if (digits < row.size() && (row[digits] == '+' || row[digits] == '-')) ++digits;
    if (digits >= row.size() || !std::isdigit(static_cast<unsigned char>(row[digits]))) return false;
    // strtoll may set errno, which the error caption of a later message box would show, so the
    // earlier value is put back.
    int savedErrno = errno;
    long long value = std::strtoll(row.c_str() + i, nullptr, 10);
    errno = savedErrno;
    number = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return true;
}

}  // namespace

int CompareListItemNumber(const std::vector<std::string>& rows, int number, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) {
        ShowCaptionedMessage(ViewWindowOwner(), pellora::MB_OK, "nSearchIndex error", "");
        return 0;
    }
    // Rows are read as a list box holds them, at most 274 characters.
    std::string row = rows[static_cast<std::size_t>(index)].substr(0, 274);
    int rowNumber = 0;
    if (!LeadingNumber(row, rowNumber)) {
        ShowCaptionedMessage(ViewWindowOwner(), pellora::MB_OK, "sscanf error", row.c_str());
        return 0;
    }
    return rowNumber < number ? 0 : rowNumber == number ? 1 : 2;
}

int FindListItemByNumber(const std::vector<std::string>& rows, int number) {
    if (rows.empty()) return -1;
    long long last = static_cast<long long>(rows.size()) - 1;
    // Computed in long long so that the smallest int cannot overflow. With rows 1, 2, 4, 5 and
    // number 4 the guess is index 3; its 5 is greater, and the walk back ends at index 2.
    long long start = static_cast<long long>(number) - 1;
    int index = static_cast<int>(start < 0 ? 0 : start > last ? last : start);
    int comparison = CompareListItemNumber(rows, number, index);
    if (comparison == 1) return index;
    if (comparison == 0) {
        // An unreadable row counts as smaller, so it sends the search forward.
        for (int i = index + 1; i <= last; ++i)
            if (CompareListItemNumber(rows, number, i) == 1) return i;
    } else {
        for (int i = index - 1; i >= 0; --i)
            if (CompareListItemNumber(rows, number, i) == 1) return i;
    }
    return -1;
}
