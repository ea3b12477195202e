// A soil cover made through the program's own tools and carried through: a sloping ground meshed by
// the region generator under the year-long climate example's soil, water table and weather, a cover of
// three layers built on it through the Cover Layers tool (two clicks on the ground's top and the Draw
// Cover Layers dialog), its top given the climate data set, saved and solved by the real solver over
// ten summer days; rain falls, the surface evaporates, the grass transpires and every saved step's water
// balance closes. The model's picture is left beside the results.

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/ModelDrawing.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefinePageView.h"
#include "editor_ui/DefineToolTestSupport.h"
#include "editor_ui/PeerProgramsTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/TempFolder.h"
#include "framework/TextScan.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "platform/qt/DrawingTargets.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

constexpr int kDays = 10;
constexpr float kTemperature = 6.0f;  // the example's ground temperature

class CoverMilestoneTest : public DefinePeerProgramsTest {
protected:
    void SetUp() override {
        page_ = ThePageSettings();
        DefinePeerProgramsTest::SetUp();
    }
    void TearDown() override {
        CancelViewTool();
        TheUndoRedo().Reset();
        DefinePeerProgramsTest::TearDown();
        ThePageSettings() = page_;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(folder_.File(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    PageSettings page_;
    TempFolder folder_;
};

// The seven totals of a water-balance file (its tenth line): precipitation, runoff, boundary flux,
// evaporation, transpiration, storage change and the balance error. Empty when it has none.
std::vector<double> BalanceTotals(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    for (int row = 0; row < 10 && std::getline(in, line); ++row) {
    }
    std::vector<double> t(7, 0.0);
    if (ScanText(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &t[0], &t[1], &t[2], &t[3], &t[4], &t[5],
                 &t[6]) != 7)
        t.clear();
    return t;
}

int CountCoverElements(int layer) {
    int count = 0;
    for (const DefineElement& e : Model().elements) count += e.number != 0 && e.reserved == layer;
    return count;
}

TEST_F(CoverMilestoneTest, AThreeLayerCoverMadeInTheDialogIsSolvedUnderClimateAndItsWaterBalanceCloses) {
    // The example's soil, functions, weather and analysis, without its column.
    const std::string data = folder_.File("cover.qnd");
    std::filesystem::copy_file(std::string(PELLORA_EXAMPLES) + "/soil-cover-year.qnd", data);
    InstallDefineFileChoosers({[data] { return data; }, {}});
    DefineOnCmdMsg(ID_FILE_OPEN);
    ASSERT_EQ(Model().dataFilePath, data);
    sink_->Clear();  // the example has no page file: the page is made
    Model().nodes.SetCount(0);
    Model().elements.SetCount(0);
    Model().edges.SetCount(0);
    Model().time.steps.SetCount(kDays);
    for (TimeStep& step : Model().time.steps) step.save = 1;
    // Summer days instead of the example's snowy January: rain every other day, dry warm air between.
    ClimateDataSet& climate = Model().climate;
    ASSERT_GE(climate.days.Count(), static_cast<std::size_t>(kDays));
    for (std::size_t d = 0; d < kDays; ++d) {
        ClimateDay& day = climate.days[d];
        day.maxTemperature = 26.0f;
        day.minTemperature = 14.0f;
        day.maxHumidity = 80.0f;
        day.minHumidity = 35.0f;
        day.windSpeed = 3.0f;
        day.precipitation = d % 2 == 0 ? 8.0f : 0.0f;
    }

    // Ground 4 m wide rising from 1 m to 1.5 m, the water table at its base.
    ASSERT_TRUE(MeshGround({{0, 0}, {4, 0}, {4, 1.5f}, {0, 1}}, 4, 3));
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);
    PageView* view = TheDefinePageView();
    ASSERT_NE(view, nullptr);
    DefineOnCmdMsg(ID_ZOOM_OBJECTS);
    view->viewport()->grab();

    // The cover, through the tool and its dialog: three layers of the example's silty sand.
    DefineOnCmdMsg(ID_DRAW_COVER_LAYERS);
    view->viewport()->grab();
    ClickModelPoint(*view, 0, 1);
    bool seen = false;
    WhenDialogShows(
        IDD_DRAW_COVER_LAYERS,
        [](pellora::Dialog& d) {
            const char* rows[][4] = {
                {"1", "2", "0.2", "0.3"}, {"2", "2", "0.3", "0.3"}, {"3", "3", "0.5", "0.4"}};
            for (const auto& row : rows) {
                d.edit(IDC_COVER_LAYER).setText(row[0]);
                d.edit(IDC_COVER_Y_DIVISIONS).setText(row[1]);
                d.edit(IDC_COVER_DEPTH_LEFT).setText(row[2]);
                d.edit(IDC_COVER_DEPTH_RIGHT).setText(row[3]);
                d.button(IDC_COVER_COPY).click();
            }
            d.button(pellora::IDOK).click();
            if (d.isVisible()) d.button(pellora::IDCANCEL).click();  // OK failed: the test fails, not hangs
        },
        &seen);
    ClickModelPoint(*view, 4, 1.5);
    ASSERT_TRUE(seen);
    for (const std::string& text : sink_->Texts()) ADD_FAILURE() << text;
    EXPECT_EQ(CountCoverElements(1), 8);
    EXPECT_EQ(CountCoverElements(2), 8);
    EXPECT_EQ(CountCoverElements(3), 12);

    // The water table and temperature held at the base, the climate on the cover's top.
    int climateNodes = 0;
    for (DefineNode& node : Model().nodes) {
        if (node.number == 0) continue;
        node.initialType = InitialConditionType::Temperature;
        node.initialValue = kTemperature;
        if (node.y == 0.0f) {
            node.hydraulicType = HydraulicBoundaryType::Head;
            node.hydraulicValue = 0.0f;
            node.thermalType = ThermalBoundaryType::Temperature;
            node.thermalValue = kTemperature;
        }
        if (node.coverLayer == SurfaceNodeCode) {
            node.climateDataSet = 1;
            node.laiFunction = node.pmlFunction = node.rdFunction = 1;
            node.laiScale = 100.0f;
            ++climateNodes;
        }
    }
    EXPECT_EQ(climateNodes, 5) << "the five nodes of the cover's top";
    // The climate acts on the sides between them.
    int climateSides = 0;
    for (DefineEdge& edge : Model().edges) {
        const DefineNode& a = Model().nodes[static_cast<std::size_t>(edge.node1 - 1)];
        const DefineNode& b = Model().nodes[static_cast<std::size_t>(edge.node2 - 1)];
        if (a.climateDataSet == 0 || b.climateDataSet == 0) continue;
        edge.hasWaterFlux = 1;
        edge.waterFlux = 0.0f;
        ++climateSides;
    }
    EXPECT_EQ(climateSides, 4);
    SetModelModified();
    DefineOnCmdMsg(ID_FILE_SAVE);

    // The model's picture: everything drawn, at 200 dots an inch.
    float box[4] = {};
    ASSERT_EQ(GetDrawingExtents(box), 1);
    const pellora::PagePoint topLeft = WorldToPage(box[0], box[3], 0),
                             bottomRight = WorldToPage(box[2], box[1], 0);
    const QImage picture = pellora::RenderDrawingImage(
        pellora::DrawingArea{topLeft, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y}, 200.0,
        [&](pellora::DeviceContext& dc) {
            DrawModel(dc, pellora::PageRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, 0);
        },
        false);
    EXPECT_TRUE(
        picture.save(QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/define-cover-model.png")));

    SolveSavedModel(120000);
    double worstShare = 0.0;  // the largest balance error as a share of the water moved
    std::vector<double> last;
    for (int step = 1; step <= kDays; ++step) {
        char name[32];
        std::snprintf(name, sizeof name, "cover.QEF%02d", step);
        const std::vector<double> t = BalanceTotals(Read(name));
        ASSERT_EQ(t.size(), 7u) << name;
        // The error is what the terms leave over; it is a small share of the water that moved.
        double moved = 0.0;
        for (int k = 0; k < 6; ++k) moved += std::fabs(t[static_cast<std::size_t>(k)]);
        // 8 mm on every other day, from the first, over the cover's 4 m: the cumulative precipitation.
        EXPECT_NEAR(t[0], 0.008 * 4.0 * ((step + 1) / 2), 1e-6) << name;
        EXPECT_LT(t[3], 0.0) << name << ": the surface has evaporated";
        EXPECT_LE(std::fabs(t[6]), 1e-4 * moved + 1e-9) << name;
        if (moved > 0) worstShare = std::max(worstShare, std::fabs(t[6]) / moved);
        last = t;
    }
    // The closure for the record.
    ASSERT_EQ(last.size(), 7u);
    std::printf("cover water balance after %d days (m3 per m): precipitation %.6g, runoff %.6g, boundary %.6g, "
                "evaporation %.6g, transpiration %.6g, storage %.6g, error %.3g; worst error share %.3g\n",
                kDays, last[0], last[1], last[2], last[3], last[4], last[5], last[6], worstShare);
    RecordProperty("worstBalanceErrorShare", std::to_string(worstShare));
}

}  // namespace
