// Drawing the sketch objects and measuring texts, on a recording device context whose font is of
// fixed pitch: characters half as wide as the font is high.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/SketchDrawing.h"
#include "drawing/SketchObjects.h"
#include "drawing/TextMeasure.h"
#include "platform/core/RecordingDeviceContext.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using pellora::DrawCall;
using pellora::DrawCallKind;
using pellora::RecordingDeviceContext;

// The calls are copied in the order they were made, so an index into the result counts within one
// kind: the first Pixel is index 0 however many texts and lines were drawn before it.
std::vector<DrawCall> CallsOf(const RecordingDeviceContext& dc, DrawCallKind kind) {
    std::vector<DrawCall> calls;
    for (const DrawCall& c : dc.Calls())
        if (c.kind == kind) calls.push_back(c);
    return calls;
}

// A CR and an LF next to each other, in either order, are one break. "A\r\rB" has two breaks and
// so an empty line between them, while "A\r\n" gives only "A", because a break at the end opens no
// further line. An empty text still has one line, which is empty.
TEST(SplitTextLines, BreaksAreCrLfLfCrCrOrLfAndNoneAtTheEnd) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"A\r\nB", {"A", "B"}},
        {"A\r\n", {"A"}},
        {"A\n\rB", {"A", "B"}},
        {"A\r\rB", {"A", "", "B"}},
        {"A\nB\r", {"A", "B"}},
        {"\r\n\r\nC", {"", "", "C"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
}

// A font whose 'j' reaches 5 units back before its start and 3 past its end.
class OverhangingFont : public RecordingDeviceContext {
public:
    // The changes to a 'j' cancel out, -5 + 8 - 3 = 0, so its ink leaves the character's cell
    // while the advance stays the same. A measurer that only added up advances would give 60 for
    // "jaj" and miss the 8 units outside.
    bool GetCharAbcWidths(std::string_view text, std::vector<pellora::AbcWidth>& widths) override {
        // The loop below indexes the widths by the position in the text, so it relies on the base
        // having filled one entry for each character.
        if (!RecordingDeviceContext::GetCharAbcWidths(text, widths)) return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == 'j') widths[i] = pellora::AbcWidth{-5, widths[i].b + 8, -3};
        return true;
    }
};

// Angles are in tenths of a degree, so 900 swaps the sides of the 40 by 80 box. The extent
// includes ink outside the cells, and the return value says how much of that lies before the
// start: 5 of the 8 extra units for "jaj".
TEST(MeasureMultilineText, TheBoxHoldsEveryLineTurnedByTheAngle) {
    struct Case {
        const char* text;
        int angle;
        bool abcWidths;
        TextExtent extent;
        int overhang;
    };
    // Font height 40: characters 20 wide, lines 40 high.
    const Case cases[] = {
        {"A\r\nBB", 0, true, {40, 80}, 0},      {"A\r\n", 0, true, {20, 40}, 0},
        {"A\r\n\r\nB", 0, false, {20, 120}, 0}, {"A\r\nBB", 900, true, {80, 40}, 0},
        {"A\r\nBB", 450, true, {84, 84}, 0},   // (40 + 80) cos 45, truncated
        {"A\r\nBB", 900, false, {60, 40}, 0},  // without widths turned lines lie side by side
        {"jaj\r\nxx", 0, true, {68, 80}, 5},   // 60, plus 5 before the first j and 3 after the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" at ") + std::to_string(c.angle));
        OverhangingFont overhanging;
        RecordingDeviceContext plain(1.0, pellora::FixedPitchFont{0.5, 0.8, false});
        // Both arms are references, so dc is one of the two contexts itself and not a copy, and
        // its width calls reach the override.
        pellora::DeviceContext& dc = c.abcWidths ? static_cast<pellora::DeviceContext&>(overhanging) : plain;
        pellora::LogFont font{};
        font.height = 40;
        // The measuring takes no font of its own and works from the one selected here, so this has
        // to come first.
        dc.SelectFont(font);
        TextExtent e;
        EXPECT_EQ(MeasureMultilineText(dc, c.text, e, c.angle), c.overhang);
        EXPECT_EQ(e.cx, c.extent.cx);
        EXPECT_EQ(e.cy, c.extent.cy);
    }
}

// The sides are 30 units long at zoom 1, held between 15 and 50, and lie 20 degrees to either side
// of the way back. Offsets are truncated before they are taken from the tip: at length 50, 50 cos
// 20 = 46.98 becomes 46, so the back stands at 100 - 46 = 54 and not at 53. The tip is the first
// point of the triangle.
TEST(DrawArrowHead, PointsAwayFromTheTailAndGrowsWithTheZoomWithinLimits) {
    struct Case {
        float zoom;
        int x1, y1, x2, y2;
        std::vector<PagePoint> triangle;
    };
    const Case cases[] = {
        // Upwards: the back points down (270 degrees), the sides at 250 and 290 degrees.
        {1.0f, 0, 0, 0, 100, {{0, 100}, {-10, 72}, {10, 72}}},
        {1.0f, 0, 100, 0, 0, {{0, 0}, {10, 28}, {-10, 28}}},
        {1.0f, 0, 0, 100, 0, {{100, 0}, {72, 10}, {72, -10}}},
        {0.4f, 0, 0, 100, 0, {{100, 0}, {86, 5}, {86, -5}}},    // 12 is held at 15
        {2.0f, 0, 0, 100, 0, {{100, 0}, {54, 17}, {54, -17}}},  // 60 is held at 50
    };
    for (const Case& c : cases) {
        // The zoom reaches the drawing through the shared page settings, not as an argument.
        ThePageSettings().mapping.zoom = c.zoom;
        RecordingDeviceContext dc;
        DrawArrowHead(dc, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(dc.Calls().size(), 1u);
        EXPECT_EQ(dc.Calls()[0].kind, DrawCallKind::Polygon);
        EXPECT_EQ(dc.Calls()[0].points, c.triangle) << c.zoom << " to " << c.x2 << "," << c.y2;
    }
    // This test has no fixture, so the shared zoom is put back by hand for the tests that run
    // after it in the same process.
    ThePageSettings().mapping.zoom = 1.0f;
}

// The lines start width / 2 pixels, rounded down, before the segment: width 4 covers the device
// offsets -2 to 1. In a flat line these are device y offsets, which change sign in page units and
// give 2, 1, 0, -1. An even width therefore has one line more on one side of the segment than on
// the other.
TEST(DrawThickLine, DrawsOneLinePerPixelAcrossTheBand) {
    struct Case {
        int width;
        PagePoint to;
        std::vector<int> offsets;  // of each line from the segment, across it, in page units
    };
    const Case cases[] = {
        {1, {100, 10}, {0}},
        {4, {100, 10}, {2, 1, 0, -1}},  // flat: shifted in device y, which runs downwards
        {3, {10, 100}, {-1, 0, 1}},     // steep: shifted in x
    };
    for (const Case& c : cases) {
        RecordingDeviceContext dc, measuring;  // one pixel a unit
        DrawThickLine(dc, measuring, 0, 0, c.to.x, c.to.y, c.width);
        const std::vector<DrawCall> lines = CallsOf(dc, DrawCallKind::Line);
        ASSERT_EQ(lines.size(), c.offsets.size()) << c.width;
        // Each segment runs from the origin to a positive end, so comparing the end's two
        // coordinates is enough to tell flat from steep.
        const bool flat = c.to.x > c.to.y;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int d = c.offsets[i];
            const PagePoint from = flat ? PagePoint{0, d} : PagePoint{d, 0};
            const PagePoint to = flat ? PagePoint{c.to.x, c.to.y + d} : PagePoint{c.to.x + d, c.to.y};
            EXPECT_EQ(lines[i].points, (std::vector<PagePoint>{from, to})) << c.width << " line " << i;
        }
        // The last line of the band may end beside the segment, at (100, 9) for width 4, yet the
        // position left behind must be the segment's own end, (100, 10).
        EXPECT_EQ(dc.CurrentPosition(), c.to);
    }
}

class SketchDrawing : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // World points can be turned into page points only once the mapping is worked out. A fatal
        // failure here keeps the test body from running.
        ASSERT_EQ(UpdatePageMapping(), 1);
    }
    static PagePoint At(float x, float y) { return WorldToPage(x, y, 1); }
    // The members run left, top, right, bottom, and page y grows upwards, so the top is the larger
    // y.
    static pellora::PageRect Everywhere() { return pellora::PageRect{-100000, 100000, 100000, -100000}; }
    static SketchObjects& Objects() { return TheSketchObjects(); }
    // The number comes from the present length of the table, so a text has to be pushed before the
    // next one is made, or both get the same number.
    static SketchText NumberedText(float x, float y, const char* lines) {
        SketchText text;
        text.number = static_cast<int>(Objects().texts.size()) + 1;
        text.x = x;
        text.y = y;
        text.size = 10.0f;
        text.text = lines;
        return text;
    }
};

TEST_F(SketchDrawing, TextsLinesCirclesAndArcsAreDrawnInTurnWithTheirPensAndMarks) {
    SketchObjects& o = Objects();
    const SketchText text = NumberedText(1.0f, 2.0f, "Top\r\nBottom");
    o.texts.push_back(text);
    SketchText unseen = text;  // a size of 0 points is not drawn
    unseen.number = 2;
    unseen.size = 0.0f;
    o.texts.push_back(unseen);
    // After the thickness come the arrowhead flags, first the one for the second end, then the one
    // for the first. That is why the first polygon below has its tip at (5, 0).
    o.lines.push_back(SketchLine{ObjectOwner::Define, 1, 1, 0.0f, 0.0f, 5.0f, 0.0f, 2, 1, 1, 0});
    o.circles.push_back(SketchCircle{ObjectOwner::Define, 1, 1, 3.0f, 3.0f, 4.0f, 3.0f, 0});
    o.arcs.push_back(SketchArc{ObjectOwner::Define, 1, 1, 3.0f, 3.0f, 4.0f, 3.0f, 3.0f, 4.0f, 0});

    RecordingDeviceContext dc;
    DrawSketchObjects(dc, Everywhere(), 1, 7);
    std::vector<DrawCallKind> kinds;
    for (const DrawCall& c : dc.Calls()) kinds.push_back(c.kind);
    using K = DrawCallKind;
    // The whole sequence is compared, so it also fixes what is painted over what. The text of size
    // 0 adds nothing between the two lines of the first text and the sketch line.
    EXPECT_EQ(kinds, (std::vector<K>{K::Text, K::Text, K::Line, K::Polygon, K::Polygon, K::Ellipse, K::Pixel,
                                     K::Arc, K::Pixel}));

    // The text's lines, the first on top, in a font of 10 points at zoom 1 (35 units).
    const PagePoint p = At(1.0f, 2.0f);
    const std::vector<DrawCall> texts = CallsOf(dc, K::Text);
    EXPECT_EQ(texts[0].text, "Top");
    EXPECT_EQ(texts[0].font.height, 35);
    // The text's point belongs to its last line. Each line above is raised by one font height, so
    // "Top" stands 35 units over "Bottom".
    EXPECT_EQ(texts[0].points[0], (PagePoint{p.x, p.y + 35}));
    EXPECT_EQ(texts[1].points[0], p);
    EXPECT_EQ(texts[0].textAlign, pellora::kTextAlignLeft | pellora::kTextAlignBottom);
    // A thick line with an arrowhead at either end, filled black.
    const DrawCall line = CallsOf(dc, K::Line)[0];
    EXPECT_EQ(line.pen.width, 7);
    EXPECT_EQ(line.points, (std::vector<PagePoint>{At(0.0f, 0.0f), At(5.0f, 0.0f)}));
    const std::vector<DrawCall> heads = CallsOf(dc, K::Polygon);
    EXPECT_EQ(heads[0].points[0], At(5.0f, 0.0f));
    EXPECT_EQ(heads[1].points[0], At(0.0f, 0.0f));
    EXPECT_EQ(heads[0].brush.colour, DrawingColourTable[kColourBlack]);
    // The circle in the square of its radius, hollow, with a red centre; the arc from its first end.
    const PagePoint c = At(3.0f, 3.0f), q = At(4.0f, 3.0f);
    // The centre and the point on the circle have the same y, so their distance is simply the
    // difference in x.
    const int r = q.x - c.x;
    const DrawCall circle = CallsOf(dc, K::Ellipse)[0];
    EXPECT_EQ(circle.points, (std::vector<PagePoint>{{c.x - r, c.y + r}, {c.x + r, c.y - r}}));
    EXPECT_EQ(circle.brush.style, pellora::BrushStyle::Hollow);
    EXPECT_EQ(CallsOf(dc, K::Pixel)[0].colour, DrawingColourTable[kColourRed]);
    // The two ends of an arc follow the corners of its bounding box in the recorded points, hence
    // the indexes 2 and 3.
    EXPECT_EQ(CallsOf(dc, K::Arc)[0].points[2], q);
    EXPECT_EQ(CallsOf(dc, K::Arc)[0].points[3], At(3.0f, 4.0f));

    // Outside the clip, lines, circles and arcs are left out.
    RecordingDeviceContext clipped;
    const PagePoint far = At(100.0f, 100.0f);
    // The clip is a square of 10 units at (100, 100), far from the objects, whose coordinates all
    // lie between 0 and 5.
    DrawSketchObjects(clipped, pellora::PageRect{far.x, far.y + 10, far.x + 10, far.y}, 1, 7);
    EXPECT_TRUE(CallsOf(clipped, K::Line).empty());
    EXPECT_TRUE(CallsOf(clipped, K::Ellipse).empty());
    EXPECT_TRUE(CallsOf(clipped, K::Arc).empty());
}

// A point is 1/72 inch and a page unit 1/254 inch, so 10 points are 10 / 72 * 254 = 35.28, cut to
// 35. Converting a float that an int cannot hold is undefined in C++, so the height must be
// limited before the conversion. The lower limit is -kMost and not the smallest int, so that a
// height can still be negated.
TEST_F(SketchDrawing, TextHeightsBeyondAnIntAreHeldAtItsLimit) {
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Case {
        float size, zoom;
        int height;
    };
    const Case cases[] = {
        {10.0f, 1.0f, 35},      {-10.0f, 1.0f, -35},   {1e30f, 1.0f, kMost},
        {-1e30f, 1.0f, -kMost}, {10.0f, 1e30f, kMost}, {-10.0f, 1e30f, -kMost},
    };
    for (const Case& c : cases) {
        ThePageSettings().mapping.zoom = c.zoom;
        EXPECT_EQ(SketchTextHeight(c.size), c.height) << c.size << " at zoom " << c.zoom;
    }
}

TEST_F(SketchDrawing, TheOtherProgramsObjectsShowUnderTheirOptionAndGreyWhileObjectsArePicked) {
    Objects().circles.push_back(SketchCircle{ObjectOwner::Contour, 1, 1, 3.0f, 3.0f, 4.0f, 3.0f, 0});
    bool picking = false;
    // The flag is captured by reference, so setting it in the loop changes what the installed hook
    // answers.
    ThePageHooks().modifyObjectsActive = [&] { return picking; };
    struct Case {
        int option;
        bool picking;
        int ellipses;
        pellora::ColourRef colour;
    };
    const Case cases[] = {
        {0, false, 0, 0},
        {1, false, 1, kWindowTextColour},
        {1, true, 1, kGreyTextColour},
    };
    for (const Case& c : cases) {
        ThePageSettings().view[ViewOption::ContourSketchObjects] = c.option;
        picking = c.picking;
        RecordingDeviceContext dc;
        DrawSketchObjects(dc, Everywhere(), 1, 7);
        const std::vector<DrawCall> circles = CallsOf(dc, DrawCallKind::Ellipse);
        // This must be fatal, because the colour check below reads the first circle.
        ASSERT_EQ(static_cast<int>(circles.size()), c.ellipses);
        if (c.ellipses) {
            EXPECT_EQ(circles[0].pen.colour, c.colour);
        }
    }
}

TEST_F(SketchDrawing, TheDxfOfATextPutsItsFirstLineHighest) {
    Objects().texts.push_back(NumberedText(10.0f, 20.0f, "A\r\nB\r\nC"));
    // 96 pixels to the inch over 254 page units to the inch: the scale of a screen whose page unit
    // is a tenth of a millimetre.
    RecordingDeviceContext measuring(96.0 / 254.0);
    DxfOutput out;
    WriteSketchObjectsDxf(&out, measuring);
    const std::string& dxf = out.Text();
    // In DXF a value follows its group code on a line of its own, and code 1 holds the text.
    // Searching for both together keeps a stray "A" elsewhere in the output from matching.
    const std::size_t a = dxf.find("\r\n  1\r\nA\r\n"), b = dxf.find("\r\n  1\r\nB\r\n"),
                      c = dxf.find("\r\n  1\r\nC\r\n");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    // The insertion points: C at the text's point, B and A one line pitch above each other.
    ModelBox box;
    ASSERT_TRUE(TextAnnotationWorldRect(0, measuring, box));
    // The box encloses all three lines, so a third of its height is the distance from one line to
    // the next.
    const double pitch = (box.yMaximum - box.yMinimum) / 3.0;
    // Code 20 is the y of the insertion point and comes before the text in the same entity, so the
    // search runs backwards from the text. The 5 skips " 20" and its line break, and stod stops at
    // the end of the number.
    auto yOf = [&](std::size_t at) {
        const std::size_t y = dxf.rfind(" 20\r\n", at);
        return std::stod(dxf.substr(y + 5));
    };
    EXPECT_NEAR(yOf(c), 20.0, 1e-4);
    EXPECT_NEAR(yOf(b), 20.0 + pitch, 1e-3);
    EXPECT_NEAR(yOf(a), 20.0 + 2.0 * pitch, 1e-3);
    EXPECT_LT(a, b);
}

}  // namespace
