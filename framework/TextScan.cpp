#include "framework/TextScan.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/CLocaleScope.h"
#include "framework/RealValue.h"

namespace {

enum class Target { Direct, Float, Real, Int };

// One conversion of the format as the standard scan sees it.
struct Conversion {
    std::size_t end = 0;         // index just past the conversion in the format
    bool takesArgument = false;  // not %%, not suppressed with '*'
    bool counted = false;        // counts towards the scan's result (not %n)
    Target target = Target::Direct;
    std::string rewritten;  // the conversion as handed to the standard scan
};

// Reads the conversion that starts with the '%' at `start`.
Conversion ReadConversion(const char* format, std::size_t start) {
    Conversion c;
    std::size_t i = start + 1;
    if (format[i] == '%') {
        c.end = i + 1;
        c.rewritten = "%%";
        return c;
    }
    bool suppressed = format[i] == '*';
    if (suppressed) ++i;
    std::size_t widthStart = i;
    while (std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    std::string width(format + widthStart, i - widthStart);
    std::size_t lengthStart = i;
    while (format[i] && std::strchr("hlLqjzt", format[i])) ++i;
    std::string length(format + lengthStart, i - lengthStart);
    char letter = format[i];
    if (letter == '\0') {  // a '%' at the end: leave it for the standard scan to refuse
        c.end = i;
        c.rewritten.assign(format + start, i - start);
        return c;
    }
    std::size_t end = i + 1;
    if (letter == '[') {  // scan set: a ']' right after "[" or "[^" belongs to the set
        std::size_t j = end;
        if (format[j] == '^') ++j;
        if (format[j] == ']') ++j;
        while (format[j] && format[j] != ']') ++j;
        end = format[j] ? j + 1 : j;
    }
    c.end = end;
    c.takesArgument = !suppressed;
    c.counted = !suppressed && letter != 'n';
    if (letter == 'r') {
        c.target = length == "l" ? Target::Real : Target::Float;
        c.rewritten = std::string("%") + (suppressed ? "*" : "") + width + (length == "l" ? "lf" : "f");
    } else if (letter == 'd' && length.empty() && !suppressed) {
        // Read wide: the standard scan would wrap a number beyond 32 bits into some other int.
        c.target = Target::Int;
        c.rewritten = "%" + width + "lld";
    } else {
        c.rewritten.assign(format + start, end - start);
    }
    return c;
}

}  // namespace

int ScanText(const char* text, const char* format, ...) {
    if (!format) return 0;
    if (!text) return -1;

    // First pass: rewrite the format and count the destinations before touching the arguments.
    std::string rewritten;
    std::vector<Conversion> conversions;
    int destinations = 0;
    for (std::size_t i = 0; format[i];) {
        if (format[i] != '%') {
            rewritten += format[i++];
            continue;
        }
        Conversion c = ReadConversion(format, i);
        i = c.end;
        rewritten += c.rewritten;
        if (c.takesArgument) {
            ++destinations;
            conversions.push_back(std::move(c));
        }
    }
    if (destinations > kScanTextMaxConversions) return 0;

    // The reals of %r and %lr are scanned into temporaries and stored afterwards.
    void* arguments[kScanTextMaxConversions] = {};
    void* finalTargets[kScanTextMaxConversions] = {};
    int countedBefore[kScanTextMaxConversions] = {};
    float floats[kScanTextMaxConversions] = {};
    double doubles[kScanTextMaxConversions] = {};
    long long wides[kScanTextMaxConversions] = {};
    va_list args;
    va_start(args, format);
    int counted = 0;
    for (int k = 0; k < destinations; ++k) {
        void* destination = va_arg(args, void*);
        const Conversion& c = conversions[k];
        countedBefore[k] = counted;
        if (c.counted) ++counted;
        finalTargets[k] = destination;
        arguments[k] = c.target == Target::Float  ? static_cast<void*>(&floats[k])
                       : c.target == Target::Real ? static_cast<void*>(&doubles[k])
                       : c.target == Target::Int  ? static_cast<void*>(&wides[k])
                                                  : destination;
    }
    va_end(args);

    int assigned;
    {
        CLocaleScope cLocale;
        assigned = std::sscanf(text, rewritten.c_str(), arguments[0], arguments[1], arguments[2],
                               arguments[3], arguments[4], arguments[5], arguments[6], arguments[7],
                               arguments[8], arguments[9], arguments[10], arguments[11], arguments[12]);
    }

    // Conversions are assigned in order, so the first `assigned` counted ones took a value. An int out
    // of range counts as not read, and so does everything after it.
    for (int k = 0; k < destinations; ++k) {
        const Conversion& c = conversions[k];
        if (c.target == Target::Direct || !finalTargets[k] || countedBefore[k] >= assigned) continue;
        if (c.target == Target::Int) {
            if (wides[k] < INT_MIN || wides[k] > INT_MAX) {
                assigned = countedBefore[k];
                break;
            }
            *static_cast<int*>(finalTargets[k]) = static_cast<int>(wides[k]);
        } else if (c.target == Target::Float) {
            *static_cast<float*>(finalTargets[k]) = floats[k];
        } else {
            static_cast<RealValue*>(finalTargets[k])->value = doubles[k];
        }
    }
    return assigned;
}
