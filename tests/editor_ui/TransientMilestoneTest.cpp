// A transient model carried through: a soil cover column with a climate surface, cut to three saved
// days, given an initial water table with KeyIn Initial Water Table and a flux section drawn with Draw
// Flux Sections, saved with Save As and solved by the real solver as a batch run, which starts from the
// water table and writes every saved step's files and the water balance; the real results program then
// opens it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "drawing/PageMapping.h"
#include "editor/FluxSectionEditing.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor_ui/HeadFileTestSupport.h"
#include "editor_ui/PeerProgramsTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

constexpr int kSavedDays = 3;
constexpr float kDay = 86400.0f;

class TransientMilestoneTest : public DefinePeerProgramsTest {
protected:
    void TearDown() override {
        CancelViewTool();
        TheUndoRedo().Reset();
        DefinePeerProgramsTest::TearDown();
    }
    static void Click(float x, float y) {
        ViewPointer p;
        p.view = WorldToPage(x, y, 1);
        p.x = x;
        p.y = y;
        ViewButtonDown(p);
        ViewButtonUp(p);
    }
    TempFolder folder_;
};

std::string StepFile(const std::string& base, const char* extension, int step) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%s%02d", base.c_str(), extension, step);
    return name;
}

TEST_F(TransientMilestoneTest, ATransientColumnWithClimateAWaterTableAndAFluxSectionIsSolved) {
    // The column, its water-content function and its surface edges with the climate data set come from
    // the example (the boundary-condition tool is not there yet); the steps are cut to three saved days.
    OpenModelPath(std::string(PELLORA_EXAMPLES) + "/soil-cover-year.qnd", false);
    ASSERT_GT(Model().nodes.Count(), 0u);
    ASSERT_EQ(Model().analysis.analysisType, kTransientAnalysis);
    ASSERT_GE(Model().time.steps.Count(), static_cast<std::size_t>(kSavedDays));
    Model().time.steps.SetCount(kSavedDays);
    for (int i = 0; i < kSavedDays; ++i) {
        Model().time.steps[i].increment = kDay;
        Model().time.steps[i].elapsed = kDay * static_cast<float>(i + 1);
        Model().time.steps[i].save = 1;
    }
    SetModelModified();
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);

    // The initial water table at the base, keyed in.
    bool seen = false;
    WhenDialogShows(
        IDD_KEYIN_WATER_TABLE,
        [](Dialog& d) {
            d.edit(IDC_WATER_TABLE_HEAD).setText("1");
            const char* const rows[2][3] = {{"1", "0", "0.1"}, {"2", "1", "0.1"}};
            for (const auto& row : rows) {
                d.edit(IDC_POINT_NUMBER).setText(row[0]);
                d.edit(IDC_POINT_X).setText(row[1]);
                d.edit(IDC_POINT_Y).setText(row[2]);
                d.button(IDC_POINT_COPY).click();
            }
            d.button(pellora::IDOK).click();
        },
        &seen);
    DefineOnCmdMsg(ID_KEYIN_WATER_TABLE);
    ASSERT_TRUE(seen);
    ASSERT_EQ(Model().waterTableLines.Count(), 1u);
    ASSERT_EQ(Model().waterTableLines[0].segmentCount, 1);

    // A flux section across the middle of the column, drawn.
    WhenDialogShows(
        IDD_DRAW_FLUX_SECTIONS, [](Dialog& d) { d.button(pellora::IDOK).click(); }, &seen);
    DefineOnCmdMsg(ID_DRAW_FLUX_SECTIONS);
    ASSERT_TRUE(seen);
    Click(0.0f, 0.6f);
    Click(1.0f, 0.6f);
    CancelViewTool();
    ASSERT_EQ(UsedFluxSectionNumbers(), std::vector<int>{1});
    ASSERT_EQ(Model().fluxSections[0].segmentCount, 1);

    InstallDefineFileChoosers({{}, [this] { return folder_.File("cover.qnd"); }});
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().dataFilePath, folder_.File("cover.qnd"));

    // The solver as a batch run, for its exit code.
    const std::string command = "cd '" + folder_.Path() + "' && QT_QPA_PLATFORM=offscreen '" + PELLORA2_DIR +
                                "/Pellora2' cover.qnd 0 0 /s /x >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int step = 1; step <= kSavedDays; ++step) {
        EXPECT_TRUE(std::filesystem::exists(folder_.File(StepFile("cover", ".qh", step))))
            << "heads of step " << step;
        EXPECT_TRUE(std::filesystem::exists(folder_.File(StepFile("cover", ".QEF", step))))
            << "water balance of step " << step;
        EXPECT_TRUE(std::filesystem::exists(folder_.File(StepFile("cover", ".qf", step))))
            << "flux-section flows of step " << step;
    }

    // The initial state (the results program's "(init)"): the water table 0.1 m above the base gives each
    // node a pressure head of 0.1 - y, but no less than -1 m, the maximum negative pressure head.
    const std::map<int, double> heads = ReadHeads(folder_.File("cover.qhin"));
    ASSERT_EQ(heads.size(), Model().nodes.Count());
    for (const auto& [number, head] : heads) {
        const double y = Model().nodes[static_cast<std::size_t>(number - 1)].y;
        EXPECT_NEAR(head, y + std::max(0.1 - y, -1.0), 1e-6) << "node " << number << " at y = " << y;
    }

    DefineOnCmdMsg(ID_TOOLS_CONTOUR);
    EXPECT_TRUE(ProcessEventsUntil([] { return ContourProxy().IsLinked(); }, 20000))
        << "the results program announces itself";
}

}  // namespace
