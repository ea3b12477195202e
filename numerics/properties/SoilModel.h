#pragma once
// What the soil-property and integration-point routines read of the solver's model store. The store
// implements CSoilModel and installs it for the life of its tables; tests install a small model of their
// own. Each call reads under the store's own locking, so these routines never hold a table between calls.
// Element indexes count from 0; node, material and function numbers from 1.

#include <vector>

#include "curves/WaterContent.h"
#include "framework/MessageBox.h"
#include "numerics/properties/SolverCurvePoint.h"

struct GaussPointTables;

enum class AnalysisType : int { SteadyState = 1, Transient = 2, Consolidation = 3, DensityDependent = 4 };
enum class AnalysisView : int { TwoDimensional = 1, Axisymmetric = 2, Plan = 3 };

// The unit system chosen by the first letter of the ANALYSIS line's unit text.
enum class AnalysisUnitSystem : int {
    JoulesSecondMetre,   // "J": joules per second, metres, degrees Celsius
    KilojoulesDayMetre,  // "k": kilojoules per day, metres, degrees Celsius
    BtuHrftF,            // anything else: British thermal units per hour, feet, degrees Fahrenheit
};
AnalysisUnitSystem UnitSystemFromUnitText(const char* unitText);

// `ThermalType` of a climate surface node.
inline constexpr int kClimateThermalType = 4;

// The fields of one solver element these routines use.
struct SoilElement {
    int nodes[8];    // node numbers in slot order, 0 = empty slot
    int material;    // material number, from 1
    int pointCount;  // integration rule: 1, 3, 4 or 9
    int coverLayer;  // ElementCoverLayer
};

// The fields of one solver node, with its current state.
struct SoilNode {
    double y;                   // elevation outside the plan view
    double z;                   // elevation in the plan view
    int thermalType;            // ThermalType
    double hydraulicStepValue;  // the step's prescribed head or nodal flux
    bool waterFree;             // water EquationStatus is Free
    double head;                // WaterNodeState: current head
    double previousHead;        // head at the previous time step
    double temperature;         // HeatNodeState: current temperature
    double previousTemperature; // temperature at the previous time step
};

// The fields of one material; a function number of 0 means none.
struct SoilMaterial {
    int conductivityFunction;  // 0 marks a null material, whose elements are inactive
    int waterContentFunction;
    double conductivityRatio;  // Ky / Kx
    double anisotropyAngle;    // degrees
    int thermalConductivityFunction;
    int heatCapacityFunction;
};

// The functions read as plain curves (Modifier: the modifier functions of the boundary conditions).
enum class SoilFunctionKind : int { Conductivity, ThermalConductivity, HeatCapacity, Modifier };

// Analysis values from the data file, fixed for a run.
struct SoilSettings {
    AnalysisType analysisType = AnalysisType::SteadyState;
    AnalysisView analysisView = AnalysisView::TwoDimensional;
    AnalysisUnitSystem unitSystem = AnalysisUnitSystem::JoulesSecondMetre;
    int timeUnitCode = 3;                     // 3 seconds, 1 days, 2 hours
    double unitWeightOfWater = 9.807;         // gamma_w
    double phaseChangeTemperature = 0.0;      // Tf
    double latentHeatOfWater = 0.0;           // Lf, latent heat of fusion per unit volume of water
    double maximumSuction = 1.0e6;            // psi_max
    int initialConditionSource = 0;           // 2: heads and integration-point properties from files
    double maximumLogConductivityChange = 1;  // the Maximum Change of ConvergenceSettings
    int coverLayerCount = 0;
    bool includeGroundFreezing = false;
    int gaussRegionsPerIteration = 0;  // the most points the phase-change search marks per direction
};

// Where the phase-change search of a pass stands.
enum class PhaseChangeSearchState : int { Searching = 0, Completed = 1 };

// The run's counters, and the run values these routines update.
struct SoilRunState {
    int currentStepNumber = 0;
    int startStepNumber = 1;
    int iterationNumber = 1;
    double allowedLogConductivityChange = 1.0;  // AllowedLogConductivityChange
    PhaseChangeSearchState phaseChangeSearchState = PhaseChangeSearchState::Searching;
    bool phaseChangeReported = false;           // the completion line has been sent this step
    // Whether a time step's iteration linearises K (Newton) or takes it as it stands (Picard): the driver
    // turns Newton off for the iteration after one whose change grew.
    bool conductivityNewton = true;
};

class CSoilModel {
public:
    virtual ~CSoilModel() = default;
    // The window that owns the messages (the solver's main window).
    virtual OwnerId MessageOwner() const = 0;
    virtual long ElementCount() const = 0;
    virtual bool ReadElement(long index, SoilElement& element) const = 0;
    virtual bool ReadNode(long number, SoilNode& node) const = 0;
    // Nodes first .. first + count - 1 into nodes[0 .. count), as ReadNode reads each, up to the first one
    // missing; gives how many were read. A pass over every node reads them a block at a time.
    virtual long ReadNodes(long first, long count, SoilNode* nodes) const {
        for (long k = 0; k < count; ++k)
            if (!ReadNode(first + k, nodes[k])) return k;
        return count > 0 ? count : 0;
    }
    virtual int MaterialCount() const = 0;
    virtual bool ReadMaterial(int number, SoilMaterial& material) const = 0;
    // The points of a function where the model keeps them, valid while the model is unchanged: no copy for
    // the evaluations of every element and iteration. False when there is no such function.
    virtual bool ViewFunctionPoints(SoilFunctionKind kind, int number, const SolverCurvePoint*& points,
                                    int& count) const = 0;
    // Copies the points of a function into `points`; false when there is no such function.
    bool ReadFunctionPoints(SoilFunctionKind kind, int number, std::vector<SolverCurvePoint>& points) const {
        const SolverCurvePoint* view = nullptr;
        int count = 0;
        if (!ViewFunctionPoints(kind, number, view, count)) return false;
        points.assign(view, view + count);
        return true;
    }
    // A water-content function: its header values into `function`, whose point pointer addresses
    // points that stay valid while the model is unchanged (the model's own, or a copy in `points`);
    // false when there is no such function.
    virtual bool ReadWaterContentFunction(int number, WaterContentFunctionView<SolverCurvePoint>& function,
                                          std::vector<SolverCurvePoint>& points) const = 0;
    virtual const SoilSettings& Settings() const = 0;
    virtual SoilRunState& RunState() = 0;
    // The run's integration-point tables (offsets, GaussPointState, per-point tables).
    virtual GaussPointTables& GaussTables() = 0;
    // False once the user has pressed Stop.
    virtual bool IsComputing() const = 0;
    // Appends a line to the run dialog's iteration list.
    virtual void AppendIterationLine(const char* text) = 0;
};

// The installed model, or nullptr.
CSoilModel* CurrentSoilModel();
// Installs a model (nullptr removes it) and returns the one it replaces.
CSoilModel* InstallSoilModel(CSoilModel* model);
// Owner of the messages: the installed model's, or 0 without one.
OwnerId SoilMessageOwner();
