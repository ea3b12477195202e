// The Climate Data dialog opened by Pellora1's KeyIn Climate command and its Import Climate Data Set
// choice, driven offscreen by their ids.

#include <QApplication>
#include <QClipboard>
#include <QListWidget>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "functions/ClimateEditor.h"
#include "functions/ui/ClimateDialogs.h"
#include "functions_ui/WindowShotsTestSupport.h"
#include "model/DataFileOutput.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

// Short form for the tables below, marking a field of a day that holds no value.
constexpr float M = kMissingClimateValue;

// The tests act on the dialog from inside a callback while the command is running, and check the
// model after the command has returned. What the callback expects is therefore the working state,
// and what follows it is the stored result of OK or Cancel.
class ClimateWindowsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        // Messages from opening the window are discarded, so a test sees just those it causes
        // itself.
        sink_->Clear();
    }
    void TearDown() override {
        // The chooser is shared between tests, and the import test gives it lambdas that refer to
        // its local paths. Those paths are gone by now, so the chooser has to be emptied before
        // another test could call it.
        ClimateImportChooser() = {};
        TheUndoRedo().Reset();
        DefineWindowTest::TearDown();
    }

    // Runs KeyIn Climate with `act` on the dialog; false when it never showed.
    bool RunClimateDialog(std::function<void(Dialog&)> act) {
        bool seen = false;
        // The callback is registered before the command is sent, because the command does not
        // return until the dialog has closed.
        WhenDialogShows(IDD_CLIMATE_DATA, std::move(act), &seen);
        DefineOnCmdMsg(ID_KEYIN_CLIMATE);
        return seen;
    }
    // Replaces the days in the model with consecutive ones numbered from 1. The seven values are
    // maximum and minimum temperature, maximum and minimum humidity, wind, precipitation and
    // energy.
    static void PutDays(std::initializer_list<ClimateValues> days) {
        ClimateDayTable& table = Model().climate.days;
        table.SetCount(days.size());
        int n = 0;
        for (const ClimateValues& v : days) {
            // The index is taken before `++n`, so the first entry goes to index 0 with day number
            // 1.
            ClimateDay& d = table[static_cast<std::size_t>(n)];
            d = ClimateDay{++n, v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
        }
    }
    // Days count from 1 and the table from 0. This works because the table has no holes: a skipped
    // day still occupies its row, filled with missing values.
    static ClimateValues Stored(int day) {
        return ValuesOfDay(Model().climate.days[static_cast<std::size_t>(day - 1)]);
    }
    // Keys a row into the edit row and stores it with Copy.
    static void KeyIn(Dialog& d, const std::vector<std::string>& fields) {
        // The order matches that of a typed row: the day first, then the seven values in the order
        // PutDays uses.
        const int ids[] = {
            IDC_CLIMATE_DAY,           IDC_CLIMATE_MAX_TEMPERATURE, IDC_CLIMATE_MIN_TEMPERATURE,
            IDC_CLIMATE_MAX_HUMIDITY,  IDC_CLIMATE_MIN_HUMIDITY,    IDC_CLIMATE_WIND,
            IDC_CLIMATE_PRECIPITATION, IDC_CLIMATE_ENERGY};
        // Fields beyond those given are emptied, so text left from an earlier row cannot slip into
        // this one.
        for (std::size_t k = 0; k < 8; ++k) d.edit(ids[k]).setText(k < fields.size() ? fields[k] : "");
        d.button(IDC_CLIMATE_COPY).click();
    }
    // Reading also clears the sink, so each check covers the messages since the previous one.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts = sink_->Texts();
        sink_->Clear();
        return texts;
    }
    TempFolder folder_;
};

}  // namespace

// Follows typed rows from the edit fields through the working list into the model. Three stored
// days are extended by typing day 10, which has to create days 4 to 9 as empty ones.
TEST_F(ClimateWindowsTest, KeyedDaysFillGapsKeepTheirRulesAndOkStoresThem) {
    Model().climate.startMonth = 1;
    Model().climate.startDay = 1;
    Model().climate.startYear = 2001;
    PutDays({{20, 10, 90, 40, 2, 0, M}, {21, 11, 90, 40, 2, 0, M}, {22, 12, 90, 40, 2, 0, M}});
    ASSERT_TRUE(RunClimateDialog([&](Dialog& d) {
        pellora::ListHandle list = d.list(IDC_CLIMATE_DAYS);
        ASSERT_EQ(list.count(), 3);
        // The end date is the start date plus the number of days, so three days from January 1
        // give January 4, and ten give January 11.
        EXPECT_EQ(d.label(IDC_CLIMATE_END_DATE).text(), "1/4/2001");
        EXPECT_FALSE(d.control(IDC_CLIMATE_ENERGY).isVisible()) << "estimated net radiation has no column";
        EXPECT_EQ(d.label(IDC_CLIMATE_WIND_HEADING).text(), "&Wind (m/s)");
        // The values break the rules on purpose. The temperatures 5 and 12 come in the wrong order
        // and are swapped, and the humidities 130 and -4 are brought to 100 and 0; the stored day
        // 10 below shows the result.
        KeyIn(d, {"10", "5", "12", "130", "-4", "3"});
        ASSERT_EQ(list.count(), 10);
        // Rows 3 to 8 are the filled gaps, days 4 to 9. They must be visible as missing by their
        // dashes and by their colour.
        for (int row = 3; row < 9; ++row) {
            EXPECT_NE(list.itemText(row).find("--------"), std::string::npos) << row;
            EXPECT_EQ(qobject_cast<QListWidget*>(d.item(IDC_CLIMATE_DAYS))->item(row)->foreground().color(),
                      QColor(255, 100, 100));
        }
        EXPECT_EQ(list.selectedIndices(), std::vector<int>{9});
        EXPECT_EQ(d.label(IDC_CLIMATE_END_DATE).text(), "1/11/2001");
        // Every field empty: nothing is stored and day 10 keeps its values.
        KeyIn(d, {"10"});
        EXPECT_EQ(list.count(), 10);
        // A negative wind is refused with the field's message; the energy value follows the source.
        KeyIn(d, {"11", "1", "", "", "", "-1"});
        EXPECT_EQ(Texts(),
                  std::vector<std::string>{"Data value must be a valid floating point number >= 0."});
        // Offscreen the window may not be active, and then no control has the focus, so the check
        // counts just when it is.
        EXPECT_TRUE(d.control(IDC_CLIMATE_WIND).hasFocus() || !d.isActiveWindow());
        // The combo counts from 0 and the stored source from 1, so choice 2 is saved as 3.
        d.combo(IDC_CLIMATE_ENERGY_SOURCE).choose(2);
        EXPECT_TRUE(d.control(IDC_CLIMATE_ENERGY).isVisible());
        EXPECT_EQ(d.label(IDC_CLIMATE_ENERGY_HEADING).text(), "&User Potential Evaporation\n(mm/day)");
        d.edit(IDC_CLIMATE_DESCRIPTION).setText("A description of thirty chars.");
        EXPECT_TRUE(d.savePng(WindowShotPath("climate-data")));
        d.button(pellora::IDOK).click();
    }));
    const ClimateDataSet& set = Model().climate;
    ASSERT_EQ(set.days.Count(), 10u);
    EXPECT_EQ(Stored(10), (ClimateValues{12, 5, 100, 0, 3, M, M}));
    EXPECT_EQ(Stored(5), (ClimateValues{M, M, M, M, M, M, M}));
    EXPECT_EQ(set.days[4].day, 5);
    // The description has a fixed length in the model, so the typed text is cut to its first 23
    // characters.
    EXPECT_STREQ(set.description, "A description of thirty");
    EXPECT_EQ(set.energySource, 3);
    EXPECT_TRUE(Texts().empty());
}

// Modifiers apply to what is shown, so a typed value has to be converted back before it is stored.
// With an offset of 2 and a wind scale of 50 %, the stored 10 and 4 appear as 12 and 2.
TEST_F(ClimateWindowsTest, ModifiersChangeWhatIsShownAndTypedValuesAreStoredWithoutThem) {
    PutDays({{10, 4, 80, 30, 4, 1, M}});
    ASSERT_TRUE(RunClimateDialog([&](Dialog& d) {
        EXPECT_FALSE(d.button(IDC_CLIMATE_APPLY).isEnabled());
        EXPECT_FALSE(d.button(IDC_CLIMATE_RESET).isEnabled());
        d.edit(IDC_CLIMATE_MAX_TEMPERATURE_OFFSET).setText("2");
        d.edit(IDC_CLIMATE_WIND_SCALE).setText("50");
        EXPECT_TRUE(d.button(IDC_CLIMATE_APPLY).isEnabled());
        d.button(IDC_CLIMATE_APPLY).click();
        EXPECT_FALSE(d.button(IDC_CLIMATE_APPLY).isEnabled());
        EXPECT_TRUE(d.button(IDC_CLIMATE_RESET).isEnabled());
        d.list(IDC_CLIMATE_DAYS).choose(0);
        EXPECT_EQ(d.edit(IDC_CLIMATE_MAX_TEMPERATURE).text(), "1.2000e+001");
        EXPECT_EQ(d.edit(IDC_CLIMATE_WIND).text(), "2.0000e+000");
        EXPECT_EQ(d.edit(IDC_CLIMATE_ENERGY).text(), "");
        // The same shown values are typed for day 2. Undoing the modifiers gives 12 - 2 = 10 and 2
        // / 0.5 = 4, so day 2 must be stored with the same temperature and wind as day 1.
        KeyIn(d, {"2", "12", "4", "", "", "2"});
        // A scale of 0 leaves typed values nothing to be stored as: refused.
        d.edit(IDC_CLIMATE_PRECIPITATION_SCALE).setText("0");
        d.button(IDC_CLIMATE_APPLY).click();
        EXPECT_EQ(Texts(), std::vector<std::string>{"Data value must be a valid floating point number > 0."});
        // The refused scale is replaced by a usable one before OK, so the dialog can close and
        // store day 2.
        d.edit(IDC_CLIMATE_PRECIPITATION_SCALE).setText("100");
        d.button(pellora::IDOK).click();
    }));
    EXPECT_EQ(Stored(2), (ClimateValues{10, 4, M, M, 4, M, M}));
    EXPECT_EQ(Stored(1), (ClimateValues{10, 4, 80, 30, 4, 1, M})) << "modifiers never change stored days";
    EXPECT_FLOAT_EQ(Model().climate.offsets[0], 2.0f);
    EXPECT_FLOAT_EQ(Model().climate.scales[0], 50.0f);
}

// Storing a value divides it by its scale, and the quotient may not be a usable float. A wind of 3
// at 0 % has no finite quotient, and 1e37 at 1 % becomes 1e39, beyond the largest float of about
// 3.4e38.
TEST_F(ClimateWindowsTest, CopyOfAValueTheModifiersLeaveNothingToBeStoredAsNamesTheField) {
    struct Case {
        const char* what;
        float windScale;                 // as the file holds it
        const char* precipitationScale;  // applied in the dialog; nullptr none
        std::vector<std::string> fields;
        int badField;
    } cases[] = {
        // An older file may carry a wind scale of 0 %.
        {"wind at 0 %", 0.0f, nullptr, {"2", "12", "5", "90", "40", "3"}, IDC_CLIMATE_WIND},
        {"1e37 mm at 1 %", 100.0f, "1", {"2", "12", "5", "90", "40", "3", "1e37"}, IDC_CLIMATE_PRECIPITATION},
    };
    for (const Case& c : cases) {
        PutDays({{10, 4, 80, 30, 4, 1, M}});
        // The scale is written straight into the model because the dialog refuses a scale of 0
        // when it is applied.
        Model().climate.scales[0] = c.windScale;
        Model().climate.scales[1] = 100.0f;
        ASSERT_TRUE(RunClimateDialog([&](Dialog& d) {
            if (c.precipitationScale) {
                d.edit(IDC_CLIMATE_PRECIPITATION_SCALE).setText(c.precipitationScale);
                d.button(IDC_CLIMATE_APPLY).click();
            }
            KeyIn(d, c.fields);
            EXPECT_EQ(Texts(), std::vector<std::string>{"Data value must be a valid floating point number."})
                << c.what;
            EXPECT_TRUE(d.control(c.badField).hasFocus() || !d.isActiveWindow()) << c.what;
            // The refused row must not be added in part: day 2 stays out of the list even though
            // its other fields are valid.
            EXPECT_EQ(d.list(IDC_CLIMATE_DAYS).count(), 1) << c.what;
            d.button(pellora::IDCANCEL).click();
        })) << c.what;
        EXPECT_EQ(Model().climate.days.Count(), 1u) << c.what;
    }
}

// Days go in and out by the clipboard in one dialog session. The paste must cope with mixed text,
// and the copy must write rows that a spreadsheet can split again.
TEST_F(ClimateWindowsTest, PastedSpreadsheetRowsAndCopiedRowsGoThroughTheClipboard) {
    PutDays({{20, 10, 90, 40, 2, 0, 5}});
    Model().climate.energySource = 2;
    ASSERT_TRUE(RunClimateDialog([&](Dialog& d) {
        // The sample mixes commas, a semicolon, spaces and a tab, as well as both kinds of line
        // end. The heading line is passed over, and the empty field between the two commas of day
        // 13 becomes a missing maximum temperature.
        QGuiApplication::clipboard()->setText("Day,Tmax,Tmin\r\n12;25,14 80 40\n13,,14\n40\t1\n");
        d.sendCommand(40040);
        pellora::ListHandle list = d.list(IDC_CLIMATE_DAYS);
        // Day 40 lengthens the list to 40 rows, although just a few of them were pasted.
        ASSERT_EQ(list.count(), 40);
        // Index -1 stands for all rows, so the selection is cleared before rows 0, 11 and 12 (days
        // 1, 12 and 13) are picked.
        list.setSelected(-1, false);
        for (int row : {0, 11, 12}) list.setSelected(row, true);
        d.sendCommand(40015);
        // Missing values are copied as empty fields with their tabs kept, so the columns still
        // line up after pasting.
        EXPECT_EQ(
            QGuiApplication::clipboard()->text().toStdString(),
            "    "
            "1\t2.0000e+001\t1.0000e+001\t9.0000e+001\t4.0000e+001\t2.0000e+000\t0.0000e+000\t5.0000e+000\r\n"
            "   12\t2.5000e+001\t1.4000e+001\t8.0000e+001\t4.0000e+001\t\t\t\r\n"
            "   13\t\t1.4000e+001\t\t\t\t\t\r\n");
        // Delete empties the selected rows; those at the end go.
        list.setSelected(-1, false);
        list.setSelected(39, true);
        // Emptying day 40 leaves days 14 to 40 without values, and the list shrinks back to day
        // 13. Day 11 is just as empty but stays, because days with values follow it.
        d.button(IDC_CLIMATE_DELETE).click();
        EXPECT_EQ(list.count(), 13);
        EXPECT_EQ(list.selectedIndices(), std::vector<int>{12});
        d.button(pellora::IDOK).click();
    }));
    ASSERT_EQ(Model().climate.days.Count(), 13u);
    EXPECT_EQ(Stored(12), (ClimateValues{25, 14, 80, 40, M, M, M}));
    EXPECT_EQ(Stored(13), (ClimateValues{M, 14, M, M, M, M, M}));
    EXPECT_EQ(Stored(11), (ClimateValues{M, M, M, M, M, M, M}));
}

// How long the paste takes is measured by bench/ClimatePasteBenchmark, not here.
TEST_F(ClimateWindowsTest, ACenturyPastedIsListedWholeAndCancelKeepsNone) {
    std::string text;
    // Each line has eight fields with the last one empty, so the energy value is missing on all
    // 36500 days.
    for (int d = 1; d <= 36500; ++d) text += std::to_string(d) + "\t20\t10\t90\t40\t2\t1\t\r\n";
    ASSERT_TRUE(RunClimateDialog([&](Dialog& d) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        d.sendCommand(40040);
        EXPECT_EQ(d.list(IDC_CLIMATE_DAYS).count(), 36500);
        d.button(pellora::IDCANCEL).click();
    }));
    EXPECT_EQ(Model().climate.days.Count(), 0u) << "cancelled";
}

// Import is tried twice in one session: first to see what a file offers, then to take a set.
// Cancelling the outer dialog must undo the second import as well, since until OK the imported set
// is just working data.
TEST_F(ClimateWindowsTest, ImportOffersTheSetsOfAFileAndCancelPutsTheOldSetBack) {
    const std::string other = folder_.File("other.qnd");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the dialog reads it. Set 1 appears twice, and the list must offer its first entry
    // alone.
    std::ofstream(other) << "CLIMATE 1 First\n"
                            "CLIMATE 3\n"
                            "CLIMATE 1 Again\n";
    std::snprintf(Model().climate.description, sizeof Model().climate.description, "%s", "Mine");
    PutDays({{20, 10, 90, 40, 2, 0, M}});
    const std::string full = folder_.File("full.qnd");
    // The model is saved while it holds "Mine" and one day, which makes this file the known source
    // for the second import.
    ASSERT_EQ(SaveModelDataFile(full), 1);
    std::vector<std::string> offered;
    ClimateImportChooser() = [&] { return other; };
    ASSERT_TRUE(RunClimateDialog([&](Dialog& d) {
        bool seen = false;
        // The import dialog opens inside the click further down, so its callback has to be
        // registered before that click.
        WhenDialogShows(
            IDD_IMPORT_CLIMATE,
            [&](Dialog& import) {
                pellora::ComboHandle sets = import.combo(IDC_IMPORT_CLIMATE_SET);
                for (int i = 0; i < sets.count(); ++i) offered.push_back(sets.itemText(i));
                EXPECT_TRUE(import.savePng(WindowShotPath("climate-import")));
                import.button(pellora::IDCANCEL).click();
            },
            &seen);
        d.button(IDC_CLIMATE_IMPORT).click();
        EXPECT_TRUE(seen);
        // A file of our own with a whole set: its days replace the working ones.
        ClimateImportChooser() = [&] { return full; };
        WhenDialogShows(
            IDD_IMPORT_CLIMATE, [](Dialog& import) { import.button(pellora::IDOK).click(); }, &seen);
        // The description in the model is changed while the dialog is open, so the "Mine" seen
        // after the import must have come from the file. The same text after Cancel shows that the
        // set from before the dialog was restored.
        std::strcpy(Model().climate.description, "Changed");
        d.button(IDC_CLIMATE_IMPORT).click();
        EXPECT_EQ(d.edit(IDC_CLIMATE_DESCRIPTION).text(), "Mine");
        EXPECT_EQ(d.list(IDC_CLIMATE_DAYS).count(), 1);
        d.button(pellora::IDCANCEL).click();
    }));
    EXPECT_EQ(offered, (std::vector<std::string>{"1 - First", "3 - (not named)"}));
    EXPECT_STREQ(Model().climate.description, "Mine");
    EXPECT_EQ(Model().climate.days.Count(), 1u);
    EXPECT_TRUE(Texts().empty());
}

// OK is pressed three times, and each refusal must leave the dialog open with the typed text in
// place so that one field can be corrected at a time.
TEST_F(ClimateWindowsTest, OkRefusesAStartDateThatIsNoDateAndKeepsTheDialogOpen) {
    ASSERT_TRUE(RunClimateDialog([&](Dialog& d) {
        d.edit(IDC_CLIMATE_START_MONTH).setText("13");
        d.edit(IDC_CLIMATE_START_DAY).setText("45");
        d.edit(IDC_CLIMATE_START_YEAR).setText("2000");
        // An impossible start date has no end date, which the label shows as zeros while the user
        // is still typing.
        EXPECT_EQ(d.label(IDC_CLIMATE_END_DATE).text(), "0/0/0");
        d.button(pellora::IDOK).click();
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(Texts(), std::vector<std::string>{"The start date is not a valid date."});
        d.edit(IDC_CLIMATE_START_MONTH).setText("12");
        d.edit(IDC_CLIMATE_START_DAY).setText("31");
        // The date is valid now, so the second refusal has to come from the latitude and show the
        // number message.
        d.edit(IDC_CLIMATE_LATITUDE).setText("x");
        d.button(pellora::IDOK).click();
        EXPECT_EQ(Texts(), std::vector<std::string>{"Data value must be a valid floating point number."});
        d.edit(IDC_CLIMATE_LATITUDE).setText("52.1");
        d.button(pellora::IDOK).click();
        EXPECT_TRUE(d.isEnded());
    }));
    EXPECT_EQ(Model().climate.startMonth, 12);
    EXPECT_EQ(Model().climate.startYear, 2000);
    EXPECT_FLOAT_EQ(Model().climate.latitude, 52.1f);
}
