// The current text written onto the page: every field of the new record, the first free slot taken
// before the table grows, nothing placed for an empty text, and a project label owning a copy of its
// generator so that later item choices leave it as it was placed.

#include <gtest/gtest.h>

#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "presentation/SketchTextPlacement.h"
#include "results/CurrentTextSettings.h"
#include "results/ResultsModel.h"
#include "results/ResultsTestSupport.h"

using namespace pellora::test;

namespace {

class SketchTextPlacement : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        TheCurrentTextSettings() = CurrentTextSettings{};
        TheResultsModel().contourModified = false;
    }
    void TearDown() override {
        TheCurrentTextSettings() = CurrentTextSettings{};
        ResultsTest::TearDown();
    }
    static SketchObjects& Objects() { return TheSketchObjects(); }
};

TEST_F(SketchTextPlacement, APlainTextTakesTheCurrentSettingsIntoTheFirstFreeSlot) {
    EXPECT_EQ(TheCurrentTextSettings().size, -12.0f) << "a model reset gives 12 points";
    CurrentTextSettings& current = TheCurrentTextSettings();
    current.text = "Line 1\r\nLine 2";
    current.size = -10.0f;
    current.flag = 1;
    LogFont& font = ThePageSettings().sketchTextFont;
    SetFaceName(font, "Arial");
    font.escapement = font.orientation = kVerticalTextAngle;

    SketchText kept;
    kept.number = 1;
    kept.text = "kept";
    SketchText freed;  // number 0: a slot that a deletion left
    freed.text = "gone";
    Objects().texts = {kept, freed, kept};
    Objects().texts[2].number = 3;

    const int index = PlaceSketchText(2.5, -1.25, nullptr);
    ASSERT_EQ(index, 1);
    ASSERT_EQ(Objects().texts.size(), 3u);
    const SketchText& t = Objects().texts[1];
    EXPECT_EQ(t.owner, ObjectOwner::Define);
    EXPECT_EQ(t.flag, 1);
    EXPECT_EQ(t.number, 2);
    EXPECT_FLOAT_EQ(t.x, 2.5f);
    EXPECT_FLOAT_EQ(t.y, -1.25f);
    EXPECT_FLOAT_EQ(t.size, -10.0f);
    EXPECT_STREQ(t.font.faceName, "Arial");
    EXPECT_EQ(t.font.escapement, -900);
    EXPECT_EQ(t.font.orientation, -900);
    EXPECT_EQ(t.kind, DynTextKind::Plain);
    EXPECT_EQ(t.dynText, nullptr);
    EXPECT_EQ(t.text, "Line 1\r\nLine 2");
    EXPECT_EQ(t.selected, 0);
    EXPECT_TRUE(TheResultsModel().contourModified);
    EXPECT_EQ(Objects().texts[0].text, "kept");

    // With no free slot left the table grows by one.
    EXPECT_EQ(PlaceSketchText(0.0, 0.0, nullptr), 3);
    EXPECT_EQ(Objects().texts[3].number, 4);
}

TEST_F(SketchTextPlacement, AnEmptyTextPlacesNothingAndChangesNothing) {
    Objects().texts.clear();
    EXPECT_EQ(PlaceSketchText(1.0, 1.0, nullptr), kNothingToPlace);
    EXPECT_TRUE(Objects().texts.empty());
    EXPECT_FALSE(TheResultsModel().contourModified);
}

TEST_F(SketchTextPlacement, AProjectLabelOwnsACopyOfItsGeneratorAndNoText) {
    TheCurrentTextSettings().text = "";  // a label needs no text
    CDynTextProjID tab;
    tab.SetMask(0b101);
    const int index = PlaceSketchText(1.0, 1.0, &tab);
    ASSERT_GE(index, 0);
    SketchText& label = Objects().texts[static_cast<std::size_t>(index)];
    EXPECT_EQ(label.kind, DynTextKind::ProjectLabel);
    ASSERT_NE(label.dynText, nullptr);
    EXPECT_NE(label.dynText.get(), &tab);
    EXPECT_TRUE(label.text.empty());
    tab.SetMask(0b1);
    EXPECT_EQ(static_cast<CDynTextProjID&>(*label.dynText).Mask(), 0b101);
}

}  // namespace
