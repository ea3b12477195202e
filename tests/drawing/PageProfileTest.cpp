// The built-in page settings and the user's defaults in the profile section "MVXSettings".

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "drawing/PageDefaults.h"
#include "drawing/PageProfile.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using PageProfile = PageFixture;

// The tests read and write keys in this section directly, so the name must equal the one that
// saving and loading use.
constexpr const char* kSection = "MVXSettings";

// Settings unlike the built-in ones in every value the profile keeps; numbers that "%+12.4e" keeps.
PageSettings UnusualSettings() {
    PageSettings s = BuiltInPageSettings();
    s.page = PageSetup{EngineeringUnit::Millimetres, 420.0, 297.0, 12.5, -30.25};
    // The profile stores no unit system, and loading feet sets the Btu one. Any other system here
    // would not survive the round trip.
    s.scale = EngineeringScale{EngineeringUnit::Feet, 250.0f, 125.0f, 0, kUnitsBtuFeetHours};
    // Alternating values make a list that is shifted by one place visible.
    for (int i = 0; i < kViewOptionCount; ++i) s.view.values[static_cast<std::size_t>(i)] = i % 2;
    // The two steps are counts, not flags. They get values that differ from each other and from 1,
    // because loading gives 1 for a step of 0 or below.
    s.view[ViewOption::NodeNumberStep] = 5;
    s.view[ViewOption::ElementNumberStep] = 10;
    s.grid = GridSettings{1, 1, 0.5f, 2.25f};
    SetFaceName(s.font.font, "Courier New");
    s.font.font.weight = 700;
    s.font.font.italic = 1;
    s.font.font.charSet = 2;
    s.font.font.pitchAndFamily = 49;
    s.font.nodeNumberSize = 8.0f;
    s.font.elementNumberSize = 9.5f;
    s.font.axesSize = 12.0f;
    s.axes = AxesDisplay{0, 1, 1, 0, 0, "Distance (m)", "Elevation (m)", 4, 5, -10.0, 90.0, 30.0, -20.0};
    // All three parts stay within a byte: with sixteen colours the red part ends at 15 x 16 = 240.
    // Red and green change from entry to entry, so colours in the wrong order are noticed.
    for (int i = 0; i < kCustomColourCount; ++i)
        s.customColours[static_cast<std::size_t>(i)] = PaletteRgb(i * 16, 255 - i, 7);
    return s;
}

// Numbers are compared exactly, not within a tolerance, which works only while the settings
// compared have values that the profile's five significant digits keep. The page mapping and the
// sketch-text font are left out.
void ExpectSameProfileValues(const PageSettings& a, const PageSettings& b) {
    EXPECT_EQ(a.page.unit, b.page.unit);
    EXPECT_EQ(a.page.width, b.page.width);
    EXPECT_EQ(a.page.height, b.page.height);
    EXPECT_EQ(a.page.originX, b.page.originX);
    EXPECT_EQ(a.page.originY, b.page.originY);
    EXPECT_EQ(a.scale.unit, b.scale.unit);
    EXPECT_EQ(a.scale.unitSystem, b.scale.unitSystem);
    EXPECT_EQ(a.scale.horizontalScale, b.scale.horizontalScale);
    EXPECT_EQ(a.scale.verticalScale, b.scale.verticalScale);
    EXPECT_EQ(a.scale.lockScales, b.scale.lockScales);
    EXPECT_EQ(a.view.values, b.view.values);
    EXPECT_EQ(a.grid.display, b.grid.display);
    EXPECT_EQ(a.grid.snap, b.grid.snap);
    EXPECT_EQ(a.grid.spacingX, b.grid.spacingX);
    EXPECT_EQ(a.grid.spacingY, b.grid.spacingY);
    // This covers every byte of the structure, including those behind the end of the face name, so
    // both names must have been stored with the same filling.
    EXPECT_EQ(0, std::memcmp(&a.font.font, &b.font.font, sizeof(LogFont)));
    EXPECT_EQ(a.font.nodeNumberSize, b.font.nodeNumberSize);
    EXPECT_EQ(a.font.elementNumberSize, b.font.elementNumberSize);
    EXPECT_EQ(a.font.axesSize, b.font.axesSize);
    EXPECT_EQ(a.axes.left, b.axes.left);
    EXPECT_EQ(a.axes.right, b.axes.right);
    EXPECT_EQ(a.axes.top, b.axes.top);
    EXPECT_EQ(a.axes.bottom, b.axes.bottom);
    EXPECT_EQ(a.axes.numbers, b.axes.numbers);
    EXPECT_EQ(a.axes.titleX, b.axes.titleX);
    EXPECT_EQ(a.axes.titleY, b.axes.titleY);
    EXPECT_EQ(a.axes.incrementCountX, b.axes.incrementCountX);
    EXPECT_EQ(a.axes.incrementCountY, b.axes.incrementCountY);
    EXPECT_EQ(a.axes.xMinimum, b.axes.xMinimum);
    EXPECT_EQ(a.axes.xMaximum, b.axes.xMaximum);
    // The profile line gives the y maximum before the minimum, as in "2 3 0 10 5 -5", where -5 is
    // the minimum.
    EXPECT_EQ(a.axes.yMaximum, b.axes.yMaximum);
    EXPECT_EQ(a.axes.yMinimum, b.axes.yMinimum);
    EXPECT_EQ(a.customColours, b.customColours);
}

TEST_F(PageProfile, ResetGivesTheBuiltInPageAndKeepsTheTwoUnresetOptions) {
    ThePageSettings() = UnusualSettings();
    // Set after the unusual settings are in place, so that both options are known to be 1 whatever
    // the alternating pattern gave them.
    ThePageSettings().view[ViewOption::MaterialBoundaries] = 1;
    ThePageSettings().view[ViewOption::ContourSketchObjects] = 1;
    // Gives the sketch-text font the face Courier New, so that a reset that touched it would be
    // seen at the end.
    ThePageSettings().sketchTextFont = ThePageSettings().font.font;
    int rebuilt = 0;
    ThePageHooks().rebuildAxes = [&] { ++rebuilt; };
    // The argument 0 asks for the built-in values; 1 would take the saved defaults from the
    // profile.
    ASSERT_EQ(ResetPageSettings(0), 1);
    const PageSettings& s = ThePageSettings();
    EXPECT_EQ(s.page.unit, EngineeringUnit::Inches);
    EXPECT_EQ(s.page.width, 10.5);
    EXPECT_EQ(s.scale.unit, EngineeringUnit::Metres);
    EXPECT_EQ(s.scale.horizontalScale, 200.0f);
    EXPECT_STREQ(s.font.font.faceName, "Arial");
    EXPECT_EQ(s.font.font.height, 50);
    EXPECT_EQ(s.font.axesSize, 10.0f);
    EXPECT_EQ(s.view[ViewOption::Nodes], 1);
    EXPECT_EQ(s.view[ViewOption::MaterialBoundaries], 1);
    EXPECT_EQ(s.view[ViewOption::ContourSketchObjects], 1);
    EXPECT_EQ(s.axes.left + s.axes.right + s.axes.top + s.axes.bottom, 2);
    EXPECT_EQ(s.axes.titleX, "Distance (m)");  // titles are left as they are
    // The last of the sixteen colours, which was (240, 240, 7) before the reset.
    EXPECT_EQ(s.customColours[15], PaletteRgb(63, 63, 63));
    EXPECT_FLOAT_EQ(s.mapping.xMaximum, 48.34f);  // the mapping follows
    // The axes are rebuilt once for the whole reset, not once per changed setting.
    EXPECT_EQ(rebuilt, 1);
    // The sketch-text font is not the reset's business.
    EXPECT_STREQ(s.sketchTextFont.faceName, "Courier New");
}

TEST_F(PageProfile, SavedDefaultsComeBackWhole) {
    const PageSettings saved = UnusualSettings();
    ASSERT_TRUE(SaveDefaultPageSettings(saved, Profile()));
    EXPECT_EQ(Profile().GetString(kSection, "Page Units", ""), "MM");
    // "%+12.4e" pads the eleven characters of "+2.5000e+02" to twelve, hence the leading space and
    // the two spaces between the numbers. The lock flag follows as a plain integer.
    EXPECT_EQ(Profile().GetString(kSection, "Engineering Scale", ""), " +2.5000e+02  +1.2500e+02 0");
    // Eighteen numbers in the order of the view options; the steps 5 and 10 stand in the eighth
    // and ninth places.
    EXPECT_EQ(Profile().GetString(kSection, "View", ""), "0 1 0 1 0 1 0 5 10 1 0 1 0 1 0 1 0 1");
    // Sixteen colours of six hexadecimal digits and fifteen commas: 96 + 15 = 111.
    EXPECT_EQ(Profile().GetString(kSection, "Custom Colors", "").size(), 111u);

    // Loading starts from the built-in settings, so a value that is saved but not read back keeps
    // its built-in state and fails the comparison.
    PageSettings loaded = BuiltInPageSettings();
    ASSERT_TRUE(LoadDefaultPageSettings(loaded, Profile()));
    ExpectSameProfileValues(loaded, saved);

    // A reset that asks for the saved defaults takes them.
    ASSERT_EQ(ResetPageSettings(1), 1);
    // ResetPageSettings is given no profile, so this also shows that it reads the store that the
    // fixture's Profile() returns.
    ExpectSameProfileValues(ThePageSettings(), saved);
}

// A missing key is no error: loading returns true and keeps what the caller had. The settings
// start out unusual because a fall back to built-in values would otherwise go unnoticed.
TEST_F(PageProfile, AnEmptySectionLeavesEveryValue) {
    PageSettings s = UnusualSettings();
    EXPECT_TRUE(LoadDefaultPageSettings(s, Profile()));
    ExpectSameProfileValues(s, UnusualSettings());
}

TEST_F(PageProfile, EachValueFollowsItsReadingRule) {
    struct Case {
        const char* name;
        const char* text;
        // The result expected from loading, which is false once a value breaks its rule.
        bool wellFormed;
        // Checked for refused values as well, where it mostly shows that the built-in value is
        // still there.
        std::function<bool(const PageSettings&)> holds;
    };
    // Keywords are case-sensitive, as "mm" shows. A group of numbers with too few entries or one
    // bad entry is refused as a whole, except for the view options, the lock flag and the colours,
    // which may be taken in part.
    const Case cases[] = {
        {"Page Units", "In", true,
         [](const PageSettings& s) { return s.page.unit == EngineeringUnit::Inches; }},
        {"Page Units", "MM", true,
         [](const PageSettings& s) { return s.page.unit == EngineeringUnit::Millimetres; }},
        {"Page Units", "mm", false,
         [](const PageSettings& s) { return s.page.unit == EngineeringUnit::Inches; }},
        {"Page Size", "+2.0e+01", false, [](const PageSettings& s) { return s.page.width == 10.5; }},
        {"Page Size", "wide tall", false, [](const PageSettings& s) { return s.page.width == 10.5; }},
        {"Page Size", "-5 4", false, [](const PageSettings& s) { return s.page.width == 10.5; }},
        {"Page Origin", "-1.5 2", true, [](const PageSettings& s) { return s.page.originX == -1.5; }},
        {"Engineering Units", "FT", true,
         [](const PageSettings& s) {
             // The profile text names only the unit; the loader adds the unit system that belongs
             // to feet.
             return s.scale.unit == EngineeringUnit::Feet && s.scale.unitSystem == kUnitsBtuFeetHours;
         }},
        {"Engineering Units", "CM", true,
         [](const PageSettings& s) { return s.scale.unit == EngineeringUnit::Centimetres; }},
        {"Engineering Units", "MM", true,
         [](const PageSettings& s) { return s.scale.unit == EngineeringUnit::Millimetres; }},
        {"Engineering Units", "yards", false,
         [](const PageSettings& s) { return s.scale.unit == EngineeringUnit::Metres; }},
        // Two numbers keep the lock flag; one is not enough; a scale must be above 0.
        {"Engineering Scale", "300 150", true,
         [](const PageSettings& s) { return s.scale.verticalScale == 150.0f && s.scale.lockScales == 1; }},
        {"Engineering Scale", "300 150 0", true,
         [](const PageSettings& s) { return s.scale.lockScales == 0; }},
        {"Engineering Scale", "300", false,
         [](const PageSettings& s) { return s.scale.horizontalScale == 200.0f; }},
        {"Engineering Scale", "0 0 1", false,
         [](const PageSettings& s) { return s.scale.horizontalScale == 200.0f; }},
        // Fewer than eighteen numbers set the leading flags only, without complaint.
        {"View", "0 0 1", true,
         [](const PageSettings& s) {
             // The place in the list decides which option a number sets, so the order of the
             // options is part of the stored format.
             return s.view[ViewOption::Nodes] == 0 && s.view[ViewOption::Elements] == 0 &&
                    s.view[ViewOption::FluxSections] == 1;
         }},
        {"View", "1 1 1 1 1 1 1 0 -4", true,
         [](const PageSettings& s) {
             // The eighth and ninth numbers are steps. Neither 0 nor -4 can be one, so both
             // options end at 1, and the value still counts as well formed.
             return s.view[ViewOption::NodeNumberStep] == 1 && s.view[ViewOption::ElementNumberStep] == 1;
         }},
        {"Font Name", "Times New Roman", true,
         [](const PageSettings& s) { return std::strcmp(s.font.font.faceName, "Times New Roman") == 0; }},
        {"Font Style", "700 1 0", false, [](const PageSettings& s) { return s.font.font.weight == 400; }},
        {"Font Style", "700 1 0 34", true,
         [](const PageSettings& s) { return s.font.font.weight == 700 && s.font.font.pitchAndFamily == 34; }},
        {"Font Size", "7 8", false, [](const PageSettings& s) { return s.font.nodeNumberSize == 6.0f; }},
        // Sizes that a page file refuses would make a new model's page file unreadable.
        {"Font Size", "nan 8 12", false, [](const PageSettings& s) { return s.font.nodeNumberSize == 6.0f; }},
        {"Font Size", "7 inf 12", false, [](const PageSettings& s) { return s.font.nodeNumberSize == 6.0f; }},
        {"Font Size", "7 8 1e39", false, [](const PageSettings& s) { return s.font.axesSize == 10.0f; }},
        {"Font Size", "7 -2e6 12", false,
         [](const PageSettings& s) { return s.font.elementNumberSize == 6.0f; }},
        {"Font Size", "7 -1e6 1e6", true,
         [](const PageSettings& s) {
             // The limits of one million belong to the permitted range, and negative sizes are
             // allowed; -2e6 is refused. The 1e39 above is finite as text but too large for a
             // float.
             return s.font.elementNumberSize == -1.0e6f && s.font.axesSize == 1.0e6f;
         }},
        {"Axis Flags", "1 1 1 1", false, [](const PageSettings& s) { return s.axes.right == 0; }},
        {"Axis Scales", "2 3 0 10 5", false,
         [](const PageSettings& s) { return s.axes.incrementCountX == 0; }},
        {"Axis Scales", "2 3 0 10 5 -5", true,
         [](const PageSettings& s) { return s.axes.incrementCountY == 3 && s.axes.yMinimum == -5.0; }},
        {"Grid Flags", "1 1 0 3", true,
         [](const PageSettings& s) {
             // A spacing of 0 does not spoil the value: the flags are taken and both spacings
             // become 1, so the valid 3 is dropped too.
             return s.grid.spacingX == 1.0f && s.grid.spacingY == 1.0f && s.grid.snap == 1;
         }},
        {"Grid Flags", "1 1 2", false, [](const PageSettings& s) { return s.grid.snap == 0; }},
        {"Grid Flags", "1 1 nan 1", false,
         [](const PageSettings& s) { return s.grid.snap == 0 && s.grid.spacingX == 1.0f; }},
        {"Grid Flags", "1 1 inf inf", false,
         [](const PageSettings& s) { return s.grid.display == 0 && s.grid.spacingY == 1.0f; }},
        // A value cut short fails from its first missing group on; the groups before it are taken.
        {"Custom Colors", "FF0000,00FF00", false,
         [](const PageSettings& s) {
             // The digits are in the order red, green, blue. The third group is missing, so that
             // colour keeps the built-in grey.
             return s.customColours[0] == PaletteRgb(255, 0, 0) &&
                    s.customColours[1] == PaletteRgb(0, 255, 0) &&
                    s.customColours[2] == PaletteRgb(63, 63, 63);
         }},
    };
    for (const Case& c : cases) {
        // A new store with a single key and new settings for each case, so that the result depends
        // on that one value and nothing carries over from the case before.
        pellora::MemoryProfileStore profile;
        profile.WriteString(kSection, c.name, c.text);
        PageSettings s = BuiltInPageSettings();
        EXPECT_EQ(LoadDefaultPageSettings(s, profile), c.wellFormed) << c.name << " = " << c.text;
        EXPECT_TRUE(c.holds(s)) << c.name << " = " << c.text;
    }
}

TEST_F(PageProfile, AMalformedValueDoesNotStopTheOthers) {
    // The word "feet" is no paper unit keyword, while the grid value is good. The load must report
    // false for the first and still apply the second.
    Profile().WriteString(kSection, "Page Units", "feet");
    Profile().WriteString(kSection, "Grid Flags", "1 0 2.5 2.5");
    PageSettings s = BuiltInPageSettings();
    EXPECT_FALSE(LoadDefaultPageSettings(s, Profile()));
    EXPECT_EQ(s.grid.display, 1);
    EXPECT_EQ(s.grid.spacingX, 2.5f);
}

TEST_F(PageProfile, MetresLeaveTheFeetUnitSystem) {
    // The profile keeps the unit but not the unit system: the system must go with the unit.
    Profile().WriteString(kSection, "Engineering Units", "M");
    PageSettings s = BuiltInPageSettings();
    // The feet pair that a metre profile has to replace. Changing the unit alone would leave
    // metres beside a system in feet.
    s.scale.unit = EngineeringUnit::Feet;
    s.scale.unitSystem = kUnitsBtuFeetHours;
    ASSERT_TRUE(LoadDefaultPageSettings(s, Profile()));
    EXPECT_EQ(s.scale.unit, EngineeringUnit::Metres);
    EXPECT_EQ(s.scale.unitSystem, kUnitsJoulesMetresSeconds);
    s.scale.unitSystem = kUnitsKilojoulesMetresDays;  // a metre system stays
    // The same key is read again. The system is replaced only when it does not fit the unit, so a
    // choice of kilojoules and days survives.
    ASSERT_TRUE(LoadDefaultPageSettings(s, Profile()));
    EXPECT_EQ(s.scale.unitSystem, kUnitsKilojoulesMetresDays);
}

TEST_F(PageProfile, UnitsThatHaveNoKeywordAreNotSaved) {
    PageSettings s = BuiltInPageSettings();
    s.page.unit = EngineeringUnit::Feet;
    s.scale.unit = static_cast<EngineeringUnit>(0);
    EXPECT_FALSE(SaveDefaultPageSettings(s, Profile()));
    // The default "none" comes back only when the key is absent, so this shows that nothing was
    // written, not even an empty text.
    EXPECT_EQ(Profile().GetString(kSection, "Page Units", "none"), "none");
    EXPECT_EQ(Profile().GetString(kSection, "Engineering Units", "none"), "none");
    // A unit that cannot be saved makes the result false but does not stop the remaining values
    // from being written.
    EXPECT_EQ(Profile().GetString(kSection, "Page Size", ""), " +1.0500e+01  +8.0000e+00");
}

}  // namespace
