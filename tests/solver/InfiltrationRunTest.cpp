// Transient infiltration into an unsaturated column through the whole road (an earlier steady run for
// the initial state, the transient data file, the calculation thread, the head files read back),
// compared with the analytical solution of Srivastava and Yeh (1991).

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

#include "curves/SolverCurves.h"
#include "framework/TextScan.h"
#include "solver/ConvergenceLog.h"
#include "solver/DataFileText.h"
#include "solver/HeadFileRows.h"
#include "solver/HeadlessRun.h"
#include "solver/MaterialFunctions.h"
#include "solver/RunTestSupport.h"
#include "solver/SolverWaterContent.h"
#include "support/DataFileColumns.h"

using namespace pellora::test;

namespace {

// Srivastava and Yeh (1991), homogeneous soil: K = Ks exp(alpha psi) and theta = theta_r +
// (theta_s - theta_r) K / Ks, z up from a water table (psi = 0) to the surface z = L, where a flux q
// enters from t = 0 into a column that was steady under q0.
//
// With k = K / Ks, K dpsi/dz = k' Ks / alpha turns Richards' equation into the linear
//   c dk/dt = k'' + alpha k',  c = alpha (theta_s - theta_r) / Ks,
// with k(0, t) = 1 and k' / alpha + k = r at z = L (r = q / Ks). Its steady state is
// k = r + (1 - r) exp(-alpha z). The departure from the final steady state, written exp(-b z) w with
// b = alpha / 2, obeys c w_t = w'' - b^2 w, w(0) = 0 and w' + b w = 0 at L, so
//   w = sum_n a_n sin(lambda_n z) exp(-(lambda_n^2 + b^2) t / c),  tan(lambda L) + 2 lambda / alpha = 0.
// The initial departure is w(z, 0) = 2 (r0 - r) sinh(b z); with the eigenvalue relation
// (lambda cos(lambda L) = -b sin(lambda L)) the projections give
//   a_n = 2 (r0 - r) b sin(lambda L) exp(b L) / ((b^2 + lambda^2) (L / 2 + b sin^2(lambda L) / (2
//   lambda^2))).
class CSrivastavaYeh {
public:
    struct Soil {
        double Ks, alpha, thetaS, thetaR;  // alpha per unit of pressure head
    };

    CSrivastavaYeh(const Soil& soil, double length, double q0, double q, int terms)
        : soil_(soil), length_(length), r0_(q0 / soil.Ks), r_(q / soil.Ks) {
        const double b = soil.alpha / 2.0;
        c_ = soil.alpha * (soil.thetaS - soil.thetaR) / soil.Ks;
        for (int n = 1; n <= terms; ++n) {
            const double lambda = Eigenvalue(n);
            const double s = std::sin(lambda * length);
            lambdas_.push_back(lambda);
            coefficients_.push_back(
                2.0 * (r0_ - r_) * b * s * std::exp(b * length) /
                ((b * b + lambda * lambda) * (length / 2.0 + b * s * s / (2.0 * lambda * lambda))));
        }
    }

    // The n-th root (from 1) of sin(lambda L) + 2 lambda / alpha cos(lambda L), the eigenvalue relation
    // without the poles of the tangent: one root lies in each ((n - 1/2) pi / L, n pi / L), where the
    // function changes sign, and none below. Bisection to the last bit.
    double Eigenvalue(int n) const {
        auto g = [this](double lambda) {
            return std::sin(lambda * length_) + 2.0 * lambda / soil_.alpha * std::cos(lambda * length_);
        };
        double lo = (n - 0.5) * std::numbers::pi / length_, hi = n * std::numbers::pi / length_;
        const bool loPositive = g(lo) > 0.0;
        for (int i = 0; i < 200 && hi - lo > 0.0; ++i) {
            const double mid = 0.5 * (lo + hi);
            if (mid <= lo || mid >= hi) break;
            ((g(mid) > 0.0) == loPositive ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }

    double SteadyK(double z, double ratio) const {
        return ratio + (1.0 - ratio) * std::exp(-soil_.alpha * z);
    }

    // K / Ks at elevation z and time t.
    double RelativeK(double z, double t) const {
        const double b = soil_.alpha / 2.0;
        double sum = 0.0;
        for (std::size_t n = 0; n < lambdas_.size(); ++n) {
            const double decay = (lambdas_[n] * lambdas_[n] + b * b) * t / c_;
            if (decay > 700.0) break;
            sum += coefficients_[n] * std::sin(lambdas_[n] * z) * std::exp(-decay);
        }
        return SteadyK(z, r_) + std::exp(-b * z) * sum;
    }
    double PressureHead(double z, double t) const { return std::log(RelativeK(z, t)) / soil_.alpha; }
    // The time over which the slowest term falls by e.
    double DecayTime() const {
        const double b = soil_.alpha / 2.0;
        return c_ / (lambdas_[0] * lambdas_[0] + b * b);
    }
    double Capacity() const { return c_; }
    double InitialRatio() const { return r0_; }
    double FinalRatio() const { return r_; }

private:
    Soil soil_;
    double length_, r0_, r_, c_ = 0.0;
    std::vector<double> lambdas_, coefficients_;
};

constexpr double kGammaW = 9.807;
constexpr double kKs = 1e-5;  // m/s
constexpr double kThetaS = 0.40, kThetaR = 0.06;
constexpr double kLength = 1.0;  // m
constexpr double kQ0 = 0.1 * kKs, kQ = 0.9 * kKs;
// The functions are given down to this pressure (kPa); the driest point of the runs is near -5.3.
constexpr double kLowestPressure = -10.0;
// log10 K is linear in the pressure, so the conductivity curve needs only its two end points: K at the
// lowest pressure as the data file stores it fixes alpha.
const double kLowestK = AsWritten(kKs * std::exp(4.0 * kLowestPressure / kGammaW));
const double kAlpha = kGammaW * std::log(kKs / kLowestK) / -kLowestPressure;  // per metre, about 4

double ExactWaterContent(double pressure) {
    return kThetaR + (kThetaS - kThetaR) * std::exp(kAlpha * pressure / kGammaW);
}

CSrivastavaYeh Solution(int terms = 400) {
    return CSrivastavaYeh({kKs, kAlpha, kThetaS, kThetaR}, kLength, kQ0, kQ, terms);
}

// The soil of the column, its water-content curve at points `spacing` kPa apart.
void AddSoil(DataFileModel& m, double spacing) {
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"Exponential K", {{kLowestPressure, kLowestK}, {0.0, kKs}}, kKs, 0.0});
    DataFileFunction theta{"Linear in K", {}, kThetaS, 0.0};
    const int intervals = static_cast<int>(std::lround(-kLowestPressure / spacing));
    for (int i = 0; i <= intervals; ++i) {
        const double p = kLowestPressure + i * spacing;
        theta.points.push_back({p, ExactWaterContent(p)});
    }
    m.waterContent.push_back(theta);
    m.thermalConductivity.push_back({"Thermal K", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
}

// A column one metre wide over the water table, `rows` elements high, `flux` entering at its top.
DataFileModel Column(int rows, double flux, double spacing) {
    DataFileModel m;
    m.title = "Infiltration column";
    m.maxIterations = 50;
    m.tolerance = 1e-8;
    AddSoil(m, spacing);
    pellora::test::AddColumnOverWaterTable(m, pellora::test::EvenLevels(kLength, rows), 1.0, flux);
    return m;
}

// The water the column holds at time t more than at t = 0, per metre of width: theta - theta_r is
// proportional to K.
double StoredWater(const CSrivastavaYeh& exact, double t) {
    const int n = 2000;  // Simpson's rule
    double integral = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double z = kLength * i / n;
        const double w = i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0);
        integral += w * (exact.RelativeK(z, t) - exact.SteadyK(z, exact.InitialRatio()));
    }
    return (kThetaS - kThetaR) * integral * kLength / n / 3.0;
}

constexpr double kSpacing = 0.0625;  // kPa between the points of the water-content curve
constexpr double kTolerance = 5e-3;  // m of head, the agreement the finest run must reach
constexpr double kDriest = -6.0;     // kPa, drier than every pressure of the runs

}  // namespace

class InfiltrationRunTest : public SolverRunTest {
protected:
    bool RunFile(const std::string& name, std::string text) {
        const bool solved = RunDataFile(name + ".qnd", text);
        EXPECT_EQ(log.find("Not converged"), std::string::npos) << name;
        return solved;
    }

    // Runs the column from the steady state under q0 (an earlier steady run) with steps of `increment`
    // up to the last of `times`, saving the steps that end at `times`; returns the heads of each saved
    // step, or nothing when a run failed. The data file says the run starts at `startStep`; an adaptive
    // method other than 0 lets the steps be reached in sub-steps of at most 5 % change, at least 10 s.
    std::map<double, std::vector<double>> Infiltrate(const std::string& name, int rows, double increment,
                                                     const std::vector<double>& times, double spacing,
                                                     int startStep = 1, int adaptiveMethod = 0) {
        std::map<double, std::vector<double>> heads;
        if (!RunFile(name + "_initial", DataFileText(Column(rows, kQ0, spacing)))) {
            ADD_FAILURE() << "steady run failed\n" << log;
            return heads;
        }
        DataFileModel m = Column(rows, kQ, spacing);
        m.analysisType = 2;
        if (adaptiveMethod != 0) {
            m.adaptive = 1;
            m.adaptiveMethod = adaptiveMethod;
            m.maxChangePercent = 5.0;
            m.minimumIncrement = 10.0;
        }
        const int steps = static_cast<int>(std::lround(times.back() / increment));
        for (int s = 1; s <= steps; ++s) {
            const double elapsed = s * increment;
            const bool saved = std::any_of(times.begin(), times.end(),
                                           [&](double t) { return std::fabs(t - elapsed) < 1e-6 * t; });
            m.steps.push_back({increment, elapsed, saved ? 1 : 0});
        }
        m.startStep = startStep;
        m.earlierRun = folder.File(name + "_initial.qnd");
        m.earlierStep = 0;
        transient = m;
        if (!RunFile(name, DataFileText(m))) {
            ADD_FAILURE() << "transient run failed\n" << log;
            return heads;
        }
        for (int s = 1; s <= steps; ++s) {
            if (m.steps[static_cast<std::size_t>(s - 1)].save != 1) continue;
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, ".qh%02d", s);
            heads[m.steps[static_cast<std::size_t>(s - 1)].elapsed] = HeadsOf(folder.Read(name + suffix));
        }
        nodes = m.nodes;
        return heads;
    }

    // The largest difference between the heads and the analytical ones at time t.
    double HeadError(const CSrivastavaYeh& exact, const std::vector<double>& heads, double t) const {
        double worst = 0.0;
        EXPECT_EQ(heads.size(), nodes.size());
        for (std::size_t i = 0; i < std::min(heads.size(), nodes.size()); ++i) {
            const double z = nodes[i].y;
            worst = std::max(worst, std::fabs(heads[i] - (z + exact.PressureHead(z, t))));
        }
        return worst;
    }

    // Every pressure lies where the bound on the curves holds.
    void ExpectWithinTheCurves(const std::vector<double>& heads) const {
        for (std::size_t i = 0; i < std::min(heads.size(), nodes.size()); ++i) {
            EXPECT_GT((heads[i] - nodes[i].y) * kGammaW, kDriest) << "node " << i + 1;
            EXPECT_LT(heads[i] - nodes[i].y, 1e-9) << "node " << i + 1;
        }
    }

    std::vector<DataFileNode> nodes;
    DataFileModel transient;  // the model of the last transient run
};

// The series is checked against what it was derived from, independently of the derivation: at t = 0
// it gives the initial steady state, at large t the final one; it satisfies the differential equation
// and the surface flux (by differences); the eigenvalues solve their relation in their brackets.
TEST(SrivastavaYehSolution, MeetsItsEquationBoundariesAndLimits) {
    const CSrivastavaYeh exact = Solution(4000);
    for (int n : {1, 2, 3, 10, 100, 1000}) {
        const double lambda = exact.Eigenvalue(n);
        EXPECT_GT(lambda * kLength, (n - 0.5) * std::numbers::pi) << n;
        EXPECT_LT(lambda * kLength, n * std::numbers::pi) << n;
        EXPECT_NEAR(std::tan(lambda * kLength) + 2.0 * lambda / kAlpha, 0.0, 1e-9 * (1.0 + lambda)) << n;
    }
    const double T = exact.DecayTime();
    for (double z : {0.0, 0.05, 0.2, 0.5, 0.8, 0.95}) {
        EXPECT_NEAR(exact.RelativeK(z, 0.0), exact.SteadyK(z, exact.InitialRatio()), 1e-6) << z;
        EXPECT_NEAR(exact.RelativeK(z, 30.0 * T), exact.SteadyK(z, exact.FinalRatio()), 1e-9) << z;
    }
    // At the surface the initial profile is not the one the new flux wants: there the series converges
    // slowly at t = 0, and at once for any t > 0.
    EXPECT_NEAR(exact.RelativeK(kLength, 0.0), exact.SteadyK(kLength, exact.InitialRatio()), 1e-3);
    for (double t : {0.05 * T, 0.3 * T, 1.5 * T}) {
        const double dz = 1e-4, dt = 1e-4 * T;
        for (double z : {0.1, 0.4, 0.9}) {
            const double kt = (exact.RelativeK(z, t + dt) - exact.RelativeK(z, t - dt)) / (2.0 * dt);
            const double k0 = exact.RelativeK(z, t), kp = exact.RelativeK(z + dz, t),
                         km = exact.RelativeK(z - dz, t);
            const double kzz = (kp - 2.0 * k0 + km) / (dz * dz), kz = (kp - km) / (2.0 * dz);
            EXPECT_NEAR(exact.Capacity() * kt, kzz + kAlpha * kz, 1e-5 * (std::fabs(kzz) + 1.0))
                << z << " " << t;
        }
        const double top = exact.RelativeK(kLength, t);
        const double slope =
            (3.0 * top - 4.0 * exact.RelativeK(kLength - 1e-4, t) + exact.RelativeK(kLength - 2e-4, t)) /
            2e-4;
        EXPECT_NEAR(slope / kAlpha + top, exact.FinalRatio(), 1e-6) << t;
        EXPECT_NEAR(exact.RelativeK(0.0, t), 1.0, 1e-12) << t;
    }
}

// The solver's own curves, as it evaluates them in a run, against the closed forms. The storage of a
// step is the change of the curve's water content over the step (its chord), so its values are what
// counts: a water content off by at most e anywhere corresponds to a pressure head off by at most e / min(d
// theta / d psi), and over the pressures of the runs d theta / d psi = alpha (theta - theta_r) is at least
// its value at the driest point: that bound must be far below the tolerance of the runs.
TEST_F(InfiltrationRunTest, SolverCurvesAreFarCloserThanTheTolerance) {
    folder.Write("curves.qnd", DataFileText(Column(4, kQ, kSpacing)));
    ASSERT_EQ(Load(folder.File("curves.qnd")), 1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    const SolverFunction& k = Store().kFunctions[0];
    double thetaError = 0.0, logKError = 0.0;
    const int samples = 4000;
    for (int i = 0; i <= samples; ++i) {
        const double p = kLowestPressure * i / samples;
        double theta = 0.0;
        ASSERT_EQ(EvaluateWaterContent(1, p, p, WaterContentChoice::First, theta), 1);
        thetaError = std::max(thetaError, std::fabs(theta - ExactWaterContent(p)));
        const double logK =
            EvaluateFunctionCurve(k.points, k.pointCount, p, CurveEvaluationKind::Spline, 0.0, 0.0);
        logKError = std::max(logKError, std::fabs(logK - std::log10(kKs * std::exp(kAlpha * p / kGammaW))));
    }
    const double flattest = kAlpha * (ExactWaterContent(kDriest) - kThetaR);  // per metre of head
    EXPECT_LT(thetaError / flattest, 0.05 * kTolerance) << thetaError;
    EXPECT_LT(logKError, 1e-9);
    EXPECT_TRUE(Shown().empty());
}

// The heads of the whole road against the analytical ones at four times across the transient. Halving
// the rows and the time step together halves the error (the steps are first order) and brings the
// finest run within the tolerance; by then the surface head has moved fifty times as much. The water
// balance of every saved step closes, and the water stored since t = 0 converges to the analytical
// gain.
TEST_F(InfiltrationRunTest, HeadsFollowSrivastavaAndYehAndConvergeUnderRefinement) {
    const CSrivastavaYeh exact = Solution();
    const std::vector<double> times = {3600.0, 7200.0, 14400.0, 28800.0};  // about T/4 to 2T
    ASSERT_GT(times.front(), 0.2 * exact.DecayTime());
    ASSERT_LT(times.back(), 2.5 * exact.DecayTime());
    struct Level {
        int rows;
        double increment;
    };
    std::vector<std::vector<double>> errors, storageErrors;
    for (const Level& level : {Level{10, 1200.0}, Level{20, 600.0}, Level{40, 300.0}}) {
        SCOPED_TRACE("rows = " + std::to_string(level.rows));
        const std::string name = "column" + std::to_string(level.rows);
        const auto heads = Infiltrate(name, level.rows, level.increment, times, kSpacing);
        ASSERT_EQ(heads.size(), times.size());
        std::vector<double> e, s;
        for (double t : times) {
            e.push_back(HeadError(exact, heads.at(t), t));
            ExpectWithinTheCurves(heads.at(t));
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, ".QEF%02d",
                          static_cast<int>(std::lround(t / level.increment)));
            const std::vector<double> totals = BalanceTotals(folder.Read(name + suffix));
            ASSERT_EQ(totals.size(), 7u) << suffix;
            double sum = 0.0;
            for (int k = 0; k < 6; ++k) sum += std::fabs(totals[k]);
            EXPECT_LT(std::fabs(totals[6]), 1e-6 * sum) << suffix;
            s.push_back(std::fabs(totals[5] / StoredWater(exact, t) - 1.0));
        }
        errors.push_back(e);
        storageErrors.push_back(s);
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE("t = " + std::to_string(times[i]));
        EXPECT_LT(errors.back()[i], kTolerance);
        for (std::size_t k = 1; k < errors.size(); ++k) {
            EXPECT_GT(errors[k - 1][i] / errors[k][i], 1.8) << "refinement " << k;
            EXPECT_LT(errors[k - 1][i] / errors[k][i], 2.6) << "refinement " << k;
            EXPECT_GT(storageErrors[k - 1][i] / storageErrors[k][i], 1.6) << "refinement " << k;
        }
        EXPECT_LT(storageErrors.back()[i], 0.01);
    }
    const double t = times.front();
    EXPECT_GT(std::fabs(exact.PressureHead(kLength, t) - exact.PressureHead(kLength, 0.0)),
              50.0 * kTolerance);
}

// What the bound above says, seen in the runs: a curve with four times the spacing, whose own error is
// some ten times larger, moves the heads by far less than the tolerance.
TEST_F(InfiltrationRunTest, ACoarserWaterContentCurveHardlyMovesTheHeads) {
    const std::vector<double> times = {3600.0, 14400.0};
    const auto fine = Infiltrate("fine", 10, 1200.0, times, kSpacing);
    const auto coarse = Infiltrate("coarse", 10, 1200.0, times, 4.0 * kSpacing);
    ASSERT_EQ(fine.size(), times.size());
    ASSERT_EQ(coarse.size(), times.size());
    for (double t : times) {
        ASSERT_EQ(fine.at(t).size(), coarse.at(t).size());
        for (std::size_t i = 0; i < fine.at(t).size(); ++i)
            EXPECT_NEAR(fine.at(t)[i], coarse.at(t)[i], 0.02 * kTolerance)
                << "node " << i + 1 << ", t = " << t;
    }
}

namespace {

// The lines of a convergence log that are rows ("step elapsed iteration residual reviews"), by step.
std::vector<int> RowSteps(const std::vector<std::string>& lines) {
    std::vector<int> steps;
    for (const std::string& line : lines) {
        int step = 0, iteration = 0, reviews = 0;
        double elapsed = 0.0, residual = 0.0;
        if (ScanText(line.c_str(), "%d %lf %d %lf %d", &step, &elapsed, &iteration, &residual, &reviews) == 5)
            steps.push_back(step);
    }
    return steps;
}

std::string WithoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

// A run from the beginning opens its new log with the heading, whether its data file gives the start
// step as 1 or, as older files do, 0; the rows of its steps follow.
TEST_F(InfiltrationRunTest, NewLogOfATransientRunStartsWithItsHeading) {
    for (int startStep : {0, 1}) {
        SCOPED_TRACE("start step " + std::to_string(startStep));
        folder.Write("log.qncnv", "an old log\r\n");
        ASSERT_EQ(Infiltrate("log", 4, 1200.0, {1200.0, 3600.0}, kSpacing, startStep).size(), 2u);
        const std::vector<std::string> lines = Lines("log.qncnv");
        ASSERT_GE(lines.size(), 13u);
        EXPECT_EQ(WithoutTrailingBlanks(lines[0]), transient.title);
        EXPECT_EQ(WithoutTrailingBlanks(lines[1]), transient.comments);
        EXPECT_EQ(lines[2], " DATESTAMP " + PaddedField(transient.date, 24));
        EXPECT_EQ(lines[3], " TIMESTAMP " + PaddedField(transient.time, 24));
        EXPECT_EQ(lines[4], "  ");
        EXPECT_EQ(lines[5], "  ");
        EXPECT_EQ(lines[6], "Convergence information.");
        EXPECT_EQ(lines[7], std::string(75, '='));
        EXPECT_EQ(lines[8], kConvergenceColumnTitles);
        EXPECT_EQ(lines[9], std::string(75, '='));
        EXPECT_EQ(RowSteps(lines), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(lines.size(), 13u);
    }
}

// A restart continues the log of the run it restarts: the heading and the rows of the steps before the
// start step stay as they were, the rows from the start step on are replaced, and no second heading is
// written.
TEST_F(InfiltrationRunTest, RestartAppendsToTheLogWithoutAHeading) {
    ASSERT_EQ(Infiltrate("restart", 4, 1200.0, {1200.0, 2400.0, 3600.0, 4800.0}, kSpacing).size(), 4u);
    const std::vector<std::string> before = Lines("restart.qncnv");
    ASSERT_EQ(RowSteps(before), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(before.size(), 14u);

    DataFileModel restart = transient;
    restart.startStep = 3;
    restart.earlierRun = folder.File("restart.qnd");
    restart.earlierStep = 2;
    ASSERT_TRUE(RunFile("restart", DataFileText(restart))) << log;
    const std::vector<std::string> after = Lines("restart.qncnv");
    EXPECT_EQ(RowSteps(after), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    EXPECT_EQ(std::count(after.begin(), after.end(), std::string("Convergence information.")), 1);
}

namespace {

// The step number and elapsed time a result file gives on its fifth line.
std::pair<int, double> StepOfFile(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    for (int row = 0; row < 5 && std::getline(in, line); ++row) {
    }
    std::pair<int, double> step{0, 0.0};
    ScanText(line.c_str(), "%d %lf", &step.first, &step.second);
    return step;
}

}  // namespace

// Adaptive stepping on a nonlinear problem: table steps of an hour, each reached in the sub-steps every
// method chooses for itself (far more rows in the log than table steps), end exactly at the table times
// and follow the analytical heads about as closely as fixed steps of ten minutes do.
TEST_F(InfiltrationRunTest, AdaptiveSubStepsReachTheTableTimesAndFollowTheAnalyticalHeads) {
    const CSrivastavaYeh exact = Solution();
    const std::vector<double> times = {3600.0, 7200.0, 14400.0, 28800.0};
    for (int method : {1, 2, 3}) {
        SCOPED_TRACE("method " + std::to_string(method));
        const auto heads = Infiltrate("adaptive", 20, 3600.0, times, kSpacing, 1, method);
        ASSERT_EQ(heads.size(), times.size());
        EXPECT_GT(RowSteps(Lines("adaptive.qncnv")).size(), 2u * transient.steps.size());
        for (double t : times) {
            char name[32];
            const int step = static_cast<int>(std::lround(t / 3600.0));
            std::snprintf(name, sizeof name, "adaptive.qh%02d", step);
            EXPECT_EQ(StepOfFile(folder.Read(name)), std::make_pair(step, t));
            EXPECT_LT(HeadError(exact, heads.at(t), t), 2.0 * kTolerance) << "t = " << t;
        }
    }
}
