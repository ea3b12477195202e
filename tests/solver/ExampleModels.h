#pragma once
// The example models of examples/, built as data files: the examples test checks that the files there
// are these models and runs them.

#include <algorithm>
#include <cmath>

#include "solver/DataFileText.h"
#include "support/DataFileColumns.h"

namespace pellora::test {

// A silty sand: K falls from 1e-5 m/s at saturation to 1e-9 m/s at 100 kPa of suction, water content
// from 0.38 to 0.12; constant thermal properties.
inline void AddSiltySand(DataFileModel& m) {
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back(
        {"Silty sand K", {{-100.0, 1e-9}, {-30.0, 2e-8}, {-5.0, 2e-6}, {0.0, 1e-5}}, 1e-5, 0.0});
    m.waterContent.push_back(
        {"Silty sand water content", {{-100.0, 0.12}, {-10.0, 0.3}, {0.0, 0.38}}, 0.38, 1e-6});
    m.thermalConductivity.push_back({"Silty sand thermal conductivity", {}, 1.5, 0.0});
    m.heatCapacity.push_back({"Silty sand heat capacity", {}, 2.4e6, 0.0});
}

// Steady seepage through a homogeneous earth embankment 10 m high on an impervious base: the upstream
// face (slope 1:2) holds a reservoir 8 m deep, the crest is 4 m wide, and the downstream face (slope
// 1:2) may become a seepage face. Quadrilaterals of eight nodes, mapped on the trapezoid.
inline DataFileModel EmbankmentModel() {
    DataFileModel m;
    m.title = "Earth embankment";
    m.comments = "Steady seepage with a seepage face on the downstream slope";
    m.maxIterations = 100;
    m.tolerance = 1e-6;
    AddSiltySand(m);
    const int columns = 22, rows = 10;  // elements
    const double height = 10.0, reservoir = 8.0;
    // Nodes of a grid twice as fine, without the centres of the elements.
    auto x = [&](double y, double u) { return std::round((2.0 * y + (44.0 - 4.0 * y) * u) * 1e3) / 1e3; };
    std::vector<std::vector<int>> number(2 * rows + 1, std::vector<int>(2 * columns + 1, 0));
    for (int j = 0; j <= 2 * rows; ++j) {
        const double y = height * j / (2 * rows);
        for (int i = 0; i <= 2 * columns; ++i) {
            if (j % 2 == 1 && i % 2 == 1) continue;
            const int n = m.AddNode(x(y, static_cast<double>(i) / (2 * columns)), y);
            number[j][i] = n;
            DataFileNode& node = m.Node(n);
            if (i == 0 && y <= reservoir) {
                node.hydraulicType = 1;  // the reservoir
                node.hydraulicValue = reservoir;
            }
            if (i == 2 * columns && j < 2 * rows) {
                node.hydraulicType = 2;  // no flow, reviewed: a possible seepage face
                node.review = 1;
            }
            if (j == 0) {
                node.thermalType = 1;
                node.thermalValue = 8.0;
            }
        }
    }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const int b = 2 * j, l = 2 * i;
            m.AddElement({number[b][l], number[b][l + 2], number[b + 2][l + 2], number[b + 2][l],
                          number[b][l + 1], number[b + 1][l + 2], number[b + 2][l + 1], number[b + 1][l]},
                         1, 9);
        }
    return m;
}

// A column 1 m wide and 10 m high with the water table 2 m above its base, under a steady
// infiltration of 1e-7 m/s (8.6 mm a day) at its top.
inline DataFileModel UnsaturatedColumnModel() {
    DataFileModel m;
    m.title = "Unsaturated column";
    m.comments = "Steady infiltration through the unsaturated zone above a water table";
    m.maxIterations = 100;
    m.tolerance = 1e-7;
    AddSiltySand(m);
    pellora::test::AddColumn(m, pellora::test::EvenLevels(10.0, 40), 1.0, [](DataFileNode& node, int j) {
        if (j == 0) {
            node.hydraulicType = 1;
            node.hydraulicValue = 2.0;
            node.thermalType = 1;
            node.thermalValue = 8.0;
        }
    });
    // The infiltration as a unit flux on the top edge; its nodes carry the unit-flux condition.
    const int top = static_cast<int>(m.nodes.size());
    m.edges.push_back({top - 1, top, static_cast<int>(m.elements.size()), 1e-7});
    m.Node(top - 1).hydraulicType = m.Node(top).hydraulicType = 3;
    return m;
}

// A sandy loam given by closed forms (van Genuchten water content with alpha = 0.5 /m and n = 2, Mualem
// conductivity, K at saturation 5e-6 m/s), tabulated at the pressures (kPa) of its point curves.
struct SandyLoam {
    static constexpr double ks = 5e-6, thetaS = 0.40, thetaR = 0.05, alpha = 0.5, n = 2.0;
    static double Saturation(double pressure) {  // effective saturation at a pressure in kPa
        const double suction = pressure < 0.0 ? -pressure / 9.807 : 0.0;
        return std::pow(1.0 + std::pow(alpha * suction, n), -(1.0 - 1.0 / n));
    }
    static double WaterContent(double pressure) { return thetaR + (thetaS - thetaR) * Saturation(pressure); }
    static double Conductivity(double pressure) {
        const double m = 1.0 - 1.0 / n, se = Saturation(pressure);
        const double kr = std::sqrt(se) * std::pow(1.0 - std::pow(1.0 - std::pow(se, 1.0 / m), m), 2.0);
        return std::max(ks * kr, 1e-14);
    }
};

// A saturated column of sandy loam 2 m high and 0.5 m wide drains for ten days through its base, where
// the water table is held; its top is closed. Steps grow from an hour to a day, every step saved, with a
// flux section just above the base.
inline DataFileModel DrainingColumnModel() {
    DataFileModel m;
    m.title = "Draining column";
    m.comments = "A saturated column 2 m high drains through its base";
    m.analysisType = 2;
    m.maxIterations = 100;
    m.tolerance = 1e-6;
    m.materials.push_back({1, 1, 1, 1});
    DataFileFunction k{"Sandy loam K", {}, SandyLoam::ks, 0.0};
    DataFileFunction theta{"Sandy loam water content", {}, SandyLoam::thetaS, 1e-6};
    for (double p : {-1000.0, -500.0, -200.0, -100.0, -60.0, -40.0, -30.0, -25.0, -20.0, -17.5, -15.0, -12.5,
                     -10.0, -8.75, -7.5, -6.25, -5.0, -4.0, -3.0, -2.0, -1.0, -0.5, 0.0}) {
        k.points.push_back({p, SandyLoam::Conductivity(p)});
        theta.points.push_back({p, SandyLoam::WaterContent(p)});
    }
    m.conductivity.push_back(k);
    m.waterContent.push_back(theta);
    m.thermalConductivity.push_back({"Thermal K", {}, 1.5, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.5e6, 0.0});
    const int rows = 20;
    pellora::test::AddColumn(m, pellora::test::EvenLevels(2.0, rows), 0.5, [rows](DataFileNode& node, int j) {
        if (j == 0) {
            node.hydraulicType = 1;
            node.hydraulicValue = 0.0;
        }
        if (j == 0 || j == rows) {
            node.thermalType = 1;
            node.thermalValue = 10.0;
        }
        node.thermalInitial = 1;
        node.initialTemperature = 10.0;
    });
    double elapsed = 0.0;
    for (double increment : {3600.0, 3600.0, 7200.0, 14400.0, 28800.0, 28800.0})
        m.steps.push_back({increment, elapsed += increment, 1});
    while (elapsed < 10 * 86400.0 - 1.0) m.steps.push_back({86400.0, elapsed += 86400.0, 1});
    m.startStep = 1;
    m.fluxSections.push_back({{{-0.1, 0.05, 0.6, 0.05}}});
    return m;
}

// A cover of silty clay `height` high and `width` wide, of `rows` elements, drained at unit gradient: its
// base held at a pressure head of -1 m, water entering its top at the conductivity of that pressure
// (2e-9 m/s, some 60 mm a year), so that the pressure, and with it the water content (about 0.30 of a
// porosity of 0.40), is the same throughout; 10 degrees throughout. Gas transfer of `species` (1 oxygen,
// 2 radon) with the material's gas half-life in years; `gas(node, level, top)` gives each node its gas
// condition.
inline constexpr double kCoverPressureHead = -1.0;  // m
inline constexpr double kCoverInfiltration = 2e-9;  // m/s, the conductivity at that pressure head
inline constexpr double kCoverTemperature = 10.0;
template <class Gas>
DataFileModel DrainedCover(int rows, double height, double width, int species, double halfLife, Gas gas) {
    DataFileModel m;
    m.title = "Drained cover";
    m.maxIterations = 50;
    m.tolerance = 1e-8;
    m.gas = species;
    m.materials.push_back({1, 1, 1, 1, halfLife});
    const double workingPressure = kCoverPressureHead * m.unitWeight;
    m.conductivity.push_back({"Silty clay K",
                              {{-1000.0, 1e-12},
                               {-100.0, 1e-10},
                               {-30.0, 5e-10},
                               {workingPressure, kCoverInfiltration},
                               {0.0, 1e-8}},
                              1e-8,
                              0.0});
    m.waterContent.push_back({"Silty clay water content",
                              {{-1000.0, 0.05}, {-100.0, 0.1}, {-30.0, 0.2}, {-10.0, 0.3}, {0.0, 0.4}},
                              0.4,
                              1e-6});
    m.thermalConductivity.push_back({"Silty clay thermal conductivity", {}, 1.5, 0.0});
    m.heatCapacity.push_back({"Silty clay heat capacity", {}, 2.4e6, 0.0});
    AddColumn(m, EvenLevels(height, rows), width, [&](DataFileNode& node, int j) {
        if (j == 0) {
            node.hydraulicType = 1;
            node.hydraulicValue = kCoverPressureHead;  // the head at y = 0
        }
        if (j == rows) {
            node.hydraulicType = 2;  // half the infiltration at each top node
            node.hydraulicValue = kCoverInfiltration * width / 2.0;
        }
        if (j == 0 || j == rows) {
            node.thermalType = 1;
            node.thermalValue = kCoverTemperature;
        }
        node.thermalInitial = 1;
        node.initialTemperature = kCoverTemperature;
        gas(node, j, j == rows);
    });
    return m;
}

// Radon-222 (half-life 3.8235 days) exhaling from uranium mill tailings through a drained cover 1.5 m
// thick: the tailings hold a pore-gas activity of 500 kBq/m3 at the cover's base, the atmosphere none.
inline constexpr double kRadonHalfLifeYears = 3.8235 / 365.0;
inline constexpr double kTailingsRadon = 5e5;  // Bq/m3 of pore gas
inline DataFileModel RadonCoverModel() {
    DataFileModel m =
        DrainedCover(30, 1.5, 1.0, 2, kRadonHalfLifeYears, [](DataFileNode& node, int j, bool top) {
            if (j == 0 || top) {
                node.gasType = 1;
                node.gasValue = top ? 0.0 : kTailingsRadon;
            }
        });
    m.title = "Radon cover";
    m.comments = "Steady radon exhalation from tailings through a drained cover 1.5 m thick";
    return m;
}

// The water the draining column gives up per unit thickness between saturation and the equilibrium over
// its water table (pressure head -z at height z): its width times the integral over the height of
// theta_s - theta(-z), plus the compressibility's share, by Simpson's rule.
inline double DrainingColumnReleasedWater() {
    const double width = 0.5, height = 2.0, gammaW = 9.807, mv = 1e-6;
    const int intervals = 2000;
    double released = 0.0;
    for (int i = 0; i <= intervals; ++i) {
        const double z = height * i / intervals;
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 ? 4.0 : 2.0);
        released += weight * (SandyLoam::thetaS - SandyLoam::WaterContent(-gammaW * z) + mv * gammaW * z);
    }
    return released * width * height / intervals / 3.0;
}

// A soil cover under a year of synthetic daily climate: 1.5 m of silty sand over its water table, 1 m
// wide, whose two top nodes are climate nodes with grass. The year starts on 1 January at 50 degrees
// north: daily mean temperatures from -8 C in January to 20 C in July, 10 degrees between night and day,
// drier air in summer; precipitation every third day, more in autumn, with a storm of 60 mm on 20 July;
// below 0 C it falls as snow, which lies from December to March. The net radiation is estimated from the
// temperatures and humidities. The grass leafs out in April, is fullest in July and dies back by October,
// its roots reaching 0.4 m. One-day steps, the last of each month saved.
inline constexpr int kCoverYearDays = 365;
inline constexpr double kCoverWidth = 1.0;
inline DataFileClimate::Day CoverYearDay(int day) {
    const double pi = 3.141592653589793, season = std::cos(2.0 * pi * (day - 15) / 365.0);
    const double mean = std::round((6.0 - 14.0 * season) * 10.0) / 10.0;
    DataFileClimate::Day d{};
    d.maximumTemperature = mean + 5.0;
    d.minimumTemperature = mean - 5.0;
    d.maximumHumidity = std::round(90.0 + 5.0 * season);
    d.minimumHumidity = std::round(50.0 + 15.0 * season);
    d.windSpeed = std::round((3.0 + 1.0 * season) * 10.0) / 10.0;
    d.precipitation = day % 3 == 0 ? std::round(6.0 + 4.0 * std::sin(2.0 * pi * (day - 200) / 365.0)) : 0.0;
    if (day == 201) d.precipitation = 60.0;
    return d;
}
inline DataFileModel SoilCoverYearModel() {
    DataFileModel m;
    m.title = "Soil cover year";
    m.comments = "A year of daily climate with snow and grass on a silty sand cover";
    m.analysisType = 2;
    m.maxIterations = 50;
    m.tolerance = 1e-6;
    m.vegetation = 1;
    AddSiltySand(m);
    m.leafAreaIndex.push_back(
        {"Grass", {{1.0, 0.0}, {100.0, 0.0}, {190.0, 2.5}, {280.0, 0.0}, {365.0, 0.0}}, 0.0, 0.0});
    m.rootDepth.push_back({"Grass roots", {{1.0, -0.4}, {365.0, -0.4}}, 0.0, 0.0});
    m.plantMoistureLimit.push_back({"Grass", {{-1500.0, 0.0}, {-100.0, 1.0}, {0.0, 1.0}}, 0.0, 0.0});
    const std::vector<double> levels = {0.0, 0.25, 0.5, 0.75, 1.0, 1.1, 1.2, 1.3, 1.35, 1.4, 1.45, 1.5};
    const int top = static_cast<int>(levels.size()) - 1;
    AddColumn(m, levels, kCoverWidth, [top](DataFileNode& node, int j) {
        if (j == 0) {
            node.hydraulicType = 1;  // the water table
            node.hydraulicValue = 0.0;
            node.thermalType = 1;
            node.thermalValue = 6.0;
        }
        if (j == top) {
            node.climate = 1;
            node.laiFunction = node.rootDepthFunction = node.pmlFunction = 1;
        }
        node.thermalInitial = 1;
        node.initialTemperature = 6.0;
    });
    const int last = static_cast<int>(m.nodes.size());
    m.edges.push_back({last - 1, last, static_cast<int>(m.elements.size()), 0.0});
    m.climate.latitude = 50.0;
    m.climate.energySource = 1;  // estimated net radiation
    m.climate.pattern = 1;
    m.climate.rainfallPeriod = 1;
    m.climate.maximumSnowTemperature = 0.0;
    m.climate.minimumRainTemperature = -1.0;
    for (int day = 1; day <= kCoverYearDays; ++day) m.climate.days.push_back(CoverYearDay(day));
    const std::vector<int> monthEnds = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    double elapsed = 0.0;
    for (int day = 1; day <= kCoverYearDays; ++day) {
        const bool monthEnd = std::find(monthEnds.begin(), monthEnds.end(), day) != monthEnds.end();
        m.steps.push_back({86400.0, elapsed += 86400.0, monthEnd ? 1 : 0});
    }
    return m;
}

}  // namespace pellora::test
