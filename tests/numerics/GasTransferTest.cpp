// The gas equation solved on columns with the real boundary set-up, assembly and sparse solve, against
// analytical solutions of one-dimensional diffusion with first-order decay (Carslaw and Jaeger 1959):
//   a fixed surface concentration over a deep column    c = c0 erfc(z / (2 sqrt(D t / theta_eq)))
//   the same with decay, at long times                  c = c0 exp(-z / l),   l = sqrt(D / (decay theta_eq))
//   a finite column closed at its base, long times      c = c0 cosh((L - z) / l) / cosh(L / l)
//   steady, two prescribed ends, no decay               the straight line
//   steady, two prescribed ends, with decay             c = c0 sinh((L - y) / l) / sinh(L / l)
// with z the depth below the surface and y the height above the base; and the gas balance of every step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GasFixture.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "numerics/gas/GasBoundaries.h"
#include "numerics/gas/GasProperties.h"
#include "numerics/gas/GasTransfer.h"

using namespace pellora::test;

namespace {

constexpr double kPores = 0.4;  // saturated water content of the fixture's material
constexpr double kTemperature = 10.0;

// A column of `rows` elements from y = 0 to y = height, one element (or two triangles) wide.
ColumnMesh Column(CGasFixtureModel& model, ColumnShape shape, int points, int rows, double height,
                  double width = 0.1) {
    std::vector<double> levels;
    for (int j = 0; j <= rows; ++j) levels.push_back(height * j / rows);
    const int material = model.materials.empty() ? model.AddMaterial(MaterialProperties{}) : 1;
    return BuildColumn(model, shape, material, width, levels, levels, points);
}

// The gas state the first point of element 0 recorded: D over the storage coefficient theta_eq, both
// worked by hand for oxygen from the point's pore space, water content and temperature.
struct OxygenPoint {
    double P, thetaW, thetaA, T, D, equivalent;
};

OxygenPoint RecordedOxygenPoint(CGasFixtureModel& model) {
    const GaussPointTables& t = model.tables;
    const int n = model.elements[0].kernel.pointCount;
    auto at = [&](GasBlock block) {
        return t.gas[static_cast<std::size_t>(GaussEntry(t.gasOffsets[0], n, block, 0))];
    };
    OxygenPoint p{at(GasBlock::OpenPores),
                  at(GasBlock::WaterContent),
                  at(GasBlock::AirContent),
                  at(GasBlock::Temperature),
                  0.0,
                  0.0};
    p.D = p.thetaW >= p.P ? OxygenSaturated(p.P, p.T) : OxygenUnsaturated(p.P, p.thetaW, p.T);
    p.equivalent = p.thetaA + Henry(p.T) * p.thetaW;
    // Within what the tortuosity exponents' tolerance of 1e-4 allows.
    EXPECT_NEAR(at(GasBlock::Diffusion), p.D, 1e-3 * p.D) << "the recorded D";
    return p;
}

}  // namespace

class GasTransferTest : public NumericsFixture {
protected:
    // The column's nodes at its top prescribed at `top`; every other node free. Returns the mesh.
    ColumnMesh ColumnWithTop(ColumnShape shape, int points, int rows, double height, double top) {
        ColumnMesh mesh = Column(model, shape, points, rows, height);
        model.Grow();
        for (int node : mesh.topNodes) model.PrescribeConcentration(node, top);
        return mesh;
    }

    // The largest difference from `exact(y)` over the nodes, over `scale`.
    double WorstError(const std::function<double(double)>& exact, double scale) const {
        double worst = 0.0;
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            worst = std::max(worst, std::fabs(model.concentration[i] - exact(model.nodes[i].y)));
        return worst / scale;
    }

    // The gas flowing into the given nodes (the reactions of Prescribed nodes), summed over the elements.
    double InflowAt(const std::vector<int>& nodes) const {
        double total = 0.0;
        for (std::size_t e = 0; e < model.elements.size(); ++e) {
            double q[8];
            EXPECT_EQ(ComputeGasElementFluxes(static_cast<long>(e), q), 1);
            for (int k = 0; k < 8; ++k)
                if (std::find(nodes.begin(), nodes.end(), model.elements[e].kernel.nodes[k]) != nodes.end())
                    total += q[k];
        }
        return total;
    }

    // The gas stored in the column (the lumped storage of the current state), and what decays per unit time.
    void Stored(double& stored, double& decaying) const {
        stored = decaying = 0.0;
        for (std::size_t e = 0; e < model.elements.size(); ++e) {
            double Kg[8][8], Mg[8][8], Rg[8][8];
            EXPECT_EQ(ComputeGasElementMatrices(static_cast<long>(e), Kg, Mg, Rg), 1);
            LumpStorageMatrix(Mg);
            LumpStorageMatrix(Rg);
            for (int k = 0; k < 8; ++k) {
                const int node = model.elements[e].kernel.nodes[k];
                if (node <= 0) continue;
                stored += Mg[k][k] * model.Concentration(node);
                decaying += Rg[k][k] * model.Concentration(node);
            }
        }
    }

    CGasFixtureModel model;
    ScopedGasFixtureModel views{model};
};

// --- steady states --------------------------------------------------------------------------------------

class GasSteadyLineTest : public GasTransferTest, public ::testing::WithParamInterface<ShapeCase> {};

// Between two prescribed concentrations without decay the steady profile is the straight line, which
// every element shape holds exactly.
TEST_P(GasSteadyLineTest, SteadyStateBetweenTwoConcentrationsIsTheStraightLine) {
    const ShapeCase shape = GetParam();
    const double height = 2.0;
    const ColumnMesh mesh = ColumnWithTop(shape.shape, shape.pointCount, 4, height, 280.0);
    for (int node : mesh.bottomNodes) model.PrescribeConcentration(node, 40.0);
    model.SetUniformState(-1.0, kTemperature);  // unsaturated: oxygen diffuses through the air
    ASSERT_TRUE(model.StartGas());
    ASSERT_EQ(model.SolveSteadyGas(), GasSolveOutcome::Solved);
    EXPECT_LT(WorstError([&](double y) { return 40.0 + (280.0 - 40.0) * y / height; }, 280.0), 1e-10);
    EXPECT_TRUE(Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryShape, GasSteadyLineTest, ::testing::ValuesIn(kEveryElementShape),
                         ShapeCaseName);

// In the axisymmetric view every integral carries the radius: steady diffusion between two prescribed radii
// gives the logarithm, c1 + (c2 - c1) ln(r / r1) / ln(r2 / r1), and the flux D (c2 - c1) h / ln(r2 / r1)
// through every cylinder of height h (per radian of the thickness).
TEST_F(GasTransferTest, AxisymmetricSteadyProfileIsTheLogarithm) {
    model.settings.analysisView = AnalysisView::Axisymmetric;
    const double r1 = 0.5, r2 = 2.0, h = 0.1, c1 = 280.0, c2 = 20.0;
    const int columns = 30, material = model.AddMaterial(MaterialProperties{});
    std::vector<int> inner, outer;
    for (int i = 0; i <= columns; ++i) {
        const double r = r1 + (r2 - r1) * i / columns;
        const int bottom = model.AddNode(r, 0.0), top = model.AddNode(r, h);
        if (i > 0) model.AddElement({top, top - 2, bottom - 2, bottom}, material, 4);
        if (i == 0) inner = {bottom, top};
        if (i == columns) outer = {bottom, top};
    }
    model.Grow();
    for (int node : inner) model.PrescribeConcentration(node, c1);
    for (int node : outer) model.PrescribeConcentration(node, c2);
    model.SetUniformState(-1.0, kTemperature);
    ASSERT_TRUE(model.StartGas());
    ASSERT_EQ(model.SolveSteadyGas(), GasSolveOutcome::Solved);
    double worst = 0.0;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const double exact = c1 + (c2 - c1) * std::log(model.nodes[i].x / r1) / std::log(r2 / r1);
        worst = std::max(worst, std::fabs(model.concentration[i] - exact));
    }
    EXPECT_LT(worst / c1, 5e-4);
    const double D = RecordedOxygenPoint(model).D;
    EXPECT_NEAR(InflowAt(inner) / (D * (c1 - c2) * h / std::log(r2 / r1)), 1.0, 1e-3);
    EXPECT_NEAR(InflowAt(outer), -InflowAt(inner), 1e-9 * InflowAt(inner));
}

// Radon from the waste under a cover: held at c0 at the base, 0 at the surface, decaying on the way. The
// steady state keeps the decay: the sinh profile, and an exhalation D c0 / (l sinh(L / l)) per unit area
// at the surface instead of the D c0 / L of the straight line (about twice as much here, L / l = 2). The
// lumped decay makes the error second order in the element size.
TEST_F(GasTransferTest, SteadyRadonThroughACoverFollowsTheSinhProfileAndItsExhalation) {
    const double height = 2.0, c0 = 1e5, width = 0.1, l = height / 2.0;
    std::vector<double> profileErrors, exhalationErrors;
    for (int rows : {10, 20}) {
        CGasFixtureModel cover;
        ScopedGasFixtureModel installed(cover);
        cover.gas.species = GasSpeciesCode::Radon;
        const ColumnMesh mesh = Column(cover, ColumnShape::Quad8, 9, rows, height, width);
        cover.Grow();
        for (int node : mesh.topNodes) cover.PrescribeConcentration(node, 0.0);
        for (int node : mesh.bottomNodes) cover.PrescribeConcentration(node, c0);
        cover.SetUniformState(-0.5, kTemperature);
        ASSERT_TRUE(cover.StartGas());
        ASSERT_EQ(cover.SolveSteadyGas(), GasSolveOutcome::Solved);  // records the point state
        // The radon properties of that state by hand, and the decay constant that makes L / l = 2.
        const GaussPointTables& t = cover.tables;
        const int n = cover.elements[0].kernel.pointCount;
        auto at = [&](GasBlock b) {
            return t.gas[static_cast<std::size_t>(GaussEntry(t.gasOffsets[0], n, b, 0))];
        };
        const double P = at(GasBlock::OpenPores), thetaW = at(GasBlock::WaterContent), S = thetaW / P;
        ASSERT_GT(P - thetaW, 0.01) << "the cover is unsaturated";
        const double D = 1.1e-5 * P * std::exp(-6.0 * S * P - 6.0 * std::pow(S, 14.0 * P));
        const double T = at(GasBlock::Temperature);
        const double H = 5e-8 * std::pow(T, 4) - 1e-5 * std::pow(T, 3) + 0.0007 * T * T - 0.0256 * T + 0.5483;
        EXPECT_NEAR(at(GasBlock::Diffusion), D, 1e-12 * D);
        cover.decay[1] = D / (((P - thetaW) + H * thetaW) * l * l);

        ASSERT_EQ(cover.SolveSteadyGas(), GasSolveOutcome::Solved);
        double worst = 0.0;
        for (std::size_t i = 0; i < cover.nodes.size(); ++i) {
            const double exact = c0 * std::sinh((height - cover.nodes[i].y) / l) / std::sinh(height / l);
            worst = std::max(worst, std::fabs(cover.concentration[i] - exact));
        }
        profileErrors.push_back(worst / c0);
        // What leaves through the surface, per unit thickness of the column.
        double computed = 0.0;
        for (std::size_t e = 0; e < cover.elements.size(); ++e) {
            double q[8];
            ASSERT_EQ(ComputeGasElementFluxes(static_cast<long>(e), q), 1);
            for (int k = 0; k < 8; ++k)
                for (int node : mesh.topNodes)
                    if (cover.elements[e].kernel.nodes[k] == node) computed -= q[k];
        }
        const double exhalation = D * c0 / (l * std::sinh(height / l)) * width;
        exhalationErrors.push_back(std::fabs(computed / exhalation - 1.0));
        // The straight line would let out sinh(L / l) / (L / l) times as much.
        EXPECT_LT(computed, 0.6 * D * c0 / height * width);
    }
    std::printf("steady radon: profile error %.2e, %.2e of c0; exhalation error %.2e, %.2e\n",
                profileErrors[0], profileErrors[1], exhalationErrors[0], exhalationErrors[1]);
    EXPECT_LT(profileErrors[1], 5e-4);
    EXPECT_LT(exhalationErrors[1], 1e-3);
    EXPECT_GT(profileErrors[0] / profileErrors[1], 3.5);
    EXPECT_GT(exhalationErrors[0] / exhalationErrors[1], 3.5);
    EXPECT_TRUE(Texts().empty());
}

// --- transient profiles ---------------------------------------------------------------------------------

// A deep column at uniform water content, 0 at the start, its surface held at c0 from t = 0: the erfc
// profile of D / theta_eq at several times and depths, with an error that falls as the mesh and the step
// are refined together (first order: the implicit steps).
class GasErfcTest : public NumericsFixture, public ::testing::WithParamInterface<double> {
protected:
    // The worst error over the depths from 0.05 to 0.35 at the times end / 4, end / 2, 3 end / 4 and end,
    // on a column of `rows` elements solved in 4 x rows steps; `point` receives the recorded state.
    double Run(int rows, OxygenPoint& point) {
        CGasFixtureModel model;
        ScopedGasFixtureModel views(model);
        const double height = 1.0, c0 = 280.0;
        const ColumnMesh mesh = Column(model, ColumnShape::Quad4, 4, rows, height);
        model.Grow();
        for (int node : mesh.topNodes) model.PrescribeConcentration(node, c0);
        model.SetUniformState(GetParam(), kTemperature);
        if (!model.StartGas()) return 1e9;
        // The diffusivity from the state the first step records; the end time makes the front reach 0.3 m.
        if (model.GasStep(0.0) != GasSolveOutcome::Solved) return 1e9;
        point = RecordedOxygenPoint(model);
        const double alpha = point.D / point.equivalent;
        const double end = 0.15 * 0.15 / alpha;
        for (std::size_t i = 0; i < model.nodes.size(); ++i) model.concentration[i] = 0.0;
        model.timeIncrements.clear();
        model.run.currentStepNumber = 0;
        const int steps = 4 * rows;
        double worst = 0.0, t = 0.0;
        for (int s = 1; s <= steps; ++s) {
            if (model.GasStep(end / steps) != GasSolveOutcome::Solved) return 1e9;
            t += end / steps;
            if (s % rows != 0) continue;
            for (std::size_t i = 0; i < model.nodes.size(); ++i) {
                const double z = height - model.nodes[i].y;
                if (z < 0.05 || z > 0.35) continue;
                const double exact = c0 * std::erfc(z / (2.0 * std::sqrt(alpha * t)));
                worst = std::max(worst, std::fabs(model.concentration[i] - exact) / c0);
            }
        }
        return worst;
    }
};

TEST_P(GasErfcTest, SurfaceConcentrationDiffusesAsTheErfcProfile) {
    std::vector<double> errors;
    OxygenPoint point{};
    for (int rows : {10, 20, 40}) errors.push_back(Run(rows, point));
    std::printf("pressure head %g m: theta_w %.4f of %.4f, D %.4e, theta_eq %.4f; errors %.2e %.2e %.2e\n",
                GetParam(), point.thetaW, point.P, point.D, point.equivalent, errors[0], errors[1],
                errors[2]);
    EXPECT_LT(errors.back(), 0.01);
    for (std::size_t k = 1; k < errors.size(); ++k) EXPECT_GT(errors[k - 1] / errors[k], 1.7) << k;
    EXPECT_TRUE(Texts().empty());
}

// Saturated (the dissolved gas: theta_eq = H theta_w) and unsaturated (the air path, with D / theta_eq
// where D carries no storage factor).
INSTANTIATE_TEST_SUITE_P(SaturatedAndUnsaturated, GasErfcTest, ::testing::Values(0.0, -1.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return info.param == 0.0 ? std::string("Saturated") : std::string("Unsaturated");
                         });

// With decay the profile stops moving: in a deep column it becomes the exponential, in a column closed at
// its base the cosh.
TEST_F(GasTransferTest, WithDecayTheLongTimeProfileIsTheExponentialOrTheCosh) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed column" : "deep column");
        CGasFixtureModel column;
        ScopedGasFixtureModel installed(column);
        const double l = 0.2, height = closed ? 0.3 : 3.0, c0 = 280.0;
        const int rows = closed ? 30 : 150;
        const ColumnMesh mesh = Column(column, ColumnShape::Quad4, 4, rows, height);
        column.Grow();
        for (int node : mesh.topNodes) column.PrescribeConcentration(node, c0);
        column.SetUniformState(-1.0, kTemperature);
        ASSERT_TRUE(column.StartGas());
        ASSERT_EQ(column.GasStep(1.0), GasSolveOutcome::Solved);
        const OxygenPoint point = RecordedOxygenPoint(column);
        column.decay[1] = point.D / (point.equivalent * l * l);
        const double time = l * l * point.equivalent / point.D;  // 1 / decay
        // Thirty time constants in growing steps.
        for (int s = 0; s < 40; ++s)
            ASSERT_EQ(column.GasStep(time * (0.05 + 0.02 * s)), GasSolveOutcome::Solved);
        const double error = [&] {
            double worst = 0.0;
            for (std::size_t i = 0; i < column.nodes.size(); ++i) {
                const double z = height - column.nodes[i].y;
                const double exact =
                    closed ? c0 * std::cosh((height - z) / l) / std::cosh(height / l) : c0 * std::exp(-z / l);
                worst = std::max(worst, std::fabs(column.concentration[i] - exact));
            }
            return worst / c0;
        }();
        EXPECT_LT(error, 2e-4);
        std::printf("%s: largest difference %.2e of c0\n", closed ? "cosh" : "exponential", error);
    }
}

// --- the balance -------------------------------------------------------------------------------------------

class GasBalanceTest : public GasTransferTest, public ::testing::WithParamInterface<ShapeCase> {};

// Radon enters through the base as a unit flux on the base edge, decays, and leaves through the surface,
// held below the column's starting concentration: over every step what crosses the boundary equals the
// change of the gas stored plus what decayed. (The concentrations stay well above 0, where the solution is
// stored as it comes: a value that a quadratic element undershoots below 0 near a steep front is stored
// as 0, which adds that little gas.)
TEST_P(GasBalanceTest, WhatEntersIsWhatIsStoredPlusWhatDecayed) {
    const ShapeCase shape = GetParam();
    model.gas.species = GasSpeciesCode::Radon;
    const ColumnMesh mesh = ColumnWithTop(shape.shape, shape.pointCount, 6, 1.2, 50.0);
    std::vector<int> boundary = mesh.topNodes;
    for (int node : mesh.bottomNodes) {
        model.SetGasCondition(node, GasBoundaryCode::UnitFlux, 0.0);
        boundary.push_back(node);
    }
    model.AddGasEdge(1, 2, mesh.elementsOfRow[0], 2.5);  // the base: bottom left to bottom right
    model.decay[1] = 2.1e-6;
    model.SetUniformState(-0.8, kTemperature);
    ASSERT_TRUE(model.StartGas());
    for (double& c : model.concentration) c = 100.0;
    model.settings.analysisType = AnalysisType::Transient;
    double worst = 0.0, stored = 0.0, decaying = 0.0;
    Stored(stored, decaying);
    for (int s = 1; s <= 8; ++s) {
        const double dt = 2e4 * s;
        ASSERT_EQ(model.GasStep(dt), GasSolveOutcome::Solved);
        const double before = stored;
        const double entered = dt * InflowAt(boundary);
        Stored(stored, decaying);
        const double imbalance = entered - (stored - before) - dt * decaying;
        worst = std::max(worst, std::fabs(imbalance) / std::fabs(entered));
    }
    // The unit flux enters on the base's width in full.
    EXPECT_NEAR(InflowAt(mesh.bottomNodes), 2.5 * 0.1, 1e-9);
    EXPECT_LT(worst, 1e-9);
    std::printf("%s: worst relative gas imbalance %.2e\n", ShapeName(shape.shape), worst);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, GasBalanceTest, ::testing::ValuesIn(kEveryElementShape), ShapeCaseName);

// --- the solution and its failures
// --------------------------------------------------------------------------

// The solution is stored as it comes, except that what is below 1e-10, negative values included, is 0;
// a node in no active element holds 0.
TEST_F(GasTransferTest, TinyAndNegativeConcentrationsAreStoredAsZero) {
    const int a = model.AddNode(0.0, 0.0), b = model.AddNode(1.0, 0.0), c = model.AddNode(1.0, 1.0),
              d = model.AddNode(0.0, 1.0), alone = model.AddNode(5.0, 5.0);
    model.AddElement({a, b, c, d}, model.AddMaterial(MaterialProperties{}), 4);
    model.Grow();
    const double prescribed[] = {-0.3, 5e-11, 1e-10, 1.0};
    for (int k = 0; k < 4; ++k) model.PrescribeConcentration(a + k, prescribed[k]);
    model.concentration[static_cast<std::size_t>(alone - 1)] = 7.0;
    model.SetUniformState(0.0, kTemperature);
    ASSERT_TRUE(model.StartGas());
    ASSERT_EQ(model.SolveSteadyGas(), GasSolveOutcome::Solved);
    EXPECT_EQ(model.Concentration(a), 0.0);
    EXPECT_EQ(model.Concentration(b), 0.0);
    EXPECT_EQ(model.Concentration(c), 1e-10);
    EXPECT_EQ(model.Concentration(d), 1.0);
    EXPECT_EQ(model.Concentration(alone), 0.0);
}

// An iterative gas solve that uses up its iterations is not a converged one: it says so in the run's
// lines and the step is marked not converged; its values are kept (finite).
TEST_F(GasTransferTest, IterativeSolveOutOfIterationsIsReportedAsNotConverged) {
    ColumnWithTop(ColumnShape::Quad4, 4, 12, 1.0, 280.0);
    model.SetUniformState(-1.0, kTemperature);
    model.gas.iterativeSolver = true;
    model.gas.solverIterations = 1;
    // Beyond rounding: on a column the preconditioner is the exact factorisation, one iteration solves it.
    model.gas.solverTolerance = 1e-30;
    ASSERT_TRUE(model.StartGas());
    EXPECT_EQ(model.GasStep(1e4), GasSolveOutcome::NotConverged);
    const std::string lines = [&] {
        std::string all;
        for (const std::string& line : model.lines) all += line + "\n";
        return all;
    }();
    EXPECT_NE(lines.find("iterative solver reached max iterations of 1;"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Not converged"), std::string::npos) << lines;
    for (double c : model.concentration) EXPECT_TRUE(std::isfinite(c));

    // With room to converge the same step is solved.
    model.lines.clear();
    model.gas.solverIterations = 500;
    model.gas.solverTolerance = 1e-12;
    EXPECT_EQ(model.GasStep(1e4), GasSolveOutcome::Solved);
    EXPECT_TRUE(model.lines.empty());
}

// Pores all filled with ice give the gas neither a path nor room: the element's matrices are zero, not
// numbers that are no numbers, and the gas around it is held by its neighbours.
TEST_F(GasTransferTest, ElementFullOfIceHasZeroMatrices) {
    ColumnWithTop(ColumnShape::Quad4, 4, 3, 0.3, 280.0);
    model.SetUniformState(-1.0, -5.0);
    model.decay[1] = 1e-6;
    ASSERT_TRUE(model.StartGas());
    const int n = model.elements[1].kernel.pointCount;
    for (int k = 0; k < n; ++k)
        model.tables.heat[static_cast<std::size_t>(
            GaussEntry(model.tables.heatOffsets[1], n, HeatBlock::IceContent, k))] = kPores;
    double Kg[8][8], Mg[8][8], Rg[8][8];
    ASSERT_EQ(model.GasStep(100.0), GasSolveOutcome::Solved);
    ASSERT_EQ(ComputeGasElementMatrices(1, Kg, Mg, Rg), 1);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(Kg[r][c], 0.0);
            EXPECT_EQ(Mg[r][c], 0.0);
            EXPECT_EQ(Rg[r][c], 0.0);
        }
    for (double c : model.concentration) EXPECT_TRUE(std::isfinite(c));
}

// Pores filled with ice in elements side by side, or at the column's foot, leave the nodes that only
// such elements share nothing to solve for: they keep the gas they held, and the rest of the column is
// solved around them (rather than the step failing on a singular system).
class GasIcedElementsTest : public GasTransferTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(GasIcedElementsTest, NodesOnlyIcedElementsShareKeepTheirGas) {
    const std::vector<int>& iced = GetParam();
    ColumnWithTop(ColumnShape::Quad4, 4, 4, 0.4, 280.0);
    model.SetUniformState(-1.0, -5.0);
    ASSERT_TRUE(model.StartGas());
    for (std::size_t e : std::vector<std::size_t>(iced.begin(), iced.end())) {
        const int n = model.elements[e].kernel.pointCount;
        for (int k = 0; k < n; ++k)
            model.tables.heat[static_cast<std::size_t>(
                GaussEntry(model.tables.heatOffsets[e], n, HeatBlock::IceContent, k))] = kPores;
    }
    std::vector<bool> held(model.nodes.size(), true);  // free nodes only iced elements share
    for (std::size_t e = 0; e < model.elements.size(); ++e) {
        const bool isIced = std::find(iced.begin(), iced.end(), static_cast<int>(e)) != iced.end();
        for (int node : model.elements[e].kernel.nodes)
            if (node > 0 && !isIced) held[static_cast<std::size_t>(node - 1)] = false;
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.gasStatus[i] != EquationStatus::Free) held[i] = false;
        model.concentration[i] = 100.0;
    }
    ASSERT_EQ(model.GasStep(100.0), GasSolveOutcome::Solved);
    EXPECT_TRUE(Texts().empty());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        EXPECT_TRUE(std::isfinite(model.concentration[i])) << "node " << i + 1;
        if (held[i]) EXPECT_EQ(model.concentration[i], 100.0) << "node " << i + 1;
    }
    // Gas moves in from the top to the free nodes not held, the highest first.
    std::size_t highest = model.nodes.size();
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
        if (model.gasStatus[i] == EquationStatus::Free && !held[i] &&
            (highest == model.nodes.size() || model.nodes[i].y > model.nodes[highest].y))
            highest = i;
    ASSERT_LT(highest, model.nodes.size());
    EXPECT_GT(model.concentration[highest], 100.0);
}

INSTANTIATE_TEST_SUITE_P(IcedElements, GasIcedElementsTest,
                         ::testing::Values(std::vector<int>{1}, std::vector<int>{1, 2}, std::vector<int>{0},
                                           std::vector<int>{0, 1, 2}));

// A zero-area element stops the gas solve with the element's number counted from 1.
TEST_F(GasTransferTest, ZeroAreaElementStopsTheSolveWithItsNumber) {
    const int a = model.AddNode(0.0, 0.0), b = model.AddNode(1.0, 0.0), c = model.AddNode(2.0, 0.0),
              d = model.AddNode(3.0, 0.0);
    const int e = model.AddNode(0.0, 1.0), f = model.AddNode(1.0, 1.0);
    const int material = model.AddMaterial(MaterialProperties{});
    model.AddElement({a, b, f, e}, material, 4);
    model.AddElement({b, c, d, 0}, material, 3);  // its corners on one line
    model.Grow();
    model.PrescribeConcentration(e, 1.0);
    model.SetUniformState(0.0, kTemperature);
    ASSERT_TRUE(model.StartGas());
    EXPECT_EQ(model.SolveSteadyGas(), GasSolveOutcome::Failed);
    ASSERT_FALSE(Texts().empty());
    EXPECT_NE(Texts().back().find("#2"), std::string::npos) << Texts().back();
}
