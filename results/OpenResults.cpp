#include "results/OpenResults.h"

#include <unistd.h>

#include <functional>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/PageFileReader.h"
#include "drawing/PageLayout.h"
#include "drawing/PageSettings.h"
#include "framework/DataFileLines.h"
#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "results/ContourSaving.h"
#include "results/ContourSettingsFile.h"
#include "results/DataFileMesh.h"
#include "results/ElementGeometry.h"
#include "results/ResultFiles.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"

namespace {

// The page file: the data file's path with its last character that of ".qn2".
std::string PageFilePath(const std::string& dataFile) {
    if (dataFile.empty()) return dataFile;
    std::string path = dataFile;
    path.back() = '2';
    return path;
}

void ShowPageFileUnreadable() {
    ShowCaptionedMessage(MainWindowOwner(), pellora::MB_OK | pellora::MB_ICONINFORMATION,
                         LoadProgramString(kOpenCaption).c_str(),
                         LoadProgramString(kPageFileUnreadableMessage).c_str());
}

// The model reset of every failure: the data-file path and the chosen steps stay, so that the problem
// can be opened again. 0, or -1 when the reset reports -1.
int ResetAfterFailure() {
    ResultsModel& m = TheResultsModel();
    const std::string path = m.dataFilePath;
    pellora::RecordTable<ResultStep> steps = std::move(m.steps);
    const int reset = ResetResultsModel(1, 1);
    m.dataFilePath = path;
    if (steps.IsAllocated()) {
        for (ResultStep& step : steps) step.elapsedTime = 0.0f;
        m.steps = std::move(steps);
    }
    return reset == -1 ? -1 : 0;
}

// Reads the own settings file and then the page file: the page file gives the page, the scales and
// its objects after the own file, or everything it holds when there is no own file. Whether the page
// file was read.
bool ReadSettingsFiles(const std::string& dataFile) {
    bool opened = false;
    const bool own = FileExists(ContourFileOf(dataFile)) &&
                     ReadContourFileAt(ContourFileOf(dataFile), PageFileReadMode::ContourView, opened) == 1;
    const std::string pageFile = PageFilePath(dataFile);
    if (!FileExists(pageFile)) return false;
    return ReadContourFileAt(pageFile, own ? PageFileReadMode::PageAndObjectsAppend : PageFileReadMode::Full,
                             opened) == 1;
}

}  // namespace

int LoadHeadFilesForSteps() {
    ResultsModel& m = TheResultsModel();
    for (std::size_t k = 0; k < m.steps.Count(); ++k) {
        const int index = static_cast<int>(k);
        const auto read = [index](DataFileLineSource& lines) { return ReadHeadFile(lines, index); };
        if (!ReadResultFile(m.steps[k].headFile, kCannotOpenHeadFileMessage, kCannotReadHeadFileMessage,
                            read))
            return ResetAfterFailure();
        // The iso-line of each step comes with the contour code.
    }
    return 1;
}

int LoadSingleStepVectors() {
    ResultsModel& m = TheResultsModel();
    m.vectorsLoaded = m.fluxesLoaded = false;
    if (m.steps.Count() != 1) return 1;
    std::string velocity = m.steps[0].headFile;
    if (SetResultFileExtension(velocity, kVelocityFileExtension, true) && FileExists(velocity)) {
        if (!ReadResultFile(velocity, kCannotOpenVelocityFileMessage, kCannotReadVelocityFileMessage,
                            ReadVelocityVectors))
            return ResetAfterFailure();
        m.vectorsLoaded = true;
    }
    std::string flux = m.steps[0].headFile;
    if (SetResultFileExtension(flux, kFluxFileExtension, true) && FileExists(flux)) {
        if (!ReadResultFile(flux, kCannotOpenFluxFileMessage, kCannotReadFluxFileMessage, ReadFluxFile))
            return ResetAfterFailure();
        m.fluxesLoaded = true;
    }
    return 1;
}

void ApplySavedFluxLabels() {
    ResultsModel& m = TheResultsModel();
    if (m.fluxSections.Count() == 0 || m.fluxLabels.Count() == 0 || m.steps.Count() > 1) return;
    for (const FluxLabelPosition& label : m.fluxLabels) {
        if (label.section < 0 || static_cast<std::size_t>(label.section) >= m.fluxSections.Count() ||
            static_cast<std::size_t>(label.section) >= m.fluxSegments.size())
            continue;
        pellora::RecordTable<ContourFluxSegment>& segments =
            m.fluxSegments[static_cast<std::size_t>(label.section)];
        if (label.segment < 0 || static_cast<std::size_t>(label.segment) >= segments.Count()) continue;
        ContourFluxSegment& s = segments[static_cast<std::size_t>(label.segment)];
        s.labelFlag = 1;
        s.labelX = s.x1 + label.fraction * (s.x2 - s.x1);
        s.labelY = s.y1 + label.fraction * (s.y2 - s.y1);
    }
    AllocGlobalArray(m.fluxLabels, 0);
}

int OpenResults() {
    ResultsModel& m = TheResultsModel();
    if (m.steps.Count() == 0) {
        ShowStringMessage(MainWindowOwner(), kAtLeastOneIncrementMessage);
        return 0;
    }

    const std::string dataFile = m.dataFilePath;
    if (!ReadResultFile(dataFile, kCannotOpenFileMessage, kCannotReadFileMessage,
                        [&dataFile](DataFileLineSource& lines) { return ReadDataFileMesh(lines, dataFile); }))
        return ResetAfterFailure();
    // After the mesh, so that a settings file made for another mesh is known by its materials.
    const bool pageRead = ReadSettingsFiles(m.dataFilePath);
    if (!pageRead && m.pageNoticeGivenFor != m.dataFilePath) {
        ShowPageFileUnreadable();
        m.pageNoticeGivenFor = m.dataFilePath;
    }

    PageSettings& page = ThePageSettings();
    if (!pageRead) {
        std::vector<ModelPoint> points;
        for (const ContourNode& node : m.nodes)
            if (node.number != 0) points.push_back({node.x, node.y});
        if (ApplyDefaultPageLayout(page, m.unitWeight, points) == -1) return -1;
    }
    const std::int32_t scrollX = page.mapping.scrollX, scrollY = page.mapping.scrollY;
    if (UpdatePageMapping(page) == -1) return -1;
    page.mapping.scrollX = scrollX;
    page.mapping.scrollY = scrollY;
    // A page laid out here is shown whole in the view at first, whatever the window's size.
    if (!pageRead) page.mapping.fitToClient = true;

    if (!BuildGaussRegionOutlines()) return ResetAfterFailure();
    int result = LoadHeadFilesForSteps();
    if (result < 1) return result;
    result = LoadSingleStepVectors();
    if (result < 1) return result;
    m.loadedStep = -1;
    const int last = static_cast<int>(m.steps.Count()) - 1;
    if (LoadStepResults(last, kAllResultFiles) < 1) return ResetAfterFailure();
    m.loadedStep = last;
    // Contours (one step) or per-step iso-lines (several), their labels and the flow paths come with the
    // presentation code.
    ApplySavedFluxLabels();
    RebuildAxes();
    return 1;
}
