#include "framework/TextScan.h"

#include <gtest/gtest.h>

#include "framework/RealValue.h"

namespace {

RealValue Marked(double value) {
    RealValue r(value);
    r.carried[0] = 0xA5A5A5A5u;
    r.carried[1] = 0x5A5A5A5Au;
    return r;
}

}  // namespace

TEST(ScanText, CoverLayerRowReadsIntegersAndRealValues) {
    int layer = -1, material = -1, nodes = -1;
    RealValue top = Marked(-7.0), bottom = Marked(-7.0);
    EXPECT_EQ(ScanText("3 12 40 0.25 -1.5e-3", "%d %d %d %lr %lr", &layer, &material, &nodes, &top, &bottom), 5);
    EXPECT_EQ(layer, 3);
    EXPECT_EQ(material, 12);
    EXPECT_EQ(nodes, 40);
    EXPECT_DOUBLE_EQ(top.value, 0.25);
    EXPECT_DOUBLE_EQ(bottom.value, -1.5e-3);
    // The words carried with a RealValue are not the scan's business.
    EXPECT_EQ(top.carried[0], 0xA5A5A5A5u);
    EXPECT_EQ(bottom.carried[1], 0x5A5A5A5Au);
}

TEST(ScanText, UnassignedDestinationsKeepTheirValues) {
    int layer = -1, material = -1, nodes = -1;
    RealValue top = Marked(-7.0), bottom = Marked(-8.0);
    EXPECT_EQ(ScanText("3 12", "%d %d %d %lr %lr", &layer, &material, &nodes, &top, &bottom), 2);
    EXPECT_EQ(nodes, -1);
    EXPECT_EQ(top.value, -7.0);
    EXPECT_EQ(bottom.value, -8.0);

    // A matching failure in the middle leaves the later reals alone as well.
    float a = 1.0f, b = 2.0f;
    EXPECT_EQ(ScanText("0.5 x", "%r %r", &a, &b), 1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 2.0f);
}

TEST(ScanText, ReturnValues) {
    int i = 0;
    float f = 0.0f;
    EXPECT_EQ(ScanText("", "%d", &i), -1);             // the text ends before the first conversion
    EXPECT_EQ(ScanText("   ", "%r", &f), -1);
    EXPECT_EQ(ScanText("abc", "%d", &i), 0);           // a matching failure is not the end of the text
    EXPECT_EQ(ScanText(nullptr, "%d", &i), -1);
    EXPECT_EQ(ScanText("5", nullptr), 0);
    EXPECT_EQ(ScanText("NODE 17", "NODE %d", &i), 1);  // literal text in the format
    EXPECT_EQ(i, 17);
    EXPECT_EQ(ScanText("MATL 17", "NODE %d", &i), 0);
}

TEST(ScanText, SinglePrecisionWidthsSuppressionAndPercent) {
    float f = 0.0f, g = 0.0f;
    int i = 0, n = 0;
    RealValue r(0.0);
    // %2r reads two characters only; %*d skips a field without a destination; %% is a literal.
    EXPECT_EQ(ScanText("1234 99 50% 2.5 7", "%2r%r %*d %d%% %lr%n", &f, &g, &i, &r, &n), 4);
    EXPECT_FLOAT_EQ(f, 12.0f);
    EXPECT_FLOAT_EQ(g, 34.0f);
    EXPECT_EQ(i, 50);
    EXPECT_DOUBLE_EQ(r.value, 2.5);
    EXPECT_EQ(n, 15);  // %n is filled but not counted
    // %r holds single precision, %lr double precision.
    EXPECT_EQ(ScanText("0.1 0.1", "%r %lr", &f, &r), 2);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(r.value, 0.1);
    // The standard real conversions pass through unchanged.
    double d = 0.0;
    char word[16] = {};
    EXPECT_EQ(ScanText("PELLORA 5.20", "%15s %lf", word, &d), 2);
    EXPECT_STREQ(word, "PELLORA");
    EXPECT_DOUBLE_EQ(d, 5.2);
}

TEST(ScanText, AtMostThirteenDestinations) {
    int v[14] = {};
    const char* text = "1 2 3 4 5 6 7 8 9 10 11 12 13 14";
    EXPECT_EQ(ScanText(text, "%d %d %d %d %d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                       &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12]),
              13);
    EXPECT_EQ(v[12], 13);
    int w[14] = {};
    EXPECT_EQ(ScanText(text, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d", &w[0], &w[1], &w[2], &w[3], &w[4], &w[5],
                       &w[6], &w[7], &w[8], &w[9], &w[10], &w[11], &w[12], &w[13]),
              0);
    EXPECT_EQ(w[0], 0);  // nothing was scanned
}

// A number beyond 32 bits is not wrapped into another int: the count stops before it, as it does at a
// word, and it and the numbers after it are not assigned.
TEST(ScanText, AnIntThatDoesNotFitEndsTheCount) {
    const struct {
        const char* text;
        int count;
        int first, second;
    } cases[] = {
        {"2147483647 -2147483648", 2, 2147483647, -2147483648},
        {"4294967299 5", 0, -1, -1},  // would wrap to 3
        {"7 -2147483649", 1, 7, -1},  // would wrap to 2147483647
        {"7 99999999999999999999999", 1, 7, -1},
    };
    for (const auto& c : cases) {
        int first = -1, second = -1;
        EXPECT_EQ(ScanText(c.text, "%d %d", &first, &second), c.count) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
    // A field width still cuts the number where it says.
    int first = 0, second = 0;
    EXPECT_EQ(ScanText("12345678901", "%5d%d", &first, &second), 2);
    EXPECT_EQ(first, 12345);
    EXPECT_EQ(second, 678901);
    // A real after the int that does not fit keeps its value too.
    RealValue r = Marked(-7.0);
    EXPECT_EQ(ScanText("4294967296 2.5", "%d %lr", &first, &r), 0);
    EXPECT_EQ(r.value, -7.0);
}
