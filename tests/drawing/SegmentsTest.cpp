// Display segments: the store's records and nesting, labels and boxes, and their drawing and DXF
// output. Texts are measured by the fixed-pitch context that stands in for the view's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/DrawingState.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SegmentStore.h"
#include "platform/core/RecordingDeviceContext.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using pellora::DrawCall;
using pellora::DrawCallKind;
using pellora::RecordingDeviceContext;

class Segments : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_EQ(UpdatePageMapping(), 1);
        DeleteAllSegments();
    }
    void TearDown() override {
        DeleteAllSegments();
        TheAxisMapping() = AxisMapping{};
        TheDrawingState().metafileRendering = 0;
        PageFixture::TearDown();
    }

    static const DisplaySegment& Record(int id) {
        return TheSegmentStore().segments[static_cast<std::size_t>(id)];
    }

    // A closed Lines segment with one line, as a child of the open segment.
    static int LinesSegment(float x1, float y1, float x2, float y2, int pen = 0) {
        int id = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 4);
        EXPECT_EQ(ReopenSegment(id), 1);
        AddSegmentLine(x1, y1, x2, y2);
        SetSegmentPen(pen);
        UpdateSegmentExtents(SegmentBox{}, 1, 0.0f);
        CloseSegment(id);
        return id;
    }
};

TEST_F(Segments, FreedRecordsAreReusedAndAParentTakesItsSubtreeWithIt) {
    int first = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 2);
    ASSERT_EQ(first, 1);
    int doomed = first;
    ASSERT_EQ(DeleteSegment(doomed), 1);
    EXPECT_EQ(doomed, -1);
    EXPECT_EQ(CreateSegment(static_cast<int>(SegmentKind::Text), SegmentCoordinateMode::Drawing, 2), first);

    // A parent with a child that has a child of its own.
    int parent = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 0);
    ReopenSegment(parent);
    int child = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 0);
    ReopenSegment(child);
    int grandchild = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 0);
    EXPECT_EQ(Record(grandchild).parent, child);
    // Only a direct child of the open segment opens; the refusal leaves the open one.
    CloseSegment(child);
    EXPECT_EQ(ReopenSegment(grandchild), -1);
    EXPECT_EQ(TheSegmentStore().open, parent);
    // Deleting is refused while a segment is open, and closing only closes the open one.
    int id = parent;
    EXPECT_EQ(DeleteSegment(id), -1);
    EXPECT_EQ(CloseSegment(child), -1);
    ASSERT_EQ(CloseSegment(parent), 1);
    EXPECT_EQ(TheSegmentStore().open, 0);
    ASSERT_EQ(DeleteSegment(id), 1);
    EXPECT_EQ(id, -1);
    for (int gone : {parent, child, grandchild}) EXPECT_EQ(Record(gone).id, -1) << gone;
    EXPECT_EQ(Record(first).id, first);
    // Three freed records are taken again, lowest first, before the store grows.
    const int count = TheSegmentStore().count;
    EXPECT_EQ(CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 0), parent);
    EXPECT_EQ(TheSegmentStore().count, count);

    int unknown = 99;
    EXPECT_EQ(DeleteSegment(unknown), -1);
    EXPECT_EQ(unknown, 99);
}

TEST_F(Segments, ItemsGoOnlyIntoAnOpenSegmentOfTheirKindWithRoom) {
    int lines = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 2);
    EXPECT_EQ(AddSegmentLine(0, 0, 1, 1), 0);  // nothing open: nothing added
    ReopenSegment(lines);
    EXPECT_EQ(AddSegmentText(0, 0, 0, 1, 400, "x"), 1);
    EXPECT_EQ(AddSegmentLine(0, 0, 1, 1), 0);
    EXPECT_EQ(AddSegmentLine(0, 0, 2, 2), 0);
    EXPECT_EQ(AddSegmentLine(0, 0, 3, 3), 1);  // full
    EXPECT_EQ(Record(lines).items.size(), 2u);
    SetSegmentPen(13);
    EXPECT_EQ(Record(lines).pen, 2);
    EXPECT_EQ(SegmentColourIndex(lines), kColourCyan);
    // Owner keys reach the whole subtree.
    int child = CreateSegment(static_cast<int>(SegmentKind::Text), SegmentCoordinateMode::Drawing, 1);
    SetSegmentOwner(2);
    EXPECT_EQ(Record(child).ownerKey, 2);
    EXPECT_EQ(Record(lines).ownerKey, 2);
    // A long text is cut to its field without splitting a character.
    ReopenSegment(child);
    const std::string accents(60, 'a');
    EXPECT_EQ(AddSegmentText(0, 0, 0, 1, 400,
                             accents + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
                                       "\xA9\xC3\xA9\xC3\xA9\xC3\xA9"),
              0);
    const std::string kept = std::get<SegmentText>(Record(child).items[0]).text.data();
    EXPECT_EQ(kept.size(), 82u);  // 60 + 11 characters of two bytes; the twelfth does not fit
}

TEST_F(Segments, BoxesCoverItemsMarginsAndDescendants) {
    int parent = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 1);
    ReopenSegment(parent);
    LinesSegment(10, 0, 50, 10);
    AddSegmentLine(0, 0, 1, 1);
    // A margin of a quarter of the smaller side: 50 by 10 grows by 2.5 on every side.
    UpdateSegmentExtents(SegmentBox{}, 1, 0.25f);
    const SegmentBox b = Record(parent).box;
    EXPECT_FLOAT_EQ(b.xMinimum, -2.5f);
    EXPECT_FLOAT_EQ(b.xMaximum, 52.5f);
    EXPECT_FLOAT_EQ(b.yMinimum, -2.5f);
    EXPECT_FLOAT_EQ(b.yMaximum, 12.5f);
    UpdateSegmentExtents(SegmentBox{5, -5, 3, -3}, 0, 0.0f);
    EXPECT_FLOAT_EQ(Record(parent).box.xMinimum, -5.0f);
    EXPECT_FLOAT_EQ(Record(parent).box.yMaximum, 3.0f);
    SegmentBox all;
    UnionChildExtents(all);
    EXPECT_FLOAT_EQ(all.xMaximum, 50.0f);
    EXPECT_EQ(ExtentsOverlap(SegmentBox{0, 1, 0, 1}, SegmentBox{1, 2, 1, 2}), 1);  // touching counts
    EXPECT_EQ(ExtentsOverlap(SegmentBox{0, 1, 0, 1}, SegmentBox{1.5f, 2, 0, 1}), 0);
}

TEST_F(Segments, ALabelIsPlacedBesideTheReferenceBox) {
    // The fixed-pitch text of 4 characters at size 5 is 10 wide; the label's text box is W by H.
    int reference = LinesSegment(0, 0, 100, 20);
    float w = 0.0f, h = 5.0f;
    MeasureSegmentText(*ViewMeasuringContext(), "Wxyz", w, h, 0);
    ASSERT_GT(w, 0.0f);
    const float g = 0.25f * std::min(w, h);
    struct Case {
        LabelSide side;
        LabelAlignment alignment;
        float x, y;  // the text's reference point
    };
    const Case cases[] = {
        // Below, across the whole width: centred in the box of height H + 2G under the reference.
        {LabelSide::Below, LabelAlignment::CentredCovering, 50 - w / 2, -2 * g - h + (2 * g + h) / 2 - h / 2},
        {LabelSide::Above, LabelAlignment::Trailing, g, 20 + g},
        {LabelSide::Below, LabelAlignment::Leading, g, -g - h},
        {LabelSide::Left, LabelAlignment::Centred, -g - w, 10 - h / 2},
        {LabelSide::Right, LabelAlignment::Trailing, 100 + g, 20 - g - h},
    };
    for (const Case& c : cases) {
        int label = CreateSegment(static_cast<int>(SegmentKind::Text), SegmentCoordinateMode::Drawing, 1);
        ReopenSegment(label);
        AddSegmentLabel("Wxyz", 0, 5.0f, 700, reference, c.side, c.alignment, 0.25f);
        CloseSegment(label);
        ASSERT_EQ(Record(label).items.size(), 1u);
        const SegmentText& t = std::get<SegmentText>(Record(label).items[0]);
        EXPECT_NEAR(t.x, c.x, 1e-4) << static_cast<int>(c.side) << "," << static_cast<int>(c.alignment);
        EXPECT_NEAR(t.y, c.y, 1e-4) << static_cast<int>(c.side) << "," << static_cast<int>(c.alignment);
        EXPECT_EQ(t.weight, 700);
    }
    // A label needs a reference with a box.
    int empty = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 1);
    int label = CreateSegment(static_cast<int>(SegmentKind::Text), SegmentCoordinateMode::Drawing, 1);
    ReopenSegment(label);
    AddSegmentLabel("Wxyz", 0, 5.0f, 400, empty, LabelSide::Below, LabelAlignment::Centred, 0.25f);
    EXPECT_TRUE(Record(label).items.empty());
    CloseSegment(label);
}

TEST_F(Segments, GraphValuesMapOntoThePlotBoxEitherWayRound) {
    TheAxisMapping() = AxisMapping{10.0f, 0.0f, 0.0f, 100.0f, 100.0f, 300.0f, 50.0f, 250.0f};
    struct Case {
        float x, y;
        int inside;
        float dx, dy;
    };
    const Case cases[] = {
        {10.0f, 0.0f, 1, 100.0f, 50.0f},  // the left value at the left edge
        {0.0f, 100.0f, 1, 300.0f, 250.0f},
        {5.0f, 50.0f, 1, 200.0f, 150.0f},
        {20.0f, 50.0f, 0, -100.0f, 150.0f},  // outside the range, still mapped
    };
    for (const Case& c : cases) {
        float dx = -1.0f, dy = -1.0f;
        EXPECT_EQ(AxisToDrawing(c.x, c.y, dx, dy), c.inside) << c.x;
        EXPECT_FLOAT_EQ(dx, c.dx) << c.x;
        EXPECT_FLOAT_EQ(dy, c.dy) << c.x;
    }
    TheAxisMapping().xRightValue = 10.0f;  // an empty range maps nothing
    float dx = -1.0f, dy = -1.0f;
    EXPECT_EQ(AxisToDrawing(5.0f, 5.0f, dx, dy), 0);
    EXPECT_EQ(dx, -1.0f);
}

std::vector<DrawCall> LinesDrawn(const RecordingDeviceContext& dc) {
    std::vector<DrawCall> lines;
    for (const DrawCall& c : dc.Calls())
        if (c.kind == DrawCallKind::Line) lines.push_back(c);
    return lines;
}

TEST_F(Segments, DrawingTakesPensByIndexOrBlackAndLowerIdsOnTop) {
    const SegmentBox everywhere{-1e6f, 1e6f, -1e6f, 1e6f};
    const int solid = LinesSegment(0, 0, 1, 0, 4);   // solid red
    const int dashed = LinesSegment(0, 1, 1, 1, 8);  // dashed blue
    struct Case {
        int colourMode;
        pellora::Pen solid, dashed;
    };
    const Case cases[] = {
        {1, DrawingPens[kPenBlack], DrawingPens[kPenDottedBlack]},
        {2, DrawingPens[kPenRed], DrawingPens[kPenDashedBlue]},
    };
    for (const Case& c : cases) {
        RecordingDeviceContext dc;
        DrawSegments(dc, kPageAxesOwnerKey, everywhere, 5, c.colourMode, 1);
        const std::vector<DrawCall> lines = LinesDrawn(dc);
        ASSERT_EQ(lines.size(), 2u);
        // The higher id first, so the lower ends on top.
        EXPECT_EQ(lines[0].points[0], TheSegmentStore().toPage(0, 1, 1));
        EXPECT_EQ(lines[0].pen, c.dashed) << c.colourMode;
        EXPECT_EQ(lines[1].pen, c.solid) << c.colourMode;
    }
    // Other keys and boxes outside the clip are left out.
    RecordingDeviceContext dc;
    DrawSegments(dc, kGraphAxesOwnerKey, everywhere, 5, 2, 1);
    DrawSegments(dc, kPageAxesOwnerKey, SegmentBox{5, 6, 5, 6}, 5, 2, 1);
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_NE(solid, dashed);
}

TEST_F(Segments, TheResultsProgramsAxesShowOnlyUnderTheirOptionAndGreyWhilePicking) {
    LinesSegment(0, 0, 1, 0, 4);
    ThePageSettings().axes.owner = ObjectOwner::Contour;
    bool picking = false;
    ThePageHooks().modifyObjectsActive = [&] { return picking; };
    const SegmentBox everywhere{-1e6f, 1e6f, -1e6f, 1e6f};
    struct Case {
        int option;
        bool picking;
        std::size_t lines;
        pellora::ColourRef colour;
    };
    const Case cases[] = {
        {0, false, 0, 0},
        {1, false, 1, DrawingColourTable[kColourRed]},
        {1, true, 1, kGreyTextColour},
    };
    for (const Case& c : cases) {
        ThePageSettings().view[ViewOption::ContourSketchObjects] = c.option;
        picking = c.picking;
        RecordingDeviceContext dc;
        DrawSegments(dc, kPageAxesOwnerKey, everywhere, 5, 2, 1);
        ASSERT_EQ(LinesDrawn(dc).size(), c.lines);
        if (c.lines) {
            EXPECT_EQ(LinesDrawn(dc)[0].pen.colour, c.colour);
        }
    }
}

TEST_F(Segments, MarkersAreTheirShapesAndOneSizeOnTheDevice) {
    int markers = CreateSegment(static_cast<int>(SegmentKind::Markers), SegmentCoordinateMode::Drawing, 8);
    ReopenSegment(markers);
    AddSegmentMarker(1.0f, 1.0f, MarkerShape::Cross);
    AddSegmentMarker(1.3f, 1.7f, MarkerShape::FilledSquare);
    AddSegmentMarker(2.1f, 0.4f, MarkerShape::FilledSquare);
    AddSegmentMarker(3.0f, 3.0f, static_cast<MarkerShape>(9));  // no shape: nothing
    UpdateSegmentExtents(SegmentBox{}, 1, 0.0f);
    CloseSegment(markers);
    const SegmentBox everywhere{-1e6f, 1e6f, -1e6f, 1e6f};
    // At 0.37 pixels a unit, boxes of 10 units land on 3 or 4 pixels by where they lie.
    auto squares = [&](double ppu) {
        RecordingDeviceContext dc(ppu);
        DrawSegments(dc, kPageAxesOwnerKey, everywhere, 5, 2, 1);
        std::vector<std::pair<int, int>> sizes;
        int crossLines = 0;
        for (const DrawCall& c : dc.Calls()) {
            if (c.kind == DrawCallKind::Line) ++crossLines;
            if (c.kind != DrawCallKind::Rectangle) continue;
            const pellora::DevicePoint a = dc.LogicalToDevice(c.points[0]),
                                       b = dc.LogicalToDevice(c.points[1]);
            sizes.emplace_back(std::abs(b.x - a.x), std::abs(b.y - a.y));
        }
        EXPECT_EQ(crossLines, 2);
        return sizes;
    };
    // Every square takes the pixels of the first box of its half-size (10 units: 4 by 4 pixels at
    // the origin), wherever it lies.
    const std::vector<std::pair<int, int>> equalised = squares(0.37);
    EXPECT_EQ(equalised, (std::vector<std::pair<int, int>>{{4, 4}, {4, 4}}));
    // An old-style metafile keeps each box as it falls on the device.
    TheDrawingState().metafileRendering = 1;
    RecordingDeviceContext raw(0.37);
    std::vector<std::pair<int, int>> unequalised;
    for (PagePoint p : {WorldToPage(1.3f, 1.7f, 1), WorldToPage(2.1f, 0.4f, 1)}) {
        const pellora::DevicePoint a = raw.LogicalToDevice(PagePoint{p.x - 5, p.y + 5});
        const pellora::DevicePoint b = raw.LogicalToDevice(PagePoint{p.x + 5, p.y - 5});
        unequalised.emplace_back(std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    EXPECT_EQ(squares(0.37), unequalised);
    EXPECT_NE(unequalised, equalised);

    // In DXF the cross is a plus and the square a solid.
    DxfOutput out;
    WriteSegmentsDxf(&out, kPageAxesOwnerKey, 0.5);
    EXPECT_NE(out.Text().find(" 10\r\n0.5\r\n 20\r\n1\r\n 30\r\n0\r\n 11\r\n1.5\r\n 21\r\n1\r\n"),
              std::string::npos);
    EXPECT_NE(out.Text().find("SOLID"), std::string::npos);
}

// At half their size, and placed as the view draws them from their reference point: a horizontal text
// starting there, a vertical one (an axis title at the left) ending there with its glyphs to its right.
TEST_F(Segments, TextItemsAreWrittenToDxfAtHalfTheirSize) {
    int texts = CreateSegment(static_cast<int>(SegmentKind::Text), SegmentCoordinateMode::Drawing, 1);
    ReopenSegment(texts);
    AddSegmentText(2.0f, 3.0f, 90.0f, 10.0f, 400, "Label");
    CloseSegment(texts);
    int across = CreateSegment(static_cast<int>(SegmentKind::Text), SegmentCoordinateMode::Drawing, 1);
    ReopenSegment(across);
    AddSegmentText(2.0f, 3.0f, 0.0f, 10.0f, 400, "Across");
    CloseSegment(across);
    DxfOutput out;
    WriteSegmentsDxf(&out, kPageAxesOwnerKey, 0.5);
    EXPECT_NE(out.Text().find(" 72\r\n2\r\n 73\r\n3\r\n 40\r\n5\r\n 50\r\n90\r\n  1\r\nLabel\r\n"),
              std::string::npos)
        << out.Text();
    EXPECT_NE(out.Text().find(" 72\r\n0\r\n 73\r\n0\r\n 40\r\n5\r\n 50\r\n0\r\n  1\r\nAcross\r\n"),
              std::string::npos)
        << out.Text();
}

}  // namespace
