// DXF output: every primitive, the display segments and the sketch objects of a page written as a
// release 12 file and read back by a small reader of the format; colour matching; the cleaning of
// texts read from DXF; a file written in full or not at all.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/DxfWriter.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SketchDrawing.h"
#include "drawing/SketchObjects.h"
#include "platform/core/RecordingDeviceContext.h"
#include "support/DxfReader.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

class Dxf : public PageFixture {};

TEST_F(Dxf, APageWithEveryPrimitiveIsAReleaseTwelveFile) {
    ASSERT_EQ(UpdatePageMapping(), 1);
    // Axes with numbers and titles, and a segment of every item kind and marker shape.
    AxesDisplay& axes = ThePageSettings().axes;
    axes.titleX = "Distance";
    axes.titleY = "Elevation";
    axes.incrementCountX = 5;
    axes.incrementCountY = 4;
    axes.xMaximum = 50.0;
    axes.yMaximum = 40.0;
    RebuildAxes();
    int markers = CreateSegment(static_cast<int>(SegmentKind::Markers), SegmentCoordinateMode::Drawing, 6);
    ReopenSegment(markers);
    for (int shape = 0; shape < 6; ++shape)
        AddSegmentMarker(shape * 2.0f, 1.0f, static_cast<MarkerShape>(shape));
    UpdateSegmentExtents(SegmentBox{}, 1, 0.0f);
    CloseSegment(markers);
    for (SegmentKind kind : {SegmentKind::Ellipse, SegmentKind::Arc}) {
        int id = CreateSegment(static_cast<int>(kind), SegmentCoordinateMode::Drawing, 1);
        ReopenSegment(id);
        if (kind == SegmentKind::Ellipse)
            AddSegmentEllipse(2.0f, 2.0f, 5.0f, 5.0f);
        else
            AddSegmentArc(2.0f, 2.0f, 5.0f, 5.0f, 7.0f, 5.0f, 5.0f, 7.0f);
        UpdateSegmentExtents(SegmentBox{}, 1, 0.0f);
        CloseSegment(id);
    }
    // Sketch objects of every kind.
    SketchObjects& o = TheSketchObjects();
    SketchText text;
    text.number = 1;
    text.size = 10.0f;
    text.text = "Note\r\nSecond line";
    o.texts.push_back(text);
    o.lines.push_back(SketchLine{ObjectOwner::Define, 1, 1, 0.0f, 0.0f, 5.0f, 5.0f, 1, 1, 1, 0});
    o.circles.push_back(SketchCircle{ObjectOwner::Define, 1, 1, 3.0f, 3.0f, 4.0f, 3.0f, 0});
    o.arcs.push_back(SketchArc{ObjectOwner::Define, 1, 1, 3.0f, 3.0f, 4.0f, 3.0f, 3.0f, 4.0f, 0});

    DxfOutput out;
    WriteDxfHeader(&out, 0.0, 0.0, 50.0, 40.0);
    BeginDxfEntities(&out);
    WriteDxfOctagon(&out, 1, 3, 1.0, 1.0, 0.5);
    WriteDxfSectorMarker(&out, 2.0, 2.0, 0.5);
    WriteDxfSolid(&out, 5, 5, {0.0, 1.0, 1.0, 0.5, 0.0}, {0.0, 0.0, 1.0, 1.5, 1.0});
    WriteDxfPolyline(&out, 2, {0.0, 1.0, 2.0}, {0.0, 1.0, 0.0}, false);
    WriteDxfText(&out, "Centred", 7, 1.0, 2.0, 0.5, 90.0, 1, 2);
    pellora::RecordingDeviceContext measuring(96.0 / 254.0);
    WriteSketchObjectsDxf(&out, measuring);
    WriteSegmentsDxf(&out, kPageAxesOwnerKey, 0.25);
    EndDxfSection(&out);
    EndDxfFile(&out);

    const DxfFile f = ReadDxf(out.Text());
    EXPECT_TRUE(f.faults.empty()) << f.faults.front();
    ASSERT_EQ(f.header.count("$ACADVER"), 1u);
    EXPECT_EQ(f.header.at("$ACADVER")[0].value, "AC1009");
    EXPECT_EQ(f.header.at("$EXTMAX")[0].value, "50");
    EXPECT_EQ(f.layers, std::vector<std::string>{"L1"});
    std::map<std::string, int> counts;
    for (const DxfEntity& e : f.entities) {
        ++counts[e.kind];
        ASSERT_EQ(RequiredCodes().count(e.kind), 1u) << e.kind;
        const std::set<int> codes = e.Codes();
        for (int code : RequiredCodes().at(e.kind))
            EXPECT_EQ(codes.count(code), 1u) << e.kind << " lacks " << code;
        EXPECT_EQ(e.Value(8), e.kind == "SEQEND" ? "0" : "L1");
        if (e.kind != "SEQEND") {
            const int colour = std::atoi(e.Value(62).c_str());
            EXPECT_TRUE(colour >= 0 && colour <= 255) << e.kind;
        }
    }
    // A polyline has its vertices and its end: one SEQEND each.
    EXPECT_EQ(counts["POLYLINE"], counts["SEQEND"]);
    EXPECT_GT(counts["VERTEX"], 2 * counts["POLYLINE"] - 1);
    for (const char* kind : {"LINE", "TEXT", "POLYLINE", "SOLID", "CIRCLE", "ARC"})
        EXPECT_GT(counts[kind], 0) << kind;
    // The cross marker is a plus: a horizontal and a vertical line through its point (10, 1).
    int plus = 0;
    for (const DxfEntity& e : f.entities)
        if (e.kind == "LINE" && ((e.Value(10) == "9.75" && e.Value(11) == "10.25" && e.Value(20) == "1") ||
                                 (e.Value(20) == "0.75" && e.Value(21) == "1.25" && e.Value(10) == "10")))
            ++plus;
    EXPECT_EQ(plus, 2);
}

TEST(NearestDxfColour, FollowsTheColourTable) {
    struct Case {
        int r, g, b;
        int index;
    };
    const Case cases[] = {
        {255, 255, 255, 255}, {0, 0, 0, 0},        {255, 0, 0, 1},       {192, 192, 192, 254},
        {128, 128, 128, 9},   {127, 127, 127, 9},  {242, 242, 242, 254}, {0, 127, 0, 94},
        {0, 255, 255, 4},     {255, 0, 255, 6},    {0, 0, 255, 5},       {255, 255, 0, 2},
        {254, 0, 0, 1},       {255, 191, 170, 21}, {1, 1, 1, 250},       {104, 78, 69, 27},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestDxfColour(c.r, c.g, c.b), c.index) << c.r << "," << c.g << "," << c.b;
    // A colour of the table's own finds its own entry (white aside), ties going to the lower index.
    for (int i = 1; i < 256; ++i) {
        if (i == 7) continue;
        const pellora::ColourRef c = DxfColourTableEntry(i);
        const int found = NearestDxfColour(pellora::RedOf(c), pellora::GreenOf(c), pellora::BlueOf(c));
        EXPECT_EQ(DxfColourTableEntry(found) & 0xFFFFFF, c & 0xFFFFFF) << i;
        EXPECT_LE(found, i == 255 ? 255 : i) << i;
    }
}

TEST(DxfFigures, PolylinesAndSolidsTakeTheirPointsAsTheFormatWants) {
    auto entities = [](const std::function<void(DxfOutput&)>& write) {
        DxfOutput out;
        BeginDxfEntities(&out);
        write(out);
        EndDxfSection(&out);
        EndDxfFile(&out);
        return ReadDxf(out.Text()).entities;
    };
    // A closed polyline whose last point repeats the first writes it once, and the closed flag.
    std::vector<DxfEntity> e = entities([](DxfOutput& o) {
        WriteDxfPolyline(&o, 1, {0.0, 1.0, 1.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, true);
    });
    ASSERT_EQ(e.size(), 5u);  // POLYLINE, three VERTEX, SEQEND
    EXPECT_EQ(e[0].Value(70), "  1");
    // Two equal points closed are nothing; fewer than two points are nothing.
    EXPECT_EQ(entities([](DxfOutput& o) {
                  WriteDxfPolyline(&o, 1, {2.0, 2.0}, {3.0, 3.0}, true);
              }).size(),
              0u);
    EXPECT_EQ(entities([](DxfOutput& o) { WriteDxfPolyline(&o, 1, {2.0}, {3.0}, false); }).size(), 0u);
    // A quadrilateral in one SOLID, its third and fourth corners changing places.
    e = entities([](DxfOutput& o) { WriteDxfSolid(&o, -1, 3, {0, 1, 1, 0}, {0, 0, 1, 1}); });
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].Value(12) + "," + e[0].Value(22), "0,1");
    EXPECT_EQ(e[0].Value(13) + "," + e[0].Value(23), "1,1");
    // A pentagon: five triangles around its centroid, then the outline in its own colour.
    e = entities([](DxfOutput& o) { WriteDxfSolid(&o, 2, 3, {0, 2, 2, 1, 0}, {0, 0, 2, 3, 2}); });
    int solids = 0;
    for (const DxfEntity& s : e) {
        if (s.kind != "SOLID") continue;
        ++solids;
        EXPECT_EQ(s.Value(10) + "," + s.Value(20), "1,1.4");
        EXPECT_EQ(s.Value(62), "3");
    }
    EXPECT_EQ(solids, 5);
    EXPECT_EQ(e[5].kind, "POLYLINE");
    EXPECT_EQ(e[5].Value(62), "2");
    // An arrowhead: its tip at the end, its base a quarter of its length either side.
    e = entities([](DxfOutput& o) { WriteDxfArrowHead(&o, 0, 0, 0.0, 0.0, 10.0, 0.0, 4.0); });
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].Value(10) + "," + e[0].Value(11) + "," + e[0].Value(12), "10,6,6");
    EXPECT_EQ(e[0].Value(21) + "," + e[0].Value(22), "1,-1");
    // A null output writes nothing and fails nothing.
    WriteDxfLine(nullptr, 1, 0, 0, 1, 1);
}

TEST(StripDxfTextCodes, TurnsControlCodesIntoWhatTheyStandFor) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"45%%d", "45 "},
        {"100%%%", "100%"},
        {"%%uword%%u", "word"},
        {"%%Oover%%o line", "over line"},
        {"%%p0.5", " 0.5"},
        {"%%c20 pipe", " 20 pipe"},  // the diameter sign keeps what follows it
        {"%%123abc", " abc"},        // a character by its number
        {"first\nsecond", "first"},
        {"trailing   ", "trailing"},
        {"50%", "50%"},
        {"%%", "%%"},
        {"%%%%%%c", " "},  // six percent signs and c are one code
        {"%%%%%%C80 mm", " 80 mm"},
        {"pipe %%%%%%c40", "pipe  40"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        StripDxfTextCodes(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
    const std::vector<DxfKeyword> table = {{10, "LINE"}, {20, "ARC"}, {30, "LINE"}};
    EXPECT_EQ(FindDxfKeyword(table, "LINE"), 10);
    EXPECT_EQ(FindDxfKeyword(table, "line"), 0);
}

TEST_F(Dxf, AFileIsWrittenInFullOrNotAtAll) {
    const std::string path = folder_.File("drawing.dxf");
    folder_.Write("drawing.dxf", "the drawing before");
    auto write = [](DxfOutput& out) {
        WriteDxfHeader(&out, 0, 0, 1, 1);
        BeginDxfEntities(&out);
        for (int i = 0; i < 5000; ++i) WriteDxfLine(&out, 1, 0, i, 1, i);  // beyond one write block
        EndDxfSection(&out);
        EndDxfFile(&out);
    };
    ASSERT_EQ(WriteDxfFile(path, write), 1);
    DxfOutput expected;
    write(expected);
    EXPECT_EQ(folder_.Read("drawing.dxf"), expected.Text());

    // A file that cannot take the place of the old one (here a folder stands there) leaves nothing
    // behind but what was there, and says so.
    std::filesystem::create_directory(folder_.File("taken.dxf"));
    folder_.Write("taken.dxf/inside", "x");
    EXPECT_EQ(WriteDxfFile(folder_.File("taken.dxf"), write), 0);
    EXPECT_EQ(WriteDxfFile(folder_.File("no/such/folder.dxf"), write), 0);
    ASSERT_EQ(Sink().Count(), 2u);
    EXPECT_EQ(Sink().Texts()[0], "Cannot write to disk." + folder_.File("taken.dxf"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"drawing.dxf", "taken.dxf"}));
    EXPECT_EQ(folder_.Read("drawing.dxf"), expected.Text());

    // An output whose writes fail remembers it and takes nothing more.
    const int readOnly = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    {
        DxfOutput broken(readOnly);
        write(broken);
        EXPECT_FALSE(broken.Flush());
        EXPECT_TRUE(broken.Failed());
    }
    ::close(readOnly);
    EXPECT_EQ(folder_.Read("drawing.dxf"), expected.Text());
}

}  // namespace
