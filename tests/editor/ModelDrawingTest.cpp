// The drawing of the model into a recording device context: symbol sizes at a zoom, which nodes get
// which boundary- and initial-condition symbols in which colours, element fills, outlines and
// numbers, the looks of element sides, the flux sections, the pole, the outlines of the mesh tools and
// the clipping of a metafile pass. Nodes are placed by view points on a context of one pixel a unit,
// so that page units and pixels are the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/DrawingState.h"
#include "editor/ModelDrawing.h"
#include "editor/ModelViewTestSupport.h"
#include "framework/Rounding.h"
#include "mesh/EdgeTable.h"
#include "platform/core/RecordingDeviceContext.h"

using namespace pellora::test;

namespace {

using pellora::DrawCall;
using pellora::DrawCallKind;
using pellora::RecordingDeviceContext;

// Draws the model into a recording device context and compares the recorded calls with the
// expected shapes, pens, brushes and points. A test places nodes, picks layers with ShowOnly,
// calls Draw and filters the result with Only or Texts. What is drawn also depends on shared
// state: the page's view settings, the metafile flag, the interaction mode, the node filter and
// the mesh tool overlays. Tests therefore set these before each Draw, and a later ShowOnly
// discards view options set earlier. This rectangle is the default clip, wide enough to keep the
// ordinary test nodes inside.
const pellora::PageRect kEverything{-100000, -100000, 100000, 100000};

// Takes colours from the drawing table by slot, so the expectations follow the table and not fixed
// numbers.
pellora::ColourRef C(int slot) {
    return DrawingColourTable[slot];
}

class ModelDrawing : public ModelViewFixture {
protected:
    void SetUp() override {
        ModelViewFixture::SetUp();
        // The flag is global and is cleared on both sides of a test, since one test turns it on.
        TheDrawingState().toMetafile = 0;
    }
    void TearDown() override {
        TheDrawingState().toMetafile = 0;
        ModelViewFixture::TearDown();
    }
    // Shows only the layers named (every other view option off, number steps 1).
    static void ShowOnly(std::initializer_list<ViewOption> options) {
        // The steps are view values too, so the clearing has to come before they are set to 1 and
        // before the named layers are switched on.
        for (int& value : ThePageSettings().view.values) value = 0;
        SetView(ViewOption::NodeNumberStep, 1);
        SetView(ViewOption::ElementNumberStep, 1);
        for (ViewOption option : options) SetView(option, 1);
    }
    // Each call uses a new context, so the list holds the calls of one drawing. Whether it is
    // monochrome is a property of the context; DrawModel gets no argument for it.
    static std::vector<DrawCall> Draw(bool monochrome = false, pellora::PageRect clip = kEverything) {
        RecordingDeviceContext dc(1.0, {}, monochrome);
        DrawModel(dc, clip, 1);
        return dc.Calls();
    }
    // Keeps the calls in drawing order, which the tests rely on when they index the result.
    static std::vector<DrawCall> Only(const std::vector<DrawCall>& calls, std::vector<DrawCallKind> kinds) {
        std::vector<DrawCall> kept;
        for (const DrawCall& c : calls)
            if (std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end()) kept.push_back(c);
        return kept;
    }
    static std::vector<std::string> Texts(const std::vector<DrawCall>& calls) {
        std::vector<std::string> texts;
        for (const DrawCall& c : Only(calls, {DrawCallKind::Text})) texts.push_back(c.text);
        return texts;
    }
};

// Sizes are in page units except bandPixels. At zoom 1 the symbol size is 7, half 3, thick 5 and
// thin 1. With 0.1 pixel a unit the minimum of 2 pixels becomes 20 units and the half size of 1
// pixel becomes 10. The two rows at zoom 0.5 differ in the thick width alone: 3 normally and 5 for
// a metafile.
TEST_F(ModelDrawing, SymbolSizesFollowTheZoomWithinTheirLimitsInWholePixels) {
    struct Case {
        float zoom;
        double pixelsPerUnit;
        bool metafile;
        int symbol, half, thick, thin, band;
    } cases[] = {
        {0.5f, 1.0, false, 5, 2, 3, 1, 3},                                           // the lower limit
        {1.0f, 1.0, false, 7, 3, 5, 1, 5},    {3.0f, 1.0, false, 15, 7, 11, 4, 11},  // the upper limit
        {0.5f, 1.0, true, 5, 2, 5, 1, 3},      // a metafile keeps page-unit minimums
        {1.0f, 0.1, false, 20, 10, 20, 5, 1},  // one pixel is 10 units: at least 2 pixels, half 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", pixels a unit " << c.pixelsPerUnit
                                        << (c.metafile ? ", metafile" : ""));
        RecordingDeviceContext dc(c.pixelsPerUnit);
        // An origin other than zero, so that a function that moves it and fails to restore it is
        // caught.
        dc.SetWindowOrigin(PagePoint{0, 1234});
        const ModelDrawingSizes s = ComputeModelDrawingSizes(dc, dc, c.zoom, c.metafile);
        EXPECT_EQ(s.symbolX, c.symbol);
        EXPECT_EQ(s.symbolY, c.symbol);
        EXPECT_EQ(s.halfX, c.half);
        EXPECT_EQ(s.halfY, c.half);
        EXPECT_EQ(s.thick, c.thick);
        EXPECT_EQ(s.thin, c.thin);
        EXPECT_EQ(s.bandPixels, c.band);
        EXPECT_EQ(dc.WindowOrigin(), (PagePoint{0, 1234})) << "the origin is put back";
    }
}

// With step 5 and 16 nodes the numbers are 5, 10 and 15. A step of 0 or below acts like 1, so it
// neither divides by zero nor hides the numbers.
TEST_F(ModelDrawing, NodeNumbersAreDrawnForWholeMultiplesOfTheirStep) {
    for (int i = 0; i < 16; ++i) AddNodeAt(1000 + 100 * i, 500);
    struct Case {
        int step;
        std::vector<std::string> numbers;
    } cases[] = {
        {5, {"5", "10", "15"}},
        {1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
        {0, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
        {-4, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        ShowOnly({ViewOption::Nodes, ViewOption::NodeNumbers});
        // Has to follow ShowOnly, which puts the step back to 1.
        SetView(ViewOption::NodeNumberStep, c.step);
        EXPECT_EQ(Texts(Draw()), c.numbers);
    }
    // The number sits at the node's position moved by the half size (3 at zoom 1), bottom-left aligned.
    ShowOnly({ViewOption::NodeNumbers});
    const std::vector<DrawCall> texts = Only(Draw(), {DrawCallKind::Text});
    ASSERT_EQ(texts.size(), 16u);
    // Node 1 lies at (1000, 500), so the half size of 3 gives (1003, 503).
    EXPECT_EQ(texts[0].points[0], (PagePoint{1003, 503}));
    EXPECT_EQ(texts[0].textAlign, pellora::kTextAlignLeft | pellora::kTextAlignBottom);
}

// The part of a recorded call that the symbol table checks. The brush has no meaning for a line
// and is 0 there.
struct Shape {
    DrawCallKind kind;
    pellora::ColourRef pen;
    pellora::ColourRef brush;
};

// Each row sets conditions on a fresh node and lists the shapes in the order they are drawn.
// Initial-condition marks come before the node's own symbol, so they lie beneath it. A boundary
// symbol takes the place of the plain black square, and a climate data set hides the head and
// temperature symbols.
TEST_F(ModelDrawing, NodeSymbolsShowTheConditionsInTheirColours) {
    const pellora::ColourRef red = C(kColourRed), white = C(kColourWhite), black = C(kColourBlack);
    const pellora::ColourRef magenta = C(kColourMagenta), blue = C(kColourBlue), cyan = C(kColourCyan);
    const pellora::ColourRef green = C(kColourDarkGreen);
    constexpr auto kRect = DrawCallKind::Rectangle, kEllipse = DrawCallKind::Ellipse;
    constexpr auto kPolygon = DrawCallKind::Polygon, kLine = DrawCallKind::Line;
    struct Case {
        const char* what;
        std::function<void(DefineNode&)> set;
        bool monochrome;
        std::vector<Shape> shapes;
    } cases[] = {
        {"plain node", [](DefineNode&) {}, false, {{kRect, black, black}}},
        {"head",
         [](DefineNode& n) { n.hydraulicType = HydraulicBoundaryType::Head; },
         false,
         {{kEllipse, red, red}}},
        {"head with exit-face review",
         [](DefineNode& n) {
             n.hydraulicType = HydraulicBoundaryType::Head;
             // The review flag keeps the red outline and changes the fill to white.
             n.review = 1;
         },
         false,
         {{kEllipse, red, white}}},
        {"head with review, monochrome",
         [](DefineNode& n) {
             // Another head type than the row above; the head types used in this table all give
             // the circle.
             n.hydraulicType = HydraulicBoundaryType::PressureHead;
             n.review = 1;
         },
         true,
         {{kEllipse, black, white}}},
        {"head, monochrome",
         [](DefineNode& n) { n.hydraulicType = HydraulicBoundaryType::HeadVolume; },
         true,
         {{kEllipse, black, black}}},
        {"climate with a head and a temperature",
         [](DefineNode& n) {
             // Head and temperature are set as well, to show that the climate triangle alone is
             // drawn.
             n.climateDataSet = 1;
             n.hydraulicType = HydraulicBoundaryType::Head;
             n.thermalType = ThermalBoundaryType::Temperature;
         },
         false,
         {{kPolygon, magenta, magenta}}},
        {"climate, monochrome",
         [](DefineNode& n) { n.climateDataSet = 1; },
         true,
         {{kPolygon, black, white}}},
        {"total flux",
         [](DefineNode& n) { n.hydraulicType = HydraulicBoundaryType::TotalFlux; },
         false,
         {{kPolygon, blue, blue}}},
        {"unit flux",
         [](DefineNode& n) { n.hydraulicType = HydraulicBoundaryType::UnitFlux; },
         false,
         {{kPolygon, green, green}}},
        {"head and temperature",
         [](DefineNode& n) {
             n.hydraulicType = HydraulicBoundaryType::HeadNoOutflow;
             // Both symbols share one position: the temperature triangle is drawn second and
             // filled white in this combination.
             n.thermalType = ThermalBoundaryType::Temperature;
         },
         false,
         {{kEllipse, red, red}, {kPolygon, magenta, white}}},
        {"temperature, monochrome",
         [](DefineNode& n) { n.thermalType = ThermalBoundaryType::Temperature; },
         true,
         {{kPolygon, black, white}}},
        {"gas concentration",
         [](DefineNode& n) { n.gasType = GasBoundaryType::Concentration; },
         false,
         {{kEllipse, cyan, cyan}}},
        {"gas flux",
         [](DefineNode& n) { n.gasType = GasBoundaryType::UnitFlux; },
         false,
         {{kPolygon, cyan, cyan}}},
        {"gas flux, monochrome",
         [](DefineNode& n) { n.gasType = GasBoundaryType::TotalFlux; },
         true,
         {{kPolygon, black, black}}},
        {"initial temperature",
         [](DefineNode& n) { n.initialType = InitialConditionType::Temperature; },
         false,
         {{kRect, red, white}, {kRect, black, black}}},
        {"initial gas concentration",
         [](DefineNode& n) { n.gasInitialType = 1; },
         false,
         {{kLine, blue, 0}, {kLine, blue, 0}, {kRect, black, black}}},
        {"initial temperature, monochrome",
         [](DefineNode& n) { n.initialType = InitialConditionType::Temperature; },
         true,
         {{kRect, black, white}, {kRect, black, black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the table makes the new node number 1 again and drops the conditions of the
        // previous row.
        Model().nodes.SetCount(0);
        c.set(NodeNo(AddNodeAt(1000, 500)));
        ShowOnly({ViewOption::Nodes, ViewOption::BoundaryConditions, ViewOption::InitialConditions});
        const std::vector<DrawCall> shapes = Only(Draw(c.monochrome), {kRect, kEllipse, kPolygon, kLine});
        // An assertion that stops the test, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(shapes.size(), c.shapes.size());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "shape " << i);
            EXPECT_EQ(shapes[i].kind, c.shapes[i].kind);
            EXPECT_EQ(shapes[i].pen.colour, c.shapes[i].pen);
            // Lines are compared by kind and pen only.
            if (shapes[i].kind != kLine) {
                EXPECT_EQ(shapes[i].brush.style, BrushStyle::Solid);
                EXPECT_EQ(shapes[i].brush.colour, c.shapes[i].brush);
            }
        }
    }
}

TEST_F(ModelDrawing, SymbolsHaveTheSymbolSizeAroundTheNode) {
    // Zoom 1: S = 7, H = 3. Page y grows upwards, so the up triangle's tip is above the node.
    DefineNode& node = NodeNo(AddNodeAt(1000, 500));
    ShowOnly({ViewOption::Nodes, ViewOption::BoundaryConditions, ViewOption::InitialConditions});
    // Draws afresh on each call, so a change to the node shows at the next call. Index 0 of the
    // result is the shape drawn first.
    const auto first = [&]() {
        return Only(Draw(), {DrawCallKind::Rectangle, DrawCallKind::Ellipse, DrawCallKind::Polygon});
    };
    // The plain square reaches H = 3 to each side: 997 to 1003.
    EXPECT_EQ(first()[0].points, (std::vector<PagePoint>{{997, 497}, {1003, 503}})) << "plain node";
    node.hydraulicType = HydraulicBoundaryType::TotalFlux;
    // The boundary symbols reach S = 7 to each side, so this triangle spans 993 to 1007 with its
    // tip at y = 507.
    EXPECT_EQ(first()[0].points, (std::vector<PagePoint>{{993, 493}, {1000, 507}, {1007, 493}}))
        << "up triangle";
    node.hydraulicType = HydraulicBoundaryType::None;
    node.thermalType = ThermalBoundaryType::Temperature;
    EXPECT_EQ(first()[0].points, (std::vector<PagePoint>{{1000, 493}, {993, 507}, {1007, 507}}))
        << "down triangle";
    node.thermalType = ThermalBoundaryType::None;
    node.hydraulicType = HydraulicBoundaryType::Head;
    EXPECT_EQ(first()[0].points, (std::vector<PagePoint>{{993, 493}, {1007, 507}})) << "head circle";
    // The head type stays set, so the single shape shows that the climate data set takes
    // precedence.
    node.climateDataSet = 1;
    EXPECT_EQ(first().size(), 1u) << "a climate node shows nothing but its triangle";
    EXPECT_EQ(first()[0].points, (std::vector<PagePoint>{{993, 493}, {1000, 507}, {1007, 493}}))
        << "a climate node's up triangle replaces the head circle";
    node.climateDataSet = 0;
    node.initialType = InitialConditionType::Temperature;
    // The node is still a head node, but the square is drawn first and so comes out at index 0. It
    // reaches S + H = 10 to each side, past the circle's 7, and so stays visible around it.
    EXPECT_EQ(first()[0].points, (std::vector<PagePoint>{{990, 490}, {1010, 510}})) << "initial temperature";

    // In a density-dependent run a head that carries a concentration grows by S / 4 rounded (2) and has
    // a thin black outline (T = 1).
    node.initialType = InitialConditionType::None;
    node.concentration = 0.5f;
    Model().analysis.analysisType = kDensityDependentAnalysis;
    const DrawCall dense = first()[0];
    // 7 / 4 = 1.75 rounds to 2, so the circle reaches 7 + 2 = 9 to each side: 991 to 1009.
    EXPECT_EQ(dense.points, (std::vector<PagePoint>{{991, 491}, {1009, 509}}));
    EXPECT_EQ(dense.pen.colour, C(kColourBlack));
    EXPECT_EQ(dense.brush.colour, C(kColourRed));
    node.concentration = 0.0f;
    // The run is still density-dependent, so it is the zero concentration that brings back the
    // normal size.
    EXPECT_EQ(first()[0].points, (std::vector<PagePoint>{{993, 493}, {1007, 507}})) << "no concentration";
}

// A square element of four nodes with a hydraulic edge condition on its lower side.
class ModelDrawingSquare : public ModelDrawing {
protected:
    // Builds a square of 400 units a side with nodes 1-4 counter-clockwise from the lower left.
    // The edge rows have to be made by AddElementEdges before FindEdge can locate the lower side.
    // The four nodes get a head and an initial temperature, so both kinds of symbol can appear
    // when their layers are on.
    void SetUp() override {
        ModelDrawing::SetUp();
        for (PagePoint p :
             {PagePoint{1000, 500}, PagePoint{1400, 500}, PagePoint{1400, 900}, PagePoint{1000, 900}})
            AddNodeAt(p.x, p.y);
        SetMaterial(1, 1, pellora::PaletteRgb(10, 20, 30));
        AddElement({1, 2, 3, 4});
        ASSERT_EQ(AddElementEdges(1, 0), 0);
        std::size_t row = 0;
        ASSERT_EQ(FindEdge(1, 2, &row), 1);
        Model().edges[row].hasWaterFlux = 1;
        for (std::int32_t n = 1; n <= 4; ++n) {
            NodeNo(n).hydraulicType = HydraulicBoundaryType::Head;
            NodeNo(n).initialType = InitialConditionType::Temperature;
        }
    }
    // Matches the end points in the given order; a line drawn from b to a does not count.
    static bool HasLineFromTo(const std::vector<DrawCall>& calls, PagePoint a, PagePoint b,
                              pellora::ColourRef colour) {
        for (const DrawCall& c : Only(calls, {DrawCallKind::Line}))
            if (c.points[0] == a && c.points[1] == b && c.pen.colour == colour) return true;
        return false;
    }
};

TEST_F(ModelDrawingSquare, NodesOffHidesNodeSymbolsButNotBoundaryEdgesOrNumbers) {
    ShowOnly({ViewOption::BoundaryConditions, ViewOption::InitialConditions, ViewOption::NodeNumbers});
    std::vector<DrawCall> calls = Draw();
    // The head circles and the initial squares are absent although their layers are on, because
    // the node layer is off.
    EXPECT_TRUE(Only(calls, {DrawCallKind::Rectangle, DrawCallKind::Ellipse, DrawCallKind::Polygon}).empty());
    EXPECT_TRUE(HasLineFromTo(calls, {1000, 500}, {1400, 500}, C(kColourDarkGreen))) << "the boundary edge";
    EXPECT_EQ(Texts(calls), (std::vector<std::string>{"1", "2", "3", "4"}));

    // The category filter brings the symbols back while the node layer stays off: four circles for
    // the heads and four squares for the initial temperatures.
    NodeCategoryFilter() = kAllNodeCategories;
    calls = Draw();
    EXPECT_EQ(Only(calls, {DrawCallKind::Ellipse}).size(), 4u) << "the filter shows the symbols again";
    EXPECT_EQ(Only(calls, {DrawCallKind::Rectangle}).size(), 4u);
}

// The element's own colour needs a material slot that is in use and has a conductivity function.
// Other material numbers fall back to light grey, including 7, which lies beyond the table, while
// 0 means no material and draws no fill.
TEST_F(ModelDrawingSquare, ElementsAreFilledWithTheirMaterialOrLightGrey) {
    const pellora::ColourRef own = pellora::PaletteRgb(10, 20, 30), grey = C(kColourLightGrey);
    struct Case {
        const char* what;
        std::uint8_t material;
        std::uint8_t conductivity;
        std::uint8_t materialNumber;
        // The number of polygons expected, 0 or 1.
        int fills;
        pellora::ColourRef colour;
    } cases[] = {
        {"a material with a conductivity function", 1, 1, 1, 1, own},
        {"a material without a conductivity function", 1, 0, 1, 1, grey},
        {"a material slot without a material", 1, 1, 0, 1, grey},
        {"a material number beyond the table", 7, 1, 1, 1, grey},
        {"no material", 0, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ElementNo(1).material = c.material;
        // Material numbers start at 1 and the table at 0, so material 1 is materials[0].
        Model().materials[0].conductivityFunction = c.conductivity;
        Model().materials[0].number = c.materialNumber;
        ShowOnly({ViewOption::MaterialColours});
        const std::vector<DrawCall> fills = Only(Draw(), {DrawCallKind::Polygon});
        ASSERT_EQ(static_cast<int>(fills.size()), c.fills);
        // No polygon was recorded, so fills[0] below would not exist.
        if (c.fills == 0) continue;
        EXPECT_EQ(fills[0].brush.colour, c.colour);
        // The fill has no outline of its own; outlines are a separate layer.
        EXPECT_EQ(fills[0].pen.style, PenStyle::Null);
        // Four corners and the first one repeated.
        EXPECT_EQ(fills[0].points.size(), 5u) << "the outline is closed";
    }
}

TEST_F(ModelDrawingSquare, OutlinesGoThroughMidSideNodesAndSkipElementsOfTwoCorners) {
    const std::int32_t mid = AddNodeAt(1200, 480);
    // Entry 4 follows the four corners and holds the mid-side node of the side from corner 1 to
    // corner 2, so the outline runs 1, 5, 2, 3, 4 and back to 1.
    ElementNo(1).nodes[4] = mid;
    // This becomes element 2, with too few corners to enclose an area, and the triangle becomes
    // element 3.
    AddElement({1, 2});
    AddElement({1, 2, 3});
    ShowOnly({ViewOption::Elements, ViewOption::MaterialColours});
    const std::vector<DrawCall> calls = Draw();
    const std::vector<DrawCall> outlines = Only(calls, {DrawCallKind::Polyline});
    ASSERT_EQ(outlines.size(), 2u) << "the two-corner element is not drawn";
    EXPECT_EQ(outlines[0].points,
              (std::vector<PagePoint>{
                  {1000, 500}, {1200, 480}, {1400, 500}, {1400, 900}, {1000, 900}, {1000, 500}}));
    EXPECT_EQ(outlines[1].points,
              (std::vector<PagePoint>{{1000, 500}, {1400, 500}, {1400, 900}, {1000, 500}}));
    EXPECT_EQ(Only(calls, {DrawCallKind::Polygon}).size(), 2u) << "the triangle is filled too";

    ElementNo(3).reserved = 2;  // made by a cover layer: outlined only with cover detail
    // Of the two outlines only the square's is left while cover detail is off.
    EXPECT_EQ(Only(Draw(), {DrawCallKind::Polyline}).size(), 1u);
    SetView(ViewOption::CoverDetail, 1);
    EXPECT_EQ(Only(Draw(), {DrawCallKind::Polyline}).size(), 2u);
}

// Element numbers alone draw nothing. They need outlines or fills switched on, or the Element
// Information tool as the current mode.
TEST_F(ModelDrawingSquare, ElementNumbersNeedAnElementLayerOrTheElementInformationTool) {
    AddElement({1, 2, 3});
    struct Case {
        const char* what;
        std::vector<ViewOption> options;
        InteractionMode mode;
        std::vector<std::string> numbers;
    } cases[] = {
        {"numbers alone", {ViewOption::ElementNumbers}, InteractionMode::Idle, {}},
        {"with the Element Information tool",
         {ViewOption::ElementNumbers},
         InteractionMode::ViewElementInfo,
         {"1", "2"}},
        {"with outlines",
         {ViewOption::ElementNumbers, ViewOption::Elements},
         InteractionMode::Idle,
         {"1", "2"}},
        {"with fills",
         {ViewOption::ElementNumbers, ViewOption::MaterialColours},
         InteractionMode::Idle,
         {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowOnly({});
        for (ViewOption option : c.options) SetView(option, 1);
        // Set for every row, since the mode is shared; the last row leaves it Idle for the checks
        // after the loop.
        ViewInteraction().currentMode = c.mode;
        EXPECT_EQ(Texts(Draw()), c.numbers);
    }
    // The number is centred on the centroid (1200, 700): moved down by half the font height.
    ShowOnly({ViewOption::ElementNumbers, ViewOption::Elements});
    // With step 2 the number 1 drops out, leaving the text of element 2.
    SetView(ViewOption::ElementNumberStep, 2);
    const std::vector<DrawCall> texts = Only(Draw(), {DrawCallKind::Text});
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "2");
    EXPECT_EQ(texts[0].textAlign, pellora::kTextAlignCentre | pellora::kTextAlignBottom);
    EXPECT_EQ(texts[0].colour, C(kColourBlue));
    float cx = 0, cy = 0;
    ElementCentroid(2, cx, cy);
    const PagePoint c = WorldToPage(cx, cy, 1);
    // Bottom-aligned text stands above its point, and page y grows upwards, so taking half the
    // height off y centres it. The absolute value is needed because a font height can be negative.
    EXPECT_EQ(texts[0].points[0], (PagePoint{c.x, c.y - std::abs(texts[0].font.height) / 2}));
}

// Works through the looks of a side by changing the same square step by step, so each check
// depends on the flags left by the ones before it.
TEST_F(ModelDrawingSquare, SidesShowTheirConditionsMaterialBoundariesAndInfinity) {
    const PagePoint n1{1000, 500}, n2{1400, 500}, n3{1400, 900}, n4{1000, 900};
    std::size_t bottom = 0;
    ASSERT_EQ(FindEdge(1, 2, &bottom), 1);
    ShowOnly({ViewOption::BoundaryConditions});
    std::vector<DrawCall> calls = Draw();
    ASSERT_TRUE(HasLineFromTo(calls, n1, n2, C(kColourDarkGreen)));
    EXPECT_EQ(Only(calls, {DrawCallKind::Line})[0].pen.width, 5) << "thick: L at zoom 1";

    // With the water flag cleared and the gas flag set, the side changes from dark green to cyan.
    Model().edges[bottom].hasWaterFlux = 0;
    Model().edges[bottom].hasGasFlux = 1;
    EXPECT_TRUE(HasLineFromTo(Draw(), n1, n2, C(kColourCyan))) << "a gas edge condition only";
    // Both end nodes carry a climate data set; the side turns magenta although its gas flag is
    // still set.
    NodeNo(1).climateDataSet = NodeNo(2).climateDataSet = 1;
    EXPECT_TRUE(HasLineFromTo(Draw(), n1, n2, C(kColourMagenta))) << "a climate side";
    // On a monochrome context the same side is black.
    EXPECT_TRUE(HasLineFromTo(Draw(true), n1, n2, C(kColourBlack))) << "monochrome";

    ShowOnly({ViewOption::MaterialBoundaries});
    calls = Only(Draw(), {DrawCallKind::Line});
    // With no neighbour on any side, all four sides count as material boundaries.
    EXPECT_EQ(calls.size(), 4u) << "every side of a lone element lies on the outer boundary";
    for (const DrawCall& c : calls) EXPECT_EQ(c.pen, (Pen{PenStyle::Solid, 5, C(kColourBlack)}));

    // Infinite in x: the side from corner 4 to corner 1 is drawn as a dashed band of P = 5 lines.
    ShowOnly({ViewOption::InfiniteSymbols});
    ElementNo(1).xInfinity = InfinityDirection::Positive;
    calls = Only(Draw(), {DrawCallKind::Line});
    // The number of lines matches the band size of 5 at zoom 1.
    ASSERT_EQ(calls.size(), 5u);
    for (const DrawCall& c : calls) {
        EXPECT_EQ(c.pen.style, PenStyle::Dash);
        EXPECT_EQ(c.pen.colour, C(kColourBlack));
        EXPECT_EQ(c.points[0].x, c.points[1].x) << "the band runs along the side from corner 4 to corner 1";
        // The lines lie next to each other, so each may be a few units off the side itself at x =
        // 1000.
        EXPECT_NEAR(c.points[0].x, n4.x, 3);
    }
    ElementNo(1).yInfinity = InfinityDirection::Negative;  // both: the side from corner 1 to 2 too
    // Two bands of five lines each.
    EXPECT_EQ(Only(Draw(), {DrawCallKind::Line}).size(), 10u);
    const std::vector<DrawCall> hatch = Only(Draw(), {DrawCallKind::Polygon});
    // An element infinite in both directions also gets one cross-hatched fill in light grey.
    ASSERT_EQ(hatch.size(), 1u);
    EXPECT_EQ(hatch[0].brush,
              (Brush{BrushStyle::Hatched, pellora::PaletteRgb(192, 192, 192), HatchStyle::Cross}));
    (void)n3;
}

// The clip decides what is drawn, not what is computed: a node left out still gets its page
// position, and its entry in the drawn flags is 0.
TEST_F(ModelDrawingSquare, NodesAwayFromTheClipAreLeftOutButKeepTheirPositions) {
    // Node 5 belongs to no element and lies far outside the clip used below.
    const std::int32_t far = AddNodeAt(5000, 5000);
    ShowOnly({ViewOption::Nodes});
    const std::vector<DrawCall> calls = Draw(false, pellora::PageRect{900, 400, 1500, 1000});
    // Initial conditions are off, so these are the plain squares of the four corner nodes.
    EXPECT_EQ(Only(calls, {DrawCallKind::Rectangle}).size(), 4u);
    ASSERT_EQ(DrawnNodeFlags().size(), 5u);
    // The flags are indexed by node number minus 1, so entry 4 is node 5.
    EXPECT_EQ(DrawnNodeFlags()[4], 0);
    EXPECT_EQ(DrawnNodeFlags()[0], 1);
    EXPECT_EQ(NodeNo(far).pagePosition[0], 5000);
    EXPECT_EQ(NodeNo(far).pagePosition[1], 5000);
    // The element drawing leaves out elements whose corners and box lie outside the clip.
    ShowOnly({ViewOption::Elements});
    EXPECT_TRUE(
        Only(Draw(false, pellora::PageRect{3000, 3000, 4000, 4000}), {DrawCallKind::Polyline}).empty());
    // No corner of the square falls into this clip, which runs from x 1100 to 1200 and y 600 to
    // 700. Testing the corners alone would lose the element; its box from 1000 to 1400 keeps it.
    EXPECT_EQ(Only(Draw(false, pellora::PageRect{1100, 600, 1200, 700}), {DrawCallKind::Polyline}).size(), 1u)
        << "a clip inside the element meets its box";
}

TEST_F(ModelDrawingSquare, AFarNodeIsHeldAtTheCoordinateLimitAndTheRestIsDrawn) {
    // A coordinate as large as a file holds: its page position must not wrap, nor the boxes around it.
    NodeNo(3).x = 3.4e38f;
    // The opposite sign to x, so that the upper and the lower limit are both reached.
    NodeNo(3).y = -3.4e38f;
    ShowOnly({ViewOption::Elements, ViewOption::BoundaryConditions, ViewOption::Nodes});
    const std::vector<DrawCall> calls = Draw();
    EXPECT_EQ(NodeNo(3).pagePosition[0], kPageCoordinateLimit);
    EXPECT_EQ(NodeNo(3).pagePosition[1], -kPageCoordinateLimit);
    // The lower side does not use node 3 and must come out as usual.
    EXPECT_TRUE(HasLineFromTo(calls, {1000, 500}, {1400, 500}, C(kColourDarkGreen))) << "the boundary edge";
}

// The picked corners are joined in list order and the last is joined back to the first, except
// while DrawMultipleElements is the current mode.
TEST_F(ModelDrawingSquare, MeshToolOutlinesJoinThePickedCornersInRed) {
    ShowOnly({});
    ModelDrawingOverlays& tools = TheModelDrawingOverlays();
    // The 0 ends the list, so node 4 after it is ignored and the sides are 1-2, 2-3 and 3-1.
    tools.pickedCornerNodes = {1, 2, 3, 0, 4};
    // Sides count from 1, so side 2 runs from node 2 to node 3 and is lines[1] below, 4 units wide
    // instead of 1.
    tools.highlightedRegionSide = 2;
    std::vector<DrawCall> lines = Only(Draw(), {DrawCallKind::Line});
    ASSERT_EQ(lines.size(), 3u) << "the list ends at the first 0 and is joined back";
    // The closing side, from node 3 back to node 1.
    EXPECT_EQ(lines[2].points, (std::vector<PagePoint>{{1400, 900}, {1000, 500}}));
    EXPECT_EQ(lines[0].pen, (Pen{PenStyle::Solid, 1, C(kColourRed)}));
    EXPECT_EQ(lines[1].pen, (Pen{PenStyle::Solid, 4, C(kColourRed)})) << "the highlighted side";
    ViewInteraction().currentMode = InteractionMode::DrawMultipleElements;
    EXPECT_EQ(Only(Draw(), {DrawCallKind::Line}).size(), 2u) << "not joined back";
    // The table has four nodes, so the sides 1-77 and 77-3 are skipped and the closing side 3-1
    // remains.
    tools.pickedCornerNodes = {1, 77, 3};
    // Back to a mode that draws the closing side, without which no line would be left.
    ViewInteraction().currentMode = InteractionMode::Idle;
    EXPECT_EQ(Only(Draw(), {DrawCallKind::Line}).size(), 1u)
        << "sides with a node outside the table are skipped";
}

// A flux segment gives two calls, a dashed line and an arrowhead whose first point is the
// segment's second end. The pole gives three calls, the first of them a circle.
TEST_F(ModelDrawingSquare, FluxSectionsAreDashedWithAnArrowheadAndThePoleIsMarked) {
    FluxSectionTable& sections = Model().fluxSections;
    sections.SetCount(1);
    sections[0] = FluxSection{};
    sections[0].number = 1;
    sections[0].segmentCount = 1;
    // The block holds exactly one segment, which the count of 5 further down relies on.
    ASSERT_TRUE(AllocateRecordBlock(sections[0].segments, 1));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Segments are stored in model coordinates, so the view points are converted first.
    World(1200, 400, x1, y1);
    World(1200, 1000, x2, y2);
    sections[0].segments[0] = FluxSegment{static_cast<float>(x1), static_cast<float>(y1),
                                          static_cast<float>(x2), static_cast<float>(y2)};
    ShowOnly({ViewOption::FluxSections});
    std::vector<DrawCall> calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, DrawCallKind::Line);
    EXPECT_EQ(calls[0].pen, DrawingPens[kPenDashedBlue]);
    EXPECT_EQ(calls[1].kind, DrawCallKind::Polygon);
    EXPECT_EQ(calls[1].points[0], (PagePoint{1200, 1000})) << "the tip at the second end";
    EXPECT_EQ(calls[1].pen, DrawingPens[kPenBlue]);
    EXPECT_EQ(Draw(true)[0].pen, DrawingPens[kPenDashedBlack]);
    sections[0].segmentCount = 5;  // more than the block holds
    // Still one line and one arrowhead: drawing stops at the size of the block, whatever the count
    // says.
    EXPECT_EQ(Draw().size(), 2u);
    // The segment at x = 1200 lies wholly outside this clip.
    EXPECT_TRUE(Draw(false, pellora::PageRect{3000, 3000, 4000, 4000}).empty());

    ShowOnly({ViewOption::InfiniteSymbols});
    // The layer is on, but the pole count is 0 and no element is infinite.
    EXPECT_TRUE(Draw().empty()) << "no pole";
    Model().pole.poleCount = 1;
    World(1200, 700, x1, y1);
    Model().pole.x = static_cast<float>(x1);
    Model().pole.y = static_cast<float>(y1);
    calls = Draw();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, DrawCallKind::Ellipse);
    // The circle's box is the centre (1200, 700) moved by 25 each way, with the larger y first.
    EXPECT_EQ(calls[0].points, (std::vector<PagePoint>{{1175, 725}, {1225, 675}})) << "radius 25 at zoom 1";
}

TEST_F(ModelDrawingSquare, AMetafilePassIsClippedAndNothingIsDrawnBeforeTheModelExists) {
    ShowOnly({ViewOption::Nodes, ViewOption::Elements});
    // Makes the drawing clip its output to the rectangle it is given, here one that holds the
    // whole square.
    TheDrawingState().toMetafile = 1;
    const pellora::PageRect clip{900, 400, 1500, 1000};
    std::vector<DrawCall> calls = Draw(false, clip);
    ASSERT_FALSE(calls.empty());
    for (const DrawCall& c : calls) {
        // Checked call by call, so drawing outside the clipped part of the pass would show.
        EXPECT_TRUE(c.clipped);
        EXPECT_EQ(c.clip, clip);
    }
    TheDrawingState().toMetafile = 0;
    // With the model marked as not allocated nothing is drawn, although nodes and elements are
    // still in the tables.
    Model().allocated = 0;
    EXPECT_TRUE(Draw().empty());
    // Put back before TearDown runs on the same model.
    Model().allocated = 1;
}

}  // namespace
