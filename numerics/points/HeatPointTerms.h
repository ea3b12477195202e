#pragma once
// The heat-equation terms at an integration point: the thermal conductivity tensor and the volumetric
// heat capacity with the latent heat of the pore water that freezes or thaws, and the bookkeeping of the
// point's ice content in the heat GaussPointState table. Arguments as in WaterPointTerms.h, and each term
// again for a point the caller opened.

#include "numerics/points/SoilPoint.h"

// lambda (diagonal) from the thermal-conductivity function at the point's water and ice contents; the
// first iteration of a restart takes the conductivity the restart stored in heat block 0 when it holds
// one. Nothing is stored. 1, or 0 after a message.
[[nodiscard]] int EvaluateGaussThermalConductivity(double lambda[2][2], const double N[8], long element,
                                                   int point);
[[nodiscard]] int EvaluateGaussThermalConductivity(double lambda[2][2], SoilPoint& point);

// C, the heat capacity at the step's mean unfrozen water content plus, in a transient analysis, the
// apparent heat capacity of phase change at points that the phase-change search has marked (or at every
// point once the search has completed). Over a step the latent term releases (or takes up) the latent heat
// of exactly the ice the point forms (or loses): C_latent x (Tc - Tp) = -Lf x (ice change) / 1.09. The ice
// change is 1.09 g (Tp - Tc), g being the chord of the unfrozen water content over the step, never less
// within a step than the largest chord the step has seen (so a point that its latent heat holds just above
// freezing keeps the ice that heat made, and its iterations settle); the water liquid at the start of a
// step is what the point's ice leaves of its water when that is less than the curve gives (for a point
// that warms and stays frozen, the curve's own value: its ice melts only as the curve thaws).
// Updates heat blocks 1 to 4 and gas blocks 0 to 3. -1 after message 1156 when the material has no
// water-content function (or after a message when the point cannot be read).
double EvaluateHeatStorage(const double N[8], long element, int point);
double EvaluateHeatStorage(SoilPoint& point);
