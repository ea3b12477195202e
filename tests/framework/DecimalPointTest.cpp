// Numbers in files and fields use '.' whatever locale a desktop session runs with. These tests switch
// the process to a locale whose decimal separator is a comma: an installed one, or one made here.

#include <gtest/gtest.h>

#include <string>

#include "framework/FieldValidation.h"
#include "framework/NumberDisplay.h"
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
