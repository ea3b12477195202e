// A run restarted at a saved step of its own carries on where the uninterrupted run was at that step:
// the heads, the cumulative volumes of the nodes, the flux sections, the cover layer and the water
// balance come back from the saved files, and every later step's files agree with the uninterrupted
// run's.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "framework/FileExists.h"
#include "framework/TextScan.h"
#include "solver/BalanceFiles.h"
#include "solver/DataFileText.h"
#include "solver/ExampleModels.h"
#include "solver/FluxSections.h"
#include "solver/HeadlessRun.h"
#include "solver/RestartTables.h"
#include "solver/RunMessages.h"
#include "solver/RunTestSupport.h"
#include "solver/SolverMessages.h"

using namespace pellora::test;

namespace {

constexpr int kSteps = 5;
constexpr const char* kResultStems[] = {".qh", ".qv", ".qm", ".qf", ".qcf", ".QEF"};

// A column of silty sand 1 m wide and 2 m high draining from zero pressure to a water table held
// 0.5 m above its base, and through a seepage face just above the table, while water soaks in at its
// top and heat flows up from its base. The upper 0.5 m is a cover layer; one flux section cuts the
// column below it and one inside it.
DataFileModel Column() {
    DataFileModel m;
    m.title = "Draining column";
    m.comments = "Restarted at a saved step";
    m.analysisType = 2;
    m.startStep = 1;
    m.maxIterations = 60;
    m.tolerance = 1e-8;
    AddSiltySand(m);
    const int rows = 8;
    for (int j = 0; j <= rows; ++j) {
        const double y = 2.0 * j / rows;
        const int left = m.AddNode(0.0, y), right = m.AddNode(1.0, y);
        for (int n : {left, right}) {
            DataFileNode& node = m.Node(n);
            if (j == 0) {
                node.hydraulicType = 1;
                node.hydraulicValue = 0.5;
                node.thermalType = 1;
                node.thermalValue = 12.0;
            }
            if (j == rows) {
                node.hydraulicType = 2;
                node.hydraulicValue = 2e-7;
                node.thermalType = 1;
                node.thermalValue = 4.0;
            }
            if (j == 6) node.coverCode = 1;
        }
        if (j == 1) {
            // A possible seepage face just above the water table.
            DataFileNode& side = m.Node(right);
            side.hydraulicType = 2;
            side.review = 1;
        }
        if (j > 0) {
            const int element = m.AddElement({right, left, left - 2, right - 2});
            if (j > 6) m.elements[static_cast<std::size_t>(element - 1)].coverLayer = 1;
        }
    }
    m.fluxSections.push_back({{{-0.1, 0.9, 1.1, 0.9}}});
    m.fluxSections.push_back({{{-0.1, 1.6, 1.1, 1.6}}});
    double elapsed = 0.0, increment = 1000.0;
    for (int step = 1; step <= kSteps; ++step, increment *= 2.0) {
        elapsed += increment;
        m.steps.push_back({increment, elapsed, 1});
    }
    return m;
}

std::vector<std::string> FileLines(const TempFolder& where, const std::string& name) {
    std::istringstream in(where.Read(name));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

bool Number(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size();
}

std::string StepName(const char* stem, int step) {
    char name[32];
    std::snprintf(name, sizeof name, "column%s%02d", stem, step);
    return name;
}

// A printed number: its value, and the size of one unit of its last digit (0 for an integer, which
// must be equal).
struct Printed {
    double value = 0.0;
    double unit = 0.0;
};

bool ReadPrinted(const std::string& word, Printed& printed) {
    if (!Number(word, printed.value)) return false;
    const std::size_t dot = word.find('.');
    if (dot == std::string::npos) {
        printed.unit = 0.0;
        return true;
    }
    const std::size_t e = word.find_first_of("Ee");
    const int digits = static_cast<int>((e == std::string::npos ? word.size() : e) - dot - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(word.c_str() + e + 1);
    printed.unit = std::pow(10.0, exponent - digits);
    return true;
}

// The kind of the number in column `column` of a row of `words` words of a result file: numbers of one
// kind are measured against the largest of them in the file. A velocity component is one of all the
// velocities of the velocity file (liquid, vapour and total), a gradient component one of the
// gradients; the water-balance totals are one kind (the balance is their sum); any other column is its
// own kind.
int KindOf(const std::string& stem, std::size_t words, std::size_t column) {
    int group = static_cast<int>(column);
    if (stem == ".qv" && words == 10) group = column < 2 ? group : column < 8 ? 100 : 101;
    if (stem == ".QEF" && words == 7) group = 100;
    return static_cast<int>(words) * 1000 + group;
}

// Compares two result files of one step, line by line and word by word. Words that are no numbers are
// the same; numbers agree within two units of their last printed digit, or within 1e-5 of the largest
// number of their kind in the file. The restarted run starts from the saved state rounded to the files'
// seven digits: quantities that are small differences of larger ones (a velocity across the flow, the
// balance error) carry that rounding as a larger change of their own.
void ExpectSameResults(const std::string& stem, const std::string& name, const std::vector<std::string>& expected,
                       const std::vector<std::string>& actual) {
    ASSERT_EQ(expected.size(), actual.size()) << name;
    std::map<int, double> largest;
    for (const std::string& line : expected) {
        const std::vector<std::string> words = Words(line);
        for (std::size_t k = 0; k < words.size(); ++k) {
            Printed p;
            if (!ReadPrinted(words[k], p)) continue;
            double& scale = largest[KindOf(stem, words.size(), k)];
            scale = std::max(scale, std::fabs(p.value));
        }
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> a = Words(expected[i]), b = Words(actual[i]);
        ASSERT_EQ(a.size(), b.size()) << name << " line " << i + 1 << ": " << actual[i];
        for (std::size_t k = 0; k < a.size(); ++k) {
            Printed pa, pb;
            if (!ReadPrinted(a[k], pa) || !ReadPrinted(b[k], pb)) {
                EXPECT_EQ(a[k], b[k]) << name << " line " << i + 1;
                continue;
            }
            const double tolerance =
                std::max(2.0 * std::max(pa.unit, pb.unit), 1e-5 * largest[KindOf(stem, a.size(), k)]);
            EXPECT_LE(std::fabs(pa.value - pb.value), tolerance)
                << name << " line " << i + 1 << " word " << k + 1 << ": " << a[k] << " uninterrupted, " << b[k]
                << " restarted";
        }
    }
}

// The rows of a convergence log: step, elapsed time, iterations, residual, reviews.
struct LogRow {
    int step = 0;
    double elapsed = 0.0;
    std::string text;
};

std::vector<LogRow> LogRows(const std::vector<std::string>& lines) {
    std::vector<LogRow> rows;
    for (const std::string& line : lines) {
        LogRow row;
        int iterations = 0, reviews = 0;
        double residual = 0.0;
        if (ScanText(line.c_str(), "%d %lf %d %lf %d", &row.step, &row.elapsed, &iterations, &residual, &reviews) ==
            5) {
            row.text = line;
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

class RestartRunTest : public SolverRunTest {
protected:
    TempFolder restartFolder;

    // Runs the model; false when the run failed.
    bool Run(const TempFolder& where, const DataFileModel& model) {
        return RunDataFile(where, "column.qnd", DataFileText(model));
    }

    // Runs the column uninterrupted, then again from step 3 in the restart folder, which holds what the
    // first run had written when it had saved step 2 (the water-balance files keep the upper-case names
    // the run gives them), with or without its convergence log, its data file naming that step of itself
    // or naming no initial conditions at all. Checks that the files of the steps before stay as they
    // were and that every later step's files agree with the uninterrupted run's.
    void RunAndRestartAtStepThree(bool withLog, bool namesItself = true) {
        const DataFileModel model = Column();
        ASSERT_TRUE(Run(folder, model)) << log;
        std::vector<std::string> earlier = {"column.qhin"};
        for (int step = 1; step <= 2; ++step)
            for (const char* stem : kResultStems) earlier.push_back(StepName(stem, step));
        for (const std::string& name : earlier) restartFolder.Write(name, folder.Read(name));
        if (withLog) restartFolder.Write("column.qncnv", folder.Read("column.qncnv"));
        DataFileModel restart = model;
        restart.startStep = 3;
        if (namesItself) {
            restart.earlierRun = restartFolder.File("column.qnd");
            restart.earlierStep = 2;
        }
        ASSERT_TRUE(Run(restartFolder, restart)) << log;
        EXPECT_NE(log.find("adjusted to H"), std::string::npos) << "the seepage face stays shut";

        for (const std::string& name : earlier) EXPECT_EQ(restartFolder.Read(name), folder.Read(name)) << name;
        for (int step = 3; step <= kSteps; ++step)
            for (const char* stem : kResultStems) {
                const std::string name = StepName(stem, step);
                ASSERT_TRUE(FileExists(restartFolder.File(name))) << name;
                ExpectSameResults(stem, name, FileLines(folder, name), FileLines(restartFolder, name));
            }
    }
};

TEST_F(RestartRunTest, RestartAtAStepAgreesWithTheUninterruptedRun) {
    ASSERT_NO_FATAL_FAILURE(RunAndRestartAtStepThree(true));

    // The log was cut before step 3 and continued under its one heading: the rows of the steps before
    // are the earlier run's, and every step follows once, as in the uninterrupted run.
    const std::vector<std::string> continued = FileLines(restartFolder, "column.qncnv");
    const std::vector<std::string> whole = FileLines(folder, "column.qncnv");
    EXPECT_EQ(std::count(continued.begin(), continued.end(), "Convergence information."), 1);
    ASSERT_GE(continued.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(continued.begin(), continued.begin() + 10),
              std::vector<std::string>(whole.begin(), whole.begin() + 10));
    const std::vector<LogRow> rows = LogRows(continued), uninterrupted = LogRows(whole);
    ASSERT_EQ(rows.size(), uninterrupted.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].step, uninterrupted[i].step);
        EXPECT_EQ(rows[i].elapsed, uninterrupted[i].elapsed);
        if (rows[i].step < 3) {
            EXPECT_EQ(rows[i].text, uninterrupted[i].text);
        }
    }
    EXPECT_EQ(rows.back().step, kSteps);
}

// Without the earlier log the restart starts a log of its own, with its heading, from step 3.
TEST_F(RestartRunTest, RestartWithoutTheEarlierLogStartsItsOwn) {
    ASSERT_NO_FATAL_FAILURE(RunAndRestartAtStepThree(false));
    const std::vector<std::string> own = FileLines(restartFolder, "column.qncnv");
    const std::vector<std::string> whole = FileLines(folder, "column.qncnv");
    ASSERT_GE(own.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(own.begin(), own.begin() + 10),
              std::vector<std::string>(whole.begin(), whole.begin() + 10));
    std::vector<LogRow> expected = LogRows(whole);
    expected.erase(std::remove_if(expected.begin(), expected.end(), [](const LogRow& row) { return row.step < 3; }),
                   expected.end());
    const std::vector<LogRow> rows = LogRows(own);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].step, expected[i].step);
        EXPECT_EQ(rows[i].elapsed, expected[i].elapsed);
    }
}

// A data file that starts at a later step and names no initial conditions (as the definition program
// writes a restart of the model from its own saved steps) carries on from the run's own step before.
TEST_F(RestartRunTest, RestartNamingNoInitialConditionsCarriesOnFromItsOwnStep) {
    ASSERT_NO_FATAL_FAILURE(RunAndRestartAtStepThree(true, false));
}

// Without the heads of its own step before, such a restart is refused before it writes anything, rather
// than started again from the data file's initial conditions.
TEST_F(RestartRunTest, RestartNamingNoInitialConditionsWithoutItsStepBeforeIsRefused) {
    const DataFileModel model = Column();
    ASSERT_TRUE(Run(folder, model)) << log;
    DataFileModel restart = model;
    restart.startStep = 3;
    const std::string text = DataFileText(restart);
    struct Case {
        const char* name;
        int savedSteps;       // the steps whose files the folder holds
        const char* leftOut;  // a file of those it lacks
    } cases[] = {
        {"step 2 not saved", 1, ""},
        {"step 2 saved without its head file", 2, "column.qh02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder where;
        std::vector<std::string> kept = {"column.qhin", "column.qncnv"};
        for (int step = 1; step <= c.savedSteps; ++step)
            for (const char* stem : kResultStems)
                if (StepName(stem, step) != c.leftOut) kept.push_back(StepName(stem, step));
        for (const std::string& name : kept) where.Write(name, folder.Read(name));
        where.Write("column.qnd", text);
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        EXPECT_EQ(RunDataFileHeadless(where.File("column.qnd"), bridge), 0);
        const std::vector<std::string> shown = Shown();
        sink->Clear();
        EXPECT_EQ(shown.size(), 1u);
        const std::string first = shown.empty() ? "(nothing shown)" : shown[0];
        EXPECT_TRUE(IsMessage(first, kDefaultInitialFilesMissingMessage)) << first;
        for (const std::string& name : kept) EXPECT_EQ(where.Read(name), folder.Read(name)) << name;
        for (const char* stem : kResultStems)
            EXPECT_FALSE(FileExists(where.File(StepName(stem, 3)))) << StepName(stem, 3);
        EXPECT_FALSE(FileExists(where.File("column.lkv")));
    }
}

// The flux file shows a section's cumulative volume in the direction of the step's flow; a restart
// takes it up with its own sign, also after the flow through the section has turned.
class FluxVolumeRestartTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        ASSERT_EQ(LoadCopy("transient_climate.qnd"), 1);
        AllocateNodalTables();
        ASSERT_EQ(Store().fluxResults.Count(), 1u);
        Store().currentStep = 2;
    }

    // Writes the step's three companions with one crossing of `flow` and the cumulative `volume`.
    void WriteStep(double flow, double volume) {
        FluxSectionResult& section = Store().fluxResults[0];
        section.crossingCount = 1;
        section.crossings[0] = FluxSectionCrossing{};
        section.crossings[0].element = 1;
        section.crossings[0].flow = flow;
        section.flow = flow;
        section.storage = section.gravity = 0.0;
        section.cumulativeVolume = volume;
        ASSERT_EQ(WriteFluxFile(), 1);
        ASSERT_EQ(WriteWaterBalanceFile(), 1);
        ASSERT_EQ(WriteCoverFluxFile(), 1);
        section.cumulativeVolume = 0.0;
    }

    // The summary row's cumulative volume as written.
    std::string WrittenVolume() {
        const std::vector<std::string> lines = Lines("model.qf02");
        return lines.size() > 9 ? lines[9].substr(lines[9].size() - 11) : std::string();
    }
};

TEST_F(FluxVolumeRestartTest, CumulativeVolumeComesBackWithItsSign) {
    const struct {
        double flow, volume;
        const char* written;
    } cases[] = {
        {-3e-6, -1.25, "+1.2500E+00"},  // the usual case shows a size
        {2e-6, 0.25, "+2.5000E-01"},
        {-3e-6, 0.5, "-5.0000E-01"},  // the flow has turned against the volume so far
        {2e-6, -0.75, "-7.5000E-01"},
        {0.0, -0.5, "-5.0000E-01"},
        {-3e-6, 0.0, "+0.0000E+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("flow " + std::to_string(c.flow) + ", volume " + std::to_string(c.volume));
        WriteStep(c.flow, c.volume);
        EXPECT_EQ(WrittenVolume(), c.written);
        ASSERT_EQ(ReadRestartTables(folder.File("model.qh02")), 1);
        EXPECT_EQ(Store().fluxResults[0].cumulativeVolume, c.volume);
        EXPECT_TRUE(Shown().empty());
    }
}

// Crossings whose flows nearly cancel, so that the rows as written (five digits) sum to another direction
// than the section's exact total, or to none.
TEST_F(FluxVolumeRestartTest, VolumeKeepsItsSignWhenTheCrossingsNearlyCancel) {
    const struct {
        double first, second, volume;
    } cases[] = {
        {1.00001e-6, -1.00004e-6, -0.5},  // the exact total is negative, the rows sum to 0
        {1.00001e-6, -1.00004e-6, 0.5},
        {1.00004e-6, -1.00001e-6, -0.5},  // positive, the rows sum to 0
        {1.00006e-6, -1.00004e-6, 0.75},  // positive, the rows sum to +1E-10
        {-1.00006e-6, 1.00004e-6, 0.75},  // negative, the rows sum to -1E-10
    };
    FluxSectionResult& section = Store().fluxResults[0];
    FluxSectionCrossing* own = section.crossings;
    FluxSectionCrossing two[2]{};
    for (const auto& c : cases) {
        SCOPED_TRACE("flows " + std::to_string(c.first) + " and " + std::to_string(c.second) + ", volume " +
                     std::to_string(c.volume));
        two[0].element = 1;
        two[0].flow = c.first;
        two[1].element = 2;
        two[1].flow = c.second;
        section.crossings = two;
        section.crossingCount = 2;
        section.flow = c.first + c.second;
        section.storage = section.gravity = 0.0;
        section.cumulativeVolume = c.volume;
        ASSERT_EQ(WriteFluxFile(), 1);
        ASSERT_EQ(WriteWaterBalanceFile(), 1);
        ASSERT_EQ(WriteCoverFluxFile(), 1);
        section.crossings = own;
        section.crossingCount = 0;
        section.cumulativeVolume = 0.0;
        ASSERT_EQ(ReadRestartTables(folder.File("model.qh02")), 1);
        EXPECT_EQ(section.cumulativeVolume, c.volume);
        EXPECT_TRUE(Shown().empty());
    }
}

TEST_F(FluxVolumeRestartTest, CrossingRowOfASectionTheModelLacksIsRefused) {
    WriteStep(-3e-6, -1.25);
    folder.Write("model.qf02", folder.Read("model.qf02") + "   2        1     -1.0000E-06   -1.0000E-06   +0.0000E+00   +0.0000E+00 \r\n");
    EXPECT_EQ(ReadRestartTables(folder.File("model.qh02")), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsMessage(Shown()[0], kMeshDiffersMessage)) << Shown()[0];
}
