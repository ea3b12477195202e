/*
 * Writes the heads a run starts from as the ".qhin" file beside its results, so that the initial
 * state can be shown like a step. It takes its values from the solver store, so the initial
 * conditions must be loaded first. When the run started from a head file, that file's companions
 * are copied under the run's own base name as well.
 */
#include "solver/InitialHeadFile.h"

#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/SolverProjectFiles.h"
#include "numerics/points/LocateExtension.h"
#include "platform/core/FileLookup.h"
#include "solver/ResultFiles.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr char kInitialHeadTitles[] = "Node#    Head           Flux(Q)        Sum_Volume";
constexpr int kInitialHeadRule = 50;
constexpr const char* kCompanionExtensions[] = {".qmin", ".qvin", ".qfin"};
constexpr char kCompanionKinds[] = {'m', 'v', 'f'};

// The path before the last '.' of its file name; the whole path when the name has none.
std::string WithoutExtension(const std::string& path) {
    // A dot before the last separator belongs to a folder: "run.1/slope" comes back whole, while
    // "run.1/slope.qh03" loses ".qh03".
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

bool HasHeadFile(InitialConditionFileSet set) {
    return set == InitialConditionFileSet::Head || set == InitialConditionFileSet::HeadAndK ||
           set == InitialConditionFileSet::HeadAndPwp;
}

}  // namespace

bool IsOwnHeadFile(const std::string& dataFile, const std::string& headFile) {
    // Up to the extension, not the first '.', so that a folder with a dot in its name still compares.
    return pellora::EqualsIgnoringCase(pellora::NormalizeSeparators(WithoutExtension(dataFile)),
                                       pellora::NormalizeSeparators(WithoutExtension(headFile)));
}

int WriteInitialHeadFile() {
    const SolverModelStore& store = SolverStore();
    const std::string& initialHead = store.solveInfo.initialHeadFile;
    // A restart from this problem's own head file writes nothing and returns before the deletions
    // below, so the initial files already there are kept.
    if (store.solveInfo.startStep > 1 && !initialHead.empty() && IsOwnHeadFile(store.currentDataFile, initialHead))
        return 1;

    // Companions of an earlier run would be shown with this run's initial heads.
    for (const char* extension : kCompanionExtensions)
        if (FileExists(store.resultBase + extension)) DeleteProjectFile(store.resultBase + extension);

    CResultFile file;
    if (!file.Create(store.resultBase + ".qhin", kCannotOpenHeadFileMessage)) return 0;
    const int step = store.currentStep;
    bool ok = file.Header(step, StepElapsedTime(step), kInitialHeadTitles, kInitialHeadRule);
    for (std::size_t i = 0; ok && i < store.nodes.Count(); ++i) {
        // A node beyond the end of a state table is written with zeros, so the file still has one
        // row for every node.
        const double head = i < store.waterStates.Count() ? store.waterStates[i].head : 0.0;
        const double volume = i < store.waterStates.Count() ? store.waterStates[i].cumulativeVolume : 0.0;
        const double flux = i < store.nodalFlux.Count() ? store.nodalFlux[i] : 0.0;
        const double temperature = i < store.heatStates.Count() ? store.heatStates[i].temperature : 0.0;
        ok = file.Format("%5d %+14.6E %+14.6E %+14.6E %+14.6E", static_cast<int>(i + 1), head, flux, volume,
                         temperature);
    }
    if (!file.Close(kCannotCloseHeadFileMessage)) return 0;

    // Without a head file there are no companions to copy, and the name need not hold a usable
    // extension.
    if (!HasHeadFile(SolverRun().initialFiles)) return 1;
    int position = 0, length = 0;
    if (!LocateExtension(initialHead.c_str(), position, length)) return 0;
    // The kind letters replace the two characters after the '.'.
    if (initialHead.size() < static_cast<std::size_t>(position) + 2) {
        ShowStringMessage(SolverMessageOwner(), kInvalidDataFileNameMessage);
        return 0;
    }
    // The rest of the extension stays, so the step is kept: "old.qh03" leads to "old.qm03",
    // "old.qv03" and "old.qf03", copied to ".qmin", ".qvin" and ".qfin". A companion that does not
    // exist is passed over without failing the run.
    for (int k = 0; k < 3; ++k) {
        std::string companion = initialHead;
        companion[static_cast<std::size_t>(position)] = 'q';
        companion[static_cast<std::size_t>(position) + 1] = kCompanionKinds[k];
        if (FileExists(companion)) CopyProjectFile(companion, store.resultBase + kCompanionExtensions[k], false);
    }
    return 1;
}
