// The Draw Elements tool driven through its command, its dialog and clicks on the view: single
// elements with mid-side nodes and the refusal of a third element on a side, typed corners, regions
// handed to the region dialog and back, and a two-region model clicked beside a solved one, saved,
// verified and solved.

#include <sys/wait.h>

#include <QAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/DefineCommandStates.h"
#include "editor/DrawElementsTool.h"
#include "editor/InteractionMode.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefinePageView.h"
#include "editor_ui/DefineToolTestSupport.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "mesh/RegionMeshTestSupport.h"
#include "model/ModelFileInput.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"
#include "support/LinkTestFolder.h"

using namespace pellora::test;

namespace {

using M = InteractionMode;

struct Point {
    double x, y;
};

class DrawElementsDialogTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        page_ = ThePageSettings();
        ViewMouse() = ViewMouseState{};
        TheDrawElementsTool() = DrawElementsToolState{};
        ResetDrawElementsTool();
        ASSERT_TRUE(Open());  // wires the tool to its windows again
        TheDefineFrame()->resize(1000, 700);
        ProcessEvents();
        SetCoincidenceTolerances(-100, 100, -100, 100);
        TheDrawElementsTool().beep = [this] { ++beeps_; };
        TheUndoRedo().Reset();
        TheUndoRedo().Commit(0);
    }
    void TearDown() override {
        CancelViewTool();
        ProcessEvents();
        TheUndoRedo().Reset();
        TheDrawElementsTool() = DrawElementsToolState{};
        DefineWindowTest::TearDown();
        ThePageSettings() = page_;
    }
    static pellora::Dialog* ToolDialog(int templateId) {
        pellora::Dialog* d = TheDefineApplication().toolDialog;
        return d != nullptr && !d->isDisposed() && d->templateId() == templateId ? d : nullptr;
    }
    static pellora::Dialog* Tool() { return ToolDialog(IDD_DRAW_ELEMENTS); }
    static pellora::Dialog* Region() { return ToolDialog(IDD_REGION_MESH); }
    // A click as the view routes it, at a model point.
    static void Route(double x, double y) {
        const ViewPointer p{WorldToPage(static_cast<float>(x), static_cast<float>(y), 1), x, y, false, false};
        ViewMouseMove(p);
        ViewButtonDown(p);
        ViewButtonUp(p);
        ProcessEvents();
    }
    static void Route(const std::vector<Point>& points) {
        for (const Point& p : points) Route(p.x, p.y);
    }
    static void TypePoints(pellora::Dialog& d, const std::vector<Point>& points) {
        const int xs[] = {IDC_DRAW_POINT1_X, IDC_DRAW_POINT2_X, IDC_DRAW_POINT3_X, IDC_DRAW_POINT4_X};
        const int ys[] = {IDC_DRAW_POINT1_Y, IDC_DRAW_POINT2_Y, IDC_DRAW_POINT3_Y, IDC_DRAW_POINT4_Y};
        for (std::size_t i = 0; i < points.size(); ++i) {
            d.edit(xs[i]).setText(std::to_string(points[i].x));
            d.edit(ys[i]).setText(std::to_string(points[i].y));
        }
    }
    // Types into a field of the region dialog as the user does: focus in, text, focus out.
    static void Type(pellora::Dialog& d, int id, const std::string& text) {
        d.sendCommand(id, 0, {}, pellora::Notify::SetFocus);
        d.edit(id).setText(text);
        d.sendCommand(id, 0, {}, pellora::Notify::KillFocus);
    }
    static long NodeAt(double x, double y) {
        for (std::size_t i = 0; i < Model().nodes.Count(); ++i)
            if (Model().nodes[i].number != 0 && std::fabs(Model().nodes[i].x - x) < 1e-4 &&
                std::fabs(Model().nodes[i].y - y) < 1e-4)
                return static_cast<long>(i) + 1;
        return 0;
    }
    static std::size_t UsedElements() {
        std::size_t n = 0;
        for (const DefineElement& e : Model().elements) n += e.number != 0;
        return n;
    }
    static bool Checked(int command) { return IsDefineCommandChecked(command, GatherDefineCommandFacts()); }

    PageSettings page_;
    int beeps_ = 0;
};

TEST_F(DrawElementsDialogTest, TheCommandsStartTheToolAndChosenAgainOrDoneEndIt) {
    TheDefineFrame()->RefreshCommands();
    ASSERT_NE(Action(ID_DRAW_ELEMENTS), nullptr);
    EXPECT_TRUE(Action(ID_DRAW_ELEMENTS)->isEnabled());
    ThePageSettings().view[ViewOption::Elements] = 0;
    const std::size_t nodes = Model().nodes.Count();

    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    pellora::Dialog* d = Tool();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ThePageSettings().view[ViewOption::Elements], 1);
    EXPECT_TRUE(d->check(IDC_DRAW_QUAD_REGION).isChecked());  // the kind at program start
    EXPECT_EQ(CurrentInteractionMode(), M::DrawMultipleElements);
    EXPECT_EQ(Model().nodes.Count(), nodes + 4);  // the corner placeholders
    EXPECT_TRUE(Checked(ID_DRAW_ELEMENTS));
    EXPECT_FALSE(d->button(IDC_DRAW_SINGLE_SETTINGS).isEnabled());
    EXPECT_FALSE(d->edit(IDC_DRAW_POINT1_X).isEnabled());
    EXPECT_FALSE(d->button(IDC_DRAW_SUBMIT).isEnabled());

    d->check(IDC_DRAW_SINGLE_TRIANGLES).click();
    EXPECT_EQ(CurrentInteractionMode(), M::DrawSingleElements);
    EXPECT_EQ(Model().nodes.Count(), nodes);
    EXPECT_TRUE(d->button(IDC_DRAW_SINGLE_SETTINGS).isEnabled());
    d->check(IDC_DRAW_TYPE_COORDINATES).click();
    EXPECT_EQ(CurrentInteractionMode(), M::MultipleElementsRegion);  // typed corners: the view takes none
    EXPECT_TRUE(d->edit(IDC_DRAW_POINT3_Y).isEnabled());
    EXPECT_FALSE(d->edit(IDC_DRAW_POINT4_X).isEnabled());  // a triangle has three
    TypePoints(*d, {{0, 0}, {1, 0}});
    EXPECT_FALSE(d->button(IDC_DRAW_SUBMIT).isEnabled());
    TypePoints(*d, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(d->button(IDC_DRAW_SUBMIT).isEnabled());
    d->check(IDC_DRAW_ON_SCREEN).click();

    DefineOnCmdMsg(ID_DRAW_ELEMENTS);  // chosen again: the tool ends
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_FALSE(Checked(ID_DRAW_ELEMENTS));

    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    d = Tool();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->check(IDC_DRAW_SINGLE_TRIANGLES).isChecked());  // the kind chosen last
    EXPECT_EQ(CurrentInteractionMode(), M::DrawSingleElements);
    d->button(pellora::IDCANCEL).click();  // Done
    ProcessEvents();
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);

    // Region corners without the dialog: the quadrilateral or triangular kind of the last region.
    DefineOnCmdMsg(ID_DRAW_MULTIPLE_ELEMENTS);
    EXPECT_EQ(CurrentInteractionMode(), M::DrawMultipleElements);
    EXPECT_EQ(TheDefineApplication().toolDialog, nullptr);
    EXPECT_EQ(Model().nodes.Count(), nodes + 4);
    DefineOnCmdMsg(ID_DEFAULT_MODE);
    EXPECT_EQ(Model().nodes.Count(), nodes);
    EXPECT_EQ(sink_->Count(), 0u);
}

TEST_F(DrawElementsDialogTest,
       ClickedSingleElementsTakeTheSettingsMidSideNodesAndRefuseAThirdElementOnASide) {
    GiveMaterials(2);
    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    pellora::Dialog* d = Tool();
    ASSERT_NE(d, nullptr);
    d->check(IDC_DRAW_SINGLE_QUADS).click();
    bool seen = false;
    WhenDialogShows(
        IDD_SINGLE_ELEMENT_SETTINGS,
        [](pellora::Dialog& s) {
            EXPECT_EQ(s.combo(IDC_SINGLE_ORDER).itemText(1), "9");
            EXPECT_TRUE(s.check(IDC_SINGLE_MIDSIDE_8).isEnabled());
            s.check(IDC_SINGLE_MIDSIDE_5).click();
            s.check(IDC_SINGLE_MIDSIDE_7).click();
            s.combo(IDC_SINGLE_MATERIAL).choose(1);
            s.edit(IDC_SINGLE_THICKNESS).setText("0");
            s.button(pellora::IDOK).click();  // refused: the thickness must be above 0
            s.edit(IDC_SINGLE_THICKNESS).setText("0.5");
            s.button(pellora::IDOK).click();
        },
        &seen);
    d->button(IDC_DRAW_SINGLE_SETTINGS).click();
    ASSERT_TRUE(seen);
    ASSERT_EQ(sink_->Count(), 1u);
    EXPECT_EQ(sink_->Texts()[0], "Data value must be a valid floating point number > 0.");
    const SingleElementSettings& single = TheDrawElementsTool().single;
    EXPECT_EQ(single.midSide[0] + single.midSide[1] * 2 + single.midSide[2] * 4 + single.midSide[3] * 8, 5);
    EXPECT_EQ(single.material, 2);
    EXPECT_EQ(single.thickness, 0.5f);

    for (int i = 0; i < 4; ++i) Route(0, 0);  // one corner: the other clicks are on it
    EXPECT_EQ(TheDrawElementsTool().cornerIndex, 2);
    EXPECT_EQ(Model().nodes.Count(), 1u);
    Route({{10, 0}, {10, 10}, {0, 10}});
    ASSERT_EQ(UsedElements(), 1u);
    const DefineElement first = Model().elements[0];
    EXPECT_EQ(first.nodes[4], NodeAt(5, 0));
    EXPECT_EQ(first.nodes[5], 0);
    EXPECT_EQ(first.nodes[6], NodeAt(5, 10));
    EXPECT_EQ(first.nodes[7], 0);
    EXPECT_EQ(first.material, 2);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);

    // Above it, side 1 on the first element's side 3: its midpoint node is the same.
    Route({{0, 10}, {10, 10}, {10, 20}, {0, 20}});
    ASSERT_EQ(UsedElements(), 2u);
    EXPECT_EQ(Model().elements[1].nodes[4], first.nodes[6]);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 2);

    // A third element on that side: taken back with a beep, the prompt says why.
    const std::size_t elements = Model().elements.Count(), edges = Model().edges.Count();
    Route({{10, 10}, {0, 10}, {-10, 30}, {20, 30}});
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(ViewInteraction().elementRefused, 1);
    EXPECT_EQ(UsedElements(), 2u);
    EXPECT_EQ(Model().elements.Count(), elements);
    EXPECT_EQ(Model().edges.Count(), edges);
    Route(30, 30);  // the next click clears the prompt
    EXPECT_EQ(ViewInteraction().elementRefused, 0);
    EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
}

TEST_F(DrawElementsDialogTest, TypedCornersMakeElementsAndRegionsAndTheRegionDialogHandsTheToolBack) {
    GiveMaterials(1);
    ASSERT_TRUE(MeshGround({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, 1));
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);
    const std::size_t nodes = Model().nodes.Count();
    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    pellora::Dialog* d = Tool();
    ASSERT_NE(d, nullptr);
    d->check(IDC_DRAW_SINGLE_TRIANGLES).click();
    d->check(IDC_DRAW_TYPE_COORDINATES).click();

    // A repeated point refuses the whole element.
    TypePoints(*d, {{0, 0}, {10, 0}, {0, 0}});
    d->button(IDC_DRAW_SUBMIT).click();
    ASSERT_EQ(sink_->Count(), 1u);
    EXPECT_EQ(UsedElements(), 1u);
    EXPECT_EQ(Model().nodes.Count(), nodes);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0);

    // A triangle on the nodes there: no new node, and an undo step of its own.
    TypePoints(*d, {{0, 0}, {10, 0}, {10, 10}});
    d->button(IDC_DRAW_SUBMIT).click();
    ASSERT_EQ(UsedElements(), 2u);
    EXPECT_EQ(Model().nodes.Count(), nodes);
    const DefineElement& triangle = Model().elements[1];
    EXPECT_EQ(triangle.nodes[0], NodeAt(0, 0));
    EXPECT_EQ(triangle.nodes[1], NodeAt(10, 0));
    EXPECT_EQ(triangle.nodes[2], NodeAt(10, 10));
    EXPECT_EQ(triangle.nodes[3], 0);
    EXPECT_EQ(d->edit(IDC_DRAW_POINT1_X).text(), "");  // ready for the next one
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_EQ(UsedElements(), 1u);
    ASSERT_EQ(TheUndoRedo().Redo(), 1);
    EXPECT_EQ(UsedElements(), 2u);

    // A typed region that is not convex: the region dialog opens but makes no preview.
    d->check(IDC_DRAW_QUAD_REGION).click();
    sink_->Clear();
    TypePoints(*d, {{20, 0}, {30, 0}, {22, 2}, {20, 10}});
    d->button(IDC_DRAW_SUBMIT).click();
    pellora::Dialog* region = Region();
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->isEnabled());
    EXPECT_EQ(sink_->Count(), 1u);
    EXPECT_EQ(UsedElements(), 2u);
    region->button(pellora::IDCANCEL).click();
    ProcessEvents();
    EXPECT_EQ(Tool(), d);  // the tool's dialog is back, picking again
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EQ(Model().nodes.Count(), nodes + 4);
    EXPECT_EQ(CurrentInteractionMode(), M::MultipleElementsRegion);

    // A convex one; 10 000 elements ask first, and No keeps the mesh out.
    TypePoints(*d, {{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    d->button(IDC_DRAW_SUBMIT).click();
    region = Region();
    ASSERT_NE(region, nullptr);
    Type(*region, IDC_REGION_E1, "100");
    sink_->Clear();
    sink_->Answer(pellora::IDNO);
    Type(*region, IDC_REGION_E2, "100");
    ASSERT_EQ(sink_->Count(), 1u);
    EXPECT_EQ(sink_->Shown()[0].caption, "Warning");
    EXPECT_EQ(sink_->Texts()[0], "10000 elements will be generated.  Do you wish to continue?");
    EXPECT_EQ(UsedElements(), 2u);
    Type(*region, IDC_REGION_E1, "2");
    Type(*region, IDC_REGION_E2, "2");
    EXPECT_EQ(UsedElements(), 6u);
    region->button(pellora::IDOK).click();
    ProcessEvents();
    EXPECT_EQ(Region(), nullptr);
    EXPECT_EQ(Tool(), d);
    EXPECT_EQ(UsedElements(), 6u);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 2);

    // Clicked again: a fourth click on the first corner closes a triangle.
    d->check(IDC_DRAW_ON_SCREEN).click();
    EXPECT_EQ(CurrentInteractionMode(), M::DrawMultipleElements);
    Route({{40, 0}, {50, 0}, {50, 10}, {40, 0}});
    region = Region();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(TheDrawElementsTool().region.cornerCount, 3);
    EXPECT_EQ(region->button(IDC_REGION_PATTERN_QUAD).text(), "Mixed");

    // Ending the tool while the region dialog is open takes both dialogs and every placeholder away.
    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    ProcessEvents();
    EXPECT_EQ(Region(), nullptr);
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_EQ(UsedElements(), 6u);
    EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
}

// Two regions clicked on the view to the right of a small solved model (2 wide, 10 high, its right
// side one element side): the data file saved with them verifies and the solver runs it to the end.
TEST_F(DrawElementsDialogTest, TwoRegionsClickedBesideAModelAreSavedVerifiedAndSolved) {
    TempFolder folder;
    const std::string path = folder.File("beside.qnd");
    std::filesystem::copy_file(std::string(PELLORA_FIXTURES) + "/solver/steady_two_quads.qnd", path);
    InstallDefineFileChoosers({[path] { return path; }, {}});
    DefineOnCmdMsg(ID_FILE_OPEN);
    ASSERT_EQ(UsedElements(), 2u);
    sink_->Clear();  // the fixture has no page file: the page is made, with a word about it
    PageView* view = TheDefinePageView();
    ASSERT_NE(view, nullptr);
    DefineOnCmdMsg(ID_ZOOM_OBJECTS);
    DefineOnCmdMsg(ID_ZOOM_OUT);
    view->viewport()->grab();  // places the nodes where the pickers look for them
    for (const Point& p : std::vector<Point>{{0, 0}, {6, 0}, {6, 10}, {0, 10}})
        ASSERT_TRUE(view->viewport()->rect().contains(
            view->ViewToClient(WorldToPage(static_cast<float>(p.x), static_cast<float>(p.y), 1))))
            << p.x << ", " << p.y;
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);

    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    ASSERT_NE(Tool(), nullptr);
    for (double left : {2.0, 4.0}) {
        for (const Point& p : std::vector<Point>{{left, 0}, {left + 2, 0}, {left + 2, 10}, {left, 10}}) {
            ClickModelPoint(*view, p.x, p.y);
            ProcessEvents();
        }
        pellora::Dialog* region = Region();
        ASSERT_NE(region, nullptr) << left;
        // Side 4 is one element side long: one element high, and as wide (round(2 / 10) is 0: 1).
        EXPECT_EQ(region->edit(IDC_REGION_E1).text(), "1");
        EXPECT_EQ(region->edit(IDC_REGION_E2).text(), "1");
        if (left == 4.0) Type(*region, IDC_REGION_E1, "2");
        region->button(pellora::IDOK).click();
        ProcessEvents();
        EXPECT_NE(Tool(), nullptr);
        view->viewport()->grab();
    }
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 2);
    Tool()->button(pellora::IDCANCEL).click();  // Done
    ProcessEvents();
    EXPECT_EQ(UsedElements(), 5u);
    EXPECT_EQ(Model().nodes.Count(), 6u + 2u + 4u);
    EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
    EXPECT_EQ(VerifyErrors(), std::vector<std::string>{});
    for (const std::string& text : sink_->Texts()) ADD_FAILURE() << text;

    InstallDefineFileChoosers({{}, [path] { return path; }});
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ScopedLinkFolder link;
    const std::string command = "cd '" + folder.Path() + "' && timeout -s KILL 60 '" +
                                std::string(PELLORA2_DIR) + "/Pellora2' beside.qnd 0 0 /s /x 2>'" +
                                folder.File("stderr.txt") + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder.Read("stderr.txt");
    EXPECT_TRUE(std::filesystem::exists(folder.File("beside.qh00")));
}

// SOLVE sorts the tables, Save writes them, and the OK of Page and Scale or a stored function records
// them as an undo step: each ends the region picking first (before its dialog shows), so that its four
// empty placeholder nodes are never taken for real.
TEST_F(DrawElementsDialogTest, CommandsThatSortSaveOrRecordTheModelEndTheRegionPickingFirst) {
    struct Case {
        const char* what;
        int command;
        int dialog;  // 0 for none
        int closeWith;
    } cases[] = {
        {"SOLVE", ID_TOOLS_SOLVE, 0, 0},
        {"Save", ID_FILE_SAVE, 0, 0},
        {"Set Page", ID_SET_PAGE, IDD_PAGE, pellora::IDOK},
        {"Set Scale", ID_SET_SCALE, IDD_SCALE, pellora::IDOK},
        {"Key In Functions", ID_FUNCTION_CONDUCTIVITY, IDD_KEYIN_FUNCTIONS, pellora::IDCANCEL},
    };
    // Each element's corners by their points, which a sort leaves as they are.
    auto cornerPoints = [] {
        std::vector<std::vector<float>> corners;
        for (const DefineElement& e : Model().elements) {
            if (e.number == 0) continue;
            std::vector<float> xy;
            for (int i = 0; i < 4 && e.nodes[i] != 0; ++i) {
                if (e.nodes[i] < 0 || static_cast<std::size_t>(e.nodes[i]) > Model().nodes.Count())
                    return corners;
                xy.push_back(Model().nodes[static_cast<std::size_t>(e.nodes[i] - 1)].x);
                xy.push_back(Model().nodes[static_cast<std::size_t>(e.nodes[i] - 1)].y);
            }
            corners.push_back(xy);
        }
        std::sort(corners.begin(), corners.end());
        return corners;
    };
    auto emptyNodes = [] {
        std::size_t n = 0;
        for (const DefineNode& node : Model().nodes) n += node.number == 0;
        return n;
    };
    TempFolder folder;
    const std::string path = folder.File("picking.qnd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model().modified = 0;
        std::filesystem::copy_file(std::string(PELLORA_FIXTURES) + "/solver/steady_two_quads.qnd", path,
                                   std::filesystem::copy_options::overwrite_existing);
        InstallDefineFileChoosers({[path] { return path; }, {}});
        DefineOnCmdMsg(ID_FILE_OPEN);
        ProcessEvents();
        const std::size_t nodes = Model().nodes.Count();
        ASSERT_EQ(nodes, 6u);
        const std::vector<std::vector<float>> corners = cornerPoints();
        ASSERT_EQ(corners.size(), 2u);
        TheUndoRedo().Reset();
        TheUndoRedo().Commit(0);
        Model().modified = 1;  // SOLVE asks to save first, and is told Cancel
        sink_->Clear();

        DefineOnCmdMsg(ID_DRAW_ELEMENTS);
        ASSERT_NE(Tool(), nullptr);
        ASSERT_EQ(Model().nodes.Count(), nodes + 4);
        bool seen = false;
        std::size_t nodesAtDialog = 0;
        if (c.dialog != 0)
            WhenDialogShows(
                c.dialog,
                [&nodesAtDialog, &c](pellora::Dialog& d) {
                    nodesAtDialog = Model().nodes.Count();
                    d.notify(c.closeWith, pellora::Notify::Clicked);
                },
                &seen);
        if (c.command == ID_TOOLS_SOLVE) sink_->Answer(pellora::IDCANCEL);
        DefineOnCmdMsg(c.command);
        ProcessEvents();
        EXPECT_EQ(seen, c.dialog != 0);
        if (c.dialog != 0) EXPECT_EQ(nodesAtDialog, nodes);
        if (pellora::Dialog* d = Tool()) {
            d->button(pellora::IDCANCEL).click();  // Done
            ProcessEvents();
        }
        EXPECT_EQ(Model().nodes.Count(), nodes);
        EXPECT_EQ(cornerPoints(), corners);

        // The next edit's undo step and every one before it hold no placeholder.
        TheUndoRedo().Commit(0);
        while (TheUndoRedo().GetUndoCount() > 0) {
            ASSERT_EQ(TheUndoRedo().Undo(), 1);
            EXPECT_EQ(emptyNodes(), 0u) << TheUndoRedo().GetUndoCount();
        }
        // The file on disk, saved or not, reads back with its nodes.
        EXPECT_EQ(ReadModelFile(path, kImportDataFile), 1);
        EXPECT_EQ(Model().nodes.Count(), nodes);
        EXPECT_EQ(emptyNodes(), 0u);
    }
}

// Closing the window with a Zoom In box run over a region's corner picking ends both before the save
// question: the file saved by Yes holds the model's own nodes, not the corner already picked.
TEST_F(DrawElementsDialogTest, ClosingWhileAZoomBoxRunsOverRegionPickingSavesOnlyRealNodes) {
    TempFolder folder;
    const std::string path = folder.File("closing.qnd");
    std::filesystem::copy_file(std::string(PELLORA_FIXTURES) + "/solver/steady_two_quads.qnd", path);
    InstallDefineFileChoosers({[path] { return path; }, {}});
    DefineOnCmdMsg(ID_FILE_OPEN);
    ProcessEvents();
    const std::size_t nodes = Model().nodes.Count();
    ASSERT_EQ(nodes, 6u);
    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    ASSERT_NE(Tool(), nullptr);
    Route(30, 30);  // the first corner, away from every node
    ASSERT_EQ(TheDrawElementsTool().cornersPicked, 1);
    DefineOnCmdMsg(ID_ZOOM_IN);
    ASSERT_EQ(CurrentInteractionMode(), InteractionMode::ZoomIn);
    SetModelModified();
    sink_->Clear();
    sink_->Answer(pellora::IDYES);
    EXPECT_TRUE(TheDefineFrame()->close());
    ProcessEvents();
    ASSERT_EQ(sink_->Count(), 1u);
    EXPECT_EQ(TheDrawElementsTool().placeholders, 0);
    EXPECT_EQ(ReadModelFile(path, kImportDataFile), 1);
    EXPECT_EQ(Model().nodes.Count(), nodes);
    EXPECT_EQ(NodeAt(30, 30), 0);
}

TEST_F(DrawElementsDialogTest, AMaterialThatIsGoneIsNeverGivenToASingleElement) {
    GiveMaterials(1);
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);
    GiveMaterials(2);  // material 2 is made as one undo step
    SetModelModified();
    TheUndoRedo().Commit(0);
    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    pellora::Dialog* d = Tool();
    ASSERT_NE(d, nullptr);
    d->check(IDC_DRAW_SINGLE_QUADS).click();
    bool seen = false;
    WhenDialogShows(
        IDD_SINGLE_ELEMENT_SETTINGS,
        [](pellora::Dialog& s) {
            s.combo(IDC_SINGLE_MATERIAL).choose(1);
            s.button(pellora::IDOK).click();
        },
        &seen);
    d->button(IDC_DRAW_SINGLE_SETTINGS).click();
    ASSERT_TRUE(seen);
    ASSERT_EQ(TheDrawElementsTool().single.material, 2);

    DefineOnCmdMsg(ID_EDIT_UNDO);  // material 2 is gone again
    ProcessEvents();               // the open tool hears of it
    ASSERT_EQ(Model().materials.Count(), 1u);
    EXPECT_EQ(TheDrawElementsTool().single.material, 1);
    Route({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_EQ(UsedElements(), 1u);
    EXPECT_EQ(Model().elements[0].material, 1);

    // A kept material that is gone when the tool opens again: the first one is taken.
    DefineOnCmdMsg(ID_DRAW_ELEMENTS);  // ends the tool
    ASSERT_EQ(Tool(), nullptr);
    TheDrawElementsTool().single.material = 7;
    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(TheDrawElementsTool().single.material, 1);
}

TEST_F(DrawElementsDialogTest, PicturesOfTheToolDialogs) {
    GiveMaterials(3);
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    const std::string suffix = scale != nullptr && std::string(scale) == "2" ? "-200" : "-100";
    const std::string folder = std::string(PELLORA_TEST_OUTPUT) + "/";
    DefineOnCmdMsg(ID_DRAW_ELEMENTS);
    pellora::Dialog* d = Tool();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->savePng(folder + "draw-elements-screen" + suffix + ".png"));
    d->check(IDC_DRAW_SINGLE_QUADS).click();
    d->check(IDC_DRAW_TYPE_COORDINATES).click();
    TypePoints(*d, {{0, 0}, {12.5, 0}, {12.5, -3.25}, {0, -3.25}});
    EXPECT_TRUE(d->savePng(folder + "draw-elements-typing" + suffix + ".png"));
    bool seen = false;
    WhenDialogShows(
        IDD_SINGLE_ELEMENT_SETTINGS,
        [folder, suffix](pellora::Dialog& s) {
            EXPECT_TRUE(s.savePng(folder + "single-element-settings" + suffix + ".png"));
            s.button(pellora::IDCANCEL).click();
        },
        &seen);
    d->button(IDC_DRAW_SINGLE_SETTINGS).click();
    EXPECT_TRUE(seen);

    // The view with a region's preview in it, the region dialog beside it.
    d->check(IDC_DRAW_QUAD_REGION).click();
    TypePoints(*d, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    d->button(IDC_DRAW_SUBMIT).click();
    ASSERT_NE(Region(), nullptr);
    DefineOnCmdMsg(ID_ZOOM_OBJECTS);
    PageView* view = TheDefinePageView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(
        view->grab().save(QString::fromStdString(folder + "draw-elements-preview-view" + suffix + ".png")));
    EXPECT_TRUE(Region()->savePng(folder + "draw-elements-region" + suffix + ".png"));
}

}  // namespace
