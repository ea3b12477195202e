// SOLVE and CONTOUR with the real solver and results program, started offscreen from the PATH.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/wait.h>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/PeerProgramsTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

class DefineLinkTest : public DefinePeerProgramsTest {
protected:
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempFolder folder_;
};

TEST_F(DefineLinkTest, SolveSavesTheModelAndTheSolverSolvesTheSavedFile) {
    InstallDefineFileChoosers({[] { return std::string(PELLORA_EXAMPLES) + "/unsaturated-column.qnd"; },
                               [this] { return folder_.File("column.qnd"); }});
    DefineOnCmdMsg(ID_FILE_OPEN);
    ASSERT_FALSE(Model().dataFilePath.empty());
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().dataFilePath, folder_.File("column.qnd"));
    const std::set<std::string> before = Files();
    LaunchFlags().autoStartSolve = 1;
    LaunchFlags().autoExitSolve = 1;
    sink_->Clear();
    sink_->Answer(pellora::IDYES);  // sorting may renumber: the sorted model is saved first
    DefineOnCmdMsg(ID_TOOLS_SOLVE);
    EXPECT_EQ(Model().modified, 0);
    EXPECT_TRUE(ProcessEventsUntil([] { return SolveProxy().IsLinked(); }, 20000))
        << "the solver announces itself";
    EXPECT_TRUE(ProcessEventsUntil([] { return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM); }, 60000));
    const std::set<std::string> after = Files();
    EXPECT_GT(after.size(), before.size()) << "the solver wrote its results beside the saved file";
    for (const std::string& text : sink_->Texts())
        EXPECT_EQ(text.rfind("Save current changes: ", 0), 0u) << text;
    LaunchFlags() = flags_;
}

// SOLVE while the solver it started still runs starts no second one: the running solver is brought
// forward, and solves the model again only when it is to start solving by itself.
TEST_F(DefineLinkTest, SolveWithTheSolverRunningReSolvesOnlyWithAutomaticStart) {
    InstallDefineFileChoosers({[] { return std::string(PELLORA_EXAMPLES) + "/unsaturated-column.qnd"; },
                               [this] { return folder_.File("column.qnd"); }});
    DefineOnCmdMsg(ID_FILE_OPEN);
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().dataFilePath, folder_.File("column.qnd"));
    LaunchFlags().autoStartSolve = 0;
    LaunchFlags().autoExitSolve = 1;  // exits once a run has ended, not before
    sink_->Answer(pellora::IDYES);
    DefineOnCmdMsg(ID_TOOLS_SOLVE);
    ASSERT_TRUE(ProcessEventsUntil([] { return SolveProxy().IsLinked(); }, 20000));
    const pellora::LinkEndpointId solver = SolveProxy().Peer();
    const std::set<std::string> saved = Files();
    ProcessEventsUntil([] { return false; }, 1000);
    EXPECT_EQ(Files(), saved) << "without automatic start the solver waits to be asked";
    EXPECT_TRUE(IsPeerProgramRunning(IDS_SOLVER_PROGRAM));

    sink_->Clear();
    DefineOnCmdMsg(ID_TOOLS_SOLVE);  // brought forward only
    ProcessEventsUntil([] { return false; }, 1000);
    EXPECT_EQ(Files(), saved);
    EXPECT_EQ(SolveProxy().Peer(), solver);

    LaunchFlags().autoStartSolve = 1;
    DefineOnCmdMsg(ID_TOOLS_SOLVE);  // brought forward and asked to solve again
    EXPECT_TRUE(sink_->Texts().empty()) << "the saved model is solved as it is";
    ASSERT_TRUE(ProcessEventsUntil([] { return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM); }, 60000))
        << "the running solver solved and ended";
    EXPECT_EQ(SolveProxy().Peer(), solver) << "no second solver announced itself";
    EXPECT_GT(Files().size(), saved.size()) << "the results lie beside the data file";
}

}  // namespace

// The whole round: an example opened and saved, SOLVE solving it, SOLVE again on the solved model
// asking nothing, and CONTOUR opening the results, which the results program reloads on request.
TEST_F(DefineLinkTest, SolveThenContourOpensTheResultsOfTheSolvedModel) {
    InstallDefineFileChoosers({[] { return std::string(PELLORA_EXAMPLES) + "/draining-column.qnd"; },
                               [this] { return folder_.File("draining.qnd"); }});
    DefineOnCmdMsg(ID_FILE_OPEN);
    ASSERT_FALSE(Model().dataFilePath.empty());
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().dataFilePath, folder_.File("draining.qnd"));
    const std::set<std::string> saved = Files();
    LaunchFlags().autoStartSolve = 1;
    LaunchFlags().autoExitSolve = 1;
    sink_->Answer(pellora::IDYES);
    std::set<std::string> results;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sink_->Clear();
        // The second round solves again from nothing: the first round's results are removed.
        for (const std::string& name : results) std::filesystem::remove(folder_.File(name));
        DefineOnCmdMsg(ID_TOOLS_SOLVE);
        EXPECT_EQ(Model().modified, 0);
        if (round == 1) {
            EXPECT_TRUE(sink_->Texts().empty()) << "a sorted, saved model is solved as it is";
        }
        ASSERT_TRUE(ProcessEventsUntil([] { return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM); }, 60000));
        if (round == 0) {
            for (const std::string& name : Files())
                if (saved.count(name) == 0) results.insert(name);
            ASSERT_FALSE(results.empty()) << "the results lie beside the data file";
        }
    }
    for (const std::string& name : results)
        EXPECT_TRUE(std::filesystem::exists(folder_.File(name)))
            << name << ": the solver started without a question and wrote the results again";

    DefineOnCmdMsg(ID_TOOLS_CONTOUR);
    EXPECT_TRUE(sink_->Texts().empty());
    ASSERT_TRUE(ProcessEventsUntil([] { return ContourProxy().IsLinked(); }, 20000))
        << "the results program announces itself";
    EXPECT_TRUE(IsPeerProgramRunning(IDS_CONTOUR_PROGRAM));
    EXPECT_EQ(ContourProxy().NotifySaved(), 3) << "the results program reloads the problem and its results";

    // The results program's own start-up on the file CONTOUR hands over (the launched program shows
    // nothing to another process) opens the solved steps on every node of the model.
    const std::string report = folder_.File("shown.txt");
    const std::string command = "cd '" + folder_.Path() + "' && XDG_CONFIG_HOME='" + folder_.File("config") +
                                "' QT_QPA_PLATFORM=offscreen timeout -s KILL 60 '" + RESULTS_WINDOW_PROBE +
                                "' '" + Model().dataFilePath + "' '" + report + "' 2>'" +
                                folder_.File("probe.txt") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder_.Read("probe.txt");
    int steps = 0, nodes = 0, used = 0;
    std::ifstream shown(report);
    for (std::string line; std::getline(shown, line);) {
        if (line.rfind("steps ", 0) == 0) steps = std::stoi(line.substr(6));
        if (line.rfind("node ", 0) == 0) ++nodes;
    }
    for (const DefineNode& node : Model().nodes) used += node.number != 0;
    EXPECT_GT(steps, 0);
    EXPECT_EQ(nodes, used);
    LaunchFlags() = flags_;
}
