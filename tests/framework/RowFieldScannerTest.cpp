// The fields of a keyword file's row, read as strtod and strtoll read them in the "C" locale.

#include "framework/RowFieldScanner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/CLocaleScope.h"
#include "support/CommaLocale.h"

namespace {

// What a scan of the row gives: every value read, as text of its bits, and how it stopped.
struct Scan {
    std::vector<std::uint64_t> bits;
    int count = 0;
    bool refused = false;
    bool operator==(const Scan&) const = default;
};

// A value's bits, as the scans compare them.
template <class T>
std::uint64_t Bits(T v) {
    if constexpr (std::is_integral_v<T>) {
        return static_cast<std::uint64_t>(static_cast<long long>(v));
    } else {
        std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t> b = 0;
        std::memcpy(&b, &v, sizeof v);
        return b;
    }
}

// One real field read by strtod or strtof: false, with `refused` told, where the scanner stops.
template <class T>
bool ReferenceReal(const char*& text, Scan& scan) {
    char* end = nullptr;
    const T v = sizeof(T) == 8 ? static_cast<T>(std::strtod(text, &end)) : static_cast<T>(std::strtof(text, &end));
    if (end == text || !std::isfinite(v)) {
        scan.refused = end != text;
        return false;
    }
    scan.bits.push_back(Bits(v));
    text = end;
    return true;
}

// The row read field by field with strtod and strtoll as the scanner reads it, `kinds` telling 'i' for an
// integer, 'd' for a double and 'f' for a float.
Scan Reference(const std::string& line, const std::string& kinds) {
    CLocaleScope cLocale;
    Scan scan;
    const char* text = line.c_str();
    for (char kind : kinds) {
        errno = 0;
        if (kind == 'i') {
            char* end = nullptr;
            const long long v = std::strtoll(text, &end, 10);
            if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
                scan.refused = end != text;
                break;
            }
            scan.bits.push_back(Bits(v));
            text = end;
        } else if (!(kind == 'd' ? ReferenceReal<double>(text, scan) : ReferenceReal<float>(text, scan))) {
            break;
        }
        ++scan.count;
    }
    return scan;
}

// One field read by the scanner into `scan`; false where it stops.
template <class T>
bool ScanField(RowFieldScanner& scanner, Scan& scan) {
    T v{};
    bool read = false;
    if constexpr (std::is_integral_v<T>)
        read = scanner.Int(v);
    else
        read = scanner.Real(v);
    if (read) scan.bits.push_back(Bits(v));
    return read;
}

Scan Scanned(const std::string& line, const std::string& kinds) {
    RowFieldScanner scanner(line);
    Scan scan;
    for (char kind : kinds) {
        const bool read = kind == 'i'   ? ScanField<std::int32_t>(scanner, scan)
                          : kind == 'd' ? ScanField<double>(scanner, scan)
                                        : ScanField<float>(scanner, scan);
        if (!read) break;
    }
    scan.count = scanner.Count();
    scan.refused = scanner.Refused();
    return scan;
}

}  // namespace

// Every field that strtod or strtoll reads, read to the same value and the same end, and every field they
// refuse refused alike: signs, points, exponents, spaces, hexadecimal, infinities, values beyond the
// range and below it, and fields that stop part way.
TEST(RowFieldScannerTest, FieldsReadAsStrtodAndStrtollReadThem) {
    const char* const fields[] = {
        "1.5",     " 1.5",     "\t-2.25e3", "+2.5E+03", "-0",       "0",        ".5",       "-.5",    "+.5",
        "5.",      "1.e5",     "1e",        "1e+",      "1.5D+03",  "0x10",     "-0x1p3",   "+0x1p3", "+-5",
        "-+5",     "+",        "-",         ".",        "abc",      "",         "  ",       "1e400",  "-1e400",
        "1e-400",  "4.9e-324", "2.2250738585072011e-308", "3.4e39", "1e-46",    "inf",      "-inf",   "nan",
        "infinity", "nan(12)",  "2147483647", "2147483648", "-2147483648", "-2147483649",
        "99999999999999999999", "0012", "7,5", "1 2", "\v3", "\r4"};
    const char* const kinds[] = {"d", "i", "f", "di", "id", "dd", "ii"};
    for (const char* a : fields)
        for (const char* b : {"", " 7", "\t-3.5e-2", "x"})
            for (const char* kind : kinds) {
                const std::string line = std::string(a) + b;
                EXPECT_EQ(Scanned(line, kind), Reference(line, kind)) << '"' << line << "\" as " << kind;
            }
}

// Decimal numbers of every length and exponent, and halfway cases between doubles, read to the bit.
TEST(RowFieldScannerTest, DecimalNumbersReadToTheBit) {
    std::mt19937_64 random(7u);
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(random() % 100000000000000000ULL);
        const int point = static_cast<int>(random() % (digits.size() + 1));
        digits.insert(static_cast<std::size_t>(point), ".");
        const int exponent = static_cast<int>(random() % 700) - 350;
        const char* sign = random() % 3 == 0 ? "-" : (random() % 2 ? "+" : "");
        lines.push_back(std::string(sign) + digits + "e" + std::to_string(exponent) + " " + digits);
    }
    for (int i = 0; i < 2000; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17e", std::ldexp(static_cast<double>(random() % 9007199254740992ULL) + 0.5, -52));
        lines.push_back(text);
    }
    // The data files' own shapes: a few digits, leading and trailing zeros, small powers of ten, and the
    // edges of what one product or quotient of a double rounds correctly (15 and 16 digits, powers of 22
    // and 23 either way).
    for (int i = 0; i < 20000; ++i) {
        const int length = 1 + static_cast<int>(random() % 17);
        std::string digits;
        for (int k = 0; k < length; ++k) digits += static_cast<char>('0' + random() % 10);
        const int point = static_cast<int>(random() % (digits.size() + 2)) - 1;  // -1: no point
        if (point >= 0) digits.insert(static_cast<std::size_t>(point), ".");
        const char* sign = random() % 3 == 0 ? "-" : (random() % 2 ? "+" : "");
        std::string line = std::string(sign) + std::string(random() % 3, '0') + digits;
        if (random() % 4 != 0) {
            const int exponent = static_cast<int>(random() % 61) - 30;
            line += (random() % 2 ? "e" : "E") + std::string(exponent < 0 ? "-" : (random() % 2 ? "+" : "")) +
                    (random() % 2 ? "0" : "") + std::to_string(exponent < 0 ? -exponent : exponent);
        }
        lines.push_back(line + " " + std::to_string(random() % 2000000000) + " -" +
                        std::to_string(random() % 1000));
    }
    for (const std::string& line : lines)
        for (const char* kind : {"dd", "ff", "dii", "fii"})
            ASSERT_EQ(Scanned(line, kind), Reference(line, kind)) << line << " as " << kind;
}

// A user's locale with a comma for the decimal point changes nothing: the point is '.'.
TEST(RowFieldScannerTest, ThePointIsAFullStopInAnyLocale) {
    pellora::test::ScopedCommaLocale comma;
    if (!pellora::test::ScopedCommaLocale::CommaIsTheDecimalPoint()) GTEST_SKIP() << "no locale with a comma";
    double v = 0.0;
    const std::string line = "2.75 3,5";
    RowFieldScanner scanner(line);
    ASSERT_TRUE(scanner.Real(v));
    EXPECT_EQ(v, 2.75);
    ASSERT_TRUE(scanner.Real(v));
    EXPECT_EQ(v, 3.0);
}
