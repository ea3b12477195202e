#pragma once
// Estimating a hydraulic conductivity function from a volumetric water-content curve: the statistical
// integration of Fredlund, Xing and Huang (1994), the method of Green and Corey (1971), or the closed form
// of van Genuchten (1980) with Mualem's model, scaled to the conductivity at saturation.

#include "framework/MessageBox.h"
#include "model/CurvePoint.h"

enum class ConductivityEstimationMethod : int { FredlundXing = 0, GreenCorey = 1, VanGenuchten = 2 };

// Sampling of the integration methods: nodes along the water-content curve, water-content classes, and
// the segment exponent of the curve between the classes.
inline constexpr int kConductivityNodes = 50;
inline constexpr int kConductivityClasses = 49;
inline constexpr double kClassCurveExponent = 3.0;
// Halvings the van Genuchten search for the half-way water content may take.
inline constexpr int kHalfContentSearchLimit = 200;

struct ConductivityEstimateInput {
    float saturatedConductivity = 0.0f;  // Ks, above 0
    float minimumPressure = 0.0f;
    float maximumPressure = 0.0f;  // 0 or more stands for -0.01
    int pointCount = 0;            // N, even and at least 4
    CurvePoint* output = nullptr;  // N rows: pressure (log10 of the suction with outputLogSuction) and K
    // The water-content points: pressure and water content as the user entered them, in either order.
    const CurvePoint* waterContent = nullptr;
    int waterContentCount = 0;
    float fitWeight = 0.0f;  // the water-content function's Fit Curve to Data weight; 0 = exact
    float segmentExponent = 1.5f;
    ConductivityEstimationMethod method = ConductivityEstimationMethod::FredlundXing;
    bool outputLogSuction = false;
    bool waterContentLogSuction = false;  // the curve is then taken over -log10 of the suction
    OwnerId owner = 0;
};

// Fills the N output rows with ascending pressures and conductivities that never fall with pressure and
// end at Ks. 1 on success; 0 after a message: those of MakeEstimationPressures (1698, 61300, 1697,
// 1583), 1052 for Ks not above 0, 1690 when the water-content curve has fewer than two points, no range
// of water content, or gives no usable conductivity, 61305 when the van Genuchten search for the
// half-way water content does not settle, and the curve messages of a curve that cannot be built.
int EstimateConductivityFunction(const ConductivityEstimateInput& input);
