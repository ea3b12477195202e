/*
 * Checks the number helpers for rounding and display against tables of inputs and expected
 * results. Each test walks its own local table and prints the input when a row fails, so the tests
 * share no state and can run in any order. Besides ordinary values the rows cover the edges:
 * halves, zero divisors and increments, not-a-number, and magnitudes near the limits of the type.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "framework/NumberDisplay.h"
#include "framework/Rounding.h"

// Values beyond int stop at its limits and not-a-number gives 0. 0.49999997f is the float just
// below one half: adding 0.5f in single precision would give 1.0, so rounding that way would
// return 1 instead of 0.
TEST(RoundToInt, HalvesAwayFromZeroWithinTheIntRange) {
    struct Case {
        float in;
        int out;
    } cases[] = {
        {2.5f, 3},          {-2.5f, -3},      {2.4999998f, 2},  {0.49999997f, 0}, {-0.49999997f, 0},
        {3e9f, INT_MAX},    {-3e9f, INT_MIN}, {0.0f, 0},        {-1.5f, -2},      {1e-30f, 0},
        {std::numeric_limits<float>::infinity(), INT_MAX},      {std::nanf(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

TEST(RoundToIncrement, ModesAndIncrements) {
    // Mode 1 takes the nearest multiple, 2 the next one up and 3 the next one down, by value and
    // not by magnitude. 7.3 / 0.5 = 14.6 gives 15, 15 and 14 steps, thus 7.5, 7.5 and 7.0. A zero
    // increment yields 0 even for an unknown mode.
    struct Case {
        double value, increment;
        int mode;
        double out;
    } cases[] = {
        {7.3, 0.5, 1, 7.5},     {7.3, 0.5, 2, 7.5},    {7.3, 0.5, 3, 7.0},
        {7.25, 0.5, 1, 7.5},    {-7.25, 0.5, 1, -7.5},  // halves away from zero
        {-7.3, 0.5, 2, -7.0},   {-7.3, 0.5, 3, -7.5},
        {7.3, -0.5, 1, 7.5},    // the increment's magnitude counts
        {7.0, 0.5, 2, 7.0},     {7.0, 0.5, 3, 7.0},     // already a multiple
        {6.00000000001, 1.0, 2, 6.00000000001},        // a fraction of 1e-10 or less is kept
        {7.3, 0.0, 1, 0.0},     {7.3, 0.0, 2, 0.0},     {7.3, 0.0, 3, 0.0},   {7.3, 0.0, 9, 0.0},
        {7.3, 0.5, 0, 7.3},     {7.3, 0.5, 4, 7.3},     // other modes leave the value
        {1.234, 0.01, 1, 1.23}, {4.0, 3.0, 3, 3.0},     {-4.0, 3.0, 3, -6.0},
        // A fine increment on a large value still gives the nearest multiple, not a value cut to 32 bits
        // or to single precision.
        {123456.7894, 0.001, 1, 123456.789},            {5e9, 1.0, 1, 5e9},  {5e9 + 0.4, 1.0, 3, 5e9},
    };
    for (const Case& c : cases) {
        // The function rounds its argument in place, so it gets a copy of the constant row.
        double v = c.value;
        RoundToIncrement(v, c.increment, c.mode);
        EXPECT_NEAR(v, c.out, 1e-9 * std::fmax(1.0, std::fabs(c.out)))
            << c.value << " by " << c.increment << " mode " << c.mode;
    }
}

TEST(RoundToSignificant, DigitsOfDoublesAndFloats) {
    // 999.96 to four digits carries into the next decade and becomes 1000.
    struct Case {
        double in;
        int digits;
        double out;
    } cases[] = {
        {0.0012345, 3, 0.00123}, {-98765.0, 2, -99000.0}, {0.0, 3, 0.0},         {1.0, 6, 1.0},
        {999.96, 4, 1000.0},     {123456789.0, 6, 123457000.0}, {-0.5, 1, -0.5}, {2.6e-300, 1, 3e-300},
        {12.5, 2, 13.0},  {-12.5, 2, -13.0},  // halves away from zero
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RoundToSignificant(c.in, c.digits), c.out, 1e-12 * std::fabs(c.out)) << c.in;
        // Magnitudes such as 2.6e-300 do not fit a float, so the float version is compared only
        // well inside its range.
        if (std::fabs(c.in) > 1e-30 && std::fabs(c.in) < 1e30) {
            EXPECT_FLOAT_EQ(RoundFloatToSignificant(static_cast<float>(c.in), c.digits), static_cast<float>(c.out))
                << c.in;
        }
    }
    EXPECT_TRUE(std::isinf(RoundToSignificant(HUGE_VAL, 3)));
    EXPECT_TRUE(std::isnan(RoundToSignificant(std::nan(""), 3)));
    EXPECT_EQ(RoundToSignificant(5e-324, 3), 5e-324);  // too small to scale: left as it is
}

TEST(DivideRounded, HalvesGoUp) {
    // 7 / 2 = 3.5 gives 4. A zero divisor gives 0, and INT_MIN / -1, one more than an int holds,
    // gives INT_MAX. With INT_MAX as the dividend, adding half the divisor in int would overflow.
    struct Case {
        int a, b, out;
    } cases[] = {{7, 2, 4}, {5, 3, 2}, {4, 3, 1}, {6, 3, 2}, {0, 5, 0}, {1, 2, 1}, {7, 0, 0}, {INT_MIN, -1, INT_MAX},
                 {INT_MAX, INT_MAX, 1}, {INT_MAX - 1, INT_MAX, 1}};
    for (const Case& c : cases) EXPECT_EQ(DivideRounded(c.a, c.b), c.out) << c.a << " / " << c.b;
}

TEST(FormatDigits, SignColumnAndFixedDigits) {
    // Surplus digits are cut, not rounded: 1234.56789 with six digits ends in .56. A leading zero
    // counts as a digit, so -0.000123456 with five keeps four decimals. Integer places beyond the
    // count are filled with zeros.
    struct Case {
        double value;
        int digits;
        const char* out;
    } cases[] = {
        {1234.56789, 6, " 1234.56"}, {1234567.0, 3, " 1230000"}, {-0.000123456, 5, "-0.0001"},
        {123456.7, 6, " 123456"},     {0.0, 3, " 0.00"},          {-2.5, 5, "-2.5000"},
        {1e20, 5, " 100000000000000000000"},  // the magnitude survives
        {0.5, 20, " 0.500000000000"},        // the fraction ends after twelve decimals
    };
    for (const Case& c : cases) {
        // Old text must be replaced, not appended to.
        std::string out = "stale";
        FormatDigits(c.value, out, c.digits);
        EXPECT_EQ(out, c.out) << c.value;
    }
    std::string huge;
    FormatDigits(std::ldexp(-1.0, 1023), huge, 4);  // -8.988e307
    EXPECT_EQ(huge.size(), 309u);  // sign column and 308 integer digits, no overflow of a work buffer
    EXPECT_EQ(huge.substr(0, 7), "-898800");
}

TEST(ComputeCoordinateDigits, FiveDigitsPlusTheDecadesOfOffset) {
    // -1e6 with an extent of 1 gives 5 + 6 = 11 digits. An empty or not-a-number range falls back
    // to 5, without affecting the other axis.
    struct Case {
        double x1, x2, y1, y2;
        int x, y;
    } cases[] = {
        {0.0, 100.0, 0.0, 50.0, 5, 5},
        {100000.0, 100100.0, 0.0, 10.0, 8, 5},     // log10(1e5) - log10(100) = 3
        {100100.0, 100000.0, 5000.0, 5000.25, 8, 9},  // extents in either order; 3.70 + 0.60 = 4.3
        {3.0, 3.0, 1.0, 0.0, 5, 5},                  // an empty range
        {-1e6, -1e6 + 1.0, std::nan(""), 1.0, 11, 5},
    };
    for (const Case& c : cases) {
        CoordinateDigits d = ComputeCoordinateDigits(c.x1, c.x2, c.y1, c.y2);
        EXPECT_EQ(d.x, c.x) << c.x1 << ".." << c.x2;
        EXPECT_EQ(d.y, c.y) << c.y1 << ".." << c.y2;
    }
}
