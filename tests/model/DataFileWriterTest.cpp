// What the data-file writer makes of particular model states, and how a save that fails leaves the
// previous file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "curves/CFuncFredXing.h"
#include "framework/LineFile.h"
#include "model/DataFileOutput.h"
#include "model/DataFileTestSupport.h"
#include "model/ModelDataFile.h"
#include "support/CommaLocale.h"

using namespace pellora::test;

namespace {

namespace fs = std::filesystem;

// Each test puts the model into one state, saves it to a real file and checks the part of the file
// that state affects. WrittenLines does the save and Section picks out one keyword's lines; the
// later tests call SaveModelDataFile directly to see what a failure leaves on disk.
class DataFileWriterTest : public DataFileFixture {
protected:
    // The lines of the model's data file.
    std::vector<std::string> WrittenLines() {
        // Every call is a full save over the same file, and a save can change the model, as the
        // time step test shows. Tests that need several sections of one state therefore keep the
        // lines.
        std::string path = folder_.File("lines.qnd");
        EXPECT_EQ(SaveModelDataFile(path), 1);
        return SplitLines(ReadBytes(path));
    }
    // The keyword line that starts with `keyword` and the lines after it, up to the next keyword line.
    static std::vector<std::string> Section(const std::vector<std::string>& lines,
                                            const std::string& keyword) {
        // A section ends at the next word from this list, so a keyword left out would have its
        // lines counted as part of the section before it.
        static const char* const kKeywords[] = {
            "FILEINFO",    "TITLE",       "ANALYSIS",   "RUNOFF",    "CONVERGE",  "TIME",       "MATERIAL",
            "KFUNCTION",   "SFUNCTION",   "GFUNCTION",  "BFUNCTION", "MFUNCTION", "TKFUNCTION", "TSFUNCTION",
            "LAIFUNCTION", "PMLFUNCTION", "RDFUNCTION", "NODE",      "ELEMENT",   "POLE",       "FLUX",
            "DENSITY",     "WATERTABLE",  "qBOUNDARY",  "MATLCOLOR", "SOLVEINFO", "CLIMATE"};
        auto keywordOf = [](const std::string& line) -> std::string {
            for (const char* k : kKeywords) {
                // The word must follow exactly one space and end at a space or the line end, which
                // keeps indented data rows from matching. Texts are written after one space too,
                // so a title that begins with a keyword would be taken for a new section.
                std::string word = std::string(" ") + k;
                if (line.compare(0, word.size(), word) == 0 &&
                    (line.size() == word.size() || line[word.size()] == ' '))
                    return k;
            }
            return {};
        };
        std::vector<std::string> section;
        bool inside = false;
        for (const std::string& line : lines) {
            std::string found = keywordOf(line);
            if (inside && !found.empty()) break;
            if (found == keyword) inside = true;
            if (inside) section.push_back(line);
        }
        // An absent keyword gives an empty vector, which is why callers check the size or use
        // at().
        return section;
    }
    // Names in the test folder, to see that no temporary file was left behind.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path()))
            names.push_back(entry.path().filename());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The header gives the highest number, 5, while four rows follow. Readers of the file must go by
// the number in each row and not by its position.
TEST_F(DataFileWriterTest, EmptyNodeSlotsWriteNothingAndTheCountStays) {
    for (int i = 1; i <= 5; ++i) PutNode(i, static_cast<float>(i), 0.0f);
    Model().nodes[2] = DefineNode{};  // slot 3
    std::vector<std::string> node = Section(WrittenLines(), "NODE");
    ASSERT_EQ(node.size(), 5u);
    EXPECT_EQ(node[0], " NODE           5");
    const char* numbers[] = {"     1 ", "     2 ", "     4 ", "     5 "};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(node[i + 1].substr(0, 7), numbers[i]);
}

// The transient save has to come first: the steady-state save empties the step table in the model
// itself, so the three steps would be gone for any later save.
TEST_F(DataFileWriterTest, SteadyStateDropsTheTimeSteps) {
    Model().analysis.analysisType = kTransientAnalysis;
    for (int i = 1; i <= 3; ++i) Slot(Model().time.steps, static_cast<std::size_t>(i)).increment = 1.0f;
    std::vector<std::string> time = Section(WrittenLines(), "TIME");
    ASSERT_EQ(time.size(), 4u);
    EXPECT_EQ(time[0].substr(0, 17), " TIME           3");
    EXPECT_EQ(Model().time.steps.Count(), 3u);

    Model().analysis.analysisType = kSteadyStateAnalysis;
    time = Section(WrittenLines(), "TIME");
    ASSERT_EQ(time.size(), 1u);
    EXPECT_EQ(time[0].substr(0, 17), " TIME           0");
    EXPECT_EQ(Model().time.steps.Count(), 0u);  // the model follows the file
}

TEST_F(DataFileWriterTest, AnalysisCodesAreWrittenAsTheFileNumbersThem) {
    struct Case {
        std::int32_t type, view;
        const char* start;  // the ANALYSIS line up to the unit weight
    } cases[] = {
        {kSteadyStateAnalysis, kTwoDimensionalView, "     1     1 "},
        {kTransientAnalysis, kAxisymmetricView, "     2     2 "},
        {kConsolidationAnalysis, kPlanView, "     3     3 "},
        {kDensityDependentAnalysis, 999, "     4     3 "},
        {367, kTwoDimensionalView, "     4     1 "},  // any other type is density-dependent
    };
    for (const Case& c : cases) {
        Model().analysis.analysisType = c.type;
        Model().analysis.analysisView = c.view;
        std::vector<std::string> analysis = Section(WrittenLines(), "ANALYSIS");
        ASSERT_EQ(analysis.size(), 2u);
        // Thirteen characters cover two columns of six and the space that follows them.
        EXPECT_EQ(analysis[1].substr(0, 13), c.start) << c.type << " " << c.view;
    }
}

// The model keeps 0.3 throughout; the analysis type alone decides whether the row shows it or
// zero. That makes two saves of the same node comparable.
TEST_F(DataFileWriterTest, OnlyADensityDependentRunWritesTheConcentration) {
    PutNode(1, 0.0f, 0.0f).concentration = 0.3f;
    // Field 11 of the NODE line: after number, x, y, z, value and five short fields.
    auto concentration = [this] {
        std::string line = Section(WrittenLines(), "NODE").at(1);
        std::istringstream in(line);
        std::string field;
        // Each extraction overwrites `field`, so the eleventh is what remains.
        for (int i = 0; i < 11; ++i) in >> field;
        return field;
    };
    EXPECT_EQ(concentration(), "+0.0000e+00");
    Model().analysis.analysisType = kDensityDependentAnalysis;
    EXPECT_EQ(concentration(), "+3.0000e-01");
}

// One code in the model becomes two columns in the file. HeadNoOutflow, for instance, shares type
// 1 with Head and differs by option 1.
TEST_F(DataFileWriterTest, BoundaryFunctionCodesBecomeTypeAndOption) {
    struct Case {
        BoundaryFunctionType code;
        const char* typeAndOption;
    } cases[] = {
        {BoundaryFunctionType::Head, "    1     0"},
        {BoundaryFunctionType::TotalFlux, "    2     0"},
        {BoundaryFunctionType::UnitFlux, "    3     0"},
        {BoundaryFunctionType::HeadNoOutflow, "    1     1"},
        {BoundaryFunctionType::UnitFluxHeadAtElevation, "    3     1"},
        {BoundaryFunctionType::HeadVolume, "    6     0"},
        {BoundaryFunctionType::HeadVolumeNoOutflow, "    6     1"},
        {BoundaryFunctionType::PressureHead, "    8     0"},
        {BoundaryFunctionType::Temperature, "    9     0"},
        {BoundaryFunctionType::GasUnitFlux, "   12     0"},
    };
    for (const Case& c : cases) {
        AddFunction(FunctionKind::Boundary, 1, "b", {{0.0f, 1.0f}}).boundaryType = c.code;
        std::vector<std::string> section = Section(WrittenLines(), "BFUNCTION");
        // Four lines are the keyword line, the function's own line, its description and its single
        // point.
        ASSERT_EQ(section.size(), 4u);
        EXPECT_EQ(section[1].substr(13, 11), c.typeAndOption) << static_cast<int>(c.code);
        // The next AddFunction overwrites the record in slot 1 without freeing its points, so the
        // block has to be released first.
        FreeRecordBlock(Model().Functions(FunctionKind::Boundary)[0].points);
    }
}

// Unlike the NODE count, this one covers just the rows written: four edges in the table, two in
// the file, in table order. Either a gas or a water condition is enough to keep an edge.
TEST_F(DataFileWriterTest, EdgesWithoutAConditionAreLeftOut) {
    AppendEdge(1, 2, 1, 0).hasGasFlux = 1;
    AppendEdge(1, 3, 1, 0);
    AppendEdge(2, 3, 1, 2).hasWaterFlux = 1;
    AppendEdge(3, 4, 2, 0);
    std::vector<std::string> edges = Section(WrittenLines(), "qBOUNDARY");
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0], " qBOUNDARY      2");
    EXPECT_EQ(edges[1].substr(0, 12), "     1     2");
    EXPECT_EQ(edges[2].substr(0, 12), "     2     3");
}

// A text with a line break would split its line and shift every following section for the readers;
// characters outside ASCII take one byte on disk, and the padding counts characters.
TEST_F(DataFileWriterTest, TextsStayOnTheirLineAndArePaddedByCharacters) {
    // The two UTF-8 bytes of the accented letter become the single byte 0x82, its place in DOS
    // code pages 437 and 850. The \r and the \n turn into one space each, so two spaces stand
    // before "second".
    SetText(Model().analysis.title, "B\xC3\xA9rn dam\r\nsecond line");
    SetText(Model().climate.description, "wet\nyear");
    AddFunction(FunctionKind::Modifier, 1, "one\ntwo", {{0.0f, 1.0f}});
    std::vector<std::string> lines = WrittenLines();
    std::string title = Section(lines, "TITLE").at(1);
    // One leading space and 80 characters. Padding counted on the UTF-8 bytes would come out one
    // short here.
    EXPECT_EQ(title.size(), 81u);
    EXPECT_EQ(title.substr(0, 23), " B\x82rn dam  second line ");
    EXPECT_EQ(Section(lines, "MFUNCTION").at(2), " one two");
    // The climate text shares the keyword line, so a break in it would split the header itself.
    EXPECT_EQ(Section(lines, "CLIMATE").at(0), " CLIMATE  1 wet year");
}

// A point count beyond the block would read memory that is not there; the header says how many
// points follow.
TEST_F(DataFileWriterTest, PointCountNeverExceedsThePoints) {
    FunctionCurve& f = AddFunction(FunctionKind::Modifier, 1, "short", {{0.0f, 1.0f}, {1.0f, 2.0f}});
    // The block still holds two points, so the writer must take the limit from the block and not
    // from this field.
    f.pointCount = 40;
    FluxSection& section = Slot(Model().fluxSections, 1);
    section.number = 1;
    section.segmentCount = 3;  // and no segment block at all
    std::vector<std::string> lines = WrittenLines();
    std::vector<std::string> modifier = Section(lines, "MFUNCTION");
    // Keyword line, function line and description, then the two real points.
    ASSERT_EQ(modifier.size(), 5u);
    EXPECT_EQ(modifier[1].substr(0, 12), "     1     2");
    std::vector<std::string> flux = Section(lines, "FLUX");
    ASSERT_EQ(flux.size(), 2u);
    // A section without segments is still listed, with a count of 0, so the number in the keyword
    // line stays right.
    EXPECT_EQ(flux[1], "     1     0");
}

TEST_F(DataFileWriterTest, TheInitialConditionsReferenceOfATransientRun) {
    Model().analysis.analysisType = kTransientAnalysis;
    Model().analysis.startStep = 4;
    // The hook writes its three lines into the file being saved, right after the start step. The
    // && chain stops at the first line that can't be written and returns false, which makes the
    // save fail.
    ModelHooks().writeInitialConditionsReference = [](int file) {
        return WriteLine(file, "   /data/first.qnd") == 1 && WriteLine(file, "   first.qnd") == 1 &&
               WriteLine(file, "   3") == 1;
    };
    std::vector<std::string> solve = Section(WrittenLines(), "SOLVEINFO");
    EXPECT_EQ(solve, (std::vector<std::string>{" SOLVEINFO ", "     4", "   /data/first.qnd", "   first.qnd",
                                               "   3"}));

    // A steady-state run names no file, whatever the model keeps.
    Model().analysis.analysisType = kSteadyStateAnalysis;
    solve = Section(WrittenLines(), "SOLVEINFO");
    // The start step is written as 0 although the model holds 4, and the reference keeps its three
    // lines with blank names and -1, so the section has five lines in both cases.
    EXPECT_EQ(solve, (std::vector<std::string>{" SOLVEINFO ", "     0", "   ", "   ", "   -1"}));
}

// The hook fails in the middle of writing, when part of the new file already exists. The old
// contents must survive and the partial file must be gone from the folder. The analysis is set to
// transient because a steady-state run writes no reference.
TEST_F(DataFileWriterTest, AFailedReferenceFailsTheSave) {
    std::string path = folder_.File("model.qnd");
    folder_.Write("model.qnd", "previous");
    Model().analysis.analysisType = kTransientAnalysis;
    ModelHooks().writeInitialConditionsReference = [](int) { return false; };
    EXPECT_EQ(SaveModelDataFile(path), 0);
    EXPECT_EQ(ReadBytes(path), "previous");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"model.qnd"}));
}

TEST_F(DataFileWriterTest, NumbersKeepThePointUnderACommaLocale) {
    // The locale must be in force before the save, since C number formatting takes its decimal
    // point from the current locale.
    ScopedCommaLocale comma;
    if (!ScopedCommaLocale::CommaIsTheDecimalPoint())
        GTEST_SKIP() << "no locale with a decimal comma could be had";
    FunctionCurve& s = AddFunction(FunctionKind::WaterContent, 1, "fx", {{0.0f, 0.4f}});
    s.curveModel = new CFuncFredXing(RealValue(10.5), RealValue(1.5), RealValue(0.8));
    std::vector<std::string> lines = WrittenLines();
    EXPECT_EQ(lines.at(1), " PELLORA 5.20");
    std::string header = Section(lines, "SFUNCTION").at(1);
    EXPECT_NE(header.find(" 0.0000 1 10.500000 1.500000 0.800000"), std::string::npos) << header;
    // A search for the expected digits alone would miss a comma in another number of the line.
    EXPECT_EQ(header.find(','), std::string::npos) << header;
}

// ---------------------------------------------------------------------------------------------------
// Saving: the new file replaces the old one only when complete.

TEST_F(DataFileWriterTest, AFullDiskLeavesThePreviousFile) {
    std::string path = folder_.File("model.qnd");
    folder_.Write("model.qnd", "previous contents");
    // The limit leaves 20 bytes for each of the 200 rows, while a NODE row has at least eleven
    // fields and the concentration alone takes eleven characters. The save is sure to run out of
    // room midway.
    for (int i = 1; i <= 200; ++i) PutNode(i, static_cast<float>(i), 0.0f);  // well beyond the limit

    int result = SaveOnFullDisk(path);

    EXPECT_EQ(result, 0);
    // Comparing the whole list also shows that the failure is reported once, not again for each
    // row that follows it.
    EXPECT_EQ(Sink().Texts(), (std::vector<std::string>{"Cannot write to disk."}));
    EXPECT_EQ(ReadBytes(path), "previous contents");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"model.qnd"}));

    // The writer is ready for the next file.
    Sink().Clear();
    // Same path and same model, now without the limit: nothing from the failed save may block this
    // one.
    EXPECT_EQ(SaveModelDataFile(path), 1);
    EXPECT_EQ(SplitLines(ReadBytes(path)).at(0), " FILEINFO");
}

// Two ways for a folder to be missing: the first path names one that doesn't exist, the second
// goes through a regular file. Each gets the system's own reason in its message, in the order of
// the calls.
TEST_F(DataFileWriterTest, AFolderThatIsNotThereLeavesThePreviousFile) {
    folder_.Write("model.qnd", "previous");
    EXPECT_EQ(SaveModelDataFile(folder_.File("missing/model.qnd")), 0);
    EXPECT_EQ(SaveModelDataFile(folder_.File("model.qnd/inner.qnd")), 0);
    EXPECT_EQ(Sink().Texts(), (std::vector<std::string>{"Cannot open file. No such file or directory",
                                                        "Cannot open file. Not a directory"}));
    EXPECT_EQ(ReadBytes(folder_.File("model.qnd")), "previous");
}

TEST_F(DataFileWriterTest, AReadOnlyFolderLeavesThePreviousFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    folder_.Write("model.qnd", "previous");
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0555), 0);
    // The result is kept so that the folder is made writable again before any check, as the
    // fixture has to empty it afterwards. The file itself stays writable here; creating or
    // renaming an entry needs write permission on the folder.
    int result = SaveModelDataFile(folder_.File("model.qnd"));
    ::chmod(folder_.Path().c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Sink().Texts(), (std::vector<std::string>{"Cannot open file. Permission denied"}));
    EXPECT_EQ(ReadBytes(folder_.File("model.qnd")), "previous");
}

// On POSIX systems a rename over a file asks for permission on the folder, not on the file. A
// read-only target would therefore be replaced without complaint unless the writer tests it first.
TEST_F(DataFileWriterTest, AReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    folder_.Write("model.qnd", "previous");
    ASSERT_EQ(::chmod(folder_.File("model.qnd").c_str(), 0444), 0);
    EXPECT_EQ(SaveModelDataFile(folder_.File("model.qnd")), 0);
    EXPECT_EQ(Sink().Texts(), (std::vector<std::string>{"Cannot open file. Permission denied"}));
    EXPECT_EQ(ReadBytes(folder_.File("model.qnd")), "previous");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"model.qnd"}));
}

// The save asks for dam.qnd, finds Dam.QND and replaces it under the name it already has. On a
// case-sensitive disk a plain save would leave two files side by side.
TEST_F(DataFileWriterTest, AnExistingFileIsReplacedWhateverItsCase) {
    folder_.Write("Dam.QND", "previous");
    // The mode is set explicitly, so the last check can tell whether it was carried over: a
    // replacement is a new file and would otherwise have its own permissions.
    ASSERT_EQ(::chmod(folder_.File("Dam.QND").c_str(), 0640), 0);
    EXPECT_EQ(SaveModelDataFile(folder_.File("dam.qnd")), 1);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Dam.QND"}));
    EXPECT_EQ(SplitLines(ReadBytes(folder_.File("Dam.QND"))).at(0), " FILEINFO");
    struct stat info {};
    ASSERT_EQ(::stat(folder_.File("Dam.QND").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the file keeps its permissions
}

}  // namespace
