#include "solver/StepFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "framework/DataFileVersion.h"
#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/SolverProjectFiles.h"
#include "numerics/points/LocateExtension.h"
#include "numerics/properties/SoilModel.h"
#include "platform/core/FileLookup.h"
#include "platform/core/NamedLock.h"
#include "solver/ResultFiles.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr char kDeletingText[] = "Deleting old output files...";

// The numbered result files, by the letters after the '.' their names begin with.
constexpr const char* kResultPatterns[] = {".qh*", ".qv*", ".qm*", ".qf*", ".qef*", ".qcf*"};
// The initial-step files of a time-stepping run, which a steady-state run removes.
constexpr const char* kInitialStepExtensions[] = {".qhin", ".qvin", ".qmin", ".qfin", ".qcfin"};

// The data file's path before its last '.', or false after "Invalid Data File Name.".
bool DeletionBase(const std::string& dataFile, std::string& base) {
    int position = 0, length = 0;
    if (!LocateExtension(dataFile.c_str(), position, length)) return false;
    base = dataFile.substr(0, static_cast<std::size_t>(position - 1));
    return true;
}

// The step number a found name carries after the pattern's letters: -1 when the name is no numbered
// result file of the pattern (the extension does not begin with the letters, or digits do not follow).
int StepOfName(const std::string& name, const char* pattern) {
    const std::string letters =
        std::string(pattern + 1, pattern + std::char_traits<char>::length(pattern) - 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return -1;
    const std::string extension = name.substr(dot + 1);
    if (extension.size() < letters.size() ||
        !pellora::EqualsIgnoringCase(extension.substr(0, letters.size()), letters))
        return -1;
    const std::string digits = extension.substr(letters.size());
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    if (digits.size() > 9) return -1;
    return digits.empty() ? 0 : std::atoi(digits.c_str());
}

}  // namespace

std::string LockFilePath(const std::string& dataFile) {
    const std::size_t dot = dataFile.rfind('.');
    const std::size_t name = static_cast<std::size_t>(FileNameOffset(dataFile));
    if (dot == std::string::npos || dot < name) return dataFile + kRunLockExtension;
    return dataFile.substr(0, dot) + kRunLockExtension;
}

namespace {

// The run lock this program holds; taken on the user-interface thread, let go by whichever thread
// ends the run.
std::mutex g_runLockMutex;
std::unique_ptr<pellora::FileMutex> g_runLock;

}  // namespace

int AcquireRunLock(const std::string& dataFile) {
    ReleaseRunLock();
    const std::string path = LockFilePath(dataFile);
    SolverRun().lockFilePath = path;
    std::string location;
    if (!LocateProjectFilePath(path, location)) {
        ShowFormattedMessage(SolverMessageOwner(), kCannotCreateLockFileMessage, path.c_str(),
                             std::strerror(ENOENT));
        return 0;
    }
    auto lock = std::make_unique<pellora::FileMutex>(location);
    if (!lock->TryLock()) {
        if (errno == EWOULDBLOCK)
            ShowFormattedMessage(SolverMessageOwner(), kModelRunningElsewhereMessage, dataFile.c_str(),
                                 path.c_str());
        else
            ShowFormattedMessage(SolverMessageOwner(), kCannotCreateLockFileMessage, path.c_str(),
                                 std::strerror(errno));
        return 0;
    }
    std::lock_guard<std::mutex> guard(g_runLockMutex);
    g_runLock = std::move(lock);
    return 1;
}

void ReleaseRunLock() {
    std::lock_guard<std::mutex> guard(g_runLockMutex);
    if (!g_runLock) return;
    g_runLock->RemoveAndUnlock();
    g_runLock.reset();
}

int DeleteOldResults() {
    const SolverModelStore& store = SolverStore();
    std::string base;
    if (!DeletionBase(store.currentDataFile, base)) return 0;
    const bool steady = store.analysis.analysisType == static_cast<int>(AnalysisType::SteadyState);
    if (steady) {
        for (const char* extension : kInitialStepExtensions)
            if (FileExists(base + extension)) DeleteProjectFile(base + extension);
    }
    // The folder as the search names it: a '\' left after normalizing belongs to a name.
    const std::string normalBase = pellora::NormalizeSeparators(base);
    const std::size_t slash = normalBase.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : normalBase.substr(0, slash + 1);
    const int startStep = store.solveInfo.startStep;
    bool reported = false;
    for (const char* pattern : kResultPatterns) {
        pellora::FindData found;
        pellora::FindHandle search = FindFirstProjectFile(base + pattern, found);
        if (search == pellora::kInvalidFindHandle) continue;
        do {
            if (found.isDirectory) continue;
            const int step = StepOfName(found.fileName, pattern);
            // Step 0 is a steady state, which a transient run may start from: never removed.
            if (step <= 0 || step < startStep) continue;
            const std::string path = folder + found.fileName;
            if (!DeleteProjectFile(path)) continue;
            if (!reported) SendIterationLine(kDeletingText);
            reported = true;
            SendIterationLine(found.fileName);
        } while (pellora::FindNextFile(search, found));
        pellora::FindClose(search);
    }
    return 1;
}

int FindLastSavedStep(char kind) {
    const SolverModelStore& store = SolverStore();
    const std::string stem = std::string(".q") + kind;
    int last = 0;
    for (int step : StepsWithFiles(store.resultBase, stem.c_str())) {
        if (static_cast<std::size_t>(step) > store.timeSteps.Count()) break;
        // Only a file that holds the step's time is a saved step; one that cannot be opened (-1) is none.
        const bool saved = (last == 0 || step == last + 1) &&
                           CheckDataFileVersion(ResultFileName(store.resultBase, stem.c_str(), step),
                                                StepElapsedTime(step)) == 1;
        if (saved)
            last = step;
        else if (last > 0)
            break;
    }
    return last;
}

std::vector<int> StepsWithFiles(const std::string& base, const char* letters) {
    std::vector<int> steps;
    const std::string pattern = std::string(letters) + "*";
    pellora::FindData found;
    pellora::FindHandle search = FindFirstProjectFile(base + pattern, found);
    if (search == pellora::kInvalidFindHandle) return steps;
    do {
        if (found.isDirectory) continue;
        const int step = StepOfName(found.fileName, pattern.c_str());
        if (step > 0) steps.push_back(step);
    } while (pellora::FindNextFile(search, found));
    pellora::FindClose(search);
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    return steps;
}
