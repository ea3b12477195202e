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

// The row read field by field with strtod and strtoll as the scanner reads it, `kinds` telling 'i' for an
// integer, 'd' for a double and 'f' for a float.
Scan Reference(const std::string& line, const std::string& kinds) {
    CLocaleScope cLocale;
    Scan scan;
    const char* text = line.c_str();
    for (char kind : kinds) {
        char* end = nullptr;
        errno = 0;
        if (kind == 'i') {
            const long long v = std::strtoll(text, &end, 10);
            if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
                scan.refused = end != text;
                break;
            }
            scan.bits.push_back(static_cast<std::uint64_t>(v));
        } else if (kind == 'd') {
            const double v = std::strtod(text, &end);
            if (end == text || !std::isfinite(v)) {
                scan.refused = end != text;
                break;
            }
            std::uint64_t b = 0;
            std::memcpy(&b, &v, sizeof v);
            scan.bits.push_back(b);
        } else {
            const float v = std::strtof(text, &end);
            if (end == text || !std::isfinite(v)) {
                scan.refused = end != text;
                break;
            }
            std::uint32_t b = 0;
            std::memcpy(&b, &v, sizeof v);
            scan.bits.push_back(b);
        }
        text = end;
        ++scan.count;
    }
    return scan;
}

Scan Scanned(const std::string& line, const std::string& kinds) {
    RowFieldScanner scanner(line);
    Scan scan;
    for (char kind : kinds) {
        bool read = false;
        if (kind == 'i') {
            std::int32_t v = 0;
            read = scanner.Int(v);
            if (read) scan.bits.push_back(static_cast<std::uint64_t>(static_cast<long long>(v)));
        } else if (kind == 'd') {
            double v = 0.0;
            read = scanner.Real(v);
            std::uint64_t b = 0;
            std::memcpy(&b, &v, sizeof v);
            if (read) scan.bits.push_back(b);
        } else {
            float v = 0.0f;
            read = scanner.Real(v);
            std::uint32_t b = 0;
            std::memcpy(&b, &v, sizeof v);
            if (read) scan.bits.push_back(b);
        }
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
    for (const std::string& line : lines)
        for (const char* kind : {"dd", "ff"}) ASSERT_EQ(Scanned(line, kind), Reference(line, kind)) << line;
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
