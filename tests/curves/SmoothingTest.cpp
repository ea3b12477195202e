// The cubic smoothing spline: its two limits (the interpolating spline as the weight grows, the
// least-squares line as it vanishes), the optimality of its result for the penalised objective, and the
// refusals of unusable input.

#include "CurveTestSupport.h"
#include "curves/EditorCurves.h"
#include "curves/SolverCurves.h"

#include <cstring>
#include <limits>

using namespace pellora::test;

namespace {

const std::vector<double> kX{0.0, 1.0, 2.5, 3.0, 4.5, 6.0, 7.0, 9.0, 10.0};
const std::vector<double> kY{1.0, 2.1, 1.4, 3.3, 2.7, 4.9, 3.8, 6.2, 5.1};

// The abscissae as the smoothing sees them: scaled to 0 .. 100.
std::vector<double> ScaledAbscissae(const std::vector<double>& x) {
    std::vector<double> u;
    for (double v : x) u.push_back(100.0 * (v - x.front()) / (x.back() - x.front()));
    return u;
}

// Sum of squared residuals plus (1/w) times the integral of the squared second derivative of the natural
// cubic spline through (u, g); the integral is exact for a spline whose second derivative is linear on
// every interval.
double PenalisedObjective(const std::vector<double>& u, const std::vector<double>& y, const std::vector<double>& g,
                          double weight) {
    std::vector<double> moments = NaturalSplineMoments(u, g);
    double residual = 0.0, bending = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i) residual += (y[i] - g[i]) * (y[i] - g[i]);
    for (std::size_t i = 0; i + 1 < u.size(); ++i) {
        double h = u[i + 1] - u[i];
        bending += h * (moments[i] * moments[i] + moments[i] * moments[i + 1] + moments[i + 1] * moments[i + 1]) / 3.0;
    }
    return residual + bending / weight;
}

using SmoothingTest = CurveMessageTest;

TEST_F(SmoothingTest, ResultMinimisesThePenalisedObjective) {
    const std::vector<double> u = ScaledAbscissae(kX);
    for (double weight : {1e-4, 1e-2, 1.0, 100.0}) {
        auto rows = MakeRows<SolverRow>(kX, kY);
        ASSERT_EQ(SmoothFunctionPoints(rows.data(), weight, 9), 1);
        std::vector<double> g;
        for (const auto& row : rows) g.push_back(row.y);
        // The objective is a convex quadratic in g: at its minimum every central-difference gradient
        // vanishes, while at the data it does not.
        auto gradient = [&](const std::vector<double>& at, std::size_t j) {
            const double step = 1e-4;
            std::vector<double> up = at, down = at;
            up[j] += step;
            down[j] -= step;
            return (PenalisedObjective(u, kY, up, weight) - PenalisedObjective(u, kY, down, weight)) / (2 * step);
        };
        double scale = 0.0;
        for (std::size_t j = 0; j < g.size(); ++j) scale = std::max(scale, std::fabs(gradient(kY, j)));
        ASSERT_GT(scale, 0.0);
        for (std::size_t j = 0; j < g.size(); ++j) EXPECT_LT(std::fabs(gradient(g, j)), 1e-6 * scale) << weight << " " << j;
        // The abscissae stay as they were.
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].x, kX[i]);
    }
}

TEST_F(SmoothingTest, GrowingWeightTendsToTheInterpolatingSpline) {
    double previous = std::numeric_limits<double>::infinity();
    for (double weight : {1e-2, 1.0, 1e2, 1e4, 1e6, 1e8}) {
        auto rows = MakeRows<SolverRow>(kX, kY);
        ASSERT_EQ(FitSmoothingSpline(rows.data(), 9, weight), 1);
        double distance = 0.0;
        for (std::size_t i = 0; i < rows.size(); ++i) distance = std::max(distance, std::fabs(rows[i].y - kY[i]));
        EXPECT_LT(distance, previous) << weight;
        previous = distance;
    }
    EXPECT_LT(previous, 1e-6);
    // At a large weight the interior slope fields hold the interpolating spline's second derivatives in u.
    auto rows = MakeRows<SolverRow>(kX, kY);
    ASSERT_EQ(FitSmoothingSpline(rows.data(), 9, 1e10), 1);
    std::vector<double> moments = NaturalSplineMoments(ScaledAbscissae(kX), kY);
    EXPECT_EQ(rows.front().slope, 0.0);
    EXPECT_EQ(rows.back().slope, 0.0);
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) EXPECT_NEAR(rows[i].slope, moments[i], 1e-6) << i;
}

TEST_F(SmoothingTest, VanishingWeightTendsToTheLeastSquaresLine) {
    // The regression line of the data, from the normal equations.
    double n = 9, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        sx += kX[i];
        sy += kY[i];
        sxx += kX[i] * kX[i];
        sxy += kX[i] * kY[i];
    }
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    double intercept = (sy - slope * sx) / n;
    for (auto [weight, tolerance] : {std::pair{1e-7, 1e-3}, std::pair{1e-12, 1e-8}}) {
        auto rows = MakeRows<SolverRow>(kX, kY);
        ASSERT_EQ(FitSmoothingSpline(rows.data(), 9, weight), 1);
        for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(rows[i].y, intercept + slope * kX[i], tolerance) << weight;
    }
}

TEST_F(SmoothingTest, FewPointsAreLeftAsTheyAre) {
    for (int n : {2, 3}) {
        auto rows = MakeRows<EditorRow>({0.0, 1.0, 3.0}, {2.0, 5.0, 4.0});
        for (auto& row : rows) row.slope = 8;
        EXPECT_EQ(FitSmoothingSpline(rows.data(), n, 1e-7), 1);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(rows[i].slope, 0.0f);
            EXPECT_EQ(rows[i].y, (std::vector<float>{2, 5, 4})[i]);
        }
    }
    EXPECT_EQ(sink->Count(), 0u);
}

struct SmoothingRefusal {
    const char* what;
    std::vector<double> xs;
    std::vector<double> ys;
    double weight;
    const char* editorText;
    const char* solverText;
};

TEST_F(SmoothingTest, RefusalsLeaveThePointsUnchanged) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const char* cannot = "Invalid function -- cannot fit data to a smooth spline.";
    const std::vector<SmoothingRefusal> cases{
        {"one point", {1.0}, {2.0}, 1.0, "Functions to view must contain a data point.",
         "Functions must contain at least two data points."},
        {"weight 0", kX, kY, 0.0, cannot, cannot},
        {"weight at the limit", kX, kY, 1e-20, cannot, cannot},
        {"NaN weight", kX, kY, nan, cannot, cannot},
        {"repeated x", {0, 1, 1, 2, 3}, {0, 1, 2, 3, 4}, 1.0, cannot, cannot},
        {"NaN y", {0, 1, 2, 3, 4}, {0, 1, nan, 3, 4}, 1.0, cannot, cannot},
    };
    for (const auto& refusal : cases) {
        const int n = static_cast<int>(refusal.xs.size());
        InstallDefineStrings();
        auto editorRows = MakeRows<EditorRow>(refusal.xs, refusal.ys);
        auto editorBefore = editorRows;
        sink->Clear();
        EXPECT_EQ(FitSmoothingSpline(editorRows.data(), n, refusal.weight), 0) << refusal.what;
        EXPECT_EQ(sink->Texts(), std::vector<std::string>{refusal.editorText}) << refusal.what;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(std::memcmp(&editorRows[i], &editorBefore[i], sizeof(EditorRow)), 0) << refusal.what;
        }
        InstallSolveStrings();
        auto solverRows = MakeRows<SolverRow>(refusal.xs, refusal.ys);
        sink->Clear();
        EXPECT_EQ(SmoothFunctionPoints(solverRows.data(), refusal.weight, n), 0) << refusal.what;
        EXPECT_EQ(sink->Texts(), std::vector<std::string>{refusal.solverText}) << refusal.what;
    }
}

TEST_F(SmoothingTest, FailedSmoothingStillGivesSlopes) {
    // Weight 0 with four points: the smoothing refuses, the slopes of the unsmoothed copy follow.
    InstallSolveStrings();
    const std::vector<double> xs{0, 1, 2, 3}, ys{0, 1, 4, 9};
    auto source = MakeRows<SolverRow>(xs, ys);
    std::vector<SolverRow> target(4);
    EXPECT_EQ(FitFunctionSpline(source.data(), target.data(), 4, 0.0, 0.0), 1);
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Invalid function -- cannot fit data to a smooth spline."});
    std::vector<double> expected = NaturalSplineSlopes(xs, ys);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(target[i].y, ys[i]);
        EXPECT_NEAR(target[i].slope, expected[i], 1e-12);
    }

    InstallDefineStrings();
    sink->Clear();
    auto editorSource = MakeRows<EditorRow>(xs, ys);
    std::vector<EditorRow> editorTarget(4);
    FitCurveToData(editorSource.data(), editorTarget.data(), 4, 0.0, 0.0);
    EXPECT_EQ(sink->Count(), 1u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(editorTarget[i].slope, expected[i], 1e-5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(editorSource[i].slope, 0.0f) << "the source is not touched";
}

TEST_F(SmoothingTest, FitInPlaceSmoothsThenComputesTrueSlopes) {
    auto rows = MakeRows<SolverRow>(kX, kY);
    ASSERT_EQ(FitFunctionSpline(rows.data(), rows.data(), 9, 1.0, 0.0), 1);
    // The slopes are those of the natural spline through the smoothed values, not second derivatives.
    std::vector<double> ys;
    for (const auto& row : rows) ys.push_back(row.y);
    std::vector<double> expected = NaturalSplineSlopes(kX, ys);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows[i].slope, expected[i], 1e-10);
    EXPECT_EQ(sink->Count(), 0u);
}

}  // namespace
