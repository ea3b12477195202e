// The region dialog's rules without its window: proposed counts, count adjustment, the opening's
// radius, liner and centre, the checks before a preview, and one dialog's previews, OK and Cancel.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "editor/DrawElementsTestSupport.h"
#include "editor/RegionMeshForm.h"
#include "framework/StringTable.h"
#include "mesh/EdgeTable.h"
#include "mesh/RegionMeshMessages.h"
#include "mesh/RegionMeshTestSupport.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

struct Point {
    double x, y;
};

// Byte images of the three mesh tables, to tell that they are exactly as they were.
struct Tables {
    std::vector<unsigned char> nodes, elements, edges;
    // Row counts take part too, because vectors of different length compare unequal.
    bool operator==(const Tables&) const = default;
};
// Copies the rows into a vector of its own, so a snapshot keeps its bytes when the table changes
// later. Rows beyond Count() are left out.
template <class T>
std::vector<unsigned char> Bytes(const pellora::RecordTable<T>& table) {
    const auto* first = reinterpret_cast<const unsigned char*>(&table[0]);
    return table.Count() == 0 ? std::vector<unsigned char>{}
                              : std::vector<unsigned char>(first, first + table.Count() * sizeof(T));
}
Tables TablesNow() {
    return {Bytes(Model().nodes), Bytes(Model().elements), Bytes(Model().edges)};
}

class RegionMeshForm : public DrawElementsFixture {
protected:
    void SetUp() override {
        // The base fixture goes first and the tolerances are set on top of it. The join test near
        // the end depends on them, as its nodes lie less than 0.001 apart.
        DrawElementsFixture::SetUp();
        SetCoincidenceTolerances(0, 10, 0, 10);
    }

    // Picks the region's corners as typed points.
    static void PickRegion(const std::vector<Point>& corners) {
        // Four corners select the quadrilateral tool and any other number the triangular one. A
        // failed ASSERT in this helper ends only the helper, and the calling test runs on.
        ASSERT_EQ(ApplyDrawKind(corners.size() == 4 ? kDrawQuadrilateralRegion : kDrawTriangularRegion), 1);
        // Room for four corners at most. A triangle leaves the last row zero, and the count passed
        // along tells how many rows are meant.
        double typed[4][2] = {};
        for (std::size_t i = 0; i < corners.size(); ++i)
            typed[i][0] = corners[i].x, typed[i][1] = corners[i].y;
        ASSERT_EQ(SubmitRegionCorners(typed, static_cast<int>(corners.size())), 1);
    }
    // Edge rows along the segment a-b, cut into `count` pieces, on nodes of their own.
    static void AddEdgesAlong(Point a, Point b, int count) {
        // Cutting into `count` pieces takes count + 1 nodes: this one at a, then one for each edge
        // row, which becomes the start of the next row.
        std::int32_t previous = AddNode(static_cast<float>(a.x), static_cast<float>(a.y));
        for (int i = 1; i <= count; ++i) {
            // The position comes from i / count and not from adding up steps, so rounding does not
            // build up along the side and the last node has t = 1, the end b.
            const double t = static_cast<double>(i) / count;
            const std::int32_t next =
                AddNode(static_cast<float>(a.x + t * (b.x - a.x)), static_cast<float>(a.y + t * (b.y - a.y)));
            EdgeTable& edges = Model().edges;
            const std::size_t n = edges.Count();
            edges.SetCount(n + 1);
            // Sets the whole new row to its defaults before the three fields below are filled in.
            edges[n] = DefineEdge{};
            edges[n].node1 = previous;
            edges[n].node2 = next;
            // The row names element 1 as its owner, but no row is added to the element table. The
            // proposal is tested on edge rows alone.
            edges[n].element1 = 1;
            previous = next;
        }
    }
    // A reference to the tool's own settings, so writing through it changes the tool. Tests that
    // play the dialog take a copy by value instead.
    static RegionMeshSettings& Settings() { return TheDrawElementsTool().region; }
};

TEST_F(RegionMeshForm, ProposedCountsFollowTheSidesThatAlreadyCarryElementSides) {
    // Quadrilateral sides: 1 (0,0)-(3,0), 2 (3,0)-(3,2), 3 (3,2)-(0,2), 4 (0,2)-(0,0); L2 / L1 = 2 / 3.
    const std::vector<Point> quad = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
    // Triangle sides: 1 (0,0)-(4,0), 2 (4,0)-(0,4), 3 (0,4)-(0,0).
    const std::vector<Point> triangle = {{0, 0}, {4, 0}, {0, 4}};
    struct Along {
        Point a, b;
        int count;
    };
    // With rows on one direction only, the other count follows from the side lengths: 5 on side 3
    // gives E2 = round(5 x 2/3) = 3. With rows on both directions each count is taken as found, 2
    // and 9, whatever the ratio. A triangle has no ratio: one known side sets both counts.
    struct Case {
        const char* what;
        std::vector<Point> corners;
        std::vector<Along> rows;
        int e1, e2;
    } cases[] = {
        {"side 1 carries 6: E2 = round(6 x 2/3)", quad, {{{0, 0}, {3, 0}, 6}}, 6, 4},
        {"none: E1 = 10, E2 = round(10 x 2/3)", quad, {}, 10, 7},
        {"only side 2: E1 = round(4 x 3/2)", quad, {{{3, 0}, {3, 2}, 4}}, 6, 4},
        {"side 3 stands in for side 1", quad, {{{3, 2}, {0, 2}, 5}}, 5, 3},
        {"sides 1 and 4", quad, {{{0, 0}, {3, 0}, 2}, {{0, 2}, {0, 0}, 9}}, 2, 9},
        {"rows beside a side do not count", quad, {{{0, 0.1}, {3, 0.1}, 6}}, 10, 7},
        {"rows on part of a side count", quad, {{{1, 0}, {2, 0}, 3}}, 3, 2},
        {"triangle, side 1 only", triangle, {{{0, 0}, {4, 0}, 4}}, 4, 4},
        {"triangle, sides 1 and 2", triangle, {{{0, 0}, {4, 0}, 2}, {{4, 0}, {0, 4}, 6}}, 2, 6},
        {"triangle, side 3 only", triangle, {{{0, 4}, {0, 0}, 5}}, 5, 5},
        {"triangle, nothing", triangle, {}, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its picked corners behind. They are taken away by the tool's own
        // routine before the node table is emptied under it.
        RemoveCornerPlaceholders();
        Model().nodes.SetCount(0);
        Model().edges.SetCount(0);
        // The rows must be in the edge table before the proposal below reads it.
        for (const Along& a : c.rows) AddEdgesAlong(a.a, a.b, a.count);
        PickRegion(c.corners);
        ProposeRegionCounts(Settings());
        EXPECT_EQ(Settings().e1, c.e1);
        EXPECT_EQ(Settings().e2, c.e2);
    }
}

TEST_F(RegionMeshForm, CountsOfATriangleBecomeMultiplesOfEachOther) {
    // The larger count goes up to the next multiple of the smaller: 3 and 4 become 3 and 6, while
    // 2 and 6 already fit. Openings and quadrilaterals keep unrelated counts, but nothing stays
    // below 1, so 0 and -2 become 1 and 1. With the E1 box disabled, E1 is 1 whatever was typed.
    struct Case {
        int corners;
        MeshPattern pattern;
        bool e1Enabled;
        int e1, e2, wantE1, wantE2;
    } cases[] = {
        {3, MeshPattern::MixedQuadTri, true, 3, 4, 3, 6},
        {3, MeshPattern::Triangular, true, 4, 3, 6, 3},
        {3, MeshPattern::Triangular, true, 2, 6, 2, 6},
        {3, MeshPattern::Opening, true, 3, 4, 3, 4},
        {4, MeshPattern::Quadrilateral, true, 3, 4, 3, 4},
        {4, MeshPattern::Quadrilateral, true, 0, -2, 1, 1},
        {3, MeshPattern::HalfOpening, false, 7, 4, 1, 4},
        // A typed count whose next multiple would not fit a count takes the one below.
        {3, MeshPattern::Triangular, true, 7, 2147483647, 7, 2147483646},
        {3, MeshPattern::MixedQuadTri, true, 2147483647, 7, 2147483646, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corners << " corners, pattern " << static_cast<int>(c.pattern)
                                        << ", " << c.e1 << " and " << c.e2);
        RegionMeshSettings s;
        s.cornerCount = c.corners;
        s.pattern = c.pattern;
        s.e1 = c.e1;
        s.e2 = c.e2;
        AdjustRegionCounts(s, c.e1Enabled);
        EXPECT_EQ(s.e1, c.wantE1);
        EXPECT_EQ(s.e2, c.wantE2);
    }
    // Both results equal the first count doubled as often as the second says: 2, 4, 8, 16 and 5,
    // 10.
    EXPECT_EQ(TransitionSideThreeCount(2, 3), 16);
    EXPECT_EQ(TransitionSideThreeCount(5, 1), 10);
}

TEST_F(RegionMeshForm, OpeningRadiusLinerAndCentreStayInsideTheRegion) {
    RegionCorners square;
    square.count = 4;
    const double xs[] = {0, 4, 4, 0}, ys[] = {0, 0, 4, 4};
    for (int i = 0; i < 4; ++i) square.x[i] = xs[i], square.y[i] = ys[i];
    // 0.8 of the distance to the nearest side the centre may use.
    EXPECT_DOUBLE_EQ(LargestOpeningRadius(square, MeshPattern::Opening, 2, 2), 1.6);
    // The side x = 0 is now the nearest, at distance 1, which gives 0.8 x 1.
    EXPECT_DOUBLE_EQ(LargestOpeningRadius(square, MeshPattern::Opening, 1, 2), 0.8);
    // The centre of a half opening lies on side 1, so that side's distance of 0 must not count.
    // The nearest of the others is 2 away.
    EXPECT_DOUBLE_EQ(LargestOpeningRadius(square, MeshPattern::HalfOpening, 2, 0), 1.6);
    // A centre outside the region has no valid radius, which is reported as -1.
    EXPECT_EQ(LargestOpeningRadius(square, MeshPattern::Opening, 5, 2), -1);

    // Radius and liner together must fit in the largest radius of 1.6: 1 + 0.2 stays, 1.5 + 0.2 is
    // too much and becomes 1.6 - 0.2 = 1.4. A radius of zero or less is replaced by that same
    // largest value.
    struct RadiusCase {
        float radius, liner, want;
    } radii[] = {{1, 0.2f, 1}, {1.5f, 0.2f, 1.4f}, {0, 0.2f, 1.4f}, {-3, 0, 1.6f}};
    for (const RadiusCase& c : radii)
        EXPECT_FLOAT_EQ(FitOpeningRadius(c.radius, c.liner, 1.6), c.want) << c.radius;

    // Side 1 is 4 long: a liner of 0.004 x 4 goes, 0.03 stays.
    struct LinerCase {
        float liner, radius, want;
    } liners[] = {{0.016f, 1, 0}, {-0.5f, 1, 0}, {0.03f, 1, 0.03f}, {0.9f, 1, 0.6f}};
    // Here the liner gives way and not the radius: 0.9 + 1 exceeds 1.6, so 0.6 is left. A negative
    // liner becomes 0.
    for (const LinerCase& c : liners)
        EXPECT_FLOAT_EQ(FitLinerThickness(c.liner, c.radius, 1.6, square), c.want) << c.liner;

    RegionMeshSettings s;
    s.pattern = MeshPattern::HalfOpening;
    // The default centre of a half opening is the middle of side 1, (0,0)-(4,0), and the default
    // radius a third of the largest one.
    ApplyOpeningDefaults(s, square);
    EXPECT_FLOAT_EQ(s.centreX, 2);
    EXPECT_FLOAT_EQ(s.centreY, 0);
    EXPECT_FLOAT_EQ(s.radius, 1.6f / 3);
    // Index 0 types the x coordinate. The centre moves along side 1, so y remains 0.
    EXPECT_TRUE(TypeOpeningCentre(s, square, 0, 1.5));
    EXPECT_FLOAT_EQ(s.centreX, 1.5f);
    EXPECT_FLOAT_EQ(s.centreY, 0);
    // Side 1 turned vertical: a typed x puts the centre far off the region, so it stays.
    RegionCorners turned = square;
    const double tx[] = {4, 4, 0, 0}, ty[] = {0, 4, 4, 0};
    for (int i = 0; i < 4; ++i) turned.x[i] = tx[i], turned.y[i] = ty[i];
    s.centreX = 4;
    s.centreY = 2;
    EXPECT_FALSE(TypeOpeningCentre(s, turned, 0, 3));
    EXPECT_FLOAT_EQ(s.centreX, 4);
    EXPECT_FLOAT_EQ(s.centreY, 2);
}

TEST_F(RegionMeshForm, ANonConvexRegionOrARadiusNotAboveZeroIsRefusedBeforeAnyPreview) {
    // In the dart, corner (1,1) lies inside the triangle of the other three, so the region is not
    // convex there.
    struct Case {
        const char* what;
        std::vector<Point> corners;
        MeshPattern pattern;
        int message;
    } cases[] = {
        {"dart", {{0, 0}, {4, 0}, {1, 1}, {0, 4}}, MeshPattern::Quadrilateral, kStringRegionNotConvex},
        {"dart with its default opening",
         {{0, 0}, {4, 0}, {1, 1}, {0, 4}},
         MeshPattern::Opening,
         kStringRegionNotConvex},
        {"radius 0", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, MeshPattern::Opening, kStringOpeningRadiusNotPositive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveCornerPlaceholders();
        Model().nodes.SetCount(0);
        PickRegion(c.corners);
        Settings().pattern = c.pattern;
        RegionMeshSession session;
        OpenRegionMeshSession(session);
        // Radius 0 goes into the dialog's copy after the session is open, as a user would type it.
        RegionMeshSettings s = Settings();
        if (c.message == kStringOpeningRadiusNotPositive) s.radius = 0;
        Sink().Clear();
        // Taken after the pick and the opening of the session, so the comparison below shows what
        // the refused preview alone did to the tables.
        const Tables before = TablesNow();
        EXPECT_EQ(PreviewRegionMesh(session, s), 0);
        ASSERT_EQ(Sink().Count(), 1u);
        EXPECT_EQ(Sink().Texts()[0], LoadProgramString(c.message));
        EXPECT_TRUE(TablesNow() == before);
        EXPECT_EQ(session.previewInTables, 0);
        CancelRegionMesh(session);
    }
}

TEST_F(RegionMeshForm, CancelAfterPreviewsPutsBackEverySettingAndTheTablesBeforeThePick) {
    // A node away from the region, so that the tables to be restored are not simply empty.
    AddNode(9, 9);
    Settings().r1 = 1.5f;
    Settings().r2 = 0.5f;
    Settings().material = 2;
    // Must come before the pick, which puts corner placeholders into the model.
    const Tables beforePick = TablesNow();
    PickRegion({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    RegionMeshSession session;
    OpenRegionMeshSession(session);
    const RegionMeshSettings opened = Settings();
    RegionMeshSettings s = opened;
    // The counts go up and then down, so elements left over from a larger preview would show in
    // the element count.
    for (int e1 : {2, 4, 3}) {
        s.e1 = e1;
        s.r1 = 2;
        s.r2 = 3;
        s.thickness = 0.25f;
        s.pattern = MeshPattern::Triangular;
        ASSERT_EQ(PreviewRegionMesh(session, s), 1);
        EXPECT_EQ(Model().elements.Count(),
                  static_cast<std::size_t>(CountRegionElements(s)));  // one preview only
    }
    CancelRegionMesh(session);
    // Comparing bytes takes in every setting without naming them.
    EXPECT_EQ(std::memcmp(&Settings(), &opened, sizeof opened), 0);
    // Checked against the number set before the pick, as `opened` alone would not show a value
    // changed by opening the session.
    EXPECT_FLOAT_EQ(Settings().r2, 0.5f);
    ASSERT_EQ(ApplyDrawKind(kDrawQuadrilateralRegion), 1);  // the tool starts picking again
    RemoveCornerPlaceholders();
    EXPECT_TRUE(TablesNow() == beforePick);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0);
}

TEST_F(RegionMeshForm, OkJoinsTheMeshAsOneUndoStepAndALargeMeshAsksFirst) {
    PickRegion({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    RegionMeshSession session;
    OpenRegionMeshSession(session);
    RegionMeshSettings s = Settings();
    s.e1 = 100;
    s.e2 = 100;
    // The answer has to be waiting before the call, because the question is asked inside
    // AcceptRegionMesh.
    Sink().Answer(pellora::IDNO);
    // Answering No returns 0 and leaves the session open, so the same session goes on below.
    EXPECT_EQ(AcceptRegionMesh(session, s), 0);
    ASSERT_EQ(Sink().Count(), 1u);
    EXPECT_EQ(Sink().Shown()[0].caption, "Warning");
    EXPECT_EQ(Sink().Texts()[0], "10000 elements will be generated.  Do you wish to continue?");
    EXPECT_EQ(Model().elements.Count(), 0u);

    s.e1 = 99;  // 9900: no question
    s.e2 = 100;
    Sink().Clear();
    ASSERT_EQ(PreviewRegionMesh(session, s), 1);
    // OK is given other counts than the 9900-element preview still in the tables. Only the new
    // mesh may remain: 4 x 2 = 8 elements on 5 x 3 = 15 nodes.
    s.e1 = 4;
    s.e2 = 2;
    ASSERT_EQ(AcceptRegionMesh(session, s), 1);
    EXPECT_EQ(Sink().Count(), 0u);
    EXPECT_EQ(Model().elements.Count(), 8u);
    EXPECT_EQ(Model().nodes.Count(), 15u);
    EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(TheDrawElementsTool().placeholders, 0);
    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_EQ(Model().elements.Count(), 0u);
}

// Two corners of the new element within the tolerances of a node between them would become one node:
// the join refuses, the dialog is done all the same and nothing is recorded.
TEST_F(RegionMeshForm, AJoinThatFailsEndsTheDialogWithoutAnUndoStep) {
    // About 0.00076 from corner (0,0) and 0.00096 from corner (0.0005, 0.0015), so both corners
    // are candidates for this one node.
    AddNode(-0.0001f, 0.00075f);
    PickRegion({{0, 0}, {0.0005, 0.0015}, {-1, 1}, {-1, -1}});
    RegionMeshSession session;
    OpenRegionMeshSession(session);
    RegionMeshSettings s = Settings();
    s.e1 = 1;
    s.e2 = 1;
    Sink().Clear();
    // The result 1 means that the dialog may close, not that a mesh was made. The message and the
    // unchanged tables tell of the refusal.
    EXPECT_EQ(AcceptRegionMesh(session, s), 1);
    EXPECT_EQ(Sink().Count(), 1u);
    // The node added at the start is the only one left: the element's own nodes and the corner
    // placeholders are gone.
    EXPECT_EQ(Model().nodes.Count(), 1u);
    EXPECT_EQ(Model().elements.Count(), 0u);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0);
    EXPECT_EQ(TheDrawElementsTool().placeholders, 0);
}

TEST_F(RegionMeshForm, RotatingMovesEveryCornerOnAndRegeneratesThePreview) {
    PickRegion({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    RegionMeshSession session;
    OpenRegionMeshSession(session);
    RegionMeshSettings s = Settings();
    s.e1 = 4;
    s.e2 = 1;
    ASSERT_EQ(PreviewRegionMesh(session, s), 1);
    ASSERT_EQ(RotateRegionCorners(session, s), 1);
    const RegionCorners c = ReadRegionCorners(s);
    // The first corner is now the former second, (4,0), and the last is the former first, (0,0).
    EXPECT_EQ((std::vector<double>{c.x[0], c.y[0], c.x[3], c.y[3]}), (std::vector<double>{4, 0, 0, 0}));
    EXPECT_EQ(session.previewInTables, 1);
    // Still 4 x 1 elements, so the new preview replaced the old one instead of adding to it.
    EXPECT_EQ(Model().elements.Count(), 4u);
    CancelRegionMesh(session);
}

}  // namespace
