#include "framework/RowFieldScanner.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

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

}  // namespace

bool RowFieldScanner::Stop(bool refused) {
    stopped_ = true;
    refused_ = refused;
    return false;
}

bool RowFieldScanner::Int(std::int32_t& value) {
    if (stopped_) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text_, &end, 10);
    if (end == text_ || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return Stop(end != text_);
    text_ = end;
    value = static_cast<std::int32_t>(v);
    ++count_;
    return true;
}

template <class T>
static bool ScanReal(const char*& text, T& value, bool& read) {
    char* end = nullptr;
    T v;
    {
        CLocaleScope cLocale;  // '.' is the decimal point whatever the user's locale
        v = ParseReal<T>(text, &end);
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
    if (!ScanReal(text_, value, read)) return Stop(read);
    ++count_;
    return true;
}

bool RowFieldScanner::Real(float& value) {
    if (stopped_) return false;
    bool read = false;
    if (!ScanReal(text_, value, read)) return Stop(read);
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
