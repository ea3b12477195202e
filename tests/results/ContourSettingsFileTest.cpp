// The results program's settings file: written, read and written again unchanged; the rules for files
// of older versions; the page file read after it; and a damaged file, which is reported with its line
// and changes nothing.

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>

#include "drawing/CustomStrings.h"
#include "drawing/PageFileObjects.h"
#include "drawing/SketchObjects.h"
#include "framework/LineFile.h"
#include "results/ContourSettingsFile.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsTestSupport.h"

using namespace pellora::test;

namespace {

// The keyword lines of a settings file, in file order.
std::vector<std::string> Sections(const std::string& path) {
    static const std::vector<std::string> keywords = {
        "FILEINFO",      "WINDOW",     "VIEW",   "FONTVIEW", "ZOOM",       "CONTOUR",     "CONVALUES",
        "TIMECONVALUES", "FLUXVALUES", "VECTOR", "MATERIAL", "GRID",       "AXIS",        "TEXT",
        "LINE",          "CIRCLE",     "ARC",    "IMAGE",    "CUSTCOLORS", "CUSTSTRINGS", "FLOWPATH"};
    std::vector<std::string> found;
    for (const std::string& line : FileLines(path)) {
        const std::string word = line.substr(0, line.find(' '));
        for (const std::string& k : keywords)
            if (word == k) found.push_back(k);
    }
    return found;
}

class ContourSettingsFileTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        TheObjectSections().ResetObjects(ThePageSettings());
        TheCustomStrings() = CCustomStrings{};
        ChooseStep(4);
    }

    // One chosen step with `number`.
    static void ChooseStep(int number) {
        ResultsModel& m = TheResultsModel();
        m.steps.SetCount(1);
        m.steps[0].stepNumber = number;
    }

    std::string Write(const std::string& name) {
        const std::string path = folder.File(name);
        const int file = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        EXPECT_GE(file, 0);
        EXPECT_EQ(WriteContourFile(file), 1);
        EXPECT_EQ(WriteLine(file, "clearbuf"), 1);
        ::close(file);
        return path;
    }

    int Read(const std::string& path, PageFileReadMode mode = PageFileReadMode::ContourView) {
        bool opened = false;
        return ReadContourFileAt(path, mode, opened);
    }

    int ReadText(const std::string& text, PageFileReadMode mode = PageFileReadMode::ContourView) {
        folder.Write("read.qn3", text);
        return Read(folder.File("read.qn3"), mode);
    }

    // A model with every kind of setting away from its reset value, and objects of both programs.
    static void ArrangeSettings() {
        ResultsModel& m = TheResultsModel();
        PageSettings& page = ThePageSettings();
        for (int k = 0; k < kContourViewFlagCount; ++k) m.view[k] = (k % 3 == 0) ? 1 : 0;
        m.view[kIsolineParameter] = 22;
        m.contour.parameter = ContourParameters()[3].code;
        m.contour.contourCount = 7;
        m.contour.startValue = -2.5f;
        m.contour.increment = 0.75f;
        m.contour.startColour = PaletteRgb(10, 20, 30);
        m.contour.endColour = PaletteRgb(200, 100, 50);
        m.contour.coloursPerInterval = 3;
        m.contour.colourRampMethod = 1;
        m.vectorScale = VectorScale{5, 0.5f, 2.5e-6f, 0.0f, 0.0f, 0.0f};
        m.contourLabelSize = 11.0f;
        m.fluxLabelSize = 9.0f;
        page.font.nodeNumberSize = 7.0f;
        page.font.axesSize = 12.0f;
        page.mapping.zoom = 1.5f;
        page.mapping.scrollX = 120;
        page.mapping.scrollY = -40;
        page.grid = GridSettings{1, 1, 0.5f, 0.25f};
        for (int k = 0; k < kCustomColourCount; ++k) page.customColours[k] = PaletteRgb(k, 2 * k, 255 - k);
        m.materials.SetCount(3);
        for (std::uint8_t k = 0; k < 3; ++k) m.materials[k].number = k + 1;
        m.materials[1].hidden = 1;
        m.fluxLabels.SetCount(1);
        m.fluxLabels[0] = {2, 1, 0.5f};
        m.isolineLabels.SetCount(1);
        m.isolineLabels[0] = {1, 4, 6};
        m.flowPaths.SetCount(3);
        m.flowPaths[0] = {1.0f, 2.0f, 1};
        m.flowPaths[1] = {5.0f, 5.0f, 0};  // inactive: not kept
        m.flowPaths[2] = {3.0f, -1.5f, 1};

        SketchObjects& objects = TheSketchObjects();
        SketchLine own;
        own.number = 1;
        own.x2 = own.y2 = 4.0f;
        own.thickness = 2;
        SketchLine foreign = own;
        foreign.owner = kDefineProgramObjects;
        foreign.number = 2;
        objects.lines = {own, foreign};
        SketchCircle circle;
        circle.number = 1;
        circle.px = 1.0f;
        objects.circles = {circle};
    }
};

}  // namespace

TEST_F(ContourSettingsFileTest, WrittenReadAndWrittenAgainGivesTheSameFile) {
    ArrangeSettings();
    const std::string first = Write("first.qn3");
    EXPECT_EQ(
        Sections(first),
        (std::vector<std::string>{
            "FILEINFO",      "WINDOW",     "VIEW",   "FONTVIEW", "ZOOM",       "CONTOUR",     "CONVALUES",
            "TIMECONVALUES", "FLUXVALUES", "VECTOR", "MATERIAL", "GRID",       "AXIS",        "TEXT",
            "LINE",          "CIRCLE",     "ARC",    "IMAGE",    "CUSTCOLORS", "CUSTSTRINGS", "FLOWPATH"}));
    const std::vector<std::string> lines = FileLines(first);
    EXPECT_EQ(lines[1], "VORN 5.20");
    EXPECT_EQ(lines[5], "  1   0   0   1   0   0   1   0   0   1   0   0   1   0   0   1   0   0 1 22 0");

    // Into a model reset as a new open resets it.
    ASSERT_NE(ResetResultsModel(1, 0), 0);
    TheObjectSections().ResetObjects(ThePageSettings());
    ChooseStep(4);
    ASSERT_EQ(Read(first), 1) << ::testing::PrintToString(Shown());
    const ResultsModel& m = TheResultsModel();
    EXPECT_EQ(m.view[kIsolineParameter], 22);
    EXPECT_EQ(m.contour.contourCount, 7);
    EXPECT_EQ(m.contour.endColour, PaletteRgb(200, 100, 50));
    EXPECT_EQ(m.materials[1].hidden, 1);
    ASSERT_EQ(m.flowPaths.Count(), 2u);
    EXPECT_EQ(m.flowPaths[1].y, -1.5f);
    EXPECT_EQ(ThePageSettings().mapping.zoom, 1.5f);
    // Only this program's line was written, and it comes back as this program's.
    ASSERT_EQ(TheSketchObjects().lines.size(), 1u);
    EXPECT_EQ(TheSketchObjects().lines[0].owner, kResultsOwnObjects);

    EXPECT_EQ(folder.Read("first.qn3"), folder.Read(std::filesystem::path(Write("second.qn3")).filename()));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ContourSettingsFileTest, SavingTwiceListsTheCurrentFluxLabelsOnce) {
    ResultsModel& m = TheResultsModel();
    m.fluxSegments.resize(1);
    m.fluxSegments[0].SetCount(1);
    ContourFluxSegment& s = m.fluxSegments[0][0];
    s.x2 = 4.0;
    s.labelFlag = 1;
    s.labelX = 1.0;  // a quarter along
    const std::string first = Write("a.qn3");
    EXPECT_EQ(folder.Read("a.qn3"), folder.Read(std::filesystem::path(Write("b.qn3")).filename()));
    const std::vector<std::string> lines = FileLines(first);
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("FLUXVALUES", 0) == 0; });
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*at, "FLUXVALUES     1");
    EXPECT_EQ(Numbers(*(at + 1)), (std::vector<double>{0, 0, 0.25}));
}

// Files of older versions: the version decides which lines exist and how codes and increments read.
TEST_F(ContourSettingsFileTest, OlderVersionsFollowTheirOwnRules) {
    const std::string body =
        "WINDOW\n 10 20\nFONTVIEW\nTimes New Roman\n700 1 0 0\nCONTOUR\n5 10.0 -2.0 1 4\n"
        "CONVALUES 1\n 0 0\nVECTOR\n 3 +5.0e+00 +1.0e-05\n";
    struct Case {
        const char* fileInfo;
        int code, contourLabels;
        float start, increment, nodeNumberSize;
        std::uint32_t endColour;
        int method;
    };
    const ResultsModel& m = TheResultsModel();
    // The contour line names code 1: before version 5.04 that is pressure (7); today's code 1 is no
    // contoured quantity, which leaves the total head (6) the tests start from.
    // Without FILEINFO a file is version 2.0: no sizes line, no colour line, old codes, a reversed
    // increment, and its contour labels are passed over. From FILEINFO on every file counts as 5.1 or
    // later, so a file of 4.00 reads like one of today.
    for (const Case& c : {Case{"", 7, 0, 0.0f, 2.0f, 6.0f, PaletteRgb(255, 255, 0), 2},
                          Case{"FILEINFO\nVORN 4.00\n", 6, 1, 10.0f, -2.0f, 8.0f, PaletteRgb(4, 5, 6), 1},
                          Case{"FILEINFO\nVORN 5.20\n", 6, 1, 10.0f, -2.0f, 8.0f, PaletteRgb(4, 5, 6), 1}}) {
        SCOPED_TRACE(c.fileInfo);
        std::string text = std::string(c.fileInfo) + body;
        if (*c.fileInfo) {
            // A newer file has the sizes after the style and the colours after the contour line.
            text.insert(text.find("CONTOUR"), " 8.0 8.0 10.0 10.0 10.0\n");
            text.insert(text.find("CONVALUES"), "1 2 3 4 5 6 2 1\n");
        }
        ASSERT_NE(ResetResultsModel(1, 0), 0);
        ChooseStep(4);
        TheResultsModel().contour.parameter = 6;
        ASSERT_EQ(ReadText(text), 1) << ::testing::PrintToString(Shown());
        EXPECT_EQ(m.contour.parameter, c.code);
        EXPECT_EQ(m.contour.startValue, c.start);
        EXPECT_EQ(m.contour.increment, c.increment);
        EXPECT_EQ(m.contour.endColour, c.endColour);
        EXPECT_EQ(m.contour.colourRampMethod, c.method);
        EXPECT_EQ(static_cast<int>(m.contourLabels.Count()), c.contourLabels);
        EXPECT_EQ(ThePageSettings().font.nodeNumberSize, c.nodeNumberSize);
        EXPECT_STREQ(ThePageSettings().font.font.faceName, "Times New Roman");
        EXPECT_EQ(ThePageSettings().font.font.weight, 700);
    }
}

TEST_F(ContourSettingsFileTest, AShortViewLineTurnsOnTheSwitchesAddedSince) {
    ResultsModel& m = TheResultsModel();
    m.view.fill(0);
    m.view[kIsolineParameter] = 22;
    m.view[kShowCoverDetail] = 1;
    ASSERT_EQ(ReadText("VIEW\n1 1 1 1 1 1 1 1 1 1 1 1\n"), 1);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(m.view[k], 1) << k;
    for (ContourViewFlag on : {kShowInfiniteSymbols, kShowInfiniteElements, kShowFlowPaths,
                               kShowBoundaryConditions, kShowDefineSketchObjects})
        EXPECT_EQ(m.view[on], 1) << on;
    EXPECT_EQ(m.view[kShowPictures], 0);
    EXPECT_EQ(m.view[kIsolineParameter], 22);
    EXPECT_EQ(m.view[kShowCoverDetail], 1);
    // An iso-line code other than 7 and 22 keeps the current one.
    ASSERT_EQ(ReadText("VIEW\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 5 0\n"), 1);
    EXPECT_EQ(m.view[kIsolineParameter], 22);
    EXPECT_EQ(m.view[kShowCoverDetail], 0);
}

TEST_F(ContourSettingsFileTest, ContoursOfAnotherStepAreNotRestoredAndTheNextSaveSaysSo) {
    const std::string text =
        "FILEINFO\nVORN 5.20\nCONTOUR\n6 1.0 0.5 7 3\n0 0 255 255 0 0 1 0\nCONVALUES 1\n0 0\n"
        "GRID\n1 0 0.0 2.0\n";
    ChooseStep(4);
    ASSERT_EQ(ReadText(text), 1);
    const ResultsModel& m = TheResultsModel();
    EXPECT_EQ(m.contour.contourCount, 0);
    EXPECT_EQ(m.contourLabels.Count(), 0u);  // skipped line by line after 0 contours
    // A grid spacing of 0 makes both 1.
    EXPECT_EQ(ThePageSettings().grid.spacingX, 1.0f);
    EXPECT_EQ(ThePageSettings().grid.spacingY, 1.0f);
    const std::vector<std::string> lines = FileLines(Write("next.qn3"));
    const auto at = std::find(lines.begin(), lines.end(), "CONTOUR");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(Numbers(*(at + 1)), (std::vector<double>{0, 1.0, 0.5, 7, 4}));
}

TEST_F(ContourSettingsFileTest, IsolineLabelsOfStepsNotChosenAreKeptAndLabelNothing) {
    ResultsModel& m = TheResultsModel();
    m.steps.SetCount(2);
    m.steps[0].stepNumber = 2;
    m.steps[1].stepNumber = 5;
    ASSERT_EQ(ReadText("TIMECONVALUES 2\n5 1\n9 0\n"), 1);
    ASSERT_EQ(m.isolineLabels.Count(), 2u);
    EXPECT_EQ(m.isolineLabels[0].stepIndex, 1);
    EXPECT_EQ(m.isolineLabels[1].stepIndex, 2);
    m.stepIsolines.resize(2);
    m.stepIsolines[1].SetCount(2);
    ApplySavedContourLabels();
    EXPECT_EQ(m.stepIsolines[1][1].labelFlag, 1);
    EXPECT_EQ(m.stepIsolines[1][0].labelFlag, 0);

    // Saved, the label of step 9 stays beside those shown, for when step 9 is chosen again; saved twice,
    // nothing is listed twice.
    for (const char* name : {"once.qn3", "twice.qn3"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> lines = FileLines(Write(name));
        const auto at = std::find(lines.begin(), lines.end(), "TIMECONVALUES     2");
        ASSERT_NE(at, lines.end());
        ASSERT_LT(at + 2, lines.end());
        EXPECT_EQ(*(at + 1), "    5     1");
        EXPECT_EQ(*(at + 2), "    9     0");
    }
}

// A damaged file is reported with its line and leaves every setting and object as it was.
TEST_F(ContourSettingsFileTest, ADamagedFileIsReportedWithItsLineAndChangesNothing) {
    struct Case {
        const char* text;
        const char* line;  // the line the message names
    };
    const Case cases[] = {
        {"FILEINFO\nVORN 5.20\nZOOM\n2.0\nCONTOUR\n5 1.0\n", "5 1.0"},
        {"FILEINFO\nVORN 5.20\nGRID\n1 1 0.5\n", "1 1 0.5"},
        {"FILEINFO\nVORN 5.20\nMATERIAL 3\n 1 0\n 4 1\n", " 4 1"},
        {"FILEINFO\nVORN 5.20\nMATERIAL 2\n 1 0\n 2 1\n", "MATERIAL 2"},
        {"FILEINFO\nVORN 5.20\nMATERIAL 300\n", "MATERIAL 300"},
        {"FILEINFO\nVORN 5.20\nCUSTCOLORS\n 1 2 3\n 4 5\n", " 4 5"},
        {"FILEINFO\nVORN 5.20\nFLOWPATH 2\n1.0 2.0\n", "1.0 2.0"},
        {"FILEINFO\nVORN 5.20\nVECTOR\n 3 big 1.0\n", " 3 big 1.0"},
        {"FILEINFO\nVORN 5.20\nVECTOR\n 3 -10 1.0\n", " 3 -10 1.0"},
        {"FILEINFO\nVORN 5.20\nLINE 1\n1 0 0\n", "1 0 0"},
        {"FILEINFO\nnothing\n", "nothing"},
    };
    ArrangeSettings();
    const ResultsModel& m = TheResultsModel();
    const ContourViewFlags view = m.view;
    const ContourSettings contour = m.contour;
    const float zoom = ThePageSettings().mapping.zoom;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sink().Clear();
        EXPECT_EQ(ReadText(c.text), 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].rfind("Cannot read QN3 file containing CONTOUR information.", 0), 0u)
            << Shown()[0];
        EXPECT_NE(Shown()[0].find(c.line), std::string::npos) << Shown()[0];
        EXPECT_NE(Shown()[0].find("read.qn3"), std::string::npos) << Shown()[0];
        EXPECT_EQ(m.view, view);
        EXPECT_EQ(m.contour.contourCount, contour.contourCount);
        EXPECT_EQ(m.contour.startValue, contour.startValue);
        EXPECT_EQ(ThePageSettings().mapping.zoom, zoom);
        EXPECT_EQ(m.flowPaths.Count(), 3u);
        EXPECT_EQ(TheSketchObjects().lines.size(), 2u);
    }
}

// A value the settings are kept in floats for must fit a float, whether the own file or the page file
// gives it: held, it would be saved as a value that the next read refuses.
TEST_F(ContourSettingsFileTest, ValuesBeyondAFloatAreRefusedSoThatWhatIsSavedReadsBack) {
    struct Case {
        const char* text;
        PageFileReadMode mode;
        const char* line;  // the line the message names
    };
    const Case cases[] = {
        {"FILEINFO\nVORN 5.20\nVECTOR\n 3 1e39 1.0\n", PageFileReadMode::ContourView, " 3 1e39 1.0"},
        {"FILEINFO\nVORN 5.20\nVECTOR\n 3 10.0 -1e300\n", PageFileReadMode::ContourView, " 3 10.0 -1e300"},
        {"FILEINFO\nPELLORA 5.20\nFONTVIEW\nArial\n 400 0 0 0\n 8 9 1e39\n", PageFileReadMode::Full,
         " 8 9 1e39"},
        {"FILEINFO\nPELLORA 5.20\nGRID\n 1 1 nan 0.5\n", PageFileReadMode::Full, " 1 1 nan 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sink().Clear();
        EXPECT_EQ(ReadText(c.text, c.mode), 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_NE(Shown()[0].find(c.line), std::string::npos) << Shown()[0];
        Sink().Clear();
        EXPECT_EQ(Read(Write("saved.qn3")), 1) << ::testing::PrintToString(Shown());
    }
}

// A number, label or axes size beyond the largest text size is refused and leaves every size as it was:
// the label widths are worked out from it and overflowed.
TEST_F(ContourSettingsFileTest, FontSizesBeyondTheLargestTextSizeAreRefused) {
    const char* const rows[] = {" 1e8 6 10 10 10", " 6 1e8 10 10 10", " 6 6 1e8 10 10",
                                " 6 6 10 1e8 10",  " 6 6 10 10 1e8",  " 6 6 -1e8 10 10"};
    ArrangeSettings();
    const ResultsModel& m = TheResultsModel();
    const PageFont font = ThePageSettings().font;
    const float contourLabel = m.contourLabelSize, fluxLabel = m.fluxLabelSize;
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        Sink().Clear();
        EXPECT_EQ(ReadText(std::string("FILEINFO\nVORN 5.20\nFONTVIEW\nArial\n 400 0 0 0\n") + row + "\n"),
                  0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_NE(Shown()[0].find(row), std::string::npos) << Shown()[0];
        EXPECT_EQ(ThePageSettings().font.nodeNumberSize, font.nodeNumberSize);
        EXPECT_EQ(ThePageSettings().font.elementNumberSize, font.elementNumberSize);
        EXPECT_EQ(ThePageSettings().font.axesSize, font.axesSize);
        EXPECT_EQ(m.contourLabelSize, contourLabel);
        EXPECT_EQ(m.fluxLabelSize, fluxLabel);
    }
    Sink().Clear();
    ASSERT_EQ(ReadText("FILEINFO\nVORN 5.20\nFONTVIEW\nArial\n 400 0 0 0\n 6 6 1e6 -1e6 10\n"), 1)
        << ::testing::PrintToString(Shown());
    EXPECT_EQ(m.contourLabelSize, 1e6f);
    EXPECT_EQ(m.fluxLabelSize, -1e6f);
}

TEST_F(ContourSettingsFileTest, AScrollBeyondAnyPageIsRefused) {
    ArrangeSettings();
    const PageMapping before = ThePageSettings().mapping;
    for (const char* row : {"2147483647 -345", "12 -2147483648", "-268435457 0"}) {
        SCOPED_TRACE(row);
        Sink().Clear();
        EXPECT_EQ(ReadText(std::string("FILEINFO\nVORN 5.20\nWINDOW\n") + row + "\n"), 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_NE(Shown()[0].find("out of range"), std::string::npos) << Shown()[0];
        EXPECT_EQ(ThePageSettings().mapping.scrollX, before.scrollX);
        EXPECT_EQ(ThePageSettings().mapping.scrollY, before.scrollY);
    }
    Sink().Clear();
    ASSERT_EQ(ReadText("FILEINFO\nVORN 5.20\nWINDOW\n268435456 -268435456\n"), 1)
        << ::testing::PrintToString(Shown());
    EXPECT_EQ(ThePageSettings().mapping.scrollX, 268435456);
}

// A text the user typed is saved as it is, also one that begins like the line writer's flush command:
// left out, it would shift every later line of the file.
TEST_F(ContourSettingsFileTest, TextsThatBeginLikeTheFlushCommandAreSavedAndReadBack) {
    PageSettings& page = ThePageSettings();
    page.axes.titleX = "clearbuf";
    page.axes.titleY = "clearbuffer rate (m/s)";
    SketchText text;
    text.number = 1;
    text.text = "clearbuf\r\nsecond line";
    TheSketchObjects().texts = {text};
    const std::string saved = Write("saved.qn3");
    page.axes.titleX = page.axes.titleY = "";
    TheSketchObjects().texts.clear();
    ASSERT_EQ(Read(saved), 1) << ::testing::PrintToString(Shown());
    EXPECT_EQ(page.axes.titleX, "clearbuf");
    EXPECT_EQ(page.axes.titleY, "clearbuffer rate (m/s)");
    ASSERT_EQ(TheSketchObjects().texts.size(), 1u);
    EXPECT_EQ(TheSketchObjects().texts[0].text, "clearbuf\r\nsecond line");
}

TEST_F(ContourSettingsFileTest, ThePageFileAfterTheOwnFileGivesThePageAndItsObjectsOnly) {
    const std::string own = "FILEINFO\nVORN 5.20\nZOOM\n2.0\nGRID\n1 1 0.5 0.5\nLINE 1\n1 0 0 1 1 0 0 1 1\n";
    const std::string page =
        "FILEINFO\nPELLORA 5.20\nPAGE\nMM\n 280 200\n 20 20\nENGINEERING\nM\n 100 100 1\nJ/s/m/C\n"
        "ZOOM\n3.0\nGRID\n0 0 2.0 2.0\nLINE 2\n1 0 0 2 2 0 0 1 1\n2 0 0 3 3 0 0 1 1\n";
    ASSERT_EQ(ReadText(own), 1);
    folder.Write("page.qn2", page);
    ASSERT_EQ(Read(folder.File("page.qn2"), PageFileReadMode::PageAndObjectsAppend), 1)
        << ::testing::PrintToString(Shown());
    EXPECT_EQ(ThePageSettings().mapping.zoom, 2.0f);
    EXPECT_EQ(ThePageSettings().grid.spacingX, 0.5f);
    EXPECT_EQ(ThePageSettings().page.width, 280.0);
    const std::vector<SketchLine>& lines = TheSketchObjects().lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].owner, kResultsOwnObjects);
    EXPECT_EQ(lines[1].owner, kDefineProgramObjects);
    EXPECT_EQ(lines[2].number, 3);  // numbered by their place
    // Saving writes only this program's line.
    const std::vector<std::string> written = FileLines(Write("saved.qn3"));
    const auto line = std::find_if(written.begin(), written.end(),
                                   [](const std::string& l) { return l.rfind("LINE", 0) == 0; });
    ASSERT_NE(line, written.end());
    EXPECT_EQ(Numbers(*line, 1), std::vector<double>{1});

    // Read alone, the page file's objects are all the other program's, and a unit of centimetres is refused.
    TheObjectSections().ResetObjects(ThePageSettings());
    ASSERT_EQ(Read(folder.File("page.qn2"), PageFileReadMode::Full), 1);
    for (const SketchLine& line : TheSketchObjects().lines) EXPECT_EQ(line.owner, kDefineProgramObjects);
    Sink().Clear();
    std::string centimetres = page;
    centimetres.replace(centimetres.find("\nM\n"), 3, "\nCM\n");
    folder.Write("page.qn2", centimetres);
    EXPECT_EQ(Read(folder.File("page.qn2"), PageFileReadMode::Full), 0);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown()[0], "PELLORA only supports engineering units of meters and feet.");
}
