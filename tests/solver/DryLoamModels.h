#pragma once
// Models of infiltration into dry loam, made here for the benchmark and the tests: a loam after van
// Genuchten (theta_s 0.43, theta_r 0.08, alpha 4 1/m, n 1.6) with Mualem's conductivity (Ks 5.787e-6 m/s),
// given to the solver as curves of 241 points; a uniform initial pressure head of -10 m (a water table far
// below whose suction is capped at 10 m); temperature held at 20 C at every node; 60 steps of 15 s.
//   DryLoamColumn  a column 0.01 m wide and 0.5 m deep, pressure head 0 on its top
//   DryLoamZigzagColumn the same water column four square elements wide, its inner rows of nodes
//                  moved up and down by 0.4 of an element so that no element side lies across the flow
//   DryLoamSection a 2 m x 2 m vertical section, pressure head 0 on its top from the left corner to
//                  0.5 m (ponded water over part of the surface, the column's boundary in two dimensions)
// Other sides have no flow.

#include <cmath>

#include "solver/DataFileText.h"
#include "support/DataFileColumns.h"

namespace pellora::test {

// A van Genuchten soil with Mualem's conductivity.
struct VanGenuchtenSoil {
    double thetaS, thetaR, alpha, n, ks;

    double EffectiveSaturation(double head) const {
        if (head >= 0.0) return 1.0;
        return std::pow(1.0 + std::pow(alpha * -head, n), -(1.0 - 1.0 / n));
    }
    double WaterContent(double head) const { return thetaR + (thetaS - thetaR) * EffectiveSaturation(head); }
    double Conductivity(double head) const {
        const double m = 1.0 - 1.0 / n;
        const double se = EffectiveSaturation(head);
        const double f = 1.0 - std::pow(1.0 - std::pow(se, 1.0 / m), m);
        return ks * std::sqrt(se) * f * f;
    }
};

struct DryLoam {
    static constexpr double kGammaW = 9.807;  // kN/m3
    static constexpr double kThetaS = 0.43, kThetaR = 0.08, kAlpha = 4.0, kN = 1.6, kKs = 5.787e-6;
    static constexpr double kInitialHead = -10.0;  // m of pressure head
    static constexpr double kIncrement = 15.0;     // s
    static constexpr int kSteps = 60;
    static constexpr VanGenuchtenSoil kSoil{kThetaS, kThetaR, kAlpha, kN, kKs};

    static double EffectiveSaturation(double head) { return kSoil.EffectiveSaturation(head); }
    static double WaterContent(double head) { return kSoil.WaterContent(head); }
    static double Conductivity(double head) { return kSoil.Conductivity(head); }
};

// A soil's curves in kPa as the first material: `points` suction heads spaced evenly in log from 1e-4 m
// to `driestHead` m, and zero.
inline void AddVanGenuchtenMaterial(DataFileModel& m, const VanGenuchtenSoil& soil,
                                    const char* conductivityName, const char* waterContentName,
                                    double driestHead = 30.0, int points = 240) {
    m.materials.push_back({1, 1, 1, 1});
    DataFileFunction k{conductivityName, {}, soil.ks, 0.0};
    DataFileFunction theta{waterContentName, {}, soil.thetaS, 0.0};
    for (int i = points - 1; i >= 0; --i) {
        const double head = -std::pow(10.0, -4.0 + (std::log10(driestHead) + 4.0) * i / (points - 1));
        k.points.push_back({head * DryLoam::kGammaW, soil.Conductivity(head)});
        theta.points.push_back({head * DryLoam::kGammaW, soil.WaterContent(head)});
    }
    k.points.push_back({0.0, soil.ks});
    theta.points.push_back({0.0, soil.thetaS});
    m.conductivity.push_back(k);
    m.waterContent.push_back(theta);
    m.thermalConductivity.push_back({"Thermal K", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
}

// The loam's curves.
inline void AddDryLoam(DataFileModel& m) {
    AddVanGenuchtenMaterial(m, DryLoam::kSoil, "Loam K (Mualem)", "Loam (van Genuchten)");
}

// What both models share: the loam, `steps` steps of `increment` s (the last one saved), the start from a
// far water table and, with `iterative`, the bi-conjugate gradients instead of the direct solve.
inline DataFileModel DryLoamModel(const char* title, bool iterative, int steps,
                                  double increment = DryLoam::kIncrement) {
    DataFileModel m;
    m.title = title;
    m.analysisType = 2;
    m.maxIterations = 100;
    m.tolerance = 1e-6;
    if (iterative) {
        m.iterativeSolver = 1;
        m.solverTolerance = 1e-10;
        m.solverMaxIterations = 20000;
    }
    AddDryLoam(m);
    for (int s = 1; s <= steps; ++s) m.steps.push_back({increment, s * increment, s == steps ? 1 : 0});
    m.waterTable = {{-100.0, -100.0}, {100.0, -100.0}};
    m.waterTableSuctionHead = -DryLoam::kInitialHead;
    return m;
}

inline void HoldAt20Degrees(DataFileNode& node) {
    node.thermalType = 1;
    node.thermalValue = 20.0;
    node.thermalInitial = 1;
    node.initialTemperature = 20.0;
}

inline DataFileModel DryLoamColumn(double elementHeightMm, bool iterative = false,
                                   int steps = DryLoam::kSteps, double increment = DryLoam::kIncrement) {
    DataFileModel m = DryLoamModel("Infiltration column", iterative, steps, increment);
    const double depth = 0.5;
    const int rows = static_cast<int>(std::lround(depth / (elementHeightMm / 1000.0)));
    AddColumn(m, EvenLevels(depth, rows), 0.01, [rows, depth](DataFileNode& node, int j) {
        HoldAt20Degrees(node);
        if (j == rows) {
            node.hydraulicType = 1;
            node.hydraulicValue = depth;  // total head: pressure head 0
        }
    });
    return m;
}

// Four square elements across: 4 x `elementHeightMm` wide, so it takes in 0.4 x `elementHeightMm` times the
// water of the 0.01 m column.
inline DataFileModel DryLoamZigzagColumn(double elementHeightMm, bool iterative = false,
                                         int steps = DryLoam::kSteps,
                                         double increment = DryLoam::kIncrement) {
    DataFileModel m = DryLoamModel("Infiltration zigzag column", iterative, steps, increment);
    const double h = elementHeightMm / 1000.0, depth = 0.5;
    const int across = 4, rows = static_cast<int>(std::lround(depth / h));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= across; ++i) {
            const double shift = j > 0 && j < rows ? (i % 2 ? 0.4 : -0.4) * h : 0.0;
            const int node = m.AddNode(i * h, j * h + shift);
            HoldAt20Degrees(m.Node(node));
            if (j == rows) {
                m.Node(node).hydraulicType = 1;
                m.Node(node).hydraulicValue = depth;  // total head: pressure head 0
            }
            if (i > 0 && j > 0) m.AddElement({node - across - 2, node - across - 1, node, node - 1});
        }
    return m;
}

// The mesh of `n` nodes a side, numbered row by row from the bottom left. With `width` and `depth` below
// 2 m, only the top left corner of that size, meshed as the whole section would be: where the water does
// not reach in the run, the cut changes nothing.
inline DataFileModel DryLoamSection(int n, bool iterative = false, int steps = DryLoam::kSteps,
                                    double increment = DryLoam::kIncrement, double width = 2.0,
                                    double depth = 2.0) {
    DataFileModel m = DryLoamModel("Infiltration probe", iterative, steps, increment);
    const double side = 2.0, h = side / (n - 1);
    const int across = static_cast<int>(std::lround(width / h)) + 1;
    const int down = static_cast<int>(std::lround(depth / h)) + 1;
    for (int j = n - down; j < n; ++j)
        for (int i = 0; i < across; ++i) {
            const double x = side * i / (n - 1), y = side * j / (n - 1);
            const int node = m.AddNode(x, y);
            HoldAt20Degrees(m.Node(node));
            if (j == n - 1 && x <= 0.5 + 1e-9) {
                m.Node(node).hydraulicType = 1;
                m.Node(node).hydraulicValue = y;
            }
            if (i > 0 && j > n - down) m.AddElement({node - across - 1, node - across, node, node - 1});
        }
    return m;
}

}  // namespace pellora::test
