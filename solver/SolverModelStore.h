#pragma once
// The solver's model: every table read from the data file, the settings beside them and the per-run work
// tables, in one process-wide store. The data-file reader fills it (SolverDataFile.h), the function
// preparation and the run read and update it.
//
// Tables are RecordTable blocks that always hold at least one zero record once allocated, so that every
// user may address record 0; a released table holds none (IsAllocated() is false). The user interface
// resets, frees and re-reads the store only while no run is in progress; the graph arrays, which the
// calculation thread fills while the interface draws them, are allocated and released under the graph
// mutex.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

#include "numerics/points/GaussPointTables.h"
#include "platform/core/MessageSink.h"
#include "platform/core/RecordTable.h"
#include "solver/SolverRecords.h"

using pellora::RecordTable;

struct SolverAnalysisSettings {
    int analysisType;  // 1 steady state, 2 transient, 3 coupled with stress, 4 density-dependent
    int analysisView;  // 1 two-dimensional, 2 axisymmetric, 3 plan
    double unitWeightOfWater;
    double phaseChangeTemperature;  // also the initial temperature of a node without one
    double latentHeatOfWater;       // volumetric latent heat of fusion
    int includeGroundFreezing;
    int gaussRegionsPerIteration;
    int includeVegetation;
    double transientWeight;
};

struct GasSpecies {
    int gasOn;
    int oxygen;
    int radon;
};

struct UnitSystemConstants {
    int lengthUnit;    // 1 metres, 4 feet
    int timeUnit;      // 3 seconds, 1 days, 2 hours
    double dayLength;  // in model time units
    double latentHeatOfVaporisation;
    double maximumSuction;
    double gasDiffusionInWater;
    double gasDiffusionInAir;
    double referenceHenryCoefficient;
};

inline constexpr int kMetresLengthUnit = 1;
inline constexpr int kFeetLengthUnit = 4;
inline constexpr int kDaysTimeUnit = 1;
inline constexpr int kHoursTimeUnit = 2;
inline constexpr int kSecondsTimeUnit = 3;
inline constexpr int kPlanAnalysisView = 3;
inline constexpr int kStressCoupledAnalysis = 3;

struct SolverConvergenceSettings {
    int maximumIterations;
    double tolerance;
    double maximumKChange;
    double rateOfKChange;
    double minimumKChange;
    int solverMaximumIterations;
    double solverTolerance;
    int maximumReviews;
    int iterativeSolver;
    double maximumKChangeCopy;
    int read;  // the CONVERGE section was read
};

// How AdaptTimeStep chooses an increment; the values are the TIME line's codes.
enum class AdaptiveMethod : int { NodalHeads = 1, VectorNorms = 2, IterationCounts = 3 };

struct SolverTimeSettings {
    int stepCount;
    int stepCountCopy;
    int adaptive;
    double maximumChange;  // fraction; 1 when adaptive stepping is off
    AdaptiveMethod adaptiveMethod;
    double minimumIncrement;
};

// The earlier run a transient data file starts from, and the initial-condition files of the run.
struct SolveInfoReference {
    int startStep;
    std::string initialHeadFile;
    std::string materialPropertyFile;  // conductivities from the earlier run's material properties
    std::string pwpFile;
    std::string earlierDataFile;
    int namesEarlierRun;
    int initialConditionChoice;
};

// The water balance of the run (seven totals).
struct WaterBalanceTotals {
    double values[7];
};

// Arrays of the convergence, time-step and conductivity graphs.
struct ConvergenceGraphArrays {
    RecordTable<double> iterations;
    RecordTable<double> residuals;
    RecordTable<std::int32_t> stepNumbers;
    RecordTable<std::int32_t> stepRows;
    RecordTable<double> suctions;
    RecordTable<double> conductivities;
};

struct SolverModelStore {
    // Tables read from the data file.
    RecordTable<SolverMaterial> materials;
    RecordTable<SolverFunction> kFunctions, sFunctions, tkFunctions, tsFunctions, laiFunctions, rdFunctions,
        pmlFunctions, mFunctions;
    RecordTable<SolverBoundaryFunction> bFunctions;
    RecordTable<SolverTimeStep> timeSteps;
    RecordTable<SolverNode> nodes;
    RecordTable<WaterNodeState> waterStates, waterStatesBackup;
    RecordTable<HeatNodeState> heatStates;
    RecordTable<GasNodeState> gasStates;
    RecordTable<SolverElement> elements;
    RecordTable<SolverFluxSection> fluxSections;
    RecordTable<FluxSectionResult> fluxResults;
    RecordTable<SolverEdgeFlux> waterEdges, gasEdges, spareEdges;
    RecordTable<WaterTablePoint> waterTable;
    RecordTable<ClimateNode> climateNodes, climateNodesBackup;
    RecordTable<ThermosyphonRecord> thermosyphons;
    RecordTable<PipeSurfaceRecord> pipeSurfaces;
    RecordTable<SolverClimateDay> climateDays;  // day count + 2 records
    // Per record of climateDays: bit k set when the file gave no value for ClimateDayField k.
    RecordTable<std::uint8_t> climateDayMissing;

    // Node status and equation numbers of a run.
    RecordTable<EquationStatus> waterStatus, heatStatus, gasStatus;
    RecordTable<NodeEquations> nodeEquations;

    // Counts kept as bytes, as the reader's record loops compare them.
    std::uint8_t materialCountByte{};
    std::uint8_t kCountByte{}, sCountByte{}, tkCountByte{}, tsCountByte{}, laiCountByte{}, rdCountByte{},
        pmlCountByte{}, mCountByte{}, bCountByte{};

    SolverAnalysisSettings analysis{};
    GasSpecies gas{};
    UnitSystemConstants units{};
    SolverConvergenceSettings convergence{};
    SolverTimeSettings time{};
    int runoff{};
    double density[3]{};  // two density values (1.0 by default) and the transport coupling's third
    double poleX{}, poleY{};
    std::string title, comments, date, timeText;
    SolveInfoReference solveInfo{};
    int coverLayerCount{};
    int climateNodeCount{};
    double waterTableMaximumSuctionHead{};  // stored negative
    int waterTablePointCount{};
    SolverClimateSettings climate{};

    // Files.
    std::string resultBase;       // the data file without its extension
    std::string currentDataFile;  // the data file in use; empty = none
    std::string pathToOpen;
    int fileNameOffset{};
    int fileLoaded{};
    std::string defaultFilePattern;

    // Run values.
    int currentStep{};
    int computing{};
    int quiet{};
    WaterBalanceTotals waterBalance{};

    // Work tables of a run, allocated by the analysis start.
    GaussPointTables gaussTables;
    RecordTable<double> nodalFlux;  // NodalFluxTable: water, heat and gas blocks of one double per node
    RecordTable<NodeCoverFlux> coverFlux;
    RecordTable<GaussVelocity> velocities;
    RecordTable<double> transientWork;  // three doubles per node

    // The graph arrays and the graph window, guarded by graphMutex.
    std::mutex graphMutex;
    ConvergenceGraphArrays graph;
    pellora::OwnerId graphWindow{};

    SolverModelStore();
    ~SolverModelStore();
    SolverModelStore(const SolverModelStore&) = delete;
    SolverModelStore& operator=(const SolverModelStore&) = delete;
};

// The process-wide store.
SolverModelStore& SolverStore();

// Closes the convergence graph window; installed by the graph window, called under the graph mutex.
using GraphWindowCloser = void (*)(pellora::OwnerId window);
GraphWindowCloser InstallGraphWindowCloser(GraphWindowCloser closer);

// What a reset of the store does beyond the steps every mode takes; the values are the modes' numbers.
enum class StoreReset : int {
    State = 0,        // the state: analysis type, graph window, file names, density values
    EmptyTables = 1,  // every table allocated empty (count 0, one zero record)
};

// Every mode sets the current step from the start step and clears the computing and quiet flags and the
// water balance; then State or EmptyTables does its part (another value nothing more). An allocation
// failure shows "Insufficient available memory." and ends the reset.
void ResetSolverModelStore(StoreReset mode);

// Releases every table with its sub-blocks (a released table has count 0 and no records). A table already
// released is skipped, so freeing twice, or freeing a partly allocated store, changes nothing. The
// settings stay as read. Returns 1: releasing cannot fail.
int FreeSolverModelStore();

// Point blocks of functions: allocate zero-filled (null when there is no memory), release.
SolverCurvePoint* AllocateCurvePoints(std::size_t count);
void ReleaseFunctionPoints(SolverFunction& function);
void ReleaseFunctionPoints(SolverBoundaryFunction& function);
// Releases every point block of a function table and then the table.
void ReleaseFunctionTable(RecordTable<SolverFunction>& table);
void ReleaseFunctionTable(RecordTable<SolverBoundaryFunction>& table);
// The same for the flux-section and flux-result tables with their segment and crossing blocks.
void ReleaseFluxSections(RecordTable<SolverFluxSection>& table);
void ReleaseFluxResults(RecordTable<FluxSectionResult>& table);

// Releases the integration-point tables of a run.
void ReleaseGaussPointTables(GaussPointTables& tables);

// Shows "Insufficient available memory." to the solver's owner. Returns 0.
int ShowSolverMemoryMessage();

// Frees `table` and allocates max(count, 1) zero records with its count set; false after "Insufficient
// available memory." when the records cannot be had (the table is then released).
template <class T>
bool AllocateSolverTable(RecordTable<T>& table, std::size_t count) {
    table.Free();
    try {
        table.ResizeAtLeastOne(count);
        table.SetCount(count);
        return true;
    } catch (const std::exception&) {
        table.Free();
        ShowSolverMemoryMessage();
        return false;
    }
}

// Whether a boundary function or modifier number of a node or side is 0 (none) or one of `table`'s
// functions with points: a data file lists only the functions it has, and a number between them names
// an empty slot, which would give every step 0.
template <class Function>
bool FunctionWithPoints(long long number, const RecordTable<Function>& table) {
    if (number == 0) return true;
    return number > 0 && static_cast<std::size_t>(number) <= table.Count() &&
           table[static_cast<std::size_t>(number - 1)].pointCount > 0;
}

// The owner of the solver's messages: its main window.
pellora::OwnerId SolverMessageOwner();
