#include "numerics/climate/AirVapourPressure.h"

#include <cmath>

#include "numerics/climate/ClimateConstants.h"

double AirSaturationVapourPressure(double temperature) {
    using namespace climate;
    if (temperature > 0.0)
        return kWaterVapourFactor *
               std::exp(kWaterVapourExponent * temperature / (temperature + kWaterVapourTemperature));
    if (temperature == 0.0) return kWaterVapourFactor;
    return kIceVapourFactor *
           std::exp(kIceVapourConstant - kIceVapourTemperature / (temperature + kIceVapourKelvin));
}
