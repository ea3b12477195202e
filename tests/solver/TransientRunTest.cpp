// Transient runs through the whole road: a data file, the calculation thread and the files of the saved
// steps read back.

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "framework/FileExists.h"
#include "framework/TextScan.h"
#include "solver/DataFileText.h"
#include "solver/HeadFileRows.h"
#include "solver/HeadlessRun.h"
#include "solver/RunMessages.h"
#include "solver/RunTestSupport.h"
#include "solver/VelocityFile.h"
#include "support/DataFileColumns.h"

using namespace pellora::test;

namespace {

std::string StepLine(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    for (int row = 0; row < 5 && std::getline(in, line); ++row) {
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

class TransientRunTest : public SolverRunTest {
protected:
    // Runs the model; false when the run failed.
    bool Run(const DataFileModel& model, const std::string& name) {
        return RunDataFile(name + ".qnd", DataFileText(model));
    }
    bool Has(const std::string& name) const { return FileExists(folder.File(name)); }
};

TEST_F(TransientRunTest, SavedStepsWriteTheirSixFilesAndTheInitialStepItsHeads) {
    DataFileModel m = SaturatedStrip(4);
    m.steps = {{100.0, 100.0, 1}, {100.0, 200.0, 0}, {300.0, 500.0, 1}};
    ASSERT_TRUE(Run(m, "strip")) << log;
    EXPECT_TRUE(Has("strip.qhin"));
    for (const char* step : {"01", "03"})
        for (const char* stem : {".qh", ".qv", ".qm", ".qf", ".qcf", ".QEF"})
            EXPECT_TRUE(Has(std::string("strip") + stem + step)) << stem << step;
    for (const char* stem : {".qh", ".qv", ".qm", ".qf", ".qcf", ".QEF"})
        EXPECT_FALSE(Has(std::string("strip") + stem + "02")) << stem;
    EXPECT_EQ(StepLine(folder.Read("strip.qhin")), "0   +0.000000E+00  = Step Number, Elapsed time");
    EXPECT_EQ(StepLine(folder.Read("strip.qh03")), "3   +5.000000E+02  = Step Number, Elapsed time");
    EXPECT_EQ(StepLine(folder.Read("strip.qv03")), "3   +5.000000E+02  = Step Number, Elapsed time");
    EXPECT_EQ(StepLine(folder.Read("strip.QEF03")), "3   +5.00000E+02  = Step Number, Elapsed time");
    EXPECT_EQ(Lines("strip.qv01").size(), 8u + 4u * 4u);
    EXPECT_EQ(Lines("strip.qm01").size(), 8u + 4u * 4u);
}

// Over every step the water that entered through the held end is the water stored.
// A run writes the velocities a part of the elements at a time rather than holding every point's: the
// file still holds every point of every element once, in order, across the parts' seams.
TEST_F(TransientRunTest, VelocityFileOfAMeshLargerThanAPartHoldsEveryPointInOrder) {
    const int elements = static_cast<int>(kVelocityFileElements) + 5;
    DataFileModel m = SaturatedStrip(elements);
    m.steps = {{100.0, 100.0, 1}};
    ASSERT_TRUE(Run(m, "strip")) << log;
    const std::vector<std::string> lines = Lines("strip.qv01");
    ASSERT_EQ(lines.size(), 8u + 4u * elements);
    for (int e = 1; e <= elements; ++e)
        for (int k = 1; k <= 4; ++k) {
            const std::string& line = lines[8 + 4 * (e - 1) + (k - 1)];
            char head[16];
            std::snprintf(head, sizeof head, "%5d%5d", e, k);
            ASSERT_EQ(line.substr(0, 10), head) << "element " << e << " point " << k;
            ASSERT_EQ(line.size(), 10u + 8u * 15u);
        }
}

TEST_F(TransientRunTest, WaterBalanceCloses) {
    DataFileModel m = SaturatedStrip(8);
    m.steps = {{500.0, 500.0, 1}, {1000.0, 1500.0, 1}, {2000.0, 3500.0, 1}};
    ASSERT_TRUE(Run(m, "balance")) << log;
    for (const char* file : {"balance.QEF01", "balance.QEF02", "balance.QEF03"}) {
        const std::vector<double> t = BalanceTotals(folder.Read(file));
        ASSERT_EQ(t.size(), 7u) << file;
        double sum = 0.0;
        for (int k = 0; k < 6; ++k) sum += std::fabs(t[k]);
        ASSERT_GT(t[2], 0.0) << file;  // water entered
        EXPECT_NEAR(t[2], t[5], 1e-6 * sum) << file;
        EXPECT_LT(std::fabs(t[6]), 1e-6 * sum) << file;
    }
}

// A maximum change of 100 % is no adaptive stepping at all.
TEST_F(TransientRunTest, AdaptiveStepsOfAHundredPercentAreFixedSteps) {
    DataFileModel fixed = SaturatedStrip(4);
    fixed.steps = {{200.0, 200.0, 1}, {200.0, 400.0, 1}};
    DataFileModel full = fixed;
    full.adaptive = 1;
    full.maxChangePercent = 100.0;
    ASSERT_TRUE(Run(fixed, "fixed")) << log;
    ASSERT_TRUE(Run(full, "full")) << log;
    EXPECT_EQ(Lines("fixed.qh02"), Lines("full.qh02"));
}

// Adaptive sub-steps end every table step exactly at its elapsed time, and the saved row shows the
// scheduled increment.
TEST_F(TransientRunTest, AdaptiveSubStepsEndAtTheTableTimes) {
    DataFileModel m = SaturatedStrip(4);
    m.adaptive = 1;
    m.maxChangePercent = 10.0;
    m.adaptiveMethod = 1;
    m.minimumIncrement = 7.0;
    m.steps = {{250.0, 250.0, 1}, {250.0, 500.0, 1}};
    ASSERT_TRUE(Run(m, "adaptive")) << log;
    EXPECT_EQ(StepLine(folder.Read("adaptive.qh01")), "1   +2.500000E+02  = Step Number, Elapsed time");
    EXPECT_EQ(StepLine(folder.Read("adaptive.qh02")), "2   +5.000000E+02  = Step Number, Elapsed time");
    DataFileModel fixed = m;
    fixed.adaptive = 0;
    ASSERT_TRUE(Run(fixed, "fixed"));
    // Smaller steps on the way do not change where the strip ends up by much.
    const std::vector<std::string> a = Lines("adaptive.qh02"), f = Lines("fixed.qh02");
    ASSERT_EQ(a.size(), f.size());
    for (std::size_t i = 8; i < a.size(); ++i) {
        int na = 0, nf = 0;
        double ha = 0.0, hf = 0.0;
        ASSERT_EQ(ScanText(a[i].c_str(), "%d %lf", &na, &ha), 2);
        ASSERT_EQ(ScanText(f[i].c_str(), "%d %lf", &nf, &hf), 2);
        EXPECT_NEAR(ha, hf, 0.05) << "node " << na;
    }
}

namespace {

// The iteration counts of the rows of a convergence log.
std::vector<int> LoggedIterations(const std::string& text) {
    std::vector<int> counts;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        int step = 0, iteration = 0;
        double elapsed = 0.0;
        if (ScanText(line.c_str(), "%d %lf %d", &step, &elapsed, &iteration) == 3) counts.push_back(iteration);
    }
    return counts;
}

}  // namespace

// A tolerance of 0 is never met: every pass uses all its iterations. Adaptive stepping raises a limit
// of 3 to 4 and halves each sub-step down to the minimum increment, then goes on unconverged to the
// end of the step; fixed stepping keeps 3.
TEST_F(TransientRunTest, UnconvergedSubStepsHalveDownToTheMinimumAndUseAtLeastFourIterations) {
    DataFileModel m = SaturatedStrip(4);
    m.tolerance = 0.0;
    m.maxIterations = 3;
    m.adaptive = 1;
    m.maxChangePercent = 10.0;
    m.adaptiveMethod = 1;
    m.minimumIncrement = 25.0;
    m.steps = {{100.0, 100.0, 1}, {100.0, 200.0, 1}};
    ASSERT_TRUE(Run(m, "halving")) << log;
    EXPECT_EQ(StepLine(folder.Read("halving.qh02")), "2   +2.000000E+02  = Step Number, Elapsed time");
    const std::vector<int> adaptive = LoggedIterations(folder.Read("halving.qncnv"));
    ASSERT_FALSE(adaptive.empty());
    for (int count : adaptive) EXPECT_EQ(count, 4);
    // Every sub-step's increment, as the step lines show it, stays at or above the minimum.
    std::istringstream lines(log);
    std::string line;
    int stepLines = 0;
    while (std::getline(lines, line)) {
        double increment = 0.0, a = 0.0, b = 0.0;
        // A step line: increment, elapsed, elapsed; its first field is a real.
        if (line.substr(0, line.find('\t')).find('E') == std::string::npos) continue;
        if (ScanText(line.c_str(), "%lf %lf %lf", &increment, &a, &b) != 3) continue;
        ++stepLines;
        EXPECT_GE(increment, 25.0 - 1e-9) << line;
    }
    EXPECT_GT(stepLines, 0);

    DataFileModel fixed = m;
    fixed.adaptive = 0;
    ASSERT_TRUE(Run(fixed, "fixed")) << log;
    const std::vector<int> counts = LoggedIterations(folder.Read("fixed.qncnv"));
    ASSERT_FALSE(counts.empty());
    for (int count : counts) EXPECT_EQ(count, 3);
}

// A head given by a boundary function of time takes the function's value at the elapsed time of the step
// being solved, from the first iteration of the first step on: the boundary set-up sees the step's
// counters before it evaluates the function.
TEST_F(TransientRunTest, HeadFromABoundaryFunctionFollowsTheStepsElapsedTime) {
    DataFileModel m = SaturatedStrip(4);
    m.boundaryFunctions.push_back({"Rising head", {{0.0, 1.1}, {100.0, 1.2}, {200.0, 1.4}, {300.0, 1.7}}});
    for (int n : {1, 2}) m.Node(n).hydraulicFunction = 1;  // the held left end
    m.steps = {{100.0, 100.0, 1}, {100.0, 200.0, 1}, {100.0, 300.0, 1}};
    ASSERT_TRUE(Run(m, "function")) << log;
    const double expected[] = {1.2, 1.4, 1.7};
    for (int step = 1; step <= 3; ++step) {
        char name[32];
        std::snprintf(name, sizeof name, "function.qh%02d", step);
        const std::vector<double> heads = HeadsOf(folder.Read(name));
        ASSERT_GE(heads.size(), 2u) << name;
        for (std::size_t i : {std::size_t{0}, std::size_t{1}})
            EXPECT_NEAR(heads[i], expected[step - 1], 1e-9) << name;
    }
}

// A saved step whose file cannot be made (a folder stands in its place) stops the run with that file's
// message once the next step is solved, or at the end of the run: the step's files before it and every
// earlier step's are written whole, and no later file of any step is made.
TEST_F(TransientRunTest, AFileOfASavedStepThatCannotBeMadeStopsTheRun) {
    DataFileModel m = SaturatedStrip(4);
    m.steps = {{100.0, 100.0, 1}, {100.0, 200.0, 1}, {100.0, 300.0, 1}, {100.0, 400.0, 1}};
    ASSERT_TRUE(Run(m, "whole")) << log;
    const char* const stems[] = {".qh", ".qcf", ".QEF", ".qv", ".qf", ".qm"};  // in the order written
    auto unstamped = [this](const std::string& name) {
        std::vector<std::string> kept;
        for (const std::string& line : Lines(name))
            if (line.find("DATESTAMP") == std::string::npos && line.find("TIMESTAMP") == std::string::npos)
                kept.push_back(line);
        return kept;
    };
    const struct {
        const char* model;
        int step;
        int stem;     // the file that cannot be made
        int message;  // its message
    } cases[] = {{"middle", 2, 3, kCannotOpenVelocityFileMessage},
                 {"last", 4, 0, kCannotOpenHeadFileMessage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const std::string model = c.model;
        auto name = [&model, &stems](int step, int stem) {
            return model + stems[stem] + "0" + std::to_string(step);
        };
        ASSERT_EQ(::mkdir(folder.File(name(c.step, c.stem)).c_str(), 0755), 0);
        folder.Write(model + ".qnd", DataFileText(m));
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        EXPECT_NE(RunDataFileHeadless(folder.File(model + ".qnd"), bridge), 1);
        ASSERT_EQ(Shown().size(), 1u) << lines.str();
        EXPECT_TRUE(IsMessage(Shown()[0], c.message)) << Shown()[0];
        sink->Clear();
        for (int step = 1; step <= 4; ++step)
            for (int stem = 0; stem < 6; ++stem) {
                const std::string file = name(step, stem), whole = "whole" + file.substr(model.size());
                if (step < c.step || (step == c.step && stem < c.stem)) {
                    EXPECT_EQ(unstamped(file), unstamped(whole)) << file;
                } else if (step > c.step || stem > c.stem) {
                    EXPECT_FALSE(Has(file)) << file;
                }
            }
        // The run stopped at the latest once the step after the failed one was solved.
        int lastLogged = 0;
        for (const std::string& line : Lines(model + ".qncnv")) {
            int step = 0;
            double elapsed = 0.0;
            if (std::sscanf(line.c_str(), "%d %lf", &step, &elapsed) == 2)
                lastLogged = std::max(lastLogged, step);
        }
        EXPECT_GE(lastLogged, c.step);
        EXPECT_LE(lastLogged, std::min(c.step + 1, 4));
    }
}
