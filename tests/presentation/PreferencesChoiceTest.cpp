// What OK of the Preferences dialog changes, without the dialog: the isoline quantity follows the line
// chosen, the sizes go to the nearest tenth as typed, and the page font reaches the sketch texts only
// when asked, each text keeping its size and angle.

#include "presentation/PreferencesChoice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs ApplyPreferences on a model, page settings and sketch texts that are local to each test, so
// nothing carries over from one case to the next. A test fills only the fields of
// PreferencesChoice it is about and leaves the others at their defaults. The results come back two
// ways: the objects passed in are changed in place, and the returned effects tell whether the
// isoline quantity changed and whether contours are missing.
TEST(PreferencesChoice, TheIsolineQuantityFollowsTheLineChosenAndDropsTheStepIsolinesWhenItChanges) {
    struct Case {
        std::int32_t before;
        bool water, freeze;
        std::int32_t after;
        std::int32_t shown;
        bool changed;
    } cases[] = {
        {kWaterTableParameter, false, true, kFreezeThawParameter, 1, true},
        {kFreezeThawParameter, true, false, kWaterTableParameter, 1, true},
        {kWaterTableParameter, true, false, kWaterTableParameter, 1, false},
        {kFreezeThawParameter, false, true, kFreezeThawParameter, 1, false},
        {kWaterTableParameter, false, false, kWaterTableParameter, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " water " << c.water << " freeze " << c.freeze);
        ResultsModel model;
        PageSettings page;
        std::vector<SketchText> texts;
        model.view[kIsolineParameter] = c.before;
        // One entry to lose: the list must be empty afterwards exactly when the quantity changed,
        // so a needless clearing fails as well as a forgotten one.
        model.stepIsolines.resize(1);
        PreferencesChoice choice;
        choice.waterTable = c.water;
        choice.freezeThaw = c.freeze;
        const PreferencesEffects effects = ApplyPreferences(choice, model, page, texts);
        EXPECT_EQ(model.view[kIsolineParameter], c.after);
        // With neither box ticked the quantity keeps its old value and only this switch goes to 0,
        // as in the last row.
        EXPECT_EQ(model.view[kShowIsoline], c.shown);
        EXPECT_EQ(effects.isolineQuantityChanged, c.changed);
        EXPECT_EQ(model.stepIsolines.empty(), c.changed);
        // Expected in every row, also where the quantity stays the same.
        EXPECT_TRUE(model.contourModified);
    }
}

TEST(PreferencesChoice, SizesGoToTheNearestTenthAsTypedAndViewItemsAsTicked) {
    ResultsModel model;
    PageSettings page;
    std::vector<SketchText> texts;
    PreferencesChoice choice;
    // The double nearest to 9.95 lies just below it, so rounding the stored value strictly would
    // give 9.9 instead of 10. 7.25 is exact and its half goes up to 7.3.
    const double typed[5] = {9.95, 12.04, 7.25, 0.06, 72};
    // The slots go by position: node numbers, element numbers, contour labels, flux labels, axes.
    // The third and fourth end up in the model, the others in the page font.
    std::copy(typed, typed + 5, choice.sizes);
    choice.viewItems = {{kShowNodes, true}, {kShowElements, false}};
    // Starts at 1 so that the 0 expected below proves the unticked item was written, not just left
    // at its default.
    model.view[kShowElements] = 1;
    ApplyPreferences(choice, model, page, texts);
    EXPECT_EQ(page.font.nodeNumberSize, 10.0f);
    EXPECT_EQ(page.font.elementNumberSize, 12.0f);
    EXPECT_EQ(model.contourLabelSize, 7.3f);
    EXPECT_EQ(model.fluxLabelSize, 0.1f);
    EXPECT_EQ(page.font.axesSize, 72.0f);
    EXPECT_EQ(model.view[kShowNodes], 1);
    EXPECT_EQ(model.view[kShowElements], 0);
}

TEST(PreferencesChoice, ThePageFontReachesSketchTextsOnlyWhenAskedAndEachKeepsItsSizeAndAngle) {
    for (bool convert : {false, true}) {
        SCOPED_TRACE(convert);
        ResultsModel model;
        PageSettings page;
        std::vector<SketchText> texts(1);
        texts[0].number = 1;
        std::strcpy(texts[0].font.faceName, "Old Face");
        // Height, width and angles differ from those of the chosen font, so a conversion that
        // copied the whole font would show: the height would become -40 instead of staying -16.
        texts[0].font.height = -16;
        texts[0].font.width = 3;
        texts[0].font.escapement = texts[0].font.orientation = -900;
        PreferencesChoice choice;
        std::strcpy(choice.font.faceName, "New Face");
        choice.font.weight = 700;
        choice.font.height = -40;
        choice.convertSketchFonts = convert;
        ApplyPreferences(choice, model, page, texts);
        EXPECT_STREQ(page.font.font.faceName, "New Face");
        EXPECT_EQ(page.font.font.clipPrecision & 16, 16);  // angles counted as the page draws them
        EXPECT_STREQ(texts[0].font.faceName, convert ? "New Face" : "Old Face");
        // The text's weight was never set, so 0 means it was left alone.
        EXPECT_EQ(texts[0].font.weight, convert ? 700 : 0);
        EXPECT_EQ(texts[0].font.height, -16);
        EXPECT_EQ(texts[0].font.width, 3);
        EXPECT_EQ(texts[0].font.escapement, -900);
        EXPECT_EQ(texts[0].font.orientation, -900);
    }
}

TEST(PreferencesChoice, ContoursShownButNotComputedAreReportedMissing) {
    struct Case {
        std::int32_t contours;
        bool linesShown, linesComputed;
        bool missing;
    } cases[] = {
        {5, true, false, true}, {5, true, true, false}, {5, false, false, false}, {0, true, false, false}};
    // Contours are missing only when all three hold: a count above 0, lines shown and no lines
    // computed. Each of the other rows breaks one of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.contours << " " << c.linesShown << " " << c.linesComputed);
        ResultsModel model;
        PageSettings page;
        std::vector<SketchText> texts;
        model.contour.contourCount = c.contours;
        if (c.linesComputed) model.contourLines.resize(1);
        PreferencesChoice choice;
        // Shading is unticked throughout, so that the lines alone decide the result.
        choice.viewItems = {{kShowContourLines, c.linesShown}, {kShowContourShading, false}};
        EXPECT_EQ(ApplyPreferences(choice, model, page, texts).contoursMissing, c.missing);
    }
}

}  // namespace
