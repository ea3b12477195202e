// Opening a solved problem: what is read for one and for several chosen steps, and what a problem whose
// files cannot be read leaves behind.

#include "drawing/PageSettings.h"
#include "results/ResultFiles.h"
#include "results/ResultsTestSupport.h"

using namespace pellora::test;

namespace {

class OpenResultsTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        path_ = LinearFieldProblem(folder, true);
        ASSERT_FALSE(path_.empty());
    }
    std::string path_;
};

}  // namespace

TEST_F(OpenResultsTest, SeveralStepsGiveTheirHeadsAndTheLastStepItsFiles) {
    ASSERT_EQ(OpenProblem(path_), 1);
    const ResultsModel& m = TheResultsModel();
    ASSERT_EQ(m.steps.Count(), 3u);
    EXPECT_EQ(m.steps[0].stepNumber, -1);
    EXPECT_EQ(m.steps[2].stepNumber, 3);
    EXPECT_EQ(m.steps[1].elapsedTime, 3600.0f);
    EXPECT_EQ(m.steps[2].elapsedTime, 10800.0f);
    EXPECT_EQ(m.loadedStep, 2);
    EXPECT_FALSE(m.vectorsLoaded);  // only with one step
    EXPECT_FALSE(m.fluxesLoaded);
    EXPECT_NEAR(m.fluxSections[0].cumulativeVolume, 0.216, 1e-6);
    EXPECT_EQ(m.outlines.Count(), 4u);
    EXPECT_EQ(m.edges.Count(), 12u);
    // No page file: the page is laid out from the mesh, in metres from the unit weight of water.
    EXPECT_EQ(Shown(), std::vector<std::string>{
                           "Cannot read DEFINE QN2 file.  Page and\nscale information will be generated."});
    EXPECT_EQ(Sink().Shown()[0].caption, "Open");
    EXPECT_EQ(ThePageSettings().scale.unit, EngineeringUnit::Metres);
}

TEST_F(OpenResultsTest, FluxLabelsOfTheSettingsFileArePlacedForOneStepOnly) {
    for (bool oneStep : {true, false}) {
        std::vector<std::string> entries;
        if (oneStep) entries.push_back(StepEntry(3, 10800.0f));
        ResultsModel& m = TheResultsModel();
        m.dataFilePath = path_;
        ASSERT_TRUE(ReadTimeStepList());
        std::vector<std::string> available;
        ASSERT_TRUE(ListAvailableSteps(available));
        ASSERT_TRUE(BuildResultSteps(oneStep ? entries : available));
        // The labels the settings file gives: one on the section's segment, one of a section it lacks.
        m.fluxLabels.SetCount(2);
        m.fluxLabels[0] = {0, 0, 0.25f};
        m.fluxLabels[1] = {3, 0, 0.5f};
        ASSERT_EQ(OpenResults(), 1);
        const ContourFluxSegment& s = m.fluxSegments[0][0];
        EXPECT_EQ(s.labelFlag, oneStep ? 1 : 0);
        if (oneStep) {
            EXPECT_DOUBLE_EQ(s.labelX, 1.0);
            EXPECT_NEAR(s.labelY, -0.1 + 0.25 * 2.2, 1e-6);
            EXPECT_EQ(m.fluxLabels.Count(), 0u);
        }
        EXPECT_EQ(m.vectorsLoaded, oneStep);
        EXPECT_EQ(m.fluxesLoaded, oneStep);
    }
}

// A page file whose page no zoom can draw is reported like one that cannot be read, and the page is
// laid out from the mesh: the problem opens.
TEST_F(OpenResultsTest, APageTooLargeToDrawIsReportedAndThePageLaidOutFromTheMesh) {
    folder.Write("linear-transient.qn2", "FILEINFO\nPELLORA 5.20\nPAGE\nIN\n 5 8e10\n 0 0\n");
    ASSERT_EQ(OpenProblem(path_, {StepEntry(3, 10800.0f)}), 1) << ::testing::PrintToString(Shown());
    // The line of the page, then the note that the page is laid out anew.
    ASSERT_EQ(Shown().size(), 2u) << ::testing::PrintToString(Shown());
    EXPECT_NE(Shown()[0].find(" 5 8e10"), std::string::npos) << Shown()[0];
    EXPECT_EQ(Shown()[1].rfind("Cannot read DEFINE QN2 file.", 0), 0u) << Shown()[1];
    EXPECT_LT(ThePageSettings().page.height, 100.0);
}

TEST_F(OpenResultsTest, AProblemThatCannotBeReadLeavesAResetModelWithItsPathAndSteps) {
    const std::string garbledHead = "t\r\nc\r\nd\r\nt\r\n1   +3.600000E+03\r\n=====\r\n    1  +1.0E+01\r\n";
    struct Case {
        const char* name;
        const char* file;  // replaced by `text`, or removed when the text is empty
        std::string text;
        std::string message;
        std::size_t cut = 0;  // instead of the text: the solver's file less its last `cut` bytes
        const char* cutBefore = nullptr;  // or the solver's file up to the line opening this section
    };
    const Case cases[] = {
        {"the data file is gone", "linear-transient.qnd", "", "Cannot open file."},
        {"the data file is garbled", "linear-transient.qnd", " NODE 3\r\n 1 0 0\r\n",
         "Cannot read file.  Line:\n"},
        {"a head file ends early", "linear-transient.qh01", garbledHead, "Cannot read head file.  Line:\n"},
        {"the flux file is garbled", "linear-transient.qf03", "t\r\n====\r\nSection 7 : 1 2 3 4 5\r\n",
         "Cannot read flux file.  Line:\n"},
        {"the material file is garbled", "linear-transient.qm03", "====\r\n 1 1 x\r\n",
         "Cannot read file.  Line:\n"},
        // Cut inside the last row's last number: what is left of it still reads as a number.
        {"a head file is cut short", "linear-transient.qh01", "", "Cannot read head file.  Line:\n", 9},
        {"a material file is cut short", "linear-transient.qm03", "", "Cannot read file.  Line:\n", 9},
        // Cut at a line end before the mesh: what is left reads without a fault, and is refused for
        // holding no mesh rather than the result files for not matching it.
        {"the data file is cut before its elements", "linear-transient.qnd", "", "", 0, "ELEMENT"},
        {"the data file is cut before its nodes", "linear-transient.qnd", "", "", 0, "NODE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder copy;
        SolvedFixtures::Instance().CopyProblem("linear-transient.qnd", copy);
        const std::string path = copy.File("linear-transient.qnd");
        ResultsModel& m = TheResultsModel();
        m.dataFilePath = path;
        ASSERT_TRUE(ReadTimeStepList());
        ASSERT_TRUE(BuildResultSteps({StepEntry(1, 3600.0f), StepEntry(3, 10800.0f)}));
        if (c.cut > 0) {
            const std::string solved = copy.Read(c.file);
            ASSERT_GT(solved.size(), c.cut);
            copy.Write(c.file, solved.substr(0, solved.size() - c.cut));
        } else if (c.cutBefore != nullptr) {
            const std::string solved = copy.Read(c.file);
            const std::size_t section = solved.find(std::string("\n ") + c.cutBefore + " ");
            ASSERT_NE(section, std::string::npos) << c.cutBefore;
            copy.Write(c.file, solved.substr(0, section + 1));
        } else if (c.text.empty()) {
            std::filesystem::remove(copy.File(c.file));
        } else {
            copy.Write(c.file, c.text);
        }
        if (std::string(c.file) == "linear-transient.qf03") {  // read with one step only
            ASSERT_TRUE(BuildResultSteps({StepEntry(3, 10800.0f)}));
        }
        Sink().Clear();
        EXPECT_EQ(OpenResults(), 0);
        const std::vector<std::string> complaints = Complaints();
        ASSERT_EQ(complaints.size(), 1u);
        if (c.cutBefore != nullptr) {
            const std::string held = std::string("The data file holds no ") +
                                     (std::string(c.cutBefore) == "ELEMENT" ? "elements" : "nodes");
            EXPECT_EQ(complaints[0], path + "\n" + held + ": it may have been cut short.");
        } else {
            EXPECT_EQ(complaints[0].rfind(c.message, 0), 0u) << complaints[0];
        }
        if (c.message.find("Line") != std::string::npos) {
            EXPECT_NE(complaints[0].find(copy.File(c.file)), std::string::npos) << complaints[0];
        }
        EXPECT_EQ(m.nodes.Count(), 0u);
        EXPECT_EQ(m.elements.Count(), 0u);
        EXPECT_EQ(m.loadedStep, -1);
        EXPECT_EQ(m.dataFilePath, path);
        EXPECT_GE(m.steps.Count(), 1u);
        for (const ResultStep& step : m.steps) EXPECT_EQ(step.elapsedTime, 0.0f);
    }
}

// A problem solved over 300 bytes down its folders opens, with all its steps or with one and that step's
// vectors and fluxes.
TEST_F(OpenResultsTest, AProblemInADeepFolderOpens) {
    std::string below;  // some names of several bytes a character
    for (int level = 0; level < 4; ++level)
        below += "level-" + std::to_string(level) + std::string(60, 'x') + "/";
    below += "土壌の浸透解析モデル/";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    std::filesystem::create_directories(folder.File(below));
    for (const std::string& file : files)
        std::filesystem::rename(folder.File(file), folder.File(below + file));
    const std::string path = folder.File(below + "linear-transient.qnd");
    ASSERT_GT(path.size(), 300u);
    for (const bool oneStep : {false, true}) {
        SCOPED_TRACE(oneStep ? "one step" : "all steps");
        Sink().Clear();
        std::vector<std::string> entries;
        if (oneStep) entries.push_back(StepEntry(3, 10800.0f));
        ASSERT_EQ(OpenProblem(path, entries), 1) << ::testing::PrintToString(Shown());
        EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Shown());
        const ResultsModel& m = TheResultsModel();
        ASSERT_EQ(m.steps.Count(), oneStep ? 1u : 3u);
        const ResultStep& last = m.steps[m.steps.Count() - 1];
        EXPECT_EQ(std::string(last.headFile), folder.File(below + "linear-transient.qh03"));
        EXPECT_EQ(last.elapsedTime, 10800.0f);
        EXPECT_EQ(m.vectorsLoaded, oneStep);
        EXPECT_EQ(m.fluxesLoaded, oneStep);
    }
}

// The note that a data file has no page of its own comes when the file is opened, not again when other
// steps of it are chosen; another file without a page gets it again.
TEST_F(OpenResultsTest, TheMissingPageIsToldOnceForEachDataFile) {
    const std::string notice = "Cannot read DEFINE QN2 file.  Page and\nscale information will be generated.";
    TempFolder other;
    SolvedFixtures::Instance().CopyProblem("linear-transient.qnd", other);
    const struct {
        std::string path;
        std::vector<std::string> steps;
        std::size_t notices;
    } opens[] = {
        {path_, {StepEntry(3, 10800.0f)}, 1},
        {path_, {StepEntry(1, 3600.0f), StepEntry(3, 10800.0f)}, 0},
        {path_, {StepEntry(1, 3600.0f)}, 0},
        {other.File("linear-transient.qnd"), {StepEntry(3, 10800.0f)}, 1},
    };
    for (const auto& open : opens) {
        Sink().Clear();
        ASSERT_EQ(OpenProblem(open.path, open.steps), 1) << ::testing::PrintToString(Shown());
        EXPECT_EQ(Shown(), std::vector<std::string>(open.notices, notice))
            << open.path << " " << open.steps.size();
        EXPECT_TRUE(Complaints().empty());
        EXPECT_TRUE(ThePageSettings().mapping.fitToClient);  // the page laid out here shows whole
        ThePageSettings().mapping.fitToClient = false;
    }
}
