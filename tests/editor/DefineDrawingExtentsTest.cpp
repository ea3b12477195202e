// What the model view draws and where: whether anything is shown, the box Zoom Objects and printing
// take, and the outline and pick of flux sections. The page is 1:100 in metres on millimetre paper at
// zoom 1, so a page unit (0.1 mm) is 1 cm of the model.

#include <gtest/gtest.h>

#include <cmath>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/FluxSectionPicking.h"
#include "model/RecordBlock.h"
#include "support/ModelFixture.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

// Sets up small models on a page of known scale and compares drawing extents and flux section
// picks with distances worked out by hand. The view options decide which parts of the model count,
// so a test sets them along with the content and then asks for the box. Model, page settings and
// sketch objects are global, and the fixture resets them on both sides of a test. This constant
// turns page distances such as margins and pick reach into metres.
constexpr double kModelPerPageUnit = 0.01;  // metres

class DefineDrawingExtentsTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ResetPageState();
        PageSettings& s = ThePageSettings();
        s.page = PageSetup{EngineeringUnit::Millimetres, 297.0, 210.0, 0.0, 0.0};
        s.scale.unit = EngineeringUnit::Metres;
        s.scale.horizontalScale = s.scale.verticalScale = 100.0f;
        s.mapping.zoom = 1.0f;
        s.view = ViewOptions{};
        // The step is a number kept among the on/off options, so clearing the options sets it to 0
        // and it has to be given again.
        s.view[ViewOption::NodeNumberStep] = 1;
        // The mapping depends on the page, scale and zoom set above, so it is updated after them.
        ASSERT_EQ(UpdatePageMapping(), 1);
        ResetSketchObjects(TheSketchObjects());
    }
    void TearDown() override {
        FreeModel();
        ResetSketchObjects(TheSketchObjects());
        ResetPageState();
        ModelFixture::TearDown();
    }
    // Adds to what is already shown and clears nothing; a test that wants just the listed options
    // resets the view first.
    static void Show(std::initializer_list<ViewOption> options) {
        for (ViewOption o : options) ThePageSettings().view[o] = 1;
    }
    static void AddFluxSection(std::initializer_list<FluxSegment> segments) {
        FluxSectionTable& table = Model().fluxSections;
        const std::size_t n = table.Count();
        table.SetCount(n + 1);
        // The new row starts from defaults, so segmentCount is 0 when the loop below uses it as
        // the next free index.
        table[n] = FluxSection{};
        // Numbers start at 1 while rows start at 0: the first section has number 1 and row 0.
        table[n].number = static_cast<std::int32_t>(n + 1);
        // A failed assertion leaves this helper but not the test that called it. The block has
        // room for exactly the segments given, which the loop then fills.
        ASSERT_TRUE(AllocateRecordBlock(table[n].segments, segments.size()));
        for (const FluxSegment& s : segments) table[n].segments[table[n].segmentCount++] = s;
    }
};

TEST_F(DefineDrawingExtentsTest, OnlyAShownCategoryWithContentCounts) {
    EXPECT_EQ(AnythingToDraw(), 0);
    // The sevens are markers: they show whether a call that finds nothing to draw has written to
    // the box.
    float box[4] = {7, 7, 7, 7};
    EXPECT_EQ(GetDrawingExtents(box), 0);
    EXPECT_EQ(box[0], 7.0f) << "nothing drawn leaves the box";

    AddNode(1.0f, 1.0f);
    const struct {
        const char* what;
        ViewOption shown;
        int expected;
    } cases[] = {
        {"nodes", ViewOption::Nodes, 1},
        {"boundary conditions of the nodes", ViewOption::BoundaryConditions, 1},
        {"cover detail of the nodes", ViewOption::CoverDetail, 1},
        {"elements without elements", ViewOption::Elements, 0},
        {"flux sections without any", ViewOption::FluxSections, 0},
        {"node numbers do not count alone", ViewOption::NodeNumbers, 0},
        {"the pictures' objects layer is no picture", ViewOption::Pictures, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThePageSettings().view = ViewOptions{};
        Show({c.shown});
        EXPECT_EQ(AnythingToDraw(), c.expected);
    }
}

TEST_F(DefineDrawingExtentsTest, TheBoxHoldsTheShownNodesWithAMarginOfTwentyPageUnits) {
    AddNode(1.0f, 2.0f);
    const std::int32_t fixed = AddNode(5.0f, 4.0f);
    AddNode(9.0f, 3.0f);
    // This gives the middle node a boundary condition, so it alone counts when just conditions are
    // shown.
    NodeNo(fixed).hydraulicType = HydraulicBoundaryType::Head;
    // 20 page units of 0.01 m make a margin of 0.2 m. The box around the conditioned node at (5,
    // 4) therefore runs from (4.8, 3.8) to (5.2, 4.2).
    const double m = 20 * kModelPerPageUnit;
    const struct {
        const char* what;
        std::initializer_list<ViewOption> shown;
        // The order is left, bottom, right, top, before the margin is added.
        float box[4];
    } cases[] = {
        {"all nodes", {ViewOption::Nodes}, {1.0f, 2.0f, 9.0f, 4.0f}},
        {"only boundary conditions: the fixed node",
         {ViewOption::BoundaryConditions},
         {5.0f, 4.0f, 5.0f, 4.0f}},
        {"boundary conditions beside elements: all nodes",
         {ViewOption::BoundaryConditions, ViewOption::Elements},
         {1.0f, 2.0f, 9.0f, 4.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThePageSettings().view = ViewOptions{};
        // Clearing the view also wiped the number step, so it is set back to 1.
        ThePageSettings().view[ViewOption::NodeNumberStep] = 1;
        Show(c.shown);
        float box[4] = {};
        ASSERT_EQ(GetDrawingExtents(box), 1);
        EXPECT_NEAR(box[0], c.box[0] - m, 1e-4);
        EXPECT_NEAR(box[1], c.box[1] - m, 1e-4);
        EXPECT_NEAR(box[2], c.box[2] + m, 1e-4);
        EXPECT_NEAR(box[3], c.box[3] + m, 1e-4);
    }
}

TEST_F(DefineDrawingExtentsTest, NodeNumbersReachUpAndRightEvenWithANumberStepOfZero) {
    AddNode(1.0f, 1.0f);
    AddNode(2.0f, 1.0f);
    Show({ViewOption::Nodes});
    float plain[4] = {};
    ASSERT_EQ(GetDrawingExtents(plain), 1);
    // With nodes 1 and 2, a step of -3 treated like 3 would label neither node. The box must still
    // grow, so steps of zero and below may not suppress the numbers.
    for (int step : {1, 0, -3}) {
        SCOPED_TRACE(step);
        Show({ViewOption::NodeNumbers});
        ThePageSettings().view[ViewOption::NodeNumberStep] = step;
        float labelled[4] = {};
        ASSERT_EQ(GetDrawingExtents(labelled), 1);
        // Labels sit up and to the right of their nodes, so the left and bottom edges must stay
        // exactly as they were.
        EXPECT_EQ(labelled[0], plain[0]);
        EXPECT_EQ(labelled[1], plain[1]);
        EXPECT_GT(labelled[2], plain[2]);
        EXPECT_GT(labelled[3], plain[3]);
    }
    // Only the numbers that are multiples of the step are drawn.
    ThePageSettings().view[ViewOption::NodeNumberStep] = 3;
    float none[4] = {};
    ASSERT_EQ(GetDrawingExtents(none), 1);
    EXPECT_EQ(none[2], plain[2]) << "no node number is a multiple of 3";
}

TEST_F(DefineDrawingExtentsTest, ThePoleReachesThirtyPageUnitsAndPicturesCount) {
    Model().pole.poleCount = 1;
    Model().pole.x = 10.0f;
    Model().pole.y = 10.0f;
    Show({ViewOption::InfiniteSymbols});
    float box[4] = {};
    ASSERT_EQ(GetDrawingExtents(box), 1);
    // The symbol's 30 units and the margin's 20 add up to 0.5 m, so the box runs from 9.5 to 10.5.
    const double reach = (30 + 20) * kModelPerPageUnit;
    EXPECT_NEAR(box[0], 10.0 - reach, 1e-4);
    EXPECT_NEAR(box[3], 10.0 + reach, 1e-4);

    ThePageSettings().view = ViewOptions{};
    Show({ViewOption::Pictures});
    PictureNode picture;
    picture.kind = PictureKind::Bitmap;
    // The corners are given in descending order, x from 4 to 2 and y from 6 to 3, so the extents
    // have to sort them before adding the margin of 0.2.
    picture.x1 = 4.0f;
    picture.y1 = 6.0f;
    picture.x2 = 2.0f;
    picture.y2 = 3.0f;
    TheSketchObjects().pictures.push_back(picture);
    EXPECT_EQ(AnythingToDraw(), 1);
    ASSERT_EQ(GetDrawingExtents(box), 1);
    EXPECT_NEAR(box[0], 2.0 - 0.2, 1e-4);
    EXPECT_NEAR(box[3], 6.0 + 0.2, 1e-4);
}

TEST_F(DefineDrawingExtentsTest, AFluxSectionsOutlineAndPick) {
    float box[4] = {};
    double x = 2.0, y = 1.2;
    // The fives are markers as well; the search has to overwrite section with -1 even when there
    // is nothing to search.
    int section = 5, segment = 5;
    EXPECT_EQ(FindFluxSectionAt(x, y, section, segment), -1) << "no flux sections";
    EXPECT_EQ(section, -1);

    AddFluxSection({{1.0f, 1.0f, 3.0f, 1.0f}});
    // The argument is the section's number, 1, whereas the search further down reports its row, 0.
    const pellora::PageRect r = FluxSectionPageRect(1);
    EXPECT_EQ(r.top - r.bottom, 50);
    // The segment is 2 m long, which is 200 page units, and the drawn outline adds 50 in each
    // direction, even to the height of a flat segment.
    EXPECT_EQ(r.right - r.left, 200 + 50);
    const ModelBox world = FluxSectionWorldRect(1);
    // The world rectangle follows the bare segment, without the outline's extra 50 units.
    EXPECT_FLOAT_EQ(world.xMinimum, 1.0f);
    EXPECT_FLOAT_EQ(world.xMaximum, 3.0f);
    Show({ViewOption::FluxSections});
    ASSERT_EQ(GetDrawingExtents(box), 1);
    // The right edge is the segment's end at 3.0 plus the usual 0.2 m.
    EXPECT_NEAR(box[2], 3.2, 1e-4);

    const struct {
        double y;
        int found;
    } cases[] = {{1.2, 1}, {0.8, 1}, {1.21, 0}, {0.79, 0}};
    // The reach is 20 page units, 0.2 m, on both sides of the segment at y = 1, and the limit
    // itself still counts: 1.2 is found and 1.21 is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        // The search writes the snapped point back through its arguments, so every case needs its
        // own copies.
        double px = 2.5, py = c.y;
        EXPECT_EQ(FindFluxSectionAt(px, py, section, segment), c.found);
        if (c.found == 1) {
            EXPECT_EQ(section, 0);
            EXPECT_EQ(segment, 0);
            EXPECT_NEAR(py, 1.0, 1e-6) << "the point moves onto the segment";
            EXPECT_NEAR(px, 2.5, 1e-6);
        } else {
            // A miss returns 0, unlike the -1 for a model without sections, and leaves the point
            // where it was.
            EXPECT_EQ(section, -1);
            EXPECT_EQ(py, c.y);
        }
    }
    // A second section nearer the point wins; beyond the ends of a segment nothing is found.
    AddFluxSection({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.1f, 4.0f, 1.1f}});
    // Both flat segments are in reach, at 0.15 m and 0.05 m, so taking the first match would give
    // the wrong section.
    y = 1.15;
    x = 2.5;
    ASSERT_EQ(FindFluxSectionAt(x, y, section, segment), 1);
    EXPECT_EQ(section, 1);
    EXPECT_EQ(segment, 1);
    // The point lies on the extension of the second section's flat segment but 1 m past its end at
    // x = 4. Measuring to the endless line would give a distance of 0 and a false hit.
    x = 5.0;
    y = 1.1;
    EXPECT_EQ(FindFluxSectionAt(x, y, section, segment), 0);
}

}  // namespace
