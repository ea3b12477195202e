// The function graph's headless half: axis ranges, mappings and point editing with mouse and keys, kept
// in step with the editor's point list.

#include <cmath>

#include "curves/CFuncFredXing.h"
#include "functions/FunctionEditorCommands.h"
#include "functions/FunctionGraphView.h"
#include "functions/FunctionTestSupport.h"
#include "functions/FunctionWorkingCurve.h"

using namespace pellora::test;

namespace {

// 0.5 pixel per tenth of a millimetre on a 1000-pixel square: W = H = 2000 units.
constexpr double kPixelsPerUnit = 0.5;

class FunctionGraphViewTest : public FunctionEditorTest {
protected:
    void SetUp() override {
        FunctionEditorTest::SetUp();
        GraphView() = GraphViewState{};
        SetGraphClientSize(1000.0, 1000.0, kPixelsPerUnit);
    }
    void TearDown() override {
        GraphView() = GraphViewState{};
        FunctionEditorTest::TearDown();
    }
    // Opens function 1 of `kind` with `points` on an open graph in Select mode.
    FunctionEditorForm& OpenOnGraph(FunctionKind kind, std::initializer_list<XY> points) {
        PutFunction(kind, 1, points);
        FunctionEditorForm& form = Open(kind, 1);
        EditorState().graphOpen = true;
        ComputeGraphRanges(nullptr);
        SetGraphEditMode(GraphEditMode::Select);
        return form;
    }
    static GraphPoint WindowOf(int index) {
        const CurvePoint& p = EditorState().points[static_cast<std::size_t>(index)];
        return ValueToGraphWindow({p.x, p.y});
    }
    static std::vector<int> Selected() {
        const FunctionEditorState& s = EditorState();
        return {s.selection.begin(), s.selection.begin() + s.selectedCount};
    }
    // A click; on a point the window moves the cursor onto it, so the button comes up there.
    void Click(GraphPoint at) {
        GraphLeftButtonDown(Form(), at);
        GraphLeftButtonUp(Form(), GraphView().mode == GraphEditMode::Select ? GraphView().anchor : at);
    }
    void Drag(GraphPoint from, GraphPoint to) {
        GraphLeftButtonDown(Form(), from);
        GraphLeftButtonUp(Form(), to);
    }
};

}  // namespace

TEST_F(FunctionGraphViewTest, AxisRangesCoverTheDataWithDegenerateRangesOpened) {
    struct Case {
        const char* what;
        std::vector<CurvePoint> points;
        double x0, x1, y0, y1;  // the range the axes must cover
        double widest;          // and may not exceed by more than this on either side
    };
    const Case cases[] = {
        {"both at x -5: x and y within 10 %",
         {{-5.0f, 0.3f, 0.0f}, {-5.0f, 0.3f, 0.0f}},
         -5.5,
         -4.5,
         0.27,
         0.33,
         0.5},
        {"one point at x 0: -1 to 1", {{0.0f, 0.3f, 0.0f}}, -1.0, 1.0, 0.27, 0.33, 1.0},
        {"spread", {{-30.0f, 0.1f, 0.0f}, {0.0f, 0.4f, 0.0f}}, -30.0, 0.0, 0.1, 0.4, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOnGraph(FunctionKind::Boundary, {{0.0, 1.0}, {10.0, 2.0}});
        std::copy(c.points.begin(), c.points.end(), EditorState().points.begin());
        EditorState().pointCount = static_cast<int>(c.points.size());
        ComputeGraphRanges(nullptr);
        const GraphViewState& v = GraphView();
        const double slack = 1e-6;  // the points are single precision
        EXPECT_LE(v.xMin, c.x0 + slack);
        EXPECT_GE(v.xMax, c.x1 - slack);
        EXPECT_GT(v.xMin, c.x0 - c.widest);
        EXPECT_LT(v.xMax, c.x1 + c.widest);
        EXPECT_LE(v.yMin, c.y0 + slack);
        EXPECT_GE(v.yMax, c.y1 - slack);
        EXPECT_GT(v.yMin, c.y0 - 0.1);
        EXPECT_LT(v.yMax, c.y1 + 0.1);
        EXPECT_GE(v.xSteps, 2);
        EXPECT_LE(v.xSteps, 9);
        EXPECT_NEAR(v.xMin + v.xSteps * v.xIncrement, v.xMax, 1e-9);
    }
}

TEST_F(FunctionGraphViewTest, GrainSizeAxisRunsFromNoneToAllPassingWhateverTheData) {
    PutFunction(FunctionKind::GrainSize, 1, {{0.01, 20.0}, {1.0, 45.0}});
    Open(FunctionKind::GrainSize, 1);
    EditorState().yTitleId = kPercentPassingTitleId;
    ComputeGraphRanges(nullptr);
    EXPECT_DOUBLE_EQ(GraphView().yMin, 0.0);
    EXPECT_DOUBLE_EQ(GraphView().yMax, 100.0);
}

TEST_F(FunctionGraphViewTest, DraggedPointWidensTheAxesWhichShrinkOnlyWhenRecomputed) {
    OpenOnGraph(FunctionKind::Boundary, {{0.0, 1.0}, {10.0, 2.0}});
    const double xMax = GraphView().xMax;
    EditorState().points[1].x = static_cast<float>(xMax * 3.0);
    WidenGraphRangesToData();
    EXPECT_GE(GraphView().xMax, xMax * 3.0);
    EditorState().points[1].x = 10.0f;
    WidenGraphRangesToData();
    EXPECT_GE(GraphView().xMax, xMax * 3.0);
    ComputeGraphRanges(nullptr);
    EXPECT_DOUBLE_EQ(GraphView().xMax, xMax);
}

TEST_F(FunctionGraphViewTest, MappingsPutTheAxesOnThePlotBoxAndRoundTrip) {
    OpenOnGraph(FunctionKind::Modifier, {{0.0, 0.0}, {10.0, 1.0}});
    const GraphViewState& v = GraphView();
    // 165 and 835 of 1000 drawing units on 2000 window units.
    EXPECT_DOUBLE_EQ(ValueToGraphWindow({v.xMin, v.yMin}).x, 330.0);
    EXPECT_DOUBLE_EQ(ValueToGraphWindow({v.xMax, v.yMax}).y, 1670.0);
    // Device y runs down from the top: the bottom-left window corner is the last pixel row.
    EXPECT_DOUBLE_EQ(GraphWindowToDevice({0.0, 0.0}).y, 1000.0);
    const GraphPoint value{3.7, 0.42};
    const GraphPoint back = DeviceToGraphValue(GraphValueToDevice(value));
    // One window unit of rounding on 1340 units over the range.
    EXPECT_NEAR(back.x, value.x, (v.xMax - v.xMin) / 1340.0);
    EXPECT_NEAR(back.y, value.y, (v.yMax - v.yMin) / 1340.0);
}

TEST_F(FunctionGraphViewTest, ClickPicksWithinTwoMillimetresElseStartsABox) {
    OpenOnGraph(FunctionKind::Modifier, {{0.0, 0.1}, {5.0, 0.5}, {10.0, 0.9}});
    const GraphPoint second = WindowOf(1);
    Click({second.x + 19.0, second.y});
    EXPECT_EQ(Selected(), std::vector<int>{1});
    EXPECT_DOUBLE_EQ(WindowOf(1).x, second.x);  // picked, not moved
    GraphLeftButtonDown(Form(), {second.x - 21.0, second.y});
    EXPECT_EQ(GraphView().mode, GraphEditMode::BoxSelect);
    EXPECT_TRUE(Selected().empty());
    // A box around the last two points selects them, in point order, and returns to Select.
    GraphLeftButtonUp(Form(), {WindowOf(2).x + 50.0, WindowOf(2).y + 50.0});
    EXPECT_EQ(GraphView().mode, GraphEditMode::Select);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
}

TEST_F(FunctionGraphViewTest, DragMovesTheWholeSelectionByOneValueOffset) {
    OpenOnGraph(FunctionKind::Boundary, {{0.0, 1.0}, {5.0, 2.0}, {10.0, 3.0}});
    Drag({0.0, 0.0}, {1999.0, 1999.0});  // a box around all three
    ASSERT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    const GraphPoint from = WindowOf(1);
    const GraphPoint anchor = GraphWindowToValue(from);
    Drag(from, {from.x + 100.0, from.y + 100.0});
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    const GraphPoint to = GraphWindowToValue({from.x + 100.0, from.y + 100.0});
    const double dx = RoundedAsListed(to.x) - anchor.x, dy = RoundedAsListed(to.y) - anchor.y;
    const double expected[3][2] = {{0.0, 1.0}, {5.0, 2.0}, {10.0, 3.0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(EditorState().points[static_cast<std::size_t>(i)].x, expected[i][0] + dx, 1e-3) << i;
        EXPECT_NEAR(EditorState().points[static_cast<std::size_t>(i)].y, expected[i][1] + dy, 1e-3) << i;
    }
    // The list shows the moved points.
    EXPECT_NEAR(ListedPoints()[2].first, 10.0 + dx, 1e-3);
}

TEST_F(FunctionGraphViewTest, DraggedPointsAreClampedByTheirKind) {
    struct Case {
        const char* what;
        FunctionKind kind;
        GraphPoint push;  // window units
        int coordinate;   // 0 x, 1 y
        double limit;
    };
    const Case cases[] = {
        {"modifier above 1", FunctionKind::Modifier, {0.0, 20000.0}, 1, 1.0},
        {"boundary before time 0", FunctionKind::Boundary, {-20000.0, 0.0}, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOnGraph(c.kind, {{1.0, 0.5}, {10.0, 0.6}});
        const GraphPoint from = WindowOf(0);
        Drag(from, {from.x + c.push.x, from.y + c.push.y});
        const CurvePoint& p = EditorState().points[0];
        EXPECT_DOUBLE_EQ(c.coordinate == 0 ? p.x : p.y, c.limit);
    }
}

TEST_F(FunctionGraphViewTest, PointDraggedOntoItsNeighboursXLandsOnePixelRight) {
    OpenOnGraph(FunctionKind::Boundary, {{0.0, 1.0}, {5.0, 2.0}, {10.0, 3.0}});
    EditorState().selection = {2};
    EditorState().selectedCount = 1;
    EditorState().points[2].x = 5.0f;  // as a drag onto the neighbour leaves it before sorting
    SortCurvePoints(Form());
    const double pixel = (GraphView().xMax - GraphView().xMin) / (670.0 * 2.0 * kPixelsPerUnit);
    EXPECT_NEAR(EditorState().points[2].x - EditorState().points[1].x, pixel, 1e-3 * 5.0);
    EXPECT_GT(EditorState().points[2].x, EditorState().points[1].x);
    EXPECT_EQ(Selected(), std::vector<int>{2});
}

TEST_F(FunctionGraphViewTest, SortingCarriesTheSelectionToItsPoints) {
    OpenOnGraph(FunctionKind::Boundary, {{0.0, 1.0}, {5.0, 2.0}, {10.0, 3.0}});
    EditorState().graphOpen = false;
    EditorState().selection = {0};
    EditorState().selectedCount = 1;
    EditorState().points[0].x = 20.0f;
    SortCurvePoints(Form());
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_NEAR(ListedPoints()[2].first, 20.0, 1e-6);
}

TEST_F(FunctionGraphViewTest, ArrowKeysMoveTheSelectionByTwoMillimetresPerRepeat) {
    struct Case {
        const char* what;
        GraphKey key;
        int presses, repeat;
        double dx, dy;  // window units
    };
    const Case cases[] = {
        {"Right three times", GraphKey::Right, 3, 1, 60.0, 0.0},
        {"Right held, repeat 4", GraphKey::Right, 1, 4, 80.0, 0.0},
        {"Page Up", GraphKey::PageUp, 1, 1, 0.0, 100.0},
        {"Home", GraphKey::Home, 1, 1, -100.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOnGraph(FunctionKind::Boundary, {{0.0, 1.0}, {50.0, 2.0}, {100.0, 3.0}});
        Click(WindowOf(1));
        const GraphPoint before = WindowOf(1);
        for (int i = 0; i < c.presses; ++i) GraphKeyDown(Form(), c.key, c.repeat);
        ASSERT_EQ(Selected(), std::vector<int>{1}) << EditorState().pointCount;
        // Each move rounds to the list's four decimals: within a unit per press.
        EXPECT_NEAR(WindowOf(1).x - before.x, c.dx, 1.0 * c.presses);
        EXPECT_NEAR(WindowOf(1).y - before.y, c.dy, 1.0 * c.presses);
    }
}

TEST_F(FunctionGraphViewTest, KeysLeaveASelectedRowWithoutAWorkingPointAlone) {
    // One row under a Fredlund-Xing fit: the list has the row, the working curve no point.
    FunctionCurve& f = PutFunction(FunctionKind::WaterContent, 1, {{-10.0, 0.3}}, 0.4f, 1e-4f);
    f.curveModel = new CFuncFredXing(10.0, 2.0, 1.0);
    Open(FunctionKind::WaterContent, 1);
    EditorState().graphOpen = true;
    ComputeGraphRanges(nullptr);
    SetGraphEditMode(GraphEditMode::Select);
    ASSERT_EQ(EditorState().pointCount, 0);
    SelectFunctionRows(Form(), {0});
    ASSERT_EQ(EditorState().selectedCount, 1);
    const std::vector<std::string> rows = Form().Rows();
    for (GraphKey key : {GraphKey::Right, GraphKey::PageUp}) {
        SCOPED_TRACE(static_cast<int>(key));
        EXPECT_FALSE(GraphKeyDown(Form(), key, 1));
        EXPECT_EQ(Form().Rows(), rows);
        EXPECT_EQ(EditorState().pointCount, 0);
    }
}

TEST_F(FunctionGraphViewTest, AddingAndDeletingInTheGraphChangeTheList) {
    OpenOnGraph(FunctionKind::Boundary, {{0.0, 1.0}, {10.0, 3.0}});
    SetGraphEditMode(GraphEditMode::AddPoints);
    const GraphPoint at = ValueToGraphWindow({5.0, 2.0});
    Click(at);
    ASSERT_EQ(Form().Rows().size(), 3u);
    const GraphPoint added = GraphWindowToValue(at);
    EXPECT_NEAR(ListedPoints()[1].first, RoundedAsListed(added.x), 1e-9);
    // A right click leaves AddPoints without adding a point.
    GraphOtherButtonDown();
    EXPECT_EQ(GraphView().mode, GraphEditMode::Select);
    EXPECT_EQ(Form().Rows().size(), 3u);
    // Delete removes the selected rows from the list.
    Drag({0.0, 0.0}, {ValueToGraphWindow({7.0, 0.0}).x, 1999.0});
    ASSERT_EQ(Selected(), (std::vector<int>{0, 1}));
    GraphKeyDown(Form(), GraphKey::Delete, 1);
    ASSERT_EQ(ListedPoints().size(), 1u);
    EXPECT_DOUBLE_EQ(ListedPoints()[0].first, 10.0);
}

TEST_F(FunctionGraphViewTest, PointsSortInOneOrderWithOrWithoutTheGraph) {
    // Rows of equal x keep their order whether the graph is open or not; only the graph then moves the
    // later one a pixel right.
    for (bool graph : {false, true}) {
        SCOPED_TRACE(graph ? "graph open" : "no graph");
        OpenOnGraph(FunctionKind::Boundary, {{0.0, 1.0}, {5.0, 2.0}, {10.0, 3.0}});
        EditorState().graphOpen = graph;
        EditorState().points[0].x = 10.0f;  // onto the x of the last row, before it
        SortCurvePoints(Form());
        const FunctionEditorState& s = EditorState();
        EXPECT_EQ(s.points[0].y, 2.0f);
        EXPECT_EQ(s.points[1].y, 1.0f);
        EXPECT_EQ(s.points[2].y, 3.0f);
        EXPECT_EQ(s.points[1].x, 10.0f);
        if (graph)
            EXPECT_GT(s.points[2].x, s.points[1].x);
        else
            EXPECT_EQ(s.points[2].x, 10.0f);
    }
}
