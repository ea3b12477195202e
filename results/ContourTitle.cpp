/*
 * Builds the window title and the step pane text from string table entries, the results model and
 * file times on disk. ContourWindowTitle gives the plain title, and FramedContourTitle adds the
 * out-of-date mark after asking DataFileFound and ResultNewerThanDataFile. Both of these resolve
 * the data file through DataFileOnDisk and look at the disk afresh on each call, so no result is
 * remembered.
 */
#include "results/ContourTitle.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "framework/ArchiveDirectory.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "results/ContourAppState.h"
#include "results/ContourCommandStates.h"
#include "results/ResultsModel.h"

namespace fs = std::filesystem;

namespace {

// The data file as it lies on disk: the loose file, or the member in its archive's folder.
std::string DataFileOnDisk(const std::string& dataFile) {
    if (MVX::CArchiveDirectory* archive = FindOrOpenArchive(dataFile)) {
        // Mapping rewrites the path in place, hence the copy. A member that cannot be mapped gives
        // an empty path, which the callers take as not found.
        std::string mapped = dataFile;
        if (archive->MapToTempDirectory(mapped)) return mapped;
        return {};
    }
    return dataFile;
}

bool ModificationTime(const std::string& path, struct timespec& time) {
    struct stat status {};
    // Only regular files count, so a folder with a matching name is passed over. `time` is
    // untouched on failure.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    time = status.st_mtim;
    return true;
}

bool Later(const struct timespec& a, const struct timespec& b) {
    // Nanoseconds decide only within the same second. Equal times are not later, so a file never
    // counts as newer than itself.
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

}  // namespace

std::string ContourWindowTitle(const std::string& path) {
    const std::string name =
        path.empty() ? LoadProgramString(kUntitledText) : path.substr(FileNamePosition(path));
    return LoadProgramString(kContourTitleText) + name;
}

bool DataFileFound(const std::string& dataFile) {
    if (dataFile.empty()) return false;
    const std::string onDisk = DataFileOnDisk(dataFile);
    struct timespec time {};
    return !onDisk.empty() && ModificationTime(onDisk, time);
}

bool ResultNewerThanDataFile(const std::string& dataFile) {
    if (dataFile.empty()) return false;
    const std::string onDisk = DataFileOnDisk(dataFile);
    struct timespec dataTime {};
    if (onDisk.empty() || !ModificationTime(onDisk, dataTime)) return false;
    const std::string title = ToLowerAscii(GetFileTitlePart(onDisk));
    std::error_code error;
    // A bare file name has no parent path, so the current folder is searched. The error_code forms
    // keep a folder that cannot be read from throwing; the loop then ends and the answer is false.
    fs::directory_iterator it(
        fs::path(onDisk).parent_path().empty() ? fs::path(".") : fs::path(onDisk).parent_path(), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::string extension = GetLowerExtension(name);
        // Titles are compared in lower case, so "Dam.x" matches "DAM.y".
        if (extension.empty() || ToLowerAscii(GetFileTitlePart(name)) != title) continue;
        if (extension == ".qnd" || extension == ".qn2" || extension == ".qn3") continue;
        struct timespec time {};
        if (ModificationTime(it->path().string(), time) && Later(time, dataTime)) return true;
    }
    return false;
}

std::string FramedContourTitle(const std::string& title, const std::string& dataFile) {
    if (!DataFileFound(dataFile)) return title;
    std::string framed = title + " ";
    // Having no result file at all also brings the mark, since nothing newer is found.
    if (!ResultNewerThanDataFile(dataFile)) framed += LoadProgramString(kOutOfDateText);
    return framed;
}

std::string StepPaneText() {
    const ResultsModel& m = TheResultsModel();
    const bool open = ProblemOpen();
    if (open && m.analysisKind == kSteadyStateKind) return LoadProgramString(kSteadyStatePaneText);
    std::string text = "Step: ";
    if (!open || m.steps.Count() == 0) return text + "(none)";
    const int first = m.steps[0].stepNumber;
    // Only the two ends of the table show: steps 0, 5 and 9 give "Step: (init)...9", and step 3
    // alone gives "Step: 3".
    text += first > 0 ? std::to_string(first) : std::string("(init)");
    if (m.steps.Count() > 1) text += "..." + std::to_string(m.steps[m.steps.Count() - 1].stepNumber);
    return text;
}
