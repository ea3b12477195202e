// The object sections of the page file: sketch texts, lines, circles, arcs, pictures and axes read
// into the sketch objects and written back; older and shorter entries; the other program's objects;
// entries that are damaged.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing/SketchObjects.h"
#include "framework/CurrentDataFile.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

class SketchSections : public PageFixture {
protected:
    // The path provider is shared by the whole program, so it is taken out after each test,
    // including those that installed none. Otherwise a later test would look for pictures beside a
    // data file that is no longer there.
    void TearDown() override {
        InstallCurrentDataFilePath(nullptr);
        PageFixture::TearDown();
    }

    static std::string File(const std::vector<std::string>& sections) {
        std::vector<std::string> lines = {"FILEINFO", "PELLORA 5.20"};
        lines.insert(lines.end(), sections.begin(), sections.end());
        return Lines(lines);
    }
    static SketchObjects& Objects() { return TheSketchObjects(); }
};

// The number is left for Number to set once the table is complete. The font is copied from the
// page settings in force at the call, so a text made before a change of those settings keeps the
// old font.
SketchText Text(float x, float y, const std::string& text, int orientation = 0) {
    SketchText t;
    t.x = x;
    t.y = y;
    t.size = 12.0f;
    t.font = ThePageSettings().font.font;
    t.font.escapement = t.font.orientation = orientation;
    t.text = text;
    return t;
}

PictureNode Picture(const std::string& path, const std::string& relativePath, float x1) {
    PictureNode p;
    p.path = path;
    p.relativePath = relativePath;
    // The kind follows from the extension alone, so the file need not exist.
    p.kind = PictureKindFromExtension(path);
    p.x1 = x1;
    p.x2 = x1 + 10.0f;
    p.y2 = 5.0f;
    return p;
}

// Numbers the records of a table by their place, as the creating tools do.
template <class Record>
void Number(std::vector<Record>& table) {
    // Numbers start at 1 because 0 marks an entry that is not in use. The tests create their
    // records with any number and depend on this call before writing.
    for (std::size_t i = 0; i < table.size(); ++i) table[i].number = static_cast<int>(i) + 1;
}

TEST_F(SketchSections, ObjectsOfEveryKindComeBackAsTheyWereWritten) {
    SketchObjects& o = Objects();
    o.texts.push_back(Text(1.5f, -2.25f, "First\r\nSecond\r\nThird"));
    o.texts.push_back(Text(4.0f, 8.0f, "Up the side", 900));
    SketchText label = Text(0.0f, 0.0f, "");
    label.kind = DynTextKind::ProjectLabel;
    // A label of this kind leaves its plain text empty and carries its content in the attached
    // object, so that object has to be saved and restored as well.
    label.dynText = std::make_unique<CDynTextProjID>("    5");
    o.texts.push_back(label);
    SketchText foreign = Text(9.0f, 9.0f, "Not ours");
    // This text takes a place and a number in the table but must not reach the file, so three of
    // the four texts come back.
    foreign.owner = ObjectOwner::Contour;
    o.texts.push_back(foreign);
    o.lines.push_back(SketchLine{ObjectOwner::Define, 1, 0, 0.0f, 1.0f, 2.0f, 3.0f, 2, 1, 0, 0});
    // The ends 1e6 and 2.5e-3 put a very large and a very small exponent into the same entry.
    o.lines.push_back(SketchLine{ObjectOwner::Define, 1, 0, -1.0f, -1.0f, 1e6f, 2.5e-3f, 1, 0, 1, 0});
    o.circles.push_back(SketchCircle{ObjectOwner::Define, 1, 0, 5.0f, 5.0f, 7.0f, 5.0f, 0});
    o.arcs.push_back(SketchArc{ObjectOwner::Define, 1, 0, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 2.0f, 0});
    o.arcs.push_back(SketchArc{ObjectOwner::Contour, 1, 0, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 2.0f, 0});
    // Pictures from the back: one behind the model, the model, one in front.
    o.pictures.insert(o.pictures.begin(), Picture("/gone/behind.bmp", "PICS/BEHIND.BMP", 1.0f));
    // The table already holds the layer that stands for the model, so inserting at the beginning
    // puts a picture behind it and appending puts one in front.
    o.pictures.push_back(Picture("/gone/front.emf", "PICS/FRONT.EMF", 2.0f));
    Number(o.texts);
    Number(o.lines);
    Number(o.circles);
    Number(o.arcs);
    AxesDisplay& axes = ThePageSettings().axes;
    axes.titleX = "Distance (m)";
    axes.titleY = "Elevation (m)";
    axes.top = 1;
    axes.incrementCountX = 5;
    axes.incrementCountY = 4;
    axes.xMaximum = 50.0;
    axes.yMinimum = -10.0;

    const std::string first = WriteToBytes();
    // The three lines of a text are three lines of the file; the other program's objects stay out.
    EXPECT_NE(first.find(Lines({"    1  +1.5000e+00  -2.2500e+00  +1.2000e+01     0   400     3     0 1",
                                "Arial", "  0   0   0", "First", "Second", "Third"})),
              std::string::npos);
    EXPECT_EQ(first.find("Not ours"), std::string::npos);
    // Two arcs are in the table, but the count in the section's heading covers only the one that
    // is written.
    EXPECT_NE(first.find("ARC           1\r\n"), std::string::npos);
    EXPECT_NE(first.find(Lines({"IMAGE         3", "/gone/front.emf", "PICS/FRONT.EMF"})), std::string::npos);

    // The reset empties the shared state that o refers to, so everything checked through o
    // afterwards can only have come from the file.
    ResetPageState();
    ASSERT_EQ(ReadPageFile(first), 1) << Sink().Texts().front();
    // Writing the state again and comparing every byte also covers the values that are not checked
    // one by one below.
    EXPECT_EQ(WriteToBytes(), first);
    ASSERT_EQ(o.texts.size(), 3u);
    EXPECT_EQ(o.texts[0].text, "First\r\nSecond\r\nThird");
    EXPECT_EQ(o.texts[1].font.escapement, 900);
    EXPECT_EQ(o.texts[2].kind, DynTextKind::ProjectLabel);
    ASSERT_NE(o.texts[2].dynText, nullptr);
    EXPECT_EQ(o.texts[2].dynText->GetSettingText(), "    5");
    EXPECT_EQ(o.lines[0].thickness, 2);
    // In the initializer above, the flag for the first end is the second of the two after the
    // thickness, so 1, 0, 1, 0 sets the arrowhead at end 1.
    EXPECT_EQ(o.lines[1].arrowEnd1, 1);
    EXPECT_EQ(o.arcs.size(), 1u);
    EXPECT_EQ(ThePageSettings().axes.titleY, "Elevation (m)");
    EXPECT_EQ(Sink().Count(), 0u);
}

// Five significant digits turned a snapped end at 1234.56 into 1234.6 and moved axes far from the origin
// off their increments: what they cannot hold takes more digits, and what they can keeps its field.
TEST_F(SketchSections, CoordinatesComeBackExactly) {
    // Five digits hold 12.5. 1234.56 needs six, which fit the 13 columns by giving up one of the
    // two leading blanks, while 500126.2 needs seven and makes its column one wider. The zero in
    // the same entry keeps the short form, so the digits are chosen for each value and not for the
    // whole line.
    const struct {
        float value;
        const char* lineEntry;  // the line from (v, -v) to (0, v)
    } cases[] = {
        {12.5f, "    1  +1.2500e+01  -1.2500e+01  +0.0000e+00  +1.2500e+01 0 0 1 1"},
        {1234.56f, "    1 +1.23456e+03 -1.23456e+03  +0.0000e+00 +1.23456e+03 0 0 1 1"},
        {500126.2f, "    1 +5.001262e+05 -5.001262e+05  +0.0000e+00 +5.001262e+05 0 0 1 1"},
    };
    SketchObjects& o = Objects();
    for (const auto& c : cases) {
        const float v = c.value;
        SCOPED_TRACE(v);
        ResetPageState();
        o.texts.push_back(Text(v, -v, "Crest"));
        // The value appears with both signs and in different members of each kind of object, so
        // that one member written with too few digits is enough to fail.
        o.lines.push_back(SketchLine{ObjectOwner::Define, 1, 0, v, -v, 0.0f, v, 1, 0, 0, 0});
        o.circles.push_back(SketchCircle{ObjectOwner::Define, 1, 0, v, 0.0f, -v, v, 0});
        o.arcs.push_back(SketchArc{ObjectOwner::Define, 1, 0, 0.0f, v, -v, 0.0f, v, -v, 0});
        o.pictures.insert(o.pictures.begin(), Picture("/gone/site.bmp", "SITE.BMP", v));
        Number(o.texts);
        Number(o.lines);
        Number(o.circles);
        Number(o.arcs);
        AxesDisplay& axes = ThePageSettings().axes;
        axes.bottom = 1;
        axes.incrementCountX = 4;
        axes.xMinimum = v;
        // The axes hold doubles, so the sum is formed in double, and the check after reading
        // repeats the same expression to allow an exact comparison.
        axes.xMaximum = static_cast<double>(v) + 80.0;

        const std::string written = WriteToBytes();
        // The heading and the entry are searched for as one string, so they must stand on
        // neighbouring lines with exactly this spacing.
        EXPECT_NE(written.find(Lines({"LINE          1", c.lineEntry})), std::string::npos) << written;
        ResetPageState();
        ASSERT_EQ(ReadPageFile(written), 1) << ::testing::PrintToString(Sink().Texts());
        ASSERT_EQ(o.texts.size(), 1u);
        ASSERT_EQ(o.lines.size(), 1u);
        ASSERT_EQ(o.circles.size(), 1u);
        ASSERT_EQ(o.arcs.size(), 1u);
        ASSERT_EQ(o.pictures.size(), 2u);  // the picture behind the model
        EXPECT_EQ(o.texts[0].x, v);
        EXPECT_EQ(o.texts[0].y, -v);
        EXPECT_EQ(o.lines[0].x1, v);
        EXPECT_EQ(o.lines[0].y1, -v);
        EXPECT_EQ(o.lines[0].y2, v);
        EXPECT_EQ(o.circles[0].cx, v);
        EXPECT_EQ(o.circles[0].px, -v);
        EXPECT_EQ(o.arcs[0].cy, v);
        EXPECT_EQ(o.arcs[0].y2, -v);
        EXPECT_EQ(o.pictures[0].x1, v);
        EXPECT_EQ(ThePageSettings().axes.xMinimum, static_cast<double>(v));
        EXPECT_EQ(ThePageSettings().axes.xMaximum, static_cast<double>(v) + 80.0);
    }
}

// One entry of a section and what the reader makes of it.
struct EntryCase {
    const char* name;
    std::vector<std::string> sections;
    // A failed ASSERT inside this function leaves only the function, so the loop goes on with the
    // next case.
    std::function<void(const SketchObjects&)> check;
};

// The number of an entry decides when its section ends, not how many entries were read. With
// "CIRCLE 5" the entries 1 and 7 are kept, and since 7 reaches 5 the section is over and entry 3
// is no longer part of it.
TEST_F(SketchSections, OlderAndShorterEntriesAreReadByTheirRules) {
    const EntryCase cases[] = {
        {"a line from before arrowheads",
         {"LINE 1", "1 0 0 5 5"},
         [](const SketchObjects& o) {
             ASSERT_EQ(o.lines.size(), 1u);
             // The entry stops after its four coordinates, and the values it lacks are filled in
             // as no arrowheads and the thin line.
             EXPECT_EQ(o.lines[0].arrowEnd1 + o.lines[0].arrowEnd2, 0);
             EXPECT_EQ(o.lines[0].thickness, 1);
         }},
        {"thicknesses held to thin and thick",
         {"LINE 2", "1 0 0 5 5 1 0 5 1", "2 0 0 5 5 0 1 0 1"},
         [](const SketchObjects& o) {
             ASSERT_EQ(o.lines.size(), 2u);
             // After the coordinates come the flags for end 2 and end 1 and then the thickness, so
             // "1 0 5" is an arrowhead at the second end and a thickness of 5, held to 2. In the
             // other entry, 0 is raised to 1.
             EXPECT_EQ(o.lines[0].thickness, 2);
             EXPECT_EQ(o.lines[1].thickness, 1);
             EXPECT_EQ(o.lines[0].arrowEnd2, 1);
             EXPECT_EQ(o.lines[1].arrowEnd1, 1);
         }},
        {"circles and arcs numbered 0 are passed over",
         {"CIRCLE 2", "0 1 1 2 2 1", "2 3 3 4 4", "ARC 1", "0 0 0 1 0 0 1 1", "1 0 0 2 0 0 2"},
         [](const SketchObjects& o) {
             ASSERT_EQ(o.circles.size(), 1u);
             EXPECT_EQ(o.circles[0].cx, 3.0f);
             // The file calls this circle 2, but the one before it was passed over, so it is
             // numbered by its place in the table.
             EXPECT_EQ(o.circles[0].number, 1);
             ASSERT_EQ(o.arcs.size(), 1u);
             EXPECT_EQ(o.arcs[0].x1, 2.0f);
         }},
        {"a section ends at the entry that reaches its count",
         {"CIRCLE 5", "1 0 0 1 1", "7 2 2 3 3", "3 9 9 9 9"},
         [](const SketchObjects& o) { EXPECT_EQ(o.circles.size(), 2u); }},
        {"a text entry numbered 0 keeps its lines out of the keywords",
         {"TEXT 2", "0 1 1 10 0 400 1 0 1", "Arial", "0 0 0", "LINE 1", "2 3 4 10 0 400 1 0 1", "Arial",
          "0 0 0", "Kept"},
         [](const SketchObjects& o) {
             ASSERT_EQ(o.texts.size(), 1u);
             EXPECT_EQ(o.texts[0].text, "Kept");
             EXPECT_EQ(o.texts[0].number, 1);
             EXPECT_TRUE(o.lines.empty());
         }},
        {"an empty section empties the table",
         {"TEXT 0"},
         [](const SketchObjects& o) { EXPECT_TRUE(o.texts.empty()); }},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPageState();
        // A text already in the table shows that a TEXT section replaces what was there: "TEXT 0"
        // must remove it, and the section with one usable entry must leave that entry alone.
        Objects().texts.push_back(Text(0.0f, 0.0f, "Before"));
        Number(Objects().texts);
        ASSERT_EQ(ReadPageFile(File(c.sections)), 1);
        c.check(Objects());
    }
    EXPECT_EQ(Sink().Count(), 0u);
}

// These files have no heading lines and no font line after the entry. 0.25 inches are 0.25 * 72 =
// 18 points, and 10 millimetres are 0.3937 inches or about 28.3 points.
TEST_F(SketchSections, TextsOfFilesBeforeFontLinesTakeTheirSizeFromThePageUnit) {
    struct Case {
        const char* line;
        float points;
    };
    const Case cases[] = {
        {"1 10 20 0.25 5 900 700", 18.0f},                             // inches
        {"1 10 20 10 3 0 400", 10.0f * 72.0f * 0.03937007874015748f},  // millimetres
    };
    for (const Case& c : cases) {
        ResetPageState();
        // The circle section behind the text shows that exactly one line was taken as the text.
        // One line more would swallow the keyword, and one less would leave the text to be read as
        // something else.
        ASSERT_EQ(ReadPageFile(Lines({"TEXT 1", c.line, "Old text", "CIRCLE 1", "1 0 0 1 1"})), 1) << c.line;
        ASSERT_EQ(Objects().texts.size(), 1u);
        EXPECT_FLOAT_EQ(Objects().texts[0].size, c.points);
        EXPECT_EQ(Objects().texts[0].text, "Old text");
        EXPECT_EQ(Objects().circles.size(), 1u);
    }
    EXPECT_EQ(Objects().texts[0].font.weight, 400);
}

TEST_F(SketchSections, PicturesKeepTheirPlaceAroundTheModel) {
    // Names the pictures in table order, from the back to the front, by the part of the path after
    // the last slash. The model's layer has no file name and is shown in brackets.
    auto listed = [] {
        std::string order;
        for (const PictureNode& p : Objects().pictures)
            order += p.kind == PictureKind::ObjectsLayer ? "[model]" : p.path.substr(p.path.rfind('/') + 1);
        return order;
    };
    const std::string rectangle = " +0.0000e+00  +0.0000e+00  +1.0000e+00  +1.0000e+00 1";
    // Each piece ends in a line break, so pieces can be joined in any order to form a file.
    const std::string front = Lines({"/gone/a.bmp", "A.BMP", rectangle}),
                      back = Lines({"/gone/b.wmf", "B.WMF", rectangle});
    // Listed from the front to the back; the list runs from the back to the front.
    const std::string saved =
        File({"IMAGE 4"}) + front + Lines({"/gone/c.emf", "C.EMF", rectangle, "OBJECT"}) + back;
    ASSERT_EQ(ReadPageFile(saved), 1);
    // The file lists a, c, the model, b, and the table holds the reverse. Reading has to turn the
    // order round and writing has to turn it back.
    EXPECT_EQ(listed(), "b.wmf[model]c.emfa.bmp");
    EXPECT_NE(WriteToBytes().find(Lines({"IMAGE         4", "/gone/a.bmp"})), std::string::npos);

    // A file without the objects layer puts its pictures behind the model.
    ResetPageState();
    ASSERT_EQ(ReadPageFile(File({"IMAGE 2"}) + front + back), 1);
    EXPECT_EQ(listed(), "b.wmfa.bmp[model]");

    // The other program's pictures go behind everything of this program's, and are not written.
    ResetPageState();
    ASSERT_EQ(ReadPageFile(saved), 1);
    // The appended file has a model entry too, but the table keeps a single model layer. The three
    // foreign pictures go in front of index 0 in their own order: b, c, a.
    ASSERT_EQ(ReadPageFile(saved, PageFileReadMode::ContourObjectsAppend), 1);
    EXPECT_EQ(listed(), "b.wmfc.emfa.bmpb.wmf[model]c.emfa.bmp");
    EXPECT_EQ(Objects().pictures[0].owner, ObjectOwner::Contour);
    EXPECT_NE(WriteToBytes().find(Lines({"IMAGE         4", "/gone/a.bmp"})), std::string::npos);
}

// A picture's paths are written whole and read whole, however deep its folder: cut at a fixed length,
// a path lost its extension and the whole page file was refused.
TEST_F(SketchSections, LongPicturePathsComeBackWhole) {
    // This path has 6 + 150 + 1 + 150 + 9 = 316 characters and the relative one 290, both more
    // than the 260 of the usual Windows path limit.
    const std::string deep = "/gone/" + std::string(150, 'd') + "/" + std::string(150, 'e') + "/site.bmp";
    const std::string relative = std::string(140, 'r') + "/" + std::string(140, 's') + "/SITE.BMP";
    ASSERT_EQ(ReadPageFile(File({"IMAGE 1", deep.c_str(), relative.c_str(), "1 2 3 4 1"})), 1)
        << (Sink().Texts().empty() ? "" : Sink().Texts()[0]);
    ASSERT_EQ(Objects().pictures.size(), 2u);  // the picture, behind the model
    const PictureNode& picture = Objects().pictures[0];
    EXPECT_EQ(picture.path, deep);
    EXPECT_EQ(picture.relativePath, relative);
    // The kind comes from the last four characters, so it is found only if the path was read to
    // its end.
    EXPECT_EQ(picture.kind, PictureKind::Bitmap);
    EXPECT_NE(WriteToBytes().find(Lines({deep, relative})), std::string::npos);
}

TEST_F(SketchSections, APictureMovedWithItsDataFileIsFoundBesideIt) {
    std::filesystem::create_directories(folder_.File("pics"));
    folder_.Write("pics/site.bmp", "BM");
    folder_.Write("dam.qnd", "");
    const std::string dataFile = folder_.File("dam.qnd");
    // The path is captured by value, because the installed function outlives this test body and is
    // removed only in TearDown.
    InstallCurrentDataFilePath([dataFile] { return dataFile; });
    std::vector<bool> found;
    // The hook is called for each picture once its file has been searched for, so it can record
    // the outcome in the order of the file.
    ThePictureHooks().loadReadPicture = [&](PictureNode& node) {
        found.push_back(node.found);
        return PictureLoadResult::Keep;
    };
    // Neither of the saved absolute paths exists. The first picture can still be reached by
    // joining its relative path to the folder of the data file, while the second is in neither
    // place.
    const std::string file = File({"IMAGE 2", "/old/place/pics/site.bmp", "pics/site.bmp", "1 2 3 4 1",
                                   "/old/place/gone.bmp", "GONE.BMP", "1 2 3 4"});
    ASSERT_EQ(ReadPageFile(file), 1);
    EXPECT_EQ(found, (std::vector<bool>{true, false}));
    ASSERT_EQ(Objects().pictures.size(), 3u);
    // Without a model entry both pictures go behind the model, in reverse order: gone.bmp is index
    // 0, site.bmp is 1 and the model is 2.
    EXPECT_EQ(Objects().pictures[1].path, folder_.File("pics/site.bmp"));
    // The next save writes where the picture is now, in the case it has on disk, and leaves the
    // missing one as it was.
    const std::string written = WriteToBytes();
    EXPECT_NE(written.find(Lines({folder_.File("pics/site.bmp"), "pics/site.bmp"})), std::string::npos);
    EXPECT_NE(written.find(Lines({"/old/place/gone.bmp", "GONE.BMP"})), std::string::npos);

    // The pictures code may leave a picture out, or refuse the file.
    ResetPageState();
    // This hook leaves out a picture that was found and refuses the file for one that was not, so
    // both answers can be tried with the entries used above.
    ThePictureHooks().loadReadPicture = [](PictureNode& node) {
        return node.found ? PictureLoadResult::Drop : PictureLoadResult::Fail;
    };
    EXPECT_EQ(ReadPageFile(File({"IMAGE 1", "/old/place/pics/site.bmp", "pics/site.bmp", "1 2 3 4"})), 1);
    // Only the model's layer is left, and dropping a picture does not make the read fail.
    EXPECT_EQ(Objects().pictures.size(), 1u);
    EXPECT_EQ(ReadPageFile(file), 0);
    ASSERT_EQ(Sink().Count(), 1u);
    EXPECT_NE(Sink().Texts()[0].find("Line 9: The picture is none of"), std::string::npos)
        << Sink().Texts()[0];
}

TEST_F(SketchSections, TheOtherProgramsObjectsAreAddedAndNeverWrittenBack) {
    const std::string own = Fixture("every-section.qn2");
    ASSERT_EQ(ReadPageFile(own), 1);
    ASSERT_EQ(ReadPageFile(Fixture("results.qn3"), PageFileReadMode::ContourObjectsAppend), 1);
    ASSERT_EQ(Objects().texts.size(), 3u);
    EXPECT_EQ(Objects().texts[2].text, "Results");
    EXPECT_EQ(Objects().texts[2].owner, ObjectOwner::Contour);
    // The added text is numbered by its place behind the two own texts, whatever number it had in
    // its file.
    EXPECT_EQ(Objects().texts[2].number, 3);
    // Byte for byte the same file shows that the added objects change neither the entries nor the
    // counts in the headings.
    EXPECT_EQ(WriteToBytes(), own);

    // Axes that show a side are kept by an appending read, and the section's titles are not taken
    // for keywords.
    const std::string foreignAxes = File({"AXIS", "1 1 1 1 1 1", "LINE 1", "CIRCLE 1",
                                          "    5     4  +0.0000e+00  +5.0000e+01  +3.0000e+01  -1.0000e+01"});
    // Although its axes are not taken over, the section still has to be read to its end. Its two
    // titles are spelled like section headings and would otherwise start a section of lines and
    // one of circles.
    ASSERT_EQ(ReadPageFile(foreignAxes, PageFileReadMode::ContourObjectsAppend), 1);
    EXPECT_EQ(ThePageSettings().axes.titleX, "Distance (ft)");
    EXPECT_EQ(ThePageSettings().axes.owner, ObjectOwner::Define);
    EXPECT_EQ(Objects().lines.size(), 1u);
    EXPECT_EQ(WriteToBytes(), own);
}

TEST_F(SketchSections, ADamagedEntryIsNamedByItsLineAndChangesNothing) {
    struct Case {
        std::vector<std::string> sections;
        int line;  // of the whole file, FILEINFO being line 1
        const char* reason;
    };
    const Case cases[] = {
        {{"TEXT -1"}, 3, "out of range"},
        {{"TEXT"}, 3, "A value is missing"},
        {{"TEXT 1", "1 0 0 10 0 400 1 1 1", "Arial", "0 0 0", "x"}, 4, "out of range"},  // kind 1
        {{"TEXT 1", "1 nan 0 10 0 400 1 0 1", "Arial", "0 0 0", "x"}, 4, "out of range"},
        {{"TEXT 1", "1 0 0 10 0 5000 1 0 1", "Arial", "0 0 0", "x"}, 4, "out of range"},   // weight
        {{"TEXT 1", "1 0 0 1e30 0 400 1 0 1", "Arial", "0 0 0", "x"}, 4, "out of range"},  // size
        {{"TEXT 1", "1 0 0 -3e9 0 400 1 0 1", "Arial", "0 0 0", "x"}, 4, "out of range"},
        {{"TEXT 1", "1 0 0 10 0 400 1 0 1", "Arial", "0 300 0", "x"}, 6, "out of range"},  // a byte
        {{"TEXT 1", "1 0 0 10 0 400 3 0 1", "Arial", "0 0 0", "one"}, 7, "ends before"},
        {{"LINE 1", "1 0 0 5 5 1"}, 4, "A value is missing"},
        {{"LINE 1", "0 0 0 5 5"}, 4, "out of range"},
        {{"LINE 1", "1 0 0 inf 5"}, 4, "out of range"},
        {{"CIRCLE 1", "1 0 0 5"}, 4, "A value is missing"},
        {{"ARC 1", "1 0 0 5 5 6"}, 4, "A value is missing"},
        {{"AXIS", "1 0 0 1", "X", "Y", "5 4 0 50 30 -10"}, 4, "A value is missing"},
        {{"AXIS", "1 0 0 1 1 1", "X", "Y", "5000 4 0 50 30 -10"}, 7, "out of range"},
        {{"AXIS", "1 0 0 1 1 1", "X", "Y", "5 4 0 fifty 30 -10"}, 7, "A value is missing"},
        {{"IMAGE 1", "/gone/a.bmp", "A.BMP", "0 0 1"}, 6, "A value is missing"},
        {{"IMAGE 1", "/gone/a.txt", "A.TXT", "0 0 1 1"}, 6, "The picture is none of"},
    };
    // The written form serves as a picture of the whole state, against which each refused file is
    // compared.
    const std::string before = WriteToBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections.front() + " / " + c.sections.back());
        // Messages are cleared for each case, so the count of one below belongs to this file
        // alone.
        Sink().Clear();
        // Objects read before the damaged section are put back too.
        std::vector<std::string> sections = {"LINE 1", "1 9 9 9 9 0 0 1 1"};
        // The good section comes first, so its line has already been read when the damage is met,
        // and refusing the file must take it back as well.
        sections.insert(sections.end(), c.sections.begin(), c.sections.end());
        EXPECT_EQ(ReadPageFile(File(sections)), 0);
        ASSERT_EQ(Sink().Count(), 1u);
        const std::string shown = Sink().Texts()[0];
        EXPECT_NE(shown.find("Line " + std::to_string(c.line + 2) + ":"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        EXPECT_EQ(WriteToBytes(), before);
    }
}

}  // namespace
