#pragma once
// The result quantities: every quantity the results program can contour, graph or list is named by a
// ResultParameterCode, which says where the value of a node comes from once a step is loaded (a field
// of ContourNode, a NodeResults word, a CoverNode value or the MeshWaterBalance) and which result file
// fills it.

#include <cstdint>

#include "platform/core/RecordTable.h"
#include "results/ResultFileFlags.h"
#include "results/ResultsRecords.h"

// Codes 23 to 100, 102 to 106 and 113 are not used; 20 and 21 name only the graph abscissas Distance and
// Time, which no node holds.
enum class ResultParameterCode : std::int32_t {
    Node = 0,
    Element = 1,
    GaussPoint = 2,
    XCoordinate = 3,
    YCoordinate = 4,
    ZCoordinate = 5,
    TotalHead = 6,
    Pressure = 7,
    PressureHead = 8,
    BoundaryFlux = 9,
    XVelocity = 10,
    YVelocity = 11,
    XYVelocity = 12,
    XGradient = 13,
    YGradient = 14,
    XYGradient = 15,
    XConductivity = 16,
    YConductivity = 17,
    VolWaterContent = 18,
    VwcSlope = 19,
    Distance = 20,
    Time = 21,
    Temperature = 22,
    IntervalSnowDepth = 101,
    LiquidXVelocity = 107,
    LiquidYVelocity = 108,
    LiquidXYVelocity = 109,
    VapourXVelocity = 110,
    VapourYVelocity = 111,
    VapourXYVelocity = 112,
    CoverLiquidFlux = 114,
    CoverVapourFlux = 115,
    CoverTotalFlux = 116,
    CoverCumulativeLiquidFlux = 117,
    CoverCumulativeVapourFlux = 118,
    CoverCumulativeTotalFlux = 119,
    IntervalNetRadiation = 120,
    IntervalPrecipitation = 121,
    IntervalRunoff = 122,
    IntervalInfiltration = 123,
    IntervalPotentialEvaporation = 124,
    IntervalActualEvaporation = 125,
    IntervalActualTranspiration = 126,
    CumulativeRadiation = 127,
    CumulativePrecipitation = 128,
    CumulativeRunoff = 129,
    CumulativeInfiltration = 130,
    CumulativePotentialEvaporation = 131,
    CumulativeActualEvaporation = 132,
    CumulativeActualTranspiration = 133,
    CumulativeSnowDepth = 134,
    MeshCumulativePrecipitation = 135,
    MeshCumulativeRunoff = 136,
    MeshCumulativeBoundaryFlux = 137,
    MeshCumulativeSurfaceEvaporation = 138,
    MeshCumulativePlantTranspiration = 139,
    MeshCumulativeStorage = 140,
    MeshCumulativeWaterBalance = 141,
    IceContent = 142,
    VapourPressure = 143,
    LayerLiquidFlux = 144,
    LayerVapourFlux = 145,
    LayerTotalFlux = 146,
    LayerCumulativeLiquidFlux = 147,
    LayerCumulativeVapourFlux = 148,
    LayerCumulativeTotalFlux = 149,
    GasConcentration = 150,
    GasFlux = 151,
    GasDiffusion = 152,
    LayerCumulativeGasFlux = 153,
    CoverCumulativeGasFlux = 154,
};

// Where the value of a code is kept.
enum class ResultSource {
    None,            // no node value: list and axis entries
    NodeField,       // a field of ContourNode
    ResultWord,      // a NodeResults word
    CoverNodeValue,  // a value of the CoverNode of a cover-layer interface
    MeshBalance,     // a MeshWaterBalance volume
};

// The ContourNode fields that codes read.
enum ContourNodeField : int {
    kContourNodeX,
    kContourNodeY,
    kContourNodeZ,
    kContourNodeTotalHead,
    kContourNodeTemperature,
    kContourNodeGasConcentration,
};

struct ResultCodeInfo {
    ResultParameterCode code;
    std::int32_t labelId;  // the label of the lists (0 for a code no list offers)
    ResultSource source;
    int index;         // the ContourNodeField, word, CoverNode value or MeshWaterBalance volume
    unsigned file;     // the ResultFileFlags bit of the file that fills it; 0 for the data file
    bool logarithmic;  // contoured on a logarithmic scale
};

// The table of every code in ascending order.
const ResultCodeInfo* ResultCodeTable(std::size_t& count);
// The entry of a code, or null for a code without a meaning.
const ResultCodeInfo* FindResultCode(std::int32_t code);

// The value of `code` at node `nodeNumber` (from 1) of the loaded step. Returns 0 when either table
// is not allocated or does not hold the node; otherwise 1, with `out` set for every code whose value
// is a node field or a NodeResults word, and left unchanged for any other code (list entries, the
// mesh and cover-layer totals, codes without a meaning): callers set it beforehand.
int GetResultValue(const pellora::RecordTable<ContourNode>& nodes,
                   const pellora::RecordTable<NodeResults>& results, std::int32_t code, long nodeNumber,
                   float& out);
