/*
 * Builds the plain text of a list for copying and for printing, and cuts text back into lines. The
 * functions share no state: the caller makes the title and heading lines first and hands them to
 * ListCopyText or LayOutListPages, where an empty heading means that the list has none.
 */
#include "framework/ListText.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr std::size_t kTitleLineMax = 274;
constexpr std::size_t kEditTextMax = 79;
constexpr const char* kLineEnd = "\r\n";

// The blank-separated words of a row, as "%s" reads them.
std::vector<std::string> Words(const std::string& row) {
    std::vector<std::string> words;
    std::istringstream in(row);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

std::string ListTitleLine(const std::string& title, const std::string& detail) {
    std::string line = title.substr(0, kTitleLineMax);
    if (detail.empty()) return line;
    line += " : ";
    // The test keeps the unsigned subtraction from wrapping: a title of 273 characters is already
    // 276 long with the separator, so no detail is added and the final cut leaves 274.
    if (line.size() < kTitleLineMax) line += detail.substr(0, kTitleLineMax - line.size());
    return line.substr(0, kTitleLineMax);
}

std::string ListHeadingLine(const std::string& xHeading, const std::string& yHeading) {
    if (xHeading.empty()) return {};
    return "Pt. #\t" + xHeading + "\t" + yHeading;
}

std::string ListCopyText(const std::string& titleLine, const std::string& heading,
                         const std::vector<std::string>& rows) {
    std::string text = titleLine + kLineEnd;
    if (!heading.empty()) text += kLineEnd + heading + kLineEnd;
    for (const std::string& row : rows) text += row + kLineEnd;
    return text;
}

bool ListSelectionText(const std::vector<std::string>& rows, int mode, std::string& text) {
    text.clear();
    if (mode != 1 && mode != 2) return false;
    for (const std::string& row : rows) {
        const std::vector<std::string> words = Words(row);
        if (words.size() >= 2) text += words[1];
        if (mode == 2 && words.size() >= 3) text += "\t" + words[2];
        // A row with too few words still gets its line end, so the text has as many lines as there
        // are rows. In mode 2 the row "1 2.5 7" gives "2.5", a TAB and "7".
        text += kLineEnd;
    }
    return true;
}

std::string BuildListText(const std::string& first, const std::string& second,
                          const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string* edit : {&first, &second})
        if (!edit->empty()) text += edit->substr(0, kEditTextMax) + kLineEnd;
    for (const std::string& row : rows) text += row + kLineEnd;
    return text;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            current += c;
            continue;
        }
        lines.push_back(std::move(current));
        // A moved-from string has an unspecified value, so it must be emptied before the next line
        // is collected.
        current.clear();
        // Only a different second character belongs to the same line end. Two LF in a row are
        // therefore two ends with an empty line between them.
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::vector<PrintedListLine> LayOutListPages(const std::string& title, const std::string& heading,
                                             const std::vector<std::string>& rows, int linesPerPage) {
    linesPerPage = std::max(1, linesPerPage);
    std::vector<PrintedListLine> out;
    int page = 0, line = 1;
    auto put = [&](const std::string& text) {
        if (line > linesPerPage) {
            ++page;
            line = 1;
        }
        out.push_back({page, line++, text});
    };
    put(title);
    if (!heading.empty()) {
        line += 1;  // one free line between the title and the heading
        put(heading);
    }
    for (const std::string& row : rows) put(row);
    return out;
}
