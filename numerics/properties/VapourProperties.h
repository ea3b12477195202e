#pragma once
// Properties of water vapour used by the integration-point vapour terms and the climate surface balance.
// No state, nothing read from the model.

// Saturation vapour pressure e (kPa) over water above 0 C (Lowe 1977, sixth-order polynomial in kelvin)
// and over ice below it; 0.6108 kPa at 0 C. Returns 1.
int LoweSaturationVapourPressure(double temperature, double& pressure);

// The vapour diffusion term D of soil air at temperature T (C) and water content theta, with saturated
// water content thetaS: D = beta^1.667 x D0 x 0.0021674 / (T + 273.3), beta = thetaS - theta (not below 0)
// the air-filled porosity and D0 = 2.29e-5 (1 + T/273)^1.75 the diffusivity of vapour in air (m2/s), not
// below 2.29e-5. A result of 0 becomes 1e-30. Returns 1.
int VapourDiffusivity(double temperature, double theta, double saturatedTheta, double& diffusivity);
