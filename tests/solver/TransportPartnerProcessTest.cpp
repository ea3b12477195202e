// A coupled run across two processes: the fake transport partner runs as a program of its own and finds
// the solver's blocks and events through the system's shared memory and named semaphores.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "solver/HeadlessRun.h"
#include "solver/RunTestSupport.h"
#include "solver/TransportLink.h"
#include "support/DataFileColumns.h"

// POSIX leaves the declaration of this variable to the program; posix_spawn gets it below so that
// the child inherits this process's environment.
extern char** environ;

using namespace pellora::test;

namespace {

// Waits up to `limitMs` for the child; kills it when it has not ended by then. Its exit code, or -1.
int WaitForChild(pid_t child, int limitMs) {
    // The steady clock keeps the deadline right even if the system time is changed during the
    // wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running, so the loop polls about
    // every 10 ms and ends as soon as the child has been collected.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            // SIGKILL does not collect the child: this blocking call does, so no zombie stays
            // behind in the test process.
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by a signal has no exit code and gives -1, the same as one that ran out of
    // time.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TransportPartnerProcessTest : public SolverRunTest {};

TEST_F(TransportPartnerProcessTest, APartnerProgramDrivesTheRunThroughTheSystemsSharedObjects) {
    // Names no other process uses: the window number carries this process's id.
    const unsigned long long window = 0x50000000ULL + static_cast<unsigned long long>(getpid());
    SetTransportWindowNumber(window);
    const int previousLimit = SetTransportAnswerLimit(10000);

    DataFileModel m;
    m.title = "Two processes";
    m.analysisType = 4;
    m.tolerance = 1e-9;
    m.density[1] = 1.1;
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {{-100.0, 1e-5}, {0.0, 1e-5}, {100.0, 1e-5}}, 1e-5, 0.0});
    m.waterContent.push_back({"Stiff", {{-100.0, 0.399}, {0.0, 0.4}, {100.0, 0.401}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"Thermal K", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
    // Two elements have levels 0, 1 and 2, so the test holds head and temperature at the base and
    // the top and leaves level 1 free.
    AddColumn(m, EvenLevels(1.0, 2), 0.5, [](DataFileNode& node, int level) {
        if (level != 1) {
            node.hydraulicType = 1;
            node.hydraulicValue = 2.0;
            node.thermalType = 1;
            node.thermalValue = 10.0;
        }
    });
    m.steps.push_back({1.0e6, 1.0e6, 1});
    folder.Write("model.qnd", DataFileText(m));
    // Two steps, both with save flag 1, and a limit of 20 iterations; the data file itself has
    // only one step.
    folder.Write("model.zkr", "CTIME 2\r\n1 1e6 1e6 1\r\n2 1e6 2e6 1\r\nCONVERGE\r\n20 0.001\r\n");

    char hex[32];
    // The child gets the window number as bare hex digits: process id 4660 (0x1234) gives
    // "50001234".
    std::snprintf(hex, sizeof hex, "%llx", window);
    std::string program = FAKE_TRANSPORT_PARTNER;
    const std::string output = folder.File("partner.out");
    std::vector<std::string> arguments{program, hex, "2", "2", "1.0"};
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn; the null after them ends the list.
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    // The child starts first because the run below keeps this thread until it ends. posix_spawn
    // returns an error number, not -1, so 0 is the only success.
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    std::ostringstream lines;
    CHeadlessRunBridge bridge(lines);
    const int result = RunDataFileHeadless(folder.File("model.qnd"), bridge);
    // The child is waited for before its output is read, so the file is complete by then.
    const int exitCode = WaitForChild(child, 15000);
    CloseTransportSharedMemory();
    SetTransportAnswerLimit(previousLimit);

    EXPECT_EQ(result, 1) << (Shown().empty() ? lines.str() : Shown().front());
    EXPECT_EQ(exitCode, 0);
    // One B comes before each of the two steps and one after the last, with two I's in each step:
    // BII, BII, B.
    EXPECT_EQ(folder.Read("partner.out"), "BIIBIIB\n");
}

}  // namespace
