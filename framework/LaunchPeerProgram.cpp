/*
 * Starts a peer program as a child process, or brings forward the one already running.
 * LaunchPeerProgram builds the arguments, looks up the peer's record and either calls its proxy or
 * spawns the program. A detached thread then waits for the child and sets a flag shared with the
 * record, which is how later calls learn that the process has ended.
 */
#include "framework/LaunchPeerProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/DefProcessProxy.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"

extern char** environ;

namespace {

// The process started last for a peer. A thread of its own waits for it, so that it is reaped the
// moment it ends and never lingers as a zombie.
struct PeerProcess {
    // 0 means that no process is recorded; ended is then null, so pid has to be tested before the
    // flag is read.
    pid_t pid = 0;
    // Shared with the waiting thread, so the flag stays valid for whichever of the two lets go of
    // it last.
    std::shared_ptr<std::atomic<bool>> ended;
};

// Guards both records below. It is held only while a record is checked or stored, not while a
// process is spawned or a message is shown.
std::mutex g_peersMutex;
PeerProcess g_solverProcess;
PeerProcess g_contourProcess;

PeerProcess* PeerFor(const std::string& programName) {
    if (programName == kSolverProgramName) return &g_solverProcess;
    if (programName == kContourProgramName) return &g_contourProcess;
    // Any other program has no record: it can be started, but each launch starts another process
    // and it never counts as running.
    return nullptr;
}

// Whether the peer still runs; one that has ended is forgotten.
bool StillRuns(PeerProcess& peer) {
    if (peer.pid == 0) return false;
    if (!peer.ended->load()) return true;
    peer = PeerProcess{};
    return false;
}

std::shared_ptr<std::atomic<bool>> WatchChild(pid_t pid) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread([pid, ended] {
        int status = 0;
        // A signal can interrupt the wait, which is then resumed; any other result ends it and
        // marks the process as ended.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ended->store(true);
    }).detach();
    return ended;
}

// Starts the program found on the search path, neither waited for nor sharing more than the
// environment and the current folder.
pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, which must stay unchanged until the spawn
    // call returns.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return 0;
    sigset_t none;
    sigemptyset(&none);
    // Without this the child would inherit the signals blocked in the calling thread.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    int failure = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        // posix_spawnp returns its error code instead of setting errno, so the code is copied
        // there for the caller.
        errno = failure;
        return 0;
    }
    return pid;
}

}  // namespace

PeerLaunchFlags& LaunchFlags() {
    static PeerLaunchFlags flags{};
    return flags;
}

std::vector<std::string> PeerCommandLine(const std::string& programName, const std::string& dataFilePath,
                                         pellora::OwnerId mainWindow, bool autoStart, bool autoExit) {
    std::vector<std::string> arguments{programName};
    // The quotes of a path that carries its own are not part of the path.
    std::string path = dataFilePath;
    // A closing quote is removed only after an opening one, so a path that merely ends in a quote
    // keeps it.
    if (!path.empty() && path.front() == '"') {
        path.erase(0, 1);
        if (!path.empty() && path.back() == '"') path.pop_back();
    }
    arguments.push_back(path);
    // For the solver with model.dat, window 7 and both options on, the arguments are Pellora2,
    // model.dat, 0, 7, /s, /x.
    if (programName == kSolverProgramName) {
        arguments.push_back("0");
        arguments.push_back(std::to_string(mainWindow));
        if (!dataFilePath.empty() && autoStart) arguments.push_back("/s");
        if (autoExit) arguments.push_back("/x");
    } else if (programName == kContourProgramName) {
        arguments.push_back(std::to_string(mainWindow));
    }
    return arguments;
}

bool LaunchPeerProgram(int programNameId, const std::string& dataFilePath) {
    std::string programName = LoadProgramString(programNameId);
    auto arguments = PeerCommandLine(programName, dataFilePath, MainWindowOwner(),
                                     LaunchFlags().autoStartSolve != 0, LaunchFlags().autoExitSolve != 0);

    PeerProcess* peer = PeerFor(programName);
    bool running;
    {
        std::lock_guard<std::mutex> lock(g_peersMutex);
        running = peer && StillRuns(*peer);
    }
    if (running) {
        if (peer == &g_solverProcess) {
            SolveProxy().BringToFront();
        } else {
            ContourProxy().BringToFront();
        }
        return true;
    }

    // An empty program name is not spawned and ends in the same message as a failed start.
    pid_t pid = programName.empty() ? 0 : Spawn(arguments);
    if (pid == 0) {
        ShowStringMessageWithText(ViewWindowOwner(), IDS_CANNOT_FIND, programName.c_str());
        return false;
    }
    // The child may end before its record is stored; the flag is then already set, and the next
    // StillRuns clears the record.
    auto ended = WatchChild(pid);
    if (peer) {
        std::lock_guard<std::mutex> lock(g_peersMutex);
        *peer = PeerProcess{pid, std::move(ended)};
    }
    return true;
}

// Asking also clears the record of a process that has ended, hence the lock.
bool IsPeerProgramRunning(int programNameId) {
    PeerProcess* peer = PeerFor(LoadProgramString(programNameId));
    std::lock_guard<std::mutex> lock(g_peersMutex);
    return peer && StillRuns(*peer);
}
