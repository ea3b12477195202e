#pragma once
// Saturation vapour pressure of the air above a climate surface (kPa) at a temperature in deg C: Tetens'
// form over water above 0 C (Tetens 1930, as Allen et al. 1998 give it), an exponential fit over ice below
// it, and 0.611 kPa at exactly 0 C. The two forms meet with a step of about 2 % at 0 C.
double AirSaturationVapourPressure(double temperature);
