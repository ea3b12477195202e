// The font routines every program shares: two fonts compared but for their size, and the style word
// a font dialog shows.

#include "drawing/FontRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using pellora::LogFont;

// Value-initialising with braces zeroes the fields not set here, such as escapement and quality,
// so two calls give equal fonts. A fresh copy for each use keeps one case's change out of the
// next.
LogFont Arial() {
    LogFont font{};
    font.height = -16;
    font.width = 7;
    font.weight = 400;
    font.charSet = 0;
    font.clipPrecision = 16;
    font.pitchAndFamily = 34;
    std::strcpy(font.faceName, "Arial");
    return font;
}

// Apart from the first, the rows change one field of the Arial font to a value it does not already
// hold, so a wrong result names the field that is ignored. The last two rows show that the face is
// compared with its case and to its end, not just over a common prefix.
TEST(FontRoutines, FontsAreEqualButForHeightAndWidthAndEveryOtherFieldCounts) {
    struct Case {
        const char* name;
        std::function<void(LogFont&)> change;
        bool equal;
    } cases[] = {
        {"height and width", [](LogFont& f) { f.height = -40, f.width = 0; }, true},
        {"escapement", [](LogFont& f) { f.escapement = -900; }, false},
        {"orientation", [](LogFont& f) { f.orientation = -900; }, false},
        {"weight", [](LogFont& f) { f.weight = 700; }, false},
        {"italic", [](LogFont& f) { f.italic = 1; }, false},
        {"underline", [](LogFont& f) { f.underline = 1; }, false},
        {"strike-out", [](LogFont& f) { f.strikeOut = 1; }, false},
        {"character set", [](LogFont& f) { f.charSet = 2; }, false},
        {"output precision", [](LogFont& f) { f.outPrecision = 3; }, false},
        {"clipping precision", [](LogFont& f) { f.clipPrecision = 0; }, false},
        {"quality", [](LogFont& f) { f.quality = 2; }, false},
        {"pitch and family", [](LogFont& f) { f.pitchAndFamily = 18; }, false},
        {"face in another case", [](LogFont& f) { std::strcpy(f.faceName, "ARIAL"); }, false},
        {"longer face", [](LogFont& f) { std::strcpy(f.faceName, "Arial Black"); }, false},
    };
    for (const Case& c : cases) {
        LogFont changed = Arial();
        c.change(changed);
        EXPECT_EQ(EqualLogFonts(Arial(), changed), c.equal) << c.name;
        EXPECT_EQ(EqualLogFonts(changed, Arial()), c.equal) << c.name << ", the other way round";
    }
}

// Weight 400 is still Regular and 500 already Bold, so the limit lies between them, and a weight
// of 0 counts as Regular.
TEST(FontRoutines, TheStyleNameFollowsWeightAndItalic) {
    struct Case {
        int weight;
        int italic;
        const char* style;
    } cases[] = {{0, 0, "Regular"},  {400, 0, "Regular"},     {500, 0, "Bold"}, {700, 0, "Bold"},
                 {400, 1, "Italic"}, {700, 1, "Bold Italic"}, {0, 1, "Italic"}};
    for (const Case& c : cases) {
        LogFont font = Arial();
        font.weight = c.weight;
        // The case keeps italic as an int because a std::uint8_t would be streamed into the
        // message as a character.
        font.italic = static_cast<std::uint8_t>(c.italic);
        EXPECT_EQ(GetFontStyleName(font), c.style) << c.weight << " " << c.italic;
    }
}

}  // namespace
