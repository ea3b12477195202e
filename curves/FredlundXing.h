#pragma once
// The Fredlund and Xing (1994) water-content function with its correction factor:
//   C(psi) = 1 - ln(1 + psi/psiR) / ln(1 + psiMax/psiR),  L(psi) = ln(e + (psi/a)^n),
//   theta/thetaS = C(psi) / L(psi)^m,
// psi the suction (minus the pore-water pressure), psiMax the suction at which the water content reaches
// zero and psiR the residual suction. Beyond psiMax the water content stays at 0.
//
// Both programs use the same constants: psiMax = 1e6 in metric units (kPa) and 2.0885e7 in imperial
// units (psf, the same suction converted), and psiR = 0.003 x psiMax.

#include "framework/RealValue.h"

inline constexpr double kMetricMaximumSuction = 1.0e6;
inline constexpr double kImperialMaximumSuction = 2.0885e7;
inline constexpr double kResidualSuctionFraction = 0.003;

// The model's engineering unit code for metres; every other unit takes the imperial constants.
inline constexpr int kMetresEngineeringUnit = 1;

inline double ResidualSuctionFor(double maximumSuction) { return kResidualSuctionFraction * maximumSuction; }

// theta/thetaS at suction psi (solver name); limited at 0 beyond the maximum suction.
double FredlundXingRelativeContent(double psi, double a, double n, double m, double maximumSuction,
                                   double residualSuction);

// |d theta / d psi| of thetaS x the relative content, from the closed derivative (used beyond the slope
// switch suction of the solver's storage term). 0 beyond the maximum suction, where the content is held.
double EvaluateFredlundXingSlope(double saturated, double a, double n, double m, double psi, double residualSuction,
                                 double maximumSuction);

// The definition program's names for the same function and its constants by engineering unit.
RealValue EvaluateFredlundXing(const RealValue& psi, const RealValue& a, const RealValue& n, const RealValue& m,
                               const RealValue& maximumSuction, const RealValue& residualSuction);
RealValue GetResidualSuction(int engineeringUnit);
RealValue GetMaximumSuction(int engineeringUnit);
