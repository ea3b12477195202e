#pragma once
// The fixed numbers of the vegetation and runoff routines, with the digits the model defines.

#include "numerics/NumericsConstants.h"

// The leaf-area-index function's scale is in percent.
inline constexpr double kLaiScalePerPercent = 0.01;
// A leaf area index below this counts as bare ground.
inline constexpr double kLeafAreaIndexCutOff = 0.1;
// Above this leaf area index the canopy covers the ground: the plants transpire the whole potential
// evaporation. Below it they transpire the fraction kCanopySlope * sqrt(LAI) - kCanopyOffset of it.
inline constexpr double kFullCanopyLeafAreaIndex = 2.7;
inline constexpr double kCanopySlope = 0.7;
inline constexpr double kCanopyOffset = 0.21;

// A depth of water in millimetres as a model length: metres (kMetresPerMillimetre), or feet in the
// imperial system.
inline constexpr double kFeetPerMillimetre = 1.0 / 304.8;

// The pond search stops when the pond holds the volume within this fraction of it, or after this many
// halvings of its level interval.
inline constexpr double kPondVolumeTolerance = 0.001;
inline constexpr int kPondLevelHalvings = 50;
