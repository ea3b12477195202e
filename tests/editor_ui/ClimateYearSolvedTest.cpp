// A year of climate entered through the Climate Data dialog, ten days keyed in and the rest pasted from
// a spreadsheet's text, saved and solved by the real solver: the water balance is the one the soil-cover
// example gives when it is solved the same way with its own climate.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor_ui/PeerProgramsTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/TempFolder.h"
#include "functions/ClimateEditor.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

// The saved months of the example's year.
const int kMonthEnds[] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

class ClimateYearSolvedTest : public DefinePeerProgramsTest {
protected:
    void TearDown() override {
        TheUndoRedo().Reset();
        DefinePeerProgramsTest::TearDown();
    }
    // Saves the model under `name` and solves it with the real solver.
    void SaveAndSolve(const std::string& name) {
        InstallDefineFileChoosers({{}, [this, name] { return folder_.File(name + ".qnd"); }});
        DefineOnCmdMsg(ID_FILE_SAVE_AS);
        ASSERT_EQ(Model().dataFilePath, folder_.File(name + ".qnd"));
        LaunchFlags().autoStartSolve = 1;
        LaunchFlags().autoExitSolve = 1;
        sink_->Answer(pellora::IDYES);  // SOLVE sorts the model and offers to save it
        DefineOnCmdMsg(ID_TOOLS_SOLVE);
        EXPECT_TRUE(ProcessEventsUntil([] { return SolveProxy().IsLinked(); }, 20000)) << name;
        EXPECT_TRUE(ProcessEventsUntil([] { return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM); }, 120000))
            << name;
    }
    // The water balance of a saved step: the file from its title on (the lines before it stamp the run).
    std::string Balance(const std::string& name, int step) {
        char file[64];
        std::snprintf(file, sizeof file, "%s.QEF%02d", name.c_str(), step);
        const std::string text = folder_.Read(file);
        const std::size_t title = text.find("WATER BALANCE DATA");
        return title == std::string::npos ? std::string() : text.substr(title);
    }
    // One value as a spreadsheet writes it back: enough digits for the same float.
    static std::string Cell(float value) {
        if (value == kMissingClimateValue) return {};
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        return text;
    }

    TempFolder folder_;
};

}  // namespace

TEST_F(ClimateYearSolvedTest, AYearKeyedInAndPastedIsSolvedToTheExamplesWaterBalance) {
    std::filesystem::copy_file(std::string(PELLORA_EXAMPLES) + "/soil-cover-year.qnd",
                               folder_.File("example.qnd"));
    OpenModelPath(folder_.File("example.qnd"), false);
    ASSERT_EQ(Model().climate.days.Count(), 365u);
    sink_->Clear();  // the example comes without a page file
    const std::vector<ClimateDay> year(&Model().climate.days[0], &Model().climate.days[0] + 365);
    SaveAndSolve("example");

    // The same year entered again: the first ten days keyed in, the rest pasted.
    std::string sheet = "Day,Tmax,Tmin,RHmax,RHmin,Wind,Rain,Energy\n";
    for (std::size_t i = 10; i < year.size(); ++i) {
        sheet += std::to_string(year[i].day);
        for (float value : ValuesOfDay(year[i])) sheet += "," + Cell(value);
        sheet += "\n";
    }
    bool seen = false;
    WhenDialogShows(
        IDD_CLIMATE_DATA,
        [&](Dialog& d) {
            d.button(IDC_CLIMATE_DELETE_ALL).click();
            ASSERT_EQ(d.list(IDC_CLIMATE_DAYS).count(), 0);
            const int ids[] = {IDC_CLIMATE_MAX_TEMPERATURE,
                               IDC_CLIMATE_MIN_TEMPERATURE,
                               IDC_CLIMATE_MAX_HUMIDITY,
                               IDC_CLIMATE_MIN_HUMIDITY,
                               IDC_CLIMATE_WIND,
                               IDC_CLIMATE_PRECIPITATION,
                               IDC_CLIMATE_ENERGY};
            for (std::size_t i = 0; i < 10; ++i) {
                d.edit(IDC_CLIMATE_DAY).setText(std::to_string(year[i].day));
                const ClimateValues values = ValuesOfDay(year[i]);
                for (std::size_t k = 0; k < values.size(); ++k) d.edit(ids[k]).setText(Cell(values[k]));
                d.button(IDC_CLIMATE_COPY).click();
            }
            QGuiApplication::clipboard()->setText(QString::fromStdString(sheet));
            d.sendCommand(40040);
            EXPECT_EQ(d.list(IDC_CLIMATE_DAYS).count(), 365);
            d.button(pellora::IDOK).click();
        },
        &seen);
    DefineOnCmdMsg(ID_KEYIN_CLIMATE);
    ASSERT_TRUE(seen);
    ASSERT_EQ(Model().climate.days.Count(), 365u);
    for (std::size_t i = 0; i < year.size(); ++i)
        ASSERT_EQ(ValuesOfDay(Model().climate.days[i]), ValuesOfDay(year[i])) << "day " << i + 1;
    SaveAndSolve("entered");

    for (int step : kMonthEnds) {
        const std::string example = Balance("example", step);
        ASSERT_FALSE(example.empty()) << "step " << step;
        EXPECT_EQ(Balance("entered", step), example) << "step " << step;
    }
    for (const std::string& text : sink_->Texts())
        EXPECT_EQ(text.rfind("Save current changes", 0), 0u) << text;
}
