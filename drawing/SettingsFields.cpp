/*
 * Reads number fields and checks or shortens setting values; the reader accepts whatever strtod
 * takes, infinities included, so AllFinite or IsPositiveFinite is the separate check for range.
 */
#include "drawing/SettingsFields.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "framework/CLocaleScope.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

int ScanNumberFields(std::string_view text, double* values, int count) {
    CLocaleScope cLocale;
    std::size_t at = 0;
    int read = 0;
    while (read < count) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        if (end == at) break;
        // The copy gives strtod the terminating zero that a string_view need not have.
        std::string field(text.substr(at, end - at));
        char* stop = nullptr;
        double value = std::strtod(field.c_str(), &stop);
        // A field such as 12abc ends the reading, and the values before it remain counted.
        if (stop != field.c_str() + field.size()) break;
        values[read++] = value;
        at = end;
    }
    return read;
}

bool AllFinite(const double* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

bool IsPositiveFinite(double value) {
    return std::isfinite(value) && value > 0.0;
}

std::string LeadingCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t end = 0;
    // One step takes a lead byte and the UTF-8 continuation bytes (binary 10xxxxxx) that follow
    // it.
    for (std::size_t characters = 0; end < text.size() && characters < maxCharacters; ++characters) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}
