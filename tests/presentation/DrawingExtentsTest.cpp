// Where the results picture lies, and its DXF form: which view items count for the extents and with
// what margin, and the DXF file of a small mesh read back by the tests' reader (its one layer, its
// header, its sizes from the extents and the entities of each layer).

// The test models first: their builders use words that Qt's headers take as keywords.
#include "presentation/PresentationTestSupport.h"

#include <cmath>
#include <string>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "presentation/DrawingExtents.h"
#include "presentation/ResultsDxf.h"
#include "support/DxfReader.h"

using namespace pellora::test;

namespace {

// Checks which switched-on items of the results view contribute to the drawing extents, and that
// the DXF text written for the same view agrees with them. The fixture puts a unit square mesh
// into the global results model, clears the view flags and sketch objects, and each test then
// switches on items and adds data before asking for the box. The DXF fixture derives from it,
// writes the picture into memory and reads it back as header values and entities. Because the
// model and the sketch objects are global, a test's changes last until the reset in set-up or
// tear-down.
class DrawingExtents : public ContourModelTest {
protected:
    // The base set-up runs first, so the flags, the sketch objects and the mesh are set on top of
    // what it prepares.
    void SetUp() override {
        ContourModelTest::SetUp();
        TheResultsModel().view = ContourViewFlags{};
        ResetSketchObjects(TheSketchObjects());
        UnitSquare(1.0f, 0.0f);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        PageToWorld(0, 0, x0, y0, 0);
        PageToWorld(20, 20, x1, y1, 0);
        // The margin is measured rather than written down: it is the world distance covered by 20
        // page units under the current page mapping. The absolute value keeps it positive even
        // where a page axis runs against the world axis.
        mx = static_cast<float>(std::fabs(x1 - x0));
        my = static_cast<float>(std::fabs(y1 - y0));
    }
    void TearDown() override {
        ResetSketchObjects(TheSketchObjects());
        ContourModelTest::TearDown();
    }
    static void Show(ContourViewFlag flag) { TheResultsModel().view[flag] = 1; }
    // Appends one contour level holding a single segment. The assertion returns only from this
    // helper, so after a failed allocation the test goes on with the list unchanged.
    static void AddLevel(ContourLineList& list, float x1, float y1, float x2, float y2) {
        pellora::RecordTable<ContourSegment> level;
        ASSERT_TRUE(ReallocGlobalArray(level, 1));
        level[0] = ContourSegment{x1, y1, x2, y2, 0};
        list.push_back(std::move(level));
    }
    // Takes the box without its margin and widens it here by mx and my on both sides; corners are
    // ordered low x, low y, high x, high y.
    void ExpectBox(float x1, float y1, float x2, float y2, bool margin = true) {
        // The odd start value makes a corner that was never written show up as a wrong number.
        float box[4] = {-7, -7, -7, -7};
        ASSERT_EQ(ComputeDrawingExtents(box), 1);
        const float ex = margin ? mx : 0.0f, ey = margin ? my : 0.0f;
        EXPECT_NEAR(box[0], x1 - ex, 1e-4);
        EXPECT_NEAR(box[1], y1 - ey, 1e-4);
        EXPECT_NEAR(box[2], x2 + ex, 1e-4);
        EXPECT_NEAR(box[3], y2 + ey, 1e-4);
    }
    float mx = 0, my = 0;
};

// Besides the result 0, the caller's box must stay untouched, which the -7 values reveal.
TEST_F(DrawingExtents, NothingShownCountsNothingAndLeavesTheBox) {
    EXPECT_EQ(HasDrawableContent(), 0);
    float box[4] = {-7, -7, -7, -7};
    EXPECT_EQ(ComputeDrawingExtents(box), 0);
    EXPECT_EQ(box[0], -7.0f);
    EXPECT_EQ(box[3], -7.0f);
    // A switch whose data is missing counts as nothing too.
    Show(kShowContourLines);
    Show(kShowPictures);  // the list holds only the objects layer
    Show(kShowFluxSections);
    EXPECT_EQ(HasDrawableContent(), 0);
    EXPECT_EQ(ComputeDrawingExtents(box), 0);
}

TEST_F(DrawingExtents, TheMeshGivesTheBoxWithAMarginOfTwentyPageUnits) {
    // With a zero margin the box check below could not tell a widened box from a bare one.
    EXPECT_GT(mx, 0.0f);
    Show(kShowElements);  // the nodes of the mesh count without the node switch
    EXPECT_EQ(HasDrawableContent(), 1);
    ExpectBox(0, 0, 1, 1);
}

TEST_F(DrawingExtents, OnlyBoundaryConditionsCountOnlyNodesWithAHydraulicType) {
    TheResultsModel().nodes[0].hydraulicType = 1;  // the node at (1, 1)
    Show(kShowBoundaryConditions);
    EXPECT_EQ(HasDrawableContent(), 1);
    // The one counted node gives a box without size, so only the margin gives it an area: from 1 -
    // mx to 1 + mx across.
    ExpectBox(1, 1, 1, 1);
}

// All three are switched on together and then taken away in order of precedence. Were they merged
// instead, the first box would run from -5 to 11 in x rather than from 0 to 1.
TEST_F(DrawingExtents, TheMeshExcludesContourLinesAndContourLinesExcludeIsolines) {
    ResultsModel& m = TheResultsModel();
    AddLevel(m.contourLines, 10, 10, 11, 12);
    AddLevel(m.stepIsolines, -5, -5, -4, -4);
    Show(kShowNodes);
    Show(kShowContourLines);
    Show(kShowIsoline);
    ExpectBox(0, 0, 1, 1);
    m.view[kShowNodes] = 0;
    ExpectBox(10, 10, 11, 12);
    m.view[kShowContourLines] = 0;
    ExpectBox(-5, -5, -4, -4);
}

TEST_F(DrawingExtents, PicturesCountWithTheirExactCornersAndTheLayerEntryNotAtAll) {
    Show(kShowNodes);
    Show(kShowPictures);
    PictureNode picture;
    picture.kind = PictureKind::Bitmap;
    // The corners are given in reverse, so the extents must sort them: the picture covers 5 to 6
    // in x and 5 to 7 in y.
    picture.x1 = 6;
    picture.y1 = 7;
    picture.x2 = 5;
    picture.y2 = 5;
    TheSketchObjects().pictures.push_back(picture);
    float box[4];
    ASSERT_EQ(ComputeDrawingExtents(box), 1);
    // The low corner comes from the nodes and has the margin; the high corner comes from the
    // picture and has none.
    EXPECT_NEAR(box[0], 0 - mx, 1e-4);
    EXPECT_NEAR(box[1], 0 - my, 1e-4);
    EXPECT_FLOAT_EQ(box[2], 6.0f);
    EXPECT_FLOAT_EQ(box[3], 7.0f);
}

TEST_F(DrawingExtents, AFluxSectionCountsWithItsSegmentsAndDrawnLabelBoxes) {
    ResultsModel& m = TheResultsModel();
    ASSERT_TRUE(ReallocGlobalArray(m.fluxSections, 1));
    m.fluxSections[0] = ContourFluxSection{1, 1, 0.0f, 0.0f};
    pellora::RecordTable<ContourFluxSegment> segments;
    ASSERT_TRUE(ReallocGlobalArray(segments, 1));
    segments[0] = ContourFluxSegment{2, 3, 4, 3, 3, 3, 0, 0, 0, 0, 1};  // label never drawn
    m.fluxSegments.push_back(std::move(segments));
    Show(kShowFluxSections);
    EXPECT_EQ(HasDrawableContent(), 1);
    // The label box is still all zeros and must be skipped; counted, it would pull the low corner
    // to (0, 0).
    ExpectBox(2, 3, 4, 3);
    m.fluxSegments[0][0].boxX1 = 2.5;
    m.fluxSegments[0][0].boxY1 = 2.0;
    m.fluxSegments[0][0].boxX2 = 3.5;
    m.fluxSegments[0][0].boxY2 = 4.0;
    // The segment still sets x from 2 to 4, while the label box, narrower but taller, now sets y
    // from 2 to 4.
    ExpectBox(2, 2, 4, 4);
}

TEST_F(DrawingExtents, FlowPathsInUseCountWithEverySegmentAndTheMargin) {
    ResultsModel& m = TheResultsModel();
    FlowPath freeRecord;  // a free record keeps nothing that counts
    freeRecord.segments.push_back(FlowPathSegment{-50, -50, 50, 50, 0, 1});
    m.flowPathTraces.push_back(freeRecord);
    FlowPath untraced;  // in use, but not traced at this step
    untraced.number = 2;
    m.flowPathTraces.push_back(untraced);
    Show(kShowFlowPaths);
    // Neither record counts: the first has segments but no number, the second a number but no
    // segments.
    EXPECT_EQ(HasDrawableContent(), 0);
    FlowPath path;
    path.number = 3;
    path.segments.push_back(FlowPathSegment{-3, 0.5, 2, 0.75, 1, 1});
    path.segments.push_back(FlowPathSegment{2, 0.75, 5, 2, 0, 0});  // not drawn at this step
    m.flowPathTraces.push_back(path);
    EXPECT_EQ(HasDrawableContent(), 1);
    // The high corner (5, 2) comes from the segment that is not drawn, so the box does not depend
    // on which pieces are visible at this step.
    ExpectBox(-3, 0.5, 5, 2);
    // With contour lines in place of the mesh, the path's ends still count.
    AddLevel(m.contourLines, 0, 0, 1, 1);
    Show(kShowContourLines);
    // Here the two boxes are merged: y starts at 0 because of the contour line, the other three
    // sides come from the path.
    ExpectBox(-3, 0, 5, 2);
    m.view[kShowFlowPaths] = 0;
    ExpectBox(0, 0, 1, 1);
}

TEST_F(DrawingExtents, SketchObjectsCountWithTheirWholeCircles) {
    SketchCircle circle;
    circle.owner = ObjectOwner::Define;
    circle.number = 1;
    circle.cx = 3;
    circle.cy = 3;
    circle.px = 4;
    circle.py = 3;
    TheSketchObjects().circles.push_back(circle);
    Show(kShowSketchObjects);
    EXPECT_EQ(HasDrawableContent(), 1);
    // Centre (3, 3) and rim point (4, 3) give radius 1, hence 2 to 4 both ways; the two points
    // alone would give only 3 to 4 by 3 to 3.
    ExpectBox(2, 2, 4, 4);
}

// The DXF form of the picture.
class ResultsDxfFile : public DrawingExtents {
protected:
    // Every DXF test goes through here, so each file also gets the general checks on faults,
    // layers and required group codes. They are non-fatal because a fatal assertion cannot be used
    // in a function that returns a value.
    static DxfFile Write() {
        DxfOutput out;
        WriteResultsDxf(&out);
        DxfFile file = ReadDxf(out.Text());
        EXPECT_TRUE(file.faults.empty()) << ::testing::PrintToString(file.faults);
        for (const DxfEntity& e : file.entities) {
            EXPECT_EQ(e.Value(8), e.kind == "SEQEND" ? "0" : "L1") << e.kind;  // the end of a polyline is no entity of its own
            const auto required = RequiredCodes().find(e.kind);
            // Kinds without an entry in the table have only their layer checked.
            if (required == RequiredCodes().end()) continue;
            for (int code : required->second) EXPECT_TRUE(e.Codes().count(code)) << e.kind << " lacks " << code;
        }
        return file;
    }
    // Returns the numbers of a header variable in file order, x before y. A variable that is
    // absent makes at() throw, which fails the test.
    static std::vector<double> Point(const DxfFile& f, const std::string& variable) {
        std::vector<double> values;
        for (const Group& g : f.header.at(variable)) values.push_back(std::atof(g.value.c_str()));
        return values;
    }
    static int Count(const DxfFile& f, const std::string& kind) {
        int n = 0;
        for (const DxfEntity& e : f.entities) n += e.kind == kind;
        return n;
    }
};

TEST_F(ResultsDxfFile, AMeshWithNodeNumbersHasOneLayerTheVersionAndTheExtents) {
    Show(kShowNodes);
    Show(kShowNodeNumbers);
    Show(kShowElements);
    float box[4];
    // Computed from the same view as the file, so both must give the same corners.
    ASSERT_EQ(ComputeDrawingExtents(box), 1);
    const DxfFile f = Write();
    EXPECT_EQ(f.layers, std::vector<std::string>{"L1"});
    ASSERT_TRUE(f.header.count("$ACADVER"));
    EXPECT_EQ(f.header.at("$ACADVER")[0].value, "AC1009");
    const std::vector<double> low = Point(f, "$EXTMIN"), high = Point(f, "$EXTMAX");
    ASSERT_GE(low.size(), 2u);
    ASSERT_GE(high.size(), 2u);
    EXPECT_NEAR(low[0], box[0], 1e-4);
    EXPECT_NEAR(low[1], box[1], 1e-4);
    EXPECT_NEAR(high[0], box[2], 1e-4);
    EXPECT_NEAR(high[1], box[3], 1e-4);
    EXPECT_GT(high[0], 1.0);  // the node numbers widen the box beyond the margin's right side
    EXPECT_EQ(Count(f, "POLYLINE"), 1);  // the element
    EXPECT_EQ(Count(f, "SOLID"), 4);  // each node's square, its outline of the same colour
    // The numbers: the smallest text is 1 % of the mean dimension of the drawing.
    const ResultsDxfSizes sizes = ComputeResultsDxfSizes(box);
    // Counted so that the height check cannot pass merely because the file has no texts.
    int texts = 0;
    for (const DxfEntity& e : f.entities) {
        if (e.kind != "TEXT") continue;
        ++texts;
        EXPECT_NEAR(std::atof(e.Value(40).c_str()), sizes.nodeText, 1e-6 + sizes.nodeText * 1e-5);
    }
    EXPECT_EQ(texts, 4);
    // The mean dimension is the geometric one: a box of 4 by 9 has mean 6.
    const double mean = std::sqrt((static_cast<double>(box[2]) - box[0]) * (static_cast<double>(box[3]) - box[1]));
    const PageFont& font = ThePageSettings().font;
    const double smallest = std::min({font.nodeNumberSize, font.elementNumberSize,
                                      TheResultsModel().fluxLabelSize, TheResultsModel().contourLabelSize});
    // The smallest of the four font sizes gets 1 % of the mean and the others scale with it. With
    // mean 6 the smallest is 0.06 high, and a node number font twice that size is 0.12.
    EXPECT_NEAR(sizes.nodeText, mean * 0.01 * font.nodeNumberSize / smallest, 1e-9);
    EXPECT_DOUBLE_EQ(sizes.symbol, sizes.nodeText / 2);
}

// With nothing switched on there are no extents to take, yet the header must still hold a valid
// box, 0 to 1 both ways.
TEST_F(ResultsDxfFile, AnEmptyDrawingCarriesTheUnitBox) {
    const DxfFile f = Write();
    const std::vector<double> low = Point(f, "$EXTMIN"), high = Point(f, "$EXTMAX");
    EXPECT_DOUBLE_EQ(low[0], 0.0);
    EXPECT_DOUBLE_EQ(low[1], 0.0);
    EXPECT_DOUBLE_EQ(high[0], 1.0);
    EXPECT_DOUBLE_EQ(high[1], 1.0);
    EXPECT_TRUE(f.entities.empty());
}

// The vertical line has width 0 and the point has neither width nor height. Taken literally, the
// geometric mean and with it every text height would be 0; with 1 in place of each 0 both give the
// sizes of the unit box.
TEST_F(ResultsDxfFile, AMissingDimensionCountsAsOne) {
    const float unit[4] = {0, 0, 1, 1}, vertical[4] = {3, 0, 3, 1}, point[4] = {2, 2, 2, 2};
    EXPECT_DOUBLE_EQ(ComputeResultsDxfSizes(vertical).nodeText, ComputeResultsDxfSizes(unit).nodeText);
    EXPECT_DOUBLE_EQ(ComputeResultsDxfSizes(point).nodeText, ComputeResultsDxfSizes(unit).nodeText);
}

TEST_F(ResultsDxfFile, AnInfiniteElementIsItsMaterialUnderSilver) {
    TheResultsModel().elements[0].xInfinity = 1;
    Show(kShowMaterialColours);
    // The node switch stays off, since node squares are SOLID entities too and would upset the
    // count of two below.
    Show(kShowInfiniteSymbols);
    const DxfFile f = Write();
    std::vector<std::string> colours;
    for (const DxfEntity& e : f.entities)
        if (e.kind == "SOLID") colours.push_back(e.Value(62));
    ASSERT_EQ(colours.size(), 2u);
    const std::string silver = std::to_string(NearestDxfColour(192, 192, 192));
    // Entities are compared in file order: the material fill has to come first and the silver
    // after it, so that the silver lies on top.
    EXPECT_NE(colours[0], silver);
    EXPECT_EQ(colours[1], silver);
}

}  // namespace
