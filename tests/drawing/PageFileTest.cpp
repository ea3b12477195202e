// The page file: its layout, the sections each reading mode takes, older versions, the units it
// refuses, and files that are cut short or garbled.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/DataFileLines.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using PageFile = PageFixture;

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Reports the first line that differs rather than two whole files.
void ExpectSameFile(const std::string& actual, const std::string& expected) {
    ASSERT_FALSE(expected.empty()) << "fixture missing";
    if (actual == expected) return;
    std::vector<std::string> a = SplitLines(actual), e = SplitLines(expected);
    for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i) ASSERT_EQ(a[i], e[i]) << "line " << i + 1;
    FAIL() << "line count " << a.size() << " instead of " << e.size();
}

TEST_F(PageFile, NewModelsPageIsWrittenInTheFileLayout) {
    ExpectSameFile(WriteToBytes(), Fixture("builtin.qn2"));
}

TEST_F(PageFile, WrittenReadAndWrittenAgainGivesTheSameBytes) {
    // From the program's settings: values unlike the built-in ones and a custom string.
    PageSettings& s = ThePageSettings();
    s.page = PageSetup{EngineeringUnit::Millimetres, 420.0, 297.0, 12.5, -30.25};
    s.scale = EngineeringScale{EngineeringUnit::Feet, 250.0f, 125.0f, 0, kUnitsBtuFeetHours};
    s.view[ViewOption::ElementNumberStep] = 7;
    s.mapping.zoom = 3.25f;
    s.mapping.scrollX = -40;
    SetFaceName(s.font.font, "Courier New");
    s.grid = GridSettings{1, 0, 0.5f, 2.25f};
    s.customColours[3] = PaletteRgb(1, 2, 3);
    TheCustomStrings().SetText(1799, "Notes");
    const std::string first = WriteToBytes();

    ResetPageState();
    ASSERT_EQ(ReadPageFile(first), 1);
    EXPECT_EQ(WriteToBytes(), first);

    // From a file with every object section: read into the sketch objects and written back alike.
    ResetPageState();
    const std::string every = Fixture("every-section.qn2");
    ASSERT_EQ(ReadPageFile(every), 1);
    ExpectSameFile(WriteToBytes(), every);
    EXPECT_EQ(Sink().Count(), 0u);
}

// What a read in each mode took of every-section.qn2 into built-in settings.
struct ModeCase {
    PageFileReadMode mode;
    bool page, engineering, window, view, font, zoom, grid, colours;
    int objectOwner;    // -1 objects not read; else the owner they get (Define ones are written back)
    int customStrings;  // 0 not read, 1 read as own, 2 read as the other program's
};

TEST_F(PageFile, EachModeTakesItsSections) {
    using M = PageFileReadMode;
    const ModeCase cases[] = {
        {M::PageAndObjectsAppend, true, true, false, false, false, false, false, false, 0, 1},
        {M::Full, true, true, true, true, true, true, true, true, 0, 1},
        {M::ContourObjectsAppend, false, false, false, false, false, false, false, false, 1, 2},
        {M::ContourView, false, false, true, false, true, true, true, true, 1, 2},
        {M::SettingsWithoutView, true, true, true, false, false, true, true, true, -1, 0},
    };
    const std::string every = Fixture("every-section.qn2");
    for (const ModeCase& c : cases) {
        ResetPageState();
        SCOPED_TRACE(static_cast<int>(c.mode));
        PageSettings s = BuiltInPageSettings();
        const PageSettings before = s;
        SketchObjects sketch;
        SketchObjectSections objects(sketch, TheCustomStrings());
        ASSERT_EQ(ReadPageFile(every, c.mode, s, objects), 1);
        EXPECT_EQ(
            s.page.unit == EngineeringUnit::Millimetres && s.page.width == 297.0 && s.page.originY == 15.0,
            c.page);
        EXPECT_EQ(s.scale.unit == EngineeringUnit::Feet && s.scale.unitSystem == kUnitsBtuFeetHours &&
                      s.scale.verticalScale == 50.0f && s.scale.lockScales == 0,
                  c.engineering);
        EXPECT_EQ(s.mapping.scrollX == 12 && s.mapping.scrollY == -345, c.window);
        EXPECT_EQ(s.view[ViewOption::Nodes] == 0 && s.view[ViewOption::NodeNumberStep] == 3, c.view);
        EXPECT_EQ(std::strcmp(s.font.font.faceName, "Courier New") == 0 && s.font.font.weight == 700 &&
                      s.font.axesSize == 12.0f,
                  c.font);
        if (c.font) {
            EXPECT_EQ(0, std::memcmp(&s.sketchTextFont, &s.font.font, sizeof(LogFont)));
        }
        EXPECT_EQ(s.mapping.zoom == 2.5f, c.zoom);
        EXPECT_EQ(s.grid.snap == 1 && s.grid.spacingY == 0.25f, c.grid);
        EXPECT_EQ(s.customColours[1] == PaletteRgb(16, 254, 7), c.colours);
        // ContourView shows the results program's objects; no other mode touches that option.
        EXPECT_EQ(s.view[ViewOption::ContourSketchObjects], c.mode == M::ContourView ? 1 : 0);
        // Two texts, a line, a circle, a picture (whose file is not there, kept as the file gave it)
        // and the axes, each with the read's owner.
        const bool read = c.objectOwner >= 0;
        ASSERT_EQ(sketch.texts.size(), read ? 2u : 0u);
        EXPECT_EQ(sketch.lines.size(), read ? 1u : 0u);
        EXPECT_EQ(sketch.circles.size(), read ? 1u : 0u);
        EXPECT_EQ(sketch.pictures.size(), read ? 2u : 1u);
        // The appending modes keep axes that show a side, as the built-in ones do.
        const bool axesRead = read && !AppendsObjects(c.mode);
        EXPECT_EQ(s.axes.titleX == "Distance (ft)", axesRead);
        if (read) {
            const auto owner = static_cast<ObjectOwner>(c.objectOwner);
            EXPECT_EQ(sketch.texts[1].owner, owner);
            EXPECT_EQ(sketch.lines[0].owner, owner);
            EXPECT_EQ(s.axes.owner, axesRead ? owner : ObjectOwner::Define);
        }
        std::string notes;
        EXPECT_EQ(TheCustomStrings().Lookup(1799, notes) == 1 && notes == "Notes", c.customStrings != 0);
        EXPECT_EQ(TheCustomStrings().Format().find("Notes") != std::string::npos, c.customStrings == 1);
        // A read that takes neither page nor scale leaves them for the caller to recompute.
        EXPECT_EQ(s.mapping.xMaximum, before.mapping.xMaximum);
    }
}

// The lines of a view section may read like keywords (the face name is text; a line of numbers may be
// garbled): a mode that passes the section over reads it all the same, into settings nobody keeps, and
// reads the same objects as a mode that takes it.
TEST_F(PageFile, LinesOfAViewSectionOpenNoSectionInAnyMode) {
    const struct {
        const char* name;
        const char* from;
        const char* to;
    } cases[] = {
        {"a face name", "FONTVIEW\r\nCourier New\r\n", "FONTVIEW\r\nLINE          1\r\n"},
        {"a keyword in place of the font sizes",
         "  700   1   0  49\r\n +8.0000e+00  +9.0000e+00  +1.2000e+01", "  700   1   0  49\r\nPAGE"},
    };
    using M = PageFileReadMode;
    for (const auto& c : cases) {
        std::string every = Fixture("every-section.qn2");
        ASSERT_NE(every.find(c.from), std::string::npos) << c.name;
        every.replace(every.find(c.from), std::strlen(c.from), c.to);
        for (const M mode : {M::PageAndObjectsAppend, M::Full, M::ContourObjectsAppend, M::ContourView,
                             M::SettingsWithoutView}) {
            ResetPageState();
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(static_cast<int>(mode)));
            PageSettings s = BuiltInPageSettings();
            SketchObjects sketch;
            SketchObjectSections objects(sketch, TheCustomStrings());
            ASSERT_EQ(ReadPageFile(every, mode, s, objects), 1);
            EXPECT_EQ(sketch.lines.size(), mode == M::SettingsWithoutView ? 0u : 1u);
        }
    }
}

// Records what the object sections are handed.
class RecordingSections : public PageFileObjectSections {
public:
    void BeginRead(PageFileReadMode, ObjectOwner, PageSettings&) override {}
    int ReadSection(DataFileLineSource&, const std::string& line, PageFileReadMode, float version,
                    ObjectOwner owner) override {
        lines.push_back(line);
        versions.push_back(version);
        owners.push_back(owner);
        return 1;
    }
    void EndRead(bool) override {}
    int ResetObjects(PageSettings&) override { return 1; }
    int WriteSections(int, const PageSettings&) override { return 1; }

    std::vector<std::string> lines;
    std::vector<float> versions;
    std::vector<ObjectOwner> owners;
};

TEST_F(PageFile, OlderVersionsAreReadByTheirRules) {
    // No FILEINFO: version 2.0, so FONTVIEW has no sizes line and the next keyword follows the style.
    const std::string old = Lines({"PAGE", "IN", "11 8.5", "1 1", "FONTVIEW", "Times New Roman", "700 1 0 18",
                                   "ZOOM", "2", "TEXT 1", "1 10 20 0.25 5 0 400", "Old text"});
    PageSettings s = BuiltInPageSettings();
    RecordingSections recorded;
    ASSERT_EQ(ReadPageFile(old, PageFileReadMode::Full, s, recorded), 1);
    EXPECT_STREQ(s.font.font.faceName, "Times New Roman");
    EXPECT_EQ(s.font.font.weight, 700);
    EXPECT_EQ(s.font.nodeNumberSize, 6.0f);  // the built-in sizes
    EXPECT_EQ(s.font.axesSize, 10.0f);
    EXPECT_EQ(s.mapping.zoom, 2.0f);
    ASSERT_FALSE(recorded.versions.empty());
    for (float v : recorded.versions) EXPECT_EQ(v, 2.0f);

    // An old text is read by its old layout (a size of a quarter inch is 18 points, in the page font
    // with the text's own weight) and written in today's.
    ResetPageState();
    ASSERT_EQ(ReadPageFile(old), 1);
    EXPECT_NE(
        WriteToBytes().find(Lines({"TEXT          1",
                                   "    1  +1.0000e+01  +2.0000e+01  +1.8000e+01     0   400     1     0 1",
                                   "Times New Roman", "  1   0  18", "Old text", "LINE          0"})),
        std::string::npos);

    // A version below 5.1 counts as 5.1; from 3.0 on FONTVIEW has its sizes.
    const std::string v4 = Lines({"FILEINFO", "PELLORA 4.00", "FONTVIEW", "Arial", "400 0 0 0", "7 7 11"});
    s = BuiltInPageSettings();
    RecordingSections recorded4;
    ASSERT_EQ(ReadPageFile(v4, PageFileReadMode::Full, s, recorded4), 1);
    EXPECT_EQ(s.font.axesSize, 11.0f);
    ASSERT_FALSE(recorded4.versions.empty());
    EXPECT_FLOAT_EQ(recorded4.versions.back(), 5.1f);
    EXPECT_EQ(recorded4.lines.front(), "PELLORA 4.00");  // the data line goes on like any other
    // Objects of the results program's file are that program's.
    RecordingSections contour;
    ASSERT_EQ(ReadPageFile(v4, PageFileReadMode::ContourObjectsAppend, s, contour), 1);
    EXPECT_EQ(contour.owners.front(), ObjectOwner::Contour);
}

TEST_F(PageFile, EngineeringUnitsOtherThanMetresAndFeetAreRefused) {
    struct Case {
        const char* unit;
        const char* name;
        int result;
        EngineeringUnit unitAfter;
        int systemAfter;
        bool unitMessage;  // the message that names metres and feet
    };
    const Case cases[] = {
        {"CM", "J/s/m/C", 0, EngineeringUnit::Metres, 0, true},
        {"IN", "J/s/m/C", 0, EngineeringUnit::Metres, 0, true},
        {"MM", "J/s/m/C", 0, EngineeringUnit::Metres, 0, true},
        {"YD", "J/s/m/C", 0, EngineeringUnit::Metres, 0, false},
        {"FT", "Btu/hr/ft/F", 1, EngineeringUnit::Feet, 2, false},
        // The unit-system name decides, whatever its case.
        {"M", "btu/HR/ft/f", 1, EngineeringUnit::Feet, 2, false},
        {"FT", "kJ/day/m/C", 1, EngineeringUnit::Metres, 1, false},
        {"M", "furlongs", 0, EngineeringUnit::Metres, 0, false},
    };
    for (const Case& c : cases) {
        Sink().Clear();
        PageSettings s = BuiltInPageSettings();
        SketchObjects sketch;
        SketchObjectSections objects(sketch, TheCustomStrings());
        const std::string file =
            Lines({"FILEINFO", "PELLORA 5.20", "ZOOM", "3", "ENGINEERING", c.unit, "100 100 1", c.name});
        EXPECT_EQ(ReadPageFile(file, PageFileReadMode::Full, s, objects), c.result)
            << c.unit << " " << c.name;
        EXPECT_EQ(s.scale.unit, c.unitAfter) << c.unit << " " << c.name;
        EXPECT_EQ(s.scale.unitSystem, c.systemAfter) << c.unit << " " << c.name;
        ASSERT_EQ(Sink().Count(), c.result ? 0u : 1u) << c.unit << " " << c.name;
        if (!c.result) {
            EXPECT_EQ(s.mapping.zoom, 1.0f);  // nothing of a failed read stays
            const std::string shown = Sink().Texts()[0];
            EXPECT_EQ(shown == "PELLORA only supports engineering units of meters and feet.", c.unitMessage)
                << shown;
            if (!c.unitMessage) {
                EXPECT_NE(shown.find("Line "), std::string::npos) << shown;
            }
        }
    }
}

TEST_F(PageFile, AFileCutShortChangesNothing) {
    const std::string every = Fixture("every-section.qn2");
    const std::vector<std::string> lines = SplitLines(every);
    const std::string before = WriteToBytes();
    int failures = 0;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        ResetPageState();
        Sink().Clear();
        std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<long>(n));
        if (ReadPageFile(Lines(cut)) == 1) continue;  // cut between sections: a shorter good file
        ++failures;
        ASSERT_EQ(Sink().Count(), 1u) << n;
        EXPECT_NE(Sink().Texts()[0].find("The file ends before the section is complete."), std::string::npos)
            << n;
        ASSERT_EQ(WriteToBytes(), before) << "cut after line " << n;
    }
    EXPECT_GT(failures, 30);
}

TEST_F(PageFile, AGarbledLineIsNamedAndChangesNothing) {
    struct Case {
        std::size_t line;  // 1-based line of every-section.qn2 to replace
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {2, "PELLORA", "A value is missing"},
        {4, "FT", "The unit keyword"},
        {5, "+2.9700e+02 wide", "A value is missing"},
        {5, "-2.9700e+02 +2.1000e+02", "out of range"},
        {5, "+2.9700e+02 +1.0000e+13", "out of range"},  // no zoom can draw it
        {9, "+1.0000e+02", "A value is missing"},
        {9, "+0.0000e+00 +5.0000e+01 0", "out of range"},
        {12, "   12", "A value is missing"},
        {12, "2147483647  -345", "out of range"},  // beyond any page the frame can shift
        {12, "   12 -2147483648", "out of range"},
        {18, "+8.0000e+00 nan +1.2000e+01", "out of range"},
        {18, "+8.0000e+00 +9.0000e+00 1e39", "out of range"},  // beyond a float
        {18, "1e30 1e30 1e30", "out of range"},                // beyond any font height
        {18, "+8.0000e+00 -2.0000e+06 +1.2000e+01", "out of range"},
        {20, "fast", "A value is missing"},
        {20, "-1", "out of range"},
        {22, "  1   1 +5.0000e-01", "A value is missing"},
        {22, "  1   1 inf +2.5000e-01", "out of range"},
        {27, "    5     4 +0.0000e+00 \x01", "not a text file"},
        {29, "TEXT", "A value is missing"},
        {53, "   255     0", "A value is missing"},
    };
    const std::vector<std::string> lines = SplitLines(Fixture("every-section.qn2"));
    ASSERT_EQ(lines.size(), 68u);
    const std::string before = WriteToBytes();
    for (const Case& c : cases) {
        ResetPageState();
        Sink().Clear();
        std::vector<std::string> garbled = lines;
        garbled[c.line - 1] = c.text;
        EXPECT_EQ(ReadPageFile(Lines(garbled)), 0) << c.line;
        ASSERT_EQ(Sink().Count(), 1u) << c.line;
        const std::string shown = Sink().Texts()[0];
        EXPECT_NE(shown.find("Line " + std::to_string(c.line) + ":"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        EXPECT_EQ(WriteToBytes(), before) << c.line;
    }
}

TEST_F(PageFile, NumberStepsAndGridSpacingsThatWouldDivideByZero) {
    const std::string file = Lines({"VIEW", "0 0 0 0 0 0 0 0 -3", "GRID", "1 1 0 5"});
    ASSERT_EQ(ReadPageFile(file), 1);
    const PageSettings& s = ThePageSettings();
    EXPECT_EQ(s.view[ViewOption::NodeNumberStep], 1);
    EXPECT_EQ(s.view[ViewOption::ElementNumberStep], 1);
    EXPECT_EQ(s.grid.spacingX, 1.0f);
    EXPECT_EQ(s.grid.spacingY, 1.0f);
    // A short line of an older file leaves on what later versions added.
    EXPECT_EQ(s.view[ViewOption::Nodes], 0);
    EXPECT_EQ(s.view[ViewOption::InfiniteSymbols], 1);
    EXPECT_EQ(s.view[ViewOption::BoundaryConditions], 1);
    EXPECT_EQ(s.view[ViewOption::InitialConditions], 1);
    EXPECT_EQ(s.view[ViewOption::Pictures], 1);
}

TEST_F(PageFile, ALongFaceNameIsCutWithoutSplittingACharacter) {
    const std::string ascii(40, 'F');
    // 30 ASCII characters and a two-byte one: the two-byte one does not fit whole.
    const std::string accented = std::string(30, 'G') + "\xC3\xA9" + "H";
    struct Case {
        std::string face;
        std::string kept;
    };
    const Case cases[] = {{ascii, std::string(31, 'F')}, {accented, std::string(30, 'G')}};
    for (const Case& c : cases) {
        ResetPageState();
        ASSERT_EQ(ReadPageFile(Lines({"FONTVIEW", "   " + c.face, "400 0 0 0"})), 1);
        EXPECT_EQ(ThePageSettings().font.font.faceName, c.kept);
        EXPECT_EQ(ThePageSettings().font.font.faceName[31], '\0');
    }
}

TEST_F(PageFile, ASiblingsPageFileGivesOnlyItsPageAndScale) {
    struct Case {
        const char* pageUnit;
        const char* engineeringUnit;
        const char* scales;
        int result;
        EngineeringUnit paper, unit;
    };
    using U = EngineeringUnit;
    const Case cases[] = {
        {"IN", "M", "100 50", 1, U::Inches, U::Metres},
        {"Inch", "MM", "100 50 0", 1, U::Inches, U::Millimetres},
        {"xM", "FT", "100 50", 1, U::Millimetres, U::Feet},
        {"MM", "CM", "100 50", 1, U::Millimetres, U::Centimetres},
        {"MM", "IN", "100 50", 1, U::Millimetres, U::Inches},
        {"FT", "M", "100 50", 0, U::Inches, U::Metres},
        {"MM", "YD", "100 50", 0, U::Inches, U::Metres},
        {"MM", "M", "100", 0, U::Inches, U::Metres},
    };
    for (const Case& c : cases) {
        Sink().Clear();
        PageSettings s = BuiltInPageSettings();
        const std::string file = Lines({"FILEINFO", "KELPA 3.00", "PAGE", c.pageUnit, "17 11", "1 1", "ZOOM",
                                        "4", "ENGINEERING", c.engineeringUnit, c.scales, "anything"});
        EXPECT_EQ(ReadBytes(file, [&](int f) { return ReadPageSettings(f, s); }), c.result) << c.pageUnit;
        EXPECT_EQ(s.page.unit, c.paper) << c.pageUnit << " " << c.engineeringUnit;
        EXPECT_EQ(s.scale.unit, c.unit) << c.pageUnit << " " << c.engineeringUnit;
        EXPECT_EQ(s.page.width, c.result ? 17.0 : 10.5);
        EXPECT_EQ(s.scale.verticalScale, c.result ? 50.0f : 200.0f);
        EXPECT_EQ(s.scale.unitSystem, kUnitsJoulesMetresSeconds);
        EXPECT_EQ(s.mapping.zoom, 1.0f);
        EXPECT_EQ(Sink().Count(), c.result ? 0u : 1u);
    }
}

TEST_F(PageFile, ReloadTakesTheOwnObjectsAndTheResultsProgramsAsItsOwn) {
    folder_.Write("dam.qnd", "");
    folder_.Write("dam.qn2", Fixture("every-section.qn2"));
    folder_.Write("dam.qn3", Fixture("results.qn3"));
    int rebuilt = 0, redrawn = 0;
    ThePageHooks().rebuildAxes = [&] { ++rebuilt; };
    ThePageHooks().invalidateView = [&] { ++redrawn; };
    const PageSettings before = ThePageSettings();

    ASSERT_EQ(ReloadSketchObjects(folder_.File("dam.qnd")), 1);
    EXPECT_EQ(Sink().Count(), 0u);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(redrawn, 1);
    // Only objects are read: the page stays.
    EXPECT_EQ(ThePageSettings().page.unit, before.page.unit);
    // The own override wins; the results program's other override is shown but not written back.
    std::string text;
    EXPECT_EQ(TheCustomStrings().Lookup(1799, text), 1);
    EXPECT_EQ(text, "Notes");
    EXPECT_EQ(TheCustomStrings().Lookup(1800, text), 1);
    EXPECT_EQ(text, "Name");
    const std::string written = WriteToBytes();
    EXPECT_EQ(written.find("Name"), std::string::npos);
    EXPECT_EQ(written.find("Results"), std::string::npos);
    EXPECT_NE(written.find("Cross-section A"), std::string::npos);

    // Without the page file: its message, then the read's, and the objects stay empty.
    folder_.Write("gone.qnd", "");
    rebuilt = 0;
    ASSERT_EQ(ReloadSketchObjects(folder_.File("gone.qnd")), 1);
    ASSERT_EQ(Sink().Count(), 2u);
    EXPECT_EQ(Sink().Texts()[0],
              "Cannot read DEFINE QN2 file.  Page and\nscale information will be generated.");
    EXPECT_EQ(Sink().Texts()[1], "Error reading sketch data from file " + folder_.File("gone.qn2"));
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(WriteToBytes().find("Cross-section A"), std::string::npos);

    EXPECT_EQ(ReloadSketchObjects(folder_.File("notes.txt")), 0);
}

// The page face name is text and may begin like an object keyword, as a real font does: the reload
// reads past it. Failing there left the objects emptied, and the next save wrote them so.
TEST_F(PageFile, ReloadReadsPastAFaceNameThatReadsLikeAKeyword) {
    folder_.Write("dam.qnd", "");
    for (const char* face : {"LINE Seed JP", "ARC x", "TEXT"}) {
        SCOPED_TRACE(face);
        ResetPageState();
        Sink().Clear();
        SetFaceName(ThePageSettings().font.font, face);
        TheSketchObjects().lines.push_back(
            SketchLine{ObjectOwner::Define, 1, 1, 0.0f, 1.0f, 2.0f, 3.0f, 1, 0, 0, 0});
        folder_.Write("dam.qn2", WriteToBytes());

        ASSERT_EQ(ReloadSketchObjects(folder_.File("dam.qnd")), 1);
        EXPECT_EQ(Sink().Count(), 0u) << ::testing::PrintToString(Sink().Texts());
        ASSERT_EQ(TheSketchObjects().lines.size(), 1u);
        EXPECT_EQ(TheSketchObjects().lines[0].y2, 3.0f);
    }
}

}  // namespace
