#pragma once
// The solver's records: the model of the data file as the solver holds it, with the working values a run
// adds. Every real is a double; numbers of nodes, elements, materials and functions count from 1 and a
// record lives at index number - 1. The field order is the layout the numerics read; keep it.
//
// A sub-block (the points of a function, the segments of a flux section, the crossings of a flux-section
// result) is owned by its record through a plain pointer, which stands for the block's handle: null when
// the record has no block. The store releases them (SolverModelStore.h).

#include <cstdint>

#include "numerics/climate/ClimateRecords.h"  // SolverClimateDay
#include "numerics/equations/EquationNumbering.h"  // EquationStatus, NodeEquations
#include "numerics/properties/SolverCurvePoint.h"

struct SolverMaterial {
    std::int32_t conductivityFunction;  // K function; 0 = null material, whose elements are inactive
    std::int32_t waterContentFunction;
    double conductivityRatio;  // Ky / Kx
    double conductivityAngle;  // K direction in degrees
    std::int32_t thermalConductivityFunction;
    std::int32_t heatCapacityFunction;
    double gasDecayConstant;  // ln 2 / half-life in model time units; 0 for no decay
    double gasHalfLife;       // years, as the data file gives it (checked when a gas run starts)
};

// A function of the K, S, TK, TS, LAI, RD, PML or M tables.
struct SolverFunction {
    std::int32_t pointCount;
    double fitWeight;
    double segmentsExponent;
    // K at saturation (K), saturated water content (S), the saturated value (TK, TS); the root-depth
    // distribution code (0 triangular, 1 rectangular) of a root-depth function.
    double saturatedValue;
    double compressibility;  // mv of a water-content function
    double mineralValue;     // TK and TS functions
    double fredlundXingA;
    double fredlundXingM;
    double fredlundXingN;
    std::int32_t curveModel;   // S functions: 0 the points, 1 the Fredlund-Xing equation
    double onsetSuction;       // S functions: where the Fredlund-Xing slope stops being constant
    SolverCurvePoint* points;  // pointCount points, or null
};

struct SolverBoundaryFunction {
    // The written type and option flag, kept as read: what a function drives follows from the boundary
    // type of the node that uses it.
    std::int32_t boundaryType;
    std::int32_t optionFlag;
    std::int32_t pointCount;
    std::int32_t cyclic;     // 1: repeats with the period `period`
    std::int32_t curveType;  // 0 spline, 1 step function
    double period;           // x of the last point (0 without points)
    double currentValue;     // kept by the hydraulic boundary set-up
    double fitWeight;
    double segmentsExponent;
    SolverCurvePoint* points;
};

struct SolverTimeStep {
    double increment;
    double elapsedTime;  // at the end of the step
    std::int32_t save;   // 1: write the step's results
};

struct SolverNode {
    double x, y, z;  // z is the elevation of a plan-view model
    // The hydraulic value in force for the step: the file's value until the boundary set-up replaces
    // it; a pressure-head boundary is held as the total head it gives.
    double hydraulicValue;
    double thermalValue;
    // Beside the coordinates and the step's values, which the iterations read at every node.
    std::int32_t thermalType;       // 4 climate node, 5 thermosyphon, 6 convective pipe
    std::int32_t hydraulicType;     // HydraulicBoundaryType; a pressure head (8) is stored as a head (1)
    double hydraulicConcentration;  // density-dependent analyses
    double storedHydraulicValue;    // the file's value for a boundary without function, else 0
    double stressCouplingValue;
    double contributingArea;  // plan-view analyses
    double edgeFluxLoads[2];
    double reviewFlux;
    double storedThermalValue;  // the file's value for a boundary without function, else 0
    double thermalNodalFluxLoad;
    std::int32_t hydraulicFunction;
    std::int32_t reviewFlag;
    std::int32_t hydraulicModifier;
    std::int32_t coverLayerCode;  // 0 none, 1-98 the base of that cover layer, 99 ground surface
    std::int32_t thermalFunction;
    std::int32_t thermalModifier;
    std::int32_t climateDataSet;
    std::int32_t laiFunction;
    std::int32_t rootDepthFunction;
    std::int32_t pmlFunction;
    double vegetationValue;
    double laiScale;        // percent
    double gasValue;        // the gas value in force for the step
    double storedGasValue;  // the file's value for a boundary without function and climate nodes
    std::int32_t gasType;   // GasBoundaryType
    std::int32_t gasFunction;
    std::int32_t gasModifier;
    double gasEdgeFluxLoad;
};

// Thermal boundary types: a temperature, and the climate node the reader makes of a node with climate.
inline constexpr std::int32_t kTemperatureThermalType = 1;
inline constexpr std::int32_t kClimateNodeThermalType = 4;
// The two heat-exchange devices, each with its record in the THERMOSYPHON or PIPESURFACE section.
inline constexpr std::int32_t kThermosyphonThermalType = 5;
inline constexpr std::int32_t kConvectiveThermalType = 6;
// Hydraulic boundary types the reader converts: a pressure head becomes a head.
inline constexpr std::int32_t kHeadHydraulicType = 1;
inline constexpr std::int32_t kPressureHeadHydraulicType = 8;
// The gas type of a concentration boundary (every climate node has one).
inline constexpr std::int32_t kConcentrationGasType = 1;
// Cover-layer codes: 1-98 a layer base, 99 the ground surface.
inline constexpr std::int32_t kGroundSurfaceCoverCode = 99;

struct WaterNodeState {
    double head;
    double previousStepHead;
    double previousIterationHead;
    double cumulativeVolume;
};

struct HeatNodeState {
    double temperature;
    double previousStepTemperature;
    double previousIterationTemperature;
};

struct GasNodeState {
    double concentration;
    double previousStepConcentration;
};

struct SolverElement {
    double thickness;
    std::int32_t nodes[8];  // corners 1-4, mid-sides 5-8; 0 = absent
    std::int32_t material;
    std::int32_t pointCount;  // integration rule: 1 or 3 (triangles), 4 or 9 (quadrilaterals)
    std::int32_t xInfinity;   // -1, 0, 1
    std::int32_t yInfinity;
    std::int32_t stressCouplingValue;
    std::int32_t equationCount;  // water and heat equations, set by the numbering
    std::int32_t planValue;      // 2, read by the plan-view contributing areas
    std::int32_t coverLayer;
};

struct SolverFluxSegment {
    double x1, y1, x2, y2;
};

struct SolverFluxSection {
    std::int32_t segmentCount;
    SolverFluxSegment* segments;
};

// One element a flux section crosses.
struct FluxSectionCrossing {
    std::int32_t element;
    double ax, ay, bx, by;  // where the section enters and leaves the element
    double flow;
    double storage;
    double gravity;
    std::int32_t leftNodes[8];
    std::int32_t rightNodes[8];
};

struct FluxSectionResult {
    std::int32_t crossingCount;
    double flow;
    double storage;
    double gravity;
    double cumulativeVolume;
    FluxSectionCrossing* crossings;  // room for at least one record
};

struct SolverEdgeFlux {
    std::int32_t node1;
    std::int32_t side;  // the side of element 1 that holds both nodes, set by the edge matching
    std::int32_t node2;
    std::int32_t element1;
    std::int32_t element2;  // 0 on the outer boundary
    std::int32_t function;
    std::int32_t modifier;
    double unitFlux;
};

struct WaterTablePoint {
    double x, y;
};

// The fluxes of one node for the cover-layer file: liquid, vapour and total flux of the step, their
// cumulative volumes, the gas flux of the step and its cumulative mass.
struct NodeCoverFlux {
    double values[8];
};

// The velocities and gradients at one integration point.
struct GaussVelocity {
    std::int32_t element;
    std::int32_t point;
    double values[10];
};

// One climate node: its number, then the doubles of the climate surface (interval quantities, their
// cumulative counterparts and working values).
struct ClimateNode {
    std::int32_t node;
    double surface[72];
};
// The index in `surface` of the climate reference elevation: the node's height above the base of the
// first cover layer.
inline constexpr int kClimateReferenceElevation = 64;

struct ThermosyphonRecord {
    std::int32_t number;
    double divisor;
    double activationTemperature;
    double deadBand;
    double conductance;
    double exchangeArea;
    std::int32_t conductanceMode;  // 1: conductance from the day's wind speed
};

struct PipeSurfaceRecord {
    std::int32_t number;
    double diameter;
    double heatTransferCoefficient;
    double airTemperature;
    std::int32_t spare;
};
