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

using namespace pellora::test;
using pellora::DrawCall;
using pellora::DrawCallKind;
using pellora::PagePoint;
using pellora::PageRect;
using pellora::RecordingDeviceContext;

namespace {

std::vector<DrawCall> Play(const PictureBytes& wmfBytes, const PageRect& dest,
                           const PageRect* clip = nullptr) {
    RecordingDeviceContext dc;
    EXPECT_TRUE(PlayWindowsMetafile(dc, ByteView(wmfBytes), dest, clip));
    return dc.Calls();
}

TEST(MetafilePlayer, WindowsMetafilesMapOntoLargePagesWithoutWrapping) {
    // Window (100, 200) extent (1000, 500) onto a box 400000 by 200000 page units: 400 units a unit.
    WmfBuilder b;
    b.Add(wmf::kSetWindowOrg, {200, 100})
        .Add(wmf::kSetWindowExt, {500, 1000})
        .Add(wmf::kCreatePenIndirect, {0, 3, 0, 0x00FF, 0})  // red, 3 units wide
        .Add(wmf::kSelectObject, {0})
        .Add(wmf::kMoveTo, {200, 100})
        .Add(wmf::kLineTo, {700, 1100})
        .Add(wmf::kPolygon, {3, 100, 200, 600, 450, 1100, 200})
        .Add(wmf::kRectangle, {450, 600, 200, 100})
        .Add(wmf::kArc, {200, 600, 200, 1100, 700, 1100, 200, 100});  // from (1100, 200) to (600, 200)
    const std::vector<DrawCall> calls = Play(b.Bytes(0, 0, 1, 1, 1440), PageRect{0, 0, 400000, -200000});
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, DrawCallKind::Line);
    EXPECT_EQ(calls[0].points, (std::vector<PagePoint>{{0, 0}, {400000, -200000}}));
    EXPECT_EQ(calls[0].pen.width, 1200);
    EXPECT_EQ(calls[0].pen.colour & 0xFFFFFF, 0xFFu);
    EXPECT_EQ(calls[1].points, (std::vector<PagePoint>{{0, 0}, {200000, -100000}, {400000, 0}}));
    EXPECT_EQ(calls[2].points, (std::vector<PagePoint>{{0, 0}, {200000, -100000}}));
    EXPECT_EQ(calls[3].kind, DrawCallKind::Arc);
    EXPECT_EQ(calls[3].points[2], (PagePoint{400000, 0}));
    EXPECT_EQ(calls[3].points[3], (PagePoint{200000, 0}));
}

TEST(MetafilePlayer, CountsInsideRecordsAreCheckedAgainstTheirLengths) {
    WmfBuilder b;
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
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, DrawCallKind::Line);
    EXPECT_EQ(calls[0].pen.colour & 0xFFFFFF, 0xFFu);  // the pen of slot 1
    // A metafile whose records do not hold together draws nothing at all.
    PictureBytes cut = b.Bytes(0, 0, 100, 100, 1440);
    SetU32(cut, 22 + 18, 0x00FFFFFF);
    RecordingDeviceContext dc;
    EXPECT_FALSE(PlayWindowsMetafile(dc, ByteView(cut), PageRect{0, 0, 100, -100}));
    EXPECT_TRUE(dc.Calls().empty());
}

// A drawing of each kind of call, in page units of a tenth of a millimetre.
void DrawSample(pellora::DeviceContext& dc, PagePoint ll, PagePoint ur) {
    dc.SelectPen(pellora::Pen{pellora::PenStyle::Solid, 5, pellora::PaletteRgb(200, 0, 0)});
    dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Hatched, pellora::PaletteRgb(0, 0, 200),
                                  pellora::HatchStyle::Cross});
    dc.MoveTo(ll.x, ll.y);
    dc.LineTo(ur.x, ur.y);
    dc.Polygon({{ll.x, ll.y}, {ur.x, ll.y}, {ur.x, ur.y}});
    dc.SelectPen(pellora::Pen{pellora::PenStyle::Dash, 1, pellora::PaletteRgb(0, 90, 0)});
    dc.Polyline({{ll.x, ur.y}, {(ll.x + ur.x) / 2, ll.y}, {ur.x, ur.y}});
    dc.Rectangle(PageRect{ll.x + 10, ur.y - 10, ur.x - 10, ll.y + 10});
    dc.Ellipse(PageRect{ll.x, ur.y, ur.x, ll.y});
    dc.Arc(PageRect{ll.x, ur.y, ur.x, ll.y}, PagePoint{ur.x, ur.y}, PagePoint{ll.x, ur.y});
    pellora::LogFont font{};
    font.height = -80;
    font.escapement = 450;
    std::strcpy(font.faceName, "DejaVu Sans");
    dc.SelectFont(font);
    dc.SetTextColour(pellora::PaletteRgb(1, 2, 3));
    dc.SetTextAlign(pellora::kTextAlignBaseline | pellora::kTextAlignCentre);
    dc.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    dc.TextOut(ll.x + 40, ll.y + 40, "Bäume 5°");
    dc.StretchImage(PageRect{ll.x, ur.y, ll.x + 100, ur.y - 50}, MakeImage(4, 2, [](int x, int y) {
                        return static_cast<std::uint32_t>(x * 60 + y * 0x10000);
                    }));
}

TEST(MetafilePlayer, EnhancedMetafilesOfTheWriterPlayBackToWhatWasDrawn) {
    const PagePoint ll{100, -9000}, ur{6000, -100};
    MetafileRecorder recorder(std::make_unique<RecordingDeviceContext>());
    DrawSample(recorder, ll, ur);
    EmfLayout layout;
    layout.windowOrigin = PagePoint{ll.x, ur.y};
    layout.frame[2] = (ur.x - ll.x) * 10;
    layout.frame[3] = (ur.y - ll.y) * 10;
    const PictureBytes emf = EncodeEnhancedMetafile(recorder.Calls(), layout);
    RecordingDeviceContext dc;
    ASSERT_TRUE(PlayEnhancedMetafile(dc, ByteView(emf), PageRect{ll.x, ur.y, ur.x, ll.y}));
    ASSERT_EQ(dc.Calls().size(), recorder.Calls().size());
    for (std::size_t i = 0; i < dc.Calls().size(); ++i) {
        SCOPED_TRACE(i);
        const DrawCall& a = recorder.Calls()[i];
        const DrawCall& b = dc.Calls()[i];
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.points, a.points);
        EXPECT_EQ(b.pen, a.pen);
        EXPECT_EQ(b.text, a.text);
        if (a.kind == DrawCallKind::Text) {
            EXPECT_EQ(b.font.height, a.font.height);
            EXPECT_EQ(b.font.escapement, a.font.escapement);
            EXPECT_STREQ(b.font.faceName, a.font.faceName);
            EXPECT_EQ(b.colour & 0xFFFFFF, a.colour & 0xFFFFFF);
            EXPECT_EQ(b.textAlign, a.textAlign);
            EXPECT_EQ(b.background, a.background);
        } else if (a.kind != DrawCallKind::Image) {
            EXPECT_EQ(b.brush, a.brush);
        } else {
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
    const PictureBytes wmfBytes = EncodePlaceableMetafile(recorder.Calls(), ll, ur, 254);
    EXPECT_EQ(CheckPlaceableMetafile(ByteView(wmfBytes)), PictureFileStatus::Loaded);
    const std::vector<DrawCall> calls = Play(wmfBytes, PageRect{ll.x, ur.y, ur.x, ll.y});
    ASSERT_EQ(calls.size(), recorder.Calls().size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(calls[i].points.size(), recorder.Calls()[i].points.size());
        for (std::size_t k = 0; k < calls[i].points.size(); ++k) {
            EXPECT_NEAR(calls[i].points[k].x, recorder.Calls()[i].points[k].x, 2);
            EXPECT_NEAR(calls[i].points[k].y, recorder.Calls()[i].points[k].y, 2);
        }
        EXPECT_EQ(calls[i].text, recorder.Calls()[i].text);
    }
}

TEST(MetafilePlayer, PlaybackDrawsInsideTheClipAndPutsTheContextBack) {
    WmfBuilder b;
    b.Add(wmf::kCreateBrushIndirect, {1, 0, 0, 0})
        .Add(wmf::kSelectObject, {0})
        .Add(wmf::kRectangle, {10, 10, 0, 0});
    RecordingDeviceContext dc;
    const pellora::Brush before = dc.CurrentBrush();
    const PageRect clip{5, -5, 50, -50};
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
    EXPECT_EQ(calls[0].points, (std::vector<PagePoint>{{0, 0}, {14850, 7425}}));
    EXPECT_EQ(calls[0].pen.colour & 0xFFFFFF, DxfColourTableEntry(3) & 0xFFFFFF);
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
    EXPECT_EQ(calls[8].points, (std::vector<PagePoint>{{0, 0}, {2970, 0}}));
    EXPECT_EQ(calls[9].text, "Site ");
    EXPECT_EQ(calls[10].points[2], (PagePoint{1485, 0}));
    EXPECT_EQ(calls[10].points[3], (PagePoint{0, 1485}));
}

TEST_F(DxfPictures, EllipsesLayersAndCoordinatesOfHostileFilesAreBounded) {
    auto ellipse = [](const std::string& start, const std::string& end) {
        return Entity("ELLIPSE",
                      {{10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {41, start}, {42, end}});
    };
    const std::vector<DrawCall> calls = Convert(MakeDxf(
        -2, -2, 2, 2, {},
        {ellipse("0", "6.283185307179586"), ellipse("0", "0.122173"), ellipse("0", "1e300"),
         ellipse("-1e300", "1e300"), Entity("LINE", {{10, "1e300"}, {20, "0"}, {11, "nan"}, {21, "1"}}),
         Entity("TEXT", {{10, "0"}, {20, "0"}, {40, "1e300"}, {1, "Tall"}})}));
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_LE(std::abs(calls[4].font.height), 1000000);  // lettering of at most 10 m
    EXPECT_EQ(calls[0].points.size(), 73u);              // 72 segments of 5 degrees
    EXPECT_EQ(calls[1].points.size(), 4u);               // 7 degrees: 3 segments
    EXPECT_EQ(calls[2].points.size(), 73u);              // a span beyond a turn is one turn
    EXPECT_EQ(calls[3].points.size(), 73u);
    // The ellipse reaches x = 2 and y = 1 (s = 100 x 210 / 4 = 5250).
    int maxX = 0, maxY = 0;
    for (const PagePoint& p : calls[0].points) maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    EXPECT_NEAR(maxX, 2 * 5250, 1);
    EXPECT_NEAR(maxY, 1 * 5250, 1);

    // A layer table claiming two thousand million rows is read as far as it goes.
    std::string huge = MakeDxf(0, 0, 10, 10, {"A", "1"},
                               {Entity("LINE", {{8, "A"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}})});
    huge.replace(huge.find("70\n1\n"), 5, "70\n2000000000\n");
    const std::vector<DrawCall> layered = Convert(huge);
    ASSERT_EQ(layered.size(), 1u);
    EXPECT_EQ(layered[0].pen.colour & 0xFFFFFF, DxfColourTableEntry(1) & 0xFFFFFF);
}

TEST_F(DxfPictures, FilesWithoutAHeaderOrEntitiesAreRefusedOrEmpty) {
    EmfHeader h;
    EXPECT_TRUE(Convert(MakeDxf(0, 0, 10, 10, {}, {}), &h).empty());
    EXPECT_EQ(h.frame[2], 21000);  // a drawing without entities keeps its frame
    PictureBytes emf;
    for (const std::string& bad :
         {std::string("0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n"),                    // ends in the header
          std::string("0\nSECTION\n2\nHEADER\n9\n$TEXTSIZE\n41\n2\n0\nENDSEC\n"),       // not code 40
          std::string("0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n11\n0\n0\nENDSEC\n"),  // code 11 in $EXTMIN
          std::string("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nEOF\n")})  // no extents
        EXPECT_EQ(ConvertDxfTextToMetafile(bad, DxfFitPage{}, emf), PictureFileStatus::Damaged) << bad;
}

}  // namespace
