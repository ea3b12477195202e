// What a run's start refuses and what it holds: values no soil and no run can have, a model another
// program is solving, and an archive that another program replaced while the run had it open. Every
// refusal names what it refuses and comes before the run deletes or writes anything.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/ZipFile.h"
#include "platform/core/NamedLock.h"
#include "solver/DataFileText.h"
#include "solver/HeadlessRun.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"
#include "solver/SolverMessages.h"
#include "support/DataFileColumns.h"

using namespace pellora::test;

namespace {

// The saturated strip over `steps` steps of 100 s, every one saved.
DataFileModel Strip(int steps) {
    DataFileModel m = SaturatedStrip(4);
    m.tolerance = 1e-6;
    for (int n = 1; n <= steps; ++n) m.steps.push_back({100.0, 100.0 * n, 1});
    return m;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points TMPDIR, and so the shared archive directories of this process and of the programs it starts, at
// a folder of the test for as long as it lives.
class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const std::string& folder) {
        std::filesystem::create_directories(folder);
        if (const char* old = std::getenv("TMPDIR")) previous_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTmpdir() {
        if (previous_)
            ::setenv("TMPDIR", previous_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    ScopedTmpdir(const ScopedTmpdir&) = delete;
    ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;

private:
    std::optional<std::string> previous_;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

class RunStartTest : public SolverRunTest {
protected:
    // Starts a run of `text` as a batch run does; its result. A run that did start is stopped after some
    // thousands of lines: some of these models once ran for ever.
    int Start(const std::string& file, const std::string& text) {
        folder.Write(file, text);
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        int count = 0;
        bridge.onLine = [&count](int, const std::string&) {
            if (++count == 5000) SetComputing(false);
        };
        return RunDataFileHeadless(folder.File(file), bridge);
    }
    std::string FixtureText(const std::string& name) {
        std::ifstream in(SolverFixture(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(RunStartTest, ValuesNoSoilOrRunCanHaveAreRefusedBeforeAnythingIsDeleted) {
    const std::string steady = FixtureText("steady_two_quads.qnd");
    DataFileModel adaptive = Strip(2);
    adaptive.adaptive = 1;
    adaptive.maxChangePercent = 10.0;
    adaptive.adaptiveMethod = 1;
    const std::string transient = DataFileText(adaptive);
    const std::string fixedSteps = DataFileText(Strip(2));
    DataFileModel noSolids = Strip(2);
    noSolids.groundFreezing = 1;
    noSolids.waterContent[0].points = {{-100.0, 0.998}, {-50.0, 0.999}, {0.0, 1.0}};
    noSolids.waterContent[0].saturatedValue = 1.0;
    noSolids.waterContent[0].compressibility = 0.0;
    DataFileModel pastTheEnd = Strip(2);
    pastTheEnd.startStep = 3;
    // Steps that could only ever be reached in sub-steps lost to rounding.
    DataFileModel absurd = adaptive;
    absurd.minimumIncrement = 1e-300;
    absurd.maxChangePercent = 1e-10;
    // Head boundaries drier than the iterations hold a pressure at: two thirds of the 1e6 kPa maximum
    // suction, a pressure head of -67 977 m. The iterations held such a boundary wetter than given, and the
    // water balance was off by 8e4 m3 in a column holding 0.4 m3.
    auto withHeads = [](double pressureHead, bool fromFunction) {
        DataFileModel m = Strip(2);
        if (fromFunction)
            m.boundaryFunctions.push_back({"Drying head", {{0.0, 1.0}, {100.0, pressureHead}, {200.0, 1.0}}});
        for (DataFileNode& n : m.nodes) {
            if (n.hydraulicType != 1) continue;
            if (fromFunction)
                n.hydraulicFunction = 1;
            else
                n.hydraulicValue = n.y + pressureHead;
        }
        return m;
    };
    struct Case {
        const char* name;
        std::string text;
        int message;
        const char* shows;  // the material, function or step, and the value
    };
    const std::string ratio = "     1     1     1     1     1  +1.0000e+00";
    const Case cases[] = {
        {"unit weight of water 0", Replaced(steady, "+9.8070e+00", "+0.0000e+00"), kUnitWeightOfWaterMessage,
         "water is 0;"},
        {"negative unit weight of water", Replaced(steady, "+9.8070e+00", "-9.8070e+00"),
         kUnitWeightOfWaterMessage, "water is -9.807;"},
        {"no iteration at all", Replaced(steady, "    50  +1.0000e-03", "     0  +1.0000e-03"),
         kMaximumIterationsMessage, "iterations is 0;"},
        {"conductivity ratio 0", Replaced(steady, ratio, "     1     1     1     1     1  +0.0000e+00"),
         kConductivityRatioMessage, "Material 1 has a conductivity ratio of 0;"},
        {"negative conductivity ratio",
         Replaced(steady, ratio, "     1     1     1     1     1  -2.0000e+00"), kConductivityRatioMessage,
         "Material 1 has a conductivity ratio of -2;"},
        {"saturated conductivity 0",
         Replaced(steady, "  +0.0000e+00  +1.0000e-05", "  +0.0000e+00  +0.0000e+00"),
         kConductivityValueMessage,
         "Material 1 has a hydraulic conductivity of 0 in Conductivity Function 1"},
        {"negative conductivity",
         Replaced(steady, "  -1.0000e+01  +1.0000e-06", "  -1.0000e+01  -1.0000e-06"),
         kConductivityValueMessage, "Material 1 has a hydraulic conductivity of -1e-06"},
        {"water content above 1",
         Replaced(steady, "  -1.0000e+01  +3.5000e-01", "  -1.0000e+01  +1.3500e+00"),
         kWaterContentValueMessage,
         "Material 1 has a water content of 1.35 in Vol. Water Content Function 1"},
        {"negative water content",
         Replaced(steady, "  -1.0000e+02  +2.0000e-01", "  -1.0000e+02  -2.0000e-01"),
         kWaterContentValueMessage, "Material 1 has a water content of -0.2"},
        {"saturated water content above 1",
         Replaced(steady, "+4.0000e-01  +1.0000e-03", "+1.4000e+00  +1.0000e-03"), kWaterContentValueMessage,
         "Material 1 has a water content of 1.4"},
        {"no solids to hold the ice of a freezing run", DataFileText(noSolids), kFreezingWithoutSolidsMessage,
         "Material 1 has a saturated water content of 1 in Vol. Water Content Function 1; with ground "
         "freezing"},
        {"adaptive steps down to 0", Replaced(transient, "+1.0000e-02\r\n", "+0.0000e+00\r\n"),
         kMinimumIncrementMessage, "stepping is 0;"},
        {"adaptive steps down to less than 0", Replaced(transient, "+1.0000e-02\r\n", "-1.0000e+00\r\n"),
         kMinimumIncrementMessage, "stepping is -1;"},
        {"adaptive steps too small to reach the end", DataFileText(absurd), kMinimumIncrementTooSmallMessage,
         "stepping is 1e-300; the run's end at an elapsed time of 200 lies"},
        {"adaptive steps just too small to reach the end",
         Replaced(transient, "+1.0000e-02\r\n", "+1.9000e-10\r\n"), kMinimumIncrementTooSmallMessage,
         "It must be at least 2e-10."},
        {"a step of no time",
         Replaced(fixedSteps, "     2  +1.0000e+02  +2.0000e+02", "     2  +0.0000e+00  +2.0000e+02"),
         kTimeIncrementMessage, "Time step 2 has an increment of 0;"},
        {"a step back in time", Replaced(fixedSteps, "     1  +1.0000e+02", "     1  -1.0000e+02"),
         kTimeIncrementMessage, "Time step 1 has an increment of -100;"},
        {"adaptive step ending before the step before it",
         Replaced(transient, "     2  +1.0000e+02  +2.0000e+02", "     2  +1.0000e+02  +5.0000e+01"),
         kStepOutOfTimeOrderMessage,
         "Time step 2 ends at an elapsed time of 50; with adaptive time stepping it must end after 100,"},
        {"adaptive step ending with the step before it",
         Replaced(transient, "     2  +1.0000e+02  +2.0000e+02", "     2  +1.0000e+02  +1.0000e+02"),
         kStepOutOfTimeOrderMessage,
         "Time step 2 ends at an elapsed time of 100; with adaptive time stepping it must end after 100,"},
        {"no time step", DataFileText(Strip(0)), kNoStepToSolveMessage,
         "defines 0 time step(s) and the run would start at step 1."},
        {"a start after the last step", DataFileText(pastTheEnd), kNoStepToSolveMessage,
         "defines 2 time step(s) and the run would start at step 3."},
        {"adaptive first step ending at the start",
         Replaced(transient, "     1  +1.0000e+02  +1.0000e+02", "     1  +1.0000e+02  +0.0000e+00"),
         kStepOutOfTimeOrderMessage,
         "Time step 1 ends at an elapsed time of 0; with adaptive time stepping it must end after 0,"},
        {"a head boundary past the driest pressure", DataFileText(withHeads(-7.0e4, false)),
         kHeadBoundaryTooDryMessage,
         "a pressure of -686490; a transient run holds no pressure below -666660"},
        {"a boundary function's driest head past it", DataFileText(withHeads(-7.0e4, true)),
         kHeadBoundaryTooDryMessage, "has a head boundary of -70000,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->Clear();
        folder.Write("model.qh01", "a step of the last run\r\n");
        folder.Write("model.qncnv", "the last run's log\r\n");
        EXPECT_EQ(Start("model.qnd", c.text), 0);
        const std::vector<std::string> shown = Shown();
        EXPECT_EQ(shown.size(), 1u);
        const std::string first = shown.empty() ? "(nothing shown)" : shown[0];
        EXPECT_TRUE(IsMessage(first, c.message)) << first;
        EXPECT_NE(first.find(c.shows), std::string::npos) << first;
        EXPECT_EQ(folder.Read("model.qh01"), "a step of the last run\r\n");
        EXPECT_EQ(folder.Read("model.qncnv"), "the last run's log\r\n");
        EXPECT_FALSE(std::filesystem::exists(folder.File("model.qhin")));
        EXPECT_FALSE(std::filesystem::exists(folder.File("model.lkv")));
    }
    // The models these come from run, and so does a head boundary just short of the driest pressure.
    for (const std::string& text : {transient, DataFileText(withHeads(-6.79e4, false))}) {
        sink->Clear();
        EXPECT_EQ(Start("model.qnd", text), 1);
        EXPECT_TRUE(Shown().empty()) << Shown().front();
    }
}

// A transient run that names an earlier run takes that run's heads node by node: the earlier run must be
// of this mesh, node for node and element for element, not only of as many nodes, or its heads land on
// other nodes. Another mesh is refused before anything is written.
TEST_F(RunStartTest, EarlierRunOfAnotherMeshIsRefusedBeforeAnythingIsWritten) {
    ASSERT_EQ(Start("earlier.qnd", DataFileText(Strip(2))), 1);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    const std::string earlierHeads = folder.Read("earlier.qh02");
    auto fromEarlier = [this](DataFileModel m) {
        m.startStep = 1;
        m.earlierRun = folder.File("earlier.qnd");
        m.earlierStep = 2;
        return DataFileText(m);
    };
    DataFileModel renumbered = Strip(2);
    const int count = static_cast<int>(renumbered.nodes.size());
    std::reverse(renumbered.nodes.begin(), renumbered.nodes.end());
    for (DataFileElement& element : renumbered.elements)
        for (int& node : element.nodes)
            if (node != 0) node = count + 1 - node;
    DataFileModel shifted = Strip(2);
    for (DataFileNode& node : shifted.nodes) {
        node.y += 10.0;
        if (node.hydraulicType == 1) node.hydraulicValue += 10.0;
    }
    DataFileModel nudged = Strip(2);
    nudged.Node(7).y += 0.001;
    DataFileModel longer = Strip(2);
    const int bottom = longer.AddNode(1.25, 0.0), top = longer.AddNode(1.25, 0.1);
    longer.AddElement({top, top - 2, bottom - 2, bottom});
    DataFileModel turned = Strip(2);
    std::rotate(turned.elements[1].nodes, turned.elements[1].nodes + 1, turned.elements[1].nodes + 4);
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"nodes numbered from the other end", fromEarlier(renumbered),
         LoadProgramString(kDifferentCoordinatesMessage) + "1"},
        {"every node 10 m higher", fromEarlier(shifted),
         LoadProgramString(kDifferentCoordinatesMessage) + "1"},
        {"node 7 1 mm higher", fromEarlier(nudged), LoadProgramString(kDifferentCoordinatesMessage) + "7"},
        {"one station more", fromEarlier(longer), LoadProgramString(kDifferentNodeCountMessage)},
        {"element 2 listed from another corner", fromEarlier(turned),
         LoadProgramString(kDifferentCornerNodesMessage) + "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->Clear();
        folder.Write("model.qh01", "a step of the last run\r\n");
        EXPECT_EQ(Start("model.qnd", c.text), 0);
        const std::vector<std::string> shown = Shown();
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.empty() ? "(nothing shown)" : shown[0], c.shown);
        EXPECT_EQ(folder.Read("model.qh01"), "a step of the last run\r\n");
        EXPECT_FALSE(std::filesystem::exists(folder.File("model.qhin")));
        EXPECT_FALSE(std::filesystem::exists(folder.File("model.lkv")));
        EXPECT_EQ(folder.Read("earlier.qh02"), earlierHeads);
    }
    // The same mesh under another title and with other conditions runs.
    DataFileModel same = Strip(2);
    same.title = "The strip again";
    same.Node(1).hydraulicValue += 0.5;
    sink->Clear();
    EXPECT_EQ(Start("model.qnd", fromEarlier(same)), 1);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// A step whose sub-steps no longer bring its end nearer (here its end was moved to an elapsed time of
// 1e30 s after the run's start had checked it: sub-steps of at most 100 s never get there) ends the run
// with a message after a bounded number of sub-steps, instead of logging sub-steps for ever.
TEST_F(RunStartTest, RunWhoseSubStepsNoLongerMoveItsTimeEndsWithAMessage) {
    DataFileModel adaptive = Strip(2);
    adaptive.adaptive = 1;
    adaptive.maxChangePercent = 10.0;
    adaptive.adaptiveMethod = 1;
    folder.Write("model.qnd", DataFileText(adaptive));
    std::ostringstream lines;
    CHeadlessRunBridge bridge(lines);
    int count = 0;
    bool moved = false;
    bridge.onLine = [&](int command, const std::string&) {
        if (command == kAppendStepLineCommand && !moved) SolverStore().timeSteps[1].elapsedTime = 1e30;
        moved = moved || command == kAppendStepLineCommand;
        if (++count == 200000) SetComputing(false);
    };
    EXPECT_EQ(RunDataFileHeadless(folder.File("model.qnd"), bridge), 0);
    EXPECT_LT(count, 200000) << "stopped by the test";
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(IsMessage(shown[0], kNoProgressMessage)) << shown[0];
    EXPECT_NE(shown[0].find("Time step 2 made no progress: its last 1000 sub-steps moved the elapsed time "
                            "only from 100 to "),
              std::string::npos)
        << shown[0];
    EXPECT_TRUE(std::filesystem::exists(folder.File("model.qh01"))) << "the steps before are kept";
    EXPECT_FALSE(std::filesystem::exists(folder.File("model.lkv")));
}

// The run's files are written back at its end; when another program has replaced the archive meanwhile,
// they are kept aside in the temporary folder instead, the user is told that another program replaced it
// and where the run's files are, and the run is not a success for a batch run.
TEST_F(RunStartTest, ArchiveReplacedDuringARunKeepsTheRunsFilesAside) {
    const std::string tmp = folder.File("tmp");
    ScopedTmpdir scopedTmpdir(tmp);
    TempFolder members;
    members.Write("column.qnd", DataFileText(Strip(2)));
    members.Write("other.qnd", "somebody else's model\r\n");
    std::string error;
    ASSERT_TRUE(MVX::zipfile::WriteArchive(folder.File("column.qnz"), members.Path(), {"column.qnd"}, error));
    ASSERT_TRUE(MVX::zipfile::WriteArchive(folder.File("other.qnz"), members.Path(), {"other.qnd"}, error));

    std::ostringstream lines;
    CHeadlessRunBridge bridge(lines);
    bool replaced = false;
    bridge.onLine = [&](int command, const std::string&) {
        if (command != kAppendStepLineCommand || replaced) return;
        replaced = true;
        std::filesystem::rename(folder.File("other.qnz"), folder.File("column.qnz"));
    };
    const std::string bytes = folder.Read("other.qnz");
    EXPECT_EQ(RunDataFileHeadless(folder.File("column.qnd"), bridge), 1);
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(SolverRun().archiveUpdateFailed) << "a batch run ends with a failure";
    CloseAllArchives();
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(IsMessage(shown[0], kArchiveAccessMessage)) << shown[0];
    EXPECT_NE(shown[1].find("was replaced by another program"), std::string::npos) << shown[1];
    sink->Clear();

    std::string kept;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp))
        if (entry.path().filename() == "column.qh02") kept = entry.path().parent_path().string();
    ASSERT_FALSE(kept.empty()) << "the run's results are kept";
    EXPECT_NE(kept.find(".unsaved-"), std::string::npos) << kept;
    EXPECT_NE(shown[1].find(kept), std::string::npos) << shown[1];
    TempFolder after;
    ASSERT_TRUE(MVX::zipfile::ExtractAll(folder.File("column.qnz"), after.Path(), error)) << error;
    EXPECT_EQ(after.Read("other.qnd"), "somebody else's model\r\n") << "the replacement is left as it is";
}

// Two solvers on one model: the second (a real Pellora2, started while the first run is between its
// steps) is refused before it deletes or truncates anything, and the first ends with all its steps; a
// lock file left by a solver that was killed never stands in the way. Loose and inside a project archive.
TEST_F(RunStartTest, SecondSolverOfARunningModelIsRefusedAndTheFirstKeepsEveryStep) {
    ScopedTmpdir scopedTmpdir(folder.File("tmp"));
    const std::string model = DataFileText(Strip(3));
    auto solveInSecondProgram = [&](const std::string& dataFile) {
        const std::string command = "cd '" + folder.Path() +
                                    "' && QT_QPA_PLATFORM=offscreen timeout -s KILL 60 '" +
                                    std::string(PELLORA2_DIR) + "/Pellora2' '" + dataFile +
                                    "' 0 0 /s /x 2>'" + folder.File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    for (bool archived : {false, true}) {
        SCOPED_TRACE(archived ? "in a project archive" : "loose");
        const std::string title = archived ? "column" : "loose";
        if (archived) {
            TempFolder members;
            members.Write("column.qnd", model);
            std::string error;
            ASSERT_TRUE(
                MVX::zipfile::WriteArchive(folder.File("column.qnz"), members.Path(), {"column.qnd"}, error));
        } else {
            folder.Write("loose.qnd", model);
        }
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        int second = -2;
        bridge.onLine = [&](int command, const std::string&) {
            if (command == kAppendStepLineCommand && second == -2)
                second = solveInSecondProgram(title + ".qnd");
        };
        EXPECT_EQ(RunDataFileHeadless(folder.File(title + ".qnd"), bridge), 1) << lines.str();
        EXPECT_EQ(second, 1) << folder.Read("stderr.txt");
        EXPECT_NE(folder.Read("stderr.txt").find("is being solved by another program"), std::string::npos)
            << folder.Read("stderr.txt");
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        CloseAllArchives();

        std::string where = folder.Path();
        TempFolder extracted;
        if (archived) {
            std::string error;
            ASSERT_TRUE(MVX::zipfile::ExtractAll(folder.File("column.qnz"), extracted.Path(), error))
                << error;
            where = extracted.Path();
        }
        for (const char* step : {".qh01", ".qh02", ".qh03"})
            EXPECT_TRUE(std::filesystem::exists(where + "/" + title + step)) << step;
        const std::string log = ReadText(where + "/" + title + ".qncnv");
        for (const char* row : {"\n       1 ", "\n       2 ", "\n       3 "})
            EXPECT_NE(log.find(row), std::string::npos) << "the log keeps step" << row << log;
        EXPECT_FALSE(std::filesystem::exists(where + "/" + title + ".lkv"));
    }

    // A solver killed during its run leaves its lock file behind, unlocked.
    pid_t child = fork();
    if (child == 0) {
        pellora::FileMutex lock(folder.File("loose.lkv"));
        if (!lock.TryLock()) _exit(2);
        ::pause();
        _exit(0);
    }
    while (!std::filesystem::exists(folder.File("loose.lkv"))) ::usleep(1000);
    ::usleep(50000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(solveInSecondProgram("loose.qnd"), 0) << folder.Read("stderr.txt");
}
