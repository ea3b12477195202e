#pragma once
// The records of the results program's model: the mesh and materials read from the data file, the
// values of the loaded step, the analysis time steps and the steps chosen for viewing. Tables number
// their records by position: the record of node, element, material or flux section n is entry n - 1,
// and a number of 0 marks an empty entry.

#include <cstdint>

// One node of the mesh, with the data-file fields the results program shows and the values of the
// loaded step that are not NodeResults words.
struct ContourNode {
    std::int32_t number;
    float x, y, z;       // z: the elevation of a plan-view analysis
    float contourValue;  // the contoured quantity at the node (log10 for logarithmic quantities)
    float totalHead;
    float temperature;
    float hydraulicValue;
    std::int32_t pageX, pageY;   // page units, written by the drawing
    std::uint8_t hydraulicType;  // the pressure-head type 8 is kept as 1 (head)
    std::uint8_t hydraulicFunction;
    std::uint8_t hydraulicModifier;
    std::uint8_t reviewCode;
    std::int32_t graphSelected;
    std::int32_t onPage;
    std::int32_t coverCode;  // 0 plain node, a cover-layer number, 99 ground surface, < 0 cover detail
    std::uint8_t climateDataSet;
    std::uint8_t thermalType;
    float concentration;
    std::uint8_t gasType;
    float gasConcentration;
};

// The 48 values of a node for the loaded step, each at a fixed word (GetResultValue reads them by word).
constexpr int kNodeResultWords = 48;
struct NodeResults {
    float words[kNodeResultWords];
};

enum NodeResultWord : int {
    kPoreWaterPressureWord = 0,
    kPressureHeadWord = 1,
    kBoundaryFluxWord = 2,
    kXVelocityWord = 3,
    kYVelocityWord = 4,
    kGasFluxWord = 5,
    kCoverCumulativeGasFluxWord = 6,
    kLiquidXVelocityWord = 7,
    kLiquidYVelocityWord = 8,
    kLiquidXYVelocityWord = 9,
    kVapourXVelocityWord = 10,
    kVapourYVelocityWord = 11,
    kVapourXYVelocityWord = 12,
    kCoverLiquidFluxWord = 13,  // 13 to 18: liquid, vapour, total, cumulative liquid, vapour, total
    kIntervalClimateWord = 19,  // 19 to 26: net radiation ... actual transpiration, snow depth
    kIntervalSnowDepthWord = 26,
    kCumulativeClimateWord = 27,  // 27 to 34, in the same order
    kIceContentWord = 35,
    kVapourPressureWord = 36,
    kGasDiffusionWord = 37,
    kSignedXVelocityWord = 38,
    kSignedYVelocityWord = 39,
    kXYVelocityWord = 40,
    kXGradientWord = 41,
    kYGradientWord = 42,
    kXYGradientWord = 43,
    kXConductivityWord = 44,
    kYConductivityWord = 45,
    kWaterContentWord = 46,
    kWaterContentSlopeWord = 47,
};

struct ContourElement {
    std::int32_t number;
    std::int32_t nodes[8];  // corners, then mid-side nodes; 0 = none
    std::int32_t lastWord;  // the data file's last ELEMENT column
    float vectorDirection;  // degrees, as drawn on the page
    float vectorModelDirection;  // degrees in the model's own coordinates, as a DXF file takes them
    float vectorMagnitude;
    std::uint8_t material;
    std::uint8_t pointCount;  // 1, 3, 4 or 9
    std::int8_t xInfinity;    // 0 none, 1 positive, -1 negative
    std::int8_t yInfinity;
};

struct ContourMaterial {
    float kRatio;         // Y over X hydraulic conductivity
    float kDirection;     // degrees
    std::int32_t hidden;  // set by Element Regions: its elements take part in no contour or average
    std::uint8_t number;
    std::uint8_t conductivityFunction;  // 0: an inactive material
    std::uint8_t waterContentFunction;
    std::uint32_t colour;  // palette-relative RGB
};

struct ContourFluxSection {
    std::int32_t number;
    std::int32_t segmentCount;
    float totalFlux;  // of the loaded step
    float cumulativeVolume;
};

struct ContourFluxSegment {
    double x1, y1, x2, y2;
    double labelX, labelY;              // where the section's label stands on this piece
    double boxX1, boxY1, boxX2, boxY2;  // within which the label is placed
    std::int32_t labelFlag;             // 1 when this piece carries the label
};

// One cover-layer interface: identifier 1 to n - 1 for the base of layer n, 99 for the ground surface
// (the last record), and the seven values of the cover-flux file.
constexpr int kCoverNodeValues = 7;
struct CoverNode {
    std::int32_t identifier;
    std::int32_t graphSelected;
    float values[kCoverNodeValues];  // liquid, vapour, total; cumulative liquid, vapour, total; gas
};

// The whole of any path Linux opens (PATH_MAX, its terminating zero included): a model in a deep folder
// solves, so its results must open too.
constexpr int kResultPathLength = 4096;
// One step chosen for viewing, in the order of the list of steps to view.
struct ResultStep {
    char headFile[kResultPathLength];
    float elapsedTime;        // from the head file
    std::int32_t stepNumber;  // -1 initial conditions, 0 steady state, otherwise the step
};

// One step of the analysis (the TIME section).
struct ContourTimeStep {
    float increment;
    float elapsedTime;
    std::int32_t saved;
};

// The integration-point values of one element of the information window: quantity q of point j at
// 9 q + j.
constexpr int kElementInfoQuantities = 20;
constexpr int kElementInfoPoints = 9;
struct ElementInfoRecord {
    float values[kElementInfoQuantities * kElementInfoPoints];
};

enum ElementInfoQuantity : int {
    kInfoPressure,
    kInfoXConductivity,
    kInfoYConductivity,
    kInfoXVelocity,
    kInfoYVelocity,
    kInfoXYVelocity,
    kInfoXGradient,
    kInfoYGradient,
    kInfoXYGradient,
    kInfoWaterContent,
    kInfoWaterContentSlope,
    kInfoLiquidXVelocity,
    kInfoLiquidYVelocity,
    kInfoLiquidXYVelocity,
    kInfoVapourXVelocity,
    kInfoVapourYVelocity,
    kInfoVapourXYVelocity,
    kInfoIceContent,
    kInfoVapourPressure,
    kInfoGasDiffusion,
};

// The cumulative volumes of the whole mesh, in file order: precipitation, runoff, boundary fluxes,
// surface evaporation, plant transpiration, storage, balance.
constexpr int kMeshBalanceVolumes = 7;
struct MeshWaterBalance {
    float volumes[kMeshBalanceVolumes];
};

// One element side; the table is sorted by (node1, node2).
struct ContourEdge {
    std::int32_t node1;  // the smaller node number
    std::int32_t node2;
    std::int32_t element1;  // the smaller element; the only one on an outer side
    std::int32_t element2;  // 0 on the outer boundary
    float hydraulicValue;   // unit flux of the hydraulic edge condition
    std::uint8_t hydraulicFunction;
    std::uint8_t hydraulicModifier;
    std::int32_t hydraulicFlag;  // 1 when the side carries a hydraulic edge condition
    float gasValue;
    std::uint8_t gasFunction;
    std::uint8_t gasModifier;
    std::uint8_t gasFlag;
};

// The outline points of the integration regions of one element (which points are used depends on the
// element's number of integration points) and the regions the information tool marked.
constexpr int kOutlinePoints = 16;
struct GaussRegionOutline {
    float x[kOutlinePoints];
    float y[kOutlinePoints];
};
struct GaussRegionMarks {
    std::uint8_t marks[9];
};

// A contour label kept in the settings file: the level of the contour lines and the piece within it.
struct ContourLabelEntry {
    std::int32_t level;
    std::int32_t segment;
    std::int32_t spare;
};

// A label on a per-step iso-line kept in the settings file: the position of its step among the chosen
// steps (the number of chosen steps when the step is not chosen, so that it labels nothing), the piece,
// and the step's number.
struct IsolineLabelEntry {
    std::int32_t stepIndex;
    std::int32_t segment;
    std::int32_t stepNumber;
};

// Where a flow path starts (model units); only active paths are kept in the settings file and traced.
struct FlowPathStart {
    float x, y;
    std::int32_t active;
};

// A flux label stored in the settings file: section and segment (from 0) and the fraction along it.
struct FluxLabelPosition {
    std::int32_t section;
    std::int32_t segment;
    float fraction;
};
