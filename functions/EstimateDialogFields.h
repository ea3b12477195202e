#pragma once
// The checks of the thermal and leaf area index estimate dialogs' OK: their fields read into the
// request the editor's estimators take (functions/EditorEstimates.h). A refused field gets its message
// and the focus, and the dialog stays open.

#include "framework/FieldValidation.h"
#include "functions/EditorEstimates.h"

// Controls of the estimate dialogs (31423 thermal conductivity, 31424 specific heat, 31425 leaf area).
inline constexpr int kEstimateSourceId = 460;
inline constexpr int kEstimateMinimumId = 540;  // 31423 only; the specific heat starts at 0
inline constexpr int kEstimateMaximumId = 541;
inline constexpr int kEstimatePointsId = 542;
inline constexpr int kMineralConductivityId = 3200;
inline constexpr int kMineralSpecificHeatId = 3206;
inline constexpr int kFirstSeasonDayId = 3202;
inline constexpr int kLastSeasonDayId = 3201;

// Thermal OK: a water-content function chosen (`sourceFunction` 0 when none: 1581), the minimum and
// maximum water contents numbers (1051), the point count a whole number > 0 (1055), the mineral value a
// number > 0 (1052); the maximum above the minimum (1583), at least 2 points (1259) and at least 3
// (61300). Returns -1 with `request` filled, or the control given the focus after its message.
int ReadThermalEstimateFields(CDialogFieldHost& dialog, bool conductivity, int sourceFunction,
                              ThermalEstimateRequest& request);

// A remembered estimate parameter in its field's `format`, or with as many digits as it needs where
// that format would change it (a of 12.34 or 0.04 in "%2.1f"): the field is read back at OK, also
// while it is disabled.
std::string RememberedParameterText(const char* format, float value);

// Whether an estimate of `points` output points makes no more than a function takes (kMaxPastedPoints):
// a count beyond it is refused with 61387 before anything is made.
bool EstimatePointCountFits(std::int32_t points);

// Leaf area index OK: first day, last day and point count whole numbers > 0 (1055), the first day not
// after the last (61280), at least 2 points (61301). Returns -1 with `request` filled, or the control
// given the focus after its message.
int ReadLeafAreaIndexFields(CDialogFieldHost& dialog, GrassQuality quality,
                            LeafAreaIndexEstimateRequest& request);

// The grass quality the leaf area index dialog used last; it starts at Poor and lasts for the program
// run (it is not stored with the function).
GrassQuality& RememberedGrassQuality();
