// Flux sections and the initial water table made by clicks and by the key-in point list, and the pick
// of water-table segments.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ModelViewTestSupport.h"
#include "editor/FluxSectionEditing.h"
#include "editor/PointListRows.h"
#include "editor/WaterTableEditing.h"
#include "model/TableMemory.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

// Tests how flux sections and the water table line are built from clicks, from keyed-in point rows
// and through undo, and how a water table segment is picked. Point rows are a plain numbered list
// that the first tests edit on its own; the store functions turn such a list into segments, and
// the row readers turn segments back into rows. Clicks go through a drawing state that is shared
// by the whole program, where the first click of a new polyline only sets a start and later ones
// add segments. A section or line must therefore be chosen or begun before clicking, and the
// fixture clears both drawing states before each test.
std::vector<int> Numbers(const std::vector<PointRow>& rows) {
    std::vector<int> numbers;
    for (const PointRow& r : rows) numbers.push_back(r.number);
    return numbers;
}

TEST(PointListRowsTest, RowsShowNumberAndCoordinatesSeparatedByTabs) {
    // A positive coordinate gets a blank where a negative one has its minus sign, so the columns
    // keep one width.
    EXPECT_EQ(FormatPointRow({3, 25.0, -0.5}), "    3\t 2.5000e+01\t-5.0000e-01");
}

TEST(PointListRowsTest, CopyReplacesAndInsertRenumbersTheRowsFromItsPlace) {
    struct Case {
        const char* name;
        bool insert;
        PointRow row;
        std::vector<int> numbers;
        // The zero-based index of the row written, not its number.
        std::size_t place;
        // The x of the second row after the call, which tells a row that was overwritten or moved
        // from one left alone.
        double secondX;
    } cases[] = {
        {"insert before row 2", true, {2, 9.0, 9.0}, {1, 2, 3, 4}, 1, 9.0},
        {"copy over row 2", false, {2, 9.0, 9.0}, {1, 2, 3}, 1, 9.0},
        {"copy a new number", false, {7, 9.0, 9.0}, {1, 2, 3, 7}, 3, 2.0},
        {"insert a new number", true, {5, 9.0, 9.0}, {1, 2, 3, 5}, 3, 2.0},
        {"insert first", true, {1, 9.0, 9.0}, {1, 2, 3, 4}, 0, 1.0},
    };
    for (const Case& c : cases) {
        std::vector<PointRow> rows{{1, 1.0, 1.0}, {2, 2.0, 2.0}, {3, 3.0, 3.0}};
        // Inserting number 2 makes the old rows 2 and 3 into 3 and 4, while copying to 2
        // overwrites that row and keeps three. A number not yet in the list is put in at its
        // sorted place by either call, and no other row changes.
        const std::size_t place = c.insert ? InsertPointRow(rows, c.row) : CopyPointRow(rows, c.row);
        EXPECT_EQ(Numbers(rows), c.numbers) << c.name;
        EXPECT_EQ(place, c.place) << c.name;
        EXPECT_EQ(rows[1].x, c.secondX) << c.name;
    }
}

TEST(PointListRowsTest, DeletingLeavesAGapInTheNumbers) {
    std::vector<PointRow> rows{{1, 1.0, 1.0}, {2, 2.0, 2.0}, {3, 3.0, 3.0}, {4, 4.0, 4.0}};
    // The list holds zero-based indexes, so 3 and 1 remove the rows numbered 4 and 2. Index 9 is
    // past the end and is ignored.
    DeletePointRows(rows, {3, 1, 9});
    EXPECT_EQ(Numbers(rows), (std::vector<int>{1, 3}));
}

class PolylineEditingTest : public ModelViewFixture {
protected:
    void SetUp() override {
        ModelViewFixture::SetUp();
        // The drawing states outlive a test, and a start left in one would turn the next test's
        // first click into a segment.
        FluxSectionDrawing() = PolylineDrawState{};
        WaterTableDrawing() = PolylineDrawState{};
    }
    static int Click(double x, double y) {
        // The call needs a page point, but these tests look only at the result and the model.
        pellora::PagePoint at{0, 0};
        return FluxSectionClick(x, y, at);
    }
    static int WaterClick(double x, double y) {
        pellora::PagePoint at{0, 0};
        return AddWaterTablePoint(x, y, at);
    }
};

// A row numbered 2147483647 has no higher number: an Insert that would move it is refused.
TEST_F(PolylineEditingTest, AnInsertThatWouldRaiseTheHighestNumberIsRefused) {
    // Inserting at a number in use adds one to the rows from there on, which the largest int
    // cannot take. The third case shows that rows beyond a gap move too: top - 2 becomes top - 1,
    // which still fits. The last case adds top itself, but no existing row has to move, so it is
    // accepted.
    const int top = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        std::vector<PointRow> rows;
        PointRow row;
        std::vector<int> numbers;
        std::size_t place;
        bool refused;
    } cases[] = {
        {"before the highest row", {{1, 1.0, 1.0}, {top, 2.0, 2.0}}, {top, 9.0, 9.0}, {1, top}, 1, true},
        {"two rows before it",
         {{1, 1.0, 1.0}, {2, 2.0, 2.0}, {top, 3.0, 3.0}},
         {1, 9.0, 9.0},
         {1, 2, top},
         0,
         true},
        {"below a gap under it",
         {{1, 1.0, 1.0}, {top - 2, 2.0, 2.0}},
         {1, 9.0, 9.0},
         {1, 2, top - 1},
         0,
         false},
        {"a new highest row", {{1, 1.0, 1.0}}, {top, 9.0, 9.0}, {1, top}, 1, false},
    };
    for (const Case& c : cases) {
        // Messages pile up in the sink, and each case checks only its own.
        Sink().Clear();
        std::vector<PointRow> rows = c.rows;
        // A refused insert still returns the index of the row that has the number, so the caller
        // has a row to point at.
        EXPECT_EQ(InsertPointRow(rows, c.row), c.place) << c.name;
        EXPECT_EQ(Numbers(rows), c.numbers) << c.name;
        if (c.refused) {
            ASSERT_EQ(Sink().Texts().size(), 1u) << c.name;
            EXPECT_EQ(Sink().Texts()[0], "A number is out of range.") << c.name;
            EXPECT_EQ(rows[c.place].x, c.rows[c.place].x) << c.name << ": the row stays";
        } else {
            EXPECT_TRUE(Sink().Texts().empty()) << c.name;
        }
    }
}

TEST_F(PolylineEditingTest, DrawingAHigherSectionLeavesTheRecordsBelowFree) {
    pellora::PagePoint anchor{0, 0};
    // False means that the section has no last point to go on from, so the next click sets a start
    // instead of adding a segment.
    EXPECT_FALSE(ChooseFluxSectionToDraw(1, anchor));
    ASSERT_EQ(Click(0, 0), 1);
    ASSERT_EQ(Click(1, 0), 1);
    EXPECT_FALSE(ChooseFluxSectionToDraw(3, anchor));
    ASSERT_EQ(Click(0, 5), 1);
    ASSERT_EQ(Click(2, 5), 1);
    const FluxSectionTable& table = Model().fluxSections;
    ASSERT_EQ(table.Count(), 3u);
    // A section's record sits at its number minus one. Drawing section 3 therefore creates the
    // record for 2 as well, and number 0 marks it as free.
    EXPECT_EQ(table[1].number, 0);
    EXPECT_EQ(table[1].segmentCount, 0);
    EXPECT_EQ(table[2].number, 3);
    ASSERT_EQ(table[2].segmentCount, 1);
    EXPECT_EQ(table[2].segments[0].x2, 2.0f);
    // Free records are left out, so the table's count is not the number of sections.
    EXPECT_EQ(UsedFluxSectionNumbers(), (std::vector<int>{1, 3}));
}

TEST_F(PolylineEditingTest, ChoosingASectionWithSegmentsContinuesFromItsLastPoint) {
    ASSERT_EQ(StoreFluxSectionPoints(2, {{1, 0.0, 0.0}, {2, 4.0, 1.0}}), 1);
    pellora::PagePoint anchor{0, 0};
    ASSERT_TRUE(ChooseFluxSectionToDraw(2, anchor));
    // The anchor is the end of the last segment on the page, the point from which the next segment
    // starts.
    EXPECT_EQ(anchor, WorldToPage(4.0f, 1.0f, 1));
    ASSERT_EQ(Click(4, 3), 1);  // the first click already adds a segment
    const FluxSection& s = Model().fluxSections[1];
    ASSERT_EQ(s.segmentCount, 2);
    EXPECT_EQ(s.segments[1].x1, 4.0f);
    EXPECT_EQ(s.segments[1].y1, 1.0f);
    EXPECT_EQ(s.segments[1].y2, 3.0f);
}

TEST_F(PolylineEditingTest, KeyedInPointsBecomeSegmentsInListOrderAndKeepTheirDigits) {
    // Only the order of the rows counts, not the gaps in their numbers: three points give two
    // segments that share the middle point.
    ASSERT_EQ(StoreFluxSectionPoints(1, {{1, 12.345678, 0.0}, {4, 1.0, 2.0}, {9, 3.0, 2.0}}), 1);
    const FluxSection& s = Model().fluxSections[0];
    ASSERT_EQ(s.segmentCount, 2);
    // The point row text shows four decimals of the mantissa, 1.2346e+01 here. The stored value
    // has full float precision, so it cannot have come through that text.
    EXPECT_EQ(s.segments[0].x1, 12.345678f);
    EXPECT_EQ(s.segments[1].x1, 1.0f);
    EXPECT_EQ(s.segments[1].x2, 3.0f);
    // Read back, the points are renumbered from 1.
    const std::vector<PointRow> rows = FluxSectionPointRows(1);
    // Segments hold no row numbers, so the original 4 and 9 cannot be recovered.
    EXPECT_EQ(Numbers(rows), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rows[2].x, 3.0);
}

TEST_F(PolylineEditingTest, OneKeyedInPointLeavesASectionWithoutSegmentsAndNoneRemovesIt) {
    ASSERT_EQ(StoreFluxSectionPoints(1, {{1, 0.0, 0.0}, {2, 1.0, 0.0}}), 1);
    ASSERT_EQ(StoreFluxSectionPoints(4, {{1, 0.0, 0.0}, {2, 1.0, 0.0}}), 1);
    // Section 2 falls in the free record that storing section 4 left below it.
    ASSERT_EQ(StoreFluxSectionPoints(2, {{1, 5.0, 5.0}}), 1);
    EXPECT_EQ(Model().fluxSections[1].number, 2);
    EXPECT_EQ(Model().fluxSections[1].segmentCount, 0);
    // A lone point has no segment to be stored in, so it is not there when the list is read again.
    EXPECT_TRUE(FluxSectionPointRows(2).empty());
    // Section 4 still stands above this one, so the record can only be marked free; taking it out
    // would shift section 4 away from the index that matches its number.
    ASSERT_EQ(StoreFluxSectionPoints(2, {}), 1);
    ASSERT_EQ(StoreFluxSectionPoints(4, {}), 1);
    // The highest section went, and the free records below it with it.
    EXPECT_EQ(Model().fluxSections.Count(), 1u);
    EXPECT_EQ(UsedFluxSectionNumbers(), (std::vector<int>{1}));
}

TEST_F(PolylineEditingTest, RunningOutOfMemoryLeavesTheSectionsAsTheyWere) {
    ASSERT_EQ(StoreFluxSectionPoints(1, {{1, 0.0, 0.0}, {2, 1.0, 0.0}}), 1);
    pellora::PagePoint anchor{0, 0};
    // Choosing the section first makes the next click add a segment, which needs memory. A click
    // that only sets a start would not test the failure.
    ASSERT_TRUE(ChooseFluxSectionToDraw(1, anchor));
    Sink().Clear();
    // The failure stays in force for the three calls below, which cover adding a segment,
    // replacing a section's segments and growing the table. Each of them reports once.
    InjectAllocationFailure(0);
    EXPECT_EQ(Click(2, 0), 0);
    EXPECT_EQ(StoreFluxSectionPoints(1, {{1, 7.0, 7.0}, {2, 8.0, 8.0}, {3, 9.0, 9.0}}), 0);
    EXPECT_EQ(StoreFluxSectionPoints(5, {{1, 7.0, 7.0}, {2, 8.0, 8.0}}), 0);
    // Failures are switched off before the checks, so that nothing after this point is affected.
    InjectAllocationFailure(-1);
    EXPECT_EQ(Sink().Count(), 3u);
    // The failed store to section 5 must not leave free records behind, and the replacement must
    // not have dropped the old segment before it had memory for the new ones.
    ASSERT_EQ(Model().fluxSections.Count(), 1u);
    const FluxSection& s = Model().fluxSections[0];
    ASSERT_EQ(s.segmentCount, 1);
    EXPECT_EQ(s.segments[0].x2, 1.0f);
}

TEST_F(PolylineEditingTest, SectionNumbersAreCapped) {
    // Both ends of the range, 1 and the maximum, are allowed.
    EXPECT_FALSE(IsFluxSectionNumberAllowed(0));
    EXPECT_TRUE(IsFluxSectionNumberAllowed(1));
    EXPECT_TRUE(IsFluxSectionNumberAllowed(kMaxFluxSectionNumber));
    EXPECT_FALSE(IsFluxSectionNumberAllowed(kMaxFluxSectionNumber + 1L));
}

TEST_F(PolylineEditingTest, WaterTableOpensWithOneAndKeepsTheHeadGiven) {
    EXPECT_EQ(OpenWaterTableMaxNegativeHead(), 1.0f);
    ASSERT_EQ(SetWaterTableMaxNegativeHead(2.5f), 1);
    // A head set while there is no line is only pending, and opening the dialog puts it back to 1.
    // It has to be set again after this call to reach the line drawn below.
    EXPECT_EQ(OpenWaterTableMaxNegativeHead(), 1.0f);  // still no line: the dialogs start over
    ASSERT_EQ(SetWaterTableMaxNegativeHead(2.5f), 1);
    pellora::PagePoint anchor{0, 0};
    EXPECT_FALSE(BeginWaterTableDrawing(anchor));
    ASSERT_EQ(WaterClick(0, 0), 1);
    ASSERT_EQ(WaterClick(1, 0), 1);
    // The second click creates the line, which takes the pending head. From then on the head is
    // read from the line.
    EXPECT_EQ(OpenWaterTableMaxNegativeHead(), 2.5f);
    EXPECT_EQ(Model().waterTableLines[0].number, 1);
}

TEST_F(PolylineEditingTest, ANewHeadForADrawnWaterTableIsAChangeAndAnUndoStep) {
    pellora::PagePoint anchor{0, 0};
    EXPECT_FALSE(BeginWaterTableDrawing(anchor));
    ASSERT_EQ(WaterClick(0, 0), 1);
    ASSERT_EQ(WaterClick(1, 0), 1);
    // Drawing has already marked the model changed, so the flag is cleared to show what the head
    // alone does.
    Model().modified = 0;
    const float headBefore = Model().waterTableLines[0].maxNegativePressureHead;
    const int undoBefore = TheUndoRedo().GetUndoCount();
    ASSERT_EQ(SetWaterTableMaxNegativeHead(5.0f), 1);
    EXPECT_NE(Model().modified, 0);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1);
    // The same head again changes nothing.
    Model().modified = 0;
    ASSERT_EQ(SetWaterTableMaxNegativeHead(5.0f), 1);
    EXPECT_EQ(Model().modified, 0);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1);
    // One step takes back the head and nothing else, since the head had an undo point separate
    // from the drawing's.
    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_EQ(Model().waterTableLines[0].maxNegativePressureHead, headBefore);
    EXPECT_EQ(Model().waterTableLines[0].segmentCount, 1) << "the segment drawn before stays";
}

TEST_F(PolylineEditingTest, EachWaterTableClickAfterTheFirstAddsOneSegmentAndOneUndoPoint) {
    pellora::PagePoint anchor{0, 0};
    EXPECT_FALSE(BeginWaterTableDrawing(anchor));
    const int undoBefore = TheUndoRedo().GetUndoCount();
    ASSERT_EQ(WaterClick(0, 0), 1);
    // A start lives only in the drawing state, so an abandoned first click leaves neither a line
    // in the model nor an undo step.
    EXPECT_EQ(Model().waterTableLines.Count(), 0u);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore);
    ASSERT_EQ(WaterClick(2, 1), 1);
    ASSERT_EQ(WaterClick(4, 1), 1);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 2);
    EXPECT_EQ(Model().waterTableLines[0].segmentCount, 2);
    // A new drawing continues from the last vertex.
    WaterTableDrawing() = PolylineDrawState{};
    ASSERT_TRUE(BeginWaterTableDrawing(anchor));
    EXPECT_EQ(anchor, WorldToPage(4.0f, 1.0f, 1));
    ASSERT_EQ(WaterClick(6, 0), 1);
    const WaterTableLine& line = Model().waterTableLines[0];
    ASSERT_EQ(line.segmentCount, 3);
    EXPECT_EQ(line.segments[2].x1, 4.0f);
    EXPECT_EQ(line.segments[2].x2, 6.0f);
}

// Undo and Redo stay on while a polyline is drawn: the next click goes on from the polyline's last
// vertex as the history left it, so each segment still starts where the one before ends.
TEST_F(PolylineEditingTest, AClickAfterUndoOrRedoGoesOnFromTheLastVertexLeft) {
    // Plain function pointers let one sequence of clicks and undo steps run over both kinds of
    // polyline.
    struct Case {
        const char* name;
        int (*click)(double, double);
        std::vector<float> (*vertices)();  // x1 of each segment, then the last x2
        bool (*takeUp)();                  // the tool chosen again: the drawing takes up the last vertex
    };
    const auto fluxVertices = [] {
        std::vector<float> x;
        if (Model().fluxSections.Count() == 0) return x;
        const FluxSection& s = Model().fluxSections[0];
        for (int k = 0; k < s.segmentCount; ++k) x.push_back(s.segments[k].x1);
        if (s.segmentCount > 0) x.push_back(s.segments[s.segmentCount - 1].x2);
        return x;
    };
    const auto waterVertices = [] {
        std::vector<float> x;
        if (Model().waterTableLines.Count() == 0) return x;
        const WaterTableLine& l = Model().waterTableLines[0];
        for (int k = 0; k < l.segmentCount; ++k) x.push_back(l.segments[k].x1);
        if (l.segmentCount > 0) x.push_back(l.segments[l.segmentCount - 1].x2);
        return x;
    };
    const auto takeUpFlux = [] {
        pellora::PagePoint anchor{0, 0};
        return ChooseFluxSectionToDraw(1, anchor);
    };
    const auto takeUpWater = [] {
        pellora::PagePoint anchor{0, 0};
        return BeginWaterTableDrawing(anchor);
    };
    // The unary plus turns a lambda without captures into the function pointer that the struct
    // holds.
    const Case cases[] = {{"flux section", &Click, +fluxVertices, +takeUpFlux},
                          {"water table", &WaterClick, +waterVertices, +takeUpWater}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FluxSectionDrawing() = PolylineDrawState{};
        WaterTableDrawing() = PolylineDrawState{};
        TheUndoRedo().Reset();
        // The commit records the state before drawing, which gives the undo of the first segment
        // something to return to.
        ASSERT_EQ(TheUndoRedo().Commit(0), 1);
        for (double x : {0.0, 1.0, 2.0}) ASSERT_EQ(c.click(x, 0.0), 1);
        ASSERT_EQ(TheUndoRedo().Undo(), 1);  // back to the segment 0-1
        ASSERT_EQ(c.click(3.0, 0.0), 1);
        // The undone click at 2 must not serve as a start. If it did, the new segment would run
        // from 2 to 3 and the vertices would read 0, 2, 3.
        EXPECT_EQ(c.vertices(), (std::vector<float>{0.0f, 1.0f, 3.0f}));
        ASSERT_EQ(TheUndoRedo().Undo(), 1);
        ASSERT_EQ(TheUndoRedo().Undo(), 1);  // no segment left
        // With no segment left there is no vertex to go on from. The click at 5 must not join the
        // undone 0 or 3.
        ASSERT_EQ(c.click(5.0, 0.0), 1);     // a new start
        ASSERT_EQ(c.click(6.0, 0.0), 1);
        EXPECT_EQ(c.vertices(), (std::vector<float>{5.0f, 6.0f}));
        // Taken up again from its last vertex, then Undo before the first click.
        ASSERT_EQ(c.click(7.0, 0.0), 1);
        ASSERT_TRUE(c.takeUp());
        ASSERT_EQ(TheUndoRedo().Undo(), 1);  // back to 5-6
        // Taking up the line set the start to 7, but Undo then removed segment 6-7. The click has
        // to start from 6, the last vertex still in the model.
        ASSERT_EQ(c.click(8.0, 0.0), 1);
        EXPECT_EQ(c.vertices(), (std::vector<float>{5.0f, 6.0f, 8.0f}));
    }
}

TEST_F(PolylineEditingTest, KeyingInTheWaterTable) {
    ASSERT_EQ(StoreWaterTable(3.0f, {{1, 0.0, 1.0}, {2, 5.0, 1.5}, {3, 10.0, 2.0}}), 1);
    EXPECT_EQ(Model().waterTableLines[0].maxNegativePressureHead, 3.0f);
    EXPECT_EQ(Numbers(WaterTablePointRows()), (std::vector<int>{1, 2, 3}));
    // A single row keeps the line without segments, so the list opens empty.
    ASSERT_EQ(StoreWaterTable(3.0f, {{1, 0.0, 1.0}}), 1);
    EXPECT_EQ(Model().waterTableLines[0].number, 1);
    EXPECT_EQ(Model().waterTableLines[0].segmentCount, 0);
    EXPECT_TRUE(WaterTablePointRows().empty());
    // No rows delete the line.
    ASSERT_EQ(StoreWaterTable(3.0f, {}), 1);
    EXPECT_EQ(Model().waterTableLines.Count(), 0u);
    // The head of 3 belonged to the line and went with it.
    EXPECT_EQ(OpenWaterTableMaxNegativeHead(), 1.0f);
}

TEST_F(PolylineEditingTest, AWaterTableSegmentIsPickedWithinTwentyViewUnitsOfItsFoot) {
    double x = 0, y = 0;
    int line = 0, segment = 0;
    // -1 says that there is no water table to search, as distinct from 0, where there is one but
    // no segment is near enough.
    EXPECT_EQ(FindNearestWaterTableSegment(x, y, line, segment), -1);
    // A horizontal segment from view (100, 300) to (300, 300) and a vertical one down to (300, 100).
    double ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
    // The points are set out in view units because the picking distance is measured there. They
    // are converted to model coordinates for storing.
    World(100, 300, ax, ay);
    World(300, 300, bx, by);
    World(300, 100, cx, cy);
    ASSERT_EQ(StoreWaterTable(1.0f, {{1, ax, ay}, {2, bx, by}, {3, cx, cy}}), 1);
    struct Case {
        int px, py;
        int result, segment;
        int footX, footY;
    } cases[] = {
        {200, 320, 1, 0, 200, 300},  // 20 units above the first
        {200, 321, 0, -1, 0, 0},     // 21 units
        {200, 280, 1, 0, 200, 300},  // below
        {320, 200, 1, 1, 300, 200},  // beside the second
        {80, 300, 0, -1, 0, 0},      // beyond the first's start: its foot lies off it
        {310, 290, 1, 1, 300, 290},  // nearer the first's line, but its foot there lies off it
    };
    for (const Case& c : cases) {
        // A hit overwrites x and y with the foot of the perpendicular, so they are set again for
        // every case. From (200, 320) the foot on the first segment is (200, 300), exactly 20
        // units away and still a hit.
        World(c.px, c.py, x, y);
        EXPECT_EQ(FindNearestWaterTableSegment(x, y, line, segment), c.result) << c.px << "," << c.py;
        // A miss sets the segment to -1, so an index from an earlier hit does not linger.
        EXPECT_EQ(segment, c.segment) << c.px << "," << c.py;
        if (c.result != 1) continue;
        EXPECT_EQ(line, 0);
        // The foot is taken back to view units, where the expected positions are whole numbers.
        EXPECT_EQ(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1),
                  (pellora::PagePoint{c.footX, c.footY}))
            << c.px << "," << c.py;
    }
    // The box spans all the segments, so its sides come from different points: the left and top
    // from the first, the right from the second and the bottom from the third.
    const ModelBox box = GetWaterTableWorldRect(0);
    EXPECT_FLOAT_EQ(box.xMinimum, static_cast<float>(ax));
    EXPECT_FLOAT_EQ(box.yMinimum, static_cast<float>(cy));
    EXPECT_FLOAT_EQ(box.xMaximum, static_cast<float>(bx));
    EXPECT_FLOAT_EQ(box.yMaximum, static_cast<float>(ay));
}

}  // namespace
