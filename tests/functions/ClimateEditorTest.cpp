// The Climate Data dialog's working state: storing days and the rules they obey, the values shown
// through the modifiers, the field checks, OK and Cancel.

#include <cstring>

#include "functions/ClimateClipboard.h"
#include "functions/ClimateStrings.h"
#include "functions/ClimateTestSupport.h"

using namespace pellora::test;

namespace {

ClimateValues All(float v) {
    ClimateValues values;
    values.fill(v);
    return values;
}

// Fields that `Commit` accepts, so a test can spoil one and know that the refusal comes from it.
// They stand in the order in which `Commit` numbers them from 0: latitude is 1, the start month 4,
// the year 6.
ClimateHeaderFields GoodFields() {
    ClimateHeaderFields fields;
    fields.description = "Saskatoon";
    fields.latitude = "52.1";
    fields.maxSnowTemperature = "0";
    fields.minRainTemperature = "2";
    fields.startMonth = "1";
    fields.startDay = "1";
    fields.startYear = "2001";
    return fields;
}

}  // namespace

TEST_F(ClimateEditorTest, StoringABeyondTheEndFillsTheGapWithEmptyDaysShownAsDashes) {
    PutDays(3, {20, 10, 90, 40, 3, 1, 5});
    ASSERT_TRUE(editor.Open(Set()));
    // The result is the row, counted from 0, so day 10 gives 9. Days 4 to 9 must come into being
    // as numbered, empty rows, because a row's position is its day less one.
    EXPECT_EQ(editor.StoreDay(10, {25, 15, M, M, M, M, M}), 9);
    ASSERT_EQ(editor.RowCount(), 10);
    for (int day = 4; day <= 9; ++day) {
        EXPECT_EQ(editor.Rows()[static_cast<std::size_t>(day - 1)].day, day);
        EXPECT_EQ(Row(day), All(M)) << day;
        const auto cells = editor.FormatRow(day - 1);
        // Cell 0 holds the day number, so the value with index k - 1 is in cell k. Dashes mark a
        // day with no values.
        for (int k = 1; k < 8; ++k) EXPECT_EQ(cells[static_cast<std::size_t>(k)], "--------");
    }
    // A day holding some values shows empty cells only where a value is missing.
    const auto cells = editor.FormatRow(9);
    EXPECT_EQ(cells[0], "   10");
    EXPECT_EQ(cells[1], "2.5000e+001");
    EXPECT_EQ(cells[3], "");
    EXPECT_EQ(Row(3), (ClimateValues{20, 10, 90, 40, 3, 1, 5}));
}

TEST_F(ClimateEditorTest, StoredValuesAreSwappedClampedAndKeptNonNegative) {
    struct Case {
        const char* what;
        ClimateValues typed;
        ClimateValues stored;
    } cases[] = {
        {"maximum below minimum", {5, 12, M, M, M, M, M}, {12, 5, M, M, M, M, M}},
        {"humidities clamped", {M, M, 130, -4, M, M, M}, {M, M, 100, 0, M, M, M}},
        {"humidities swapped", {M, M, 20, 60, M, M, M}, {M, M, 60, 20, M, M, M}},
        {"one temperature alone", {-8, M, M, M, M, M, M}, {-8, M, M, M, M, M, M}},
        {"negative wind, rain and energy", {M, M, M, M, -1, -2, -3}, {M, M, M, M, 0, 0, 0}},
    };
    // The lone -8 guards the swap: the missing value is a huge positive number, so comparing
    // without testing for it would find the maximum below the minimum and exchange them.
    ASSERT_TRUE(editor.Open(Set()));
    for (const Case& c : cases) {
        // The cases share day 2, so a store has to replace the whole day; merging would leave 12
        // and 5 from the first case beside the humidities of the second.
        ASSERT_EQ(editor.StoreDay(2, c.typed), 1) << c.what;
        EXPECT_EQ(Row(2), c.stored) << c.what;
    }
}

TEST_F(ClimateEditorTest, ARowWithoutValuesOrBeyondTheLastDayStoresNothing) {
    PutDays(2, {20, 10, 90, 40, 3, 1, 5});
    ASSERT_TRUE(editor.Open(Set()));
    // An empty row is refused instead of clearing the day; emptying is the work of `DeleteRows`. A
    // day past the last one must not start filling the gap either, so the count stays 2.
    EXPECT_EQ(editor.StoreDay(2, All(M)), -1);
    EXPECT_EQ(editor.StoreDay(kMaxClimateDay + 1, All(1)), -1);
    EXPECT_EQ(editor.RowCount(), 2);
    EXPECT_EQ(Row(2), (ClimateValues{20, 10, 90, 40, 3, 1, 5}));
    // A day below 1 is day 1.
    EXPECT_EQ(editor.StoreDay(-3, All(1)), 0);
}

TEST_F(ClimateEditorTest, ModifiersChangeWhatIsShownAndAreTakenOffWhatIsTyped) {
    PutDays(1, {10, M, M, M, 4, M, M});
    Set().offsets[0] = 2;
    Set().scales[0] = 50;
    ASSERT_TRUE(editor.Open(Set()));
    // Temperatures are shifted and wind is scaled in percent: 10 + 2 is shown as 12, and 4 at 50 %
    // as 2. Wind is value 4 but cell 5, since the day takes cell 0.
    const auto cells = editor.FormatRow(0);
    EXPECT_EQ(cells[1], "1.2000e+001");
    EXPECT_EQ(cells[5], "2.0000e+000");
    // The way back: 12 - 2 stores 10, and 2 / 0.5 stores 4.
    EXPECT_EQ(editor.StoreShownDay(2, {12, M, M, M, 2, M, M}), 1);
    EXPECT_EQ(Row(2), (ClimateValues{10, M, M, M, 4, M, M}));
    // The stored days never change with the modifiers.
    ASSERT_EQ(editor.ApplyModifierFields({"0", "0", "0", "0", "100", "100", "100"}), -1);
    EXPECT_EQ(Row(1), (ClimateValues{10, M, M, M, 4, M, M}));
    EXPECT_EQ(editor.FormatRow(0)[1], "1.0000e+001");
}

TEST_F(ClimateEditorTest, AValueWithoutAStoredEquivalentIsNotStored) {
    ASSERT_TRUE(editor.Open(Set()));
    ASSERT_EQ(editor.ApplyModifierFields({"0", "0", "0", "0", "100", "0.001", "100"}), -1);
    // 3e38 mm shown at 0.001 % would be 3e43 mm stored: beyond a float, and never the missing value.
    EXPECT_EQ(editor.StoreShownDay(1, {M, M, M, M, M, 3e38f, M}), -1);
    EXPECT_EQ(editor.RowCount(), 0);
}

TEST_F(ClimateEditorTest, AValueThatASmallScaleTakesBeyondWhatAFieldTakesIsNotStored) {
    struct Case {
        const char* what;
        ClimateValues shown;
        int badValue;  // -1 stored
    } cases[] = {
        // 3.4028e36 mm at 1 % would be 3.4028e38 stored: below FLT_MAX, but what the solver reads as missing.
        {"precipitation near the missing value", {M, M, M, M, M, 3.4028e36f, M}, 5},
        {"precipitation beyond 1e37", {M, M, M, M, M, 2e35f, M}, 5},
        {"energy beyond 1e37", {20, M, M, M, M, M, 1e36f}, 6},
        {"within 1e37", {M, M, M, M, M, 9e34f, 9e34f}, -1},
    };
    ASSERT_TRUE(editor.Open(Set()));
    // At 1 % the stored value is a hundred times the shown one: 2e35 becomes 2e37 and is refused,
    // 9e34 becomes 9e36 and fits.
    ASSERT_EQ(editor.ApplyModifierFields({"0", "0", "0", "0", "100", "1", "1"}), -1);
    for (const Case& c : cases) {
        ClimateValues stored{};
        int bad = -1;
        // `RemoveModifiers` reports the index of the value that does not fit, 5 for precipitation
        // and 6 for energy, and `bad` stays -1 on success. In the third case the good temperature
        // does not save the day from being refused.
        EXPECT_EQ(editor.RemoveModifiers(c.shown, stored, &bad), c.badValue < 0) << c.what;
        EXPECT_EQ(bad, c.badValue) << c.what;
        EXPECT_EQ(editor.StoreShownDay(1, c.shown), c.badValue < 0 ? 0 : -1) << c.what;
    }
    EXPECT_EQ(editor.RowCount(), 1);
    EXPECT_FLOAT_EQ(Row(1)[5], 9e36f);
}

TEST_F(ClimateEditorTest, ModifierFieldsAreCheckedBeforeAnyIsApplied) {
    struct Case {
        std::array<std::string, 7> fields;
        int badField;
        int message;
    } cases[] = {
        {{"x", "0", "0", "0", "100", "100", "100"}, 0, kStringNumber},
        {{"0", "0", "0", "nan", "100", "100", "100"}, 3, kStringNumber},
        {{"0", "0", "0", "0", "0", "100", "100"}, 4, kStringNumberAboveZero},
        {{"0", "0", "0", "0", "100", "-5", "100"}, 5, kStringNumberAboveZero},
        {{"0", "0", "0", "0", "100", "100", "0"}, 6, kStringNumberAboveZero},
        {{"0", "0", "0", "0", "100", "100", "1e308"}, 6, kStringNumberAboveZero},
        {{"0", "0", "", "0", "100", "100", "100"}, 2, kStringNumber},
    };
    ASSERT_TRUE(editor.Open(Set()));
    const ClimateModifiers before = editor.Modifiers();
    for (const auto& c : cases) {
        // The first four fields are offsets, the last three scales in percent. A scale has to be
        // above zero because typed values are divided by it. `1e308` is refused since it does not
        // fit a float, and an empty field is an error here, not a missing value.
        EXPECT_EQ(editor.ApplyModifierFields(c.fields), c.badField) << c.fields[static_cast<std::size_t>(c.badField)];
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(c.message)});
        EXPECT_EQ(editor.Modifiers(), before);
    }
}

TEST_F(ClimateEditorTest, TheEditRowIsCheckedFieldByField) {
    struct Case {
        std::array<std::string, 8> fields;
        int badField;  // -1 none
        int message;
    } cases[] = {
        {{"0", "1", "", "", "", "", "", ""}, 0, kStringIntegerAboveZero},
        {{"1.5", "1", "", "", "", "", "", ""}, 0, kStringIntegerAboveZero},
        {{"100000", "1", "", "", "", "", "", ""}, 0, kStringClimateDayRange},
        {{"99999999999999999999", "1", "", "", "", "", "", ""}, 0, kStringIntegerAboveZero},
        {{"5", "inf", "", "", "", "", "", ""}, 1, kStringNumber},
        {{"5", "", "", "80 %", "", "", "", ""}, 3, kStringNumber},
        {{"5", "", "", "", "", "-1", "", ""}, 5, kStringNumberNotNegative},
        {{"5", "", "", "", "", "", "", "-0.5"}, 7, kStringNumberNotNegative},
        {{"5", "", "", "", "", "", "", "1e39"}, 7, kStringNumberNotNegative},
        {{" 7 ", "-3", "", "", "", "", "", "12.5"}, -1, 0},
    };
    for (const auto& c : cases) {
        int day = 0;
        ClimateValues values{};
        // Field 0 is the day, fields 1 to 7 the values, so field 7 ends up as value 6. `100000` is
        // a whole number beyond the last day and gets the range message, while the twenty nines do
        // not fit an integer and get the same one as `1.5`. Blank value fields become missing, and
        // blanks around a number are allowed. A temperature may be negative, wind and energy may
        // not.
        EXPECT_EQ(ClimateEditor::ReadEditRow(c.fields, day, values), c.badField) << c.fields[0];
        EXPECT_EQ(TakeMessages().size(), c.badField < 0 ? 0u : 1u);
        if (c.badField < 0) {
            EXPECT_EQ(day, 7);
            EXPECT_EQ(values, (ClimateValues{-3, M, M, M, M, M, 12.5f}));
        }
    }
}

TEST_F(ClimateEditorTest, DeletingEmptiesRowsAndShortensTheSetOnlyAtItsEnd) {
    PutDays(5, {20, 10, 90, 40, 3, 1, 5});
    ASSERT_TRUE(editor.Open(Set()));
    editor.DeleteRows({1});
    EXPECT_EQ(editor.RowCount(), 5);
    EXPECT_EQ(Row(2), All(M));
    editor.DeleteRows({3, 4});
    EXPECT_EQ(editor.RowCount(), 3);
    // Day 2 is already empty. Once days 1 and 3 go, the shortening runs back over it and leaves
    // nothing; dropping day 3 alone would leave 2 rows.
    editor.DeleteRows({0, 2});
    EXPECT_EQ(editor.RowCount(), 0);
}

TEST_F(ClimateEditorTest, OkStoresTheWorkingDaysModifiersAndFields) {
    PutDays(2, {20, 10, 90, 40, 3, 1, 5});
    Set().legacyValue = 7;
    ASSERT_TRUE(editor.Open(Set()));
    editor.StoreDay(4, {1, 0, M, M, M, M, M});
    ASSERT_EQ(editor.ApplyModifierFields({"1", "2", "3", "4", "50", "60", "70"}), -1);
    ClimateHeaderFields fields = GoodFields();
    fields.description = "A description thirty long......";
    fields.energySource = 2;
    fields.distributionPattern = 9;
    // The description is cut to its first 23 characters and pattern 9 comes back as 1, so `Commit`
    // adjusts these fields instead of refusing them. -1 means that no field was bad.
    ASSERT_EQ(editor.Commit(fields), -1);
    EXPECT_FALSE(editor.IsOpen());
    ASSERT_EQ(Set().days.Count(), 4u);
    EXPECT_EQ(Set().days[2].day, 3);
    EXPECT_EQ(ValuesOfDay(Set().days[3]), (ClimateValues{1, 0, M, M, M, M, M}));
    EXPECT_STREQ(Set().description, "A description thirty lo");
    EXPECT_FLOAT_EQ(Set().latitude, 52.1f);
    EXPECT_EQ(Set().startYear, 2001);
    EXPECT_EQ(Set().offsets[3], 4);
    EXPECT_EQ(Set().scales[2], 70);
    EXPECT_EQ(Set().energySource, 2);
    EXPECT_EQ(Set().distributionPattern, 1);
    EXPECT_EQ(Set().legacyValue, 0);
    EXPECT_EQ(Model().modified, 1);
}

TEST_F(ClimateEditorTest, OkRefusesBadHeaderFieldsAndAnImpossibleDateKeepingTheModel) {
    struct Case {
        void (*spoil)(ClimateHeaderFields&);
        int badField;
        int message;
    } cases[] = {
        {[](ClimateHeaderFields& f) { f.latitude = "north"; }, 1, kStringNumber},
        {[](ClimateHeaderFields& f) { f.minRainTemperature = "nan"; }, 3, kStringNumber},
        {[](ClimateHeaderFields& f) { f.startMonth = "0"; }, 4, kStringIntegerAboveZero},
        {[](ClimateHeaderFields& f) { f.startYear = ""; }, 6, kStringIntegerAboveZero},
        {[](ClimateHeaderFields& f) { f.startMonth = "13", f.startDay = "45", f.startYear = "2000"; }, 4,
         kStringClimateDateInvalid},
        {[](ClimateHeaderFields& f) { f.startMonth = "2", f.startDay = "29", f.startYear = "2001"; }, 5,
         kStringClimateDateInvalid},
    };
    PutDays(2, {20, 10, 90, 40, 3, 1, 5});
    std::strcpy(Set().description, "kept");
    ASSERT_TRUE(editor.Open(Set()));
    editor.StoreDay(5, All(1));
    // The editor stays open through the six refusals with five working days against the model's
    // two, so a commit that copied the days before checking the header would show up in the count.
    // Month 13 is blamed on the month field, 29 February 2001 on the day field.
    for (const auto& c : cases) {
        ClimateHeaderFields fields = GoodFields();
        c.spoil(fields);
        EXPECT_EQ(editor.Commit(fields), c.badField);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(c.message)});
        EXPECT_TRUE(editor.IsOpen());
        EXPECT_EQ(Set().days.Count(), 2u);
        EXPECT_STREQ(Set().description, "kept");
    }
    // 29 February of a leap year is a date.
    ClimateHeaderFields leap = GoodFields();
    leap.startMonth = "2", leap.startDay = "29", leap.startYear = "2000";
    EXPECT_EQ(editor.Commit(leap), -1);
    EXPECT_EQ(Set().startDay, 29);
}

TEST_F(ClimateEditorTest, OkOutOfMemoryKeepsTheModelsDaysAndTheEditorOpen) {
    PutDays(3, {20, 10, 90, 40, 3, 1, 5});
    ASSERT_TRUE(editor.Open(Set()));
    editor.StoreDay(6, All(1));
    InjectAllocationFailure(0);
    // The failure gives 0, not the -1 of success. Room for six days has to be found before the
    // model's three are touched.
    EXPECT_EQ(editor.Commit(GoodFields()), 0);
    InjectAllocationFailure(-1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(1869)});
    EXPECT_TRUE(editor.IsOpen());
    ASSERT_EQ(Set().days.Count(), 3u);
    EXPECT_EQ(ValuesOfDay(Set().days[2]), (ClimateValues{20, 10, 90, 40, 3, 1, 5}));
    // With memory back the same commit goes through, so the failed one has not lost the working
    // days.
    EXPECT_EQ(editor.Commit(GoodFields()), -1);
    EXPECT_EQ(Set().days.Count(), 6u);
}

TEST_F(ClimateEditorTest, OpeningWithoutMemoryChangesNothing) {
    PutDays(3, {20, 10, 90, 40, 3, 1, 5});
    InjectAllocationFailure(0);
    EXPECT_FALSE(editor.Open(Set()));
    InjectAllocationFailure(-1);
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(1869)});
    EXPECT_EQ(Set().days.Count(), 3u);
}

TEST_F(ClimateEditorTest, CancelPutsBackTheSetItsDescriptionAndNumber) {
    PutDays(2, {20, 10, 90, 40, 3, 1, 5});
    std::strcpy(Set().description, "before");
    Set().setNumber = 1;
    Set().scales[1] = 80;
    ASSERT_TRUE(editor.Open(Set()));
    // What an import does to the model's set while the dialog is open.
    std::strcpy(Set().description, "imported");
    Set().setNumber = 3;
    Set().scales[1] = 100;
    Set().days.SetCount(9);
    editor.StoreDay(4, All(1));
    // `Open` has to have kept its own copy of the set: the model's days and the working days have
    // both changed by now, so neither could give the two old days back.
    editor.Cancel();
    EXPECT_STREQ(Set().description, "before");
    EXPECT_EQ(Set().setNumber, 1);
    EXPECT_EQ(Set().scales[1], 80);
    ASSERT_EQ(Set().days.Count(), 2u);
    EXPECT_EQ(ValuesOfDay(Set().days[1]), (ClimateValues{20, 10, 90, 40, 3, 1, 5}));
}

TEST(ClimateEndDate, LiesTheDayCountAfterAValidStart) {
    struct Case {
        const char *month, *day, *year;
        int days;
        const char* end;
    } cases[] = {
        {"1", "1", "2001", 365, "1/1/2002"},  {"1", "1", "2000", 365, "12/31/2000"},
        {"2", "28", "2000", 1, "2/29/2000"},  {"12", "31", "1999", 0, "12/31/1999"},
        {"13", "45", "2000", 10, "0/0/0"},    {"2", "30", "2001", 1, "0/0/0"},
        {"x", "1", "2001", 1, "0/0/0"},       {"1", "1", "99999999999", 1, "0/0/0"},
    };
    // The end is the start plus the count: 365 days after 1 January 2001 is 1 January 2002, but in
    // the leap year 2000 it is 31 December. An impossible date, text or a year too large for an
    // integer gives `0/0/0`.
    for (const auto& c : cases)
        EXPECT_EQ(ClimateEndDate(c.month, c.day, c.year, c.days), c.end) << c.month << "/" << c.day << "/" << c.year;
}
