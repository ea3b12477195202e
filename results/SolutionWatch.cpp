#include "results/SolutionWatch.h"

#include <sys/stat.h>

#include "framework/FileExists.h"
#include "framework/PathServices.h"
#include "framework/SolverProjectFiles.h"
#include "platform/core/NamedLock.h"
#include "results/ContourAppState.h"

namespace {

// The convergence log's time as last seen: seconds and nanoseconds, both 0 at start.
struct SolutionTimeStamp {
    long long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const SolutionTimeStamp&) const = default;
};
SolutionTimeStamp& RememberedTime() {
    static SolutionTimeStamp time;
    return time;
}

std::string WithExtension(const std::string& dataFile, const char* extension) {
    const std::string stem = GetPathWithoutExtension(dataFile);
    return (stem.empty() ? dataFile : stem) + extension;
}

// Where a project file is on disk (in its archive's directory for a compressed project).
bool Locate(const std::string& path, std::string& location) {
    return LocateProjectFilePath(path, location) && !location.empty();
}

}  // namespace

std::string ConvergenceFileOf(const std::string& dataFile) {
    return WithExtension(dataFile, ".qncnv");
}

std::string RunLockFileOf(const std::string& dataFile) {
    return WithExtension(dataFile, kRunLockExtension);
}

bool SolverRunHolds(const std::string& dataFile) {
    std::string location;
    if (!Locate(RunLockFileOf(dataFile), location) || !FileExists(location)) return false;
    pellora::FileMutex probe(location);
    if (!probe.TryLock()) return true;  // held by a run (or not to be examined: assume one runs)
    probe.Unlock();
    return false;
}

int RememberSolutionTime() {
    const std::string& dataFile = ContourApp().currentFileName;
    if (dataFile.empty()) return 0;
    std::string location;
    struct stat status {};
    if (!Locate(ConvergenceFileOf(dataFile), location) || ::stat(location.c_str(), &status) != 0) return 0;
    const SolutionTimeStamp now{static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec};
    if (now == RememberedTime()) return 0;
    RememberedTime() = now;
    return 1;
}

void ForgetSolutionTime() {
    RememberedTime() = SolutionTimeStamp{};
}
