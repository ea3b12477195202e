#pragma once
// Data files made in the tests, line for line in the layout the definition program's writer gives each
// section (see tests/fixtures/datafile/): a model described by its settings, functions, nodes and
// elements becomes the text of a ".qnd" file.

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DrawingPalette.h"

namespace pellora::test {

struct DataFileFunction {
    std::string description;
    std::vector<std::pair<double, double>> points;
    double saturatedValue = 0.0;   // K at saturation, theta_s, or the constant of a thermal function
    double compressibility = 0.0;  // m_v of a water-content function
};

struct DataFileMaterial {
    int conductivity = 0, waterContent = 0, thermalConductivity = 0, heatCapacity = 0;  // function numbers
    double halfLife = 0.0;  // of the gas, in years; 0 for no decay
};

struct DataFileNode {
    double x = 0.0, y = 0.0;
    int hydraulicType = 0;  // 1 head, 2 total flux
    double hydraulicValue = 0.0;
    int hydraulicFunction = 0;  // the boundary function that gives the value over time, 0 none
    int review = 0;
    int thermalType = 0;  // 1 temperature
    double thermalValue = 0.0;
    int coverCode = 0;  // the cover layer whose base the node lies on
    int thermalInitial = 0;  // 1: starts at initialTemperature, else at the phase-change temperature
    double initialTemperature = 0.0;
    int gasType = 0;  // 1 concentration, 2 total flux, 3 unit flux
    double gasValue = 0.0;
    int gasInitial = 0;  // 1: starts at initialConcentration, else at 0
    double initialConcentration = 0.0;
    int climate = 0;                                              // 1: a climate node of the climate data set
    int laiFunction = 0, rootDepthFunction = 0, pmlFunction = 0;  // vegetation of a climate node
    double laiScale = 100.0;                                      // percent
};

struct DataFileElement {
    int nodes[8] = {};
    int material = 1;
    int points = 4;
    double thickness = 1.0;
    int coverLayer = 0;
};

// A flux section: its segments, each from (x1, y1) to (x2, y2).
struct DataFileFluxSection {
    struct Segment {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    };
    std::vector<Segment> segments;
};

// A flux q per unit length on the edge between two nodes of an element's outer side: of water, or of gas.
struct DataFileEdge {
    int node1 = 0, node2 = 0, element = 0;
    double unitFlux = 0.0;
    bool gas = false;
};

// The climate data set: its settings and days (maximum and minimum temperature, maximum and minimum
// relative humidity, wind speed, precipitation and the energy value, as the file gives them).
struct DataFileClimate {
    double latitude = 0.0;
    int energySource = 1, pattern = 1, rainfallPeriod = 1;
    double maximumSnowTemperature = 0.0, minimumRainTemperature = 0.0;
    int month = 1, day = 1, year = 26;
    struct Day {
        double maximumTemperature, minimumTemperature, maximumHumidity, minimumHumidity, windSpeed,
            precipitation, energyValue;
    };
    std::vector<Day> days;
};

// A record of the THERMOSYPHON section, and one of the PIPESURFACE section.
struct DataFileThermosyphon {
    int node = 0;
    double divisor = 1.0, activationTemperature = 0.0, minimumDifference = 0.0, coefficient = 0.0, area = 0.0;
    int variable = 0;
};
struct DataFilePipeSurface {
    int node = 0;
    double diameter = 0.0, coefficient = 0.0, ambientTemperature = 0.0;
};

struct DataFileModel {
    std::string title, comments;
    std::string date = "26/12/12", time = "05:24:52";
    int analysisType = 1;  // 1 steady state
    int analysisView = 1;  // 1 two-dimensional, 2 axisymmetric
    double unitWeight = 9.807;
    std::string unitText = "J/s/m/C";  // metres and seconds
    int gas = 0;                       // 1 oxygen, 2 radon
    int groundFreezing = 0;
    double phaseChangeTemperature = 0.0;
    double latentHeat = 3.34e8;  // of fusion, per unit volume of water
    int phaseChangePoints = 10;  // most integration points one phase-change search marks per direction
    // CONVERGE
    int maxIterations = 50;
    double tolerance = 1e-4, maxKChange = 1.0, kChangeRate = 1.1, minKChange = 1e-4;
    int solverMaxIterations = 500;
    double solverTolerance = 1e-12;
    int maxReviews = 10;
    int iterativeSolver = 0;

    // TIME: the steps (increment, elapsed time at the end, save flag) and adaptive stepping.
    struct TimeStep {
        double increment = 0.0, elapsed = 0.0;
        int save = 1;
    };
    std::vector<TimeStep> steps;
    int adaptive = 0;
    double maxChangePercent = 2.5;
    int adaptiveMethod = 2;
    double minimumIncrement = 1e-2;

    std::vector<DataFileMaterial> materials;
    std::vector<DataFileFunction> conductivity, waterContent, thermalConductivity, heatCapacity;
    std::vector<DataFileFunction> boundaryFunctions;  // of time, each a spline through its points
    std::vector<DataFileFunction> modifiers;          // each a spline through its points
    std::vector<DataFileNode> nodes;
    std::vector<DataFileElement> elements;
    std::vector<DataFileEdge> edges;
    std::vector<DataFileFluxSection> fluxSections;
    // The initial water table: its points (x, elevation) and the largest suction head it sets, none when
    // it has fewer than two points.
    std::vector<std::pair<double, double>> waterTable;
    double waterTableSuctionHead = 0.0;
    int runoff = 0;      // 1: runoff runs downslope over the climate nodes
    int vegetation = 0;  // 1: the climate nodes' plants transpire
    std::vector<DataFileFunction> leafAreaIndex, plantMoistureLimit, rootDepth;  // of the day, of pressure
    int rootDistribution = 0;                                                    // 1 rectangular
    DataFileClimate climate;
    std::vector<DataFileThermosyphon> thermosyphons;
    std::vector<DataFilePipeSurface> pipeSurfaces;

    // SOLVEINFO: the start step and the data file of the run whose results of `earlierStep` start it.
    double density[2] = {1.0, 1.0};  // DENSITY: reference concentration, relative density

    int startStep = 0;
    std::string earlierRun;
    int earlierStep = -1;

    int AddNode(double x, double y) {
        DataFileNode n;
        n.x = x;
        n.y = y;
        nodes.push_back(n);
        return static_cast<int>(nodes.size());
    }
    DataFileNode& Node(int number) { return nodes[static_cast<std::size_t>(number - 1)]; }
    int AddElement(std::initializer_list<int> slots, int material = 1, int points = 4) {
        DataFileElement e;
        int k = 0;
        for (int n : slots) e.nodes[k++] = n;
        e.material = material;
        e.points = points;
        elements.push_back(e);
        return static_cast<int>(elements.size());
    }
};

inline std::string DataFileLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string DataFileLine(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer) + "\r\n";
}

// A node's gas value as the definition program writes it: six decimals, unless they lose the value.
inline std::string GasValueText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", value);
    if (std::strtod(text, nullptr) != value) std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

inline std::string PaddedField(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

inline std::string KeywordLine(const char* keyword, std::size_t count) {
    return DataFileLine(" %-10s %5d", keyword, static_cast<int>(count));
}

enum class FunctionTextKind { K, S, Thermal };

inline std::string FunctionSectionText(const char* keyword, const std::vector<DataFileFunction>& functions,
                                       FunctionTextKind kind) {
    std::string text = KeywordLine(keyword, functions.size());
    for (std::size_t i = 0; i < functions.size(); ++i) {
        const DataFileFunction& f = functions[i];
        const int number = static_cast<int>(i + 1);
        const int points = static_cast<int>(f.points.size());
        switch (kind) {
            case FunctionTextKind::K:
                text += DataFileLine(" %5d %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e %5d %12.4e %5d %5d",
                                     number, points, 0.0, 5.0, 0, 0.0, 0.0, 0, f.saturatedValue, 0, 0);
                break;
            case FunctionTextKind::S:
                text += DataFileLine(
                    " %5d %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e %5d %5d %+12.4e "
                    "%+12.4e %+12.4e %1.4f %d %s",
                    number, points, 0.0, 5.0, 0, 0.0, 0.0, 0, f.saturatedValue, f.compressibility, 0, 0, 0.0,
                    0.0, 0.0, 0.0, 0, "");
                break;
            case FunctionTextKind::Thermal:
                text += DataFileLine(" %5d %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e %5d %12.4e %12.4e", number,
                                     points, 0.0, 5.0, 0, 0.0, 0.0, 0, f.saturatedValue, 0.0);
                break;
        }
        text += " " + f.description + "\r\n";
        for (const auto& [x, y] : f.points) text += DataFileLine(" %+12.4e %+12.4e", x, y);
    }
    return text;
}

// A vegetation function section: the header of each function in `format` (number, point count, two
// reals, then 0, 0.0, 0.0 and `code` as far as the format goes), its description and its points.
inline std::string VegetationSectionText(const char* keyword, const std::vector<DataFileFunction>& functions,
                                         const char* format, int code) {
    std::string text = KeywordLine(keyword, functions.size());
    for (std::size_t i = 0; i < functions.size(); ++i) {
        const DataFileFunction& f = functions[i];
        char header[256];
        std::snprintf(header, sizeof header, format, static_cast<int>(i + 1),
                      static_cast<int>(f.points.size()), 0.0, 5.0, 0, 0.0, 0.0, code);
        text += std::string(header) + "\r\n " + f.description + "\r\n";
        for (const auto& [x, y] : f.points) text += DataFileLine(" %+12.4e %+12.4e", x, y);
    }
    return text;
}

// The CLIMATE section: the settings, then each day; without days the section of a model without climate.
inline std::string ClimateSectionText(const DataFileClimate& c) {
    std::string t = DataFileLine(" %-8s 1 %s", "CLIMATE", c.days.empty() ? "" : "Climate");
    if (c.days.empty()) {
        t += DataFileLine(" %+12.4e %i %i %i", 0.0, 1, 1, 1);
        t += DataFileLine(" %+12.4e %+12.4e", 0.0, 0.0);
        t += DataFileLine(" %2d %2d %2d %5d", 0, 0, 0, 0);
    } else {
        t += DataFileLine(" %+12.4e %i %i %i", c.latitude, c.energySource, c.pattern, c.rainfallPeriod);
        t += DataFileLine(" %+12.4e %+12.4e", c.maximumSnowTemperature, c.minimumRainTemperature);
        t += DataFileLine(" %2d %2d %2d %5d", c.month, c.day, c.year, static_cast<int>(c.days.size()));
    }
    t += DataFileLine(" %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e", 0.0, 0.0, 0.0, 0.0, 100.0,
                      100.0, 100.0);
    for (std::size_t d = 0; d < c.days.size(); ++d) {
        const DataFileClimate::Day& v = c.days[d];
        t += DataFileLine("%5d %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e 1111111",
                          static_cast<int>(d + 1), v.maximumTemperature, v.minimumTemperature,
                          v.maximumHumidity, v.minimumHumidity, v.windSpeed, v.precipitation, v.energyValue);
    }
    return t;
}

// The text of the data file of `m`.
inline std::string DataFileText(const DataFileModel& m) {
    std::string t;
    t += " FILEINFO\r\n PELLORA 5.20\r\n TITLE\r\n";
    t += " " + PaddedField(m.title, 80) + "\r\n";
    t += " " + PaddedField(m.comments, 80) + "\r\n";
    t += " DATESTAMP " + PaddedField(m.date, 24) + "\r\n";
    t += " TIMESTAMP " + PaddedField(m.time, 24) + "\r\n";
    t += " ANALYSIS\r\n";
    t += DataFileLine(" %5d %5d %+12.4e %5d %5d %+12.4e %+12.4e %u %i %u %s %5d", m.analysisType,
                      m.analysisView, m.unitWeight, 1, 0, m.phaseChangeTemperature, m.latentHeat,
                      static_cast<unsigned>(m.groundFreezing), m.phaseChangePoints,
                      static_cast<unsigned>(m.vegetation), m.unitText.c_str(), m.gas);
    t += " RUNOFF\r\n" + DataFileLine(" %d", m.runoff) + " CONVERGE\r\n";
    t += DataFileLine(" %5d %+12.4e %+12.4e %+12.4e %+12.4e %5d %+12.4e %5d %5d", m.maxIterations,
                      m.tolerance, m.maxKChange, m.kChangeRate, m.minKChange, m.solverMaxIterations,
                      m.solverTolerance, m.maxReviews, m.iterativeSolver);
    t += DataFileLine(" %-10s %5d %+12.4e %+12.4e %+12.4e %+12.4e %5d %5d %5d %1d %+12.4e %1d %+12.4e",
                      "TIME", static_cast<int>(m.steps.size()), 0.0, 1.0, 0.0, 1.0, 1, 1, 1, m.adaptive,
                      m.maxChangePercent, m.adaptiveMethod, m.minimumIncrement);
    for (std::size_t i = 0; i < m.steps.size(); ++i)
        t += DataFileLine(" %5d %+12.4e %+12.4e %d", static_cast<int>(i + 1), m.steps[i].increment,
                          m.steps[i].elapsed, m.steps[i].save);
    t += KeywordLine("MATERIAL", m.materials.size());
    for (std::size_t i = 0; i < m.materials.size(); ++i) {
        const DataFileMaterial& r = m.materials[i];
        t += DataFileLine(" %5d %5d %5d %5d %5d %+12.4e %+12.4e %+12.4e", static_cast<int>(i + 1),
                          r.conductivity, r.waterContent, r.thermalConductivity, r.heatCapacity, 1.0, 0.0,
                          r.halfLife);
    }
    t += FunctionSectionText("KFUNCTION", m.conductivity, FunctionTextKind::K);
    t += FunctionSectionText("SFUNCTION", m.waterContent, FunctionTextKind::S);
    t += KeywordLine("GFUNCTION", 0) + KeywordLine("BFUNCTION", m.boundaryFunctions.size());
    for (std::size_t i = 0; i < m.boundaryFunctions.size(); ++i) {
        const DataFileFunction& f = m.boundaryFunctions[i];
        t += DataFileLine(" %5d %5d %5d %5d %+12.4e %+12.4e %5d %5d", static_cast<int>(i + 1),
                          static_cast<int>(f.points.size()), 1, 0, 0.0, 5.0, 0, 0);
        t += " " + f.description + "\r\n";
        for (const auto& [x, y] : f.points) t += DataFileLine(" %+12.4e %+12.4e", x, y);
    }
    t += FunctionSectionText("MFUNCTION", m.modifiers, FunctionTextKind::Thermal);
    t += FunctionSectionText("TKFUNCTION", m.thermalConductivity, FunctionTextKind::Thermal);
    t += FunctionSectionText("TSFUNCTION", m.heatCapacity, FunctionTextKind::Thermal);
    t += VegetationSectionText("LAIFUNCTION", m.leafAreaIndex, " %5d %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e",
                               0);
    t += VegetationSectionText("PMLFUNCTION", m.plantMoistureLimit, " %5d %5d %+12.4e %+12.4e %5d", 0);
    t += VegetationSectionText("RDFUNCTION", m.rootDepth, " %5d %5d %+12.4e %+12.4e %5d %f %f %d",
                               m.rootDistribution);
    t += KeywordLine("NODE", m.nodes.size());
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const DataFileNode& n = m.nodes[i];
        t += DataFileLine(
            " %5d %+12.4e %+12.4e %+12.4e %+12.4e %1d %02d %1d %02d %1d %+12.4e %+12.4e %1d %02d %02d %1d "
            "%02d "
            "%02d %02d %1d %+12.4e %f %d %2d %2d %s %d %+12.4e",
            static_cast<int>(i + 1), n.x, n.y, 0.0, n.hydraulicValue, n.hydraulicType, n.hydraulicFunction,
            n.review, 0, n.coverCode, 0.0, n.thermalValue, n.thermalType, 0, 0, n.climate, n.laiFunction,
            n.rootDepthFunction, n.pmlFunction, n.thermalInitial, n.initialTemperature, n.laiScale, n.gasType,
            0, 0, GasValueText(n.gasValue).c_str(), n.gasInitial, n.initialConcentration);
    }
    t += KeywordLine("ELEMENT", m.elements.size());
    for (std::size_t i = 0; i < m.elements.size(); ++i) {
        const DataFileElement& e = m.elements[i];
        t += DataFileLine(" %5d %5d %5d %5d %5d %5d %5d %5d %5d %5d %5d %+12.4e %3d %3d %1d",
                          static_cast<int>(i + 1), e.nodes[0], e.nodes[1], e.nodes[2], e.nodes[3], e.nodes[4],
                          e.nodes[5], e.nodes[6], e.nodes[7], e.material, e.points, e.thickness, 0, 0,
                          e.coverLayer);
    }
    t += KeywordLine("POLE", 0) + KeywordLine("FLUX", m.fluxSections.size());
    for (std::size_t i = 0; i < m.fluxSections.size(); ++i) {
        const DataFileFluxSection& f = m.fluxSections[i];
        t += DataFileLine(" %5d %5d", static_cast<int>(i + 1), static_cast<int>(f.segments.size()));
        for (const DataFileFluxSection::Segment& s : f.segments)
            t += DataFileLine(" %5d %+12.4e %+12.4e %+12.4e %+12.4e", static_cast<int>(i + 1), s.x1, s.y1,
                              s.x2, s.y2);
    }
    t += DataFileLine(" %-10s", "DENSITY") + DataFileLine("%+12.4e %+12.4e", m.density[0], m.density[1]);
    const bool table = m.waterTable.size() >= 2;
    t += KeywordLine("WATERTABLE", table ? 1 : 0);
    if (table) {
        t += DataFileLine(" %5d %5d %+12.4e", 1, static_cast<int>(m.waterTable.size() - 1),
                          -std::fabs(m.waterTableSuctionHead));
        for (std::size_t i = 0; i + 1 < m.waterTable.size(); ++i)
            t += DataFileLine(" %5d %+12.4e %+12.4e %+12.4e %+12.4e", 1, m.waterTable[i].first,
                              m.waterTable[i].second, m.waterTable[i + 1].first, m.waterTable[i + 1].second);
    }
    t += KeywordLine("qBOUNDARY", m.edges.size());
    for (const DataFileEdge& e : m.edges)
        t += DataFileLine(" %5d %5d %5d %5d %+12.4e %5d %5d %d %+12.4e %5d %5d %d", e.node1, e.node2,
                          e.element, 0, e.gas ? 0.0 : e.unitFlux, 0, 0, e.gas ? 0 : 1,
                          e.gas ? e.unitFlux : 0.0, 0, 0, e.gas ? 1 : 0);
    t += KeywordLine("MATLCOLOR", m.materials.size());
    // The fill colours the definition program gives new materials in turn.
    for (std::size_t i = 0; i < m.materials.size(); ++i) {
        const pellora::ColourRef colour = MaterialColourTable[i % MaterialColourTable.size()];
        t += DataFileLine(" %5d %5d %5d %5d", static_cast<int>(i + 1), pellora::RedOf(colour),
                          pellora::GreenOf(colour), pellora::BlueOf(colour));
    }
    t += DataFileLine(" %-10s", "SOLVEINFO") + DataFileLine(" %5d", m.startStep) +
         DataFileLine("   %s", m.earlierRun.c_str()) +
         DataFileLine("   %s", m.earlierRun.substr(m.earlierRun.find_last_of('/') + 1).c_str()) +
         DataFileLine("   %d", m.earlierStep);
    t += ClimateSectionText(m.climate);
    if (!m.thermosyphons.empty()) t += KeywordLine("THERMOSYPHON", m.thermosyphons.size());
    for (const DataFileThermosyphon& r : m.thermosyphons)
        t += " Thermosyphon\r\n" + DataFileLine(" %d %f %f %f %f %f %d", r.node, r.divisor,
                                                r.activationTemperature, r.minimumDifference, r.coefficient,
                                                r.area, r.variable);
    if (!m.pipeSurfaces.empty()) t += KeywordLine("PIPESURFACE", m.pipeSurfaces.size());
    for (const DataFilePipeSurface& r : m.pipeSurfaces)
        t += " Pipe\r\n" +
             DataFileLine(" %d %f %f %f  %d", r.node, r.diameter, r.coefficient, r.ambientTemperature, 0);
    return t;
}

}  // namespace pellora::test
