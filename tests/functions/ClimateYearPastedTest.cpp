// A year of climate moved out of the soil-cover example through the clipboard text and pasted back from
// a spreadsheet's form of it, then stored by OK and saved: the data file is the example's own, so the
// solver reads the same weather and gives the example's water balance.

#include <cstring>

#include "framework/TempFolder.h"
#include "functions/ClimateClipboard.h"
#include "functions/ClimateTestSupport.h"
#include "mesh/EdgeTableConnection.h"
#include "model/DataFileOutput.h"
#include "model/ModelFileInput.h"

using namespace pellora::test;

namespace {

// The CLIMATE section of a data file, up to the next keyword line.
std::string ClimateSection(const std::string& text) {
    const std::size_t from = text.find("CLIMATE");
    if (from == std::string::npos) return {};
    std::size_t to = from;
    do {
        to = text.find('\n', to);
        if (to == std::string::npos) return text.substr(from);
        ++to;
    } while (to < text.size() && (text[to] == ' ' || text[to] == '\t'));
    return text.substr(from, to - from);
}

}  // namespace

TEST_F(ClimateEditorTest, AYearPastedFromSpreadsheetTextSavesAsTheExampleDid) {
    ConnectEdgeTableToModel();
    ASSERT_EQ(NewModel(1, 0), 1);
    ASSERT_EQ(ReadModelFile(std::string(PELLORA_EXAMPLES) + "/soil-cover-year.qnd", kImportDataFile), 1)
        << testing::PrintToString(Sink().Texts());
    TempFolder folder;
    ASSERT_EQ(SaveModelDataFile(folder.File("before.qnd")), 1);
    const std::string before = ClimateSection(folder.Read("before.qnd"));
    ASSERT_EQ(Set().days.Count(), 365u);

    ASSERT_TRUE(editor.Open(Set()));
    std::vector<int> all(365);
    for (int i = 0; i < 365; ++i) all[static_cast<std::size_t>(i)] = i;
    std::string copied = CopyClimateRowsText(editor, all);
    // As a spreadsheet saves it: a heading, commas between fields, LF line ends.
    std::string sheet = "Day,Tmax,Tmin,RHmax,RHmin,Wind,Rain,Energy\n";
    for (char c : copied)
        if (c != '\r') sheet += c == '\t' ? ',' : c;
    editor.DeleteAll();
    EXPECT_EQ(PasteClimateRows(editor, sheet).stored, 365);

    ClimateHeaderFields fields;
    fields.description = Set().description;
    fields.latitude = std::to_string(Set().latitude);
    fields.maxSnowTemperature = std::to_string(Set().maxSnowTemperature);
    fields.minRainTemperature = std::to_string(Set().minRainTemperature);
    fields.startMonth = std::to_string(Set().startMonth);
    fields.startDay = std::to_string(Set().startDay);
    fields.startYear = std::to_string(Set().startYear);
    fields.distributionPattern = Set().distributionPattern;
    fields.rainfallPeriod = Set().rainfallPeriod;
    fields.energySource = Set().energySource;
    ASSERT_EQ(editor.Commit(fields), -1);
    ASSERT_EQ(SaveModelDataFile(folder.File("after.qnd")), 1);
    EXPECT_EQ(ClimateSection(folder.Read("after.qnd")), before);
    EXPECT_NE(before.find("365"), std::string::npos);
    EXPECT_EQ(Sink().Count(), 0u);
}
