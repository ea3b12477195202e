#include "numerics/climate/ClimateSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/boundary/BoundaryMessages.h"
#include "numerics/boundary/BoundaryModel.h"
#include "numerics/climate/ClimateConstants.h"
#include "numerics/climate/ClimateMessages.h"
#include "numerics/climate/ClimateModel.h"
#include "numerics/climate/SnowBase.h"
#include "numerics/climate/SnowDensity.h"
#include "numerics/climate/SnowPack.h"
#include "numerics/climate/SurfaceEvaporation.h"
#include "numerics/properties/VapourProperties.h"
#include "numerics/vegetation/VegetationFunctions.h"

namespace {

using namespace climate;

// What the balance of one node works with.
struct SurfaceStep {
    const ClimateDaySeries& days;
    DiurnalStep diurnal;
    int day;
    double increment;    // model time units
    double elapsedDays;  // at the end of the step
    double unitsPerDay;
    bool imperial;
    EnergyDataSource source;
};

// The climate record of node number `number`, or -1.
int FindClimateRecord(const CClimateModel& model, int number, ClimateSurfaceNode& record) {
    const int count = model.ClimateNodeCount();
    for (int k = 0; k < count; ++k)
        if (model.ReadClimateNode(k, record) && record.nodeNumber == number) return k;
    return -1;
}

double SlopeFactorOf(const CClimateModel& model, const ClimateSurfaceNode& self) {
    const int count = model.ClimateNodeCount();
    std::vector<double> xs, ys;
    ClimateSurfaceNode other{};
    for (int k = 0; k < count; ++k) {
        if (!model.ReadClimateNode(k, other)) continue;
        xs.push_back(other.x);
        ys.push_back(other.y);
    }
    return PrecipitationSlopeFactor(self.x, self.y, xs.data(), ys.data(), static_cast<int>(xs.size()));
}

// Albedo of the step: fresh snow, snow that ages by the days since the last snowfall (faster while the
// surface layer melts), or the bare ground's.
double StepAlbedo(const ClimateSurfaceNode& c, bool snowfall, bool snowCovered, double elapsedDays,
                  double bareAlbedo) {
    if (snowfall) return kFreshSnowAlbedo;
    if (!snowCovered) return bareAlbedo;
    const double age = std::max(elapsedDays - c.lastSnowfallTime, 0.0);
    if (c.snow.surfaceLayerHeat >= 0.0)
        return kFreshSnowAlbedo * std::pow(kWarmSnowAgeing, std::pow(age, kWarmSnowAgeingExponent));
    return kFreshSnowAlbedo * std::pow(kColdSnowAgeing, std::pow(age, kColdSnowAgeingExponent));
}

void ClearStepFluxes(SnowPackState& s) {
    s.snowOutflow = 0.0;
    s.groundHeatFlux = 0.0;
    s.latentHeatFlux = 0.0;
    s.sensibleHeatFlux = 0.0;
    s.rainHeatFlux = 0.0;
    s.snowConduction = 0.0;
    s.snowVapourFlux = 0.0;
}

double ToModelTemperature(double celsius, bool imperial) {
    return imperial ? celsius * kCelsiusToFahrenheit + kFahrenheitZero : celsius;
}

}  // namespace

double PrecipitationSlopeFactor(double x, double y, const double* xs, const double* ys, int count) {
    int left = -1, right = -1;
    for (int k = 0; k < count; ++k) {
        if (xs[k] < x && (left < 0 || xs[k] > xs[left])) left = k;
        if (xs[k] > x && (right < 0 || xs[k] < xs[right])) right = k;
    }
    if (left < 0 && right < 0) return 1.0;
    const double x1 = left >= 0 ? xs[left] : x, y1 = left >= 0 ? ys[left] : y;
    const double x2 = right >= 0 ? xs[right] : x, y2 = right >= 0 ? ys[right] : y;
    return std::cos(std::atan(std::fabs(y2 - y1) / (x2 - x1)));
}

int ComputeClimateSurface(int node, ClimateSurfaceResult& result, CRootSearchLog* log) {
    CClimateModel* model = CurrentClimateModel();
    BoundaryViews views;
    if (!model) {
        ShowStringMessage(SoilMessageOwner(), kClimateModelMissingMessage);
        return 0;
    }
    if (!ReadyBoundaryViews(views)) return 0;
    const SoilSettings& settings = views.soil->Settings();
    const int stepNumber = views.soil->RunState().currentStepNumber;

    ClimateSurfaceNode c{};
    const int index = FindClimateRecord(*model, node + 1, c);
    if (index < 0) {
        ShowFormattedMessage(SoilMessageOwner(), kClimateNodeWithoutRecordMessage, node + 1L);
        return 0;
    }
    BoundaryNode boundary{};
    SoilNode state{};
    if (!ReadBoundaryNodeAt(views, node, boundary, state)) return 0;
    double dt = 0.0, t = 0.0;
    if (!model->ReadCurrentStep(dt, t)) {
        ShowFormattedMessage(SoilMessageOwner(), kMissingTimeStepMessage, stepNumber);
        return 0;
    }
    const ClimateDaySeries days = model->Days();
    const double u = model->UnitsPerDay();
    const double dayReached = ClimateDayOfStep(t, dt, u);
    if (!(dayReached >= 1.0 && dayReached <= days.dayCount) || !days.days || !days.settings) {
        ShowFormattedMessage(SoilMessageOwner(), kClimateDayOutsideMessage, stepNumber,
                             std::isfinite(dayReached) ? static_cast<int>(std::min(dayReached, 1e9)) : 0,
                             days.dayCount);
        return 0;
    }
    const SurfaceStep s{
        days,
        DiurnalStepAt(t, dt, u, model->AdaptiveStepping(), days.settings->distributionPattern),
        static_cast<int>(dayReached),
        dt,
        t / u,
        u,
        settings.unitSystem == AnalysisUnitSystem::BtuHrftF,
        static_cast<EnergyDataSource>(days.settings->energySource)};
    const SolverClimateDay& today = days.days[s.day];

    // 1. The step's values start afresh.
    c.netRadiation = 0.0;
    ClearStepFluxes(c.snow);
    c.stepEvaporation = c.stepPotentialEvaporation = c.stepPrecipitation = 0.0;
    c.stepTranspiration = c.stepRunoff = 0.0;

    // 2. The weather at the middle of the step; the rain falls on the slope.
    double Ta = 0.0, RH = 0.0, P = 0.0, loweSaturation = 0.0;
    GetDiurnalAirTemperature(days, s.day, s.diurnal, Ta);
    GetDiurnalRelativeHumidity(days, s.day, s.diurnal, RH);
    GetDiurnalPrecipitation(days, s.day, s.diurnal, P);
    LoweSaturationVapourPressure(Ta, loweSaturation);
    P *= SlopeFactorOf(*model, c);
    if (P < kSmallestPrecipitationRate) P = 0.0;

    // 3. Rain and snow over the step (metres of water).
    const double Tsnow = days.settings->maximumSnowTemperature, Train = days.settings->minimumRainTemperature;
    const double falling = P * dt;
    double R = 0.0;
    if (Ta >= Tsnow)
        R = falling;
    else if (Ta > Train)
        R = falling * (Ta - Train) / (Tsnow - Train);
    double S = falling - R;
    if (S < kSmallestSnowfall) {
        // Too little to count as snow, yet still water that reaches the pack: short steps split a light
        // snowfall into many such parts. A bare surface takes all of P below either way.
        R += S;
        S = 0.0;
    }
    if (S > 0.0) c.lastSnowfallTime = s.elapsedDays;
    const bool snowCovered = c.snow.snowWaterEquivalent > 0.0 || S > 0.0;

    // 4. Radiation with the albedo of the surface.
    c.albedo = StepAlbedo(c, S > 0.0, snowCovered, s.elapsedDays, days.settings->bareGroundAlbedo);
    double Rn = 0.0;
    GetDiurnalNetRadiation(days, s.day, c.albedo, s.diurnal, Rn);
    if (s.source == EnergyDataSource::UserPotentialEvaporation) Rn *= 1e-6 * kRadiationPerEvaporation;
    c.netRadiation = Rn * kPerSecondOfDay;
    // The radiation in W/m2, for the snow pack and the surface's temperature. With a potential evaporation
    // for energy, Rn is already its equivalent radiation in W/m2, and netRadiation keeps it per second of a
    // day, as the potential evaporation is taken.
    const double radiation = s.source == EnergyDataSource::UserPotentialEvaporation ? Rn : c.netRadiation;

    // 5. Water running on from upslope, per unit of the node's length.
    const double L = c.contributingLength;
    const double runOn = L > 0.0 && dt > 0.0 ? c.surfaceWater / dt / L : 0.0;

    double surfaceTemperature = 0.0, flux = 0.0;
    if (snowCovered) {
        // 6. Under snow: the pack takes the rain and the snowfall, and the soil what leaves its base.
        const double previousWater = c.snow.snowWaterEquivalent;
        const SnowStepWeather weather{R,
                                      S,
                                      Ta,
                                      dt / u,
                                      RH,
                                      radiation,
                                      loweSaturation,
                                      today.windSpeed,
                                      SnowGroundTemperature(state.previousTemperature, s.imperial),
                                      days.settings->snowConstant};
        const SnowSearchReport report{log, stepNumber, node + 1};
        ComputeSnowPack(c.snow, weather, report);
        UpdateSnowDensity(c.snow, S, previousWater);
        c.snow.snowDepth =
            c.snow.snowDensity > 0.0 ? c.snow.snowWaterEquivalent * kWaterDensity / c.snow.snowDensity : 0.0;
        const double base = SnowBaseTemperature(weather.groundTemperature, weather, c.snow, report);
        surfaceTemperature = ToModelTemperature(std::max(kSnowBaseShare * base, Ta), s.imperial);
        const double outflow = s.imperial ? c.snow.snowOutflow * kWaterFeetPerMetre : c.snow.snowOutflow;
        flux = (dt > 0.0 ? outflow / dt : 0.0) + runOn;
        c.stepPrecipitation = c.snow.snowOutflow * kMillimetresPerMetre;
    } else {
        // 7. A bare surface: no snow left, and the soil evaporates what its dryness and the plants let it.
        const double outflow = c.snow.snowOutflow;
        c.snow = SnowPackState{};
        c.snow.snowOutflow = outflow;
        const PenmanTerms terms = MakePenmanTerms(Ta, RH, today.windSpeed, c.netRadiation);
        const double Ep = PotentialEvaporation(terms, s.source);
        const double pressure = (state.head - NodeElevation(state, settings)) * settings.unitWeightOfWater;
        const double suction = -pressure * (s.imperial ? kKilopascalsPerPoundPerSquareFoot : 1.0);
        const double soilTemperature =
            s.imperial ? (state.temperature - kFahrenheitZero) * kFahrenheitToCelsiusSurface
                       : state.temperature;
        const double hr = SurfaceRelativeHumidity(suction, soilTemperature);
        double AE = ActualEvaporation(terms, Ep, hr, soilTemperature, s.source);
        if (views.boundary->Options().vegetation != 0 && boundary.laiFunction != 0)
            AE *= SoilEvaporationShare(EvaluateLeafAreaIndex(s.day, node));
        PenmanTerms surface = terms;
        surface.radiationTerm = radiation * kEvaporationPerRadiation;  // mm/day, as the evaporation meets it
        surfaceTemperature = ToModelTemperature(BareSurfaceTemperature(surface, AE), s.imperial);
        flux = s.imperial ? AE * kFeetPerDayPerMillimetreSecond / u + P * kWaterFeetPerMetre + runOn
                          : AE * kMetresPerDayPerMillimetreSecond / u + runOn + P;
        c.stepPrecipitation = P * kMillimetresPerMetre * dt;
        const double stepSeconds = dt / u * kSecondsPerDay;
        c.stepPotentialEvaporation = Ep * stepSeconds;
        c.stepEvaporation = AE * stepSeconds;
        c.intervalPotentialEvaporation += c.stepPotentialEvaporation;
        c.intervalEvaporation += c.stepEvaporation;
    }

    // 8. The interval sums, and the step's fluxes cleared for the next step.
    const double stepDays = dt / u;
    c.intervalGroundHeat += stepDays * c.snow.groundHeatFlux * kMegajoulesPerWattDay;
    c.intervalNetRadiation +=
        stepDays * c.netRadiation *
        (s.source == EnergyDataSource::UserPotentialEvaporation ? kMegajoulesPerEquivalentRadiationDay
                                                                : kMegajoulesPerWattDay);
    c.intervalSnowOutflow += c.snow.snowOutflow;
    c.intervalPrecipitation += c.stepPrecipitation;
    c.netRadiation = 0.0;
    ClearStepFluxes(c.snow);
    if (!model->WriteClimateNode(index, c)) {
        ShowStringMessage(SoilMessageOwner(), kClimateModelMissingMessage);
        return 0;
    }
    result = ClimateSurfaceResult{index, s.day, surfaceTemperature, flux};
    return 1;
}
