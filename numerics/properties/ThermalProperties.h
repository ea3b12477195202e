#pragma once
// Thermal conductivity and volumetric heat capacity of a material at a water content theta, with a term
// for the ice content thetaI. Each material names a thermal-conductivity and a heat-capacity function of
// theta; the ice terms use the saturated water content thetaS of the material's water-content function.

#include "numerics/NumericsConstants.h"
#include "numerics/properties/SoilModel.h"

// Constants of the ice terms by unit system.
ThermalIceConstants ThermalConstantsFor(AnalysisUnitSystem units);

// The conductivity function at theta; with ice, plus
// thetaI (lambda_ice - 1.09 lambda_w) / (theta + thetaI + 1 - thetaS). 0 without an installed model or
// function (the data file's check refuses such a material before a run).
double EvaluateThermalConductivity(int material, double theta, double iceContent);

// The heat-capacity function at theta; with ice, plus c_ice rho 1.09 thetaI / (2.7 (1 - thetaS)).
double EvaluateHeatCapacity(int material, double theta, double iceContent);
