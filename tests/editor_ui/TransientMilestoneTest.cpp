// A transient model made from an empty page with the program's own tools and carried through: a column
// of ground meshed from four clicked corners in the region dialog and a cover layer built on its top
// with the cover-layer tool, which marks the ground surface; its conductivity and water-content functions
// keyed in, its thermal functions imported from the soil-cover example, and its material given them;
// three daily steps set in Analysis Settings and three days of climate keyed in; the water table held at
// the base and the climate data set put on the column's top side with the boundary-condition tool, the
// initial temperature put on every node with the initial-conditions tool; the initial water table drawn
// with its tool and a flux section across the middle. Saved with Save As, the real solver solves it as a
// batch run, starting from the water table and writing every saved step's files and the water balance;
// the results program's step list holds the initial conditions and the three saved steps, and the real
// results program opens it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/PageView.h"
#include "editor/DrawElementsTool.h"
#include "editor/FluxSectionEditing.h"
#include "editor/InteractionMode.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefinePageView.h"
#include "editor_ui/DefineToolTestSupport.h"
#include "editor_ui/HeadFileTestSupport.h"
#include "editor_ui/PeerProgramsTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/TempFolder.h"
#include "functions/ui/FunctionDialogs.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/StringResources.h"
#include "resources/define/DefineIds.h"
#include "results/ResultsModel.h"
#include "results/TimeSteps.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

constexpr int kSavedDays = 3;
constexpr float kWidth = 1.0f, kGround = 1.0f, kHeight = 1.5f;
constexpr int kLayers = 6;                // elements up the column, 0.25 m each: 4 of ground, 2 of cover
constexpr float kWaterTable = 0.25f;      // drawn over the column
constexpr float kMaxNegativeHead = 1.0f;  // the water-table dialog's first value
constexpr float kTemperature = 6.0f;      // the ground, at the start and at the base

class TransientMilestoneTest : public DefinePeerProgramsTest {
protected:
    void SetUp() override {
        page_ = ThePageSettings();
        DefinePeerProgramsTest::SetUp();
        TheDefineApplication().analysisSettingsTab = 0;
    }
    void TearDown() override {
        CancelViewTool();
        FunctionImportChooser() = {};
        TheUndoRedo().Reset();
        DefinePeerProgramsTest::TearDown();
        ThePageSettings() = page_;
    }
    static ViewPointer At(float x, float y) {
        ViewPointer p;
        p.view = WorldToPage(x, y, 1);
        p.x = x;
        p.y = y;
        return p;
    }
    static void Click(float x, float y) {
        ViewButtonDown(At(x, y));
        ViewButtonUp(At(x, y));
    }
    // A press at one corner of a box, a move to the other and the release there.
    static void Drag(float x1, float y1, float x2, float y2) {
        ViewButtonDown(At(x1, y1));
        ViewMouseMove(At(x2, y2));
        ViewButtonUp(At(x2, y2));
    }
    // Runs `command`, acting on dialog `templateId` when it shows.
    void RunCommand(int command, int templateId, const std::function<void(Dialog&)>& act) {
        bool seen = false;
        WhenDialogShows(templateId, act, &seen);
        DefineOnCmdMsg(command);
        EXPECT_TRUE(seen) << templateId;
    }
    // Function 1 of a kind through its list and its editor, the points typed row by row.
    void KeyInFunction(int command, int editorId, const char* description,
                       const std::vector<std::array<const char*, 2>>& points) {
        bool edited = false;
        RunCommand(command, IDD_KEYIN_FUNCTIONS, [&](Dialog& list) {
            WhenDialogShows(
                editorId,
                [&](Dialog& editor) {
                    editor.edit(IDC_FUNCTION_DESCRIPTION).setText(description);
                    int row = 1;
                    for (const auto& point : points) {
                        editor.edit(IDC_ROW_NUMBER).setText(std::to_string(row++));
                        editor.edit(IDC_ROW_X).setText(point[0]);
                        editor.edit(IDC_ROW_Y).setText(point[1]);
                        editor.button(IDC_COPY_ROW).click();
                    }
                    editor.button(pellora::IDOK).click();
                    if (editor.isVisible())
                        editor.button(pellora::IDCANCEL).click();  // refused: fail, not hang
                },
                &edited);
            list.sendCommand(pellora::IDOK);
            list.sendCommand(pellora::IDCANCEL);
        });
        EXPECT_TRUE(edited) << description;
    }
    // Function 1 of a kind imported from the soil-cover example through the list's Import....
    void ImportFunction(int command) {
        FunctionImportChooser() = [](FunctionKind) {
            return std::string(PELLORA_EXAMPLES) + "/soil-cover-year.qnd";
        };
        bool imported = false;
        RunCommand(command, IDD_KEYIN_FUNCTIONS, [&](Dialog& list) {
            WhenDialogShows(
                IDD_IMPORT_FUNCTIONS,
                [](Dialog& import) {
                    import.list(IDC_IMPORT_LIST).setSelected(0, true);
                    import.button(pellora::IDOK).click();
                },
                &imported);
            list.button(IDC_IMPORT_FUNCTIONS).click();
            list.sendCommand(pellora::IDCANCEL);
        });
        EXPECT_TRUE(imported);
    }

    PageSettings page_;
    TempFolder folder_;
};

std::string StepFile(const std::string& base, const char* extension, int step) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%s%02d", base.c_str(), extension, step);
    return name;
}

Dialog& PageOf(Dialog& dialog, int id) {
    for (Dialog* page : dialog.findChildren<Dialog*>())
        if (page->templateId() == id) return *page;
    ADD_FAILURE() << "no page " << id;
    return dialog;
}

// The entries of the results program's View Time Increments list for a solved data file.
std::vector<std::string> ResultStepEntries(const std::string& dataFile) {
    InstallContourStrings();
    TheResultsModel().dataFilePath = dataFile;
    std::vector<std::string> entries;
    if (ReadTimeStepList() == 1) ListAvailableSteps(entries);
    TheResultsModel().timeSteps.Free();
    TheResultsModel().dataFilePath.clear();
    InstallDefineStrings();
    return entries;
}

TEST_F(TransientMilestoneTest, ATransientColumnMadeWithTheToolsIsSolvedFromItsWaterTableAndListed) {
    ASSERT_EQ(Model().nodes.Count(), 0u) << "an empty page";
    ThePageSettings().grid.snap = 0;
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);

    // The ground: four corners clicked, one element across and four up in the region dialog.
    ASSERT_EQ(ApplyDrawKind(kDrawQuadrilateralRegion), 1);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawMultipleElements);
    for (const auto& corner :
         std::vector<std::array<float, 2>>{{0, 0}, {kWidth, 0}, {kWidth, kGround}, {0, kGround}})
        Click(corner[0], corner[1]);
    Dialog* region = TheDefineApplication().toolDialog;
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->templateId(), IDD_REGION_MESH);
    for (const auto& [id, text] :
         std::vector<std::pair<int, const char*>>{{IDC_REGION_E1, "1"}, {IDC_REGION_E2, "4"}}) {
        region->sendCommand(id, 0, {}, pellora::Notify::SetFocus);
        region->edit(id).setText(text);
        region->sendCommand(id, 0, {}, pellora::Notify::KillFocus);
    }
    region->button(pellora::IDOK).click();
    ProcessEvents();
    CancelViewTool();
    ASSERT_EQ(Model().elements.Count(), 4u);
    PageView* view = TheDefinePageView();
    ASSERT_NE(view, nullptr);
    DefineOnCmdMsg(ID_ZOOM_OBJECTS);
    view->viewport()->grab();  // the drawing caches where the nodes are for the picks

    // The cover: one layer 0.5 m deep in two rows, between the two nodes of the ground's top.
    DefineOnCmdMsg(ID_DRAW_COVER_LAYERS);
    view->viewport()->grab();
    ClickModelPoint(*view, 0, kGround);
    bool covered = false;
    WhenDialogShows(
        IDD_DRAW_COVER_LAYERS,
        [](Dialog& d) {
            d.edit(IDC_COVER_LAYER).setText("1");
            d.edit(IDC_COVER_Y_DIVISIONS).setText("2");
            d.edit(IDC_COVER_DEPTH_LEFT).setText("0.5");
            d.edit(IDC_COVER_DEPTH_RIGHT).setText("0.5");
            d.button(IDC_COVER_COPY).click();
            d.button(pellora::IDOK).click();
            if (d.isVisible()) d.button(pellora::IDCANCEL).click();  // refused: fail, not hang
        },
        &covered);
    ClickModelPoint(*view, kWidth, kGround);
    ASSERT_TRUE(covered);
    CancelViewTool();
    for (const std::string& text : sink_->Texts()) ADD_FAILURE() << text;
    ASSERT_EQ(Model().elements.Count(), static_cast<std::size_t>(kLayers));
    ASSERT_EQ(Model().nodes.Count(), static_cast<std::size_t>(2 * (kLayers + 1)));
    DefineOnCmdMsg(ID_ZOOM_OBJECTS);
    view->viewport()->grab();

    // The soil: conductivity and water content typed, the thermal functions imported, one material.
    KeyInFunction(ID_FUNCTION_CONDUCTIVITY, IDD_FUNCTION_EDITOR, "Silty sand K",
                  {{"-100", "1e-9"}, {"-30", "2e-8"}, {"-5", "2e-6"}, {"0", "1e-5"}});
    KeyInFunction(ID_FUNCTION_WATER_CONTENT, IDD_WATER_CONTENT_EDITOR, "Silty sand water content",
                  {{"-100", "0.12"}, {"-10", "0.3"}, {"0", "0.38"}});
    ImportFunction(ID_FUNCTION_THERMAL_CONDUCTIVITY);
    ImportFunction(ID_FUNCTION_SPECIFIC_HEAT);
    for (FunctionKind kind : {FunctionKind::Conductivity, FunctionKind::WaterContent,
                              FunctionKind::ThermalConductivity, FunctionKind::SpecificHeat})
        ASSERT_EQ(Model().Functions(kind).Count(), 1u) << static_cast<int>(kind);
    EXPECT_EQ(Model().Functions(FunctionKind::WaterContent)[0].pointCount, 3);

    // The analysis: transient, two-dimensional, three daily steps each saved.
    RunCommand(ID_KEYIN_ANALYSIS, IDD_ANALYSIS_SETTINGS, [](Dialog& dialog) {
        PageOf(dialog, IDD_ANALYSIS_PROJECT_ID).edit(IDC_PROJECT_TITLE).setText("Column under climate");
        dialog.tabs(IDC_ANALYSIS_TABS).choose(1);
        PageOf(dialog, IDD_ANALYSIS_TYPE).check(IDC_TYPE_TRANSIENT).click();
        dialog.tabs(IDC_ANALYSIS_TABS).choose(2);
        PageOf(dialog, IDD_ANALYSIS_CONTROL).check(IDC_CONTROL_TWO_DIMENSIONAL).click();
        dialog.tabs(IDC_ANALYSIS_TABS).choose(4);
        Dialog& time = PageOf(dialog, IDD_ANALYSIS_TIME);
        const std::pair<int, const char*> fields[] = {
            {IDC_TIME_COUNT, "3"},  {IDC_TIME_START, "0"},      {IDC_TIME_INITIAL_INCREMENT, "86400"},
            {IDC_TIME_FACTOR, "1"}, {IDC_TIME_SAVE_START, "1"}, {IDC_TIME_SAVE_MULTIPLE, "1"}};
        for (const auto& [id, text] : fields) time.edit(id).setText(text);
        time.button(IDC_TIME_GENERATE).click();
        dialog.button(pellora::IDOK).click();
    });
    ASSERT_EQ(Model().analysis.analysisType, kTransientAnalysis);
    ASSERT_EQ(Model().time.steps.Count(), static_cast<std::size_t>(kSavedDays));
    EXPECT_FLOAT_EQ(Model().time.steps[kSavedDays - 1].elapsed, 3 * 86400.0f);

    // The material, now that the transient analysis asks for all four functions.
    RunCommand(ID_KEYIN_MATERIALS, IDD_KEYIN_MATERIALS, [](Dialog& d) {
        d.edit(IDC_MATERIAL_NUMBER).setText("1");
        for (int combo : {IDC_MATERIAL_CONDUCTIVITY, IDC_MATERIAL_WATER_CONTENT,
                          IDC_MATERIAL_THERMAL_CONDUCTIVITY, IDC_MATERIAL_SPECIFIC_HEAT})
            d.combo(combo).choose(1);
        d.button(IDC_MATERIAL_COPY).click();
        d.button(pellora::IDOK).click();
    });
    ASSERT_GE(Model().materials.Count(), 1u);
    EXPECT_EQ(Model().materials[0].waterContentFunction, 1);
    EXPECT_EQ(Model().materials[0].specificHeatFunction, 1);

    // Three mild days: rain on the first, dry after.
    RunCommand(ID_KEYIN_CLIMATE, IDD_CLIMATE_DATA, [](Dialog& d) {
        const int ids[] = {
            IDC_CLIMATE_DAY,           IDC_CLIMATE_MAX_TEMPERATURE, IDC_CLIMATE_MIN_TEMPERATURE,
            IDC_CLIMATE_MAX_HUMIDITY,  IDC_CLIMATE_MIN_HUMIDITY,    IDC_CLIMATE_WIND,
            IDC_CLIMATE_PRECIPITATION, IDC_CLIMATE_ENERGY};
        const char* days[][8] = {{"1", "20", "10", "90", "60", "2", "5", "0"},
                                 {"2", "21", "11", "85", "55", "2", "0", "0"},
                                 {"3", "22", "12", "80", "50", "3", "0", "0"}};
        for (const auto& day : days) {
            for (int k = 0; k < 8; ++k) d.edit(ids[k]).setText(day[k]);
            d.button(IDC_CLIMATE_COPY).click();
        }
        d.button(pellora::IDOK).click();
    });
    ASSERT_EQ(Model().climate.days.Count(), static_cast<std::size_t>(kSavedDays));

    // The boundary conditions: the water table and the ground temperature held along the base, picked
    // by a box; the climate data set on the cover's surface, picked by a box in side mode.
    DefineOnCmdMsg(ID_DRAW_BOUNDARY_CONDITIONS);
    ProcessEvents();
    Dialog* tool = TheDefineApplication().toolDialog;
    ASSERT_NE(tool, nullptr);
    tool->combo(IDC_HYDRAULIC_TYPE).choose(1);
    tool->edit(IDC_HYDRAULIC_ACTION).setText("0");
    tool->combo(IDC_THERMAL_TYPE).choose(1);
    tool->edit(IDC_THERMAL_ACTION).setText("6");
    Drag(-0.1f, -0.1f, kWidth + 0.1f, 0.1f);
    tool->combo(IDC_CLIMATE_DATA_SET).choose(1);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawFluxBoundaryConditions);
    Drag(-0.1f, kHeight - 0.1f, kWidth + 0.1f, kHeight + 0.1f);
    tool->sendCommand(pellora::IDCANCEL);
    ProcessEvents();
    for (const std::string& text : sink_->Texts()) ADD_FAILURE() << text;
    int base = 0, surface = 0;
    for (const DefineNode& node : Model().nodes) {
        base += node.y == 0.0f && node.hydraulicType == HydraulicBoundaryType::Head &&
                node.thermalType == ThermalBoundaryType::Temperature;
        surface += node.y == kHeight && node.climateDataSet == 1;
    }
    EXPECT_EQ(base, 2);
    EXPECT_EQ(surface, 2);
    int climateSides = 0;
    for (const DefineEdge& edge : Model().edges) climateSides += edge.hasWaterFlux;
    EXPECT_EQ(climateSides, 1) << "the top side";

    // The initial temperature on every node, by a box round the column.
    DefineOnCmdMsg(ID_DRAW_INITIAL_CONDITIONS);
    Dialog* initial = TheDefineApplication().toolDialog;
    ASSERT_NE(initial, nullptr);
    initial->combo(IDC_INITIAL_TYPE).choose(1);
    initial->edit(IDC_INITIAL_VALUE).setText("6");
    Drag(-0.2f, -0.2f, kWidth + 0.2f, kHeight + 0.2f);
    initial->button(pellora::IDCANCEL).click();
    ProcessEvents();
    for (const DefineNode& node : Model().nodes) {
        EXPECT_EQ(node.initialType, InitialConditionType::Temperature) << node.number;
        EXPECT_EQ(node.initialValue, kTemperature) << node.number;
    }

    // The initial water table, drawn in three clicks with the dialog's first head.
    RunCommand(ID_DRAW_WATER_TABLE, IDD_DRAW_WATER_TABLE, [](Dialog& d) {
        EXPECT_EQ(d.edit(IDC_WATER_TABLE_HEAD).text(), " 1.0000");
        d.button(pellora::IDOK).click();
    });
    Click(0.0f, kWaterTable);
    Click(kWidth / 2, kWaterTable);
    Click(kWidth, kWaterTable);
    CancelViewTool();
    ASSERT_EQ(Model().waterTableLines.Count(), 1u);
    EXPECT_EQ(Model().waterTableLines[0].segmentCount, 2);
    EXPECT_EQ(Model().waterTableLines[0].maxNegativePressureHead, kMaxNegativeHead);

    // A flux section across the middle of the column, drawn.
    RunCommand(ID_DRAW_FLUX_SECTIONS, IDD_DRAW_FLUX_SECTIONS,
               [](Dialog& d) { d.button(pellora::IDOK).click(); });
    Click(0.0f, 0.6f);
    Click(kWidth, 0.6f);
    CancelViewTool();
    ASSERT_EQ(UsedFluxSectionNumbers(), std::vector<int>{1});

    const std::string dataFile = folder_.File("column.qnd");
    InstallDefineFileChoosers({{}, [dataFile] { return dataFile; }});
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().dataFilePath, dataFile);
    for (const std::string& text : sink_->Texts()) ADD_FAILURE() << text;

    // The solver as a batch run, for its exit code.
    const std::string command = "cd '" + folder_.Path() + "' && QT_QPA_PLATFORM=offscreen '" + PELLORA2_DIR +
                                "/Pellora2' column.qnd 0 0 /s /x 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int step = 1; step <= kSavedDays; ++step) {
        EXPECT_TRUE(std::filesystem::exists(folder_.File(StepFile("column", ".qh", step))))
            << "heads of step " << step;
        EXPECT_TRUE(std::filesystem::exists(folder_.File(StepFile("column", ".QEF", step))))
            << "water balance of step " << step;
        EXPECT_TRUE(std::filesystem::exists(folder_.File(StepFile("column", ".qf", step))))
            << "flux-section flows of step " << step;
    }

    // The initial state: the drawn water table gives each node a pressure head of its height below the
    // line, but no less than minus the maximum negative pressure head.
    const std::map<int, double> heads = ReadHeads(folder_.File("column.qhin"));
    ASSERT_EQ(heads.size(), Model().nodes.Count());
    for (const auto& [number, head] : heads) {
        const double y = Model().nodes[static_cast<std::size_t>(number - 1)].y;
        EXPECT_NEAR(head, y + std::max(kWaterTable - y, -static_cast<double>(kMaxNegativeHead)), 1e-6)
            << "node " << number << " at y = " << y;
    }

    // The results program lists the initial conditions and each saved day; the real one opens them.
    const std::vector<std::string> entries = ResultStepEntries(dataFile);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kSavedDays + 1));
    EXPECT_EQ(entries[0], "    (init)");
    for (int step = 1; step <= kSavedDays; ++step)
        EXPECT_EQ(entries[static_cast<std::size_t>(step)],
                  StepEntry(step, 86400.0f * static_cast<float>(step)));
    DefineOnCmdMsg(ID_TOOLS_CONTOUR);
    EXPECT_TRUE(ProcessEventsUntil([] { return ContourProxy().IsLinked(); }, 20000))
        << "the results program announces itself";
}

}  // namespace
