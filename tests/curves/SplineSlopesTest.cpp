// Slopes of the weighted spline: interpolation, exact straight lines, natural ends, agreement with an
// independently solved natural spline, and refusal of unusable curves in both programs' words.

#include "CurveTestSupport.h"
#include "curves/EditorCurves.h"
#include "curves/SolverCurves.h"

#include <limits>

using namespace pellora::test;

namespace {

// Fixture for tests that run once with EditorRow and once with SolverRow, so one set of
// expectations covers both row layouts. A test builds rows from plain doubles, lets
// ComputeCurveSlopes or SolveSplineSlopes fill in the slope fields, and only then evaluates the
// curve, since the evaluators read those slopes. The message sink comes from the base class and is
// reached through this->, because that base depends on nothing the compiler can look up early in a
// typed test.
template <class Row>
class SplineSlopesTest : public CurveMessageTest {};
using RowTypes = ::testing::Types<EditorRow, SolverRow>;
TYPED_TEST_SUITE(SplineSlopesTest, RowTypes);

// Tolerance of a row type: single-precision rows carry about 7 digits.
template <class Row>
double RowTolerance() {
    // Chosen from the type of the x field. Callers scale it to the size of the expected value: for
    // a slope of 2.5 the float rows are allowed 5e-5.
    return std::is_same_v<decltype(Row::x), float> ? 2e-5 : 1e-11;
}

// The gaps run from 0.4 to 3.5 and the values rise and fall, so an error in handling unequal
// spacing shows up. Tests pass the point count as a literal 8, which must change together with
// these arrays.
const std::vector<double> kUnevenX{-3.0, -1.5, 0.0, 0.4, 2.0, 5.0, 5.5, 9.0};
const std::vector<double> kUnevenY{0.2, 1.0, 0.7, 2.5, 2.2, -1.0, -0.5, 3.0};

TYPED_TEST(SplineSlopesTest, CurvePassesThroughItsPointsForEveryExponent) {
    for (double exponent : {0.0, 1.5, 3.0}) {
        auto rows = MakeRows<TypeParam>(kUnevenX, kUnevenY);
        ASSERT_EQ(ComputeCurveSlopes(rows.data(), 8, exponent), 1);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The query uses the stored abscissa, already rounded for float rows, so it hits the
            // point exactly and a tolerance of a few units in the last place is enough.
            EXPECT_DOUBLE_EQ(EvaluateCurve(rows.data(), 8, rows[i].x, 0.0, 0.0), rows[i].y) << exponent << " " << i;
            EXPECT_DOUBLE_EQ(EvaluateFunctionCurve(rows.data(), 8, rows[i].x, CurveEvaluationKind::Spline, 0.0, 0.0),
                             rows[i].y);
        }
    }
    EXPECT_EQ(this->sink->Count(), 0u);
}

TYPED_TEST(SplineSlopesTest, StraightLineStaysStraight) {
    const std::vector<double> xs{0.0, 0.5, 2.0, 2.25, 7.0, 10.0};
    std::vector<double> ys;
    for (double x : xs) ys.push_back(-4.0 + 2.5 * x);
    for (double exponent : {0.0, 1.5, 3.0}) {
        auto rows = MakeRows<TypeParam>(xs, ys);
        ASSERT_EQ(SolveSplineSlopes(rows.data(), 6, exponent), 1);
        for (const auto& row : rows) EXPECT_NEAR(row.slope, 2.5, 2.5 * RowTolerance<TypeParam>());
        for (double x = -1.0; x <= 11.0; x += 0.37) {
            // Values are compared only within the data, while the slope below is also asked for
            // outside it, where it must still be 2.5. The values reach 21 at x = 10, hence the
            // wider factor of 30.
            double inside = std::clamp(x, 0.0, 10.0);
            EXPECT_NEAR(EvaluateCurve(rows.data(), 6, inside, 0.0, 0.0), -4.0 + 2.5 * inside, 30 * RowTolerance<TypeParam>());
            EXPECT_NEAR(EvaluateCurveSlope(rows.data(), 6, x), 2.5, 2.5 * RowTolerance<TypeParam>());
        }
    }
}

TYPED_TEST(SplineSlopesTest, ExponentZeroIsTheNaturalSplineOfAnIndependentSolve) {
    auto rows = MakeRows<TypeParam>(kUnevenX, kUnevenY);
    ASSERT_EQ(ComputeCurveSlopes(rows.data(), 8, 0.0), 1);
    std::vector<double> xs, ys;
    // Inputs such as 0.4 change when stored as float. Solving the reference from the stored
    // numbers keeps that rounding out of the comparison.
    for (const auto& row : rows) {  // the rows as stored (single precision for the editor)
        xs.push_back(row.x);
        ys.push_back(row.y);
    }
    std::vector<double> expected = NaturalSplineSlopes(xs, ys);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows[i].slope, expected[i], 10 * RowTolerance<TypeParam>()) << i;
}

TYPED_TEST(SplineSlopesTest, EndsHaveZeroSecondDerivative) {
    for (double exponent : {0.0, 1.5}) {
        auto rows = MakeRows<TypeParam>(kUnevenX, kUnevenY);
        ASSERT_EQ(ComputeCurveSlopes(rows.data(), 8, exponent), 1);
        // Second derivative by differencing the curve's own derivative just inside each end, against the
        // largest bending inside the curve.
        const double step = 1e-3;
        // The difference describes the middle of its step, half a step inside the end, so a small
        // remainder is expected there and the bound is 1% of the largest bending, not zero.
        auto secondDerivative = [&](double x) {
            return (EvaluateCurveSlope(rows.data(), 8, x + step) - EvaluateCurveSlope(rows.data(), 8, x)) / step;
        };
        double largest = 0.0;
        for (double x = -2.9; x < 8.9; x += 0.05) largest = std::max(largest, std::fabs(secondDerivative(x)));
        // Guards the relative bounds below: without real bending inside the curve they would prove
        // nothing.
        ASSERT_GT(largest, 1.0);
        EXPECT_LT(std::fabs(secondDerivative(-3.0)), 1e-2 * largest) << exponent;
        EXPECT_LT(std::fabs(secondDerivative(9.0 - step)), 1e-2 * largest) << exponent;
    }
}

TYPED_TEST(SplineSlopesTest, TwoPointsGiveTheChordAndFlatDataGivesZeroSlopes) {
    auto chord = MakeRows<TypeParam>({1.0, 3.0}, {2.0, 7.0});
    // The chord is (7 - 2) / (3 - 1) = 2.5, which gives 2 + 2.5 = 4.5 at x = 2.
    ASSERT_EQ(ComputeCurveSlopes(chord.data(), 2, 1.5), 1);
    EXPECT_NEAR(chord[0].slope, 2.5, 1e-6);
    EXPECT_NEAR(chord[1].slope, 2.5, 1e-6);
    EXPECT_NEAR(EvaluateCurve(chord.data(), 2, 2.0, 0.0, 0.0), 4.5, 1e-6);

    auto flat = MakeRows<TypeParam>({0.0, 1.0, 4.0, 5.0}, {0.3, 0.3, 0.3, 0.3});
    ASSERT_EQ(ComputeCurveSlopes(flat.data(), 4, 1.5), 1);
    // Exact zero is required even with a nonzero exponent, where every chord slope is 0; a NaN
    // would fail this comparison too.
    for (const auto& row : flat) EXPECT_EQ(row.slope, 0.0);
    EXPECT_FLOAT_EQ(EvaluateCurve(flat.data(), 4, 2.5, 0.0, 0.0), 0.3f);
}

TYPED_TEST(SplineSlopesTest, LargerExponentOvershootsLessAtAStep) {
    // A step in monotone data: the natural spline overshoots beyond the plateaus, the weighted one less.
    const std::vector<double> xs{0, 1, 2, 3, 4, 5}, ys{0, 0, 0.05, 0.95, 1, 1};
    auto overshoot = [&](double exponent) {
        auto rows = MakeRows<TypeParam>(xs, ys);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a lambda that
        // returns a value.
        EXPECT_EQ(ComputeCurveSlopes(rows.data(), 6, exponent), 1);
        double worst = 0.0;
        for (double x = 0.0; x <= 5.0; x += 0.01) {
            double v = EvaluateCurve(rows.data(), 6, x, 0.0, 0.0);
            // Largest distance outside the range 0 to 1, below or above; it stays 0 for a curve
            // that never leaves the range.
            worst = std::max({worst, -v, v - 1.0});
        }
        return worst;
    };
    double natural = overshoot(0.0), weighted = overshoot(3.0);
    // Ensures there is an overshoot to reduce before the two exponents are compared.
    EXPECT_GT(natural, 0.01);
    EXPECT_LT(weighted, 0.5 * natural);
}

TYPED_TEST(SplineSlopesTest, SteepChordsDoNotOverflowTheWeights) {
    // Chord slopes near the top of the double range; the weights are formed from logarithms.
    auto rows = MakeRows<TypeParam>({0.0, 1.0, 1.0 + 1e-6, 3.0}, {0.0, 0.0, 1e30, 1e30});
    // The middle chord is 1e30 / 1e-6, about 1e36, which a float slope can still hold, but its
    // cube cannot be held in a float. The two close abscissae remain distinct in single precision.
    ASSERT_EQ(SolveSplineSlopes(rows.data(), 4, 3.0), 1);
    for (const auto& row : rows) EXPECT_TRUE(std::isfinite(static_cast<double>(row.slope)));
}

struct BadCurve {
    const char* what;
    std::vector<double> xs;
    std::vector<double> ys;
};

TYPED_TEST(SplineSlopesTest, UnusableCurvesAreRefusedWithEachProgramsMessage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<BadCurve> cases{
        {"repeated x", {0.0, 1.0, 1.0, 2.0}, {0.0, 1.0, 2.0, 3.0}},
        {"descending x", {3.0, 2.0, 1.0}, {0.0, 1.0, 2.0}},
        {"NaN x", {0.0, nan, 2.0}, {0.0, 1.0, 2.0}},
        {"NaN y", {0.0, 1.0, 2.0}, {0.0, nan, 2.0}},
        {"infinite y", {0.0, 1.0, 2.0}, {0.0, inf, 2.0}},
        {"infinite x", {0.0, 1.0, inf}, {0.0, 1.0, 2.0}},
        {"no points", {}, {}},
    };
    InstallDefineStrings();
    for (const auto& bad : cases) {
        auto rows = MakeRows<TypeParam>(bad.xs, bad.ys);
        // A marker value that shows whether a refused call wrote any slope.
        for (auto& row : rows) row.slope = 42;
        // Cleared for each case, so the comparison below demands exactly one message per refusal.
        this->sink->Clear();
        EXPECT_EQ(ComputeCurveSlopes(rows.data(), static_cast<int>(rows.size()), 1.5), 0) << bad.what;
        EXPECT_EQ(this->sink->Texts(), std::vector<std::string>{"Function is invalid."}) << bad.what;
        for (const auto& row : rows) EXPECT_EQ(row.slope, 42) << bad.what << ": slopes unchanged";
    }
    // Both row types go through both halves, so the wording expected does not depend on the row
    // type.
    InstallSolveStrings();
    for (const auto& bad : cases) {
        auto rows = MakeRows<TypeParam>(bad.xs, bad.ys);
        this->sink->Clear();
        EXPECT_EQ(SolveSplineSlopes(rows.data(), static_cast<int>(rows.size()), 1.5), 0) << bad.what;
        EXPECT_EQ(this->sink->Texts(),
                  std::vector<std::string>{"Invalid functions.\nVerify data file with PELLORA DEFINE."})
            << bad.what;
    }
}

TYPED_TEST(SplineSlopesTest, OnePointIsAConstantCurve) {
    auto rows = MakeRows<TypeParam>({-5.0}, {0.25});
    // A stale slope that the call must replace with 0, even though there is no chord to compute.
    rows[0].slope = 9;
    EXPECT_EQ(ComputeCurveSlopes(rows.data(), 1, 1.5), 1);
    EXPECT_EQ(rows[0].slope, 0);
    for (double x : {-100.0, -5.0, 3.0}) {
        // The last two arguments are 1.0 here, unlike the 0.0 used elsewhere, and the value must
        // still be that of the single point.
        EXPECT_FLOAT_EQ(EvaluateCurve(rows.data(), 1, x, 1.0, 1.0), 0.25f);
        EXPECT_EQ(EvaluateCurveSlope(rows.data(), 1, x), 0.0);
    }
    EXPECT_EQ(this->sink->Count(), 0u);
}

TEST(SlopeSystemTest, ThomasSolveMatchesADenseSolveAndStopsOnAZeroPivot) {
    std::vector<SolverRow> rows(4);
    // Entry i belongs to row i, so the first lower and last upper entries lie outside the matrix
    // and are 0. The diagonal is the constant 2.0, as the dense copy below spells out.
    const std::vector<double> lower{0.0, 1.0, -2.0, 0.5}, upper{1.0, 0.25, 3.0, 0.0}, rhs{1.0, 2.0, 3.0, 4.0};
    ASSERT_EQ(SolveSlopeTridiagonal(rows.data(), 4, lower.data(), 2.0, upper.data(), rhs.data()), 1);
    std::vector<std::vector<double>> dense{{2, 1, 0, 0}, {1, 2, 0.25, 0}, {0, -2, 2, 3}, {0, 0, 0.5, 2}};
    std::vector<double> expected = SolveDense(dense, rhs);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rows[i].slope, expected[i], 1e-12);

    // Second pivot 2 - 4 * (1 / 2) = 0.
    const std::vector<double> singularLower{0.0, 4.0, 0.0}, singularUpper{1.0, 0.0, 0.0}, three{1.0, 1.0, 1.0};
    std::vector<EditorRow> editorRows(3, EditorRow{0, 0, 7});
    EXPECT_EQ(SolveSlopeSystem(editorRows.data(), 3, singularLower.data(), 2.0, singularUpper.data(), three.data()), 0);
    // With a diagonal of 0 the very first pivot is zero, so the refusal is tested at the first row
    // as well as after one elimination step.
    EXPECT_EQ(SolveSlopeSystem(editorRows.data(), 3, singularLower.data(), 0.0, singularUpper.data(), three.data()), 0);
    // A failed solve must leave every slope as it was, including those of rows before the zero
    // pivot.
    for (const auto& row : editorRows) EXPECT_EQ(row.slope, 7);
}

}  // namespace
