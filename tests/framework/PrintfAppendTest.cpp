#include "framework/PrintfAppend.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Appended(const char* format, ...) {
    std::string out = "<";
    va_list args;
    va_start(args, format);
    EXPECT_TRUE(AppendPrintf(out, format, args));
    va_end(args);
    return out;
}

std::string Printed(const char* format, ...) {
    char text[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string("<") + text;
}

}  // namespace

// Every number the result files print, as printf prints it: the column formats over the whole range of
// magnitudes, ties that round to even, both zeros, the subnormals and the largest values; widths
// narrower than the text; non-finite values.
TEST(PrintfAppendTest, NumbersMatchPrintfByteForByte) {
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  2.5,
                                  1234567.5,
                                  1234568.5,
                                  -9.9999995,
                                  9.9999995e-5,
                                  0.15,
                                  1e-5,
                                  1e22,
                                  1e23,
                                  123456789012345678.0,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  DBL_MIN,
                                  DBL_TRUE_MIN,
                                  4.9406564584124654e-324,
                                  2.2250738585072009e-308,
                                  1e100,
                                  1e-100,
                                  9.999999e99,
                                  9.9999995e99,
                                  inf,
                                  -inf,
                                  nan,
                                  -nan};
    std::mt19937_64 random(5u);
    std::uniform_real_distribution<double> exponent(-320.0, 308.0), mantissa(-1.0, 1.0);
    for (int i = 0; i < 20000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (int k = -60; k <= 60; ++k) {  // the powers of ten and their neighbours, where the decade is decided
        const double power = std::pow(10.0, k);
        for (double v : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300), 9.9999995 * power,
                         9.99999949999 * power, 9.99995 * power})
            values.push_back(v);
    }
    for (int i = 0; i < 2000; ++i) {  // values with few bits: exact decimal ties are common among them
        const double v = static_cast<double>(random() % 2000001) / 16.0;
        values.push_back(v);
        values.push_back(std::ldexp(v, -20));
    }
    const char* const formats[] = {"%+14.6E", "%+15.6E", "%15.6E",   "%12.4E", "%+13.4E", "%+12.6E", "%E",
                                   "%e",      "%.0E",    "%-14.3E|", "% .6E",  "%3.2E",   "%+.15E",  "%.17e"};
    for (const char* format : formats)
        for (double v : values) ASSERT_EQ(Appended(format, v), Printed(format, v)) << format << " of " << v;
}

// Every precision from none to beyond a double's digits, over numbers of every bit pattern: the digits
// are rounded by scaling where that decides the rounding, and exactly where it does not.
TEST(PrintfAppendTest, EveryPrecisionMatchesPrintf) {
    std::mt19937_64 random(11u);
    std::vector<double> values;
    while (values.size() < 40000) {
        const std::uint64_t bits = random();
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (int i = 0; i < 4000; ++i) {  // decimal halves, as a printed value that was read back holds them
        const double half = (static_cast<double>(random() % 100000000) + 0.5) * std::pow(10.0, i % 40 - 20);
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e300));
    }
    for (double v : values)
        for (int precision = 0; precision <= 17; ++precision)
            ASSERT_EQ(Appended("%+.*E", precision, v), Printed("%+.*E", precision, v)) << precision << " of " << v;
}

// Integers, texts and whole lines of the result files' shapes, with widths from the arguments.
TEST(PrintfAppendTest, LinesMatchPrintf) {
    const char* const text = "Probe";
    struct Line {
        std::string appended, printed;
    };
    const Line lines[] = {
        {Appended("%5d %+14.6E %+14.6E", 17, 1.5, -2e-7), Printed("%5d %+14.6E %+14.6E", 17, 1.5, -2e-7)},
        {Appended("%d|%5d|%-5d|%+d|% d|%i", INT_MIN, -42, 42, 0, 7, INT_MAX),
         Printed("%d|%5d|%-5d|%+d|% d|%i", INT_MIN, -42, 42, 0, 7, INT_MAX)},
        {Appended(" DATESTAMP %-*s", 24, text), Printed(" DATESTAMP %-*s", 24, text)},
        {Appended("%*s|%*s|%.3s|%-8.2s|%s", 8, text, -8, text, text, text, ""),
         Printed("%*s|%*s|%.3s|%-8.2s|%s", 8, text, -8, text, text, text, "")},
        {Appended("%*.*E|%.*E", 16, 3, 0.1, -1, 0.25), Printed("%*.*E|%.*E", 16, 3, 0.1, -1, 0.25)},
        {Appended("100%% of %d", 3), Printed("100%% of %d", 3)},
        // Fields wider than the numbers' own buffers.
        {Appended("%70.3E|%-66d|%*s|%-63.6E|", -2.5e-3, 42, 90, text, 1.0),
         Printed("%70.3E|%-66d|%*s|%-63.6E|", -2.5e-3, 42, 90, text, 1.0)},
        {Appended("Section %5d :  %12.4E %13.4E", 2, 3.25e-3, -4.0),
         Printed("Section %5d :  %12.4E %13.4E", 2, 3.25e-3, -4.0)},
        // Conversions handled by printf itself.
        {Appended("%05d %.3f %ld %x %#E %g", 42, 2.0 / 3.0, 123456789012L, 255u, 1.0, 1e-5),
         Printed("%05d %.3f %ld %x %#E %g", 42, 2.0 / 3.0, 123456789012L, 255u, 1.0, 1e-5)},
        {Appended("%08.3E|%-08d", 1.5, 3), Printed("%08.3E|%-08d", 1.5, 3)},
    };
    for (const Line& line : lines) EXPECT_EQ(line.appended, line.printed);

    // A line longer than the buffer it is built in.
    const char* wide =
        "%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E"
        "%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E"
        "%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E %5d";
    double v[35];
    for (int i = 0; i < 35; ++i) v[i] = std::ldexp(i % 2 ? -1.0 : 1.0, 3 * i - 50) / 3.0;
#define PRINTF_APPEND_VALUES                                                                              \
    v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], \
        v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], \
        v[30], v[31], v[32], v[33], v[34], 7
    EXPECT_EQ(Appended(wide, PRINTF_APPEND_VALUES), Printed(wide, PRINTF_APPEND_VALUES));
#undef PRINTF_APPEND_VALUES

    // Fields of every justification and width that start on either side of the end of that buffer, behind
    // a text of 480 to 520 characters.
    const std::string before(520, '.');
    for (int offset = 480; offset <= 520; ++offset)
        for (int width : {0, 63, 64, 65, 600}) {
            const char* text = before.c_str() + (520 - offset);
            EXPECT_EQ(Appended("%s%-*.8E|%*.9E|%*d|%-*s|%-*d", text, width, -1.25e-7, width, 3.5e21, width, -42,
                               width, "ab", width, 7),
                      Printed("%s%-*.8E|%*.9E|%*d|%-*s|%-*d", text, width, -1.25e-7, width, 3.5e21, width, -42,
                              width, "ab", width, 7))
                << offset << " " << width;
            EXPECT_EQ(Appended("%s%-*.0E|%*.0E", text, width, 0.0, width, -2.5),
                      Printed("%s%-*.0E|%*.0E", text, width, 0.0, width, -2.5))
                << offset << " " << width;
        }

    std::string longer(600, 'x');
    EXPECT_EQ(Appended("%s%.2f", longer.c_str(), 1.0), "<" + longer + "1.00");
}

// Formats are split once and kept: a format rewritten in the same buffer, and more formats than are
// kept, must each still be formatted as they read now.
TEST(PrintfAppendTest, AFormatIsTakenAsItReadsNow) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%%d|%%6.2E");
    EXPECT_EQ(Appended(buffer, 5, 1.5), Printed("%d|%6.2E", 5, 1.5));
    std::snprintf(buffer, sizeof buffer, "%%5d<%%.1E");
    EXPECT_EQ(Appended(buffer, 5, 1.5), Printed("%5d<%.1E", 5, 1.5));
    std::snprintf(buffer, sizeof buffer, "%%5d<%%.1f");  // now one the splitter hands to printf
    EXPECT_EQ(Appended(buffer, 5, 1.5), Printed("%5d<%.1f", 5, 1.5));
    for (int round = 0; round < 3; ++round)
        for (int width = 1; width <= 20; ++width) {
            std::snprintf(buffer, sizeof buffer, "[%%%dd]", width);
            ASSERT_EQ(Appended(buffer, -width), Printed(buffer, -width)) << buffer;
        }
}
