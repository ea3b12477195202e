#pragma once
// The fixed constants of the solver, named once, with the digits the model defines them with. Results
// and files depend on these digits to the last place: where two places use other digits for what looks
// like one constant, both are kept and the pair is marked. The constants the numerics share (seconds and
// hours per day, latent heat of vaporisation, plain length conversions) are theirs, in
// numerics/NumericsConstants.h; the climate reader names its own.

#include "numerics/NumericsConstants.h"

// --- unit systems (the ANALYSIS line's unit text) -------------------------------------------------

// Model time units per day (kSecondsPerDay and kHoursPerDay of the numerics for seconds and hours).
inline constexpr double kDaysPerDay = 1.0;
// Model time units per year, for the decay constants of the materials.
inline constexpr double kDaysPerYear = 365.0;
inline constexpr double kHoursPerYear = 8760.0;
inline constexpr double kSecondsPerYear = 31536000.0;
// The largest suction: 1e6 kPa, in psf for the imperial system.
inline constexpr double kMaximumSuctionMetric = 1e6;
inline constexpr double kMaximumSuctionImperial = 20885000.0;
// Gas diffusion coefficients (m2/s) and the Henry coefficient at the reference temperature.
inline constexpr double kGasDiffusionInWater = 2.2e-9;
inline constexpr double kGasDiffusionInAir = 1.8e-5;
inline constexpr double kReferenceHenryCoefficient = 0.025;
// The oxygen concentration of the atmosphere at a climate node, metric and imperial.
inline constexpr double kAtmosphericOxygenMetric = 280.0;
inline constexpr double kAtmosphericOxygenImperial = 0.017472;

// --- climate quantities of the balance and restart files ------------------------------------------

// Millimetres, metres and inches: kMillimetresPerMetre, kMetresPerMillimetre and kMetresPerInch of the
// numerics, and these.
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kInchesPerMillimetre = 0.03937007874015748;
// Net radiation from the metric to the imperial system.
inline constexpr double kImperialNetRadiation = 88.055;

// --- defaults of the CONVERGE section ----------------------------------------------------------------

inline constexpr double kDefaultMinimumKChange = 0.0001;
inline constexpr int kDefaultSolverIterations = 500;
inline constexpr double kDefaultSolverTolerance = 1e-12;
inline constexpr int kDefaultMaximumReviews = 10;

// --- the convergence test -------------------------------------------------------------------------

// The measure of a first iteration, which never converges on it.
inline constexpr double kFirstIterationMeasure = 1000.0;
// The change of the residual in percent (without a CONVERGE section).
inline constexpr double kPercent = 100.0;
// Stagnation: the oldest of the last three measures lies within this share of the tolerance of their mean.
inline constexpr double kStagnationShareOfTolerance = 0.01;

// --- the transient driver and AdaptTimeStep --------------------------------------------------------

// A pressure below -kSuctionShare x the maximum suction is held at -kHeldSuctionShare x the maximum
// suction. The two differ in their last digit; both are kept.
inline constexpr double kSuctionShare = 0.66666;
inline constexpr double kHeldSuctionShare = 0.666666;
// A free node whose pressure moved by no more than this share of it in one iteration keeps its head, and
// its elements stay unchanged for the next assembly. Such a change is the noise of the solve (up to some
// units in the 1e-12 of the pressure after the iterative solve's first iterations into dry soil) or the
// faint tail of a front far ahead of it: a bound of 1e-13 would leave a seventh to a fifth more elements
// to evaluate anew in the dry-infiltration probe, half again as many after the iterative solve at 10 000
// nodes. Within a step a node held back moves as soon as the solve's answer for it has gone further than
// this; only a change that stays below it step after step is held back for good, by at most this share of
// the pressure per step.
inline constexpr double kNegligiblePressureChange = 1e-11;
// Adaptive stepping uses at least this many iterations.
inline constexpr int kMinimumAdaptiveIterations = 4;
// An increment grows by at most this factor against its bound.
inline constexpr double kLargestIncrementGrowth = 5.0;
// Nodal-head method: heads at or below this magnitude (in either step) are left out.
inline constexpr double kSmallestComparedHead = 0.05;
// Iteration-count method: the largest growth, and the counts below which the step grows and above which
// it shrinks by the maximum change.
inline constexpr double kLargestIterationGrowth = 1.25;
inline constexpr int kFewIterations = 6;
inline constexpr int kManyIterations = 10;
// Sinusoidal climate: the daylight hours of a day the climate data do not cover, the hours of a day, the
// least increment as a share of a day (10 s of a day of seconds), and the largest increment as a share of
// a day (two hours). The largest share is compared with one digit less than it is applied with; both are
// kept.
inline constexpr double kDefaultDaylightHours = 12.0;
inline constexpr double kHoursOfADay = 24.0;
inline constexpr double kLeastClimateIncrementShare = 0.00011574;
inline constexpr double kLargestSinusoidShareCompared = 0.0833333333;
inline constexpr double kLargestSinusoidShare = 0.08333333333;
// Slope-averaged climate: the largest increment as a share of a day.
inline constexpr double kLargestSlopeAveragedShare = 0.5;
