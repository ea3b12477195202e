#include "numerics/climate/AirVapourPressure.h"

#include <cmath>

#include "numerics/climate/ClimateConstants.h"

double AirSaturationVapourPressure(double temperature) {
    using namespace climate;
    // climate::, not the numerics' constant of the same name (a ratio of the relative humidity).
    if (temperature > 0.0)
        return climate::kWaterVapourFactor *
               std::exp(kWaterVapourExponent * temperature / (temperature + kWaterVapourTemperature));
    if (temperature == 0.0) return climate::kWaterVapourFactor;
    return kIceVapourFactor *
           std::exp(kIceVapourConstant - kIceVapourTemperature / (temperature + kIceVapourKelvin));
}
