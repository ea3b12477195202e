// The decisions of the results picture: sizes at a zoom, node symbols, how element sides are drawn,
// which nodes the graph tool's filter passes, and the integration regions of the element tool.

#include "presentation/PresentationTestSupport.h"

#include "drawing/DrawingPalette.h"
#include "platform/core/RecordingDeviceContext.h"
#include "presentation/PictureScene.h"
#include "presentation/ResultsPicture.h"
#include "results/ElementGeometry.h"

using namespace pellora::test;
using pellora::DrawCallKind;

namespace {

// Checks the picture's decisions at two levels. The size, symbol and filter tests pass plain
// values to one function and compare what comes back. The last two tests use the PictureScene
// fixture, which builds one square element in the shared results model, then read either the calls
// DrawResults records or the look ClassifyEdge gives each edge. The element's regions or edges
// must be built before drawing or classifying, because both work from those tables.
TEST(PictureSizes, FollowTheZoomWithinTheirLimits) {
    struct Case {
        float zoom;
        double pixelsPerUnit;
        bool metafile;
        int symbol, half, thick, fine, pixels;
    } cases[] = {
        {1.0f, 0.5, false, 7, 3, 5, 1, 3},
        {0.25f, 0.5, false, 5, 2, 4, 1, 2},      // at least 5
        {4.0f, 0.5, false, 15, 7, 11, 4, 6},     // at most 15
        {0.25f, 0.1, false, 20, 10, 20, 5, 2},   // at least 2 device pixels on a coarse device
        {0.25f, 0.1, true, 5, 2, 5, 1, 0},       // a metafile: page-unit minimums
    };
    // In each row half is symbol / 2 with the fraction dropped: 7 gives 3, 15 gives 7. The 20 of
    // the coarse device comes from its 2 pixels: at 0.1 pixels a unit they take 2 / 0.1 = 20
    // units.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " ppu " << c.pixelsPerUnit << " metafile " << c.metafile);
        const PictureSizes s = ComputePictureSizes(c.zoom, c.pixelsPerUnit, c.metafile);
        EXPECT_EQ(s.symbol, c.symbol);
        EXPECT_EQ(s.half, c.half);
        EXPECT_EQ(s.thick, c.thick);
        EXPECT_EQ(s.fine, c.fine);
        // The 0 of the metafile row means "not checked", not a thickness of nothing. The other
        // rows are thick times pixels per unit with halves going up: 5 x 0.5 = 2.5 gives 3.
        if (c.pixels > 0) {
            EXPECT_EQ(s.thickPixels, c.pixels);
        }
    }
    // 25 view units a unit of zoom, cut off to whole units and held within 15 .. 30.
    const struct {
        float zoom;
        int radius;
    } marks[] = {{0.1f, 15}, {0.4f, 15}, {0.6f, 15}, {0.99f, 24}, {1.0f, 25}, {2.0f, 30}, {3.0f, 30}};
    // 0.99 x 25 = 24.75 must give 24, which tells cutting off from rounding. 0.4 gives 10 and is
    // raised to 15, and 2.0 gives 50 and is held at 30.
    for (const auto& m : marks) EXPECT_EQ(PoleMarkRadius(m.zoom), m.radius) << "zoom " << m.zoom;
}

TEST(NodeSymbols, StackHydraulicThermalAndGasAndTurnBlackAndWhiteOnMonochrome) {
    const pellora::ColourRef red = DrawingColourTable[kColourRed], magenta = DrawingColourTable[kColourMagenta],
                             cyan = DrawingColourTable[kColourCyan], white = DrawingColourTable[kColourWhite],
                             black = DrawingColourTable[kColourBlack], blue = DrawingColourTable[kColourBlue];
    // One node gathers its conditions as the test goes on, so each block relies on the fields set
    // before it.
    ContourNode node{};
    node.hydraulicType = 1;
    node.thermalType = 1;
    NodeSymbols s = ChooseNodeSymbols(node, false);
    ASSERT_EQ(s.count, 2);
    EXPECT_EQ(s.layers[0].shape, NodeSymbolShape::Circle);
    EXPECT_EQ(s.layers[0].fill, red);
    EXPECT_EQ(s.layers[1].shape, NodeSymbolShape::DownTriangle);
    EXPECT_EQ(s.layers[1].pen, magenta);
    EXPECT_EQ(s.layers[1].fill, white);
    node.gasType = 1;
    s = ChooseNodeSymbols(node, false);
    ASSERT_EQ(s.count, 3);
    EXPECT_EQ(s.layers[2].shape, NodeSymbolShape::Circle);
    EXPECT_EQ(s.layers[2].fill, cyan);
    node.climateDataSet = 2;  // a climate node shows its triangle alone
    s = ChooseNodeSymbols(node, false);
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(s.layers[0].shape, NodeSymbolShape::UpTriangle);
    EXPECT_EQ(s.layers[0].fill, magenta);
    // A second node, because the climate data set now on the first would hide its hydraulic
    // symbol.
    ContourNode flux{};
    flux.hydraulicType = 2;
    flux.reviewCode = 1;
    s = ChooseNodeSymbols(flux, false);
    EXPECT_EQ(s.layers[0].pen, blue);
    EXPECT_EQ(s.layers[0].fill, white);  // reviewed
    // Without the climate data set the node shows its three stacked symbols again, so the
    // monochrome pass covers them all and layers[1] is the thermal one.
    node.climateDataSet = 0;
    s = ChooseNodeSymbols(node, true);
    for (int k = 0; k < s.count; ++k) {
        EXPECT_EQ(s.layers[k].pen, black);
        EXPECT_TRUE(s.layers[k].fill == black || s.layers[k].fill == white);
    }
    EXPECT_EQ(s.layers[1].fill, white);  // the thermal symbol stays white
}

TEST(GraphNodeFilter, PassesTheNodeKindsOfItsBits) {
    struct Case {
        std::int32_t cover, filter;
        bool showNodes, showDetail, passes;
    } cases[] = {
        {0, 0, true, false, true},
        {-1, 0, true, false, false},  // cover detail needs its switch
        {-1, 0, true, true, true},
        {0, 0, false, true, false},   // nodes off: none
        {0, kGraphMeshNodes, false, false, true},
        {3, kGraphCoverNodes, false, false, true},
        {99, kGraphSurfaceNodes, false, false, true},
        {99, kGraphMeshNodes, false, false, false},
        {-2, kGraphCoverDetailNodes, false, false, true},
        {0, kGraphNoNodes | kGraphMeshNodes, true, true, false},
    };
    // With filter 0 the two view switches decide. With filter bits set, a node of a matching kind
    // passes even with both switches off, and kGraphNoNodes wins over any other bit, as the last
    // row shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cover " << c.cover << " filter " << c.filter);
        EXPECT_EQ(NodePassesFilter(c.cover, c.filter, c.showNodes, c.showDetail), c.passes);
    }
}

class PictureScene : public ContourModelTest {
protected:
    // One quadrilateral 1 x 1 of nodes 1 to 4 with `points` integration points.
    void OneElement(int points) {
        UnitSquare(0, 1);
        // Replaces the 4 points AddElement gives, before the region outlines are built from the
        // element.
        TheResultsModel().elements[0].pointCount = static_cast<std::uint8_t>(points);
        ASSERT_EQ(BuildGaussRegionOutlines(), 1);
    }
    void TearDown() override {
        // The tool state is global: without this, elementInfo would stay on for later tests in the
        // same process.
        ThePictureTools() = PictureToolState{};
        ContourModelTest::TearDown();
    }
};

TEST_F(PictureScene, TheElementToolFillsNineRegionsOfANinePointElementAndNoneOfOthers) {
    for (int points : {9, 4, 8}) {
        SCOPED_TRACE(::testing::Message() << points << " points");
        // AddNode and AddElement number from what the model already holds, while UnitSquare always
        // joins nodes 1 to 4, so each round needs an emptied model. SetUp then puts back material
        // 1, which the element refers to.
        ASSERT_NE(ResetResultsModel(1, 0), 0);
        ContourModelTest::SetUp();
        OneElement(points);
        ResultsModel& m = TheResultsModel();
        m.view.fill(0);
        m.view[kShowMaterialColours] = 1;
        ThePictureTools().elementInfo = true;
        m.regionMarks[0].marks[0] = 1;
        pellora::RecordingDeviceContext dc;
        DrawResults(dc, WholePageRect(), 0);
        int fills = 0, hatched = 0;
        for (const auto& call : dc.Calls()) {
            // Region fills are told from outlined polygons by their null pen. The marked region
            // counts twice, once as a solid fill and once as the hatching.
            if (call.kind != DrawCallKind::Polygon || call.pen.style != PenStyle::Null) continue;
            if (call.brush.style == BrushStyle::Solid) ++fills;
            if (call.brush.style == BrushStyle::Hatched) ++hatched;
        }
        // A region is expected for each point of a nine-point or four-point element; 8 points give
        // none.
        const int regions = points == 9 ? 9 : points == 4 ? 4 : 0;
        EXPECT_EQ(fills, regions);
        EXPECT_EQ(hatched, regions > 0 ? 1 : 0);
    }
}

TEST_F(PictureScene, InfiniteElementsDrawTheirFarSides) {
    UnitSquare(0, 1);
    ResultsModel& m = TheResultsModel();
    ASSERT_GE(ContourAddElementEdges(0), 0);
    EdgeSwitches on;
    on.infiniteSymbols = true;
    // Classifies the edges afresh at each call, so a changed element flag shows without rebuilding
    // them. The set makes the order of the edges irrelevant.
    auto farSides = [&]() {
        std::set<std::pair<int, int>> sides;
        for (const ContourEdge& edge : m.edges)
            if (ClassifyEdge(edge, m.elements, m.nodes, on).look == EdgeLook::FarSideBlack)
                sides.insert({edge.node1, edge.node2});
        return sides;
    };
    // Nodes 1 and 4 are the corners at x = 1, so their side is the far one here. The yInfinity
    // below adds the side of nodes 1 and 2, at y = 1.
    m.elements[0].xInfinity = 1;
    EXPECT_EQ(farSides(), (std::set<std::pair<int, int>>{{1, 4}}));
    m.elements[0].yInfinity = -1;
    EXPECT_EQ(farSides(), (std::set<std::pair<int, int>>{{1, 2}, {1, 4}}));
    // An outer side is a material boundary when those are shown.
    on.materialBoundaries = true;
    EXPECT_TRUE(ClassifyEdge(m.edges[0], m.elements, m.nodes, on).materialBoundary);
}

}  // namespace
