// The model-definition program's side of the link, driven against stand-ins for the solver and the
// results program that are started from the PATH like the real ones.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/DefProcessProxy.h"
#include "framework/DefineLinkHost.h"
#include "framework/DispatchLinkMessage.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/RegisteredMessage.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "resources/StringResources.h"
#include "support/LinkTestFolder.h"

using namespace pellora;
using pellora::test::ScopedLinkFolder;
using pellora::test::ServedEndpoint;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;

class TestHost : public DefineLinkHost {
public:
    std::string dataFile;
    std::vector<std::string> reloads;
    std::string CurrentDataFilePath() override { return dataFile; }
    bool ReloadSketchObjects(const std::string& path) override {
        reloads.push_back(path);
        return true;
    }
};

// A sink that can show no box at all.
class NoBoxSink : public MessageSink {
public:
    int shown = 0;
    int Show(const MessageBoxRequest&) override {
        ++shown;
        return 0;
    }
};

Lines ReadLines(const std::string& path) {
    Lines lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Lines Fields(const std::string& line) {
    Lines fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.push_back("");
    return fields;
}

// The log lines of what a stand-in received, without its start and exit lines.
Lines Received(const std::string& log) {
    Lines received;
    for (const std::string& line : ReadLines(log)) {
        if (line.rfind("send\t", 0) == 0 || line.rfind("post\t", 0) == 0 ||
            line.rfind("copydata\t", 0) == 0 || line.rfind("run\t", 0) == 0)
            received.push_back(line);
    }
    return received;
}

class ProgramLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        previousFlags_ = LaunchFlags();
        previousHost_ = InstallDefineLinkHost(host_);
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        ::setenv("PATH", (std::string(PELLORA_STANDIN_DIR) + ":" + oldPath_).c_str(), 1);
        ::unsetenv("PELLORA_STANDIN_ANSWERS");
        define_ = LinkEndpoint::Open([this](const LinkMessage& m) {
            return DispatchLinkMessage(define_->Id(), m.message, m.wParam, m.lParam);
        });
        ASSERT_TRUE(define_);
        // One endpoint stands for the main frame and the view.
        SetMainWindowOwner(define_->Id());
        SetViewWindowOwner(define_->Id());
        host_->dataFile = folder_.Path() + "/dam.qnd";
        SolveProxy().Link(0);
        ContourProxy().Link(0);
    }

    void TearDown() override {
        // Close what is still linked and wait until every stand-in has ended.
        sink_->Answer(IDNO);
        ContourProxy().NotifyClosed();
        SolveProxy().NotifyClosed();
        WaitFor(
            [] {
                return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM) &&
                       !IsPeerProgramRunning(IDS_CONTOUR_PROGRAM);
            },
            1500ms);
        EndStandIns();
        SolveProxy().Link(0);
        ContourProxy().Link(0);
        SetMainWindowOwner(0);
        SetViewWindowOwner(0);
        define_.reset();
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("PELLORA_STANDIN_LOG");
        ::unsetenv("PELLORA_STANDIN_ANSWERS");
        InstallDefineLinkHost(previousHost_);
        LaunchFlags() = previousFlags_;
    }

    // Ends the stand-ins that still run (one left hanging), only our own, by their id, and waits until
    // they have been reaped.
    void EndStandIns() {
        for (const std::string& log : {SolverLog(), ContourLog()}) {
            for (const std::string& line : ReadLines(log)) {
                Lines f = Fields(line);
                if (f.size() < 3 || f[0] != "start") continue;
                pid_t pid = std::atoi(f[2].c_str());
                std::error_code error;
                auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
                if (!error && exe.parent_path() == std::filesystem::path(PELLORA_STANDIN_DIR))
                    ::kill(pid, SIGKILL);
            }
        }
        WaitFor([] {
            return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM) && !IsPeerProgramRunning(IDS_CONTOUR_PROGRAM);
        });
    }

    std::string SolverLog() const { return folder_.Path() + "/solver.log"; }
    std::string ContourLog() const { return folder_.Path() + "/contour.log"; }

    void Settings(int autoStart, int autoExit) {
        LaunchFlags().autoStartSolve = autoStart;
        LaunchFlags().autoExitSolve = autoExit;
    }

    // Pumps the model-definition program's endpoint until `done` holds.
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        auto end = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() >= end) return false;
            define_->Pump(5ms);
        }
        return true;
    }

    // Starts a stand-in through LaunchPeerProgram and waits until it has linked itself.
    bool Launch(int programId, const std::string& answers = "") {
        bool solver = programId == IDS_SOLVER_PROGRAM;
        ::setenv("PELLORA_STANDIN_LOG", (solver ? SolverLog() : ContourLog()).c_str(), 1);
        ::setenv("PELLORA_STANDIN_ANSWERS", answers.c_str(), 1);
        if (!LaunchPeerProgram(programId, host_->dataFile)) return false;
        CDefProcessProxy& proxy = solver ? static_cast<CDefProcessProxy&>(SolveProxy()) : ContourProxy();
        return WaitFor([&] { return proxy.IsLinked(); });
    }

    // Waits until the log holds `count` lines of what the stand-in received.
    Lines WaitForReceived(const std::string& log, std::size_t count) {
        WaitFor([&] { return Received(log).size() >= count; });
        WaitFor([] { return false; }, 30ms);  // nothing more should follow
        return Received(log);
    }

    std::vector<Lines> StartLines(const std::string& log) {
        std::vector<Lines> starts;
        for (const std::string& line : ReadLines(log)) {
            if (line.rfind("start\t", 0) == 0) starts.push_back(Fields(line));
        }
        return starts;
    }

    ScopedLinkFolder folder_;
    std::shared_ptr<TestHost> host_ = std::make_shared<TestHost>();
    std::shared_ptr<RecordingMessageSink> sink_ = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink sinkScope_{sink_};
    std::unique_ptr<LinkEndpoint> define_;

private:
    PeerLaunchFlags previousFlags_{};
    std::shared_ptr<DefineLinkHost> previousHost_;
    std::string oldPath_;
};

const std::string kNewFile = "send\tA new file is opened.\t0";
const std::string kTestUnsaved = "send\tMessage to linked contour to test if file is not saved\t0";
const std::string kSaved = "send\tSignal that DEFINE has saved changes.\t0";

}  // namespace

TEST(PeerCommandLine, FollowsTheProgramAndTheSettings) {
    InstallDefineStrings();
    struct Case {
        std::string program, path;
        bool autoStart, autoExit;
        Lines expected;
    } cases[] = {
        {"Pellora2",
         "/home/ana/dam 1.qnd",
         true,
         true,
         {"Pellora2", "/home/ana/dam 1.qnd", "0", "4242", "/s", "/x"}},
        {"Pellora2", "/home/ana/dam.qnd", false, true, {"Pellora2", "/home/ana/dam.qnd", "0", "4242", "/x"}},
        {"Pellora2", "/home/ana/dam.qnd", true, false, {"Pellora2", "/home/ana/dam.qnd", "0", "4242", "/s"}},
        // An untitled model: an empty path, and no start switch.
        {"Pellora2", "", true, true, {"Pellora2", "", "0", "4242", "/x"}},
        // A path that carries its own quotes is not quoted again.
        {"Pellora2", "\"/a b/c.qnd\"", false, false, {"Pellora2", "/a b/c.qnd", "0", "4242"}},
        {"Pellora3", "/home/ana/dam.qnd", true, true, {"Pellora3", "/home/ana/dam.qnd", "4242"}},
        // Names are compared exactly.
        {"pellora2", "/d.qnd", true, true, {"pellora2", "/d.qnd"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeerCommandLine(c.program, c.path, 4242, c.autoStart, c.autoExit), c.expected)
            << c.program << " " << c.path;
    }
    EXPECT_EQ(LoadProgramString(IDS_SOLVER_PROGRAM), kSolverProgramName);
    EXPECT_EQ(LoadProgramString(IDS_CONTOUR_PROGRAM), kContourProgramName);
}

TEST(RegisteredMessage, RegistersItsTextOnFirstUse) {
    InstallStringTable(ParseStringTable("7001\tA test link message\n"));
    RegisteredMessage missing(7002);
    EXPECT_EQ(missing.Id(), 0u);
    RegisteredMessage present(7001);
    EXPECT_EQ(present.Id(), RegisterLinkMessage("A test link message"));
    InstallStringTable(ParseStringTable("7002\tAnother test link message\n"));
    EXPECT_EQ(missing.Id(), RegisterLinkMessage("Another test link message"));
    EXPECT_EQ(present.Id(), RegisterLinkMessage("A test link message"));  // kept for the life of the program
    EXPECT_EQ(RegisteredMessage::System(WM_COPYDATA).Id(), WM_COPYDATA);
}

TEST_F(ProgramLinkTest, SolverIsStartedWithItsCommandLineAndLinksItself) {
    Settings(1, 1);
    ASSERT_TRUE(Launch(IDS_SOLVER_PROGRAM));
    auto starts = StartLines(SolverLog());
    ASSERT_EQ(starts.size(), 1u);
    const Lines& start = starts[0];
    ASSERT_EQ(start.size(), 9u);
    EXPECT_EQ(SolveProxy().Peer(), std::atoll(start[3].c_str()));
    EXPECT_EQ(Lines(start.begin() + 4, start.end()),
              (Lines{host_->dataFile, "0", std::to_string(define_->Id()), "/s", "/x"}));
    EXPECT_TRUE(IsPeerProgramRunning(IDS_SOLVER_PROGRAM));
    EXPECT_FALSE(IsPeerProgramRunning(IDS_CONTOUR_PROGRAM));
    // With /s it solved at once; its news reached the launcher, which has no results program to tell.
    Lines received = WaitForReceived(SolverLog(), 1);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front(), "run\t" + host_->dataFile);
}

TEST_F(ProgramLinkTest, SecondLaunchBringsTheRunningSolverForwardAndAsksForAReSolve) {
    Settings(0, 0);
    ASSERT_TRUE(Launch(IDS_SOLVER_PROGRAM));
    EXPECT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));
    Lines received = WaitForReceived(SolverLog(), 1);
    EXPECT_EQ(received, (Lines{"post\traise\t0"}));

    Settings(1, 0);
    EXPECT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));
    received = WaitForReceived(SolverLog(), 5);
    std::string solver = std::to_string(SolveProxy().Peer());
    EXPECT_EQ(received, (Lines{"post\traise\t0", "post\traise\t0",
                               "post\tMessage sent from DEFINE to SOLVE to re-solve the problem\t0",
                               "run\t" + host_->dataFile,
                               "post\tPELLORA SOLVE-CONTOUR Problem Refresh Message\t" + solver}));
    EXPECT_EQ(StartLines(SolverLog()).size(), 1u);  // no second solver
}

TEST_F(ProgramLinkTest, AClosedSolverIsReapedAndTheNextLaunchStartsANewOne) {
    Settings(0, 0);
    ASSERT_TRUE(Launch(IDS_SOLVER_PROGRAM));
    pid_t first = std::atoi(StartLines(SolverLog())[0][2].c_str());
    SolveProxy().NotifyClosed();
    EXPECT_TRUE(SolveProxy().IsLinked());  // the post went through; the link ends with the next new peer
    ASSERT_TRUE(WaitFor([] { return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM); }));
    // Reaped, not left as a zombie (a zombie still takes signal 0).
    ASSERT_TRUE(WaitFor([&] { return ::kill(first, 0) != 0; }, 2000ms));
    EXPECT_EQ(errno, ESRCH);

    // "Application closed." to a solver that has gone cannot be posted: the proxy forgets it.
    SolveProxy().NotifyClosed();
    EXPECT_FALSE(SolveProxy().IsLinked());

    ASSERT_TRUE(Launch(IDS_SOLVER_PROGRAM));
    auto starts = StartLines(SolverLog());
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NE(starts[0][2], starts[1][2]);
    EXPECT_EQ(SolveProxy().Peer(), std::atoll(starts[1][3].c_str()));
}

TEST_F(ProgramLinkTest, AMissingProgramIsReported) {
    ::setenv("PATH", folder_.Path().c_str(), 1);
    EXPECT_FALSE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));
    EXPECT_FALSE(LaunchPeerProgram(IDS_CONTOUR_PROGRAM, host_->dataFile));
    EXPECT_EQ(sink_->Texts(), (Lines{"Cannot find Pellora2", "Cannot find Pellora3"}));
    EXPECT_EQ(sink_->Shown()[0].owner, define_->Id());
    EXPECT_FALSE(IsPeerProgramRunning(IDS_SOLVER_PROGRAM));
}

// The save and unsaved-change exchanges with a results program that answers 1 (it has unsaved
// changes) and 3 (saved and reloaded).
TEST_F(ProgramLinkTest, ResultsProgramWithUnsavedChangesIsAskedToSaveFirst) {
    ASSERT_TRUE(Launch(IDS_CONTOUR_PROGRAM,
                       "Message to linked contour to test if file is not saved=1|"
                       "Signal that DEFINE has saved changes.=3"));
    auto start = StartLines(ContourLog())[0];
    EXPECT_EQ(Lines(start.begin() + 4, start.end()), (Lines{host_->dataFile, std::to_string(define_->Id())}));

    // Save to the same file: the results program saves and reloads, and the sketch objects are re-read.
    EXPECT_EQ(ContourProxy().NotifySaved(), 3);
    EXPECT_EQ(host_->reloads, (Lines{host_->dataFile}));

    // Save As, and the user lets the results program save first.
    sink_->Answer(IDYES);
    ContourProxy().SendFilePath(define_->Id(), "/work/new name.qnd");
    ASSERT_EQ(sink_->Count(), 1u);
    MessageBoxRequest box = sink_->Shown()[0];
    EXPECT_EQ(box.text, "Unsaved changes made in CONTOUR. Save Changes?");
    EXPECT_EQ(box.caption, "PELLORA DEFINE");
    EXPECT_EQ(box.style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(box.owner, define_->Id());

    // Save As again, and the user declines: the path goes without a save.
    sink_->Answer(IDNO);
    ContourProxy().SendFilePath(define_->Id(), "/work/third.qnd");

    std::string sender = std::to_string(define_->Id());
    EXPECT_EQ(WaitForReceived(ContourLog(), 8),
              (Lines{kSaved, kTestUnsaved, kSaved, kNewFile, "copydata\t/work/new name.qnd\t" + sender,
                     kTestUnsaved, kNewFile, "copydata\t/work/third.qnd\t" + sender}));
    EXPECT_TRUE(ContourProxy().IsLinked());
    EXPECT_EQ(host_->reloads.size(), 1u);  // the answer to the save that followed Yes is not used
}

// The same exchanges with a results program that answers 2 (no unsaved changes) and 4 (it did not
// save or reload).
TEST_F(ProgramLinkTest, ResultsProgramThatDoesNotReloadKeepsTheSketchObjects) {
    ASSERT_TRUE(Launch(IDS_CONTOUR_PROGRAM, "Signal that DEFINE has saved changes.=4"));
    EXPECT_EQ(ContourProxy().NotifySaved(), 4);
    EXPECT_TRUE(host_->reloads.empty());

    ContourProxy().NotifyFileOpened();                            // File New
    ContourProxy().SendFilePath(define_->Id(), host_->dataFile);  // Open
    EXPECT_EQ(sink_->Count(), 0u);                                // nothing unsaved, nothing asked
    EXPECT_EQ(WaitForReceived(ContourLog(), 6),
              (Lines{kSaved, kTestUnsaved, kNewFile, kTestUnsaved, kNewFile,
                     "copydata\t" + host_->dataFile + "\t" + std::to_string(define_->Id())}));
}

TEST_F(ProgramLinkTest, ExitAsksAboutUnsavedResultsThenClosesThePeers) {
    Settings(0, 0);
    ASSERT_TRUE(Launch(IDS_CONTOUR_PROGRAM, "Message to linked contour to test if file is not saved=1"));
    ASSERT_TRUE(Launch(IDS_SOLVER_PROGRAM));
    // No box can be shown at all: the answer counts as Yes.
    auto noBox = std::make_shared<NoBoxSink>();
    {
        ScopedMessageSink scope(noBox);
        ContourProxy().NotifyClosed();
        SolveProxy().NotifyClosed();
    }
    EXPECT_EQ(noBox->shown, 2);  // with the view as owner, then without
    EXPECT_TRUE(WaitFor([] {
        return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM) && !IsPeerProgramRunning(IDS_CONTOUR_PROGRAM);
    }));
    EXPECT_EQ(Received(ContourLog()), (Lines{kTestUnsaved, kSaved, "post\tApplication closed.\t0"}));
    EXPECT_EQ(Received(SolverLog()), (Lines{"post\tApplication closed.\t0"}));
}

TEST_F(ProgramLinkTest, AnAnswerOtherThanUnderstoodEndsTheLink) {
    ASSERT_TRUE(Launch(IDS_CONTOUR_PROGRAM, "A new file is opened.=5"));
    LinkEndpointId peer = ContourProxy().Peer();
    EXPECT_EQ(ContourProxy().NotifyFileOpened(), 5);
    EXPECT_FALSE(ContourProxy().IsLinked());
    // Later saves do not tell it.
    EXPECT_EQ(ContourProxy().NotifySaved(), 0);
    ContourProxy().SendFilePath(define_->Id(), host_->dataFile);
    EXPECT_EQ(WaitForReceived(ContourLog(), 2), (Lines{kTestUnsaved, kNewFile}));
    PostLinkMessage(peer, RegisterLinkMessage("Application closed."), 0, 0);
}

// A results program that hangs in any of the sends does not hang the model-definition program: the
// send gives up after the time-out, the proxy forgets the peer and sends nothing more to it.
TEST_F(ProgramLinkTest, AHungPeerIsForgottenAfterTheTimeOut) {
    struct Case {
        std::string hangsOn;
        std::function<void()> operation;
        Lines received;
    } cases[] = {
        {"Message to linked contour to test if file is not saved",
         [&] { ContourProxy().SendFilePath(define_->Id(), "/work/other.qnd"); },
         {kTestUnsaved}},
        {"A new file is opened.",
         [&] { ContourProxy().SendFilePath(define_->Id(), "/work/other.qnd"); },
         {kTestUnsaved, kNewFile}},
        {"Signal that DEFINE has saved changes.",
         [&] { EXPECT_EQ(ContourProxy().NotifySaved(), 0); },
         {kSaved}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hangsOn);
        std::filesystem::remove(ContourLog());
        SetLinkSendTimeout(3000ms);
        ASSERT_TRUE(Launch(IDS_CONTOUR_PROGRAM, c.hangsOn + "=hang"));
        SetLinkSendTimeout(300ms);
        auto start = Clock::now();
        c.operation();
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_FALSE(ContourProxy().IsLinked());
        EXPECT_GE(elapsed, 300);
        EXPECT_LT(elapsed, 1500);  // one time-out, not one per send
        EXPECT_EQ(WaitForReceived(ContourLog(), c.received.size()), c.received);
        EXPECT_TRUE(host_->reloads.empty());
        // A second launch finds it still running: brought forward, which nothing can do while unlinked.
        EXPECT_TRUE(LaunchPeerProgram(IDS_CONTOUR_PROGRAM, host_->dataFile));
        EXPECT_EQ(StartLines(ContourLog()).size(), 1u);
        EndStandIns();
    }
}

// A finished run: the solver broadcasts the refresh and tells its launcher, which has the results
// program save, reload and reopen the current data file.
TEST_F(ProgramLinkTest, EndOfARunReachesTheResultsProgramThroughTheLauncher) {
    Settings(0, 0);
    ASSERT_TRUE(Launch(IDS_CONTOUR_PROGRAM));
    ASSERT_TRUE(Launch(IDS_SOLVER_PROGRAM));
    Settings(1, 0);
    ASSERT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));  // SOLVE again: re-solve

    std::string solver = std::to_string(SolveProxy().Peer());
    Lines received = WaitForReceived(ContourLog(), 5);
    EXPECT_EQ(received,
              (Lines{"post\tPELLORA SOLVE-CONTOUR Problem Refresh Message\t" + solver, kSaved, kTestUnsaved,
                     kNewFile, "copydata\t" + host_->dataFile + "\t" + std::to_string(define_->Id())}));
    EXPECT_EQ(host_->reloads, (Lines{host_->dataFile}));
}

// Proxies against in-process peers: the failure rules of each operation.
TEST_F(ProgramLinkTest, FailedPostsForgetThePeerOnlyWhereTheyShould) {
    Settings(1, 0);
    auto gone = [] {
        auto endpoint = LinkEndpoint::Open([](const LinkMessage&) { return 0; });
        return endpoint->Id();  // closed again at once
    };

    SolveProxy().Link(gone());
    SolveProxy().NotifySaved();
    EXPECT_TRUE(SolveProxy().IsLinked());  // a failed saved-notice leaves the link as it is
    SolveProxy().BringToFront();
    EXPECT_FALSE(SolveProxy().IsLinked());  // a re-solve request that cannot be posted ends it

    Settings(0, 0);
    SolveProxy().Link(gone());
    SolveProxy().BringToFront();
    EXPECT_TRUE(SolveProxy().IsLinked());  // no re-solve asked for

    ContourProxy().Link(gone());
    EXPECT_EQ(ContourProxy().NotifySaved(), 0);
    EXPECT_TRUE(ContourProxy().IsLinked());
    ContourProxy().NotifyClosed();
    EXPECT_FALSE(ContourProxy().IsLinked());
    EXPECT_EQ(sink_->Count(), 0u);
}

TEST_F(ProgramLinkTest, StartUpMessagesLinkTheProxies) {
    unsigned solveStarted = RegisterLinkMessage("VORN DEFINE to SOLVE link");
    unsigned contourStarted = RegisterLinkMessage("DEFINE-CONTOUR Linking through Window Handles");
    EXPECT_EQ(DispatchLinkMessage(define_->Id(), solveStarted, 1234, 0), 0);
    EXPECT_EQ(SolveProxy().Peer(), 1234);
    EXPECT_FALSE(ContourProxy().IsLinked());
    EXPECT_EQ(DispatchLinkMessage(define_->Id(), contourStarted, 5678, 0), 0);
    EXPECT_EQ(ContourProxy().Peer(), 5678);
    EXPECT_EQ(DispatchLinkMessage(define_->Id(), RegisterLinkMessage("Application closed."), 99, 0), 0);
    EXPECT_EQ(DispatchLinkMessage(define_->Id(), 0, 99, 0), 0);
    EXPECT_EQ(SolveProxy().Peer(), 1234);
    EXPECT_EQ(ContourProxy().Peer(), 5678);
    // A newly started peer replaces the handle.
    DispatchLinkMessage(define_->Id(), solveStarted, 4321, 0);
    EXPECT_EQ(SolveProxy().Peer(), 4321);
    SolveProxy().Link(0);
    ContourProxy().Link(0);
}

TEST_F(ProgramLinkTest, APathNoRecordCanHoldIsNotSent) {
    std::vector<LinkMessage> seen;
    std::mutex mutex;
    ServedEndpoint peer([&](const LinkMessage& m) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(m);
        return 3;
    });
    SolveProxy().Link(peer.Id());
    SolveProxy().SendFilePath(define_->Id(), std::string(kLinkPathMax + 1, 'p'));
    SolveProxy().SendFilePath(define_->Id(), "/ok.qnd");
    EXPECT_TRUE(SolveProxy().IsLinked());
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(LinkMessageText(seen[0].message), "A new file is opened.");
    EXPECT_EQ(LinkMessageText(seen[1].message), "A new file is opened.");
    EXPECT_EQ(seen[2].message, WM_COPYDATA);
    EXPECT_EQ(seen[2].wParam, define_->Id());
    SolveProxy().Link(0);
}
