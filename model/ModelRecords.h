#pragma once
// The records of the definition program's model: one record per data-file line of the tables, the
// settings records, and the codes stored in them. Every table record is plain data (it lives in a
// RecordTable); blocks that a record owns are RecordBlock handles. Texts are fixed, NUL-terminated
// buffers as the data file and the dialogs expect them.

#include <cstdint>

#include "framework/EngineeringUnits.h"  // the units of model coordinates and the unit systems
#include "model/CurvePoint.h"
#include "model/RecordBlock.h"
#include "platform/core/RecordTable.h"

namespace mvx {
class CFunc2D;  // a closed-form water-content curve, owned by the function that carries it
}

// ---------------------------------------------------------------------------------------------------
// Codes stored in the records.

enum class HydraulicBoundaryType : std::uint8_t {
    None = 0,
    Head = 1,
    TotalFlux = 2,
    UnitFlux = 3,
    HeadNoOutflow = 4,
    UnitFluxHeadAtElevation = 5,
    HeadVolume = 6,
    HeadVolumeNoOutflow = 7,
    PressureHead = 8,
};

enum class ThermalBoundaryType : std::uint8_t { None = 0, Temperature = 1 };

enum class GasBoundaryType : std::uint8_t { None = 0, Concentration = 1, TotalFlux = 2, UnitFlux = 3 };

// What a boundary function prescribes: 1-8 the hydraulic type it imposes, 9 temperature, 10-12 gas.
enum class BoundaryFunctionType : std::uint8_t {
    None = 0,
    Head = 1,
    TotalFlux = 2,
    UnitFlux = 3,
    HeadNoOutflow = 4,
    UnitFluxHeadAtElevation = 5,
    HeadVolume = 6,
    HeadVolumeNoOutflow = 7,
    PressureHead = 8,
    Temperature = 9,
    GasConcentration = 10,
    GasTotalFlux = 11,
    GasUnitFlux = 12,
};

enum class InitialConditionType : std::uint8_t { None = 0, Temperature = 1 };

// Direction of an infinite element along one element axis.
enum class InfinityDirection : std::int8_t { Negative = -1, None = 0, Positive = 1 };

// The ten kinds of functions, numbered as the menus pass them; FunctionTable k - 1 holds kind k.
enum class FunctionKind : int {
    Conductivity = 1,
    WaterContent = 2,
    Boundary = 3,
    Modifier = 4,
    GrainSize = 5,
    ThermalConductivity = 6,
    SpecificHeat = 7,
    LeafAreaIndex = 8,
    PlantMoistureLimiting = 9,
    RootDepth = 10,
};
constexpr int kFunctionKindCount = 10;

// Analysis type and view as the Analysis Settings radio identifiers hold them.
enum AnalysisTypeId : std::int32_t {
    kSteadyStateAnalysis = 360,
    kTransientAnalysis = 361,
    kConsolidationAnalysis = 362,
    kDensityDependentAnalysis = 368,
};
enum AnalysisViewId : std::int32_t {
    kTwoDimensionalView = 363,
    kAxisymmetricView = 364,
    kPlanView = 365,
};

// Node cover code of a node on the ground surface of a cover layer.
constexpr std::int32_t SurfaceNodeCode = 99;

// Largest finite float: a missing climate value.
constexpr float kMissingClimateValue = 3.40282347e+38f;

// ---------------------------------------------------------------------------------------------------
// Table records, one per data-file line; number 0 marks an empty slot.

struct DefineNode {
    std::int32_t number;
    float x, y, z;
    std::int32_t coverLayer;       // 0 plain, SurfaceNodeCode, +k base of cover layer k, -k made by layer k
    float hydraulicValue;          // head, flux or pressure head of the hydraulic boundary condition
    float initialValue;            // initial temperature
    float concentration;           // concentration of the hydraulic condition (density-dependent runs)
    std::int32_t pagePosition[2];  // cached view position of the node; not in the data file
    InitialConditionType initialType;
    HydraulicBoundaryType hydraulicType;
    std::uint8_t hydraulicFunction;
    std::uint8_t hydraulicModifier;
    std::uint8_t review;  // exit-face review flag
    ThermalBoundaryType thermalType;
    std::uint8_t thermalFunction;
    std::uint8_t thermalModifier;
    float thermalValue;
    std::uint8_t climateDataSet;  // 1 = the model's climate data set, 0 none
    std::uint8_t laiFunction;
    std::uint8_t pmlFunction;
    std::uint8_t rdFunction;
    float laiScale;  // percent
    float gasInitialValue;
    std::uint8_t gasInitialType;  // 1 when an initial concentration is given
    GasBoundaryType gasType;
    std::uint8_t gasFunction;
    std::uint8_t gasModifier;
    float gasValue;
    std::uint8_t workMark;  // pick byte of the tools and the verification; not in the data file
    std::uint8_t selected;  // Modify Objects selection; not in the data file
};

constexpr int kElementNodeSlots = 8;

struct DefineElement {
    std::int32_t number;
    std::int32_t nodes[kElementNodeSlots];  // corners 1-4 (4 is 0 for a triangle), then mid-side nodes
    std::int32_t reserved;                  // carried through the data file unchanged (the cover layer
                                            // of an element made by the cover-layer generator)
    std::uint8_t material;
    std::uint8_t integrationOrder;
    float thickness;
    InfinityDirection xInfinity;
    InfinityDirection yInfinity;
    std::uint8_t selected;  // Modify Objects selection; not in the data file
};

// One side of the mesh with its owning elements and its edge boundary conditions (qBOUNDARY).
struct DefineEdge {
    std::int32_t node1;     // the smaller node number
    std::int32_t node2;     // the larger node number
    std::int32_t element1;  // the smaller owning element; the only one on the outer boundary
    std::int32_t element2;  // the second owning element, 0 on the outer boundary
    float waterFlux;        // unit flux q of the hydraulic edge condition
    std::uint8_t waterFunction;
    std::uint8_t waterModifier;
    std::int32_t hasWaterFlux;
    std::uint8_t highlight;  // marked by the Edge Information tool; not in the data file
    float gasFlux;
    std::uint8_t gasFunction;
    std::uint8_t gasModifier;
    std::uint8_t hasGasFlux;
};

struct MaterialRecord {
    float kRatio;
    float kDirection;    // degrees
    std::int32_t spare;  // not in the data file
    std::uint8_t number;
    std::uint8_t conductivityFunction;
    std::uint8_t waterContentFunction;
    std::uint8_t thermalConductivityFunction;
    std::uint8_t specificHeatFunction;
    std::uint32_t colour;  // RGB: red, green, blue bytes (palette-relative flag in the top byte)
    float gasDecayTime;    // years
};

// The estimator inputs of a function, copied as one block by the function editor.
struct FunctionEstimation {
    std::uint8_t kindByteA;  // water-content function behind a K, thermal or specific-heat estimate
    std::uint8_t kindByteB;  // grain-size function behind a water-content estimate
    std::int32_t kindIntA;   // number of points to generate
    float kindRealA;         // lower end of the estimation range
    float kindRealB;         // upper end of the estimation range
    std::int32_t kindIntB;   // conductivity method: 0 Fredlund & Xing, 1 Green & Corey, 2 Van Genuchten
    std::int32_t kindIntC;   // water-content method
    float kindRealC;         // parameter 1 (a; mineral conductivity or specific heat; first growing day)
    float kindRealD;         // parameter 2 (n)
    float kindRealE;         // parameter 3 (m; last growing day)
    float kindRealF;         // liquid limit, percent
    float estimatedSaturatedValue;  // the saturated value the editor showed when last stored
};

struct FunctionCurve {
    std::uint8_t number;
    char description[80];
    std::int32_t pointCount;
    std::int32_t spare;  // not in the data file
    RecordBlock<CurvePoint> points;
    float curveFit;                     // Fit Curve to Data weight, 0 = exact
    float curveSegments;                // Curve Segments exponent
    BoundaryFunctionType boundaryType;  // boundary functions only
    FunctionEstimation estimation;
    std::int32_t kindIntD;     // cycle option of a boundary function
    std::int32_t kindIntE;     // curve type of a boundary function: 0 spline, 1 step function
    std::int32_t kindIntF;     // use log suction
    float kindRealG;           // saturated value (K or water content at saturation, dry soil thermal values)
    float kindRealH;           // coefficient of volume compressibility Mv
    float liquidLimitAsRead;   // the liquid limit a water-content line delivered (1.0 when absent)
    std::int32_t kindIntG;     // root-depth distribution: 0 triangular, 1 rectangular
    mvx::CFunc2D* curveModel;  // owned closed-form curve of a water-content function, or null
};

struct TimeStep {
    float increment;
    float elapsed;  // time at the end of the step
    std::int32_t save;
    std::int32_t spare;
};

struct FluxSegment {
    float x1, y1, x2, y2;
};

struct FluxSection {
    std::int32_t number;
    std::int32_t segmentCount;
    RecordBlock<FluxSegment> segments;
    std::int32_t spare;
};

struct WaterTableSegment {
    float x1, y1, x2, y2;
};

struct WaterTableLine {
    std::int32_t number;
    std::int32_t segmentCount;
    float maxNegativePressureHead;
    RecordBlock<WaterTableSegment> segments;
    std::int32_t spare;
};

struct ClimateDay {
    std::int32_t day;
    float maxTemperature;
    float minTemperature;
    float maxHumidity;
    float minHumidity;
    float windSpeed;
    float precipitation;
    float energy;  // net radiation or potential evaporation, by the energy source
};

using NodeTable = pellora::RecordTable<DefineNode>;
using ElementTable = pellora::RecordTable<DefineElement>;
using EdgeTable = pellora::RecordTable<DefineEdge>;
using MaterialTable = pellora::RecordTable<MaterialRecord>;
using FunctionTable = pellora::RecordTable<FunctionCurve>;
using TimeStepTable = pellora::RecordTable<TimeStep>;
using FluxSectionTable = pellora::RecordTable<FluxSection>;
using WaterTableLineTable = pellora::RecordTable<WaterTableLine>;
using ClimateDayTable = pellora::RecordTable<ClimateDay>;

// The node numbered `number`, or null where the table holds no such node: an element read from a file
// may name a node beyond the table or an empty slot, and is kept for the user to mend.
inline const DefineNode* ExistingNode(const NodeTable& nodes, std::int32_t number) {
    if (number < 1 || static_cast<std::size_t>(number) > nodes.Count()) return nullptr;
    const DefineNode& node = nodes[static_cast<std::size_t>(number) - 1];
    return node.number != 0 ? &node : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Settings records.

struct AnalysisSettings {
    std::int32_t analysisType;     // AnalysisTypeId
    std::int32_t analysisView;     // AnalysisViewId
    std::int32_t thirdIdentifier;  // always 367
    std::int32_t sortOrder;        // 0 or 1
    float waterUnitWeight;
    float density1;
    float density2;
    float phaseChangeTemperature;
    float latentHeat;
    std::uint8_t groundFreezing;
    std::int32_t gaussRegions;
    std::uint8_t vegetation;
    std::uint8_t runoff;
    std::int32_t gasDiffusion;  // 0 none, 1 oxygen, 2 radon
    char title[80];
    char comments[80];
    char dateStamp[24];
    char timeStamp[24];
    std::int32_t startStep;  // starting time step of a transient run
};

struct ConvergenceSettings {
    std::int32_t maxIterations;
    float tolerance;
    float maxKChange;
    float kChangeRate;
    float minKChange;
    std::int32_t solverMaxIterations;
    float solverTolerance;
    std::int32_t maxReviews;
    std::int32_t iterativeSolver;  // 0 direct, 1 iterative
};

// The time-step generator and adaptive stepping; the steps themselves (and their count) are `steps`.
struct TimeSettings {
    float startTime;
    float initialIncrement;
    float maxIncrement;  // 0 = none
    float expansionFactor;
    std::int32_t generateCount;
    std::int32_t saveStart;
    std::int32_t saveMultiple;
    TimeStepTable steps;
    std::int32_t adaptive;
    float maxHeadChange;          // percent
    std::int32_t adaptiveMethod;  // 1 nodal heads, 2 vector norms
    float minIncrement;
};

struct InfiniteElementPole {
    std::int32_t poleCount;  // > 0 while the pole exists
    float x, y;
    std::int32_t toolWords[4];  // the pole tool's own state (its Modify Objects selection among them)
};

// The model's one climate data set; the day count is `days.Count()`.
struct ClimateDataSet {
    char description[80];
    std::int32_t setNumber;
    float legacyValue;  // the second value of an older file's first header line; nothing else uses it
    float latitude;
    float maxSnowTemperature;
    float minRainTemperature;
    std::int32_t startMonth;
    std::int32_t startDay;
    std::int32_t startYear;
    std::int32_t distributionPattern;  // ClimateDistributionPattern 1-3
    std::int32_t rainfallPeriod;       // 1 all day, 2 0-8 h, 3 8-16 h, 4 16-24 h
    std::int32_t energySource;         // EnergyDataSource 1-3
    float offsets[4];                  // added to max/min temperature and max/min relative humidity
    float scales[3];                   // percent applied to wind speed, precipitation and the energy value
    ClimateDayTable days;
};
