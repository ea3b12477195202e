#pragma once
// The water-equation terms at an integration point: the hydraulic conductivity tensor, the isothermal
// and thermal vapour coefficients and the water storage coefficient. Each evaluation interpolates the
// nodal heads and temperatures to the point (numerics/points/SoilPoint.h) and records the point's state
// in the GaussPointState tables. N holds the 8 shape-function values at the point; elements count from 0,
// points from 0 in the element's rule. Each term comes in two forms: from (N, element, point), opening the
// point itself, and from a point the caller opened (OpenSoilPoint), so that the element matrices open a
// point once for all its terms.

#include "numerics/points/SoilPoint.h"
#include "numerics/properties/SoilModel.h"

// log10 K of a material (from 1) at a pore-water pressure: the material's conductivity function, which
// holds log10 K. 0 without an installed model or function.
double EvaluateConductivity(int material, double pressure);

// The 2 x 2 hydraulic conductivity tensor. The change of a point's log10 K between iterations is limited
// to AllowedLogConductivityChange, and a point holding ice takes K at the freezing suction. Records K
// (before anisotropy) and its pressure in water blocks 0 and 1. 1, or 0 after a message.
[[nodiscard]] int EvaluateGaussConductivity(double K[2][2], const double N[8], long element, int point);
[[nodiscard]] int EvaluateGaussConductivity(double K[2][2], SoilPoint& point);
// The same evaluated as in the given analysis type (the element matrices take a second, steady-state K).
[[nodiscard]] int EvaluateGaussConductivityAs(double K[2][2], const double N[8], long element, int point,
                                              AnalysisType type);
[[nodiscard]] int EvaluateGaussConductivityAs(double K[2][2], SoilPoint& point, AnalysisType type);

// [[Kx cos2 + Ky sin2, sc (Kx - Ky)], [sc (Kx - Ky), Kx sin2 + Ky cos2]] for an anisotropy angle whose
// whole degrees are not 0, [[Kx, 0], [0, Ky]] otherwise.
void RotateConductivity(double K[2][2], double kx, double ky, double angleDegrees);

// The isothermal vapour coefficient Dv (diagonal) of the water equation; records the vapour pressure in
// water block 4 (and, in a steady-state analysis, the pore space, air content, temperature and water
// content in gas blocks 0 to 3). 1, or 0 after a message.
[[nodiscard]] int EvaluateWaterGaussTerms(double Dv[2][2], const double N[8], long element, int point);
[[nodiscard]] int EvaluateWaterGaussTerms(double Dv[2][2], SoilPoint& point);

// The thermal vapour coefficient Dt (diagonal) of the heat equation. 1, or 0 after a message.
[[nodiscard]] int EvaluateHeatGaussTerms(double Dt[2][2], const double N[8], long element, int point);
[[nodiscard]] int EvaluateHeatGaussTerms(double Dt[2][2], SoilPoint& point);

// R = gamma_w x m_w at the mean pressure of the step; records theta and m_w in water blocks 2 and 3.
// -1 after message 1156 when the material has no water-content function (or after a message when the
// point cannot be read).
double EvaluateWaterStorage(const double N[8], long element, int point);
double EvaluateWaterStorage(SoilPoint& point);
