// The convergence test and the run's convergence log.

#include <sstream>

#include "framework/LineFile.h"
#include "numerics/properties/SoilModel.h"
#include "solver/ConvergenceLog.h"
#include "solver/HeadlessRun.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"
#include "support/NumericsFixture.h"

using namespace pellora::test;

namespace {

// Records every message the thread sends to the run dialog.
class RecordingBridge : public pellora::UiBridge {
public:
    using UiBridge::Post;
    using UiBridge::Send;
    // Send and Post append to the same vector, so the order of messages across both calls is kept.
    // The using declarations above keep any other base overloads visible, which these overrides
    // would otherwise hide.
    long long Send(const pellora::UiMessage& message) override {
        messages.push_back(message);
        return 1;
    }
    void Post(const pellora::UiMessage& message) override { messages.push_back(message); }
    // Filters by command and keeps the order of sending, so a test can index the lines by
    // iteration.
    std::vector<std::string> Lines(int command) const {
        std::vector<std::string> lines;
        for (const pellora::UiMessage& m : messages)
            if (m.command == command) lines.push_back(m.text);
        return lines;
    }
    std::vector<pellora::UiMessage> messages;
};

}  // namespace

// Drives CheckConvergence by hand: each test writes heads and temperatures into the store, sets
// the iteration and pass number in the run state, and then asks for the verdict. No solver runs,
// so every residual is known in advance.
class ConvergenceLogTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        // A fatal failure here leaves SetUp at once, and the test body is then not run. The model
        // needs at least six nodes, since index 5 is used below.
        ASSERT_EQ(LoadCopy("steady_two_quads.qnd"), 1);
        SolverModelStore& s = Store();
        const std::size_t n = s.nodes.Count();
        ASSERT_TRUE(AllocateSolverTable(s.waterStatus, n));
        for (std::size_t i = 0; i < n; ++i) s.waterStatus[i] = EquationStatus::Free;
        s.waterStatus[5] = EquationStatus::NoEquation;  // left out of every sum
        // The bridge is a member of the fixture and goes away with it, so the previous one is kept
        // and put back in TearDown.
        previousBridge = InstallRunDialogBridge(&bridge);
        SolverRunState& run = SolverRun();
        run.haltState = HaltState::Iterate;
        run.iteration = run.review = 0;
        run.convergenceLog = -1;
        // The test compares measures of successive iterations, so those left by an earlier test
        // must not carry over.
        ResetConvergenceTest();
    }
    void TearDown() override {
        // A test that checks its close has closed the log already; closing again is a no-op.
        static_cast<void>(CloseConvergenceLog());
        // Done after the log is closed, so that a message sent by the closing would still reach
        // the recording bridge.
        InstallRunDialogBridge(previousBridge);
        SolverRunTest::TearDown();
    }

    // The state of one iteration: node 1's head changed by dh and node 2's temperature by dt since the
    // last iteration; node 6 (no equation) changed a lot.
    void Iterate(int iteration, double dh, double dt = 0.0) {
        SolverModelStore& s = Store();
        for (std::size_t i = 0; i < s.nodes.Count(); ++i) {
            // Current and previous values start equal, so the base values 3 and 10 cancel and only
            // the changes added below enter the residual: R = sqrt(dh^2 + dt^2).
            s.waterStates[i].head = s.waterStates[i].previousIterationHead = 3.0;
            s.heatStates[i].temperature = s.heatStates[i].previousIterationTemperature = 10.0;
        }
        s.waterStates[0].head += dh;
        s.heatStates[1].temperature += dt;
        // If node 6 were counted, R would be about 1e6 and no pass here could converge.
        s.waterStates[5].head += 1e6;
        SolverRun().iteration = iteration;
    }

    RecordingBridge bridge;
    pellora::UiBridge* previousBridge = nullptr;
};

TEST_F(ConvergenceLogTest, LogOfASteadyRunWithTwoPassesAndAnUnconvergedOne) {
    SolverRunState& run = SolverRun();
    ASSERT_EQ(OpenConvergenceLog(), 1);
    EXPECT_EQ(run.convergenceLogNew, 1);

    // The caller numbers the passes in `review`; the number appears as the second column of the
    // dialog's lines.
    run.review = 1;
    Iterate(1, 0.5);
    EXPECT_EQ(CheckConvergence(ReviewResult::NoneSwitched),
              ConvergenceCode::NotYet);  // the first iteration never converges
    Iterate(2, 0.03, 0.04);             // R = 0.05
    EXPECT_EQ(CheckConvergence(ReviewResult::NoneSwitched), ConvergenceCode::NotYet);
    Iterate(3, 9e-4, 1.2e-3);  // R = 1.5e-3: not below the tolerance
    EXPECT_EQ(CheckConvergence(ReviewResult::NoneSwitched), ConvergenceCode::NotYet);
    // R = 2.5e-4 is the first measure of this pass below the tolerance.
    Iterate(4, 2.5e-4);
    EXPECT_EQ(CheckConvergence(ReviewResult::NoneSwitched), ConvergenceCode::Converged);
    EXPECT_EQ(run.haltState, HaltState::EndPass);

    run.review = 2;
    Iterate(1, 0.125);
    EXPECT_EQ(CheckConvergence(ReviewResult::Switched), ConvergenceCode::NotYet);
    // Switched conditions do not keep the iterations of a pass from converging; the verdict rests
    // on R alone.
    Iterate(2, 1e-5);
    EXPECT_EQ(CheckConvergence(ReviewResult::Switched), ConvergenceCode::Converged);

    run.review = 3;
    // Lowered only now, because the first pass needed four iterations. At the limit the code is
    // still NotYet; the failure shows in the dialog's last line.
    Store().convergence.maximumIterations = 2;
    Iterate(1, 0.25);
    EXPECT_EQ(CheckConvergence(ReviewResult::Switched), ConvergenceCode::NotYet);
    Iterate(2, 0.75);
    EXPECT_EQ(CheckConvergence(ReviewResult::Switched), ConvergenceCode::NotYet);

    ASSERT_EQ(CloseConvergenceLog(), 1);
    ExpectGolden("model.qncnv", "two-quads.qncnv");
    EXPECT_TRUE(Shown().empty());

    // The run dialog: its lists reset once (one step), one line per iteration, the last pass's end.
    EXPECT_EQ(bridge.Lines(kResetListsCommand).size(), 1u);
    const std::vector<std::string> lines = bridge.Lines(kAppendIterationLineCommand);
    // Four, two and two iterations of the three passes make eight lines, and the message about the
    // unconverged pass is the ninth. So index 4 is the first iteration of pass 2.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "     0\t      1\t         1\t5.0000E-01");
    EXPECT_EQ(lines[1], "     0\t      1\t         2\t5.0000E-02");
    EXPECT_EQ(lines[4], "     0\t      2\t         1\t1.2500E-01");
    EXPECT_EQ(lines[8], "Not converged after 2 iterations.");
    EXPECT_TRUE(bridge.Lines(kAppendStepLineCommand).empty());  // steady: no time-step lines

    // The graph holds the current pass.
    EXPECT_EQ(Store().graph.iterations.Count(), 2u);
    // Pass 1 had four iterations and the graph holds two, so its points start afresh with a pass;
    // index 1 is the second iteration of pass 3.
    EXPECT_DOUBLE_EQ(Store().graph.residuals[1], 0.75);
}

TEST_F(ConvergenceLogTest, WithoutConvergeSectionThePercentChangeOfThePressureHeadsDecides) {
    SolverModelStore& s = Store();
    s.convergence.read = 0;
    s.convergence.tolerance = 1.0;  // percent
    ASSERT_EQ(OpenConvergenceLog(), 1);
    SolverRun().review = 1;
    // R = sqrt(sum of (head - y)^2) + 1 over the nodes with equations: only node 1 holds a pressure.
    auto pressureHead = [&](double p) {
        // A head equal to the elevation y means zero pressure, so the node adds nothing to the
        // sum.
        for (std::size_t i = 0; i < s.nodes.Count(); ++i) s.waterStates[i].head = s.nodes[i].y;
        s.waterStates[0].head = s.nodes[0].y + p;
        s.waterStates[5].head = 1e6;
    };
    pressureHead(9.0);  // R = 10
    SolverRun().iteration = 1;
    EXPECT_EQ(CheckConvergence(ReviewResult::NoneSwitched), ConvergenceCode::NotYet);
    // The change is taken relative to the newer measure: |8 - 10| / 8 = 25 %, far above the 1 %
    // tolerance.
    pressureHead(7.0);  // R = 8: 25 % change
    SolverRun().iteration = 2;
    EXPECT_EQ(CheckConvergence(ReviewResult::NoneSwitched), ConvergenceCode::NotYet);
    pressureHead(7.05);  // R = 8.05: 0.62 % change
    SolverRun().iteration = 3;
    EXPECT_EQ(CheckConvergence(ReviewResult::NoneSwitched), ConvergenceCode::Converged);
    const std::vector<std::string> lines = bridge.Lines(kAppendIterationLineCommand);
    ASSERT_EQ(lines.size(), 3u);
    // In this mode the first iteration's line has three fields and six decimals; the second
    // already has the four-column form.
    EXPECT_EQ(lines[0], "    0\t1\t1.000000E+01");
    EXPECT_EQ(lines[1], "     0\t      1\t         2\t8.0000E+00");
}

TEST_F(ConvergenceLogTest, StagnatingMeasureEndsTheLoopFromTheThirdIteration) {
    SolverModelStore& s = Store();
    s.convergence.tolerance = 0.1;
    ASSERT_EQ(OpenConvergenceLog(), 1);
    SolverRun().review = 1;
    // All stay above the tolerance of 0.1, so plain convergence cannot end the loop. At the third
    // iteration the last three measures still include 5.0; at the fourth they span 0.5 to 0.5004,
    // and 0.0004 is within 0.01 * 0.1 = 0.001.
    const double residuals[] = {5.0, 0.5, 0.5004, 0.5002};
    const ConvergenceCode expected[] = {
        ConvergenceCode::NotYet, ConvergenceCode::NotYet, ConvergenceCode::NotYet,
        ConvergenceCode::Stagnated};  // the last three measures agree within 0.01 T
    for (int i = 0; i < 4; ++i) {
        Iterate(i + 1, residuals[i]);
        EXPECT_EQ(CheckConvergence(ReviewResult::NoneSwitched), expected[i]) << "iteration " << i + 1;
    }
    ASSERT_EQ(CloseConvergenceLog(), 1);
    std::vector<std::string> lines = Lines("model.qncnv");
    ASSERT_EQ(lines.size(), 11u);  // heading and one row
    // The heading takes ten lines, so index 10 is the first row: step 0, time 0, four iterations
    // and the last residual.
    EXPECT_EQ(lines[10], "       0        0.000000E+00          4        5.002000E-01         0     ");
}

TEST_F(ConvergenceLogTest, TurnsOfTheResidualDivideTheConductivityLimit) {
    pellora::test::CFixtureModel model;
    CSoilModel* previous = InstallSoilModel(&model);
    SolverModelStore& s = Store();
    // Small enough that neither convergence nor stagnation comes before the seventh iteration.
    s.convergence.tolerance = 1e-12;
    s.convergence.rateOfKChange = 2.0;
    s.convergence.minimumKChange = 0.1;
    model.run.allowedLogConductivityChange = 1.0;
    SolverRun().review = 1;
    // Residuals fall, rise, fall, rise, fall, rise: five turns from the third iteration on.
    const double residuals[] = {1.0, 0.5, 0.8, 0.4, 0.6, 0.3, 0.45};
    // Each turn divides the limit by the rate 2, down to the minimum: 1, 0.5, 0.25, 0.125, then
    // 0.0625 is raised to 0.1 and stays there. Two residuals show no turn yet, so the first two
    // limits are unchanged.
    const double limits[] = {1.0, 1.0, 0.5, 0.25, 0.125, 0.1, 0.1};
    for (int i = 0; i < 7; ++i) {
        Iterate(i + 1, residuals[i]);
        EXPECT_NE(CheckConvergence(ReviewResult::NoneSwitched), ConvergenceCode::Failed);
        EXPECT_DOUBLE_EQ(model.run.allowedLogConductivityChange, limits[i]) << "iteration " << i + 1;
    }
    // The installed model is a local of this test, so it must be replaced before it goes out of
    // scope. Only EXPECT checks stand in between, so a failed one does not skip this line.
    InstallSoilModel(previous);
}

TEST_F(ConvergenceLogTest, RestartCutsTheLogBeforeItsStartStep) {
    SolverModelStore& s = Store();
    s.analysis.analysisType = 2;
    // Rows of steps 1 and 2 belong to the earlier run and stay; those from step 3 on will be
    // computed again.
    s.solveInfo.startStep = 3;
    const std::string heading =
        "t\r\nc\r\n DATESTAMP x\r\n TIMESTAMP y\r\n  \r\n  \r\nConvergence information.\r\n" +
        std::string(75, '=') + "\r\n" + kConvergenceColumnTitles + "\r\n" + std::string(75, '=') + "\r\n";
    const std::string rows =
        "       1        1.000000E+00          3        1.000000E-04         0     \r\n"
        "       2        2.000000E+00          4        1.000000E-04         0     \r\n";
    const std::string later =
        "       3        3.000000E+00          2        1.000000E-04         0     \r\n"
        "       4        4.000000E+00          2        1.000000E-04         0     \r\n";

    folder.Write("model.qncnv", heading + rows + later);
    ASSERT_EQ(OpenConvergenceLog(), 1);
    EXPECT_EQ(SolverRun().convergenceLogNew, 0);
    ASSERT_EQ(CloseConvergenceLog(), 1);
    EXPECT_EQ(folder.Read("model.qncnv"), heading + rows);

    // A log without a row of the start step is kept whole and appended to.
    ASSERT_EQ(OpenConvergenceLog(), 1);
    ASSERT_EQ(WriteLine(SolverRun().convergenceLog, "more"), 1);
    ASSERT_EQ(CloseConvergenceLog(), 1);
    EXPECT_EQ(folder.Read("model.qncnv"), heading + rows + "more\r\n");

    // A log without its two rules cannot be continued.
    folder.Write("model.qncnv", "t\r\n" + std::string(75, '=') + "\r\nno second rule\r\n");
    EXPECT_EQ(OpenConvergenceLog(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    // The message ends with the last line read, which shows how far the search for the second rule
    // came.
    EXPECT_EQ(Shown()[0], LoadProgramString(kCannotReadConvergenceMessage) + "no second rule");

    // A missing log (initial conditions from another problem) is started new.
    std::remove(folder.File("model.qncnv").c_str());
    // This log is still open when the test ends; TearDown closes it.
    ASSERT_EQ(OpenConvergenceLog(), 1);
    EXPECT_EQ(SolverRun().convergenceLogNew, 1);
}

TEST_F(ConvergenceLogTest, SteadyRunAndRunFromTheFirstStepStartANewLog) {
    folder.Write("model.qncnv", "old\r\n");
    for (int type : {1, 2}) {
        Store().analysis.analysisType = type;
        // A steady run has start step 0 and the other type starts at step 1; neither has earlier
        // rows to keep.
        Store().solveInfo.startStep = type == 1 ? 0 : 1;
        ASSERT_EQ(OpenConvergenceLog(), 1);
        EXPECT_EQ(SolverRun().convergenceLogNew, 1);
        ASSERT_EQ(CloseConvergenceLog(), 1);
        // Opening empties the old file but writes no heading, so a log closed before any iteration
        // is checked stays empty.
        EXPECT_EQ(folder.Read("model.qncnv"), "");
    }
}
