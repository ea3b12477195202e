/*
 * Hands out the lines of a keyword text file one at a time, checks each, and remembers the first
 * fault with its line number and text. Next does the reading, Require turns an early end into a
 * fault, and ShowFailure later builds one message from what Fail recorded. The free functions
 * serve the parsers of those lines: scanning numbers in the C locale, matching keywords, filling
 * fixed-size text fields and comparing version numbers with a tolerance.
 */
#include "framework/DataFileLines.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/CLocaleScope.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"

namespace {

// Texts of a failed read; the definition and results programs number them alike.
enum DataFileFaultStringId : int {
    kStringCannotReadFileLine = 1866,  // "Cannot read file.  Line:\n"
    kStringFaultAtLine = 9500,         // "Line %ld: %s", the line of a failed read and the reason
    kStringFaultTruncated = 9501,
    kStringFaultBadValue = 9502,
    kStringFaultOutOfRange = 9503,
    kStringFaultNumberAboveCount = 9504,
    kStringFaultNotText = 9505,
    kStringFaultUnknownUnit = 9506,
    kStringFaultNoSection = 9507,
    kStringFaultUnknownUnitKeyword = 9509,
    kStringFaultUnknownPictureKind = 9510,
    kStringFaultOtherMesh = 9511,
};

// Control characters other than blanks and a DOS end-of-file mark do not occur in a text file.
bool IsTextLine(const std::string& line) {
    for (unsigned char c : line)
        if (c < 0x20 && c != '\t' && c != '\v' && c != '\f' && c != 0x1A) return false;
    return true;
}

int ReasonId(DataFileFault fault) {
    switch (fault) {
        case DataFileFault::Truncated:
            return kStringFaultTruncated;
        case DataFileFault::BadValue:
            return kStringFaultBadValue;
        case DataFileFault::OutOfRange:
            return kStringFaultOutOfRange;
        case DataFileFault::NumberAboveCount:
            return kStringFaultNumberAboveCount;
        case DataFileFault::NotText:
            return kStringFaultNotText;
        case DataFileFault::UnknownUnit:
            return kStringFaultUnknownUnit;
        case DataFileFault::NoSection:
            return kStringFaultNoSection;
        case DataFileFault::UnknownUnitKeyword:
            return kStringFaultUnknownUnitKeyword;
        case DataFileFault::UnknownPictureKind:
            return kStringFaultUnknownPictureKind;
        case DataFileFault::OtherMesh:
            return kStringFaultOtherMesh;
        case DataFileFault::None:
        case DataFileFault::Reported:
            break;
    }
    // Zero stands for "nothing to show": ShowFailure returns without a box when there is no fault
    // or the user has already seen a message.
    return 0;
}

// Long lines are shown by their start: the box has room for a few hundred characters.
constexpr std::size_t kShownLineLength = 160;

}  // namespace

DataFileLineSource::DataFileLineSource(int file, LineReaderState& state) : file_(file), state_(state) {}

int DataFileLineSource::Next(std::string& line) {
    // The end is sticky: once ReadLine has returned 0, later calls answer 0 without touching the
    // file or the reader state again.
    if (atEnd_) return 0;
    int result = ReadLine(file_, line, 0, state_);
    if (result == 0) {
        atEnd_ = true;
        return 0;
    }
    if (result < 0) {
        FailReported();
        return -1;
    }
    ++linesRead_;
    // Count and text are stored before the checks below, so a line they refuse is the one that
    // Fail records.
    lastLine_ = line;
    if (!IsTextLine(line)) {
        Fail(DataFileFault::NotText);
        return -1;
    }
    if (requireLineEnds_ && !state_.lastLineEnded) {
        Fail(DataFileFault::Truncated);
        return -1;
    }
    return 1;
}

bool DataFileLineSource::Require(std::string& line) {
    int result = Next(line);
    if (result == 1) return true;
    // Only the end of the file needs a fault here; for -1 Next has already recorded its own.
    if (result == 0) Fail(DataFileFault::Truncated);
    return false;
}

bool DataFileLineSource::Fail(DataFileFault fault) {
    // Later faults are usually consequences of the first, so they must not overwrite its line and
    // text.
    if (fault_ == DataFileFault::None) {
        fault_ = fault;
        faultLine_ = linesRead_;
        faultText_ = lastLine_;
    }
    return false;
}

void DataFileLineSource::ShowFailure(pellora::OwnerId owner) const {
    ShowFailure(owner, kStringCannotReadFileLine, std::string());
}

void DataFileLineSource::ShowFailure(pellora::OwnerId owner, int messageId,
                                     const std::string& fileName) const {
    int reason = ReasonId(fault_);
    if (reason == 0) return;
    // Control characters of a binary file would cut or garble the box.
    std::string shown = faultText_;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    if (shown.size() > kShownLineLength) {
        // Steps back over UTF-8 continuation bytes so no character is split: if a two-byte
        // character fills bytes 159 and 160, the cut moves from 160 to 159 and drops it whole.
        std::size_t cut = kShownLineLength;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown.resize(cut);
        shown += "...";
    }
    std::string where = LoadProgramString(kStringFaultAtLine);
    std::string because = LoadProgramString(reason);
    char located[400];
    // The loaded text serves as the format, so it must take a long and then a string, in that
    // order; snprintf cuts a longer result to the buffer.
    std::snprintf(located, sizeof located, where.empty() ? "Line %ld: %s" : where.c_str(), faultLine_,
                  because.c_str());
    const std::string file = fileName.empty() ? std::string() : fileName + "\n";
    ShowStringMessageWithText(owner, messageId, (shown + "\n\n" + file + located).c_str());
}

int ScanFields(const std::string& line, const char* format, ...) {
    CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    int result = std::vsscanf(line.c_str(), format, args);
    va_end(args);
    return result;
}

bool StartsWithKeyword(const std::string& line, const char* keyword, std::size_t length) {
    // A line shorter than length compares unequal. The keyword must have at least length
    // characters, since that many are read from it.
    return line.compare(0, length, keyword, length) == 0;
}

void CopyTrimmedText(char* field, std::size_t size, std::string text, std::size_t maxCharacters) {
    if (!field || size == 0) return;
    TrimRight(text);
    TrimLeft(text);
    if (text.find_first_not_of(" \t") == std::string::npos) text.clear();
    // Count characters, not bytes: the text is UTF-8 and the field holds bytes.
    std::size_t end = 0;
    std::size_t characters = 0;
    while (end < text.size() && characters < maxCharacters) {
        std::size_t next = end + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        // One byte stays reserved for the terminator: with size 4, "abé" needs four bytes, so
        // copying stops after "ab".
        if (next > size - 1) break;
        end = next;
        ++characters;
    }
    ClearPaddedBuffer(field, size);
    std::memcpy(field, text.data(), end);
    field[end] = '\0';
}

bool SameVersion(float a, float b) {
    if (a == b) return true;
    int exponentA = 0;
    int exponentB = 0;
    std::frexp(a, &exponentA);
    std::frexp(b, &exponentB);
    // The tolerance scales with the larger binary exponent: for 5.0 that is 3, giving 2^-13 or
    // about 0.00012, so 5.0001 equals 5.0 but 5.001 does not.
    return std::fabs(static_cast<double>(a) - b) <= std::ldexp(1.0, std::max(exponentA, exponentB) - 16);
}

bool VersionAtLeast(float version, float threshold) {
    // A version slightly under the threshold through rounding still passes: 4.9999 counts as at
    // least 5.0.
    return version > threshold || SameVersion(version, threshold);
}

bool VersionAbove(float version, float threshold) {
    // The exact opposite holds here: 5.0001 is not above 5.0, because the two count as the same
    // version.
    return version > threshold && !SameVersion(version, threshold);
}
