#include "numerics/climate/SnowPack.h"

#include <algorithm>

#include "numerics/climate/ClimateConstants.h"
#include "numerics/climate/RootBrent.h"
#include "numerics/climate/RootSearchLog.h"
#include "numerics/climate/SnowSurfaceBalance.h"

using namespace climate;

namespace {

// Ice, liquid and temperature of the two layers while a step is worked out.
struct Layers {
    double surfaceIce, lowerIce;
    double surfaceLiquid, lowerLiquid;
    double surfaceTemperature, lowerTemperature;
    double TotalIce() const { return surfaceIce + lowerIce; }
};

double Heat(double ice, double temperature) {
    return ice * temperature * kIceHeatCapacity;
}
double TemperatureOf(double heat, double ice) {
    return ice > 0.0 ? heat / (ice * kIceHeatCapacity) : 0.0;
}

// The new snow joins the surface layer at the air temperature (0 C when the air is warmer); what does not
// fit moves the oldest snow of the layer down, or part of the new snow when it alone overfills it.
void AddSnowfall(Layers& l, double snowfall, double airTemperature) {
    double surfaceHeat = Heat(l.surfaceIce, l.surfaceTemperature);
    double lowerHeat = Heat(l.lowerIce, l.lowerTemperature);
    const double newHeat = airTemperature <= 0.0 ? Heat(snowfall, airTemperature) : 0.0;
    if (snowfall <= kSurfaceLayerLimit - l.surfaceIce) {
        l.surfaceIce += snowfall;
        surfaceHeat += newHeat;
        l.surfaceTemperature = TemperatureOf(surfaceHeat, l.surfaceIce);
    } else {
        const double overflow = l.surfaceIce + snowfall - kSurfaceLayerLimit;
        const double moved = overflow <= l.surfaceIce
                                 ? overflow / l.surfaceIce * surfaceHeat
                                 : (snowfall - kSurfaceLayerLimit) / snowfall * newHeat + surfaceHeat;
        surfaceHeat = newHeat - moved + surfaceHeat;
        l.surfaceIce = kSurfaceLayerLimit;
        l.lowerIce += overflow;
        lowerHeat += moved;
        l.surfaceTemperature = TemperatureOf(surfaceHeat, kSurfaceLayerLimit);
    }
    l.lowerTemperature = TemperatureOf(lowerHeat, l.lowerIce);
}

// A melting surface: the energy the balance left over melts ice, taken from the lower pack first, or
// refreezes surface liquid.
void MeltOrRefreeze(Layers& l, SnowPackState& pack, double stepDays) {
    const double seconds = stepDays * kSecondsPerDay;
    l.surfaceTemperature = 0.0;
    double melt = 0.0;
    if (pack.meltEnergy < 0.0) {
        melt = -pack.meltEnergy * stepDays * kMeltPerWattDay;
    } else {
        double frozen = stepDays * pack.meltEnergy * kMeltPerWattDay;
        if (frozen > l.surfaceLiquid) {
            frozen = l.surfaceLiquid;
            pack.meltEnergy = frozen * kLatentHeatOfFusion / seconds;
        }
        l.surfaceIce += frozen;
        l.surfaceLiquid = std::max(l.surfaceLiquid - frozen, 0.0);
    }
    const double ice = l.TotalIce();
    if (ice <= melt) {
        l.surfaceLiquid += ice;
        l = Layers{0.0, 0.0, l.surfaceLiquid, l.lowerLiquid, 0.0, 0.0};
    } else if (l.lowerIce < melt) {
        l.surfaceIce = ice - melt;
        l.surfaceLiquid += melt + l.lowerLiquid;
        l.lowerLiquid = 0.0;
        l.lowerIce = 0.0;
    } else {
        l.surfaceLiquid += melt;
        l.lowerIce -= melt;
    }
}

// Liquid above a layer's holding capacity drains out of it; returns the amount.
double Drain(double& liquid, double ice) {
    const double capacity = kLiquidHoldingCapacity * ice;
    if (liquid <= capacity) return 0.0;
    const double excess = liquid - capacity;
    liquid = capacity;
    return excess;
}

// The lower pack's cold content refreezes its liquid, all of it or as much as the cold content allows. The
// refrozen water enters at 0 C, so the pack warms by its latent heat over the enlarged ice.
void RefreezeLowerPack(Layers& l, SnowPackState& pack) {
    const double latent = l.lowerLiquid * kLatentHeatOfFusion;
    pack.meltEnergy = latent;
    const double cold = Heat(l.lowerIce, l.lowerTemperature);
    if (-latent <= cold) {
        // Not enough cold for all of it: the pack reaches 0 C.
        const double frozen = -cold * kFreezePerJoule;
        l.lowerTemperature = 0.0;
        l.lowerLiquid -= frozen;
        l.lowerIce += frozen;
    } else {
        l.lowerIce += l.lowerLiquid;
        l.lowerLiquid = 0.0;
        l.lowerTemperature = l.lowerIce > 0.0 ? std::min(TemperatureOf(cold + latent, l.lowerIce), 0.0) : 0.0;
    }
}

// Moves ice between the layers so that the surface layer holds 0.125 m when the pack has more.
void KeepSurfaceLayerSize(Layers& l) {
    if (l.TotalIce() <= kSurfaceLayerLimit) {
        l.lowerTemperature = 0.0;
        return;
    }
    double surfaceHeat = Heat(l.surfaceIce, l.surfaceTemperature);
    double lowerHeat = Heat(l.lowerIce, l.lowerTemperature);
    if (l.surfaceIce > kSurfaceLayerLimit) {
        const double excess = l.surfaceIce - kSurfaceLayerLimit;
        const double heat = excess * surfaceHeat / l.surfaceIce;
        surfaceHeat -= heat;
        lowerHeat += heat;
        l.lowerIce += excess;
    } else if (l.surfaceIce < kSurfaceLayerLimit) {
        const double need = kSurfaceLayerLimit - l.surfaceIce;
        const double heat = need * lowerHeat / l.lowerIce;
        lowerHeat -= heat;
        surfaceHeat += heat;
        l.lowerIce -= need;
    }
    l.surfaceIce = kSurfaceLayerLimit;
    l.lowerTemperature = TemperatureOf(lowerHeat, l.lowerIce);
    l.surfaceTemperature = TemperatureOf(surfaceHeat, l.surfaceIce);
}

}  // namespace

void ComputeSnowPack(SnowPackState& pack, const SnowStepWeather& weather, const SnowSearchReport& report) {
    const double previousWater = pack.snowWaterEquivalent;
    const double ice = previousWater - pack.lowerPackLiquid - pack.surfaceLayerLiquid;
    Layers l{};
    l.surfaceIce = std::min(ice, kSurfaceLayerLimit);
    l.lowerIce = ice - l.surfaceIce;
    l.surfaceLiquid = pack.surfaceLayerLiquid;
    l.lowerLiquid = pack.lowerPackLiquid;
    l.surfaceTemperature = pack.surfaceLayerTemperature;
    l.lowerTemperature = pack.lowerPackTemperature;
    const double startTemperature = l.surfaceTemperature;

    AddSnowfall(l, weather.snowfall, weather.airTemperature);
    l.surfaceLiquid += weather.rain;

    // The balance keeps no vapour exchange: every evaluation leaves the stored vapour flux as it was.
    const double storedVapour = pack.snowVapourFlux;
    auto balance = [&](double Ts) {
        pack.surfaceLayerLiquid = l.surfaceLiquid;
        const double residual = SnowSurfaceEnergyBalance(Ts, weather, l.surfaceIce, startTemperature, pack);
        pack.snowVapourFlux = storedVapour;
        return residual;
    };
    double residual = balance(0.0);
    if (residual == 0.0) {
        MeltOrRefreeze(l, pack, weather.stepDays);
    } else {
        RootBrentOutcome outcome;
        const double Ts = root_brent(l.surfaceTemperature - kSurfaceSearchRange, 0.0, balance, &outcome);
        if (outcome.status != RootBrentStatus::Found && report.log)
            report.log->ReportFailure(report.step, report.node, "snow surface temperature",
                                      "the air temperature, at most 0 C,", outcome);
        // Not below the air, and snow is never warmer than 0 C.
        l.surfaceTemperature = std::min(std::max(Ts, weather.airTemperature), 0.0);
        residual = balance(l.surfaceTemperature);
        l.surfaceIce += l.surfaceLiquid;
        l.surfaceLiquid = 0.0;
    }

    l.lowerLiquid += Drain(l.surfaceLiquid, l.surfaceIce);
    RefreezeLowerPack(l, pack);
    pack.snowOutflow = Drain(l.lowerLiquid, l.lowerIce);
    KeepSurfaceLayerSize(l);

    pack.snowWaterEquivalent = l.surfaceLiquid + l.lowerLiquid + l.TotalIce();
    if (pack.snowWaterEquivalent == 0.0) l.surfaceTemperature = l.lowerTemperature = 0.0;
    pack.surfaceLayerLiquid = l.surfaceLiquid;
    pack.lowerPackLiquid = l.lowerLiquid;
    pack.surfaceLayerTemperature = l.surfaceTemperature;
    pack.lowerPackTemperature = l.lowerTemperature;
    pack.surfaceLayerHeat = Heat(l.surfaceIce, l.surfaceTemperature);
    pack.snowMassBalanceError =
        weather.rain + weather.snowfall + (previousWater - pack.snowWaterEquivalent) - pack.snowOutflow;
    pack.snowVapourFlux = -pack.snowVapourFlux;
    pack.energyResidual = residual;
}
