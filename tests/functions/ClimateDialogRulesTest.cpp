// What the Climate Data dialog's window shows beside the days: units, the column a double click picks,
// and which buttons are enabled.

#include <string>
#include <vector>

#include "functions/ClimateDialogRules.h"
#include "functions/ClimateTestSupport.h"

using namespace pellora::test;

TEST_F(ClimateEditorTest, UnitLabelsFollowTheEngineeringUnitAndTheEnergySource) {
    struct Case {
        EngineeringUnit unit;
        int source;
        const char *temperature, *wind, *precipitation, *energy;
    } cases[] = {{EngineeringUnit::Metres, 1, "°C", "m/s", "mm", ""},
                 {EngineeringUnit::Millimetres, 2, "°C", "m/s", "mm", "MJ/m2/day"},
                 {EngineeringUnit::Feet, 2, "°F", "ft/s", "in", "BTU/ft2/day"},
                 {EngineeringUnit::Inches, 3, "°F", "ft/s", "in", "in/day"},
                 {EngineeringUnit::Centimetres, 3, "°C", "m/s", "mm", "mm/day"}};
    // The engineering unit matters here just as metric or not: the three metric ones share °C, m/s
    // and mm. The energy unit depends on the source as well: source 1 has none, source 2 an energy
    // per area and day, source 3 a depth per day.
    for (const Case& c : cases) {
        const ClimateUnitTexts texts = ClimateUnitsOf(c.unit, c.source);
        EXPECT_EQ(texts.temperature, c.temperature) << static_cast<int>(c.unit);
        EXPECT_EQ(texts.wind, c.wind) << static_cast<int>(c.unit);
        EXPECT_EQ(texts.precipitation, c.precipitation) << static_cast<int>(c.unit);
        EXPECT_EQ(texts.energy, c.energy) << static_cast<int>(c.unit) << " source " << c.source;
    }
    // Placeholders are filled in order, and one without a text becomes empty, so the label still
    // shows its brackets. The ampersand and the line break pass through unchanged.
    EXPECT_EQ(FillLabelText("&%s\n(%s)", {"User Net Radiation", "MJ/m2/day"}),
              "&User Net Radiation\n(MJ/m2/day)");
    EXPECT_EQ(FillLabelText("Temp (%s)", {}), "Temp ()");
    EXPECT_EQ(ClimateListWidth(1), 351);
    EXPECT_EQ(ClimateListWidth(3), 402);
}

TEST_F(ClimateEditorTest, ADoubleClickLeadsToTheFieldOfItsColumn) {
    const struct {
        int x, field;
    } cases[] = {{-5, 0},  {0, 0},   {42, 0},  {43, 1},  {93, 1}, {94, 2},
                 {297, 5}, {298, 6}, {349, 6}, {350, 7}, {900, 7}};
    // Points left of the list count as the day column and points past its end as the last one.
    // Neighbouring samples pin the column edges: field 1 starts at 43, field 2 at 94, field 6 at
    // 298 and field 7 at 350.
    for (const auto& c : cases) EXPECT_EQ(ClimateColumnAt(c.x), c.field) << c.x;
}

TEST_F(ClimateEditorTest, ButtonsAreEnabledByTheSelectionTheDayFieldAndTheModifiers) {
    PutDays(3, {10, 5, 90, 40, 2, 1, M});
    Set().days[1] = ClimateDay{2, M, M, M, M, M, M, M};  // an empty day
    ASSERT_TRUE(editor.Open(Set()));
    // The same numbers as the editor's modifiers right after opening, so the cases passing them
    // leave `apply` disabled.
    const std::array<std::string, 7> applied = {"0", "0", "0", "0", "100", "100", "100"};
    struct Case {
        const char* what;
        std::vector<int> selected;
        std::string day;
        std::array<std::string, 7> modifiers;
        bool copy, remove, apply;
    } cases[] = {
        {"nothing selected, a day typed", {}, "4", applied, true, false, false},
        {"one row with values", {0}, "1", applied, true, true, false},
        {"the empty day", {1}, "2", applied, true, false, false},
        {"two rows", {0, 2}, "1", applied, false, true, false},
        {"no day number", {}, "0", applied, false, false, false},
        {"a day that is no number", {}, "x", applied, false, false, false},
        {"a changed offset", {}, "", {"0", "1.5", "0", "0", "100", "100", "100"}, false, false, true},
        {"the same scale written otherwise",
         {},
         "",
         {"0", "0", "0", "0", "1e2", "100.0", "100"},
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        // In these cases `remove` takes a selected row that holds values, and `copy` a usable day
        // number with at most one row selected. `apply` compares the fields as numbers, which is
        // why `1e2` equals 100.
        const ClimateControlStates states = ClimateControlStatesOf(editor, c.selected, c.day, c.modifiers);
        EXPECT_EQ(states.copy, c.copy) << c.what;
        EXPECT_EQ(states.remove, c.remove) << c.what;
        EXPECT_TRUE(states.removeAll) << c.what;
        EXPECT_EQ(states.apply, c.apply) << c.what;
        EXPECT_FALSE(states.reset) << c.what;
    }
    ASSERT_EQ(editor.ApplyModifierFields({"0", "0", "0", "0", "50", "100", "100"}), -1);
    // The texts passed are still the neutral ones, so `reset` has to follow the modifiers the
    // editor holds, here a scale of 50, and not the fields.
    EXPECT_TRUE(ClimateControlStatesOf(editor, {}, "", applied).reset);
    editor.DeleteAll();
    EXPECT_FALSE(ClimateControlStatesOf(editor, {}, "", applied).removeAll);
}
