// Runs of the calculation thread from the Start button to the finish message: what reaches the run
// dialog and when, the lock file, Stop, a repeated Start, and every early end.

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "framework/FileExists.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/vegetation/VegetationMessages.h"
#include "solver/AnalysisStart.h"
#include "solver/HeadlessRun.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"
#include "solver/SolverMessages.h"

using namespace pellora::test;

namespace {

// Keeps every message of the run in arrival order, and writes the lines as the headless bridge does.
class RecordingRunBridge : public CHeadlessRunBridge {
public:
    explicit RecordingRunBridge(std::ostream& out) : CHeadlessRunBridge(out) {}
    long long Send(const pellora::UiMessage& message) override {
        {
            // Messages come from the starting thread as well as from the calculation thread, hence
            // the lock. It is released before the base class is called, because code reached from
            // there may cause another message on the same thread, and a std::mutex must not be
            // locked twice by one thread.
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(message);
        }
        return CHeadlessRunBridge::Send(message);
    }
    void Post(const pellora::UiMessage& message) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(message);
        }
        CHeadlessRunBridge::Post(message);
    }
    std::mutex mutex;
    // The tests read this without the lock, so only once Run has returned.
    std::vector<pellora::UiMessage> messages;
};

}  // namespace

// The tests write a data file into a folder, run it through RunDataFileHeadless and then look at
// the return value, the message boxes, the files left behind and the recorded messages.
// Interference during a run goes through bridge.onLine: an iteration line is recognised as the
// append command with a tab in its text, which "Solving..." lacks.
class CalculationThreadTest : public SolverRunTest {
protected:
    // Read in binary mode so that the CRLF line ends stay as they are; replacements such as the
    // SOLVEINFO one search for them.
    std::string Fixture(const std::string& name = "steady_two_quads.qnd") {
        std::ifstream in(SolverFixture(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Put(const std::string& text, const std::string& name = "model.qnd") {
        folder.Write(name, text);
        return folder.File(name);
    }
    // Changes the first match only. A pattern that is not found fails the test but returns the
    // text unchanged, so the run that follows still takes place, with the unmodified data.
    static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    bool Exists(const std::string& name) const { return FileExists(folder.File(name)); }
    int Run(const std::string& path) { return RunDataFileHeadless(path, bridge); }

    // Declared before the bridge, which is built on it: members are initialised in this order and
    // destroyed in reverse.
    std::ostringstream out;
    RecordingRunBridge bridge{out};
};

TEST_F(CalculationThreadTest, SteadyRunSendsItsLinesInOrderAndHoldsTheLockFileWhileItRuns) {
    folder.Write("model.qh03", "an old step\r\n");
    bool lockDuringRun = false;
    // The lock file is gone again when Run returns, so the hook looks for it at each iteration
    // line; one sighting is enough.
    bridge.onLine = [&](int command, const std::string& text) {
        if (command == kAppendIterationLineCommand && text.find('\t') != std::string::npos)
            lockDuringRun = lockDuringRun || Exists("model.lkv");
    };
    ASSERT_EQ(Run(Put(Fixture())), 1) << out.str();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(lockDuringRun);
    EXPECT_FALSE(Exists("model.lkv"));
    EXPECT_TRUE(Exists("model.qh00"));
    EXPECT_TRUE(Exists("model.qm00"));
    EXPECT_TRUE(Exists("model.qncnv"));
    EXPECT_FALSE(Exists("model.qh03"));

    // Removal before the thread starts, then "Solving...", the progress timer, the lists reset at the
    // first iteration, the iteration lines, the finish with the result, and the finish's icon stop.
    std::vector<pellora::UiMessage>& m = bridge.messages;
    // The first six messages and the last two are indexed below, which takes at least eight.
    ASSERT_GE(m.size(), 8u);
    EXPECT_EQ(m[0].text, "Deleting old output files...");
    EXPECT_EQ(m[1].text, "model.qh03");
    EXPECT_EQ(m[2].command, kAppendIterationLineCommand);
    EXPECT_EQ(m[2].text, "Solving...");
    EXPECT_EQ(m[3].command, kRunProgressTimer);
    EXPECT_EQ(m[3].value, 500);
    EXPECT_EQ(m[4].command, kResetListsCommand);
    EXPECT_EQ(m[5].command, kAppendIterationLineCommand);
    // The first 25 characters hold three integer columns, 6, 7 and 10 wide, with two tabs between
    // them; whatever follows is not compared.
    EXPECT_EQ(m[5].text.substr(0, 25), "     0\t      1\t         1");
    const pellora::UiMessage& finished = m[m.size() - 2];
    EXPECT_EQ(finished.command, kCalcThreadFinished);
    EXPECT_EQ(finished.value, 1);
    EXPECT_EQ(m.back().command, kStopIconCommand);
    EXPECT_EQ(SolverRun().waterHeatSystem, nullptr);
    EXPECT_EQ(IsComputing(), false);

    // The files open as the golden files of the same data file do, with a row per node, per
    // integration point, and one for the converged pass.
    auto head = [](const std::vector<std::string>& lines, std::size_t n) {
        // Capped at the real length, so a file that is too short gives an unequal list instead of
        // a range past its end.
        return std::vector<std::string>(lines.begin(),
                                        lines.begin() + static_cast<long>(std::min(n, lines.size())));
    };
    auto goldenLines = [](const std::string& name) {
        std::vector<std::string> lines;
        std::istringstream in(Golden(name));
        // getline removes the line feed and substr the carriage return before it. A golden file
        // with bare line feeds would lose the last visible character of each line.
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
        return lines;
    };
    const std::vector<std::string> qh = Lines("model.qh00"), qm = Lines("model.qm00"),
                                   log = Lines("model.qncnv");
    EXPECT_EQ(head(qh, 8), head(goldenLines("two-quads.qh00"), 8));
    EXPECT_EQ(qh.size(), 8u + 6u);
    EXPECT_EQ(head(qm, 8), head(goldenLines("two-quads.qm00"), 8));
    EXPECT_EQ(qm.size(), 8u + 4u + 9u);
    EXPECT_EQ(head(log, 10), head(goldenLines("two-quads.qncnv"), 10));
    EXPECT_EQ(log.size(), 11u);
}

// Halt differs from Stop: it ends the iterating, yet the run counts as successful and writes its
// files. The log keeps only its heading because no pass was finished.
TEST_F(CalculationThreadTest, HaltIterationEndsThePassAndTheRunWritesItsResults) {
    bridge.onLine = [](int command, const std::string& text) {
        if (command == kAppendIterationLineCommand && text.find('\t') != std::string::npos)
            SolverRun().halt = 1;
    };
    EXPECT_EQ(Run(Put(Fixture())), 1);
    EXPECT_TRUE(Exists("model.qh00"));
    EXPECT_EQ(Lines("model.qncnv").size(), 10u);  // the heading, no finished loop
    std::size_t iterationLines = 0;
    for (const pellora::UiMessage& m : bridge.messages)
        if (m.command == kAppendIterationLineCommand && m.text.find('\t') != std::string::npos)
            ++iterationLines;
    EXPECT_EQ(iterationLines, 1u);
}

TEST_F(CalculationThreadTest, StartWhileARunIsInProgressIsRefusedAndLeavesTheRunAlone) {
    // -1 means not tried yet, so the second start is attempted at the first iteration line only.
    int secondStart = -1;
    bridge.onLine = [&](int command, const std::string& text) {
        if (secondStart < 0 && command == kAppendIterationLineCommand &&
            text.find('\t') != std::string::npos) {
            secondStart = StartAnalysis(kStartButtonCommand);
            // The refused start is closed as a failed one, and this too must leave the running
            // calculation alone, which the return value 1 and the head file show.
            if (!secondStart) FinishAnalysis(0);
        }
    };
    EXPECT_EQ(Run(Put(Fixture())), 1);
    EXPECT_EQ(secondStart, 0);
    EXPECT_TRUE(Exists("model.qh00"));
    EXPECT_TRUE(Shown().empty());
}

// Clearing the computing flag ends the run with 0 and without a message box. The result files are
// missing, while the log stays on disk but has to be closed.
TEST_F(CalculationThreadTest, StopEndsTheRunWithoutResultsAndCleansUp) {
    bridge.onLine = [](int command, const std::string& text) {
        if (command == kAppendIterationLineCommand && text.find('\t') != std::string::npos)
            SetComputing(false);
    };
    EXPECT_EQ(Run(Put(Fixture())), 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(Exists("model.qh00"));
    EXPECT_FALSE(Exists("model.qm00"));
    EXPECT_FALSE(Exists("model.lkv"));
    EXPECT_EQ(SolverRun().convergenceLog, -1);  // closed
    EXPECT_TRUE(Exists("model.qncnv"));
    EXPECT_EQ(bridge.messages[bridge.messages.size() - 2].command, kCalcThreadFinished);
    EXPECT_EQ(bridge.messages[bridge.messages.size() - 2].value, 0);
}

// Both runs use the same path, so node 1 can show 6 in the second result only if the file is read
// again.
TEST_F(CalculationThreadTest, SecondStartReadsTheDataFileAgain) {
    const std::string path = Put(Fixture());
    ASSERT_EQ(Run(path), 1);
    EXPECT_NE(folder.Read("model.qh00").find("    1  +5.000000E+00"), std::string::npos);
    // Node 1's head boundary raised from 5 to 6 between the runs.
    Put(Replaced(Fixture(), "     1  +0.0000e+00  +0.0000e+00  +0.0000e+00  +5.0000e+00",
                 "     1  +0.0000e+00  +0.0000e+00  +0.0000e+00  +6.0000e+00"));
    ASSERT_EQ(Run(path), 1);
    EXPECT_NE(folder.Read("model.qh00").find("    1  +6.000000E+00"), std::string::npos);
    EXPECT_TRUE(Shown().empty());
}

// A second run that fails once it has begun to replace step 0 leaves neither of its files, never its new
// material properties beside the heads and fluxes of the run before.
TEST_F(CalculationThreadTest, SteadyRunFailingBetweenItsTwoFilesLeavesNoMixedStepZero) {
    const struct {
        const char* name;
        std::function<void()> prepare;  // before the second run
        bool breakFluxes;               // the nodal-flux table lost after the only iteration
        int message;
    } cases[] = {
        {"nodal fluxes cannot be computed", [] {}, true, kCannotAccessMemoryMessage},
        {"head file cannot be created",
         [&] {
             // A folder with the file's name makes creating the head file fail; the first run's
             // file is removed beforehand to free the name. A failing ASSERT inside the lambda
             // leaves the lambda only, not the test.
             std::remove(folder.File("model.qh00").c_str());
             ASSERT_EQ(::mkdir(folder.File("model.qh00").c_str(), 0700), 0);  // a folder where it belongs
         },
         false, kCannotOpenHeadFileMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put(Fixture());
        ASSERT_EQ(Run(path), 1);
        ASSERT_TRUE(Exists("model.qh00"));
        ASSERT_TRUE(Exists("model.qm00"));
        c.prepare();
        sink->Clear();
        // The pass halts after its first iteration, so that no assembly after it needs the fluxes.
        bridge.onLine = [&](int command, const std::string& text) {
            // The folder case needs no help here and returns at once, so that its run gets as far
            // as creating the head file.
            if (!c.breakFluxes || command != kAppendIterationLineCommand ||
                text.find('\t') == std::string::npos)
                return;
            SolverRun().halt = 1;
            SolverStore().nodalFlux.SetCount(0);
        };
        // Node 1's head boundary raised from 5 to 6 between the runs.
        Put(Replaced(Fixture(), "     1  +0.0000e+00  +0.0000e+00  +0.0000e+00  +5.0000e+00",
                     "     1  +0.0000e+00  +0.0000e+00  +0.0000e+00  +6.0000e+00"));
        EXPECT_EQ(Run(path), 0);
        // The hook holds this pass's c by reference, and the next pass starts with a run that must
        // succeed, so it is removed here.
        bridge.onLine = nullptr;
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(IsMessage(Shown()[0], c.message)) << Shown()[0];
        EXPECT_FALSE(Exists("model.qm00"));
        EXPECT_FALSE(Exists("model.qh00"));
        EXPECT_FALSE(Exists("model.lkv"));
    }
}

// These runs end before the calculation leaves a trace: 0 as the result, exactly one message box,
// no lock file, no log and no thread left to join.
TEST_F(CalculationThreadTest, DataFileTheSolverCannotRunEndsTheStartWithItsMessage) {
    const struct {
        const char* name;
        // An empty text stands for a data file that is not written at all.
        std::string text;
        int message;
    } cases[] = {
        {"short line", Fixture("bad_short_line.qnd"), 1150},
        {"gas run with a negative half-life",
         Replaced(Fixture("transient_climate.qnd"), "+3.0000e+01  +1.0000e+00", "+3.0000e+01  -1.0000e+00"),
         kGasHalfLifeMessage},
        {"negative leaf area index",
         Replaced(Replaced(Fixture("transient_climate.qnd"), "J/s/m/C     1", "J/s/m/C     0"),
                  "  +3.6500e+02  +2.0000e+00", "  +3.6500e+02  -2.0000e+00"),
         kNegativeVegetationValueMessage},
        // The gas would find no open pores: a steady run ended with zero concentrations as if solved.
        {"steady radon run through a material without a water-content function",
         Replaced(Replaced(Fixture("steady_two_quads.qnd"), "kJ/day/m/C     0", "kJ/day/m/C     2"),
                  "     1     1     1     1     1  +1.0000e+00",
                  "     1     1     0     1     1  +1.0000e+00"),
         kNoWaterContentFunctionMessage},
        {"transient oxygen run through a material without a water-content function",
         Replaced(Fixture("transient_climate.qnd"), "     1     1     1     1     1  +2.0000e+00",
                  "     1     1     0     1     1  +2.0000e+00"),
         kNoWaterContentFunctionMessage},
        {"missing", "", 1020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink->Clear();
        bridge.messages.clear();
        const std::string path = c.text.empty() ? folder.File("missing.qnd") : Put(c.text);
        EXPECT_EQ(Run(path), 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(IsMessage(Shown()[0], c.message)) << Shown()[0];
        EXPECT_FALSE(Exists("model.lkv"));
        EXPECT_FALSE(Exists("model.qncnv"));
        EXPECT_FALSE(IsComputing());
        EXPECT_FALSE(SolverRun().thread.joinable());
    }
}

// The failure comes inside the thread, so the finish message still has to arrive, the lock file
// has to go and both equation systems have to be released.
TEST_F(CalculationThreadTest, ThreadThatCannotOpenItsLogStillCleansUp) {
    ASSERT_EQ(::mkdir(folder.File("model.qncnv").c_str(), 0700), 0);  // a folder where the log belongs
    EXPECT_EQ(Run(Put(Fixture())), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsMessage(Shown()[0], kCannotOpenConvergenceMessage));
    EXPECT_FALSE(Exists("model.lkv"));
    EXPECT_FALSE(Exists("model.qh00"));
    EXPECT_EQ(SolverRun().waterHeatSystem, nullptr);
    EXPECT_EQ(SolverRun().gasSystem, nullptr);
    EXPECT_EQ(bridge.messages[bridge.messages.size() - 2].command, kCalcThreadFinished);
}

TEST_F(CalculationThreadTest, RunOutOfIterationsSaysSoAndStillWritesItsResults) {
    // One iteration allowed: the first never converges.
    ASSERT_EQ(Run(Put(Replaced(Fixture(), "    50  +1.0000e-03", "     1  +1.0000e-03"))), 1);
    // Reaching the limit is not a failure: the run returns 1, reports it in the bridge's output
    // and in the log, and writes both files of the step.
    EXPECT_NE(out.str().find("Not converged after 1 iterations."), std::string::npos);
    EXPECT_NE(folder.Read("model.qncnv").find("Not converged after 1 iterations."), std::string::npos);
    EXPECT_TRUE(Exists("model.qh00"));
    EXPECT_TRUE(Exists("model.qm00"));
}

TEST_F(CalculationThreadTest, StartAtALaterStepWithoutItsSavedHeadsIsRefused) {
    // The number after SOLVEINFO goes from 0 to 3, but the folder holds no earlier results, so the
    // start is refused before the log is created.
    EXPECT_EQ(Run(Put(Replaced(Fixture(), " SOLVEINFO \r\n     0", " SOLVEINFO \r\n     3"))), 0);
    ASSERT_EQ(sink->Shown().size(), 1u);
    const pellora::MessageBoxRequest box = sink->Shown()[0];
    EXPECT_EQ(box.caption, "PELLORA SOLVE");
    EXPECT_EQ(box.text,
              LoadProgramString(kTimeSequenceChangedText) + "1" + LoadProgramString(kReStartAtStepText));
    EXPECT_FALSE(Exists("model.qncnv"));
}
