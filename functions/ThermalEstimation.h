#pragma once
// Estimating the thermal functions of a soil against volumetric water content (its thermal conductivity
// by the method of Johansen 1975, its volumetric specific heat by that of de Vries 1963) and a leaf area
// index function over the days of the climate data from a growing season and a grass quality.

#include "framework/EngineeringUnits.h"
#include "framework/MessageBox.h"
#include "model/CurvePoint.h"

enum class ThermalEstimationMethod : int { Johansen = 0, DeVries = 1 };

enum class GrassQuality : int { Poor = 1, Good = 2, Excellent = 3 };

struct ThermalEstimateInput {
    float porosity = 0.0f;  // the saturated water content of the chosen water-content function
    float minimumContent = 0.0f;
    float maximumContent = 0.0f;
    int pointCount = 0;
    CurvePoint* output = nullptr;  // N rows: water content and conductivity or volumetric specific heat
    float mineralValue = 0.0f;     // conductivity or mass specific heat of the minerals, in `unitSystem`
    ThermalEstimationMethod method = ThermalEstimationMethod::Johansen;
    int unitSystem = kUnitsJoulesMetresSeconds;
    OwnerId owner = 0;
};

// At least this many points: the Johansen value at water content 0 is the line through the next two.
inline constexpr int kMinimumThermalPoints = 3;

// Fills the N rows, from the minimum water content (0 for Johansen's first row) in equal steps to the
// maximum. 1 on success; 0 after a message: 61300 for fewer than 3 points, 61302 for a porosity outside
// 0 < n < 1, 1052 for a mineral value not above 0, 61303 for a negative minimum water content, 1583 when
// the maximum is not above the minimum.
int EstimateThermalProperty(const ThermalEstimateInput& input);

struct LeafAreaIndexEstimateInput {
    int pointCount = 0;
    CurvePoint* output = nullptr;  // N rows: day and leaf area index
    float firstDay = 0.0f;         // of the growing season, repeated every 365 days
    float dayCount = 0.0f;         // days of the climate data, above 0
    float lastDay = 0.0f;          // the season ends before it
    GrassQuality quality = GrassQuality::Poor;
    OwnerId owner = 0;
};

inline constexpr int kMinimumLeafAreaPoints = 2;

// Fills the N rows with days from 0 to the day count in equal steps and the seasonal leaf area index of
// the grass quality (0 outside the season). 1 on success; 0 after a message: 61301 for fewer than 2
// points, 61280 for a first day after the last.
int GenerateLeafAreaIndexPoints(const LeafAreaIndexEstimateInput& input);
