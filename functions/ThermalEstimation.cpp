#include "functions/ThermalEstimation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "functions/EstimationMessages.h"
#include "platform/core/Assert.h"

namespace {

constexpr double kSolidsDensity = 2700.0;      // kg/m3
constexpr double kWaterHeatCapacity = 4184.0;  // J/kg/C
// Conductivity of water for the saturated mixture (J/s/m/C).
constexpr double kWaterConductivity = 0.57;

// Conversions of the unit systems into J/s/m/C and J/kg/C, and back from J/s/m/C and J/m3/C.
double ConductivityToSi(int unitSystem) {
    if (unitSystem == kUnitsBtuFeetHours) return 1.7307;
    if (unitSystem == kUnitsKilojoulesMetresDays) return 0.011574;
    return 1.0;
}
double ConductivityFromSi(int unitSystem) {
    if (unitSystem == kUnitsBtuFeetHours) return 0.5778008898133703;
    if (unitSystem == kUnitsKilojoulesMetresDays) return 86.40055296353897;
    return 1.0;
}
double SpecificHeatToSi(int unitSystem) {
    if (unitSystem == kUnitsBtuFeetHours) return 4187.0;
    if (unitSystem == kUnitsKilojoulesMetresDays) return 1000.0;
    return 1.0;
}
double HeatCapacityFromSi(int unitSystem) {
    if (unitSystem == kUnitsBtuFeetHours) return 1.4910662764049198e-05;
    if (unitSystem == kUnitsKilojoulesMetresDays) return 0.001;
    return 1.0;
}

bool CheckThermalInput(const ThermalEstimateInput& in) {
    int message = 0;
    if (in.pointCount < kMinimumThermalPoints)
        message = kTooFewEstimatePointsMessage;
    else if (!(in.porosity > 0.0f && in.porosity < 1.0f))
        message = kSaturatedContentRangeMessage;
    else if (!(in.mineralValue > 0.0f))
        message = kNotAPositiveNumberMessage;
    else if (!(in.minimumContent >= 0.0f))
        message = kNegativeWaterContentMessage;
    else if (!(in.maximumContent > in.minimumContent))
        message = kMaximumNotAboveMinimumMessage;
    if (message) ShowStringMessage(in.owner, message);
    return message == 0;
}

// Fractions 0, 0.1, ..., 1 of the growing season.
constexpr std::array<std::array<double, 11>, 3> kSeasonalLeafAreaIndex{{
    {0, 0.165, 0.6072, 0.95, 0.99, 0.99, 0.99, 0.95, 0.891, 0.6468, 0.3168},
    {0, 0.33, 1.2328, 1.95, 2.01, 2.01, 2.01, 1.98, 1.809, 1.3132, 0.6432},
    {0, 0.33, 1.84, 2.8, 3.0, 3.0, 3.0, 2.93, 2.7, 1.96, 0.96},
}};

}  // namespace

int EstimateThermalProperty(const ThermalEstimateInput& in) {
    PELLORA_ASSERT(in.output || in.pointCount <= 0, "the editor gives an output block of N rows");
    if (!CheckThermalInput(in)) return 0;
    const int n = in.pointCount;
    const float step = std::fabs((in.maximumContent - in.minimumContent) / static_cast<float>(n - 1));
    const double porosity = in.porosity;
    const double dryDensity = kSolidsDensity * (1.0 - porosity);
    if (in.method == ThermalEstimationMethod::Johansen) {
        const double mineral = in.mineralValue * ConductivityToSi(in.unitSystem);
        const double saturated = std::pow(mineral, 1.0 - porosity) * std::pow(kWaterConductivity, porosity);
        const double dry = (0.137 * dryDensity + 64.7) / (kSolidsDensity - 0.947 * dryDensity);
        std::array<double, 3> first{};  // y of rows 1 and 2 before they are rounded
        for (int i = 1; i < n; ++i) {
            float theta = static_cast<float>(i) * step + in.minimumContent;
            // The Kersten number falls below 0 in very dry soil (theta under 0.066 of the porosity); the
            // soil is then as dry as it gets, not less conducting than dry soil.
            const double kersten = std::max(0.85 * std::log10(theta / porosity) + 1.0, 0.0);
            const double k = kersten * (saturated - dry) + dry;
            if (i <= 2) first[static_cast<std::size_t>(i)] = k;
            in.output[i] = {theta, static_cast<float>(k * ConductivityFromSi(in.unitSystem)), 0.0f};
        }
        // Water content 0 has no Kersten number: continue the line through rows 1 and 2, down to the
        // conductivity of dry soil at the most.
        const double x1 = in.output[1].x, x2 = in.output[2].x;
        const double y0 = std::max(first[1] - (first[2] - first[1]) * x1 / (x2 - x1), dry);
        in.output[0] = {0.0f, static_cast<float>(y0 * ConductivityFromSi(in.unitSystem)), 0.0f};
    } else {
        const double mineral = in.mineralValue * SpecificHeatToSi(in.unitSystem);
        for (int i = 0; i < n; ++i) {
            float theta = static_cast<float>(i) * step + in.minimumContent;
            // Heat capacity of the solids plus that of the water they hold.
            double c = dryDensity * mineral + kWaterHeatCapacity * 1000.0 * theta;
            in.output[i] = {theta, static_cast<float>(c * HeatCapacityFromSi(in.unitSystem)), 0.0f};
        }
    }
    // A range narrower than a float can step through gives equal water contents (and, for Johansen, a
    // 0 / 0 in row 0): no curve can be drawn through such rows.
    for (int i = 1; i < n; ++i) {
        if (!(in.output[i].x > in.output[i - 1].x)) {
            ShowStringMessage(in.owner, kMaximumNotAboveMinimumMessage);
            return 0;
        }
    }
    return 1;
}

int GenerateLeafAreaIndexPoints(const LeafAreaIndexEstimateInput& in) {
    PELLORA_ASSERT(in.output || in.pointCount <= 0, "the editor gives an output block of N rows");
    PELLORA_ASSERT(in.dayCount > 0.0f, "the estimate is offered only with climate days");
    if (in.pointCount < kMinimumLeafAreaPoints) {
        ShowStringMessage(in.owner, kTooFewLeafAreaPointsMessage);
        return 0;
    }
    if (in.firstDay > in.lastDay) {
        ShowStringMessage(in.owner, kLastDayMessage);
        return 0;
    }
    const auto& curve = kSeasonalLeafAreaIndex[static_cast<std::size_t>(static_cast<int>(in.quality) - 1)];
    const float step = std::fabs(in.dayCount / static_cast<float>(in.pointCount - 1));
    const float perDay = 1.0f / 365.0f;
    for (int i = 0; i < in.pointCount; ++i) {
        float day = static_cast<float>(i) * step;
        float year = std::floor(day * perDay);
        float begin = 365.0f * year + in.firstDay;
        float end = 365.0f * year + in.lastDay;
        double value = 0.0;
        if (begin <= day && day < end) {
            float f = (day - begin) / (in.lastDay - in.firstDay);
            int k = std::min(static_cast<int>(10.0f * f), 9);
            value = curve[k] + (f - 0.1 * k) * 10.0 * (curve[k + 1] - curve[k]);
        }
        in.output[i] = {day, static_cast<float>(value), 0.0f};
    }
    return 1;
}
