#pragma once
// The results core under test: a fresh results model with the results program's string table and a
// recording message sink for each test, problems solved by the real solver (Pellora2 as a batch run),
// and the result files read again here, independently of the readers, to compare with.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/PageSettings.h"
#include "framework/TempFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "resources/StringResources.h"
#include "results/OpenResults.h"
#include "results/ResultsModel.h"
#include "results/TimeSteps.h"
#include "solver/DataFileText.h"
#include "support/LinkTestFolder.h"

namespace pellora::test {

// Solves the data file `name` in `folder` with Pellora2 as a batch run; true when it wrote its results.
inline bool SolveWithPellora2(const TempFolder& folder, const std::string& name) {
    ScopedLinkFolder link;  // the run's refresh broadcast reaches no other test's endpoints
    const std::string command = "cd '" + folder.Path() + "' && QT_QPA_PLATFORM=offscreen '" +
                                std::string(PELLORA2_DIR) + "/Pellora2' '" + name + "' 0 0 /s /x 2>'" +
                                folder.File("stderr.txt") + "'";
    const int status = std::system(command.c_str());
    return status == 0;
}

// The lines of a text file without their line ends.
inline std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The numbers of a line, read with strtod from its first number on after `skipWords` words.
inline std::vector<double> Numbers(const std::string& line, int skipWords = 0) {
    std::istringstream in(line);
    std::string word;
    for (int k = 0; k < skipWords; ++k) in >> word;
    std::vector<double> values;
    while (in >> word) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end == word.c_str()) break;
        values.push_back(v);
    }
    return values;
}

// The rows of numbers between the `table`-th rule line (from 1) and the next rule or the end.
inline std::vector<std::vector<double>> TableRows(const std::string& path, int table, int skipWords = 0) {
    std::vector<std::vector<double>> rows;
    int rules = 0;
    for (const std::string& line : FileLines(path)) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line[first] == '=') {
            ++rules;
            continue;
        }
        if (rules != table) continue;
        std::vector<double> values = Numbers(line, skipWords);
        if (!values.empty()) rows.push_back(values);
    }
    return rows;
}

// The elapsed time on the step line of a result file.
inline double StepLineTime(const std::string& path) {
    const std::vector<std::string> lines = FileLines(path);
    return lines.size() >= 5 ? Numbers(lines[4]).at(1) : -1.0;
}

// A float the model holds against the value a file wrote (float rounding of the file's digits).
inline void ExpectStored(double stored, double written, const std::string& what) {
    EXPECT_NEAR(stored, written, 1e-6 * std::fabs(written) + 1e-30) << what;
}

// The messages among `texts` besides the note that a problem without a page file gets a page of its
// own.
inline std::vector<std::string> ComplaintsAmong(const std::vector<std::string>& texts) {
    std::vector<std::string> complaints;
    for (const std::string& text : texts)
        if (text.rfind("Cannot read DEFINE QN2 file.", 0) != 0) complaints.push_back(text);
    return complaints;
}

class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallContourStrings();
        sink_ = std::make_shared<pellora::RecordingMessageSink>();
        scopedSink_ = std::make_unique<pellora::ScopedMessageSink>(sink_);
        pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
        ResultsModel& m = TheResultsModel();
        ASSERT_NE(ResetResultsModel(m.allocated ? 1 : 0, 0), 0);
        m.analysisKind = kSteadyStateKind;
        m.geometry = kTwoDimensionalGeometry;
        m.unitWeight = 9.807f;
    }
    void TearDown() override { FreeResultsModel(); }

public:
    pellora::RecordingMessageSink& Sink() { return *sink_; }
    std::vector<std::string> Shown() const { return sink_->Texts(); }
    // The messages other than the note that a problem without a page file gets a page of its own.
    std::vector<std::string> Complaints() const { return ComplaintsAmong(sink_->Texts()); }

    // Reads the steps of `path`, chooses `entries` of the available ones (all when empty) and opens the
    // problem. The result of OpenResults, or 0 when a step before it failed.
    int OpenProblem(const std::string& path, std::vector<std::string> entries = {}) {
        ResultsModel& m = TheResultsModel();
        m.dataFilePath = path;
        if (!ReadTimeStepList()) return 0;
        std::vector<std::string> available;
        if (!ListAvailableSteps(available)) return 0;
        if (entries.empty()) entries = available;
        if (!BuildResultSteps(entries)) return 0;
        return OpenResults();
    }

protected:
    TempFolder folder;

private:
    std::shared_ptr<pellora::RecordingMessageSink> sink_;
    std::unique_ptr<pellora::ScopedMessageSink> scopedSink_;
};

// The 2 x 2 mesh of square elements 1 m wide over 0 <= x, y <= 2 under a head field that falls linearly
// from 10 m at x = 0 to 8 m at x = 2 (heads held on both sides), saturated everywhere, with the
// temperature falling from 20 to 10 degrees the same way. Uniform conductivity 1e-5 m/s and a water
// content of 0.4 that does not change with pressure (no storage), so that a transient run holds the
// same field at every step: q = K i = 1e-5 m/s in +x everywhere.
struct LinearFieldModel {
    static constexpr double ks = 1e-5, thetaS = 0.4, headLeft = 10.0, headRight = 8.0, width = 2.0;
    static constexpr double temperatureLeft = 20.0, temperatureRight = 10.0;
    static double Head(double x) { return headLeft + (headRight - headLeft) * x / width; }

    static DataFileModel Build(bool transient) {
        DataFileModel m;
        m.title = transient ? "Linear field, transient" : "Linear field";
        m.comments = "Heads held at 10 m and 8 m on the sides of a 2 x 2 mesh";
        m.maxIterations = 50;
        m.tolerance = 1e-8;
        m.materials.push_back({1, 1, 1, 1});
        m.conductivity.push_back({"Constant K", {{-1000.0, ks}, {-100.0, ks}, {0.0, ks}}, ks, 0.0});
        m.waterContent.push_back(
            {"Constant water content", {{-1000.0, thetaS}, {-100.0, thetaS}, {0.0, thetaS}}, thetaS, 0.0});
        m.thermalConductivity.push_back({"Thermal K", {}, 1.5, 0.0});
        m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 2; ++i) {
                const int n = m.AddNode(i, j);
                DataFileNode& node = m.Node(n);
                if (i == 0 || i == 2) {
                    node.hydraulicType = 1;
                    node.hydraulicValue = Head(i);
                    node.thermalType = 1;
                    node.thermalValue = i == 0 ? temperatureLeft : temperatureRight;
                }
                node.thermalInitial = 1;
                node.initialTemperature = temperatureLeft + (temperatureRight - temperatureLeft) * i / width;
                if (j == 2) node.coverCode = 99;  // the ground surface
                if (j == 1) node.coverCode = 1;   // the base of cover layer 1
            }
        // Counter-clockwise from the upper right corner, as the elements of the data file go.
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const int n = 3 * j + i + 1;
                m.AddElement({n + 4, n + 3, n, n + 1}, 1, 4);
            }
        m.fluxSections.push_back({{{1.0, -0.1, 1.0, 2.1}}});
        if (transient) {
            m.analysisType = 2;
            m.steps = {{3600.0, 3600.0, 1}, {3600.0, 7200.0, 0}, {3600.0, 10800.0, 1}};
            m.startStep = 1;
        }
        return m;
    }
};

// The fixtures solved once for the test program: a folder of their own holding each data file and its
// result files, from which each test copies what it reads.
class SolvedFixtures {
public:
    static SolvedFixtures& Instance() {
        static SolvedFixtures fixtures;
        return fixtures;
    }
    // The folder holding `name` solved; empty when the solver failed.
    std::string Solve(const std::string& name, const std::string& text) {
        auto found = solved_.find(name);
        if (found != solved_.end()) return found->second;
        folder_.Write(name, text);
        const bool ok = SolveWithPellora2(folder_, name);
        if (!ok) ADD_FAILURE() << name << " did not solve: " << folder_.Read("stderr.txt");
        return solved_[name] = ok ? folder_.Path() : std::string();
    }
    // Copies every file of `name`'s problem (the data file's title, any extension) into `target`.
    void CopyProblem(const std::string& name, const TempFolder& target) const {
        const std::string title = name.substr(0, name.rfind('.'));
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            const std::string file = entry.path().filename().string();
            if (file.rfind(title + ".", 0) == 0) std::filesystem::copy_file(entry.path(), target.File(file));
        }
    }

private:
    TempFolder folder_;
    std::map<std::string, std::string> solved_;
};

// The steady and the transient linear-field problems, solved, copied into `target`; their data files.
inline std::string LinearFieldProblem(const TempFolder& target, bool transient) {
    const std::string name = transient ? "linear-transient.qnd" : "linear-steady.qnd";
    if (SolvedFixtures::Instance().Solve(name, DataFileText(LinearFieldModel::Build(transient))).empty())
        return std::string();
    SolvedFixtures::Instance().CopyProblem(name, target);
    return target.File(name);
}

}  // namespace pellora::test
