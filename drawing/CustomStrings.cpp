/*
 * Keeps the project's replacement texts by string id and moves them to and from the page file by
 * slot number. Reading hands each line to the parser, which stores it through the same setter as
 * other changes and then marks the slot if the line was the other program's. Writing formats the
 * unmarked overrides into one body, counts its lines for the keyword line and sends them out one
 * by one.
 */
#include "drawing/CustomStrings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "drawing/DrawingStrings.h"
#include "framework/DataFileLines.h"
#include "framework/FormatLine.h"
#include "framework/LineFile.h"
#include "framework/StringTable.h"

namespace {

// The string id of each slot; 0 where the text is the other program's.
unsigned SlotId(int slot) {
    switch (slot) {
        case 1:
            return kStringElementPrefix;
        case 60:
            return kStringLabelDescription;
        case 61:
            return kStringLabelComments;
        case 62:
            return kStringLabelFileName;
        case 63:
            return kStringLabelLastSavedDate;
        case 64:
            return kStringLabelLastSavedTime;
        case 65:
            return kStringLabelAnalysisType;
        case 66:
            return kStringLabelAnalysisView;
        case 71:
            return static_cast<unsigned>(LabelSeparatorStringId());
        default:
            return 0;
    }
}

// The slot number at the start of a line (leading blanks allowed), or 0 when there is none.
int LeadingSlotNumber(const std::string& line, std::size_t& end) {
    const char* start = line.c_str();
    char* stop = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long value = std::strtol(start, &stop, 10);
    if (stop == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    end = static_cast<std::size_t>(stop - start);
    return static_cast<int>(value);
}

}  // namespace

unsigned CustomStringSlotId(int slot) {
    return slot >= 1 && slot <= kCustomStringSlotCount ? SlotId(slot) : 0;
}

int CCustomStrings::Lookup(unsigned id, std::string& text) const {
    auto found = overrides_.find(id);
    if (found != overrides_.end()) {
        text = found->second;
        return 1;
    }
    text = id ? LoadProgramString(static_cast<int>(id)) : std::string();
    return text.empty() ? 0 : 2;
}

void CCustomStrings::SetText(unsigned id, const std::string& text) {
    // Keeps id 0 out of the map, so slots without a text here can never gain an override.
    if (id == 0) return;
    std::string current;
    Lookup(id, current);
    if (current == text) return;
    auto found = overrides_.find(id);
    // Going back to the program's own text deletes the entry instead of storing a copy of it.
    if (found != overrides_.end() && text == LoadProgramString(static_cast<int>(id))) {
        overrides_.erase(found);
        return;
    }
    overrides_[id] = text;
    for (int slot = 1; slot <= kCustomStringSlotCount; ++slot) {
        if (SlotId(slot) == id) {
            // Clearing the mark lets Format write the slot again.
            foreign_.erase(slot);
            break;
        }
    }
    if (observer_) observer_();
}

// The marks go together with the overrides they describe; the observer is not called.
void CCustomStrings::RemoveAll() {
    overrides_.clear();
    foreign_.clear();
}

const std::string& CCustomStrings::Format() {
    formatted_.clear();
    for (int slot = 1; slot <= kCustomStringSlotCount; ++slot) {
        unsigned id = SlotId(slot);
        if (id == 0 || foreign_.count(slot)) continue;
        auto found = overrides_.find(id);
        if (found == overrides_.end()) continue;
        std::string text = found->second;
        // Each CR or LF becomes its own blank, so a CR LF pair leaves two. The line count in
        // WriteCustomStringsSection relies on no break surviving inside a text.
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        formatted_ += FormatLine("%5d,%s", slot, text.c_str());
        formatted_ += "\r\n";
    }
    return formatted_;
}

int CCustomStrings::ParseLine(const std::string& line, ObjectOwner owner) {
    std::size_t end = 0;
    int slot = LeadingSlotNumber(line, end);
    if (slot < 1 || slot > kCustomStringSlotCount) return 0;
    // Only the first comma after the number separates, so "60,a,b" gives the text "a,b".
    std::size_t comma = line.find(',', end);
    if (comma == std::string::npos) return 0;
    std::string text = line.substr(comma + 1);
    unsigned id = SlotId(slot);
    std::string own;
    // An override already present wins over a Contour line, even one that came from an earlier
    // Contour line. The line still counts as taken.
    if (owner == ObjectOwner::Contour && id != 0 && Lookup(id, own) == 1) return 1;
    SetText(id, text);
    // This must follow SetText, which clears the mark when it stores an override.
    if (owner == ObjectOwner::Contour) foreign_.insert(slot);
    return 1;
}

CCustomStrings& TheCustomStrings() {
    static CCustomStrings strings;
    return strings;
}

int ReadCustomStringsSection(DataFileLineSource& lines, const std::string& keywordLine, ObjectOwner owner,
                             CCustomStrings& strings) {
    int count = 0;
    // The keyword itself is skipped without being assigned, so one converted field means the count
    // was found.
    if (ScanFields(keywordLine, "%*s %d", &count) != 1) return lines.Fail(DataFileFault::BadValue);
    std::string line;
    for (int i = 0; i < count; ++i) {
        if (!lines.Require(line)) return 0;
        // The result is ignored: a malformed line uses up its place in the count without failing
        // the section. Lines taken before a missing one stay in effect.
        strings.ParseLine(line, owner);
    }
    return 1;
}

int WriteCustomStringsSection(int file, CCustomStrings& strings) {
    const std::string& body = strings.Format();
    // Format ends each line with exactly one LF, so counting them gives the number of overrides
    // written.
    int count = static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    if (WriteLine(file, FormatLine("%-11s %5d", "CUSTSTRINGS", count)) != 1) return 0;
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t end = body.find("\r\n", at);
        // Each line is passed without its CR LF, and the next search starts 2 characters further
        // on, past that pair.
        if (WriteLine(file, std::string_view(body).substr(at, end - at)) != 1) return 0;
        at = end + 2;
    }
    // The body's lines end with their own line breaks, and the section with one more.
    return WriteLine(file, "") == 1 ? 1 : 0;
}
