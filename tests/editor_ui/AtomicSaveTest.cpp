// A save killed at any moment, by a real kill of the process that saves, leaves the data file, the page
// file and the project archive as they were or as saved, never half written and never a data file of
// one save with the page file of another (once the next open has settled the save).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "editor/ModelFiles.h"
#include "framework/ProjectFiles.h"
#include "framework/SaveJournal.h"
#include "framework/TempFolder.h"
#include "resources/StringResources.h"

using namespace pellora::test;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

pid_t Start(const std::vector<std::string>& arguments) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The loop's notices (the example has no page file) are of no interest here.
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int RunToEnd(const std::vector<std::string>& arguments) {
    const pid_t pid = Start(arguments);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text of the data-file member of a compressed project, read as the programs read it.
std::string ArchiveDataFile(const std::string& archive) {
    CloseAllArchives();
    const int file = OpenProjectFile(archive, nullptr, OF_READ);
    if (file < 0) return "(cannot open)";
    std::string content;
    char buffer[4096];
    for (ssize_t n; (n = ::read(file, buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<std::size_t>(n));
    ::close(file);
    CloseAllArchives();
    return content;
}

TEST(AtomicSaveTest, ASaveKilledAtAnyMomentLeavesEachFileWhole) {
    InstallDefineStrings();
    TempFolder folder;
    const std::string model = std::string(PELLORA_EXAMPLES) + "/embankment.qnd";
    std::mt19937 random(20261214);
    for (const char* name : {"loose.qnd", "project.qnz"}) {
        SCOPED_TRACE(name);
        const std::string target = folder.File(name);
        const bool archive = std::string(name).ends_with(".qnz");
        std::string data[2], page[2];
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(RunToEnd({SAVE_LOOP, model, target, "once", k ? "B" : "A"}), 0);
            data[k] = archive ? ArchiveDataFile(target) : ReadAll(target);
            if (!archive) page[k] = ReadAll(PageFilePathToWrite(target));
        }
        ASSERT_NE(data[0], data[1]);
        if (!archive) {
            ASSERT_NE(page[0], page[1]);
        }
        ASSERT_FALSE(data[0].empty());
        for (int round = 0; round < 12; ++round) {
            const pid_t pid = Start({SAVE_LOOP, model, target, "loop"});
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 400)(random)));
            ::kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the loop ended on its own in round " << round;
            if (!archive) SettleInterruptedSave(target);
            const std::string now = archive ? ArchiveDataFile(target) : ReadAll(target);
            EXPECT_TRUE(now == data[0] || now == data[1])
                << "round " << round << ": " << now.size() << " bytes";
            if (!archive) {
                const std::string pageNow = ReadAll(PageFilePathToWrite(target));
                EXPECT_EQ(pageNow, now == data[0] ? page[0] : page[1]) << "round " << round;
                EXPECT_FALSE(std::filesystem::exists(SaveJournalPath(target))) << "round " << round;
            }
        }
    }
}

}  // namespace
