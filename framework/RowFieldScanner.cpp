#include "framework/RowFieldScanner.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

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
    const std::from_chars_result result = std::from_chars(text, end, value);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

const char* ParsePlainInteger(const char* text, const char* end, long long& value) {
    text = SkipToNumber(text, end, false);
    if (text == nullptr) return nullptr;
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
