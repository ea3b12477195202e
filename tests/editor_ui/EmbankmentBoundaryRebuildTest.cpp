// The embankment example's boundary conditions taken off its mesh and put back with the Draw Boundary
// Conditions tool, as a user would: a temperature chained along the base, a head of 8 m along the
// upstream slope and a zero total flux with the exit-face review along the downstream slope, each toe
// clicked on its own, all with clicks on the view. The saved sections of node and side conditions
// are the example's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/BoundaryToolPicks.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "mesh/BoundaryConditionTemplate.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

namespace fs = std::filesystem;

// The lines of a file's section from its heading up to the next section's heading.
std::vector<std::string> Section(const fs::path& file, const char* heading, const char* next) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(heading, 0) == 0) inside = true;
        if (line.rfind(next, 0) == 0) break;
        if (inside) lines.push_back(line);
    }
    return lines;
}

// The sections that hold the boundary conditions: on nodes, and on element sides.
std::vector<std::string> NodeSection(const fs::path& file) { return Section(file, " NODE", " ELEMENT"); }
std::vector<std::string> SideSection(const fs::path& file) { return Section(file, " qBOUNDARY", " MATLCOLOR"); }

// Takes every boundary condition off the nodes and the element sides.
void ClearBoundaryConditions() {
    const BoundaryConditionTemplate none{};
    for (DefineNode& node : Model().nodes) {
        WriteBoundaryTemplate(node, none);
        node.laiScale = 100.0f;  // what a new node carries
    }
    for (DefineEdge& edge : Model().edges) {
        edge.hasWaterFlux = edge.hasGasFlux = 0;
        edge.waterFlux = edge.gasFlux = 0.0f;
        edge.waterFunction = edge.waterModifier = edge.gasFunction = edge.gasModifier = 0;
    }
}

// The model point of the node at (x, y), with its cached position set as the view's drawing sets it.
void CacheNodePositions() {
    for (DefineNode& node : Model().nodes) {
        const pellora::PagePoint at = WorldToPage(node.x, node.y, 1);
        node.pagePosition[0] = at.x;
        node.pagePosition[1] = at.y;
    }
}

class EmbankmentBoundaryRebuildTest : public DefineWindowTest {};

TEST_F(EmbankmentBoundaryRebuildTest, ClicksAlongBothSlopesWriteTheExamplesBoundarySections) {
    ASSERT_TRUE(Open());
    TempFolder folder;
    const fs::path shipped = fs::path(folder.Path()) / "embankment.qnd";
    const fs::path original = fs::path(folder.Path()) / "original.qnd";
    const fs::path rebuilt = fs::path(folder.Path()) / "rebuilt.qnd";
    fs::copy_file(fs::path(PELLORA_EXAMPLES) / "embankment.qnd", shipped);
    fs::path saveAs = original;
    InstallDefineFileChoosers({[&] { return shipped.string(); }, [&] { return saveAs.string(); }});
    DefineOnCmdMsg(ID_FILE_OPEN);
    ASSERT_EQ(Model().dataFilePath, shipped.string());
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    const std::vector<std::string> expected = NodeSection(original);
    ASSERT_GT(expected.size(), 700u);
    const std::vector<std::string> expectedSides = SideSection(original);
    ASSERT_FALSE(expectedSides.empty());

    ClearBoundaryConditions();
    if (ThePageSettings().mapping.pickRadius <= 0) ThePageSettings().mapping.pickRadius = 20;
    CacheNodePositions();
    DefineOnCmdMsg(ID_DRAW_BOUNDARY_CONDITIONS);
    pellora::Dialog* tool = TheDefineApplication().toolDialog;
    ASSERT_NE(tool, nullptr);

    // The mouse on the view at a model point, as the window passes it on.
    auto at = [](double x, double y, bool shift) {
        ViewPointer p;
        p.view = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
        p.x = x;
        p.y = y;
        p.shift = shift;
        return p;
    };
    auto click = [&](double x, double y, bool shift) {
        ViewButtonDown(at(x, y, shift));
        ViewButtonUp(at(x, y, shift));
    };
    // A Shift chain from one node to another, then a move without Shift that ends it.
    auto chain = [&](double x1, double y1, double x2, double y2) {
        click(x1, y1, true);
        click(x2, y2, true);
        ViewMouseMove(at(x2 + 0.5, y2, false));
    };
    // A click without Shift on one node.
    auto press = [&](double x, double y) { click(x, y, false); };
    auto hydraulic = [&](int typeIndex, const char* action, bool review) {
        tool->combo(IDC_HYDRAULIC_TYPE).choose(typeIndex);
        tool->edit(IDC_HYDRAULIC_ACTION).setText(action);
        tool->check(IDC_EXIT_FACE_REVIEW).setChecked(review);
    };
    auto thermal = [&](int typeIndex, const char* action) {
        tool->combo(IDC_THERMAL_TYPE).choose(typeIndex);
        if (typeIndex) tool->edit(IDC_THERMAL_ACTION).setText(action);
    };

    // The base, (0, 0) to (44, 0): a temperature of 8 degrees.
    thermal(1, "8");
    hydraulic(0, "0", false);
    chain(0.0, 0.0, 44.0, 0.0);
    // The upstream slope above its toe, (1, 0.5) to (16, 8): a head of 8 m; the toe also keeps the
    // base's temperature.
    thermal(0, "0");
    hydraulic(1, "8", false);
    chain(1.0, 0.5, 16.0, 8.0);
    thermal(1, "8");
    tool->edit(IDC_HYDRAULIC_ACTION).setText("8");
    press(0.0, 0.0);
    // The downstream slope, (43, 0.5) to (25, 9.5): no flow across it unless it becomes a seepage
    // face; likewise with the base's temperature at its toe.
    thermal(0, "0");
    hydraulic(2, "0", true);
    chain(43.0, 0.5, 25.0, 9.5);
    thermal(1, "8");
    tool->check(IDC_EXIT_FACE_REVIEW).setChecked(true);  // a list choice shows the set's flag again
    press(44.0, 0.0);
    tool->sendCommand(pellora::IDCANCEL);

    saveAs = rebuilt;
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    const std::vector<std::string> written = NodeSection(rebuilt);
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], expected[i]) << "line " << i;
    EXPECT_EQ(SideSection(rebuilt), expectedSides);
}

}  // namespace
