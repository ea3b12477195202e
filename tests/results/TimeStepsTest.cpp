// The steps of a solved problem: the analysis and time steps of the data file, the saved steps whose
// head files still belong to the data file's time sequence, and the table of steps chosen for viewing.

#include "framework/ResultFileNames.h"
#include "results/ResultsTestSupport.h"
#include "results/TimeSteps.h"

using namespace pellora::test;

namespace {

// A data file of the analysis type with `steps` steps of an hour (save flags as given).
std::string StepsDataFile(int analysisType, const std::vector<int>& saved, int announced = -1) {
    // The first title line begins with TIME, so a reader that looks for keywords without stepping
    // over the two title lines would take it for the time section.
    std::string t =
        " FILEINFO\r\n PELLORA 5.20\r\n TITLE\r\n TIME is in this title\r\n two\r\n DATESTAMP x\r\n"
        " TIMESTAMP y\r\n ANALYSIS\r\n";
    // The tests read this line back: the analysis type decides the kind of run, and 62.4 returns
    // as the model's unitWeight.
    t += DataFileLine(" %5d %5d %+12.4e %5d", analysisType, 2, 62.4, 1);
    // A negative `announced` writes the true number of rows. A larger number than `saved` holds,
    // such as 5 for two rows, leaves the section short on purpose.
    t += DataFileLine(" %-10s %5d %+12.4e", "TIME",
                      announced < 0 ? static_cast<int>(saved.size()) : announced, 0.0);
    // Rows are numbered from 1 while `saved` is indexed from 0, so saved[4] is the flag of step 5.
    // Elapsed time grows by 3600 a step: step 4 stands at 14400.
    for (std::size_t k = 0; k < saved.size(); ++k)
        t += DataFileLine(" %5d %+12.4e %+12.4e %d", static_cast<int>(k + 1), 3600.0, 3600.0 * (k + 1),
                          saved[k]);
    t += KeywordLine("MATERIAL", 0);
    return t;
}

// The fifth line carries the step and its elapsed time. A time that differs from the data file's
// row for that step makes the head file stale; no node rows follow the header.
std::string HeadFileText(int step, double elapsed) {
    return " title\r\n comments\r\n DATESTAMP x\r\n TIMESTAMP y\r\n" +
           DataFileLine("%d   %+12.6E  = Step Number, Elapsed time", step, elapsed) +
           "   \r\nNode# Head\r\n=====\r\n";
}

class TimeStepsTest : public ResultsTest {
protected:
    // Sets the path in the shared model, which ReadTimeStepList then reads from and beside which
    // the head files are looked for. Call it before either.
    void WriteProblem(const std::string& dataFile) {
        folder.Write("model.qnd", dataFile);
        TheResultsModel().dataFilePath = folder.File("model.qnd");
    }
};

}  // namespace

TEST_F(TimeStepsTest, ASteadyStateHasTheOneStepOfItsHeadFile) {
    WriteProblem(StepsDataFile(1, {}));
    ASSERT_EQ(ReadTimeStepList(), 1);
    // A reference to the shared model, so the checks further down see what the later calls put
    // into it.
    const ResultsModel& m = TheResultsModel();
    EXPECT_EQ(m.analysisKind, kSteadyStateKind);
    EXPECT_EQ(m.geometry, kAxisymmetricGeometry);
    EXPECT_FLOAT_EQ(m.unitWeight, 62.4f);

    std::vector<std::string> available;
    // The data file alone is not enough: with no head file beside it the list fails and says so.
    EXPECT_EQ(ListAvailableSteps(available), 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Steady-state head file (.h00) not found."});

    // Once the file exists the same call succeeds, without reading the time steps again.
    folder.Write("model.qh00", HeadFileText(0, 0.0));
    ASSERT_EQ(ListAvailableSteps(available), 1);
    EXPECT_EQ(available, std::vector<std::string>{"    0\tSteady-State"});
    bool closedByItself = false;
    // With a single entry there is nothing to choose, so it is taken although this is no reload,
    // and closedByItself reports that.
    ASSERT_EQ(ChooseStepsWithoutDialog(available, false, closedByItself), 1);
    EXPECT_TRUE(closedByItself);
    ASSERT_EQ(m.steps.Count(), 1u);
    EXPECT_EQ(m.steps[0].stepNumber, 0);
    EXPECT_EQ(std::string(m.steps[0].headFile), folder.File("model.qh00"));
    EXPECT_EQ(m.dataFilePath, folder.File("model.qnd"));
}

TEST_F(TimeStepsTest, ATransientRunListsTheSavedStepsWhoseHeadFilesHoldTheirTimes) {
    // Steps 1 to 12 of an hour each; step 5 is not saved; the head files of steps 2 and 3 hold other times
    // (the time steps were changed after the run).
    WriteProblem(StepsDataFile(2, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1}));
    folder.Write("model.qhin", HeadFileText(0, 0.0));
    // Step 5 has a head file with the right time, 18000, so its save flag alone keeps it off the
    // list. Steps 6 and 8 to 11 are flagged as saved but have no head file, and are left out
    // without a message.
    for (int step : {1, 4, 5, 7, 12})
        folder.Write(ResultFileName("model", ".qh", step), HeadFileText(step, 3600.0 * step));
    // These hold 3600 and 5400 where the data file gives 7200 and 10800 for steps 2 and 3.
    for (int step : {2, 3})
        folder.Write(ResultFileName("model", ".qh", step), HeadFileText(step, 1800.0 * step));
    ASSERT_EQ(ReadTimeStepList(), 1);
    // The table keeps the unsaved step too; the flag is applied when the list is made.
    EXPECT_EQ(TheResultsModel().timeSteps.Count(), 12u);
    EXPECT_EQ(TheResultsModel().timeSteps[4].saved, 0);
    std::vector<std::string> available;
    ASSERT_EQ(ListAvailableSteps(available), 1);
    // An entry is the step number in five columns, a tab and the elapsed time with six decimals.
    // The initial conditions come first and have no time.
    EXPECT_EQ(available, (std::vector<std::string>{"    (init)", "    1\t3.600000e+03", "    4\t1.440000e+04",
                                                   "    7\t2.520000e+04", "   12\t4.320000e+04"}));
    // Steps 2 and 3 are both stale, yet one warning appears, for the first of them.
    EXPECT_EQ(Shown(),
              std::vector<std::string>{
                  "Warning:  The results for Time Step 2 cannot be viewed,\nbecause the time sequence has "
                  "been changed in DEFINE.\nRe-analyze this problem using SOLVE."});

    // Several available: the dialog is shown, unless a reload takes the last step by itself.
    bool closedByItself = true;
    // The flag goes in as true, so finding it false afterwards proves that the call itself clears
    // it.
    EXPECT_EQ(ChooseStepsWithoutDialog(available, false, closedByItself), 0);
    EXPECT_FALSE(closedByItself);
    // The reload takes step 12, the last entry, and still leaves closedByItself false. The return
    // value, not the flag, tells whether steps were chosen.
    ASSERT_EQ(ChooseStepsWithoutDialog(available, true, closedByItself), 1);
    EXPECT_FALSE(closedByItself);
    const ResultsModel& m = TheResultsModel();
    ASSERT_EQ(m.steps.Count(), 1u);
    EXPECT_EQ(m.steps[0].stepNumber, 12);
    EXPECT_EQ(std::string(m.steps[0].headFile), folder.File("model.qh12"));
}

TEST_F(TimeStepsTest, StepsAreNamedByTheirEntries) {
    // No steps are read in this test: BuildResultSteps needs just the entries' text and the data
    // file's path, whose extension it replaces.
    WriteProblem(StepsDataFile(2, {}));
    const std::string base = folder.File("model");
    struct Case {
        std::string entry;
        int step;
        std::string headFile;
        std::string prefix;  // the entry's start that StepEntryPrefix finds again
    };
    // The initial conditions are step -1 and the steady state is step 0. "(INIT)" shows that case
    // does not matter. The extension pads to two digits and grows beyond them: 7 gives .qh07, 123
    // gives .qh123.
    const Case cases[] = {
        {InitialStepEntry(), -1, base + ".qhin", "    (init)"},
        {"    (INIT)", -1, base + ".qhin", "    (init)"},
        {SteadyStateEntry(), 0, base + ".qh00", "    0"},
        {StepEntry(7, 25200.0f), 7, base + ".qh07", "    7"},
        {StepEntry(99, 1.0f), 99, base + ".qh99", "   99"},
        {StepEntry(123, 1.0f), 123, base + ".qh123", "  123"},
    };
    std::vector<std::string> entries;
    for (const Case& c : cases) entries.push_back(c.entry);
    ASSERT_EQ(BuildResultSteps(entries), 1);
    const ResultsModel& m = TheResultsModel();
    // One step results from each entry, in the same order. The first two entries name the same
    // head file and are not merged.
    ASSERT_EQ(m.steps.Count(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(m.steps[k].stepNumber, cases[k].step) << cases[k].entry;
        EXPECT_EQ(std::string(m.steps[k].headFile), cases[k].headFile) << cases[k].entry;
        // The time in the entry's text is not carried over: step 7 was listed with 25200 and still
        // has 0 here.
        EXPECT_EQ(m.steps[k].elapsedTime, 0.0f);
        // The prefix is rebuilt from the step, not copied from the entry, so "(INIT)" comes back
        // in lower case. It stops before the tab, as the time is not known here.
        EXPECT_EQ(StepEntryPrefix(m.steps[k]), cases[k].prefix) << cases[k].entry;
    }
    EXPECT_EQ(StepEntry(7, 25200.0f), "    7\t2.520000e+04");

    // An empty choice is refused with a message before the table is touched.
    EXPECT_EQ(BuildResultSteps({}), 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"At least one time increment must be selected."});
    EXPECT_EQ(m.steps.Count(), std::size(cases));  // nothing reset
}

// A model over 300 bytes down its folders (Linux takes paths of up to 4096) solves; its steps name their
// head files whole.
TEST_F(TimeStepsTest, AModelInADeepFolderHasItsStepsAndTheirHeadFiles) {
    std::string below;  // folders below the test's, some names of several bytes a character
    // Each level adds 68 bytes with its slash, 272 for the four. The folder after them adds 31,
    // since its ten characters take three bytes each in UTF-8.
    for (int level = 0; level < 4; ++level)
        below += "level-" + std::to_string(level) + std::string(60, 'x') + "/";
    below += "土壌の浸透解析モデル/";
    std::filesystem::create_directories(folder.File(below));
    folder.Write(below + "model.qnd", StepsDataFile(2, {1, 1}));
    folder.Write(below + "model.qhin", HeadFileText(0, 0.0));
    for (int step : {1, 2})
        folder.Write(below + ResultFileName("model", ".qh", step), HeadFileText(step, 3600.0 * step));
    const std::string base = folder.File(below + "model");
    // Guards the test itself: were the path shorter, the checks below would no longer prove
    // anything about long paths.
    ASSERT_GT(base.size(), 300u);
    ResultsModel& m = TheResultsModel();
    m.dataFilePath = base + ".qnd";

    ASSERT_EQ(ReadTimeStepList(), 1);
    std::vector<std::string> available;
    ASSERT_EQ(ListAvailableSteps(available), 1);
    ASSERT_EQ(available,
              (std::vector<std::string>{"    (init)", "    1\t3.600000e+03", "    2\t7.200000e+03"}));
    // The whole list is passed on, as if all its entries had been selected.
    ASSERT_EQ(BuildResultSteps(available), 1);
    const struct {
        int step;
        std::string headFile;
        const char* prefix;
    } cases[] = {
        {-1, base + ".qhin", "    (init)"}, {1, base + ".qh01", "    1"}, {2, base + ".qh02", "    2"}};
    ASSERT_EQ(m.steps.Count(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(m.steps[k].stepNumber, cases[k].step) << cases[k].prefix;
        EXPECT_EQ(std::string(m.steps[k].headFile), cases[k].headFile) << cases[k].prefix;
        // Looks on the disk as well, so a path cut short or with a damaged multi-byte name would
        // fail here.
        EXPECT_TRUE(std::filesystem::exists(m.steps[k].headFile)) << cases[k].prefix;
        EXPECT_EQ(StepEntryPrefix(m.steps[k]), cases[k].prefix);
    }
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

TEST_F(TimeStepsTest, OtherAnalysisTypesHaveOnlyTheirInitialConditions) {
    for (int type : {3, 4}) {
        WriteProblem(StepsDataFile(type, {1, 1}));
        // The time matches the first row of the data file, so a transient run would list this
        // step. Here it must not appear.
        folder.Write("model.qh01", HeadFileText(1, 3600.0));
        ASSERT_EQ(ReadTimeStepList(), 1);
        EXPECT_EQ(TheResultsModel().analysisKind, type == 3 ? kAnalysisTypeThreeKind : kOtherAnalysisKind);
        EXPECT_EQ(TheResultsModel().analysisType, type);  // a density-dependent run (4) stays known
        // The data file has two rows, but for these types they do not reach the table.
        EXPECT_EQ(TheResultsModel().timeSteps.Count(), 0u);
        std::vector<std::string> available;
        EXPECT_EQ(ListAvailableSteps(available), 0);
        // Messages gather over both passes of the loop, so the latest one is checked.
        EXPECT_EQ(Shown().back(), "Cannot open head file.");
        folder.Write("model.qhin", HeadFileText(0, 0.0));
        ASSERT_EQ(ListAvailableSteps(available), 1);
        EXPECT_EQ(available, std::vector<std::string>{"    (init)"});
        // The second pass must again begin without initial conditions, or its first list would
        // succeed.
        std::filesystem::remove(folder.File("model.qhin"));
    }
}

TEST_F(TimeStepsTest, AnUnreadableTimeSectionLeavesTheStepsAsTheyWere) {
    WriteProblem(StepsDataFile(2, {1, 1, 1}));
    // A good read first, so that there are three steps and a transient kind for the failed reads
    // to preserve.
    ASSERT_EQ(ReadTimeStepList(), 1);
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // the start of the message
        std::string line;     // the line it names
    };
    // The first case is cut off before MATERIAL, so the file ends after row 2 and that row is
    // named. Its analysis line is valid and of type 1, yet the kind must stay transient: nothing
    // may be stored until the whole read succeeds. The second and third cases add another TIME
    // section after a good one.
    const Case cases[] = {
        {"fewer rows than announced",
         StepsDataFile(1, {1, 1}, 5).substr(0, StepsDataFile(1, {1, 1}, 5).find(" MATERIAL")),
         "Cannot read file.  Line:\n", "    2"},
        {"a row without its time", StepsDataFile(2, {1}) + " TIME 1\r\n 1 x\r\n",
         "Cannot read file.  Line:\n", " 1 x"},
        {"a count the file cannot hold", StepsDataFile(2, {}) + " TIME 900000000\r\n",
         "Cannot read file.  Line:\n", "TIME 900000000"},
        {"an analysis line without numbers", " ANALYSIS\r\n steady\r\n", "Cannot read file.  Line:\n",
         " steady"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's message, so that exactly one is expected below.
        Sink().Clear();
        folder.Write("model.qnd", c.text);
        EXPECT_EQ(ReadTimeStepList(), 0);
        ASSERT_EQ(Shown().size(), 1u);
        // rfind from position 0 returns 0 just when the message starts with this text.
        EXPECT_EQ(Shown()[0].rfind(c.message, 0), 0u) << Shown()[0];
        EXPECT_NE(Shown()[0].find(c.line), std::string::npos) << Shown()[0];
        EXPECT_NE(Shown()[0].find(folder.File("model.qnd")), std::string::npos) << Shown()[0];
        EXPECT_EQ(TheResultsModel().timeSteps.Count(), 3u);
        EXPECT_EQ(TheResultsModel().analysisKind, kTransientKind);
    }
    Sink().Clear();
    // A file that cannot be opened has its own message, without a line.
    TheResultsModel().dataFilePath = folder.File("missing.qnd");
    EXPECT_EQ(ReadTimeStepList(), 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Cannot open file."});
}
