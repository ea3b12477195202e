// Numbers in files and fields use '.' whatever locale a desktop session runs with. These tests switch
// the process to a locale whose decimal separator is a comma: an installed one, or one made here.

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "framework/FieldValidation.h"
#include "framework/NumberDisplay.h"
#include "framework/PrintfAppend.h"
#include "framework/RealValue.h"
#include "framework/TextScan.h"
#include "support/CommaLocale.h"

using namespace pellora::test;

namespace {

class DecimalCommaLocale : public ::testing::Test {
protected:
    static bool CommaIsTheDecimalPoint() { return ScopedCommaLocale::CommaIsTheDecimalPoint(); }

private:
    ScopedCommaLocale locale_;
};

}  // namespace

TEST_F(DecimalCommaLocale, ScanFormatAndFieldChecksKeepThePoint) {
    if (!CommaIsTheDecimalPoint()) GTEST_SKIP() << "no locale with a decimal comma could be had";
    float f = 0.0f;
    RealValue r(0.0);
    EXPECT_EQ(ScanText("1.5 2.25", "%r %lr", &f, &r), 2);
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_DOUBLE_EQ(r.value, 2.25);
    std::string out;
    FormatDigits(1234.56789, out, 6);
    EXPECT_EQ(out, " 1234.56");
    EXPECT_NE(IsRealText("0.25", ValueCheck::Positive), 0);
    EXPECT_DOUBLE_EQ(ConvertFieldReal("1.5D3"), 1500.0);
    EXPECT_TRUE(CommaIsTheDecimalPoint());  // the process locale itself is left as it was
}

// Result-file lines keep the point, from the conversions formatted here and from those left to printf.
TEST_F(DecimalCommaLocale, FormattedLinesKeepThePoint) {
    if (!CommaIsTheDecimalPoint()) GTEST_SKIP() << "no locale with a decimal comma could be had";
    auto append = [](const char* format, ...) {
        std::string out;
        va_list args;
        va_start(args, format);
        EXPECT_TRUE(AppendPrintf(out, format, args));
        va_end(args);
        return out;
    };
    EXPECT_EQ(append("%5d %+14.6E", 3, -1.5), "    3  -1.500000E+00");
    EXPECT_EQ(append("%.3f %g", 2.5, 0.25), "2.500 0.25");
    EXPECT_TRUE(CommaIsTheDecimalPoint());
}
