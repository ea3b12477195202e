#pragma once
// Estimating a volumetric water-content function from a grain-size function (Arya and Paris 1981 for
// sandy soils, the modified Kovacs model of Aubertin et al. 2003 for silts and clays) or from the closed
// forms of Fredlund and Xing (1994) and van Genuchten (1980). The output pressures are those of the
// conductivity estimate (functions/EstimationPressures.h).

#include "framework/EngineeringUnits.h"
#include "framework/MessageBox.h"
#include "model/CurvePoint.h"

enum class WaterContentEstimationMethod : int {
    AryaParis = 0,
    ModifiedKovacs = 1,
    FredlundXing = 2,
    VanGenuchten = 3
};

// Grain-size classes of the Arya and Paris method (nodes less one).
inline constexpr int kGrainSizeClasses = 49;
// Steps the searches for 10 % and 60 % passing may take.
inline constexpr int kPassingSearchLimit = 200;
// A liquid limit from this percentage up makes a soil plastic in the modified Kovacs model.
inline constexpr float kPlasticLiquidLimit = 25.0f;

struct WaterContentEstimateInput {
    float saturatedContent = 0.0f;  // theta_s, between 0 and 1
    float compressibility = 0.0f;   // Mv, the slope at pressures of 0 and above
    float minimumPressure = 0.0f;
    float maximumPressure = 0.0f;  // 0 or more stands for -0.01
    int pointCount = 0;
    CurvePoint* output = nullptr;  // N rows: pressure (log10 of the suction with logSuction) and theta
    // The grain-size points (diameter in millimetres, percent passing) of the selected grain-size function
    // with that function's own fit weight and segment exponent.
    const CurvePoint* grainSize = nullptr;
    int grainSizeCount = 0;
    float grainSizeFitWeight = 0.0f;
    float grainSizeExponent = 1.5f;
    float a = 0.0f;  // closed forms, in the model's pressure unit
    float n = 0.0f;
    float m = 0.0f;
    WaterContentEstimationMethod method = WaterContentEstimationMethod::VanGenuchten;
    bool logSuction = false;
    float liquidLimit = 0.0f;  // percent
    EngineeringUnit unit = EngineeringUnit::Metres;
    OwnerId owner = 0;
};

// Centimetres of water per unit of pressure in the model's engineering unit (1 for centimetres).
double CentimetresOfWaterPerUnit(EngineeringUnit unit);

// Fills the N output rows with ascending pressures and their water contents. 1 on success; 0 after a
// message: those of MakeEstimationPressures (1698, 61300, 1697, 1583), 61302 for theta_s outside
// 0 < theta_s < 1, 1052 for a, n or m not above 0 (closed forms), 61268 for a liquid limit between 0 and 1
// (modified Kovacs), 61304 for a grain-size curve with fewer than two points, no spread of percentages,
// or (modified Kovacs) no 10 % or 60 % passing, and the curve messages of a curve that cannot be built.
int EstimateWaterContentFunction(const WaterContentEstimateInput& input);
