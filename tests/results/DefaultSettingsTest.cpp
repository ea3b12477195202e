// The default settings in the profile: saved and read back whole, and read value by value from what
// an older or a hand-edited profile holds.

#include "results/DefaultSettings.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsTestSupport.h"

using namespace pellora::test;

namespace {

// Checks that settings written to a profile are restored by a reset, and how missing, short or
// unsuitable stored values are treated. The fixture puts an empty in-memory profile in place
// before each test. The tests then work on the shared results model and page settings, which the
// save, reset and read functions use without being handed them. Because those objects are changed
// in place, expected values have to be copied out before a reset or a read.
class DefaultSettingsTest : public ResultsTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the profile installed below is the one in force when the
        // test body starts.
        ResultsTest::SetUp();
        profile_ = std::make_shared<pellora::MemoryProfileStore>();
        pellora::InstallProfileStore(profile_);
    }
    // Writes raw text under the settings section, which lets a test store values that a save would
    // not have produced.
    void Store(const char* name, const std::string& value) {
        profile_->WriteString("MVXSettings", name, value);
    }

    // Shared with the installed store, so a test can look at what was saved and can plant values
    // of its own.
    std::shared_ptr<pellora::MemoryProfileStore> profile_;
};

}  // namespace

TEST_F(DefaultSettingsTest, SavedSettingsComeBackWithTheNextReset) {
    ResultsModel& m = TheResultsModel();
    PageSettings& page = ThePageSettings();
    for (int k = 0; k < kCustomColourCount; ++k) page.customColours[k] = PaletteRgb(16 * k, 255 - k, k);
    page.grid = GridSettings{1, 0, 2.5f, 0.5f};
    // The code comes from the parameter list because a stored code that is no contoured quantity
    // is not taken over when read.
    m.contour.parameter = ContourParameters()[5].code;
    m.contour.colourRampMethod = 3;
    m.contour.startColour = PaletteRgb(1, 2, 3);
    m.contour.endColour = PaletteRgb(250, 251, 252);
    for (int k = 0; k < kContourViewFlagCount; ++k) m.view[k] = k % 2;
    m.view[kIsolineParameter] = 22;
    SetFaceName(page.font.font, "Courier New");
    SetFontStyle(page.font.font, 700, 1, 0, 49);
    page.font.nodeNumberSize = 8.0f;
    m.contourLabelSize = 14.0f;
    m.fluxLabelSize = 7.5f;
    page.font.axesSize = 9.0f;
    m.vectorScale.unit = 5;
    m.vectorScale.maximumArrowLength = 0.75f;
    m.vectorScale.maximumVelocity = 3e-6f;
    m.graph.yParameter = GraphYParameters()[4].code;
    m.graph.xParameter = GraphXParameters()[2].code;
    m.graph.promptId = 1185;
    m.graph.delimiter = ',';
    m.graph.lineFlags = 3;
    m.graph.axisFlags = 12;
    m.graph.fontStyle = 2;
    m.graph.fontSize = 140;
    // The model is a single shared object that the reset overwrites, so the parts compared later
    // are copied by value here.
    const ResultsModel saved = [&] {
        ResultsModel copy;
        copy.view = m.view;
        copy.contour = m.contour;
        copy.vectorScale = m.vectorScale;
        copy.graph = m.graph;
        return copy;
    }();
    const PageSettings savedPage = page;
    ASSERT_EQ(SaveDefaultSettings(), 1);
    // Sixteen colours of six hexadecimal digits with fifteen commas between them: 16 * 6 + 15 =
    // 111 characters.
    EXPECT_EQ(profile_->GetString("MVXSettings", "Custom Colors", "").size(), 111u);

    ASSERT_NE(ResetResultsModel(1, 1), 0);
    for (int k = 0; k < kContourViewFlagCount; ++k) {
        // These two flags are left out of the comparison, so the test makes no promise that they
        // return as saved.
        if (k != kShowMaterialBoundaries && k != kShowDefineSketchObjects) {
            EXPECT_EQ(m.view[k], saved.view[k]) << k;
        }
    }
    EXPECT_EQ(page.customColours, savedPage.customColours);
    EXPECT_EQ(page.grid.display, 1);
    EXPECT_EQ(page.grid.spacingX, 2.5f);
    EXPECT_EQ(m.contour.parameter, saved.contour.parameter);
    EXPECT_EQ(m.contour.colourRampMethod, 3);
    EXPECT_EQ(m.contour.startColour, saved.contour.startColour);
    EXPECT_EQ(m.contour.endColour, saved.contour.endColour);
    EXPECT_STREQ(page.font.font.faceName, "Courier New");
    EXPECT_EQ(page.font.font.weight, 700);
    EXPECT_EQ(page.font.font.pitchAndFamily, 49);
    EXPECT_EQ(page.font.nodeNumberSize, 8.0f);
    EXPECT_EQ(m.contourLabelSize, 14.0f);
    EXPECT_EQ(m.fluxLabelSize, 7.5f);
    EXPECT_EQ(page.font.axesSize, 9.0f);
    EXPECT_EQ(m.vectorScale.unit, 5);
    EXPECT_EQ(m.vectorScale.maximumArrowLength, 0.75f);
    // 3e-6 has no exact binary form, so a few units of rounding are allowed; sizes such as 7.5 and
    // 0.75 are exact and are compared for equality.
    EXPECT_FLOAT_EQ(m.vectorScale.maximumVelocity, 3e-6f);
    EXPECT_EQ(m.graph.yParameter, saved.graph.yParameter);
    EXPECT_EQ(m.graph.xParameter, saved.graph.xParameter);
    EXPECT_EQ(m.graph.promptId, 1185);
    EXPECT_EQ(m.graph.delimiter, ',');
    EXPECT_EQ(m.graph.lineFlags, 3);
    EXPECT_EQ(m.graph.axisFlags, 12);
    EXPECT_EQ(m.graph.fontStyle, 2);
    EXPECT_EQ(m.graph.fontSize, 140);
}

TEST_F(DefaultSettingsTest, NoStoredDefaultsLeaveTheBuiltInOnes) {
    ResultsModel& m = TheResultsModel();
    // With 0 as second argument the reset gives the built-in values; the later one with 1 also
    // consults the profile, which is empty here, and must end up the same.
    ASSERT_NE(ResetResultsModel(1, 0), 0);
    const ContourViewFlags view = m.view;
    const ContourSettings contour = m.contour;
    const CustomColours colours = ThePageSettings().customColours;
    ASSERT_NE(ResetResultsModel(1, 1), 0);
    EXPECT_EQ(m.view, view);
    EXPECT_EQ(m.contour.parameter, contour.parameter);
    EXPECT_EQ(m.contour.startColour, contour.startColour);
    EXPECT_EQ(ThePageSettings().customColours, colours);
}

// Reads straight into the model without a reset, so whatever a stored value fails to supply keeps
// what the test set beforehand.
TEST_F(DefaultSettingsTest, EachStoredValueIsTakenAsFarAsItReads) {
    ResultsModel& m = TheResultsModel();
    std::string reds;
    for (int k = 0; k < kCustomColourCount; ++k) reds += k == 0 ? "FF0000" : ",FF0000";
    Store("Custom Colors", reds);
    // A view of 12 numbers: the rest stays, boundary conditions and pictures come on.
    Store("View", "0 0 0 0 0 0 0 0 0 0 0 0");
    Store("Contour Colors", "102030");  // only one colour: both stay
    // With the flags at 0 and the stored numbers also 0, a flag found at 1 after the read must
    // have been switched on by the read itself.
    m.view.fill(0);
    m.view[kIsolineParameter] = 22;
    m.view[kShowCoverDetail] = 1;
    const ContourSettings contour = m.contour;
    profile_->WriteInt("MVXSettings", "Contour Parameters", 1);  // not a contoured quantity
    ReadDefaultSettings();
    // Red comes first in the stored digits: FF0000 gives 255, 0, 0.
    for (std::uint32_t colour : ThePageSettings().customColours) EXPECT_EQ(colour, PaletteRgb(255, 0, 0));
    EXPECT_EQ(m.view[kShowBoundaryConditions], 1);
    EXPECT_EQ(m.view[kShowPictures], 1);
    EXPECT_EQ(m.view[kShowCoverDetail], 1);
    EXPECT_EQ(m.view[kIsolineParameter], 22);
    EXPECT_EQ(m.contour.parameter, contour.parameter);
    EXPECT_EQ(m.contour.startColour, contour.startColour);
    EXPECT_EQ(m.contour.endColour, contour.endColour);

    // An 18th number other than 7 or 22 keeps the iso-line.
    Store("View", "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 5 0");
    ReadDefaultSettings();
    EXPECT_EQ(m.view[kIsolineParameter], 22);
    // The single 0 in the list is its 19th number, so the cover detail flag, left at 1 by the
    // shorter list, is now read.
    EXPECT_EQ(m.view[kShowCoverDetail], 0);
    EXPECT_EQ(m.view[kShowNodes], 1);
}
