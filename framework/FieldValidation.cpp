#include "framework/FieldValidation.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "framework/CLocaleScope.h"
#include "framework/MessageBox.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

bool BlankText(const char* text) {
    return *SkipBlanks(text) == '\0';
}

template <class T>
int Check(T value, ValueCheck check) {
    switch (check) {
        case ValueCheck::AnyValue:
            return 1;
        case ValueCheck::Positive:
            return value > 0;
        case ValueCheck::NonNegative:
            return value >= 0;
        case ValueCheck::Negative:
            return value < 0;
        case ValueCheck::NonPositive:
            return value <= 0;
        default:
            return 0;
    }
}

// At most one sign: a text such as "--5" would convert to 0, not to what was typed, so it is refused.
const char* SkipSign(const char* p) {
    return *p == '+' || *p == '-' ? p + 1 : p;
}

// A real number as the field conversion reads it, from `p`. `outOfRange` is set when the value does
// not fit a double (overflow, or a non-zero value that underflows).
double ReadReal(const char* p, bool* outOfRange) {
    p = SkipBlanks(p);
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    std::string whole, fraction;
    while (IsDigit(*p)) whole += *p++;
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) fraction += *p++;
    }
    if (whole.empty() && fraction.empty()) return 0.0;
    std::string number = (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction);
    if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
        const char* r = p + 1;
        std::string exponent = "e";
        if (*r == '+' || *r == '-') exponent += *r++;
        if (IsDigit(*r)) {
            while (IsDigit(*r)) exponent += *r++;
            number += exponent;
        }
    }
    // The normalised text has '.' as its point, so the C locale reads it in every program.
    int savedErrno = errno;
    errno = 0;
    double value;
    {
        CLocaleScope cLocale;
        value = std::strtod(number.c_str(), nullptr);
    }
    if (errno == ERANGE && outOfRange) *outOfRange = true;
    errno = savedErrno;  // a field check leaves no system error behind for the next message caption
    return negative ? -value : value;
}

}  // namespace

int IsIntegerText(const char* text, ValueCheck check) {
    if (!text || BlankText(text)) return check != ValueCheck::Positive;
    const char* p = SkipSign(SkipBlanks(text));
    if (!IsDigit(*p)) return 0;
    while (IsDigit(*p)) ++p;
    if (*SkipBlanks(p) != '\0') return 0;
    int savedErrno = errno;
    long long value = std::strtoll(SkipBlanks(text), nullptr, 10);
    errno = savedErrno;
    if (value > INT_MAX || value < INT_MIN) return 0;  // the field could not hold it
    return Check(value, check);
}

int IsRealText(const char* text, ValueCheck check) {
    if (!text || BlankText(text)) return check != ValueCheck::Positive;
    const char* p = SkipSign(SkipBlanks(text));
    // Mantissa: digits with an optional point and fraction, or a point and at least one digit.
    if (IsDigit(*p)) {
        while (IsDigit(*p)) ++p;
        if (*p == '.') {
            ++p;
            while (IsDigit(*p)) ++p;
        }
    } else if (*p == '.' && IsDigit(p[1])) {
        ++p;
        while (IsDigit(*p)) ++p;
    } else {
        return 0;
    }
    if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
        p = SkipSign(p + 1);
        if (!IsDigit(*p)) return 0;
        while (IsDigit(*p)) ++p;
    }
    if (*SkipBlanks(p) != '\0') return 0;
    bool outOfRange = false;
    double value = ReadReal(text, &outOfRange);
    double magnitude = std::fabs(value);
    if (outOfRange || (magnitude != 0.0 && magnitude < 1e-37) || magnitude > 1e37) return 0;
    return Check(value, check);
}

bool ParseRealField(const char* text, double& value) {
    if (!text || BlankText(text) || !IsRealText(text, ValueCheck::AnyValue)) return false;
    value = ConvertFieldReal(text);
    return true;
}

bool ParsePositiveRealField(const char* text, double& value) {
    if (!text || BlankText(text) || !IsRealText(text, ValueCheck::Positive)) return false;
    value = ConvertFieldReal(text);
    return true;
}

bool ParseCountField(const char* text, std::int32_t& value) {
    if (!text || BlankText(text) || !IsIntegerText(text, ValueCheck::NonNegative)) return false;
    value = static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
    return true;
}

bool ParsePositiveCountField(const char* text, std::int32_t& value) {
    if (!text || BlankText(text) || !IsIntegerText(text, ValueCheck::Positive)) return false;
    value = static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
    return true;
}

double ConvertFieldReal(const char* text) {
    if (!text) return 0.0;
    const char* p = SkipBlanks(text);
    // Two sign characters make no number.
    if ((*p == '+' || *p == '-') && (p[1] == '+' || p[1] == '-')) return 0.0;
    return ReadReal(p, nullptr);
}

int ValidateDlgField(CDialogFieldHost& dialog, int itemId, const DlgFieldPredicate& predicate,
                     ValueCheck check, int messageId) {
    if (!dialog.HasItem(itemId)) return 1;
    std::string text = dialog.ItemText(itemId, kDlgFieldTextMax);
    if (text.size() > kDlgFieldTextMax) text.resize(kDlgFieldTextMax);
    if (predicate && predicate(text.c_str(), check)) return 1;
    bool wasEnabled = dialog.DisableMainWindow();
    ShowStringMessage(dialog.Owner(), messageId);
    if (wasEnabled) dialog.EnableMainWindow();
    dialog.FocusAndSelectAll(itemId);
    return 0;
}
