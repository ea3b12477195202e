/*
 * Two formula functions turn a device record and temperatures into a nodal heat flux, and two node
 * functions gather their arguments from the installed climate, soil and boundary models. The node
 * functions take an index from 0 and add 1 for the models' numbering. They read the previous
 * step's temperature and write nothing back, so repeated calls within a step see the same input.
 */
#include "numerics/boundary/HeatExchangeBoundaries.h"

#include <cmath>

#include "numerics/boundary/BoundaryModel.h"
#include "numerics/climate/ClimateConstants.h"

namespace {

using namespace climate;

constexpr int kDaysTimeUnitCode = 1;

// The coefficient of a radiator of `area` in a wind of `windSpeed`, in the model's heat per time per
// degree: W/K converted by the energy unit the latent heat tells and the time unit, or to Btu/hr/F.
double RadiatorCoefficient(double area, double windSpeed, const SoilSettings& settings) {
    // The wind formula works per square metre, so an area in square feet is converted before it is
    // applied.
    const bool imperial = settings.unitSystem == AnalysisUnitSystem::BtuHrftF;
    const double squareMetres = imperial ? area * kSquareMetresPerSquareFoot : area;
    double e = (kRadiatorWindFactor * std::pow(windSpeed, kRadiatorWindExponent) + kRadiatorCalmCoefficient) *
               squareMetres;
    // The imperial factor already covers energy, time and degree, so returning here keeps the
    // metric conversions below from being applied on top.
    if (imperial) return e * kBtuPerHourFahrenheitPerWattKelvin;
    // The size of the latent heat tells the energy unit: the smallest values mean kilocalories,
    // middling ones kilojoules, and anything above both limits stays in joules. The lower limit
    // has to be tested first.
    if (settings.latentHeatOfWater <= kCalorieLatentHeatLimit)
        e *= kKilocaloriesPerKilojoule;
    else if (settings.latentHeatOfWater <= kKilojouleLatentHeatLimit)
        e *= kKilojoulesPerJoule;
    if (settings.timeUnitCode == kDaysTimeUnitCode) e *= kSecondsPerDay;
    return e;
}

}  // namespace

double ThermosyphonFlux(const ThermosyphonDevice& d, double nodeTemperature, double airTemperature,
                        double windSpeed, const SoilSettings& settings) {
    // The air in the model's unit before it meets the node and the device's own temperatures.
    const bool imperial = settings.unitSystem == AnalysisUnitSystem::BtuHrftF;
    const double Ta = imperial ? airTemperature * kCelsiusToFahrenheit + kFahrenheitZero : airTemperature;
    // Air exactly at the activation temperature still lets the device work, because only warmer
    // air stops it.
    if (Ta > d.activationAirTemperature || d.heatRateDivisor == 0.0) return 0.0;
    const double difference = nodeTemperature - Ta;
    if (std::fabs(difference) < std::fabs(d.minimumTemperatureDifference)) return 0.0;
    const double e =
        d.variableHeatRemoval == 1 ? RadiatorCoefficient(d.area, windSpeed, settings) : d.constantCoefficient;
    // The minus sign makes heat leaving the ground negative: a node at 2 with air at -10 and a
    // divisor of 3 gives -4e.
    return -e * difference / d.heatRateDivisor;
}

double ConvectiveFlux(const PipeSurfaceDevice& d, double nodeTemperature, double contributingLength,
                      bool onUnitFluxEdge) {
    const double exposed = onUnitFluxEdge ? contributingLength : d.diameter * kPipePerimeterFactor;
    // A node at 5 in a medium at 20, with 0.5 exposed and a coefficient of 2, gives +15, heat
    // entering the ground.
    return -exposed * (nodeTemperature - d.ambientTemperature) * d.heatTransferCoefficient;
}

double ThermosyphonHeatFlux(int node) {
    const CClimateModel* model = CurrentClimateModel();
    CSoilModel* soil = CurrentSoilModel();
    ThermosyphonDevice device{};
    SoilNode state{};
    if (!model || !soil || !model->FindThermosyphon(node + 1, device) || !soil->ReadNode(node + 1L, state))
        return 0.0;
    double dt = 0.0, t = 0.0;
    const ClimateDaySeries days = model->Days();
    const double u = model->UnitsPerDay();
    if (!model->ReadCurrentStep(dt, t) || !days.days || !days.settings || !(u > 0.0)) return 0.0;
    const double day = ClimateDayOfStep(t, dt, u);
    // Written as a negated range so that a NaN day is refused too; it also keeps J a valid index
    // into the day records, which are addressed from 1.
    if (!(day >= 1.0 && day <= days.dayCount)) return 0.0;
    // Truncation picks the climate day containing the step: 3.5 gives day 3.
    const int J = static_cast<int>(day);
    double Ta = 0.0;
    GetDiurnalAirTemperature(
        days, J, DiurnalStepAt(t, dt, u, model->AdaptiveStepping(), days.settings->distributionPattern), Ta);
    return ThermosyphonFlux(device, state.previousTemperature, Ta, days.days[J].windSpeed, soil->Settings());
}

double ConvectiveSurfaceHeatFlux(int node) {
    const CClimateModel* model = CurrentClimateModel();
    const CSoilModel* soil = CurrentSoilModel();
    const CBoundaryModel* boundaries = CurrentBoundaryModel();
    PipeSurfaceDevice device{};
    BoundaryNode boundary{};
    SoilNode state{};
    if (!model || !soil || !boundaries || !model->FindPipeSurface(node + 1, device) ||
        !boundaries->ReadBoundaryNode(node + 1L, boundary) || !soil->ReadNode(node + 1L, state))
        return 0.0;
    return ConvectiveFlux(device, state.previousTemperature, boundary.contributingLength,
                          boundary.hydraulicType == static_cast<int>(HydraulicBoundaryType::UnitFlux));
}
