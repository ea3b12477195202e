// Climate rows through the clipboard text: what a copy writes, and what a paste from a spreadsheet's
// text stores, refuses and skips.

#include "functions/ClimateClipboard.h"
#include "functions/ClimateStrings.h"
#include "functions/ClimateTestSupport.h"

using namespace pellora::test;

// Semicolon, comma, tab and blank separate fields, and two neighbouring commas or tabs leave a
// missing value between them. Text in a value field counts as missing, as in `4,x,2`, while day 0
// becomes day 1 and `7.0` passes as a whole number. Fields after the eighth, the two 99s, are
// dropped.
TEST_F(ClimateEditorTest, PastedLinesStoreTheirDayWithTheFieldsTheyHold) {
    struct Case {
        const char* text;
        int day;
        ClimateValues values;
    } cases[] = {
        {"12;25,14 80 40", 12, {25, 14, 80, 40, M, M, M}},
        {"12,,14", 12, {M, 14, M, M, M, M, M}},
        {"  3\t1.5e+001\t\t\t\t2\t0.5\t7\t99\t99\r\n", 3, {15, M, M, M, 2, 0.5f, 7}},
        {"4,x,2", 4, {M, 2, M, M, M, M, M}},
        {"0,5", 1, {5, M, M, M, M, M, M}},
        {"7.0,3", 7, {3, M, M, M, M, M, M}},
    };
    for (const auto& c : cases) {
        // Opening and cancelling around the paste keeps a case's rows from reaching the next one,
        // so the row count equals the day just pasted. `lastRow` counts from 0, hence day 12 gives
        // row 11.
        ASSERT_TRUE(editor.Open(Set()));
        const ClimatePasteResult result = PasteClimateRows(editor, c.text);
        EXPECT_EQ(result.stored, 1) << c.text;
        EXPECT_EQ(result.lastRow, c.day - 1) << c.text;
        ASSERT_EQ(editor.RowCount(), c.day) << c.text;
        EXPECT_EQ(Row(c.day), c.values) << c.text;
        editor.Cancel();
    }
    EXPECT_EQ(Sink().Count(), 0u);
}

TEST_F(ClimateEditorTest, PastingSkipsHeadingsAndBlankLinesAndFillsGaps) {
    PutDays(10, {20, 10, 90, 40, 3, 1, 5});
    ASSERT_TRUE(editor.Open(Set()));
    // The three stored lines are days 40, 5 and 2. A lone carriage return ends a line too, the
    // heading is passed over without counting as refused, and day 40 after ten existing days makes
    // the paste create days 11 to 39.
    const ClimatePasteResult result =
        PasteClimateRows(editor, "Day,Tmax,Tmin\r\n\r\n   \n40,1,0\r5,2\n5,,,,,,,\n\n2 9 8 7 6 5 4 3");
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.refused, 0);
    ASSERT_EQ(editor.RowCount(), 40);
    for (int day = 11; day <= 39; ++day) EXPECT_EQ(Row(day), (ClimateValues{M, M, M, M, M, M, M})) << day;
    EXPECT_EQ(Row(40), (ClimateValues{1, 0, M, M, M, M, M}));
    // A pasted day replaces the whole day, its missing values included; a line without values stores nothing.
    EXPECT_EQ(Row(5), (ClimateValues{2, M, M, M, M, M, M}));
    EXPECT_EQ(Row(2), (ClimateValues{9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(Sink().Count(), 0u);
}

TEST_F(ClimateEditorTest, LinesWithValuesThatAreNotFiniteNumbersAreRefusedWholeWithOneMessage) {
    PutDays(3, {20, 10, 90, 40, 3, 1, 5});
    ASSERT_TRUE(editor.Open(Set()));
    const char* text =
        "1,nan,5\n"
        "2,4,3\n"
        "3,1,1,inf\n"
        "4,1e308\n"
        "5,-1e39,1\n"
        "100000,1,1\n"
        "99999999999999999999,1\n"
        "6,1,1,1,1,1,1,1,nan\n";  // the ninth field is not read
    const ClimatePasteResult result = PasteClimateRows(editor, text);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.refused, 6);
    EXPECT_EQ(result.firstRefusedLine, 1);
    EXPECT_EQ(editor.RowCount(), 6);
    EXPECT_EQ(Row(1), (ClimateValues{20, 10, 90, 40, 3, 1, 5}));
    EXPECT_EQ(Row(3), (ClimateValues{20, 10, 90, 40, 3, 1, 5}));
    EXPECT_EQ(Row(2), (ClimateValues{4, 3, M, M, M, M, M}));
    char expected[200];
    // The message takes the refused count first, then the first refused line, counted from 1.
    std::snprintf(expected, sizeof expected, Text(kStringClimateRowsRefused).c_str(), 6, 1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{expected});
}

TEST_F(ClimateEditorTest, PastedValuesBeyondWhatAFieldTakesAreRefusedRatherThanStoredAsMissing) {
    struct Case {
        const char* text;
        bool stored;
    } cases[] = {
        {"1,1e37", true},           // the largest a typed field takes
        {"1,1e38", false},          // beyond it
        {"1,3.4028e38", false},     // what the solver reads as missing
        {"1,3.4028234e38", false},  // the missing value itself
        {"1,-3.4028e38", false},    // likewise, negative
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(editor.Open(Set()));
        // 3.4028e38 still fits a float, so a check for finite numbers alone would let it through;
        // it takes the lower limit to refuse it.
        const ClimatePasteResult result = PasteClimateRows(editor, c.text);
        EXPECT_EQ(result.stored, c.stored ? 1 : 0) << c.text;
        EXPECT_EQ(result.refused, c.stored ? 0 : 1) << c.text;
        if (c.stored) {
            ASSERT_EQ(editor.RowCount(), 1) << c.text;
            EXPECT_EQ(Row(1), (ClimateValues{1e37f, M, M, M, M, M, M})) << c.text;
            EXPECT_TRUE(TakeMessages().empty()) << c.text;
        } else {
            EXPECT_EQ(editor.RowCount(), 0) << c.text;
            char expected[200];
            std::snprintf(expected, sizeof expected, Text(kStringClimateRowsRefused).c_str(), 1, 1);
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{expected}) << c.text;
        }
        editor.Cancel();
    }
}

TEST_F(ClimateEditorTest, ADateOrTextInTheDayColumnRefusesTheLineRatherThanPilingRowsOntoOneDay) {
    PutDays(3, {20, 10, 90, 40, 3, 1, 5});
    ASSERT_TRUE(editor.Open(Set()));
    const char* text =
        "1/5/2024,21,11\n"
        "1/6/2024,22,12\n"
        "2024-01-05,23,13\n"
        "12abc,1\n"
        "2.5,1\n";
    // Reading just the leading digits would put both slash dates on day 1, and the dashed one on
    // day 2024 with a long gap before it. The unchanged row count shows that neither happens.
    const ClimatePasteResult result = PasteClimateRows(editor, text);
    EXPECT_EQ(result.stored, 0);
    EXPECT_EQ(result.refused, 5);
    EXPECT_EQ(result.firstRefusedLine, 1);
    EXPECT_EQ(editor.RowCount(), 3);
    for (int day = 1; day <= 3; ++day) EXPECT_EQ(Row(day), (ClimateValues{20, 10, 90, 40, 3, 1, 5})) << day;
    char expected[200];
    std::snprintf(expected, sizeof expected, Text(kStringClimateRowsRefused).c_str(), 5, 1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{expected});
}

TEST_F(ClimateEditorTest, CopiedRowsAreTheShownValuesAndPasteBackUnchanged) {
    PutDays(8, {20, 10, 90, 40, 3, 1, 5});
    Set().days[6].maxTemperature = M;
    Set().days[6].energy = M;
    Set().offsets[0] = 2;
    Set().scales[1] = 50;
    ASSERT_TRUE(editor.Open(Set()));
    editor.DeleteRows({4});
    // Rows are given from 0 and written in the order asked: days 3, 7 and 5. The text holds shown
    // values, so 20 with offset 2 is written as 22 and 1 at 50 % as 0.5. Missing values leave
    // empty cells between the tabs.
    const std::string text = CopyClimateRowsText(editor, {2, 6, 4});
    EXPECT_EQ(text,
              "    3\t2.2000e+001\t1.0000e+001\t9.0000e+001\t4.0000e+001\t3.0000e+000\t5.0000e-001\t5.0000e+000\r\n"
              "    7\t\t1.0000e+001\t9.0000e+001\t4.0000e+001\t3.0000e+000\t5.0000e-001\t\r\n"
              "    5\t\t\t\t\t\t\t\r\n");
    editor.DeleteAll();
    // Day 5 has no values, so two of the three lines store. The modifiers are still in force after
    // `DeleteAll`, and the paste takes them off again: 22 - 2 = 20 and 0.5 / 0.5 = 1.
    EXPECT_EQ(PasteClimateRows(editor, text).stored, 2);
    ASSERT_EQ(editor.RowCount(), 7);
    EXPECT_EQ(Row(3), (ClimateValues{20, 10, 90, 40, 3, 1, 5}));
    EXPECT_EQ(Row(7), (ClimateValues{M, 10, 90, 40, 3, 1, M}));
    EXPECT_EQ(CopyClimateRowsText(editor, {}), "");
}

TEST_F(ClimateEditorTest, PastingOutOfMemoryStopsAtTheFirstLineItCannotStore) {
    ASSERT_TRUE(editor.Open(Set()));
    InjectAllocationFailure(0);
    const ClimatePasteResult result = PasteClimateRows(editor, "1,1\n2,2\n3,3\n");
    InjectAllocationFailure(-1);
    // Day 1 fits the room the working rows always have; day 2 needs more.
    EXPECT_EQ(result.stored, 1);
    EXPECT_EQ(editor.RowCount(), 1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(1869)});
}
