// What both programs do with their sketch-text template without a window: placing it (nothing for an
// empty plain text, a copy of a label's generator otherwise), the lines of a text as an edit shows
// them, and the page font given to every numbered text, each keeping its size and its angle.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drawing/SketchTextEditing.h"

namespace {

using pellora::LogFont;

// Runs the template helpers on plain in-memory structs, so each result can be read back field by
// field. The first test keeps one list of texts throughout and uses the returned value as an index
// into it, so the order of its calls matters: the refused call must add nothing for the label to
// land at 0 and the plain text at 1. The other two tests build their own data and depend on no
// earlier call.
TEST(SketchTextTemplate, AnEmptyPlainTextPlacesNothingAndALabelNeedsNoText) {
    SketchObjects objects;
    SketchTextTemplate text;
    LogFont font{};
    font.escapement = font.orientation = kVerticalTextAngle;
    EXPECT_EQ(PlaceTemplateText(text, font, objects, 1.0, 2.0, nullptr), kNothingToPlace);
    EXPECT_TRUE(objects.texts.empty());

    CDynTextProjID label;
    // Marks this label, so that reading 0b101 back shows the copy carries the generator's state
    // and not just its type.
    label.SetMask(0b101);
    ASSERT_EQ(PlaceTemplateText(text, font, objects, 1.0, 2.0, &label), 0);
    const SketchText& placed = objects.texts[0];
    EXPECT_EQ(placed.kind, DynTextKind::ProjectLabel);
    // Fatal, because the mask is read through this pointer below and a null one would crash the
    // run.
    ASSERT_NE(placed.dynText, nullptr);
    EXPECT_NE(placed.dynText.get(), &label) << "the text owns a copy";
    EXPECT_EQ(static_cast<CDynTextProjID&>(*placed.dynText).Mask(), 0b101);
    EXPECT_EQ(placed.font.escapement, kVerticalTextAngle);
    // The template's size has not been set yet; once it is -10.5 below, the placed text takes that
    // instead.
    EXPECT_FLOAT_EQ(placed.size, kResetTextSize);
    EXPECT_EQ(placed.number, 1);
    EXPECT_EQ(placed.owner, ObjectOwner::Define);

    text.text = "Top\r\nsoil";
    text.size = -10.5f;
    ASSERT_EQ(PlaceTemplateText(text, font, objects, 3.0, 4.0, nullptr), 1);
    EXPECT_EQ(objects.texts[1].text, "Top\r\nsoil");
    EXPECT_FLOAT_EQ(objects.texts[1].size, -10.5f);
    EXPECT_EQ(objects.texts[1].kind, DynTextKind::Plain);
    EXPECT_EQ(objects.texts[1].dynText, nullptr);
}

TEST(SketchTextTemplate, EditsShowLineFeedsWhereTextsKeepCarriageReturnsAndLineFeeds) {
    struct Case {
        const char* stored;
        const char* edited;
    } cases[] = {{"", ""}, {"one", "one"}, {"one\r\ntwo", "one\ntwo"}, {"a\r\n\r\nb\r\n", "a\n\nb\n"}};
    for (const Case& c : cases) {
        // Each CR LF pair becomes one LF and back, so the last case goes from 8 characters to 5
        // and returns unchanged, blank line and final break included.
        EXPECT_EQ(EditTextOf(c.stored), c.edited) << c.stored;
        EXPECT_EQ(StoredTextOf(c.edited), c.stored) << c.edited;
    }
    EXPECT_EQ(EditTextOf("lone\rreturn"), "lone\rreturn") << "a CR without its LF stays";
}

TEST(SketchTextTemplate, ThePageFontGoesToEveryNumberedTextKeepingSizeAndAngle) {
    LogFont page{};
    std::strcpy(page.faceName, "Times New Roman");
    page.weight = 700;
    page.italic = 1;
    page.underline = 1;
    page.charSet = 161;
    page.height = -99;
    page.escapement = page.orientation = 0;
    std::vector<SketchText> texts(3);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i].number = static_cast<int>(i) + 1;
        std::strcpy(texts[i].font.faceName, "Arial");
        // Heights of -20 and -21 differ from each other and from the page's -99, so a copied
        // height would show.
        texts[i].font.height = -20 - static_cast<int>(i);
        texts[i].font.width = 4;
        texts[i].size = -14.0f;
    }
    texts[1].owner = ObjectOwner::Contour;  // the results program's texts change too
    texts[1].font.escapement = texts[1].font.orientation = kVerticalTextAngle;
    texts[2].number = 0;  // a free slot stays as it is
    ApplyPageFontToSketchText(page, texts);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(texts[i].font.faceName, "Times New Roman");
        EXPECT_EQ(texts[i].font.weight, 700);
        EXPECT_EQ(texts[i].font.italic, 1);
        EXPECT_EQ(texts[i].font.underline, 1);
        EXPECT_EQ(texts[i].font.charSet, 161);
        EXPECT_EQ(texts[i].font.height, -20 - static_cast<int>(i));
        EXPECT_EQ(texts[i].font.width, 4);
        EXPECT_FLOAT_EQ(texts[i].size, -14.0f);
    }
    EXPECT_EQ(texts[0].font.orientation, 0);
    // Only this text proves the angle is kept, since the first one's 0 equals the page's.
    EXPECT_EQ(texts[1].font.escapement, kVerticalTextAngle);
    EXPECT_EQ(texts[1].font.orientation, kVerticalTextAngle);
    EXPECT_STREQ(texts[2].font.faceName, "Arial");
}

}  // namespace
