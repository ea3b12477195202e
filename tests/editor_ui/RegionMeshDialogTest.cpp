// The region dialog driven by its ids: regions picked by calling the Draw Elements tool's click
// handlers as the view would, previews, Cancel and OK, a two-region model saved and opened again, and
// pictures of the dialog for every pattern.

#include <sys/wait.h>

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/DrawElementsTool.h"
#include "editor/InteractionMode.h"
#include "editor/ModelDrawing.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/RegionMeshDialog.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "mesh/RegionMeshTestSupport.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "model/UndoRedo.h"
#include "platform/qt/DrawingTargets.h"
#include "resources/define/DefineIds.h"
#include "support/LinkTestFolder.h"

using namespace pellora::test;

namespace {

// Regions are made by feeding corner points to the Draw Elements tool. The last corner fires the
// tool's regionComplete hook, which opens the dialog, and the dialog keeps a preview mesh in the
// model tables while its fields change. OK keeps the mesh as one undo step and lets the tool wait
// for the next region's corners, while Cancel takes the preview out again. Tool, model and undo
// history are global, so SetUp and TearDown both reset the tool and the history. The tests then
// count elements and nodes, check the mesh for faults, and in some cases save it, solve it or draw
// it to a picture.
struct Point {
    double x, y;
};

class RegionMeshDialogTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        SetCoincidenceTolerances(0, 10, 0, 10);
        // The whole state is replaced here, so the hook below has to be set afterwards or it would
        // be wiped.
        TheDrawElementsTool() = DrawElementsToolState{};
        ResetDrawElementsTool();
        // Without this hook the last corner click would complete a region and no dialog would
        // open.
        TheDrawElementsTool().regionComplete = [] { OpenRegionMeshDialog(); };
        TheUndoRedo().Reset();
        // The commit after the reset makes the present model the base state. The undo count is 0
        // from here, and each OK adds one.
        TheUndoRedo().Commit(0);
    }
    void TearDown() override {
        // Several tests end with the dialog still open. It is cancelled before the tool state is
        // replaced, because Cancel puts its saved settings back into that state.
        if (pellora::Dialog* d = Dialog()) d->sendCommand(pellora::IDCANCEL);
        ProcessEvents();
        TheDrawElementsTool() = DrawElementsToolState{};
        TheUndoRedo().Reset();
        DefineWindowTest::TearDown();
    }
    // Null when no tool dialog is open, when the open one is made from another template, or when
    // it is already disposed. Tests use it after OK and Cancel to see that the dialog has gone.
    static pellora::Dialog* Dialog() {
        pellora::Dialog* d = TheDefineApplication().toolDialog;
        return d != nullptr && d->templateId() == IDD_REGION_MESH && !d->isDisposed() ? d : nullptr;
    }
    // Clicks the corners in the view as mode 102 passes them on; the dialog then opens.
    static pellora::Dialog* ClickRegion(const std::vector<Point>& corners) {
        // The kind is chosen only when the tool is not yet waiting for corners. After an accepted
        // region, or an ApplyDrawKind in the test itself, the placeholders are there already.
        // Three corners make a triangle, any other number a quadrilateral.
        if (!TheDrawElementsTool().placeholders)
            EXPECT_EQ(ApplyDrawKind(corners.size() == 3 ? kDrawTriangularRegion : kDrawQuadrilateralRegion),
                      1);
        // Each click must be accepted with 1. The last one opens the dialog before it returns.
        for (const Point& p : corners) EXPECT_EQ(AddRegionCornerClick(p.x, p.y), 1);
        return Dialog();
    }
    // Types into a field as the user does: focus in, text, focus out.
    static void Type(pellora::Dialog& d, int id, const std::string& text) {
        d.sendCommand(id, 0, {}, pellora::Notify::SetFocus);
        d.edit(id).setText(text);
        // Losing the focus is what makes the dialog take the value and build the preview anew.
        d.sendCommand(id, 0, {}, pellora::Notify::KillFocus);
    }
    // The table can hold entries with number 0, which are not elements in use, so Count() alone
    // would be too high.
    static std::size_t UsedElements() {
        std::size_t n = 0;
        for (std::size_t i = 0; i < Model().elements.Count(); ++i) n += Model().elements[i].number != 0;
        return n;
    }
};

TEST_F(RegionMeshDialogTest, TwoRegionsDrawnByClicksJoinSaveAndOpenAgainAsASoundMesh) {
    // Side 1 is the bottom, 4 long, and the sides follow anticlockwise, so side 2 is the right
    // one, 2 long.
    pellora::Dialog* d = ClickRegion({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edit(IDC_REGION_E1).text(), "10");
    EXPECT_EQ(d->edit(IDC_REGION_E2).text(), "5");  // round(10 x 2 / 4)
    EXPECT_EQ(UsedElements(), 50u);                 // the preview
    Type(*d, IDC_REGION_E1, "4");
    Type(*d, IDC_REGION_E2, "2");
    EXPECT_EQ(UsedElements(), 8u);
    d->button(pellora::IDOK).click();
    ProcessEvents();
    EXPECT_EQ(Dialog(), nullptr);
    // The previews of 50 and then 8 elements have left no steps of their own.
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawMultipleElements);  // the next region

    // The second region's side 1 lies on the first one's top: its four sides are proposed.
    d = ClickRegion({{0, 2}, {4, 2}, {4, 5}, {0, 5}});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edit(IDC_REGION_E1).text(), "4");
    // The new region is 4 wide and 3 high: with four divisions along side 1, round(4 x 3 / 4)
    // gives 3.
    EXPECT_EQ(d->edit(IDC_REGION_E2).text(), "3");
    d->button(pellora::IDOK).click();
    ProcessEvents();
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 2);
    // The tool has already placed the corner nodes for a third region. They must go before the
    // nodes are counted and the mesh is checked.
    RemoveCornerPlaceholders();
    // 4 x 2 elements from the first region and 4 x 3 from the second.
    EXPECT_EQ(UsedElements(), 20u);
    EXPECT_EQ(Model().nodes.Count(), 30u);  // 5 x 6 nodes, the shared side once
    EXPECT_EQ(MeshFaults(), std::vector<std::string>{});

    Model().materials[0].conductivityFunction = 1;
    Model().materials[0].waterContentFunction = 1;
    EXPECT_EQ(VerifyErrors(), std::vector<std::string>{});
    TempFolder folder;
    const std::string path = folder.File("two-regions.qnd");
    // The first chooser answers Open and the second Save As. The one that the next command does
    // not need is left empty.
    InstallDefineFileChoosers({{}, [path] { return path; }});
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    InstallDefineFileChoosers({[path] { return path; }, {}});
    DefineOnCmdMsg(ID_FILE_OPEN);
    EXPECT_EQ(Model().dataFilePath, path);
    EXPECT_EQ(UsedElements(), 20u);
    EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
}

// Two regions drawn to the right of a small solved model (2 wide, 10 high, its right side one
// element side): the data file saved with them verifies and the solver runs it to the end.
TEST_F(RegionMeshDialogTest, RegionsDrawnBesideAModelAreSavedAndSolved) {
    TempFolder folder;
    const std::string path = folder.File("beside.qnd");
    // The test saves over its data file later, so it works on a copy and leaves the fixture as it
    // is.
    std::filesystem::copy_file(std::string(PELLORA_FIXTURES) + "/solver/steady_two_quads.qnd", path);
    InstallDefineFileChoosers({[path] { return path; }, {}});
    DefineOnCmdMsg(ID_FILE_OPEN);
    ASSERT_EQ(UsedElements(), 2u);
    for (std::size_t i = 0; i < Model().nodes.Count(); ++i) {  // as the view's drawing caches them
        DefineNode& node = Model().nodes[i];
        const pellora::PagePoint at = WorldToPage(node.x, node.y, 1);
        node.pagePosition[0] = at.x;
        node.pagePosition[1] = at.y;
    }
    // Opening has replaced the model, so the history starts again with the loaded one as its base.
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);
    // The second region starts at 4, the right side of the first, so both times side 4 lies on a
    // side that is already meshed.
    for (double left : {2.0, 4.0}) {
        pellora::Dialog* d = ClickRegion({{left, 0}, {left + 2, 0}, {left + 2, 10}, {left, 10}});
        ASSERT_NE(d, nullptr);
        // Side 4 is one element side long: one element high, and as wide (round(2 / 10) is 0: 1).
        EXPECT_EQ(d->edit(IDC_REGION_E1).text(), "1");
        EXPECT_EQ(d->edit(IDC_REGION_E2).text(), "1");
        if (left == 4.0) Type(*d, IDC_REGION_E1, "2");
        d->button(pellora::IDOK).click();
        ProcessEvents();
    }
    RemoveCornerPlaceholders();
    // Two from the file, one from the first region and two from the second, which is divided in
    // two across.
    EXPECT_EQ(UsedElements(), 5u);
    // Nodes on a shared side are not made twice: the first region adds its right side, 2 nodes,
    // and the second adds two columns of 2.
    EXPECT_EQ(Model().nodes.Count(), 6u + 2u + 4u);
    EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
    EXPECT_EQ(VerifyErrors(), std::vector<std::string>{});
    InstallDefineFileChoosers({{}, [path] { return path; }});
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ScopedLinkFolder link;
    // The solver runs inside the folder, so the data file is given by name alone. A run that hangs
    // is killed after 60 seconds, and the error output is kept in a file to be shown if the test
    // fails.
    const std::string command = "cd '" + folder.Path() + "' && timeout -s KILL 60 '" +
                                std::string(PELLORA2_DIR) + "/Pellora2' beside.qnd 0 0 /s /x 2>'" +
                                folder.File("stderr.txt") + "'";
    const int status = std::system(command.c_str());
    // system() returns a wait status, so the exit code may be read only after a normal exit. A run
    // ended by the time limit fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder.Read("stderr.txt");
    EXPECT_TRUE(std::filesystem::exists(folder.File("beside.qh00")));
}

TEST_F(RegionMeshDialogTest, CancelAfterPreviewsPutsBackTheSettingsAndTheModel) {
    // A value set by hand before the dialog opens, so that putting back the user's settings can be
    // told from resetting to defaults.
    TheDrawElementsTool().region.r2 = 0.5f;
    ASSERT_EQ(ApplyDrawKind(kDrawQuadrilateralRegion), 1);
    // Taken after the kind is chosen, so the four placeholders are included in the count.
    const std::size_t nodesBefore = Model().nodes.Count();
    // A copy, because the dialog writes into the tool's own settings while it previews.
    const RegionMeshSettings before = TheDrawElementsTool().region;
    pellora::Dialog* d = ClickRegion({{0, 0}, {3, 0}, {3, 3}, {0, 3}});
    ASSERT_NE(d, nullptr);
    Type(*d, IDC_REGION_E1, "3");
    Type(*d, IDC_REGION_R1, "2");
    Type(*d, IDC_REGION_R2, "3");
    Type(*d, IDC_REGION_THICKNESS, "0.5");
    d->check(IDC_REGION_PATTERN_TRI).click();
    EXPECT_GT(UsedElements(), 0u);
    d->button(pellora::IDCANCEL).click();
    ProcessEvents();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(UsedElements(), 0u);
    EXPECT_EQ(Model().edges.Count(), 0u);
    EXPECT_EQ(Model().nodes.Count(), nodesBefore);  // four empty placeholders, picking again
    const RegionMeshSettings& after = TheDrawElementsTool().region;
    EXPECT_EQ(after.pattern, before.pattern);
    EXPECT_EQ(after.r1, before.r1);
    EXPECT_EQ(after.r2, 0.5f);
    EXPECT_EQ(after.thickness, before.thickness);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0);
}

TEST_F(RegionMeshDialogTest, PatternsShowTheirFieldsAndTransitionCountsSideThree) {
    pellora::Dialog* d = ClickRegion({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->button(IDC_REGION_PATTERN_QUAD).text(), "Quad.");
    EXPECT_FALSE(d->edit(IDC_REGION_RADIUS).isEnabled());
    Type(*d, IDC_REGION_E1, "2");
    d->check(IDC_REGION_PATTERN_TRANSITION).click();
    EXPECT_TRUE(d->combo(IDC_REGION_LEVELS).isVisible());
    EXPECT_FALSE(d->edit(IDC_REGION_E2).isVisible());
    d->combo(IDC_REGION_LEVELS).choose(2);
    // Side 1 has 2 divisions. With this choice of levels side 3 ends up with eight times as many.
    EXPECT_EQ(d->label(IDC_REGION_SIDE3).text(), "16");
    d->check(IDC_REGION_PATTERN_OPENING).click();
    EXPECT_TRUE(d->edit(IDC_REGION_RADIUS).isEnabled());
    // The opening is proposed in the middle of the region, which is 4 wide.
    EXPECT_EQ(d->edit(IDC_REGION_CENTRE_X).text(), "2");
    EXPECT_EQ(d->edit(IDC_REGION_RADIUS).text(), "0.53333");  // 0.8 x 2 / 3
    EXPECT_FALSE(d->edit(IDC_REGION_R1).isEnabled());
    Type(*d, IDC_REGION_LINER, "0.016");  // 0.004 of side 1
    // A liner this thin against the side is not kept, and the field goes back to none.
    EXPECT_EQ(d->edit(IDC_REGION_LINER).text(), "0");
    Type(*d, IDC_REGION_RADIUS, "0");  // no room for less: the largest radius
    // 0.8 of the half width 2, three times the radius proposed at first.
    EXPECT_EQ(d->edit(IDC_REGION_RADIUS).text(), "1.6");
    EXPECT_GT(UsedElements(), 0u);
}

TEST_F(RegionMeshDialogTest, ATriangleOffersMixedWithoutTransition) {
    pellora::Dialog* d = ClickRegion({{0, 0}, {4, 0}, {0, 4}});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->button(IDC_REGION_PATTERN_QUAD).text(), "Mixed");
    EXPECT_FALSE(d->button(IDC_REGION_PATTERN_TRANSITION).isVisible());
    Type(*d, IDC_REGION_E1, "3");
    Type(*d, IDC_REGION_E2, "4");
    // The typed 4 does not stand beside three divisions on side 1: the dialog puts 6, twice that
    // number, in its place.
    EXPECT_EQ(d->edit(IDC_REGION_E2).text(), "6");
    d->check(IDC_REGION_PATTERN_HALF_OPENING).click();
    EXPECT_EQ(d->edit(IDC_REGION_E1).text(), "");
    EXPECT_FALSE(d->edit(IDC_REGION_E1).isEnabled());
    d->check(IDC_REGION_PATTERN_TRI).click();
    // The half opening blanked the field, but the dialog remembered the 3 and shows it again for a
    // pattern that uses it.
    EXPECT_EQ(d->edit(IDC_REGION_E1).text(), "3");
}

TEST_F(RegionMeshDialogTest, PicturesOfEveryPattern) {
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    // The pictures at double scale get names of their own, so the two runs do not overwrite each
    // other. An unset variable counts as normal scale.
    const std::string suffix = scale != nullptr && std::string(scale) == "2" ? "-200" : "-100";
    const std::string folder = std::string(PELLORA_TEST_OUTPUT) + "/";
    struct Shot {
        int button;
        const char* name;
    } shots[] = {{IDC_REGION_PATTERN_QUAD, "quad"},
                 {IDC_REGION_PATTERN_TRI, "tri"},
                 {IDC_REGION_PATTERN_TRANSITION, "transition"},
                 {IDC_REGION_PATTERN_OPENING, "opening"},
                 {IDC_REGION_PATTERN_HALF_OPENING, "half-opening"}};
    pellora::Dialog* d = ClickRegion({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    ASSERT_NE(d, nullptr);
    // The order matters for the page picture further down: the preview left in the tables is that
    // of the last pattern, the half opening.
    for (const Shot& shot : shots) {
        d->check(shot.button).click();
        EXPECT_TRUE(d->savePng(folder + "region-" + shot.name + suffix + ".png")) << shot.name;
    }
    // The page with the last preview in the tables, drawn as printing draws it.
    const PageMapping& m = ThePageSettings().mapping;
    const pellora::DrawingArea area{{0, 0}, m.pageWidth, m.pageHeight};
    const pellora::PageRect page{0, 0, m.pageWidth, -m.pageHeight};
    const QImage view = pellora::RenderDrawingImage(
        area, 100.0, [&](pellora::DeviceContext& dc) { DrawModel(dc, page, 0); }, false);
    // Cut to the drawn part, where the region is, and enlarged so that it can be looked at.
    QRect drawn;
    // Every pixel that is not white, its alpha bits masked off, widens the rectangle to take it
    // in.
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            if ((view.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) drawn |= QRect(x, y, 1, 1);
    // A blank page would leave the rectangle empty, with nothing to cut out.
    ASSERT_FALSE(drawn.isEmpty());
    // A margin of 10 pixels goes round the drawn part, and the result is fitted into a box five
    // times the drawn size. Because of the margin the enlargement is less than five: 100 x 50
    // drawn pixels are cut as 120 x 70 and come out about 429 x 250.
    const QImage cut =
        view.copy(drawn.adjusted(-10, -10, 10, 10)).scaled(drawn.size() * 5, Qt::KeepAspectRatio);
    EXPECT_TRUE(cut.save(QString::fromStdString(folder + "region-preview-view" + suffix + ".png")));
}

}  // namespace
