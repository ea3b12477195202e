// The lock file, the removal of old results and the last saved step.

#include <algorithm>
#include <filesystem>

#include "platform/core/NamedLock.h"
#include "solver/ResultFiles.h"
#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"
#include "solver/StepFiles.h"

using namespace pellora::test;

namespace {

// Takes the place of the run dialog and keeps the text of the iteration lines sent to it, in
// order, so a test can read what the user would have been told. Other messages are dropped. The
// using declarations keep the base overloads of Send and Post visible, which the overrides would
// otherwise hide.
class LineBridge : public pellora::UiBridge {
public:
    using UiBridge::Post;
    using UiBridge::Send;
    long long Send(const pellora::UiMessage& message) override {
        if (message.command == kAppendIterationLineCommand) lines.push_back(message.text);
        return 1;
    }
    void Post(const pellora::UiMessage&) override {}
    std::vector<std::string> lines;
};

// A head file whose step line holds `elapsed`.
std::string HeadFileText(int step, double elapsed) {
    char line[96];
    // Six decimals keep seven significant digits, so one day is written as +8.640000E+04.
    std::snprintf(line, sizeof line, "%d   %+12.6E  = Step Number, Elapsed time", step, elapsed);
    // The step line has to be the fifth, after two short lines and the date and time stamps.
    return std::string("t\r\nc\r\n DATESTAMP\r\n TIMESTAMP\r\n") + line + "\r\n   \r\n";
}

}  // namespace

// Loads a steady model and puts a LineBridge where the run dialog's bridge was. The loaded copy
// sits in the test folder as model.qnd, so the result files the tests make are named model with a
// result extension.
class StepFilesTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        ASSERT_EQ(LoadCopy("steady_two_quads.qnd"), 1);
        previous = InstallRunDialogBridge(BorrowedBridge(bridge));
    }
    void TearDown() override {
        // The installed bridge refers to a member of this fixture, so the earlier one must be back
        // before the fixture is destroyed.
        InstallRunDialogBridge(previous);
        SolverRunTest::TearDown();
    }
    bool Exists(const std::string& name) const { return std::ifstream(folder.File(name)).good(); }
    // The removal and listing tests go by file names, so any content will do.
    void Touch(std::initializer_list<const char*> names) {
        for (const char* name : names) folder.Write(name, "x\r\n");
    }
    // A transient model of `count` steps of one day each.
    void TimeSteps(int count) {
        // Entry i holds the time at the end of step i + 1: index 0 is 86400 s for step 1, index 2
        // is 259200 s for step 3.
        SolverModelStore& s = Store();
        ASSERT_TRUE(AllocateSolverTable(s.timeSteps, static_cast<std::size_t>(count)));
        for (int i = 0; i < count; ++i)
            s.timeSteps[static_cast<std::size_t>(i)].elapsedTime = 86400.0 * (i + 1);
    }

    LineBridge bridge;
    std::shared_ptr<pellora::UiBridge> previous;
};

TEST_F(StepFilesTest, LockFileTakesTheDataFileNameWithItsOwnExtensionAndIsLockedWhileHeld) {
    // Only a dot in the file name itself starts an extension. In the second path the sole dot
    // belongs to the folder b.c, so .lkv is added at the end and the folder stays as it is.
    EXPECT_EQ(LockFilePath("/a/b.c/dam.qnd"), "/a/b.c/dam.lkv");
    EXPECT_EQ(LockFilePath("/a/b.c/dam"), "/a/b.c/dam.lkv");
    ASSERT_EQ(AcquireRunLock(Store().currentDataFile), 1);
    EXPECT_EQ(SolverRun().lockFilePath, folder.File("model.lkv"));
    EXPECT_TRUE(Exists("model.lkv"));
    EXPECT_EQ(folder.Read("model.lkv"), "");
    // A second lock object on the same path must be refused while the run holds the file, so the
    // file's mere existence is not what protects the run.
    pellora::FileMutex other(folder.File("model.lkv"));
    EXPECT_FALSE(other.TryLock()) << "held with a real lock";
    // Releasing also deletes the file, so no lock file is left in the folder after a run.
    ReleaseRunLock();
    EXPECT_FALSE(Exists("model.lkv"));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StepFilesTest, SteadyRunRemovesLaterStepsAndTheInitialStepButKeepsStepZero) {
    // Mixes files to remove with near misses: a step file with .bak after it, a letter before the
    // digit, an extension without a step number, and another model's step file. QEF is in
    // capitals, as its extension is written.
    Touch({"model.qh00", "model.qm00", "model.qh01", "model.qv01", "model.qm12", "model.qf03", "model.QEF02",
           "model.qcf05", "model.qhin", "model.qvin", "model.qmin", "model.qfin", "model.qcfin",
           "model.qh05.bak", "model.qhx1", "model.qncnv", "other.qh01"});
    Store().analysis.analysisType = 1;
    Store().solveInfo.startStep = 0;
    ASSERT_EQ(DeleteOldResults(), 1);
    for (const char* kept :
         {"model.qh00", "model.qm00", "model.qh05.bak", "model.qhx1", "model.qncnv", "other.qh01"})
        EXPECT_TRUE(Exists(kept)) << kept;
    for (const char* gone :
         {"model.qh01", "model.qv01", "model.qm12", "model.qf03", "model.QEF02", "model.qcf05", "model.qhin",
          "model.qvin", "model.qmin", "model.qfin", "model.qcfin"})
        EXPECT_FALSE(Exists(gone)) << gone;
    // The numbered files removed are reported after one heading line; the initial-step files are not.
    ASSERT_EQ(bridge.lines.size(), 7u);
    EXPECT_EQ(bridge.lines[0], "Deleting old output files...");
    // Searched for rather than expected at a fixed place, so the test does not depend on the order
    // of removal. The line carries the file name without its folder.
    EXPECT_NE(std::find(bridge.lines.begin(), bridge.lines.end(), "model.QEF02"), bridge.lines.end());
}

TEST_F(StepFilesTest, TransientRunRemovesFromItsStartStepOn) {
    Touch({"model.qh00", "model.qh01", "model.qh02", "model.qh03", "model.qm04", "model.qhin", "model.QEF02",
           "model.QEF03", "model.qcf03", "model.qmin"});
    Store().analysis.analysisType = 2;
    // Steps 3 and later go, while 0 to 2 stay because the run continues from them. Unlike a steady
    // run, a transient one also leaves the initial-step files alone.
    Store().solveInfo.startStep = 3;
    ASSERT_EQ(DeleteOldResults(), 1);
    for (const char* kept : {"model.qh00", "model.qh01", "model.qh02", "model.qhin", "model.QEF02", "model.qmin"})
        EXPECT_TRUE(Exists(kept)) << kept;
    for (const char* gone : {"model.QEF03", "model.qcf03"}) EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_FALSE(Exists("model.qh03"));
    EXPECT_FALSE(Exists("model.qm04"));
}

// A transient run from the beginning keeps the steady state it may start from, whether its file gives the
// start step as 1 or leaves it at 0 (a transient run starts at step 1 either way).
TEST_F(StepFilesTest, TransientRunFromTheBeginningKeepsStepZero) {
    for (int start : {1, 0}) {
        // Made anew on each pass, because the first pass deletes the step 1 files that the second
        // must find again.
        Touch({"model.qh00", "model.qm00", "model.qv00", "model.qh01", "model.QEF01", "model.qhin"});
        Store().analysis.analysisType = 2;
        Store().solveInfo.startStep = start;
        ASSERT_EQ(DeleteOldResults(), 1) << start;
        for (const char* kept : {"model.qh00", "model.qm00", "model.qv00", "model.qhin"})
            EXPECT_TRUE(Exists(kept)) << kept << " start " << start;
        for (const char* gone : {"model.qh01", "model.QEF01"}) EXPECT_FALSE(Exists(gone)) << gone << " start " << start;
    }
}

TEST_F(StepFilesTest, NothingRemovedSendsNoLine) {
    // Only the loaded copy is in the folder, so there is nothing to remove and even the heading
    // line is held back.
    ASSERT_EQ(DeleteOldResults(), 1);
    EXPECT_TRUE(bridge.lines.empty());
    // Without an extension there is no base name to build the result names from, so the call fails
    // with one message.
    Store().currentDataFile = folder.File("noextension");
    EXPECT_EQ(DeleteOldResults(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Invalid Data File Name.");
}

TEST_F(StepFilesTest, LastSavedStepIsTheEndOfTheFirstUnbrokenRunOfMatchingHeadFiles) {
    // A head file counts as saved only if its elapsed time agrees with this table, so the times
    // written below are multiples of 86400 wherever a match is wanted.
    TimeSteps(6);
    const std::string base = Store().resultBase;
    auto write = [&](int step, double elapsed) {
        folder.Write(ResultFileName("model", ".qh", step), HeadFileText(step, elapsed));
    };
    EXPECT_EQ(FindLastSavedStep('h'), 0);  // no file at all: nothing is saved

    write(1, 86400.0);
    write(2, 172800.0);
    write(3, 259200.0);
    // Step 4 should be at 345600, so 999 ends the run at 3. Step 5 matches again but lies beyond
    // the break and is not considered.
    write(4, 999.0);  // made with other time steps
    write(5, 432000.0);
    EXPECT_EQ(FindLastSavedStep('h'), 3);

    std::remove(folder.File("model.qh01").c_str());  // steps before the first match are passed over
    EXPECT_EQ(FindLastSavedStep('h'), 3);
    std::remove(folder.File("model.qh02").c_str());  // a missing file after a match ends the run
    write(2, 172800.0 * (1 + 1e-7));                 // equal within the common tolerance
    EXPECT_EQ(FindLastSavedStep('h'), 3);
    // Only steps 2, 4 and 5 are left. The run starts at 2 and ends there at once, because step 3
    // is missing.
    std::remove(folder.File("model.qh03").c_str());
    EXPECT_EQ(FindLastSavedStep('h'), 2);
    // The search leaves the store's result base as it found it.
    EXPECT_EQ(base, Store().resultBase);
}

TEST_F(StepFilesTest, StepsWithFilesListsTheNumberedFilesOfOneKindOnce) {
    // Letter case is ignored, so Model.qh10 belongs to this model. MODEL.QH03 and model.qh003
    // carry the same number, and 3 may appear only once. The names with nothing, letters or a mix
    // after .qh have no step number.
    Touch({"model.qh01", "MODEL.QH03", "Model.qh10", "model.qh003", "model.qv02", "model.qh", "model.qhin",
           "model.qh2x", "other.qh04", "model.qcf05"});
    // A folder named like a step file must not be taken for a result, so 5 is absent from the .qh
    // list.
    std::filesystem::create_directory(folder.File("model.qh05"));
    const std::string base = Store().resultBase;
    EXPECT_EQ(StepsWithFiles(base, ".qh"), (std::vector<int>{1, 3, 10}));
    EXPECT_EQ(StepsWithFiles(base, ".qv"), (std::vector<int>{2}));
    EXPECT_EQ(StepsWithFiles(base, ".qcf"), (std::vector<int>{5}));
    EXPECT_EQ(StepsWithFiles(base, ".qm"), (std::vector<int>{}));
    // A folder that does not exist gives an empty list, the same answer as a folder without
    // matching files.
    EXPECT_EQ(StepsWithFiles(folder.File("missing/model"), ".qh"), (std::vector<int>{}));
}
