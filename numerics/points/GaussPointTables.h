#pragma once
// The state of every integration point of a run. Each element has an offset per table: the sum of the
// integration-point counts of all elements before it, inactive ones included. A point's sequence number
// is offset + its index in the element's rule; the per-point tables are indexed by it.
//
// GaussPointState (water, heat and gas): 5 doubles per point. The region of element e starts at entry
// 5 x offset(e) and holds five consecutive blocks of n entries, n its point count; point i of block b is
// entry 5 x offset(e) + b x n + i.
//   water 0 K (before anisotropy), 1 pore-water pressure used for K, 2 water content, 3 m_w, 4 vapour pressure
//   heat  0 thermal conductivity of a restart, 1 change of ice content made in the current step so far,
//         2 ice content, 3 rate of change of unfrozen water content with temperature, 4 mean temperature
//   gas   0 pore space open to water and gas, 1 air content, 2 temperature, 3 water content,
//         4 gas diffusion coefficient

#include <cstdint>

#include "platform/core/RecordTable.h"

enum class PhaseChangeMarker : std::uint8_t { None = 0, Thawed = 1, Frozen = 2 };

inline constexpr int kGaussStateBlocks = 5;

// The blocks of the three GaussPointState tables, by their meaning; the values are the block numbers.
enum class WaterBlock : int {
    Conductivity = 0,          // K before anisotropy
    ConductivityPressure = 1,  // the pore-water pressure K was taken at
    WaterContent = 2,
    StorageSlope = 3,  // m_w
    VapourPressure = 4,
};
enum class HeatBlock : int {
    RestartConductivity = 0,  // the thermal conductivity a restart read
    StepIceChange = 1,        // the change of ice content made in the current step so far
    IceContent = 2,
    UnfrozenSlope = 3,  // rate of change of unfrozen water content with temperature
    MeanTemperature = 4,
};
enum class GasBlock : int {
    OpenPores = 0,  // pore space open to water and gas
    AirContent = 1,
    Temperature = 2,
    WaterContent = 3,
    Diffusion = 4,  // gas diffusion coefficient
};

struct GaussPointTables {
    pellora::RecordTable<int> waterOffsets;  // one per element
    pellora::RecordTable<int> heatOffsets;
    pellora::RecordTable<int> gasOffsets;
    long waterTotal = 0;  // points of the mesh
    long heatTotal = 0;
    long gasTotal = 0;
    pellora::RecordTable<double> water;  // GaussPointState, 5 per point
    pellora::RecordTable<double> heat;
    pellora::RecordTable<double> gas;
    // Whether the gas table is kept: only a run with gas transfer reads it, and on a large mesh it would
    // take its room for nothing. Without it the points write no gas state and read it as 0.
    bool gasState = true;
    pellora::RecordTable<double> previousLogConductivity;  // PreviousLogConductivity, per point
    pellora::RecordTable<PhaseChangeMarker> phaseChangeMarker;  // per point
    pellora::RecordTable<double> peakFreezingSlope;             // PeakFreezingSlope, per point
};

// Entry of point i of block b of an element with the given offset and point count.
inline long GaussEntry(long offset, int pointCount, int block, int point) {
    return kGaussStateBlocks * offset + static_cast<long>(block) * pointCount + point;
}
inline long GaussEntry(long offset, int pointCount, WaterBlock block, int point) {
    return GaussEntry(offset, pointCount, static_cast<int>(block), point);
}
inline long GaussEntry(long offset, int pointCount, HeatBlock block, int point) {
    return GaussEntry(offset, pointCount, static_cast<int>(block), point);
}
inline long GaussEntry(long offset, int pointCount, GasBlock block, int point) {
    return GaussEntry(offset, pointCount, static_cast<int>(block), point);
}

// The offset builders: each fills its table's offsets and total from the installed soil model. 1, or 0
// after a message (no model, an element it cannot read, or a point count other than 1, 3, 4 or 9).
[[nodiscard]] int BuildWaterGaussOffsets();
[[nodiscard]] int BuildHeatGaussOffsets();
[[nodiscard]] int BuildGasGaussOffsets();

// Allocates the three GaussPointState tables from their totals and PreviousLogConductivity, zero-filled
// (at least one record each); without `gasState` the gas table is left empty (GaussPointTables::gasState).
// 1, or 0 after "Insufficient available memory.".
[[nodiscard]] int AllocateGaussPointState(bool gasState = true);

// Allocates PhaseChangeMarker and PeakFreezingSlope for every point, zero-filled. 1, or 0 after
// "Insufficient available memory.".
[[nodiscard]] int AllocatePhaseChangeTables();

// The start of a time step: every marker None and every peak slope 0.
void ClearPhaseChangeTables();

// Takes back the ice every point has formed or melted since its step began (heat block 2 less block 1,
// block 1 then 0), so that the step can be solved again from its start: a repeated sub-step, or another
// pass after a boundary review. The heat storage counts the ice of a step from its first iteration.
void TakeBackStepIce();
