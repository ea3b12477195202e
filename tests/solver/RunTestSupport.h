#pragma once
// The solver store loaded from a fixture, with the run's result base in the test's own folder and the
// run's work tables allocated, for the tests of the result files, the convergence log and the run.

#include <sstream>
#include <string>
#include <vector>

#include "numerics/properties/SoilModel.h"
#include "solver/AnalysisStart.h"
#include "solver/HeadlessRun.h"
#include "solver/InitialConditions.h"
#include "solver/MaterialFunctions.h"
#include "solver/StoreTestSupport.h"

namespace pellora::test {

class SolverRunTest : public SolverStoreTest {
protected:
    // Writes `text` as the data file `file` in `where` (the test's folder unless given) and solves it as a
    // batch run does. Every message box the run shows fails the test (and is cleared); the run's lines are
    // left in `log`. True when the run succeeded.
    bool RunDataFile(const std::string& file, const std::string& text) {
        return RunDataFile(folder, file, text);
    }
    bool RunDataFile(const TempFolder& where, const std::string& file, const std::string& text) {
        where.Write(file, text);
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        const int result = RunDataFileHeadless(where.File(file), bridge);
        for (const std::string& shown : Shown()) ADD_FAILURE() << shown;
        sink->Clear();
        log = lines.str();
        return result == 1;
    }
    std::string log;

    // Reads the data file into the store and prepares it as a run's start does, without the thread.
    void PrepareRun(const std::string& path) {
        ASSERT_EQ(Load(path), 1);
        ASSERT_EQ(AllocateRunWorkTables(), 1);
        ASSERT_EQ(PrepareMaterialFunctions(), 1);
        ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::None), 1);
        CurrentSoilModel()->RunState() = SoilRunState{};
    }

    // Loads the fixture data file as a copy in the test's folder, so that the run's files land there.
    int LoadCopy(const std::string& fixture, const std::string& name = "model.qnd") {
        std::ifstream in(SolverFixture(fixture), std::ios::binary);
        folder.Write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        const int loaded = Load(folder.File(name));
        Store().resultBase = folder.File(name.substr(0, name.rfind('.')));
        return loaded;
    }

    // The run's nodal tables, zero-filled.
    void AllocateNodalTables() {
        const std::size_t nodes = Store().nodes.Count();
        ASSERT_TRUE(AllocateSolverTable(Store().nodalFlux, 3 * nodes));
        ASSERT_TRUE(AllocateSolverTable(Store().coverFlux, nodes));
    }

    // The lines of a file written by the line writer (CR LF).
    std::vector<std::string> Lines(const std::string& name) const {
        std::string bytes = folder.Read(name);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(bytes.substr(start));
                break;
            }
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    static std::string Golden(const std::string& name) {
        std::ifstream in(std::string(PELLORA_FIXTURES) + "/solver/results/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Compares a written file with its golden file, naming the first line that differs.
    void ExpectGolden(const std::string& written, const std::string& golden) {
        const std::string actual = folder.Read(written);
        const std::string expected = Golden(golden);
        ASSERT_FALSE(expected.empty()) << "golden file missing: " << golden;
        if (actual == expected) return;
        std::vector<std::string> a = Lines(written);
        std::vector<std::string> e;
        for (std::size_t start = 0; start < expected.size();) {
            std::size_t end = expected.find("\r\n", start);
            e.push_back(expected.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? expected.size() : end + 2;
        }
        for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i)
            ASSERT_EQ(a[i], e[i]) << "line " << i + 1;
        ASSERT_EQ(a.size(), e.size()) << "line count";
        FAIL() << "the files differ in their line ends";
    }
};

}  // namespace pellora::test
