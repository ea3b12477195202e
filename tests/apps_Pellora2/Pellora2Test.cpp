// The solver program itself: batch runs from the command line (exit codes, results, messages on
// stderr), and the solver driven through the model-definition program's launcher and proxy.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
#include "framework/ZipFile.h"
#include "platform/core/LinkEndpoint.h"
#include "platform/core/LinkTransport.h"
#include "resources/StringResources.h"
#include "support/CommaLocale.h"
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
    // `setup` is shell text run first in the solver's own shell (limits, variables). A solver that has
    // not ended after a minute is killed: the code is then 137.
    int RunSolver(const std::string& directory, const std::string& arguments, const std::string& setup = "") {
        const std::string command = "cd '" + directory + "' && { " + setup + " timeout -s KILL 60 '" +
                                    std::string(PELLORA2_DIR) + "/Pellora2' " + arguments + "; } 2>'" +
                                    folder.File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Stderr() const { return folder.Read("stderr.txt"); }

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
    // Adaptive steps down to 1e-300 s, at a largest change of 1e-12: a run that could never end.
    std::string stalled = FileText(std::string(PELLORA_EXAMPLES) + "/draining-column.qnd");
    const std::string timeSettings = "     1     1     1 0  +2.5000e+00 2  +1.0000e-02";
    ASSERT_NE(stalled.find(timeSettings), std::string::npos);
    stalled.replace(stalled.find(timeSettings), timeSettings.size(),
                    "     1     1     1 1  +1.0000e-10 2  +1.0000e-300");
    folder.Write("stalled.qnd", stalled);
    const Case cases[] = {
        {"absolute path", "/", "'" + base + "/dam.qnd' 0 0 /s /x", 0, base + "/dam.qh00", ""},
        {"quoted path with a blank, switches first", "/", "-X -S '\"" + base + "/with space/dam.qnd\"' 0 0",
         0, base + "/with space/dam.qm00", ""},
        {"relative path", base, "other.qnd 0 0 /S /X", 0, base + "/other.qh00", ""},
        {"missing file", base, "nothere.qnd 0 0 /s /x", 1, "",
         "Cannot open this file:  " + base + "/nothere.qnd"},
        {"unreadable file", base, "bad.qnd 0 0 /s /x", 1, "",
         "Data file not compatible with present version."},
        {"stress-coupled run started without its partner", base, "coupled.qnd 0 0 /s /x", 1, "",
         "Run this problem using ZELMAR SOLVE."},
        {"no file at all", base, "/s /x", 1, "", ""},
        {"steps too small to reach the end", base, "stalled.qnd 0 0 /s /x", 1, "",
         "The minimum time increment of the adaptive time stepping is 1e-300;"},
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
    EXPECT_FALSE(Exists(base + "/stalled.lkv"));
    EXPECT_FALSE(Exists(base + "/stalled.qncnv")) << "refused before the run";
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

// The exit codes of a batch run, as the README lists them: a run that wrote its results without
// converging is told from one that converged and from one that failed.
TEST_F(Pellora2Test, BatchRunThatDoesNotConvergeEndsWithItsOwnCodeAfterWritingItsResults) {
    std::string text = Fixture("steady_two_quads.qnd");
    const std::string converge = "    50  +1.0000e-03";
    ASSERT_NE(text.find(converge), std::string::npos);
    // One iteration against a tolerance no residual meets: the pass runs out of iterations.
    text.replace(text.find(converge), converge.size(), "     1  +1.0000e-30");
    folder.Write("short.qnd", text);
    EXPECT_EQ(RunSolver(folder.Path(), "short.qnd 0 0 /s /x"), 2) << Stderr();
    EXPECT_TRUE(Exists(folder.File("short.qh00")));
    EXPECT_TRUE(Exists(folder.File("short.qm00")));
    EXPECT_NE(Stderr().find("The run did not converge"), std::string::npos) << Stderr();
    EXPECT_NE(Stderr().find("time step 0"), std::string::npos) << Stderr();

    EXPECT_EQ(RunSolver(folder.Path(), "dam.qnd 0 0 /s /x"), 0) << Stderr();
    EXPECT_EQ(Stderr().find("did not converge"), std::string::npos) << Stderr();
}

// An embankment allowed too few boundary reviews ends while its seepage face still moves: its results
// are written, and the run ends as one that did not converge, naming the step. With its reviews it
// settles and ends as a success.
TEST_F(Pellora2Test, BatchRunWhoseReviewsRunOutEndsLikeOneThatDidNotConverge) {
    const std::string whole = FileText(std::string(PELLORA_EXAMPLES) + "/embankment.qnd");
    const std::string reviews = "+1.0000e-12    10     0";
    ASSERT_NE(whole.find(reviews), std::string::npos);
    std::string few = whole;
    few.replace(few.find(reviews), reviews.size(), "+1.0000e-12     2     0");
    folder.Write("few.qnd", few);
    EXPECT_EQ(RunSolver(folder.Path(), "few.qnd 0 0 /s /x"), 2) << Stderr();
    EXPECT_TRUE(Exists(folder.File("few.qh00")));
    EXPECT_NE(Stderr().find("The boundary review did not settle: the last review of time step 0"),
              std::string::npos)
        << Stderr();
    EXPECT_EQ(Stderr().find("did not converge"), std::string::npos) << Stderr();

    folder.Write("settled.qnd", whole);
    EXPECT_EQ(RunSolver(folder.Path(), "settled.qnd 0 0 /s /x"), 0) << Stderr();
    EXPECT_EQ(Stderr().find("did not settle"), std::string::npos) << Stderr();
}

// The radon cover with its gas solve allowed one iteration against a tolerance no residual meets: the
// gas equations of its step run out of iterations while its water converges. Its results are written
// and the run ends as one that did not converge, naming the step; as it is, it ends as a success.
TEST_F(Pellora2Test, BatchRunWhoseGasSolveRunsOutEndsLikeOneThatDidNotConverge) {
    const std::string whole = FileText(std::string(PELLORA_EXAMPLES) + "/radon-cover.qnd");
    const std::string solver = "   500  +1.0000e-12    10     0";
    ASSERT_NE(whole.find(solver), std::string::npos);
    std::string limited = whole;
    limited.replace(limited.find(solver), solver.size(), "     1  +1.0000e-30    10     1");
    folder.Write("limited.qnd", limited);
    EXPECT_EQ(RunSolver(folder.Path(), "limited.qnd 0 0 /s /x"), 2) << Stderr();
    EXPECT_TRUE(Exists(folder.File("limited.qh00")));
    EXPECT_NE(Stderr().find("The gas equations did not converge: the iterative solve of time step 0"),
              std::string::npos)
        << Stderr();
    EXPECT_EQ(Stderr().find("The run did not converge"), std::string::npos) << Stderr();

    folder.Write("radon.qnd", whole);
    EXPECT_EQ(RunSolver(folder.Path(), "radon.qnd 0 0 /s /x"), 0) << Stderr();
    EXPECT_EQ(Stderr().find("did not converge"), std::string::npos) << Stderr();
}

// A data file cut short reads without a fault up to where it ends; without its mesh it is refused, and
// the results of the complete model are left as they were.
TEST_F(Pellora2Test, DataFileCutShortIsRefusedBeforeAnyResultIsDeleted) {
    const std::string whole = Fixture("steady_two_quads.qnd");
    ASSERT_EQ(RunSolver(folder.Path(), "dam.qnd 0 0 /s /x"), 0) << Stderr();
    const std::vector<std::string> results = {"dam.qh00", "dam.qm00", "dam.qncnv"};
    std::vector<std::string> before;
    for (const std::string& name : results) before.push_back(folder.Read(name));
    folder.Write("dam.qh01", "a later step of an earlier transient run\r\n");
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"cut before its nodes", whole.substr(0, whole.find(" NODE")), "holds no nodes"},
        {"cut before its elements", whole.substr(0, whole.find(" ELEMENT")), "holds no elements"},
        {"only its first sections", whole.substr(0, whole.find(" RUNOFF")), "holds no nodes"},
        {"a mesh of no nodes", whole.substr(0, whole.find(" NODE")) + " NODE           0\r\n",
         "holds no nodes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("dam.qnd", c.text);
        EXPECT_EQ(RunSolver(folder.Path(), "dam.qnd 0 0 /s /x"), 1) << Stderr();
        EXPECT_NE(Stderr().find(c.error), std::string::npos) << Stderr();
        for (std::size_t i = 0; i < results.size(); ++i)
            EXPECT_EQ(folder.Read(results[i]), before[i]) << results[i];
        EXPECT_TRUE(Exists(folder.File("dam.qh01")));
        EXPECT_FALSE(Exists(folder.File("dam.lkv")));
    }
}

// A desktop whose locale writes numbers with a decimal comma: the run's files are the same as under the
// C locale, the convergence log among them.
TEST_F(Pellora2Test, ResultFilesAreTheSameUnderADesktopLocaleWithADecimalComma) {
    if (!CompileCommaLocale(folder)) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    const std::string model = FileText(std::string(PELLORA_EXAMPLES) + "/draining-column.qnd");
    std::filesystem::create_directory(folder.File("c"));
    std::filesystem::create_directory(folder.File("comma"));
    folder.Write("c/column.qnd", model);
    folder.Write("comma/column.qnd", model);
    ASSERT_EQ(RunSolver(folder.File("c"), "column.qnd 0 0 /s /x", "export LC_ALL=C.UTF-8;"), 0) << Stderr();
    ASSERT_EQ(
        RunSolver(folder.File("comma"), "column.qnd 0 0 /s /x",
                  "unset LC_ALL; export LANG=C.UTF-8 LOCPATH='" + folder.Path() + "' LC_NUMERIC=xx_COMMA;"),
        0)
        << Stderr();
    // The stamps of the run's date and time may differ between the two runs.
    const auto withoutStamps = [](const std::string& text) {
        std::string kept;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string line = text.substr(start, end - start);
            if (line.find("DATESTAMP") == std::string::npos && line.find("TIMESTAMP") == std::string::npos)
                kept += line;
            start = end;
        }
        return kept;
    };
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("c"))) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ASSERT_TRUE(Exists(folder.File("comma/" + name)));
        EXPECT_EQ(withoutStamps(FileText(folder.File("comma/" + name))),
                  withoutStamps(FileText(entry.path())));
        ++compared;
    }
    EXPECT_TRUE(Exists(folder.File("comma/column.qncnv")));
    EXPECT_GT(compared, 10);
}

// Something other than a plain file where the data file, a result file, the convergence log or the
// project archive should be: the run ends with a message instead of waiting in open() for a writer or a
// reader that never comes.
TEST_F(Pellora2Test, FifoInPlaceOfAFileEndsTheRunInsteadOfBlockingIt) {
    struct Case {
        const char* name;
        const char* fifo;
        const char* dataFile;
        const char* error;
    };
    const Case cases[] = {
        {"data file", "fifo.qnd", "fifo.qnd", "Cannot open this file"},
        {"head file", "dam.qh00", "dam.qnd", "Cannot open Head file."},
        {"convergence log", "dam.qncnv", "dam.qnd", "Cannot open Convergence file."},
        {"project archive", "arc.qnz", "arc.qnd", "is not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.File(c.fifo));
        ASSERT_EQ(::mkfifo(folder.File(c.fifo).c_str(), 0644), 0);
        EXPECT_EQ(RunSolver(folder.Path(), std::string(c.dataFile) + " 0 0 /s /x"), 1) << "137: it blocked";
        EXPECT_NE(Stderr().find(c.error), std::string::npos) << Stderr();
        std::filesystem::remove(folder.File(c.fifo));
    }
}

std::string ZipMember(const std::string& archive, const std::string& member) {
    TempFolder into;
    std::string error;
    if (!MVX::zipfile::ExtractAll(archive, into.Path(), error)) return "(" + error + ")";
    return into.Read(member);
}

// Names as the file system gives them: bytes that are not UTF-8 and a backslash are parts of a name,
// also of an archive's members, and a project archive reached through a symbolic link is solved where the
// link leads, under the name of the archive there, the link left a link.
TEST_F(Pellora2Test, NamesAreTakenAsTheFileSystemGivesThem) {
    const std::string model = Fixture("steady_two_quads.qnd");
    struct Case {
        const char* name;
        std::string file;    // the data file written in the folder
        std::string result;  // its head file
    };
    const Case cases[] = {
        {"Latin-1 bytes", "caf\xe9 d\xe9j\xe0.qnd", "caf\xe9 d\xe9j\xe0.qh00"},
        {"a backslash", "dam\\copy.qnd", "dam\\copy.qh00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.file, model);
        EXPECT_EQ(RunSolver(folder.Path(), "'" + c.file + "' 0 0 /s /x"), 0) << Stderr();
        EXPECT_TRUE(Exists(folder.File(c.result)));
    }

    // dam.qnz is a link to column.qnz (holding column.qnd) in another folder.
    std::filesystem::create_directories(folder.File("real"));
    std::filesystem::create_directories(folder.File("project"));
    {
        MVX::CArchiveDirectory archive;
        ASSERT_TRUE(archive.Open(folder.File("real/column.qnz"), true));
        std::ofstream(archive.GetTempDirectory() + "/column.qnd", std::ios::binary) << model;
        ASSERT_TRUE(archive.UpdateArchive("*.*")) << archive.GetErrorText();
    }
    std::filesystem::create_symlink("../real/column.qnz", folder.File("project/dam.qnz"));
    EXPECT_EQ(RunSolver(folder.File("project"), "dam.qnd 0 0 /s /x"), 0) << Stderr();
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("project/dam.qnz")));
    EXPECT_EQ(ZipMember(folder.File("real/column.qnz"), "column.qnd"), model)
        << "its members keep their names";
    EXPECT_NE(ZipMember(folder.File("real/column.qnz"), "column.qh00"), "")
        << "the results are in the archive";
    EXPECT_EQ(ZipMember(folder.File("real/column.qnz"), "dam.qnd"), "");

    // A project archive whose member names are Latin-1 bytes.
    {
        MVX::CArchiveDirectory archive;
        ASSERT_TRUE(archive.Open(folder.File("caf\xe9.qnz"), true));
        std::ofstream(archive.GetTempDirectory() + "/caf\xe9.qnd", std::ios::binary) << model;
        ASSERT_TRUE(archive.UpdateArchive("*.*")) << archive.GetErrorText();
    }
    EXPECT_EQ(RunSolver(folder.Path(), "'caf\xe9.qnd' 0 0 /s /x"), 0) << Stderr();
    EXPECT_EQ(ZipMember(folder.File("caf\xe9.qnz"), "caf\xe9.qnd"), model);
    EXPECT_NE(ZipMember(folder.File("caf\xe9.qnz"), "caf\xe9.qh00"), "") << "the results are in the archive";
}

// Two loose models whose names differ only in case are two models: solving one leaves every file of the
// other as it was, and writes its own log and initial heads under its own name.
TEST_F(Pellora2Test, SolvingOneOfTwoModelsThatDifferOnlyInCaseLeavesTheOthersFilesAlone) {
    const std::string model = FileText(std::string(PELLORA_EXAMPLES) + "/draining-column.qnd");
    ASSERT_FALSE(model.empty());
    folder.Write("Model.qnd", model);
    ASSERT_EQ(RunSolver(folder.Path(), "Model.qnd 0 0 /s /x"), 0) << Stderr();
    // The files of Model.qnd, by name.
    const auto filesOfModel = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().filename().string().rfind("Model.", 0) == 0)
                files[entry.path().filename().string()] = FileText(entry.path());
        return files;
    };
    const std::map<std::string, std::string> before = filesOfModel();
    ASSERT_TRUE(before.count("Model.qncnv") && before.count("Model.qhin") && before.count("Model.qh15"));

    folder.Write("model.qnd", model);
    EXPECT_EQ(RunSolver(folder.Path(), "model.qnd 0 0 /s /x"), 0) << Stderr();
    EXPECT_TRUE(filesOfModel() == before) << "the files of Model.qnd changed";
    for (const char* own : {"model.qncnv", "model.qhin", "model.qh01", "model.qh15"})
        EXPECT_FALSE(FileText(folder.File(own)).empty()) << own;
}

// An archive whose name leaves no room for the zip library's temporary name beside it could never take
// the run's results: it is refused before the run, not after it.
TEST_F(Pellora2Test, ArchiveNameTooLongToWriteBackIsRefusedBeforeTheRun) {
    // 251 characters: the archive itself and "<archive>_bak" fit the file system's 255, "<archive>.XXXXXX"
    // does not. The zip library cannot write it under that name either: it is written short and renamed.
    const std::string title(247, 't');
    {
        TempFolder members;
        members.Write(title + ".qnd", Fixture("steady_two_quads.qnd"));
        std::string error;
        ASSERT_TRUE(
            MVX::zipfile::WriteArchive(folder.File("short.qnz"), members.Path(), {title + ".qnd"}, error))
            << error;
        std::filesystem::rename(folder.File("short.qnz"), folder.File(title + ".qnz"));
    }
    const std::string bytes = folder.Read(title + ".qnz");
    EXPECT_EQ(
        RunSolver(folder.Path(), title + ".qnd 0 0 /s /x", "TMPDIR='" + folder.Path() + "';export TMPDIR;"),
        1)
        << Stderr();
    EXPECT_NE(Stderr().find("is too long to be written back"), std::string::npos) << Stderr();
    EXPECT_EQ(Stderr().find("could not be brought up to date"), std::string::npos) << Stderr();
    EXPECT_EQ(folder.Read(title + ".qnz"), bytes);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".unsaved-"), std::string::npos) << entry.path();
}

// The project's archive cannot be extracted because the temporary folder cannot take its files: the
// message says so and names the folder.
TEST_F(Pellora2Test, ArchiveThatCannotBeExtractedNamesTheTemporaryFolder) {
    {
        MVX::CArchiveDirectory archive;
        ASSERT_TRUE(archive.Open(folder.File("column.qnz"), true));
        std::ofstream(archive.GetTempDirectory() + "/column.qnd", std::ios::binary)
            << Fixture("steady_two_quads.qnd");
        ASSERT_TRUE(archive.UpdateArchive("*.*")) << archive.GetErrorText();
    }
    folder.Write("plain-file", "not a folder");
    struct Case {
        const char* name;
        std::string tmpdir;
        std::string setup;
    };
    const Case cases[] = {
        {"a file for a folder", folder.File("plain-file"), ""},
        // No file there may grow beyond 2 KiB: the data file (3.5 kB) does not fit.
        {"full", folder.File("small"), "trap '' XFSZ; ulimit -f 2;"},
    };
    std::filesystem::create_directories(folder.File("small"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunSolver(folder.Path(), "column.qnd 0 0 /s /x",
                            c.setup + " TMPDIR='" + c.tmpdir + "';export TMPDIR;"),
                  1)
            << Stderr();
        const std::string error = Stderr();
        EXPECT_NE(error.find("The temporary folder " + c.tmpdir + "/pellora-"), std::string::npos) << error;
        EXPECT_NE(error.find("cannot take the files of the project"), std::string::npos) << error;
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
