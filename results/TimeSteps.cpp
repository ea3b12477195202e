/*
 * Turns the data file's time sequence into steps that can be viewed. ReadTimeStepList has to run
 * first, because ListAvailableSteps works from the analysis kind and the steps it leaves in the
 * model. From listing to building, a step travels as a line of text: the entry carries the number
 * in front of a tab, and BuildResultSteps reads it back from there to name the head file.
 * StepEntryPrefix goes the other way, from a built step to the start of its entry, so that steps
 * viewed before can be found or built again.
 */
#include "results/TimeSteps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "framework/DataFileLines.h"
#include "framework/DataFileVersion.h"
#include "framework/FileExists.h"
#include "framework/FiniteScan.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/ResultFileNames.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"
#include "results/ResultFiles.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"

namespace {

// What ReadTimeStepList takes from the file, held apart until the file has been read.
struct TimeStepRead {
    // A file that gives TIME before ANALYSIS, or has no ANALYSIS at all, still has this kind when
    // TIME is met, so its time section is skipped.
    std::int32_t analysisKind = kOtherAnalysisKind;
    std::int32_t analysisType = 0;
    std::int32_t geometry = kPlanGeometry;
    float unitWeight = 0.0f;
    // While this stays false the model keeps its earlier analysis, geometry and unit weight; the
    // steps are replaced either way.
    bool analysisRead = false;
    pellora::RecordTable<ContourTimeStep> steps;
};

std::int32_t AnalysisKindOfType(int type) {
    switch (type) {
        case 1:
            return kSteadyStateKind;
        case 2:
            return kTransientKind;
        case 3:
            return kAnalysisTypeThreeKind;
        default:
            return kOtherAnalysisKind;
    }
}

std::int32_t GeometryOfView(int view) {
    return view == 1 ? kTwoDimensionalGeometry : view == 2 ? kAxisymmetricGeometry : kPlanGeometry;
}

// Goes through the whole file once, picking out three sections by keyword and passing over other
// lines. A result of Next other than 1 ends the loop, and only 0 then counts as success.
bool ReadSteps(DataFileLineSource& lines, TimeStepRead& read, long long fileSize) {
    std::string line;
    int result;
    while ((result = lines.Next(line)) == 1) {
        TrimLeft(line);
        if (StartsWithKeyword(line, "TITLE", 5)) {
            // The four title lines are consumed here, so a title that happens to begin with
            // "ANALYSIS" or "TIME " is not taken for a section.
            for (int k = 0; k < 4; ++k)
                if (!lines.Require(line)) return false;
        } else if (StartsWithKeyword(line, "ANALYSIS", 8)) {
            if (!lines.Require(line)) return false;
            int type = 0, view = 0;
            if (ScanFinite(line, "%d %d %f", &type, &view, &read.unitWeight) != 3)
                return lines.Fail(DataFileFault::BadValue);
            read.analysisKind = AnalysisKindOfType(type);
            read.analysisType = type;
            read.geometry = GeometryOfView(view);
            read.analysisRead = true;
        } else if (StartsWithKeyword(line, "TIME ", 5)) {
            // The rows of a skipped section are not consumed here; they run through the outer loop
            // as ordinary lines.
            if (read.analysisKind == kAnalysisTypeThreeKind || read.analysisKind == kOtherAnalysisKind)
                continue;
            int count = 0;
            // The keyword is skipped without being counted, so a result of 1 means the count was
            // read: "TIME 12" gives 12.
            if (ScanFields(line, "%*s %d", &count) != 1) return lines.Fail(DataFileFault::BadValue);
            // Every step has its row: a count beyond the file's size is no count.
            if (count < 0 || count > fileSize) return lines.Fail(DataFileFault::OutOfRange);
            if (!AllocGlobalArray(read.steps, count)) return lines.FailReported();
            read.steps.SetCount(static_cast<std::size_t>(count));
            for (int k = 0; k < count; ++k) {
                if (!lines.Require(line)) return false;
                int number = 0, save = 1;
                ContourTimeStep& step = read.steps[static_cast<std::size_t>(k)];
                // The row's own number is not kept: a step is known by its position, the first row
                // being step 1 in ListAvailableSteps.
                if (ScanFinite(line, "%d %f %f %d", &number, &step.increment, &step.elapsedTime, &save) < 3)
                    return lines.Fail(DataFileFault::BadValue);
                step.saved = save == 1 ? 1 : 0;  // a row without the flag counts as saved
            }
        }
    }
    return result == 0;
}

// The head file of a step: the result base, ".qh" and the step in at least two digits.
std::string HeadFileOfStep(const std::string& base, int step) {
    return ResultFileName(base, kHeadFileExtension, step);
}

}  // namespace

std::string ResultBase(const std::string& dataFilePath) {
    const std::string base = GetPathWithoutExtension(dataFilePath);
    return base.empty() ? dataFilePath : base;
}

int ReadTimeStepList() {
    ResultsModel& m = TheResultsModel();
    const int file = OpenProjectFile(m.dataFilePath, nullptr, OF_READ);
    if (file < 0) {
        ShowStringMessage(MainWindowOwner(), kCannotOpenFileMessage);
        return 0;
    }
    struct stat status {};
    // When the size cannot be found it is 0, and a TIME section with a count above 0 is then
    // refused as out of range.
    const long long fileSize = ::fstat(file, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
    LineReaderState state;
    DataFileLineSource lines(file, state);
    TimeStepRead read;
    // The table is set up for no steps first; a file without a TIME section thus leaves the model
    // with an empty list, not with the steps of the file before.
    bool ok = AllocGlobalArray(read.steps, 0) && ReadSteps(lines, read, fileSize);
    // Done after success and failure alike, so the file is closed before a message waits for the
    // user.
    ReadLine(file, "clearbuf", 0, state);
    ::close(file);
    if (!ok) {
        lines.ShowFailure(MainWindowOwner(), kCannotReadFileMessage, m.dataFilePath);
        return 0;
    }
    if (read.analysisRead) {
        m.analysisKind = read.analysisKind;
        m.analysisType = read.analysisType;
        m.geometry = read.geometry;
        m.unitWeight = read.unitWeight;
    }
    m.timeSteps = std::move(read.steps);
    return 1;
}

// The label before the tab is "    0", which BuildResultSteps reads back as step 0.
std::string SteadyStateEntry() {
    char text[64];
    std::snprintf(text, sizeof text, "%5d%c", 0, '\t');
    return text + LoadProgramString(kSteadyStateEntryText);
}

// BuildResultSteps compares this whole text with an entry's label, which ends at the first tab, so
// the text must not contain a tab.
std::string InitialStepEntry() {
    return LoadProgramString(kInitialStepEntryText);
}

// Step 12 at time 3600 becomes "   12", a tab and "3.600000e+03". The fixed width of five is what
// lets a text sort put the steps in number order, up to step 99999.
std::string StepEntry(int step, float elapsedTime) {
    char text[64];
    std::snprintf(text, sizeof text, "%5d%c%12.6e", step, '\t', static_cast<double>(elapsedTime));
    return text;
}

int ListAvailableSteps(std::vector<std::string>& entries) {
    const ResultsModel& m = TheResultsModel();
    entries.clear();
    const std::string base = ResultBase(m.dataFilePath);
    if (m.analysisKind == kSteadyStateKind) {
        if (!FileExists(HeadFileOfStep(base, 0))) {
            ShowStringMessage(MainWindowOwner(), kSteadyHeadFileMissingMessage);
            return 0;
        }
        entries.push_back(SteadyStateEntry());
        return 1;
    }
    // For a kind whose TIME section was skipped the loop below has no steps to visit, and this is
    // the only entry there can be.
    if (FileExists(base + kHeadFileExtension + kInitialStepSuffix)) entries.push_back(InitialStepEntry());
    // 0 means that no step has changed, which is unambiguous because step numbers start at 1 here.
    int changed = 0;
    for (std::size_t k = 0; k < m.timeSteps.Count(); ++k) {
        const ContourTimeStep& step = m.timeSteps[k];
        if (!step.saved) continue;
        const int number = static_cast<int>(k + 1);
        // 1 lists the step and 0 marks it as changed; with another result the step is left out
        // without a warning.
        const int same = CheckDataFileVersion(HeadFileOfStep(base, number), step.elapsedTime);
        if (same == 1)
            entries.push_back(StepEntry(number, step.elapsedTime));
        else if (same == 0 && changed == 0)
            changed = number;
    }
    // This comes before the test for an empty list, so when every head file holds another time the
    // user gets both messages.
    if (changed != 0) {
        const std::string text = std::to_string(changed) + LoadProgramString(kStepTimeChangedMessageEnd);
        ShowStringMessageWithText(MainWindowOwner(), kStepTimeChangedMessage, text.c_str());
    }
    if (entries.empty()) {
        ShowStringMessage(MainWindowOwner(), kCannotOpenHeadFileMessage);
        return 0;
    }
    // Text order equals number order only because of the padding: "    9" comes before "   10"
    // since a space sorts before '1'.
    std::sort(entries.begin(), entries.end());
    return 1;
}

int ChooseStepsWithoutDialog(const std::vector<std::string>& available, bool automatic,
                             bool& closedByItself) {
    closedByItself = false;
    if (available.size() == 1) {
        if (!BuildResultSteps(available)) return -1;
        closedByItself = true;
        return 1;
    }
    // Relies on the sorted order of ListAvailableSteps: with steps 1, 2 and 5 available, a reload
    // takes 5. `closedByItself` stays false here, as there were other steps to choose from.
    if (available.size() > 1 && automatic) return BuildResultSteps({available.back()}) ? 1 : -1;
    return 0;
}

int BuildResultSteps(const std::vector<std::string>& entries) {
    if (entries.empty()) {
        ShowStringMessage(MainWindowOwner(), kAtLeastOneIncrementMessage);
        return 0;
    }
    ResultsModel& m = TheResultsModel();
    // Copied before the reset and put back after it, since the head file names below and the later
    // opening both need it.
    const std::string path = m.dataFilePath;
    if (ResetResultsModel(1, 1) != 1) return 0;
    m.dataFilePath = path;
    if (!AllocGlobalArray(m.steps, static_cast<long>(entries.size()))) return 0;
    m.steps.SetCount(entries.size());

    const std::string base = ResultBase(path);
    const std::string initial = InitialStepEntry();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        ResultStep& step = m.steps[k];
        // Entries made by StepEntryPrefix have no tab; find then returns npos and the whole text
        // is the label.
        const std::string label = entries[k].substr(0, entries[k].find('\t'));
        std::string file;
        if (ToLowerAscii(label) == ToLowerAscii(initial)) {
            file = base + kHeadFileExtension + kInitialStepSuffix;
            // -1 keeps the initial conditions apart from step 0, the steady state.
            step.stepNumber = -1;
        } else {
            int number = -1;
            if (ScanFields(label, "%d", &number) != 1 || number < 0) continue;
            file = HeadFileOfStep(base, number);
            step.stepNumber = number;
        }
        // A path longer than the record holds names no file that could be opened.
        if (file.size() < sizeof step.headFile) std::memcpy(step.headFile, file.c_str(), file.size() + 1);
    }
    return 1;
}

// Works from the head file's name, not from stepNumber: an extension ending in "in" is the initial
// conditions, otherwise its digits count. ".qh05" gives "    5", the same five characters
// StepEntry starts with; an extension without digits gives "    0".
std::string StepEntryPrefix(const ResultStep& step) {
    const std::string extension = GetLowerExtension(step.headFile);
    if (extension.size() >= 2 && extension.compare(extension.size() - 2, 2, "in") == 0)
        return InitialStepEntry();
    const std::size_t digits = extension.find_first_of("0123456789");
    int number = 0;
    if (digits != std::string::npos) number = std::atoi(extension.c_str() + digits);
    char text[32];
    std::snprintf(text, sizeof text, "%5d", number);
    return text;
}
