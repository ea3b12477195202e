// A transient run that takes the elements whose nodes did not move since its last assembly as they
// were writes the same files, to the last byte, as one that evaluates every element in every iteration:
// through adaptive trials that go back to the step's start, ponding the review switches, temperatures
// held or free, a climate surface with snow and roots, the iterative solve, and from step to step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "solver/DryLoamModels.h"
#include "solver/ExampleModels.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

// Every file of a folder but the data file, by name; the lines that carry the date or time of the run
// are left out.
std::map<std::string, std::string> RunFiles(const TempFolder& where, const std::string& dataFile) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(where.Path())) {
        const std::string name = entry.path().filename().string();
        if (name == dataFile || !entry.is_regular_file()) continue;
        std::istringstream in(where.Read(name));
        std::string kept, line;
        while (std::getline(in, line))
            if (line.find("DATESTAMP") == std::string::npos && line.find("TIMESTAMP") == std::string::npos)
                kept += line + '\n';
        files[name] = kept;
    }
    return files;
}

DataFileModel EveryStepSaved(DataFileModel m) {
    for (auto& step : m.steps) step.save = 1;
    return m;
}

// The cover's first months of climate, snow and grass, saved at each month's end.
DataFileModel CoverSpring() {
    DataFileModel m = SoilCoverYearModel();
    m.steps.resize(90);
    return m;
}

// Rain on the section's top beyond its own ponded strip, more than the loam takes in: the review turns
// its nodes into ponded ones.
DataFileModel Rained(DataFileModel m) {
    double top = 0.0;
    for (const DataFileNode& node : m.nodes) top = std::max(top, node.y);
    for (DataFileNode& node : m.nodes)
        if (node.y == top && node.hydraulicType == 0) {
            node.hydraulicType = 2;
            node.hydraulicValue = 2e-5;
            node.review = 1;
        }
    return m;
}

// The section with its temperatures free between a held top and base.
DataFileModel Warmed(DataFileModel m) {
    double top = 0.0, base = 1e9;
    for (const DataFileNode& node : m.nodes) {
        top = std::max(top, node.y);
        base = std::min(base, node.y);
    }
    for (DataFileNode& node : m.nodes)
        if (node.y != top && node.y != base) node.thermalType = 0;
    return m;
}

DataFileModel Adaptive(DataFileModel m) {
    m.adaptive = 1;
    m.adaptiveMethod = 1;
    m.maxChangePercent = 5.0;
    m.minimumIncrement = 1.0;
    return m;
}

struct ReuseCase {
    const char* name;
    DataFileModel model;
    bool reuses;  // some elements are unchanged between iterations
};

class ElementReuseTest : public SolverRunTest {
protected:
    void TearDown() override {
        SolverRun().reuseUnchangedElements = true;
        SolverRunTest::TearDown();
    }

    // Runs `model` in `where` with or without reuse; returns the elements the run reused.
    long Run(const TempFolder& where, const ReuseCase& c, bool reuse) {
        SolverRun().reuseUnchangedElements = reuse;
        SolverRun().reusedElements = 0;
        EXPECT_TRUE(RunDataFile(where, std::string(c.name) + ".qnd", DataFileText(c.model))) << c.name << log;
        return SolverRun().reusedElements;
    }

    // Runs the dry-loam section of `side` nodes a side over `steps` steps, the last one saved, with reuse;
    // gives the elements it reused and its iterations (the rows of its log).
    std::pair<long, int> RunSection(int side, bool iterative, int steps) {
        const ReuseCase c{"section", DryLoamSection(side, iterative, steps), true};
        const TempFolder where;
        const long reused = Run(where, c, true);
        std::istringstream in(log);
        int iterations = 0;
        for (std::string line; std::getline(in, line);) {
            int step = 0, review = 0, iteration = 0;
            double change = 0.0;
            if (std::sscanf(line.c_str(), "%d %d %d %lf", &step, &review, &iteration, &change) == 4)
                ++iterations;
        }
        EXPECT_GT(iterations, 2 * steps);
        return {reused, iterations};
    }
};

}  // namespace

TEST_F(ElementReuseTest, RunsWriteTheSameFilesAsRunsThatEvaluateEveryElement) {
    const ReuseCase cases[] = {
        {"direct", EveryStepSaved(DryLoamSection(9, false, 30)), true},
        {"iterative", EveryStepSaved(DryLoamSection(9, true, 30)), true},
        {"adaptive", EveryStepSaved(Adaptive(DryLoamSection(17, false, 4, 60.0))), true},
        {"rained", EveryStepSaved(Rained(DryLoamSection(17, false, 6, 60.0))), true},
        // Saved at the end only: the elements are kept from one step to the next as well.
        {"direct-end", DryLoamSection(9, false, 30), true},
        {"iterative-end", DryLoamSection(9, true, 30), true},
        {"warmed-end", Warmed(DryLoamSection(9, false, 30)), true},
        {"adaptive-end", Adaptive(DryLoamSection(17, false, 4, 60.0)), true},
        {"rained-end", Rained(DryLoamSection(17, false, 6, 60.0)), true},
        // The iterative solve keeps its matrix and sums again only the rows the changed elements reach.
        {"warmed-iterative-end", Warmed(DryLoamSection(9, true, 30)), true},
        {"adaptive-iterative-end", Adaptive(DryLoamSection(17, true, 4, 60.0)), true},
        {"rained-iterative", EveryStepSaved(Rained(DryLoamSection(17, true, 6, 60.0))), true},
        {"warmed", EveryStepSaved(Warmed(DryLoamSection(9, false, 30))), true},
        {"cover", CoverSpring(), false},
        {"draining", DrainingColumnModel(), false},
    };
    for (const ReuseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder reusing, evaluating;
        const long reused = Run(reusing, c, true);
        EXPECT_EQ(Run(evaluating, c, false), 0);
        if (c.reuses) {
            EXPECT_GT(reused, 0);
        }
        const auto expected = RunFiles(evaluating, std::string(c.name) + ".qnd");
        const auto actual = RunFiles(reusing, std::string(c.name) + ".qnd");
        ASSERT_GE(expected.size(), 3u);
        ASSERT_EQ(actual.size(), expected.size());
        for (const auto& [name, bytes] : expected) {
            const auto found = actual.find(name);
            ASSERT_NE(found, actual.end()) << name;
            EXPECT_TRUE(found->second == bytes) << name << " differs";
        }
    }
}

// The iterative solve leaves a noise of a few units in the last place on pressures it had no need to
// move. The nodes below the front keep their heads to the last bit all the same, so that after each
// step's first iteration the elements of the section's lower half, far below the front, are all taken
// as they were.
TEST_F(ElementReuseTest, TheIterativeSolveLeavesTheSoilBelowTheFrontAsItWas) {
    constexpr int kSide = 17, kSteps = 3;
    const auto [reused, iterations] = RunSection(kSide, true, kSteps);
    const long lowerHalf = (kSide - 1) * (kSide - 1) / 2;
    EXPECT_GE(reused, (iterations - kSteps) * lowerHalf) << iterations << " iterations";
}

// A step starts from the state the last one ended in, so the elements far below the front are taken
// as they were in the first iterations of later steps too: more than all elements in every iteration
// but the steps' first could give.
TEST_F(ElementReuseTest, ElementsAreTakenFromOneStepToTheNext) {
    constexpr int kSide = 17, kSteps = 4;
    const auto [reused, iterations] = RunSection(kSide, false, kSteps);
    const long elements = (kSide - 1) * (kSide - 1);
    EXPECT_GT(reused, (iterations - kSteps) * elements) << iterations << " iterations";
}
