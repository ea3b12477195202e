// Evaluation of a curve inside and beyond its data: each program's rule at the ends, step curves, and
// the slider settings of a function.

#include "CurveTestSupport.h"
#include "curves/CurveSliders.h"
#include "curves/EditorCurves.h"
#include "curves/SolverCurves.h"

#include <algorithm>
#include <limits>
#include <random>

using namespace pellora::test;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The natural spline through (0, 1), (1, 3), (2, 4): moment M1 = -1.5 from 4 M1 = 6 (1 - 2), hence the
// end slopes 2 - (-1.5)/6 = 2.25 and 1 + (-1.5)/6 = 0.75.
std::vector<SolverRow> ThreePointCurve() {
    auto rows = MakeRows<SolverRow>({0.0, 1.0, 2.0}, {1.0, 3.0, 4.0});
    EXPECT_EQ(SolveSplineSlopes(rows.data(), 3, 0.0), 1);
    return rows;
}

enum class Program { Editor, Solver };

struct EndRuleCase {
    Program program;
    double x;
    double leftRate;   // editor: left rate; solver: slope below the first point
    double rightRate;  // editor: right rate; solver: slope above the last point
    double value;
    double slope;
};

TEST(CurveEndRulesTest, EachProgramContinuesTheCurveByItsRule) {
    const std::vector<EndRuleCase> cases{
        // The editor continues linearly: a given left rate is the growth towards smaller x.
        {Program::Editor, -1.0, 0.0, 0.0, 1.0, 2.25},
        {Program::Editor, -1.0, 2.0, 0.0, 3.0, 2.25},
        {Program::Editor, -2.0, kNaN, 0.0, 1.0 - 2.0 * 2.25, 2.25},
        {Program::Editor, 3.0, 0.0, 0.0, 4.0, 0.75},
        {Program::Editor, 3.0, 0.0, -1.0, 3.0, 0.75},
        {Program::Editor, 4.0, 0.0, kNaN, 4.0 + 2.0 * 0.75, 0.75},
        {Program::Editor, 1.0, kNaN, kNaN, 3.0, 1.5},  // middle slope 1 - h (2 M1 + M2)/6 = 1.5
        // The solver holds the end values; the derivative is the end slope.
        {Program::Solver, -5.0, 0.0, 0.0, 1.0, 2.25},
        {Program::Solver, 0.0, 0.0, 0.0, 1.0, 2.25},
        {Program::Solver, 2.0, 0.0, 0.0, 4.0, 0.75},
        {Program::Solver, 7.0, 0.0, 0.0, 4.0, 0.75},
        {Program::Solver, -1e300, 0.0, 0.0, 1.0, 2.25},
        {Program::Solver, std::numeric_limits<double>::infinity(), 0.0, 0.0, 4.0, 0.75},
    };
    std::vector<SolverRow> rows = ThreePointCurve();
    for (const auto& c : cases) {
        double value, slope;
        if (c.program == Program::Editor) {
            value = EvaluateCurve(rows.data(), 3, c.x, c.leftRate, c.rightRate);
            slope = EvaluateCurveSlope(rows.data(), 3, c.x);
        } else {
            value = EvaluateFunctionCurve(rows.data(), 3, c.x, CurveEvaluationKind::Spline, c.leftRate, c.rightRate);
            slope = EvaluateFunctionSlope(rows.data(), 3, c.x);
        }
        EXPECT_NEAR(value, c.value, 1e-12) << static_cast<int>(c.program) << " x=" << c.x;
        EXPECT_NEAR(slope, c.slope, 1e-12) << static_cast<int>(c.program) << " x=" << c.x;
    }
}

TEST(CurveEndRulesTest, DegenerateCurvesReturnTheirValueEverywhere) {
    auto single = MakeRows<EditorRow>({2.0}, {0.5});
    auto level = MakeRows<EditorRow>({0.0, 4.0}, {0.5, 0.5});
    level[0].slope = 1;  // ignored: two points with equal y are a constant
    for (double x : {-10.0, 0.0, 2.0, 3.0, 10.0}) {
        EXPECT_EQ(EvaluateCurve(single.data(), 1, x, 5.0, 5.0), 0.5);
        EXPECT_EQ(EvaluateCurve(level.data(), 2, x, 5.0, kNaN), 0.5);
        EXPECT_EQ(EvaluateFunctionCurve(level.data(), 2, x, CurveEvaluationKind::Spline, 5.0, 5.0), 0.5);
    }
    EXPECT_EQ(EvaluateCurve(single.data(), 0, 1.0, 0.0, 0.0), 0.0);
    EXPECT_EQ(EvaluateCurveSlope(single.data(), 0, 1.0), 0.0);
    EXPECT_TRUE(std::isnan(EvaluateCurve(ThreePointCurve().data(), 3, kNaN, 0.0, 0.0)));
}

TEST(CurveEndRulesTest, StepCurveTakesTheValueOfTheIntervalStart) {
    auto rows = MakeRows<SolverRow>({0.0, 1.0, 2.0}, {1.0, 3.0, 4.0});
    const std::vector<std::pair<double, double>> cases{{-1.0, 1.0}, {0.0, 1.0}, {0.5, 1.0}, {1.0, 3.0},
                                                       {1.999, 3.0}, {2.0, 4.0}, {9.0, 4.0}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(EvaluateFunctionCurve(rows.data(), 3, x, CurveEvaluationKind::Step, 0.0, 0.0), expected) << x;
}

TEST(CurveEndRulesTest, RepeatedAbscissaDoesNotBreakEvaluation) {
    // Only the slope computation refuses such a curve; evaluating one must still stay finite.
    auto rows = MakeRows<SolverRow>({0.0, 1.0, 1.0}, {0.0, 1.0, 2.0});
    EXPECT_TRUE(std::isfinite(EvaluateFunctionCurve(rows.data(), 3, 1.0, CurveEvaluationKind::Spline, 0.0, 0.0)));
    EXPECT_TRUE(std::isfinite(EvaluateFunctionSlope(rows.data(), 3, 1.0)));
    EXPECT_TRUE(std::isfinite(EvaluateCurve(rows.data(), 3, 5.0, kNaN, kNaN)));
}

TEST(CurveSlidersTest, PositionsAndValuesMapBothWays) {
    struct Case {
        int position;
        double weight;
        double exponent;
    };
    const std::vector<Case> cases{{0, 1e-7, 3.0}, {50, 1e-2, 1.5}, {70, 1.0, 0.9}, {99, 794.3282347242815, 0.03},
                                  {100, 0.0, 0.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(FitWeightFromSliderPosition(c.position), c.weight, 1e-9 * std::max(1.0, c.weight)) << c.position;
        EXPECT_NEAR(CurveExponentFromSliderPosition(c.position), c.exponent, 1e-12) << c.position;
        EXPECT_EQ(SliderPositionFromFitWeight(c.weight), c.position);
        EXPECT_EQ(SliderPositionFromCurveExponent(c.exponent), c.position);
    }
    // Stored values outside the sliders' ranges are limited.
    EXPECT_EQ(SliderPositionFromFitWeight(-3.0), 100);
    EXPECT_EQ(SliderPositionFromFitWeight(1e-30), 0);
    EXPECT_EQ(SliderPositionFromFitWeight(1e9), 100);
    EXPECT_EQ(SliderPositionFromCurveExponent(7.0), 0);
    EXPECT_EQ(SliderPositionFromCurveExponent(-1.0), 100);
    EXPECT_EQ(SliderPositionFromCurveExponent(kNaN), 50);
}

}  // namespace

// The segment of an abscissa is the same whatever was looked up before: runs of lookups on three curves
// in turn (two of them sharing their rows' storage with different counts, one with a segment of no
// length), at random abscissae and repeated ones, inside, at the rows and beyond both ends.
TEST(CurveSegmentTest, LookupsInAnyOrderFindTheSegmentOfTheirAbscissa) {
    std::vector<SolverRow> dense(60);
    const std::vector<SolverRow> repeated = MakeRows<SolverRow>({0.0, 1.0, 1.0, 2.0, 5.0}, {0.0, 1.0, 1.0, 2.0, 3.0});
    for (int i = 0; i < 60; ++i) dense[static_cast<std::size_t>(i)].x = -30.0 + i * i * 0.01;
    struct Curve {
        const SolverRow* rows;
        int n;
    };
    const Curve curves[] = {{dense.data(), 60}, {dense.data(), 25}, {repeated.data(), 5}};
    auto expected = [](const Curve& c, double x) {
        int k = 0;
        while (k + 1 < c.n && c.rows[k + 1].x <= x) ++k;  // the last row at or below x
        return std::min(k, c.n - 2);
    };
    std::mt19937 random(3u);
    std::uniform_int_distribution<int> pick(0, 2), repeat(1, 4);
    std::uniform_real_distribution<double> x(-32.0, 8.0);
    for (int lookup = 0; lookup < 20000;) {
        const Curve& c = curves[pick(random)];
        const double at = lookup % 7 == 0 ? c.rows[lookup % c.n].x : x(random);
        for (int r = repeat(random); r > 0; --r, ++lookup)
            ASSERT_EQ(FindCurveSegment(c.rows, c.n, at), expected(c, at)) << at << " on " << c.n << " rows";
    }
}
