// The metafile players: records mapped onto the destination in floating point (no 16-bit wrap at any
// page size), counts inside records checked against their lengths, our writers' metafiles played
// back to what was drawn, and DXF drawings converted to enhanced metafiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawing/DxfPictureImport.h"
#include "drawing/DxfWriter.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/MetafilePlayer.h"
#include "drawing/MetafileRecorder.h"
#include "drawing/MetafileRecords.h"
#include "drawing/PictureTestSupport.h"
#include "drawing/WindowsMetafile.h"
#include "platform/core/RecordingDeviceContext.h"
#include "support/CommaLocale.h"

using namespace pellora::test;
using pellora::DrawCall;
using pellora::DrawCallKind;
using pellora::PagePoint;
using pellora::PageRect;
using pellora::RecordingDeviceContext;

namespace {

// Returns a copy of the recorded calls, since the context ends with the function. The result is
// checked with EXPECT because gtest's ASSERT macros need a function returning void; callers
// therefore assert the number of calls before they index them.
std::vector<DrawCall> Play(const PictureBytes& wmfBytes, const PageRect& dest,
                           const PageRect* clip = nullptr) {
    RecordingDeviceContext dc;
    EXPECT_TRUE(PlayWindowsMetafile(dc, ByteView(wmfBytes), dest, clip));
    return dc.Calls();
}

TEST(MetafilePlayer, WindowsMetafilesMapOntoLargePagesWithoutWrapping) {
    // Window (100, 200) extent (1000, 500) onto a box 400000 by 200000 page units: 400 units a unit.
    WmfBuilder b;
    // Most of these records hold their parameters last one first: {200, 100} sets the origin x =
    // 100, y = 200, and a rectangle is bottom, right, top, left. The polygon is the exception,
    // with its count first and then x, y pairs.
    b.Add(wmf::kSetWindowOrg, {200, 100})
        .Add(wmf::kSetWindowExt, {500, 1000})
        .Add(wmf::kCreatePenIndirect, {0, 3, 0, 0x00FF, 0})  // red, 3 units wide
        .Add(wmf::kSelectObject, {0})
        .Add(wmf::kMoveTo, {200, 100})
        .Add(wmf::kLineTo, {700, 1100})
        .Add(wmf::kPolygon, {3, 100, 200, 600, 450, 1100, 200})
        .Add(wmf::kRectangle, {450, 600, 200, 100})
        .Add(wmf::kArc, {200, 600, 200, 1100, 700, 1100, 200, 100});  // from (1100, 200) to (600, 200)
    // The destination has a negative height because page y grows upwards while the metafile's
    // grows downwards, so the y scale is -200000 / 500 = -400.
    const std::vector<DrawCall> calls = Play(b.Bytes(0, 0, 1, 1, 1440), PageRect{0, 0, 400000, -200000});
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, DrawCallKind::Line);
    // The end point (1100, 700) becomes (1100 - 100) x 400 = 400000 and (700 - 200) x -400 =
    // -200000. Both are far outside 16 bits and would come out wrapped if any step kept them in a
    // short.
    EXPECT_EQ(calls[0].points, (std::vector<PagePoint>{{0, 0}, {400000, -200000}}));
    // The pen width is scaled with the window like the coordinates: 3 x 400 = 1200.
    EXPECT_EQ(calls[0].pen.width, 1200);
    EXPECT_EQ(calls[0].pen.colour & 0xFFFFFF, 0xFFu);
    EXPECT_EQ(calls[1].points, (std::vector<PagePoint>{{0, 0}, {200000, -100000}, {400000, 0}}));
    EXPECT_EQ(calls[2].points, (std::vector<PagePoint>{{0, 0}, {200000, -100000}}));
    EXPECT_EQ(calls[3].kind, DrawCallKind::Arc);
    // An arc call holds two corners of its box, then the start and the end. The start (1100, 200)
    // maps to (400000, 0) and the end (600, 200) to (200000, 0), so swapping the two would be
    // noticed here.
    EXPECT_EQ(calls[3].points[2], (PagePoint{400000, 0}));
    EXPECT_EQ(calls[3].points[3], (PagePoint{200000, 0}));
}

TEST(MetafilePlayer, CountsInsideRecordsAreCheckedAgainstTheirLengths) {
    WmfBuilder b;
    // The damaged records have valid lengths of their own, and it is the counts inside them that
    // claim too much. They have to be passed over one at a time without ending playback, because
    // the line that proves it comes last.
    b.Add(wmf::kPolygon, {30000, 1, 2, 3, 4})               // claims 30000 points, holds 2
        .Add(wmf::kPolyPolygon, {2, 2, 60000, 0, 0, 5, 5})  // counts summing past the record
        .Add(wmf::kTextOut, {500, Chars('A', 'B')})         // 500 characters in one word
        .Add(wmf::kExtTextOut, {0, 0, 40, 6, 1, 2, 3, 4})   // a clip rectangle and no text
        .Add(wmf::kStretchDib, {0x20, 0xCC, 0, 1, 1, 0, 0, 1, 1, 0, 0, 40, 0, 1, 0})  // a bitmap cut off
        .Add(wmf::kCreateFontIndirect, {10})                 // too short, but takes slot 0
        .Add(wmf::kCreatePenIndirect, {0, 1, 0, 0x00FF, 0})  // slot 1
        .Add(wmf::kSelectObject, {1})
        .Add(wmf::kSelectObject, {7})  // an empty slot: nothing
        .Add(wmf::kSelectObject, {65535})
        .Add(wmf::kLineTo, {10, 10});
    const std::vector<DrawCall> calls = Play(b.Bytes(0, 0, 100, 100, 1440), PageRect{0, 0, 100, -100});
    // The one call is the final LineTo. A polygon, text or bitmap built from a false count would
    // add another.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, DrawCallKind::Line);
    // A red line shows that the short font record took slot 0. Had it been dropped without taking
    // a slot, the pen would sit in slot 0 and selecting 1 would find nothing. The later selections
    // of 7 and 65535 must also leave the pen in place.
    EXPECT_EQ(calls[0].pen.colour & 0xFFFFFF, 0xFFu);  // the pen of slot 1
    // A metafile whose records do not hold together draws nothing at all.
    PictureBytes cut = b.Bytes(0, 0, 100, 100, 1440);
    // The placeable header takes 22 bytes and the metafile header 18, so this overwrites the size
    // of the first record with a length running far past the end of the data.
    SetU32(cut, 22 + 18, 0x00FFFFFF);
    RecordingDeviceContext dc;
    EXPECT_FALSE(PlayWindowsMetafile(dc, ByteView(cut), PageRect{0, 0, 100, -100}));
    EXPECT_TRUE(dc.Calls().empty());
}

// A drawing of each kind of call, in page units of a tenth of a millimetre.
void DrawSample(pellora::DeviceContext& dc, PagePoint ll, PagePoint ur) {
    // Positions are derived from the two corners, so the same sample serves both writers at very
    // different sizes. Pen and brush change between the shapes, which makes the writers create and
    // select several objects.
    dc.SelectPen(pellora::Pen{pellora::PenStyle::Solid, 5, pellora::PaletteRgb(200, 0, 0)});
    dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Hatched, pellora::PaletteRgb(0, 0, 200),
                                  pellora::HatchStyle::Cross});
    dc.MoveTo(ll.x, ll.y);
    dc.LineTo(ur.x, ur.y);
    dc.Polygon({{ll.x, ll.y}, {ur.x, ll.y}, {ur.x, ur.y}});
    dc.SelectPen(pellora::Pen{pellora::PenStyle::Dash, 1, pellora::PaletteRgb(0, 90, 0)});
    dc.Polyline({{ll.x, ur.y}, {(ll.x + ur.x) / 2, ll.y}, {ur.x, ur.y}});
    // Rectangles are given as left, top, right, bottom with y upwards, so the top is the larger y
    // and the inset of 10 is subtracted from it.
    dc.Rectangle(PageRect{ll.x + 10, ur.y - 10, ur.x - 10, ll.y + 10});
    dc.Ellipse(PageRect{ll.x, ur.y, ur.x, ll.y});
    dc.Arc(PageRect{ll.x, ur.y, ur.x, ll.y}, PagePoint{ur.x, ur.y}, PagePoint{ll.x, ur.y});
    pellora::LogFont font{};
    font.height = -80;
    // Escapement counts tenths of a degree, so the text runs at 45 degrees.
    font.escapement = 450;
    std::strcpy(font.faceName, "DejaVu Sans");
    dc.SelectFont(font);
    dc.SetTextColour(pellora::PaletteRgb(1, 2, 3));
    dc.SetTextAlign(pellora::kTextAlignBaseline | pellora::kTextAlignCentre);
    dc.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    // The umlaut and the degree sign lie outside ASCII, so a text conversion that handles plain
    // letters alone would fail the comparison after playback.
    dc.TextOut(ll.x + 40, ll.y + 40, "Bäume 5°");
    // The eight pixels all differ, x in the low byte and y from bit 16 up, so an image with its
    // rows or columns turned round cannot compare equal.
    dc.StretchImage(PageRect{ll.x, ur.y, ll.x + 100, ur.y - 50}, MakeImage(4, 2, [](int x, int y) {
                        return static_cast<std::uint32_t>(x * 60 + y * 0x10000);
                    }));
}

// The sample is recorded, encoded and played into the rectangle it was drawn in. Nothing is scaled
// on the way, so points and pens must match exactly, without a tolerance.
TEST(MetafilePlayer, EnhancedMetafilesOfTheWriterPlayBackToWhatWasDrawn) {
    const PagePoint ll{100, -9000}, ur{6000, -100};
    MetafileRecorder recorder(std::make_unique<RecordingDeviceContext>());
    DrawSample(recorder, ll, ur);
    EmfLayout layout;
    layout.windowOrigin = PagePoint{ll.x, ur.y};
    // The frame of an enhanced metafile is in hundredths of a millimetre and the page unit is a
    // tenth, hence the factor 10: a width of 6000 - 100 = 5900 units gives 59000.
    layout.frame[2] = (ur.x - ll.x) * 10;
    layout.frame[3] = (ur.y - ll.y) * 10;
    const PictureBytes emf = EncodeEnhancedMetafile(recorder.Calls(), layout);
    RecordingDeviceContext dc;
    ASSERT_TRUE(PlayEnhancedMetafile(dc, ByteView(emf), PageRect{ll.x, ur.y, ur.x, ll.y}));
    // Stops the test on a different count, since the loop below uses one index for both lists.
    ASSERT_EQ(dc.Calls().size(), recorder.Calls().size());
    for (std::size_t i = 0; i < dc.Calls().size(); ++i) {
        SCOPED_TRACE(i);
        const DrawCall& a = recorder.Calls()[i];
        const DrawCall& b = dc.Calls()[i];
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.points, a.points);
        EXPECT_EQ(b.pen, a.pen);
        EXPECT_EQ(b.text, a.text);
        // Which attributes matter depends on the kind of call: font, colour, alignment and
        // background for a text, the pixels for an image, and the brush for the rest.
        if (a.kind == DrawCallKind::Text) {
            EXPECT_EQ(b.font.height, a.font.height);
            EXPECT_EQ(b.font.escapement, a.font.escapement);
            EXPECT_STREQ(b.font.faceName, a.font.faceName);
            // The mask leaves the red, green and blue bytes and drops the top byte of the colour
            // word from the comparison.
            EXPECT_EQ(b.colour & 0xFFFFFF, a.colour & 0xFFFFFF);
            EXPECT_EQ(b.textAlign, a.textAlign);
            EXPECT_EQ(b.background, a.background);
        } else if (a.kind != DrawCallKind::Image) {
            EXPECT_EQ(b.brush, a.brush);
        } else {
            // The image is asserted first because the next line dereferences it.
            ASSERT_TRUE(b.image);
            EXPECT_EQ(b.image->pixels, a.image->pixels);
        }
    }
}

TEST(MetafilePlayer, PlaceableMetafilesOfTheWriterFitAnyAreaIntoSixteenBits) {
    // An area 100000 page units wide does not fit 16 bits: the writer divides it down by 4.
    const PagePoint ll{-20000, -80000}, ur{80000, -1000};
    MetafileRecorder recorder(std::make_unique<RecordingDeviceContext>());
    DrawSample(recorder, ll, ur);
    // A page unit is a tenth of a millimetre, so an inch holds 254 of them.
    const PictureBytes wmfBytes = EncodePlaceableMetafile(recorder.Calls(), ll, ur, 254);
    EXPECT_EQ(CheckPlaceableMetafile(ByteView(wmfBytes)), PictureFileStatus::Loaded);
    const std::vector<DrawCall> calls = Play(wmfBytes, PageRect{ll.x, ur.y, ur.x, ll.y});
    ASSERT_EQ(calls.size(), recorder.Calls().size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(calls[i].points.size(), recorder.Calls()[i].points.size());
        for (std::size_t k = 0; k < calls[i].points.size(); ++k) {
            // Stored coordinates are whole steps of 4 page units, so rounding to the nearest step
            // moves a point by at most 2.
            EXPECT_NEAR(calls[i].points[k].x, recorder.Calls()[i].points[k].x, 2);
            EXPECT_NEAR(calls[i].points[k].y, recorder.Calls()[i].points[k].y, 2);
        }
        EXPECT_EQ(calls[i].text, recorder.Calls()[i].text);
    }
}

TEST(MetafilePlayer, EnhancedMetafilePointsTooFarFromTheOriginAreHeldAtTheEdge) {
    // The written value is the point minus the window origin. In the first row that is -5 - 10 =
    // -15 and 7 + 3 = 10. In the second, -2000000000 - 1000000000 lies below the 32-bit range and
    // must stop at INT32_MIN; a wrapped result would put the point on the opposite side.
    struct Case {
        PagePoint point, origin, written;
    } cases[] = {
        {{-5, 7}, {10, -3}, {-15, 10}},
        {{0, -2000000000}, {0, 1000000000}, {0, INT32_MIN}},
        {{2000000000, 5}, {-1000000000, 0}, {INT32_MAX, 5}},
        {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}},
    };
    for (const Case& c : cases) {
        DrawCall line;
        line.kind = DrawCallKind::Line;
        line.points = {c.point, c.point};
        EmfLayout layout;
        layout.windowOrigin = c.origin;
        const PictureBytes emf = EncodeEnhancedMetafile({line}, layout);
        std::vector<PagePoint> moves;
        EmfHeader h;
        ASSERT_TRUE(CheckEnhancedMetafile(ByteView(emf), h, [&](const EmfRecord& r) {
            // A record begins with its type and size, four bytes apiece, so the x and y of the
            // move are at offsets 8 and 12.
            if (r.type == emf::kMoveToEx) moves.push_back(PagePoint{r.data.I32At(8), r.data.I32At(12)});
        }));
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0], c.written) << "point " << c.point.x << ", " << c.point.y << " from origin "
                                       << c.origin.x << ", " << c.origin.y;
    }
}

// The header of an enhanced metafile counts handles in 16 bits, at most 65535. With 35000 lines, a
// new slot for each pen and brush would pass that, so slots have to be freed and used again.
TEST(MetafilePlayer, EnhancedMetafilesOfManyObjectsKeepThemInsideTheHandleTable) {
    struct Case {
        int lines;
    } cases[] = {{3}, {1000}, {35000}};  // the last over 70000 objects
    for (const Case& c : cases) {
        // Every line in another pen and brush than the one before, every tenth a text in another font.
        MetafileRecorder recorder(std::make_unique<RecordingDeviceContext>());
        for (int i = 0; i < c.lines; ++i) {
            // Width and colour alternate with i % 2, and the brush below goes round three greens.
            // Neighbouring lines therefore never share a pen or a brush, and no selection can be
            // left out as unchanged.
            recorder.SelectPen(
                pellora::Pen{pellora::PenStyle::Solid, 1 + i % 2, pellora::PaletteRgb(i % 2, 0, 0)});
            recorder.SelectBrush(pellora::Brush{pellora::BrushStyle::Solid, pellora::PaletteRgb(0, i % 3, 0),
                                                pellora::HatchStyle::Horizontal});
            recorder.MoveTo(0, i % 100);
            recorder.LineTo(100, i % 100);
            if (i % 10 == 0) {
                pellora::LogFont font{};
                // Here i is a multiple of ten, so the height alternates between 10 and 20 and each
                // text needs a new font.
                font.height = 10 + i % 20;
                std::strcpy(font.faceName, "Arial");
                recorder.SelectFont(font);
                recorder.TextOut(5, 5, "A");
            }
        }
        EmfLayout layout;
        layout.mapMode = emf::kMapHiMetric;
        // In this map mode a unit is a hundredth of a millimetre, like the frame, so the frame is
        // 1000 by 1000 units and the playback rectangle below keeps the scale at 1.
        layout.frame[2] = layout.frame[3] = 1000;
        const PictureBytes emf = EncodeEnhancedMetafile(recorder.Calls(), layout);
        EmfHeader h;
        std::uint32_t largest = 0;
        ASSERT_TRUE(CheckEnhancedMetafile(ByteView(emf), h, [&](const EmfRecord& r) {
            if (r.type == emf::kCreatePen || r.type == emf::kCreateBrushIndirect ||
                r.type == emf::kExtCreateFontIndirectW || r.type == emf::kSelectObject ||
                r.type == emf::kDeleteObject) {
                // The five record types share a layout up to here: the object's index follows the
                // type and size, at offset 8.
                const std::uint32_t index = r.data.U32At(8);
                // Stock objects are marked by a flag bit and take no slot in the table. Counted
                // in, their large values would hide the highest real index.
                if (!(index & emf::kStockObject)) largest = std::max(largest, index);
            }
        }));
        // Slots are numbered from 0, so the highest index must stay below the count in the header.
        EXPECT_LT(largest, h.handles) << c.lines << " lines";
        // A pen, a brush and a font, each with the one it replaces, and the metafile's own slot.
        EXPECT_LE(h.handles, 7u) << c.lines << " lines";
        // And it is drawn as it was recorded.
        RecordingDeviceContext dc;
        ASSERT_TRUE(PlayEnhancedMetafile(dc, ByteView(emf), PageRect{0, 1000, 1000, 0}));
        ASSERT_EQ(dc.Calls().size(), recorder.Calls().size()) << c.lines << " lines";
        for (std::size_t i = 0; i < dc.Calls().size(); ++i) {
            const DrawCall& a = recorder.Calls()[i];
            const DrawCall& b = dc.Calls()[i];
            // ASSERT ends the test at the first wrong call; with EXPECT one misplaced handle could
            // report tens of thousands of failures.
            ASSERT_EQ(b.pen, a.pen) << c.lines << " lines, call " << i;
            if (a.kind == DrawCallKind::Text) {
                ASSERT_EQ(b.font.height, a.font.height) << c.lines << " lines, call " << i;
            }
        }
    }
}

TEST(MetafilePlayer, PlaceableMetafilesKeepEveryPointOfALongPolygon) {
    struct Case {
        std::size_t points;
        std::size_t records;
    } cases[] = {{1, 1}, {3, 1}, {8001, 1}, {32767, 1}, {32768, 2}, {40000, 2}, {70000, 3}};
    for (const Case& c : cases) {
        std::vector<PagePoint> polygon;
        for (std::size_t i = 0; i < c.points; ++i)
            polygon.push_back(PagePoint{static_cast<int>(i * 7 % 30001), -static_cast<int>(i * 13 % 29989)});
        // The points stay within x 0 to 30000 and y -29988 to 0. An area of 30000 by 30000 fits 16
        // bits undivided, so they come back exactly and can be compared for equality.
        MetafileRecorder recorder(std::make_unique<RecordingDeviceContext>());
        recorder.Polygon(polygon);
        const PagePoint ll{0, -30000}, ur{30000, 0};
        const std::vector<DrawCall> calls =
            Play(EncodePlaceableMetafile(recorder.Calls(), ll, ur, 254), PageRect{ll.x, ur.y, ur.x, ll.y});
        ASSERT_EQ(calls.size(), c.records) << c.points << " points";
        // The pieces of a long one start at its first point and each goes on where the last ended.
        std::vector<PagePoint> joined;
        for (std::size_t k = 0; k < calls.size(); ++k) {
            ASSERT_EQ(calls[k].kind, DrawCallKind::Polygon);
            ASSERT_LE(calls[k].points.size(), 32767u);
            ASSERT_EQ(calls[k].points[0], polygon[0]) << c.points << " points, piece " << k;
            if (k > 0) {
                ASSERT_EQ(calls[k].points[1], joined.back()) << c.points << " points, piece " << k;
            }
            // A later piece opens with the polygon's first point and the last point already
            // joined. Skipping those two leaves the points that are new.
            joined.insert(joined.end(), calls[k].points.begin() + (k == 0 ? 0 : 2), calls[k].points.end());
        }
        EXPECT_TRUE(joined == polygon) << c.points << " points: " << joined.size() << " played back";
    }
}

// The clip and the brush exist for the playback alone: the recorded call must carry both, and
// afterwards the context must be without a clip box and hold its earlier brush.
TEST(MetafilePlayer, PlaybackDrawsInsideTheClipAndPutsTheContextBack) {
    WmfBuilder b;
    b.Add(wmf::kCreateBrushIndirect, {1, 0, 0, 0})
        .Add(wmf::kSelectObject, {0})
        .Add(wmf::kRectangle, {10, 10, 0, 0});
    RecordingDeviceContext dc;
    const pellora::Brush before = dc.CurrentBrush();
    const PageRect clip{5, -5, 50, -50};
    // The view refers to a temporary array, which lives until the end of this statement; that is
    // long enough because playback is finished by then.
    ASSERT_TRUE(
        PlayWindowsMetafile(dc, ByteView(b.Bytes(0, 0, 10, 10, 1440)), PageRect{0, 0, 100, -100}, &clip));
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_TRUE(dc.Calls()[0].clipped);
    EXPECT_EQ(dc.Calls()[0].clip, clip);
    EXPECT_EQ(dc.Calls()[0].brush.style, pellora::BrushStyle::Hollow);
    EXPECT_FALSE(dc.HasClipBox());
    EXPECT_EQ(dc.CurrentBrush(), before);
}

// DXF drawings: played back onto their frame with y upwards, the calls are in the scaled drawing
// units (hundredths of a millimetre).
class DxfPictures : public ::testing::Test {
protected:
    // Converts a DXF text and plays the result onto a rectangle equal to its frame, so a played
    // unit is a hundredth of a millimetre. Frame element 3 is passed as the top and element 1 as
    // the bottom, which turns y upwards. The header is handed out on request for tests that check
    // the frame.
    std::vector<DrawCall> Convert(const std::string& text, EmfHeader* headerOut = nullptr) {
        PictureBytes emf;
        EXPECT_EQ(ConvertDxfTextToMetafile(text, DxfFitPage{297, 210}, emf), PictureFileStatus::Loaded);
        EmfHeader h;
        EXPECT_TRUE(CheckEnhancedMetafile(ByteView(emf), h));
        if (headerOut) *headerOut = h;
        RecordingDeviceContext dc;
        PlayEnhancedMetafile(dc, ByteView(emf), PageRect{h.frame[0], h.frame[3], h.frame[2], h.frame[1]});
        return dc.Calls();
    }
    static std::string Entity(const std::string& kind,
                              const std::vector<std::pair<int, std::string>>& pairs) {
        std::string t = "0\n" + kind + "\n";
        for (const auto& [code, value] : pairs) t += std::to_string(code) + "\n" + value + "\n";
        return t;
    }
};

TEST_F(DxfPictures, TheDrawingIsFittedToThePageWithItsEntitiesAndColours) {
    EmfHeader h;
    // Two of the eleven entities must draw nothing: the line giving code 10 twice and the text
    // without a position. The two polylines become three lines and one, so eleven calls come out.
    const std::string dxf = MakeDxf(
        0, 0, 200, 100, {"WALLS", "3", "SEVEN", "7"},
        {Entity("LINE", {{8, "WALLS"}, {21, "50"}, {11, "100"}, {10, "0"}, {20, "0"}}),  // any order
         Entity("LINE", {{10, "1"}, {10, "2"}, {20, "0"}, {11, "5"}, {21, "5"}}),        // 10 twice
         Entity("CIRCLE", {{62, "256"}, {10, "100"}, {20, "50"}, {40, "10"}}),
         Entity("SOLID", {{8, "SEVEN"},
                          {10, "0"},
                          {20, "0"},
                          {11, "10"},
                          {21, "0"},
                          {12, "0"},
                          {22, "10"},
                          {13, "0"},
                          {23, "10"}}),
         Entity("SOLID",
                {{10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {12, "0"}, {22, "10"}, {13, "10"}, {23, "10"}}),
         Entity("LINE", {{8, "SEVEN"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}),
         Entity("POLYLINE", {{62, "5"}, {70, "1"}}) + Entity("VERTEX", {{10, "0"}, {20, "0"}}) +
             Entity("VERTEX", {{10, "10"}, {20, "0"}}) + Entity("VERTEX", {{10, "10"}, {20, "10"}}) +
             Entity("SEQEND", {}),
         Entity("POLYLINE", {{70, "129"}}) + Entity("VERTEX", {{10, "0"}, {20, "0"}}) +
             Entity("VERTEX", {{10, "20"}, {20, "0"}}) + Entity("SEQEND", {}),
         Entity("TEXT", {{1, "%%uSite%%d"}, {10, "20"}, {20, "30"}, {40, "5"}}),
         Entity("TEXT", {{1, "no place"}}),
         Entity("ARC", {{10, "0"}, {20, "0"}, {40, "10"}, {50, "0"}, {51, "90"}})});
    const std::vector<DrawCall> calls = Convert(dxf, &h);
    // s = min(100 x 297 / 200, 100 x 210 / 100) = 148.5.
    EXPECT_EQ(std::vector<int>(h.frame, h.frame + 4), (std::vector<int>{0, 0, 29700, 14850}));
    std::vector<DrawCallKind> kinds;
    for (const DrawCall& c : calls) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<DrawCallKind>{
                         DrawCallKind::Line, DrawCallKind::Ellipse, DrawCallKind::Polygon,
                         DrawCallKind::Polygon, DrawCallKind::Line, DrawCallKind::Line, DrawCallKind::Line,
                         DrawCallKind::Line, DrawCallKind::Line, DrawCallKind::Text, DrawCallKind::Arc}));
    // Scaled by 148.5, the end (100, 50) becomes (14850, 7425). The codes of this entity are out
    // of order in the file, which must not matter.
    EXPECT_EQ(calls[0].points, (std::vector<PagePoint>{{0, 0}, {14850, 7425}}));
    EXPECT_EQ(calls[0].pen.colour & 0xFFFFFF, DxfColourTableEntry(3) & 0xFFFFFF);
    // The circle's box runs from (100 - 10, 50 - 10) to (100 + 10, 50 + 10), and 90 x 148.5 =
    // 13365, 40 x 148.5 = 5940.
    EXPECT_EQ(calls[1].points, (std::vector<PagePoint>{{13365, 5940}, {16335, 8910}}));
    EXPECT_EQ(calls[1].pen.colour & 0xFFFFFF, 0u);  // 256 is black
    EXPECT_EQ(calls[1].brush.style, pellora::BrushStyle::Hollow);
    // SOLID: a triangle when its last two corners agree, else corners 1, 2, 4, 3; colour 7 stays white.
    EXPECT_EQ(calls[2].points, (std::vector<PagePoint>{{0, 0}, {1485, 0}, {0, 1485}}));
    EXPECT_EQ(calls[2].brush.colour & 0xFFFFFF, DxfColourTableEntry(7) & 0xFFFFFF);
    EXPECT_EQ(calls[3].points, (std::vector<PagePoint>{{0, 0}, {1485, 0}, {1485, 1485}, {0, 1485}}));
    EXPECT_EQ(calls[4].pen.colour & 0xFFFFFF, 0u);  // colour 7 is black on a line
    // The closed polyline has its closing segment; the one with 70 = 129 stays open.
    EXPECT_EQ(calls[7].points, (std::vector<PagePoint>{{1485, 1485}, {0, 0}}));
    // 129 is 128 + 1, so its lowest bit is set, yet a single segment is expected: closing depends
    // on the whole value and not on that bit.
    EXPECT_EQ(calls[8].points, (std::vector<PagePoint>{{0, 0}, {2970, 0}}));
    EXPECT_EQ(calls[9].text, "Site ");
    // The arc runs from 0 to 90 degrees at radius 10, so it starts at (10, 0) and ends at (0, 10),
    // each 10 scaled to 1485.
    EXPECT_EQ(calls[10].points[2], (PagePoint{1485, 0}));
    EXPECT_EQ(calls[10].points[3], (PagePoint{0, 1485}));
}

TEST_F(DxfPictures, EllipsesLayersAndCoordinatesOfHostileFilesAreBounded) {
    // Codes 11 and 21 give the end of the major axis from the centre and 40 the ratio of the axes,
    // so the half axes are 2 and 1. Codes 41 and 42 are the start and end in radians.
    auto ellipse = [](const std::string& start, const std::string& end) {
        return Entity("ELLIPSE",
                      {{10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {41, start}, {42, end}});
    };
    const std::vector<DrawCall> calls = Convert(MakeDxf(
        -2, -2, 2, 2, {},
        {ellipse("0", "6.283185307179586"), ellipse("0", "0.122173"), ellipse("0", "1e300"),
         ellipse("-1e300", "1e300"), Entity("LINE", {{10, "1e300"}, {20, "0"}, {11, "nan"}, {21, "1"}}),
         Entity("TEXT", {{10, "0"}, {20, "0"}, {40, "1e300"}, {1, "Tall"}})}));
    // Six entities give five calls, since the line with 1e300 and nan as coordinates is left out,
    // while the oversized ellipse spans and the huge text are kept within bounds and drawn.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_LE(std::abs(calls[4].font.height), 1000000);  // lettering of at most 10 m
    EXPECT_EQ(calls[0].points.size(), 73u);              // 72 segments of 5 degrees
    EXPECT_EQ(calls[1].points.size(), 4u);               // 7 degrees: 3 segments
    EXPECT_EQ(calls[2].points.size(), 73u);              // a span beyond a turn is one turn
    EXPECT_EQ(calls[3].points.size(), 73u);
    // The ellipse reaches x = 2 and y = 1 (s = 100 x 210 / 4 = 5250), drawn from the extents' corner
    // at (-2, -2).
    int maxX = 0, maxY = 0;
    for (const PagePoint& p : calls[0].points) maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    // The corner of the extents becomes the origin, so x = 2 lies 4 units from it, at 4 x 5250 =
    // 21000, and y = 1 lies 3 units from it, at 15750.
    EXPECT_NEAR(maxX, (2 + 2) * 5250, 1);
    EXPECT_NEAR(maxY, (1 + 2) * 5250, 1);

    // A layer table claiming two thousand million rows is read as far as it goes.
    std::string huge = MakeDxf(0, 0, 10, 10, {"A", "1"},
                               {Entity("LINE", {{8, "A"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}})});
    // The five characters replaced are the row count of the layer table, the first such pair in
    // the text. One row really follows, and its colour must still reach the line.
    huge.replace(huge.find("70\n1\n"), 5, "70\n2000000000\n");
    const std::vector<DrawCall> layered = Convert(huge);
    ASSERT_EQ(layered.size(), 1u);
    EXPECT_EQ(layered[0].pen.colour & 0xFFFFFF, DxfColourTableEntry(1) & 0xFFFFFF);
}

TEST_F(DxfPictures, ASiteInSurveyCoordinatesIsDrawnLikeTheSameSiteAtTheOrigin) {
    // A small site: its diagonal, a circle, a closed outline and a label, w drawing units wide.
    auto site = [](double e, double n, double w) {
        // std::to_string writes six decimals whatever the size of the number, so moving the site
        // far away loses at most a millionth of a drawing unit, well under a frame unit at these
        // scales.
        auto at = [](double v) { return std::to_string(v); };
        const double h = 0.7 * w;
        return MakeDxf(
            e, n, e + w, n + h, {},
            {Entity("LINE", {{10, at(e)}, {20, at(n)}, {11, at(e + w)}, {21, at(n + h)}}),
             Entity("CIRCLE", {{10, at(e + w / 2)}, {20, at(n + h / 2)}, {40, at(w / 10)}}),
             Entity("POLYLINE", {{70, "1"}}) + Entity("VERTEX", {{10, at(e + w / 4)}, {20, at(n + h / 4)}}) +
                 Entity("VERTEX", {{10, at(e + w / 2)}, {20, at(n + h / 4)}}) +
                 Entity("VERTEX", {{10, at(e + w / 2)}, {20, at(n + h / 2)}}) + Entity("SEQEND", {}),
             Entity("TEXT", {{1, "Well 3"}, {10, at(e + w / 5)}, {20, at(n + h / 5)}, {40, at(w / 20)}})});
    };
    // The site 40 wide is scaled by 29700 / 40 = 742.5, which would take its northing of 6500000
    // to 4826250000, beyond 32 bits. The far offset therefore has to come off before a coordinate
    // becomes an int.
    struct Case {
        double easting, northing, width;
    } cases[] = {{500000, 1000000, 100},
                 {500000, 5000000, 100},
                 {500000, 6500000, 40},
                 {2500000, 5800000, 150},
                 {-400000, -7000000, 100}};
    // Played onto a box the size of its frame, wherever the frame lies.
    auto convert = [](const std::string& text, EmfHeader& h) {
        PictureBytes emf;
        RecordingDeviceContext dc;
        if (ConvertDxfTextToMetafile(text, DxfFitPage{297, 210}, emf) == PictureFileStatus::Loaded &&
            CheckEnhancedMetafile(ByteView(emf), h))
            PlayEnhancedMetafile(dc, ByteView(emf),
                                 PageRect{0, h.frame[3] - h.frame[1], h.frame[2] - h.frame[0], 0});
        return dc.Calls();
    };
    for (const Case& c : cases) {
        const std::string where = "site at " + std::to_string(c.easting) + ", " + std::to_string(c.northing);
        EmfHeader near, far;
        const std::vector<DrawCall> expected = convert(site(0, 0, c.width), near);
        const std::vector<DrawCall> calls = convert(site(c.easting, c.northing, c.width), far);
        // Line, circle, three sides of the closed outline and the label make six. Without this
        // check, two conversions that both failed would compare as equal.
        ASSERT_EQ(expected.size(), 6u) << where;
        ASSERT_EQ(calls.size(), expected.size()) << where;
        // The size of the frame is compared and not its position, which may differ for a distant
        // site.
        EXPECT_EQ(far.frame[2] - far.frame[0], near.frame[2] - near.frame[0]) << where;
        EXPECT_EQ(far.frame[3] - far.frame[1], near.frame[3] - near.frame[1]) << where;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].kind, expected[i].kind) << where << ", call " << i;
            EXPECT_EQ(calls[i].font.height, expected[i].font.height) << where << ", call " << i;
            ASSERT_EQ(calls[i].points.size(), expected[i].points.size()) << where << ", call " << i;
            for (std::size_t k = 0; k < calls[i].points.size(); ++k) {
                // Large coordinates leave fewer digits for the fraction, so a point may round to
                // the neighbouring unit.
                EXPECT_NEAR(calls[i].points[k].x, expected[i].points[k].x, 1) << where << ", call " << i;
                EXPECT_NEAR(calls[i].points[k].y, expected[i].points[k].y, 1) << where << ", call " << i;
            }
        }
    }
}

TEST_F(DxfPictures, NumbersAreReadWithAPointUnderACommaLocale) {
    const std::string dxf = MakeDxf(
        0, 0, 2.5, 1.25, {}, {Entity("LINE", {{10, "0.5"}, {20, "0.25"}, {11, "2.5"}, {21, "1.25"}})}, "0.5");
    EmfHeader h;
    // This reference is converted before the locale changes, so both results come from the same
    // text.
    const std::vector<DrawCall> expected = Convert(dxf, &h);
    // From here to the end of the test a locale-dependent reader such as strtod would stop at the
    // point and take 2.5 as 2, which would change the frame as well as the points.
    ScopedCommaLocale comma;
    if (!ScopedCommaLocale::CommaIsTheDecimalPoint()) GTEST_SKIP() << "no locale with a decimal comma";
    EmfHeader underComma;
    const std::vector<DrawCall> calls = Convert(dxf, &underComma);
    EXPECT_EQ(std::vector<int>(underComma.frame, underComma.frame + 4),
              std::vector<int>(h.frame, h.frame + 4));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].points, expected[0].points);
    // The scale is 29700 / 2.5 = 11880, so 0.5 becomes 5940 and 0.25 becomes 2970. These fixed
    // numbers also catch a mistake made under both locales.
    EXPECT_EQ(calls[0].points, (std::vector<PagePoint>{{5940, 2970}, {29700, 14850}}));
}

TEST_F(DxfPictures, FilesWithoutAHeaderOrEntitiesAreRefusedOrEmpty) {
    EmfHeader h;
    EXPECT_TRUE(Convert(MakeDxf(0, 0, 10, 10, {}, {}), &h).empty());
    // For a square of 10 units the page height sets the scale, 100 x 210 / 10 = 2100 against 2970
    // for the width, and 10 x 2100 = 21000.
    EXPECT_EQ(h.frame[2], 21000);  // a drawing without entities keeps its frame
    PictureBytes emf;
    // A header that is cut off, holds an unexpected code or lacks the extents gives no frame to
    // fit, so the result must be Damaged, unlike the valid file above that merely has no entities.
    for (const std::string& bad :
         {std::string("0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n"),                    // ends in the header
          std::string("0\nSECTION\n2\nHEADER\n9\n$TEXTSIZE\n41\n2\n0\nENDSEC\n"),       // not code 40
          std::string("0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n11\n0\n0\nENDSEC\n"),  // code 11 in $EXTMIN
          std::string("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nEOF\n")})  // no extents
        EXPECT_EQ(ConvertDxfTextToMetafile(bad, DxfFitPage{}, emf), PictureFileStatus::Damaged) << bad;
}

}  // namespace
