#pragma once
// The definition program's model: one process-wide store of record tables and settings that every
// editor, the data-file reader and writer, the snapshots and the verification work on directly. It is
// touched only by the program's user-interface thread.
//
// Tables follow one rule: record n lives at index n - 1, a record numbered 0 is an empty slot, and the
// count is the highest number in use. A table always keeps a block of at least one record. The
// material and function counts never exceed 255 (their numbers are bytes in other records).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "framework/LaunchPeerProgram.h"  // PeerLaunchFlags, which a new model reads from the profile
#include "model/ModelRecords.h"

struct DefineModelStore {
    NodeTable nodes;
    ElementTable elements;
    EdgeTable edges;
    MaterialTable materials;
    FunctionTable functions[kFunctionKindCount];  // by FunctionKind - 1
    FluxSectionTable fluxSections;
    WaterTableLineTable waterTableLines;

    AnalysisSettings analysis;
    ConvergenceSettings convergence;
    TimeSettings time;
    InfiniteElementPole pole;
    ClimateDataSet climate;

    std::string dataFilePath;       // the open data file, empty when none
    std::string dataFileFilter;     // "*.qnd"
    std::string pageFileExtension;  // ".qn2"

    int modified;   // unsaved changes: set by every edit, cleared by NewModel and a successful save
    int allocated;  // the tables exist (set by the first NewModel, never cleared)

    FunctionTable& Functions(FunctionKind kind) { return functions[static_cast<int>(kind) - 1]; }
    const FunctionTable& Functions(FunctionKind kind) const { return functions[static_cast<int>(kind) - 1]; }
    bool IsPlanView() const { return analysis.analysisView == kPlanView; }
};

// The process-wide model.
DefineModelStore& Model();

// Seams to state that other parts of the program own. NewModel and FreeModel call each hook that is
// installed and skip the others; the owners install theirs at start-up.
struct ModelLifecycleHooks {
    // Gives the page, scale, view options, grid and axes their built-in (0) or saved (1) defaults;
    // returns 0 on failure.
    std::function<int(int useSavedDefaults)> resetPageSettings;
    // Clears the editor's working state, the tool templates, the pictures (and at start-up the print
    // settings), the start-step file names and the estimators' remembered methods.
    std::function<void(int atStartup)> resetToolState;
    // Releases what the editor keeps per model: display segments, the function graph window, the text
    // measurement cache, custom strings and the pictures.
    std::function<void()> releaseEditorState;
    // The six project-file references of a transient run, and the open project archives.
    std::function<void()> resetProjectFileReferences;
    std::function<void()> releaseProjectArchives;
    // Empties the undo history and records the new model as its first state; when not installed, the
    // program's undo manager does (model/UndoRedo.h).
    std::function<void()> resetUndoHistory;
    // Units of the page settings (metres and "J/s/m/C" when not installed).
    std::function<EngineeringUnit()> engineeringUnit;
    std::function<int()> unitSystem;
    // The default fill colour of a material number (0 when not installed).
    std::function<std::uint32_t(int materialNumber)> materialColour;
    // The clock of the date and time stamps (the system clock when not installed).
    std::function<std::time_t()> clock;
    // Writes the three reference lines of the initial-conditions file of a transient run into the data
    // file; false when a line could not be written. Not installed: the lines of an empty reference.
    std::function<bool(int file)> writeInitialConditionsReference;

    // Set by the data-file readers when a read has succeeded: the units of the page settings.
    std::function<void(EngineeringUnit unit)> setEngineeringUnit;
    std::function<void(int unitSystem)> setUnitSystem;
    // The initial-conditions file reference of SOLVEINFO (three lines). `readInitialConditionsReference`
    // reads the lines with the program's line reader state into a pending reference and changes
    // nothing else (false when a line cannot be read); `commitInitialConditionsReference` makes the
    // pending reference the model's and sets its working copies, once the whole file has been read.
    // Not installed: the reader reads the three lines and keeps nothing.
    std::function<bool(int file)> readInitialConditionsReference;
    std::function<void()> commitInitialConditionsReference;
    // The element edge table, which the mesh layer keeps (AddSoundElementEdges and FindEdge on the
    // model, see mesh/EdgeTable.h; ConnectEdgeTableToModel installs them).
    std::function<int(int reset, int fromNodes)> addElementEdges;
    std::function<int(long nodeA, long nodeB, std::size_t* index)> findEdge;
    // The rest of the mesh layer that sorting and verification use (mesh/EdgeTable.h and
    // mesh/InfiniteElements.h; ConnectEdgeTableToModel installs them). A step whose hook is missing is
    // skipped.
    std::function<int()> sortEdgeTable;
    std::function<int()> syncEdgeBoundariesToNodes;
    std::function<int(const std::size_t* elementIndexes, std::size_t count)> detachElementsFromEdges;
    std::function<void()> updateInfiniteElementPole;
    std::function<int(std::size_t element)> orientInfiniteElement;
    std::function<int(std::size_t element)> addInfiniteElementSecondaryNodes;
};
ModelLifecycleHooks& ModelHooks();

// Builds an empty model. `freeFirst` releases the current model first; `useSavedDefaults` is passed
// to the page-settings reset. Returns 1; -1 when the page settings could not be reset (the model is
// built); 0 when memory ran out (after "Not enough memory available."). Only 1 is a usable model:
// callers test with NewModelSucceeded.
int NewModel(int freeFirst, int useSavedDefaults);
inline bool NewModelSucceeded(int result) {
    return result == 1;
}

// Releases every table and sub-block. Returns 1, or 0 when nothing was allocated yet.
int FreeModel();

// Releases the tables of a store and every block its records own (function points and curves, the
// segments of flux sections and water-table lines), without calling any hook. The settings stay.
void ReleaseModelTables(DefineModelStore& store);

// Defaults of the time-step generator; leaves the steps alone.
void InitTimeSettings(TimeSettings& settings);

// Marks the model as changed since it was last saved.
inline void SetModelModified() {
    Model().modified = 1;
}
