#pragma once
#include "solver/SolverRecords.h"
// Where the fields of a ClimateNode live in its `surface` doubles. Fourteen interval quantities (summed
// step by step since the last saved step) come first, their cumulative counterparts after them; the
// first seven of each are the ones the water-balance file shows.

inline constexpr int kClimateIntervalCount = 14;
inline constexpr int kClimateCumulativeBase = 14;  // cumulative counterpart of interval i: 14 + i

// Interval quantities (millimetres, net radiation in its energy unit).
inline constexpr int kIntervalNetRadiation = 0;
inline constexpr int kIntervalPrecipitation = 1;
inline constexpr int kIntervalRunoff = 2;
inline constexpr int kIntervalInfiltration = 3;
inline constexpr int kIntervalPotentialEvaporation = 4;
inline constexpr int kIntervalActualEvaporation = 5;
inline constexpr int kIntervalActualTranspiration = 6;

// Values of the current step.
inline constexpr int kStepPrecipitation = 28;
inline constexpr int kStepEvaporation = 29;    // negative for a loss
inline constexpr int kStepTranspiration = 30;  // negative for a loss
inline constexpr int kStepRunoff = 31;
inline constexpr int kStepInfiltration = 32;
inline constexpr int kSnowDepth = 33;           // metres
inline constexpr int kSnowWaterEquivalent = 34;  // metres
inline constexpr int kSurfaceWater = 35;         // volume routed onto the node for this step
inline constexpr int kIncomingSurfaceWater = 36;
// Set by the boundary views beside the reference elevation.
inline constexpr int kContributingLength = kClimateReferenceElevation + 1;
// Water level of the pond over the node's catchment, set by the runoff routing.
inline constexpr int kPondingHead = 71;
