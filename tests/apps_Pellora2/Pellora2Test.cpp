// The solver program itself: batch runs from the command line (exit codes, results, messages on
// stderr), and the solver driven through the model-definition program's launcher and proxy.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/ArchiveDirectory.h"
#include "framework/DefProcessProxy.h"
#include "framework/DefineLinkHost.h"
#include "framework/DispatchLinkMessage.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/RunningProgram.h"
#include "framework/TempFolder.h"
#include "platform/core/LinkEndpoint.h"
#include "platform/core/LinkTransport.h"
#include "resources/StringResources.h"
#include "support/LinkTestFolder.h"

using namespace pellora;
using namespace std::chrono_literals;
using namespace pellora::test;

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(PELLORA_FIXTURES) + "/solver/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

class Pellora2Test : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("dam.qnd", Fixture("steady_two_quads.qnd"));
        folder.Write("other.qnd", Fixture("steady_two_quads.qnd"));
        folder.Write("bad.qnd", Fixture("bad_version.qnd"));
        // A transient model turned into one coupled with the stress solver, which this solver cannot run.
        std::string coupled = Fixture("transient_climate.qnd");
        const std::string transient = "\n     2     1  +9.8070e+00";
        coupled.replace(coupled.find(transient), transient.size(), "\n     3     1  +9.8070e+00");
        folder.Write("coupled.qnd", coupled);
        std::filesystem::create_directory(folder.File("with space"));
        folder.Write("with space/dam.qnd", Fixture("steady_two_quads.qnd"));
    }

    // Runs the solver in `directory` with `arguments` (already quoted for the shell); its exit code.
    int RunSolver(const std::string& directory, const std::string& arguments) {
        const std::string command = "cd '" + directory + "' && '" + std::string(PELLORA2_DIR) + "/Pellora2' " +
                                    arguments + " 2>'" + folder.File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pellora::test::ScopedLinkFolder linkFolder;
    TempFolder folder;
};

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Pellora2HelpTest, TheBuildPutsEveryHelpPageBesideTheProgram) {
    int pages = 0;
    for (const auto& page : std::filesystem::directory_iterator(PELLORA_SOLVE_HELP)) {
        const std::filesystem::path copy =
            std::filesystem::path(PELLORA2_DIR) / "help" / page.path().filename();
        ASSERT_TRUE(Exists(copy.string())) << copy;
        EXPECT_EQ(FileText(copy), FileText(page.path())) << copy;
        ++pages;
    }
    EXPECT_GT(pages, 1);
}

TEST_F(Pellora2Test, BatchRunEndsWithItsResultAsExitCode) {
    struct Case {
        const char* name;
        std::string directory;
        std::string arguments;
        int exitCode;
        std::string results;  // a result file that must exist afterwards, or "" for none
        std::string error;    // text that must be on stderr
    };
    const std::string base = folder.Path();
    const Case cases[] = {
        {"absolute path", "/", "'" + base + "/dam.qnd' 0 0 /s /x", 0, base + "/dam.qh00", ""},
        {"quoted path with a blank, switches first", "/", "-X -S '\"" + base + "/with space/dam.qnd\"' 0 0", 0,
         base + "/with space/dam.qm00", ""},
        {"relative path", base, "other.qnd 0 0 /S /X", 0, base + "/other.qh00", ""},
        {"missing file", base, "nothere.qnd 0 0 /s /x", 1, "", "Cannot open this file:  " + base + "/nothere.qnd"},
        {"unreadable file", base, "bad.qnd 0 0 /s /x", 1, "", "Data file not compatible with present version."},
        {"analysis this solver cannot run (coupled with stress)", base, "coupled.qnd 0 0 /s /x", 1, "",
         "Analysis type 3 cannot be run"},
        {"no file at all", base, "/s /x", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunSolver(c.directory, c.arguments), c.exitCode);
        if (!c.results.empty()) {
            EXPECT_TRUE(Exists(c.results));
        }
        const std::string error = folder.Read("stderr.txt");
        if (!c.error.empty()) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    EXPECT_FALSE(Exists(base + "/bad.qh00"));
    EXPECT_FALSE(Exists(base + "/dam.lkv"));
}

// A model inside a compressed project: the results go back into the archive, and a batch run whose results
// cannot be put back ends as a failure with the archive whole. The transient example writes some 90
// result files (none above 13 kB, the archive with them about 90 kB): a limit of 24 KiB on file sizes
// lets the solver open the project and write each file, but not put them back.
TEST_F(Pellora2Test, BatchRunInACompressedProjectFailsWhenItsResultsCannotGoBack) {
    std::ifstream model(std::string(PELLORA_EXAMPLES) + "/draining-column.qnd", std::ios::binary);
    const std::string modelText((std::istreambuf_iterator<char>(model)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(modelText.empty());
    for (const char* name : {"ok", "full"}) {
        SCOPED_TRACE(name);
        const std::string project = folder.File(name);
        std::filesystem::create_directory(project);
        {
            MVX::CArchiveDirectory archive;
            ASSERT_TRUE(archive.Open(project + "/column.qnz", true)) << archive.GetErrorText();
            std::ofstream(archive.GetTempDirectory() + "/column.qnd", std::ios::binary) << modelText;
            ASSERT_TRUE(archive.UpdateArchive("*.*")) << archive.GetErrorText();
            archive.Close();
        }
        const bool full = std::string(name) == "full";
        // The limit is set in the solver's own shell, with the signal of an oversized write ignored.
        const std::string limit =
            full ? "trap '' XFSZ; ulimit -f 24; " : "";
        const std::string command = "cd '" + project + "' && bash -c \"" + limit + "exec '" +
                                    std::string(PELLORA2_DIR) + "/Pellora2' column.qnd 0 0 /s /x\" 2>'" +
                                    folder.File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        std::ifstream again(project + "/column.qnz", std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
        EXPECT_EQ(std::filesystem::directory_iterator(project)->path().filename(), "column.qnz")
            << "nothing is left beside the archive";
        const std::string error = folder.Read("stderr.txt");
        if (full) {
            EXPECT_EQ(WEXITSTATUS(status), 1) << error;
            EXPECT_NE(error.find("Error accessing project compressed (ZIP) file."), std::string::npos) << error;
            EXPECT_NE(error.find("Its latest files are kept in the folder"), std::string::npos) << error;
            EXPECT_EQ(after.find("column.qh15"), std::string::npos);
            EXPECT_NE(after.find("column.qnd"), std::string::npos) << "the archive is whole";
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0) << error;
            EXPECT_NE(after.find("column.qh15"), std::string::npos) << "the results are in the archive";
        }
    }
}

// The model-definition program's side: its main frame, the proxies and a passive listener.
class SolverLinkTest : public Pellora2Test {
protected:
    class Host : public DefineLinkHost {
    public:
        std::string dataFile;
        std::string CurrentDataFilePath() override { return dataFile; }
        bool ReloadSketchObjects(const std::string&) override { return true; }
    };

    void SetUp() override {
        Pellora2Test::SetUp();
        InstallDefineStrings();
        previousFlags_ = LaunchFlags();
        previousHost_ = InstallDefineLinkHost(host_);
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        ::setenv("PATH", (std::string(PELLORA2_DIR) + ":" + oldPath_).c_str(), 1);
        define_ = LinkEndpoint::Open([this](const LinkMessage& m) {
            Record(received_, m);
            return DispatchLinkMessage(define_->Id(), m.message, m.wParam, m.lParam);
        });
        listener_ = LinkEndpoint::Open([this](const LinkMessage& m) {
            Record(heard_, m);
            return 0LL;
        });
        ASSERT_TRUE(define_ && listener_);
        SetMainWindowOwner(define_->Id());
        SetViewWindowOwner(define_->Id());
        host_->dataFile = folder.File("dam.qnd");
        SolveProxy().Link(0);
        ContourProxy().Link(0);
    }

    void TearDown() override {
        SolveProxy().NotifyClosed();
        WaitFor([] { return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM); }, 10s);
        SolveProxy().Link(0);
        SetMainWindowOwner(0);
        SetViewWindowOwner(0);
        define_.reset();
        listener_.reset();
        ::setenv("PATH", oldPath_.c_str(), 1);
        InstallDefineLinkHost(previousHost_);
        LaunchFlags() = previousFlags_;
    }

    static void Record(std::vector<std::pair<std::string, long long>>& into, const LinkMessage& m) {
        into.emplace_back(m.message == WM_COPYDATA ? "WM_COPYDATA" : LinkMessageText(m.message), m.wParam);
    }

    int Count(const std::vector<std::pair<std::string, long long>>& from, const std::string& text) {
        int n = 0;
        for (const auto& entry : from) n += entry.first == text;
        return n;
    }

    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            define_->Pump(5ms);
            listener_->Pump(1ms);
        }
        return true;
    }

    std::shared_ptr<Host> host_ = std::make_shared<Host>();
    std::unique_ptr<LinkEndpoint> define_, listener_;
    std::vector<std::pair<std::string, long long>> received_, heard_;

private:
    PeerLaunchFlags previousFlags_{};
    std::shared_ptr<DefineLinkHost> previousHost_;
    std::string oldPath_;
};

TEST_F(SolverLinkTest, LaunchedSolverLinksRunsReportsAndFollowsTheDefinitionProgram) {
    LaunchFlags().autoStartSolve = 1;
    LaunchFlags().autoExitSolve = 0;
    ASSERT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));
    ASSERT_TRUE(WaitFor([] { return SolveProxy().IsLinked(); }));
    EXPECT_EQ(Count(received_, "VORN DEFINE to SOLVE link"), 1);
    EXPECT_EQ(received_.front().second, SolveProxy().Peer());  // the solver's endpoint in wParam

    // The run started by /s ends with the refresh to every program and the news to the launcher.
    ASSERT_TRUE(WaitFor([&] { return Count(received_, "Message indicating problem re-solved.") == 1; }));
    ASSERT_TRUE(WaitFor([&] { return Count(heard_, "PELLORA SOLVE-CONTOUR Problem Refresh Message") == 1; }));
    for (const auto& entry : heard_) {
        if (entry.first == "PELLORA SOLVE-CONTOUR Problem Refresh Message") {
            EXPECT_EQ(entry.second, SolveProxy().Peer());
        }
    }
    EXPECT_TRUE(Exists(folder.File("dam.qh00")));
    EXPECT_TRUE(Exists(folder.File("dam.qm00")));

    // A new file: "A new file is opened." (answered 3) and its path; then SOLVE again brings the
    // running solver forward and asks it to solve that file.
    SolveProxy().SendFilePath(define_->Id(), folder.File("other.qnd"));
    EXPECT_TRUE(SolveProxy().IsLinked());
    ASSERT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, folder.File("other.qnd")));
    ASSERT_TRUE(WaitFor([&] { return Count(received_, "Message indicating problem re-solved.") == 2; }));
    EXPECT_TRUE(Exists(folder.File("other.qh00")));
    EXPECT_TRUE(IsPeerProgramRunning(IDS_SOLVER_PROGRAM));

    // "Application closed." ends it.
    SolveProxy().NotifyClosed();
    EXPECT_TRUE(WaitFor([] { return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM); }, 10s));
}

TEST_F(SolverLinkTest, SavedChangesAreReadAgainAndSolvedOnRequest) {
    LaunchFlags().autoStartSolve = 0;
    LaunchFlags().autoExitSolve = 0;
    ASSERT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));
    ASSERT_TRUE(WaitFor([] { return SolveProxy().IsLinked(); }));
    WaitFor([] { return false; }, 300ms);
    EXPECT_EQ(Count(received_, "Message indicating problem re-solved."), 0);  // no /s: no run
    EXPECT_FALSE(Exists(folder.File("dam.qh00")));

    // A copy-data record that is not one path of a sensible length is refused whole.
    std::vector<unsigned char> overlong(kLinkPathMax + 100, 'a');
    overlong.push_back(0);
    LinkSendResult refused = SendLinkCopyData(SolveProxy().Peer(), define_->Id(), 0, overlong);
    EXPECT_EQ(refused.status, LinkStatus::Delivered);
    EXPECT_EQ(refused.reply, 0);
    EXPECT_TRUE(IsPeerProgramRunning(IDS_SOLVER_PROGRAM));

    SolveProxy().NotifySaved();
    LaunchFlags().autoStartSolve = 1;
    ASSERT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));
    ASSERT_TRUE(WaitFor([&] { return Count(received_, "Message indicating problem re-solved.") == 1; }));
    EXPECT_TRUE(Exists(folder.File("dam.qh00")));
}

TEST_F(SolverLinkTest, SecondLaunchBringsTheRunningSolverForwardInsteadOfStartingAnother) {
    LaunchFlags().autoStartSolve = 0;
    LaunchFlags().autoExitSolve = 0;
    ASSERT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));
    ASSERT_TRUE(WaitFor([] { return SolveProxy().IsLinked(); }));
    const long long solver = SolveProxy().Peer();

    // Without automatic start it is only brought forward: no second solver links itself, no run.
    ASSERT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));
    WaitFor([] { return false; }, 500ms);
    EXPECT_EQ(Count(received_, "VORN DEFINE to SOLVE link"), 1);
    EXPECT_EQ(Count(received_, "Message indicating problem re-solved."), 0);
    EXPECT_FALSE(Exists(folder.File("dam.qh00")));
    EXPECT_EQ(SolveProxy().Peer(), solver);

    // With it, the running solver solves its file again.
    LaunchFlags().autoStartSolve = 1;
    ASSERT_TRUE(LaunchPeerProgram(IDS_SOLVER_PROGRAM, host_->dataFile));
    ASSERT_TRUE(WaitFor([&] { return Count(received_, "Message indicating problem re-solved.") == 1; }));
    EXPECT_TRUE(Exists(folder.File("dam.qh00")));
    EXPECT_EQ(Count(received_, "VORN DEFINE to SOLVE link"), 1);
    EXPECT_EQ(SolveProxy().Peer(), solver);
}

}  // namespace
