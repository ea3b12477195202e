#pragma once
// The editor's side of the estimators: what the estimate dialogs hand over when their OK is accepted.
// Each entry remembers the settings with the edited function, runs the estimate on the model's
// functions and makes its points the editor's working points (sorted, listed, with the curve and the
// saturated value recomputed). On a refusal the working points stay as they were; OK in the editor
// stores the result, Cancel discards it.

#include "functions/ConductivityEstimation.h"
#include "functions/FunctionEditorForm.h"
#include "functions/ThermalEstimation.h"
#include "functions/WaterContentEstimation.h"

struct ConductivityEstimateRequest {
    ConductivityEstimationMethod method = ConductivityEstimationMethod::FredlundXing;
    int waterContentFunction = 0;  // 1-based number in the water-content table
    float saturatedConductivity = 0.0f;
    float minimumPressure = 0.0f;
    float maximumPressure = 0.0f;
    int pointCount = 0;
};

// Estimates the edited conductivity function. The water-content function is sampled at N pressures of
// its closed form when it carries one, else its points are used. 1 on success, with Ks in field 434;
// 0 after 1581 when no water-content function of that number exists, or after the estimate's messages
// (functions/ConductivityEstimation.h).
int EstimateConductivityInEditor(FunctionEditorForm& dialog, const ConductivityEstimateRequest& request);

struct WaterContentEstimateRequest {
    WaterContentEstimationMethod method = WaterContentEstimationMethod::VanGenuchten;
    int grainSizeFunction = 0;  // 1-based number in the grain-size table (grain-size methods)
    float saturatedContent = 0.0f;
    float compressibility = 0.0f;
    float a = 0.0f, n = 0.0f, m = 0.0f;
    float liquidLimit = 0.0f;
    float minimumPressure = 0.0f;
    float maximumPressure = 0.0f;
    int pointCount = 0;
};

// Estimates the edited water-content function; the grain-size methods read the selected grain-size
// function's points, fit weight and segment exponent. 1 on success, with theta_s and Mv in fields 434
// and 442; 0 after 1582 when a grain-size method has no grain-size function of that number, or after
// the estimate's messages (functions/WaterContentEstimation.h).
int EstimateWaterContentInEditor(FunctionEditorForm& dialog, const WaterContentEstimateRequest& request);

struct ThermalEstimateRequest {
    int waterContentFunction = 0;  // its saturated value is the porosity
    float mineralValue = 0.0f;
    float minimumContent = 0.0f;  // the specific heat always starts at 0
    float maximumContent = 0.0f;
    int pointCount = 0;
};

// Estimates the edited thermal conductivity (Johansen) or specific heat (de Vries) function in the
// model's unit system. 1 on success, with the mineral value in field 442; 0 after 1581 when no
// water-content function of that number exists, or after the estimate's messages
// (functions/ThermalEstimation.h).
int EstimateThermalInEditor(FunctionEditorForm& dialog, const ThermalEstimateRequest& request);

struct LeafAreaIndexEstimateRequest {
    int firstDay = 1;
    int lastDay = 365;
    int pointCount = 0;
    GrassQuality quality = GrassQuality::Poor;
};

// Estimates the edited leaf area index function over the days of the model's climate data. 1 on
// success; 0 after the estimate's messages (functions/ThermalEstimation.h).
int EstimateLeafAreaIndexInEditor(FunctionEditorForm& dialog, const LeafAreaIndexEstimateRequest& request);
