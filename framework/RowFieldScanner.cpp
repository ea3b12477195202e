#include "framework/RowFieldScanner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

#include "framework/CLocaleScope.h"

namespace {

template <class T>
T ParseReal(const char* text, char** end);
template <>
double ParseReal<double>(const char* text, char** end) {
    return std::strtod(text, end);
}
template <>
float ParseReal<float>(const char* text, char** end) {
    return std::strtof(text, end);
}

// The text after the spaces and a '+' before a number (which from_chars does not take); null where the
// '+' stands before anything but a digit, or a point where `point` allows one.
const char* SkipToNumber(const char* text, const char* end, bool point) {
    while (text != end && (*text == ' ' || (*text >= '\t' && *text <= '\r'))) ++text;
    if (text != end && *text == '+') {
        ++text;
        if (text == end || !(std::isdigit(static_cast<unsigned char>(*text)) || (point && *text == '.')))
            return nullptr;
    }
    return text;
}

// The whole number at `text` (after SkipToNumber) of at most nine digits and a '-', which cannot overflow:
// the data files' codes and numbers. Null for anything else, which from_chars reads.
const char* ShortInteger(const char* text, const char* end, long long& value) {
    const bool negative = text != end && *text == '-';
    const char* p = negative ? text + 1 : text;
    const char* const digits = p;
    const char* const last = end - p > 10 ? p + 10 : end;
    long long v = 0;
    for (; p != last && static_cast<unsigned>(*p - '0') <= 9; ++p) v = v * 10 + (*p - '0');
    if (p == digits || p - digits > 9) return nullptr;
    value = negative ? -v : v;
    return p;
}

// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decimal number at `text` (after SkipToNumber) where its digits, at most fifteen of them past the
// leading zeros, and its power of ten, at most 22 either way, are each exact in a double: one product or
// quotient of the two then rounds correctly, to the value from_chars gives. Null for anything else (more
// digits, larger powers, no digits, a hexadecimal number, an infinity), which from_chars reads. The
// numbers of the data files are of this kind.
const char* ShortDecimal(const char* text, const char* end, double& value) {
    const bool negative = text != end && *text == '-';
    const char* p = negative ? text + 1 : text;
    auto isDigit = [&](const char* at) { return at != end && static_cast<unsigned>(*at - '0') <= 9; };
    // Digits after the leading zeros, summed with no check of their count: one past fifteen refuses the
    // number, and the sum of more only wraps.
    std::uint64_t mantissa = 0;
    const char* const start = p;
    while (p != end && *p == '0') ++p;
    const char* significantFrom = p;
    for (; isDigit(p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    bool anyDigit = p != start;
    std::ptrdiff_t significant = p - significantFrom;
    int exponent = 0;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        if (mantissa == 0)
            while (p != end && *p == '0') ++p;
        significantFrom = p;
        for (; isDigit(p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        anyDigit = anyDigit || p != fraction;
        significant += p - significantFrom;
        exponent = -static_cast<int>(std::min<std::ptrdiff_t>(p - fraction, 1000));
    }
    if (significant > 15 || !anyDigit) return nullptr;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool below = q != end && *q == '-';
        if (q != end && (*q == '-' || *q == '+')) ++q;
        if (isDigit(q)) {
            int power = 0;
            for (; isDigit(q); ++q)
                if (power < 10000) power = power * 10 + (*q - '0');
            exponent += below ? -power : power;
            p = q;
        }
    }
    double v = static_cast<double>(mantissa);
    if (mantissa != 0) {
        if (exponent < -22 || exponent > 22) return nullptr;
        v = exponent < 0 ? v / kExactPowers[-exponent] : v * kExactPowers[exponent];
    }
    value = negative ? -v : v;
    return p;
}

// The number at `text`, a plain decimal one (spaces, a sign, digits, a point, an exponent), read by
// std::from_chars, which needs no locale and is several times as fast as strtod; the value is the same,
// both rounding correctly. Null for anything else (a hexadecimal number, a '+' not before a digit, a value
// out of range), which strtod reads as it always did.
template <class T>
const char* ParsePlain(const char* text, const char* end, T& value) {
    text = SkipToNumber(text, end, true);
    if (text == nullptr) return nullptr;
    const char* digits = text != end && *text == '-' ? text + 1 : text;
    if (digits != end && *digits == '0' && digits + 1 != end && (digits[1] == 'x' || digits[1] == 'X')) return nullptr;
    if constexpr (std::is_same_v<T, double>) {
        if (const char* read = ShortDecimal(text, end, value)) return read;
    }
    const std::from_chars_result result = std::from_chars(text, end, value);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

const char* ParsePlainInteger(const char* text, const char* end, long long& value) {
    text = SkipToNumber(text, end, false);
    if (text == nullptr) return nullptr;
    if (const char* read = ShortInteger(text, end, value)) return read;
    const std::from_chars_result result = std::from_chars(text, end, value, 10);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

}  // namespace

bool RowFieldScanner::Stop(bool refused) {
    stopped_ = true;
    refused_ = refused;
    return false;
}

bool RowFieldScanner::Int(std::int32_t& value) {
    if (stopped_) return false;
    long long v = 0;
    const char* end = ParsePlainInteger(text_, end_, v);
    if (end == nullptr) {
        char* scanned = nullptr;
        errno = 0;
        v = std::strtoll(text_, &scanned, 10);
        if (scanned == text_ || errno == ERANGE) return Stop(scanned != text_);
        end = scanned;
    }
    if (v < INT32_MIN || v > INT32_MAX) return Stop(true);
    text_ = end;
    value = static_cast<std::int32_t>(v);
    ++count_;
    return true;
}

template <class T>
static bool ScanReal(const char*& text, const char* last, T& value, bool& read) {
    T v{};
    const char* end = ParsePlain(text, last, v);
    if (end == nullptr) {
        CLocaleScope cLocale;  // '.' is the decimal point whatever the user's locale
        char* scanned = nullptr;
        v = ParseReal<T>(text, &scanned);
        end = scanned;
    }
    read = end != text;
    if (!read || !std::isfinite(v)) return false;
    text = end;
    value = v;
    return true;
}

bool RowFieldScanner::Real(double& value) {
    if (stopped_) return false;
    bool read = false;
    if (!ScanReal(text_, end_, value, read)) return Stop(read);
    ++count_;
    return true;
}

bool RowFieldScanner::Real(float& value) {
    if (stopped_) return false;
    bool read = false;
    if (!ScanReal(text_, end_, value, read)) return Stop(read);
    ++count_;
    return true;
}

bool RowFieldScanner::Digits(int width, std::int32_t& value) {
    if (stopped_) return false;
    const char* at = text_;
    while (std::isspace(static_cast<unsigned char>(*at))) ++at;
    std::string field;
    if ((*at == '+' || *at == '-') && width > 0) field += *at++;
    while (static_cast<int>(field.size()) < width && std::isdigit(static_cast<unsigned char>(*at))) field += *at++;
    if (field.empty() || !std::isdigit(static_cast<unsigned char>(field.back()))) return Stop(false);
    text_ = at;
    value = static_cast<std::int32_t>(std::strtol(field.c_str(), nullptr, 10));
    ++count_;
    return true;
}
