#pragma once
// Where the quantities of a climate node lie in its `surface` doubles: fourteen interval quantities
// (the first seven are those the water-balance file reports: net radiation, precipitation, runoff,
// infiltration, potential evaporation, actual evaporation, actual transpiration), their cumulative
// counterparts in the same order, then the snow and the ponded surface water.

inline constexpr int kClimateIntervalQuantities = 14;
inline constexpr int kClimateReportedQuantities = 7;
inline constexpr int kClimateFirstInterval = 0;
inline constexpr int kClimateFirstCumulative = kClimateFirstInterval + kClimateIntervalQuantities;
inline constexpr int kClimateSnowDepth = kClimateFirstCumulative + kClimateIntervalQuantities;  // metres
inline constexpr int kClimateSnowWaterEquivalent = kClimateSnowDepth + 1;                       // metres
inline constexpr int kClimateSurfaceWater = kClimateSnowDepth + 2;
