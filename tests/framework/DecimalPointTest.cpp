// Numbers in files and fields use '.' whatever locale a desktop session runs with. These tests switch
// the process to a locale whose decimal separator is a comma: an installed one, or one made here.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "framework/FieldValidation.h"
#include "framework/NumberDisplay.h"
#include "framework/RealValue.h"
#include "framework/TextScan.h"

namespace {

class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = current ? current : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) return;
        // Compile a locale that defines only its numbers.
        folder_.Write("comma.src", "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
        std::string command = "localedef -c -i '" + folder_.File("comma.src") + "' '" + folder_.File("xx_COMMA") +
                              "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) return;
        setenv("LOCPATH", folder_.Path().c_str(), 1);
        changedPath_ = true;
        std::setlocale(LC_NUMERIC, "xx_COMMA");
    }
    void TearDown() override {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        if (changedPath_) unsetenv("LOCPATH");
    }
    bool CommaIsTheDecimalPoint() const {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5";
    }

private:
    TempFolder folder_;
    std::string saved_;
    bool changedPath_ = false;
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
