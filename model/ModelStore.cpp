/*
 * Owns the one model store and the table of optional hooks, and takes a model through its life
 * from defaults to release. NewModel releases an earlier model, resets the settings, allocates the
 * tables and finally resets the undo history. FreeModel calls the release hooks around
 * ReleaseModelTables, which frees the blocks owned by records before the tables themselves. The
 * allocated flag connects the two: it is set before the first table allocation, so a half-built
 * model can still be released.
 */
#include "model/ModelStore.h"

#include "curves/CFuncFredXing.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"
#include "model/ModelStrings.h"
#include "model/TableMemory.h"
#include "model/UndoRedo.h"
#include "platform/core/ProfileStore.h"

// The store is built on the first call and the same object is returned ever after, so references
// to it stay valid for the rest of the run.
DefineModelStore& Model() {
    static DefineModelStore store{};
    return store;
}

ModelLifecycleHooks& ModelHooks() {
    static ModelLifecycleHooks hooks;
    return hooks;
}

namespace {

// The fallback also stands in when the string table yields an empty text.
std::string ProgramStringOr(int id, const char* fallback) {
    std::string text = LoadProgramString(id);
    return text.empty() ? std::string(fallback) : text;
}

// The buffer is cleared first, so when the conversion to local time fails it stays cleared and
// does not keep an old stamp.
void FormatStamp(char (&buffer)[24], const char* format, std::time_t now) {
    ClearPaddedBuffer(buffer, sizeof buffer);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(buffer, sizeof buffer, format, &local);
}

void ReadLaunchFlags() {
    auto profile = pellora::CurrentProfileStore();
    std::string section = ProgramStringOr(kStringSettingsSection, "Settings");
    PeerLaunchFlags& flags = LaunchFlags();
    flags.autoStartSolve =
        profile->GetInt(section, ProgramStringOr(kStringAutoStartSolve, "AutoStartSolve"), 0);
    flags.autoExitSolve = profile->GetInt(section, ProgramStringOr(kStringAutoExitSolve, "AutoExitSolve"), 0);
    // Not read from the profile, unlike the two flags above.
    flags.linkContour = 1;
}

// The unit weight of water follows the length unit, for example 62.4 per cubic foot / 1728 =
// 0.03611 per cubic inch. Phase change temperature and latent heat follow the unit system: 32 is
// the freezing point in Fahrenheit, and the joule value is 1000 times the kilojoule one. An
// unknown length unit gives a weight of 0, while an unknown unit system leaves the latent heat as
// it was.
void SetAnalysisDefaults(AnalysisSettings& a, EngineeringUnit unit, int unitSystem) {
    switch (unit) {
        case EngineeringUnit::Metres:
            a.waterUnitWeight = 9.807f;
            break;
        case EngineeringUnit::Millimetres:
            a.waterUnitWeight = 9.807e-6f;
            break;
        case EngineeringUnit::Feet:
            a.waterUnitWeight = 62.4f;
            break;
        case EngineeringUnit::Inches:
            a.waterUnitWeight = 0.03611f;
            break;
        default:
            a.waterUnitWeight = 0.0f;
            break;
    }
    a.phaseChangeTemperature = unitSystem == kUnitsBtuFeetHours ? 32.0f : 0.0f;
    switch (unitSystem) {
        case kUnitsJoulesMetresSeconds:
            a.latentHeat = 334000000.0f;
            break;
        case kUnitsKilojoulesMetresDays:
            a.latentHeat = 334000.0f;
            break;
        case kUnitsBtuFeetHours:
            a.latentHeat = 8975.0f;
            break;
        default:
            break;
    }
    a.gaussRegions = 10;
    a.groundFreezing = 0;
    a.vegetation = 0;
    a.runoff = 1;
    a.gasDiffusion = 0;
    a.analysisType = kSteadyStateAnalysis;
    a.analysisView = kTwoDimensionalView;
    a.thirdIdentifier = 367;
    a.sortOrder = 0;
    a.density1 = 1.0f;
    a.density2 = 1.0f;
}

void SetStamps(AnalysisSettings& a) {
    ClearPaddedBuffer(a.title, sizeof a.title);
    ClearPaddedBuffer(a.comments, sizeof a.comments);
    // One clock reading serves both stamps, so date and time cannot fall on different sides of
    // midnight. A clock hook replaces the system time.
    std::time_t now = ModelHooks().clock ? ModelHooks().clock() : std::time(nullptr);
    FormatStamp(a.dateStamp, "%y/%m/%d", now);
    FormatStamp(a.timeStamp, "%H:%M:%S", now);
}

void SetConvergenceDefaults(ConvergenceSettings& c) {
    c.maxIterations = 50;
    c.tolerance = 0.1f;
    c.maxKChange = 1.0f;
    c.kChangeRate = 1.1f;
    c.minKChange = 0.0001f;
    c.solverMaxIterations = 1000;
    c.solverTolerance = 1e-10f;
    c.maxReviews = 10;
    c.iterativeSolver = 0;
}

// Header values a new model resets; the description, set number, snow and rain temperatures and the
// start date stay as the previous model left them.
bool ResetClimateDataSet(ClimateDataSet& climate) {
    // Allocating first means that a failure leaves the header values untouched.
    if (!AllocateTable(climate.days, 1)) return false;
    climate.energySource = 1;
    climate.distributionPattern = 1;
    climate.rainfallPeriod = 1;
    climate.latitude = 0.0f;
    climate.legacyValue = 0.0f;
    for (float& offset : climate.offsets) offset = 0.0f;
    for (float& scale : climate.scales) scale = 100.0f;
    return true;
}

// Stops at the first failure and keeps what it has allocated so far; FreeModel can release it. A
// new model starts with one material, number 1 in slot 0, while the other tables get no records
// here.
bool AllocateModelTables(DefineModelStore& m) {
    if (!AllocateTable(m.materials)) return false;
    m.materials.SetCount(1);
    MaterialRecord& first = m.materials[0];
    first.number = 1;
    first.kRatio = 1.0f;
    first.colour = ModelHooks().materialColour ? ModelHooks().materialColour(1) : 0;

    // Kinds in the order K, S, B, M, G, TK, TS, LAI, PML, RD.
    static const FunctionKind kOrder[kFunctionKindCount] = {
        FunctionKind::Conductivity, FunctionKind::WaterContent,  FunctionKind::Boundary,
        FunctionKind::Modifier,     FunctionKind::GrainSize,     FunctionKind::ThermalConductivity,
        FunctionKind::SpecificHeat, FunctionKind::LeafAreaIndex, FunctionKind::PlantMoistureLimiting,
        FunctionKind::RootDepth};
    for (FunctionKind kind : kOrder)
        if (!AllocateTable(m.Functions(kind))) return false;
    if (!AllocateTable(m.fluxSections)) return false;
    if (!AllocateTable(m.waterTableLines)) return false;
    if (!AllocateTable(m.edges)) return false;
    InitTimeSettings(m.time);
    if (!AllocateTable(m.time.steps)) return false;
    if (!AllocateTable(m.nodes)) return false;
    if (!AllocateTable(m.elements)) return false;
    return true;
}

// Clearing the pointer makes a repeated release harmless, since deleting null does nothing.
void ReleaseCurveModel(FunctionCurve& curve) {
    delete curve.curveModel;
    curve.curveModel = nullptr;
}

}  // namespace

// Sets only the scalar values; the step table is left to the caller.
void InitTimeSettings(TimeSettings& t) {
    t.startTime = 0.0f;
    t.initialIncrement = 1.0f;
    t.maxIncrement = 0.0f;
    t.expansionFactor = 1.0f;
    t.generateCount = 1;
    t.saveStart = 1;
    t.saveMultiple = 1;
    t.adaptive = 0;
    t.maxHeadChange = 2.5f;
    t.adaptiveMethod = 2;
    t.minIncrement = 0.01f;
}

// Returns 1 on success, 0 when the old model cannot be released or memory runs out, and -1 when
// the page settings hook failed but the model was still built, so test for 0 and not for a
// positive result. Whether an old model is released depends on the allocated flag alone; freeFirst
// only selects the argument for resetToolState.
int NewModel(int freeFirst, int useSavedDefaults) {
    DefineModelStore& m = Model();
    ModelLifecycleHooks& hooks = ModelHooks();

    // An existing model is always released first, so that a reset never leaks its blocks.
    if (m.allocated && !FreeModel()) return 0;

    int result = 1;
    m.modified = 0;
    m.dataFilePath.clear();
    if (hooks.resetPageSettings && hooks.resetPageSettings(useSavedDefaults) == 0) result = -1;

    ReadLaunchFlags();

    // Without the hooks a model starts in metres and joules. Both values are needed before
    // SetAnalysisDefaults, which picks its constants by them.
    EngineeringUnit unit = hooks.engineeringUnit ? hooks.engineeringUnit() : EngineeringUnit::Metres;
    int unitSystem = hooks.unitSystem ? hooks.unitSystem() : kUnitsJoulesMetresSeconds;
    SetAnalysisDefaults(m.analysis, unit, unitSystem);
    SetStamps(m.analysis);
    SetConvergenceDefaults(m.convergence);

    if (hooks.resetToolState) hooks.resetToolState(freeFirst ? 0 : 1);

    m.pole = InfiniteElementPole{};
    m.dataFileFilter = ProgramStringOr(kStringDataFileFilter, "*.qnd");
    m.pageFileExtension = ProgramStringOr(kStringPageFileExtension, ".qn2");

    // From here on there are blocks to release, even if an allocation fails half way.
    m.allocated = 1;
    if (!ResetClimateDataSet(m.climate) || !AllocateModelTables(m)) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }

    m.analysis.startStep = 0;
    if (hooks.resetProjectFileReferences) hooks.resetProjectFileReferences();
    // Comes last so that the undo baseline holds the finished new model and not a half-reset one.
    if (hooks.resetUndoHistory)
        hooks.resetUndoHistory();
    else
        ResetUndoHistory();  // a baseline that cannot get its memory only leaves nothing to undo
    return result;
}

// Returns 0 when no model was ever allocated. The editor state is released while the tables still
// exist, the project archives after they are gone.
int FreeModel() {
    DefineModelStore& m = Model();
    ModelLifecycleHooks& hooks = ModelHooks();
    if (!m.allocated) return 0;

    if (hooks.releaseEditorState) hooks.releaseEditorState();
    ReleaseModelTables(m);
    if (hooks.releaseProjectArchives) hooks.releaseProjectArchives();
    return 1;
}

// Curves, flux sections and water table lines own separate blocks. These go before their table,
// because freeing the table first would lose the only pointers used here to reach them.
void ReleaseModelTables(DefineModelStore& m) {
    m.materials.Free();

    for (FunctionTable& table : m.functions) {
        // Every slot of the block, not only those up to the count: no point block or curve may leak.
        for (std::size_t i = 0; i < table.Capacity(); ++i) {
            FunctionCurve& curve = table[i];
            FreeRecordBlock(curve.points);
            curve.pointCount = 0;
            ReleaseCurveModel(curve);
            // The slot is left as an empty record: no points, no curve model and number 0.
            curve.number = 0;
        }
        table.Free();
    }
    for (std::size_t i = 0; i < m.fluxSections.Capacity(); ++i) {
        FreeRecordBlock(m.fluxSections[i].segments);
        m.fluxSections[i].segmentCount = 0;
    }
    m.fluxSections.Free();
    for (std::size_t i = 0; i < m.waterTableLines.Capacity(); ++i) {
        FreeRecordBlock(m.waterTableLines[i].segments);
        m.waterTableLines[i].segmentCount = 0;
    }
    m.waterTableLines.Free();

    m.time.steps.Free();
    m.nodes.Free();
    m.elements.Free();
    m.edges.Free();
    m.climate.days.Free();
}
