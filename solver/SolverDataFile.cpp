#include "solver/SolverDataFile.h"

#include <unistd.h>

#include "framework/FiniteScan.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "solver/DataFileSections.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

struct SectionReader {
    const char* keyword;
    bool (*read)(CSolverDataInput&);
    bool counted;  // counts as a section of the file
};

// In the order the keywords are compared. "TIME " keeps its blank so that "TIMESTAMP" never matches.
constexpr SectionReader kSections[] = {
    {"TITLE", ReadTitleSection, true},
    {"ANALYSIS", ReadAnalysisSection, true},
    {"CONVERGE", ReadConvergeSection, true},
    {"RUNOFF", ReadRunoffSection, true},
    {"TIME ", ReadTimeSection, true},
    {"MATERIAL", ReadMaterialSection, true},
    {"KFUNCTION", ReadKFunctionSection, true},
    {"SFUNCTION", ReadSFunctionSection, true},
    {"TKFUNCTION", ReadTKFunctionSection, true},
    {"TSFUNCTION", ReadTSFunctionSection, true},
    {"LAIFUNCTION", ReadLAIFunctionSection, true},
    {"RDFUNCTION", ReadRDFunctionSection, true},
    {"PMLFUNCTION", ReadPMLFunctionSection, true},
    {"BFUNCTION", ReadBFunctionSection, true},
    {"MFUNCTION", ReadMFunctionSection, true},
    {"NODE", ReadNodeSection, true},
    {"ELEMENT", ReadElementSection, true},
    {"POLE", ReadPoleSection, true},
    {"FLUX", ReadFluxSection, true},
    {"DENSITY", ReadDensitySection, true},
    {"WATERTABLE", ReadWaterTableSection, true},
    {"qBOUNDARY", ReadEdgeBoundarySection, true},
    {"SOLVEINFO", ReadSolveInfoSection, false},
    {"CLIMATE", ReadClimateSection, true},
    {"THERMOSYPHON", ReadThermosyphonSection, true},
    {"PIPESURFACE", ReadPipeSurfaceSection, true},
    // The grain-size functions are of no use to the solver; their lines are passed over whole, so that
    // a description that begins with a keyword is never taken for a section.
    {"GFUNCTION", SkipGFunctionSection, false},
};

// The FILEINFO line and its version.
bool ReadFileInfo(CSolverDataInput& in) {
    for (;;) {
        int result = in.Next();
        if (result < 0) return false;
        if (result == 0) return in.Refuse();
        if (StartsWithKeyword(in.TrimmedLine(), "FILEINFO")) break;
    }
    if (!in.Require()) return false;
    double version = 0.0;
    if (ScanFinite(in.Line(), "%*s %lf", &version) < 1) return in.Refuse();
    if (version < 1.0) {
        ShowStringMessage(SolverMessageOwner(), kIncompatibleVersionMessage);
        return false;
    }
    return true;
}

bool ReadSections(CSolverDataInput& in) {
    if (!ReadFileInfo(in)) return false;
    int sections = 0;
    std::string lastLine;
    for (;;) {
        int result = in.Next();
        if (result < 0) return false;
        if (result == 0) break;
        lastLine = in.Line();
        std::string line = in.TrimmedLine();
        for (const SectionReader& section : kSections) {
            if (!StartsWithKeyword(line, section.keyword)) continue;
            if (!section.read(in)) return false;
            if (section.counted) ++sections;
            lastLine = in.Line();
            break;
        }
    }
    SolverModelStore& store = SolverStore();
    if (sections == 0) {
        ShowStringMessageWithText(SolverMessageOwner(), kCannotReadDataFileMessage, lastLine.c_str());
        return false;
    }
    // A file cut short before its mesh reads without a fault, but there is nothing to solve.
    if (store.nodes.Count() == 0) {
        ShowStringMessage(SolverMessageOwner(), kNoNodesMessage);
        return false;
    }
    if (store.elements.Count() == 0) {
        ShowStringMessage(SolverMessageOwner(), kNoElementsMessage);
        return false;
    }
    std::size_t nodes = store.nodes.Count();
    return AllocateSolverTable(store.waterStates, nodes) &&
           AllocateSolverTable(store.waterStatesBackup, nodes);
}

}  // namespace

int ReadSolverModelDataFile() {
    SolverModelStore& store = SolverStore();
    store.solveInfo.namesEarlierRun = 0;
    int file = store.currentDataFile.empty() ? kInvalidFileHandle
                                             : OpenProjectFile(store.currentDataFile, nullptr, OF_READ);
    if (file == kInvalidFileHandle) {
        ShowStringMessage(SolverMessageOwner(), kCannotOpenDataFileMessage);
        return 0;
    }
    const std::string& path = store.currentDataFile;
    store.resultBase = path.size() > 4 ? path.substr(0, path.size() - 4) : std::string();

    ReadLine(file, "clearbuf");
    bool read;
    {
        CSolverDataInput in(file);
        read = ReadSections(in);
    }
    ReadLine(file, "clearbuf");
    ::close(file);
    if (read) return 1;
    // A store half filled from a file it refused is of no use to anyone.
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::EmptyTables);
    return 0;
}
