// The integral of K over pressure and the Kirchhoff mean, against closed forms: an exponential K on a
// single segment that spans four decades, and a power law sampled on many rows, with the curve held at
// its end values beyond its ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/points/ConductivityIntegral.h"

namespace {

constexpr double kLn10 = 2.302585092994046;

// log10 K = -5 + 0.004 p on [-1000, 0]: K = 1e-5 exp(c p) with c = 0.004 ln 10, one Hermite segment.
struct Exponential {
    static constexpr double kSlope = 0.004, kFirst = -1000.0, kLast = 0.0;
    static double K(double p) { return std::pow(10.0, -5.0 + kSlope * std::clamp(p, kFirst, kLast)); }
    // The integral of K from a to b, held beyond the ends.
    static double Integral(double a, double b) {
        if (b < a) return -Integral(b, a);
        const double lo = std::clamp(a, kFirst, kLast), hi = std::clamp(b, kFirst, kLast);
        // K(lo) (exp(c (hi - lo)) - 1) / c, kept exact where hi and lo nearly agree.
        const double c = kSlope * kLn10;
        return K(lo) * std::expm1(c * (hi - lo)) / c + (lo - a) * K(kFirst) + (b - hi) * K(kLast);
    }
    static std::vector<SolverCurvePoint> Rows() {
        return {{kFirst, -5.0 + kSlope * kFirst, kSlope}, {kLast, -5.0, kSlope}};
    }
};

// K = Ks (1 + s / s0)^-3, s = -p the suction, from s = 0 to 1e4, on 1200 rows spaced evenly in log s
// with the exact slopes of log10 K: nine orders of magnitude. The rows' Hermite curve follows the closed
// form to about 2e-9.
struct PowerLaw {
    static constexpr double kKs = 1e-4, kS0 = 2.0, kN = 3.0;
    static double K(double p) { return kKs * std::pow(1.0 + std::max(-p, 0.0) / kS0, -kN); }
    // The integral of K over p from a to b (a, b <= 0).
    static double Integral(double a, double b) {
        auto phi = [](double p) { return kKs * kS0 / (kN - 1.0) * std::pow(1.0 + -p / kS0, 1.0 - kN); };
        return phi(b) - phi(a);
    }
    static std::vector<SolverCurvePoint> Rows() {
        std::vector<SolverCurvePoint> rows;
        const int count = 1200;
        for (int i = count - 1; i >= 0; --i) {
            const double s = std::pow(10.0, -3.0 + 7.0 * i / (count - 1));
            const double p = -s;
            const double slope = kN / (kLn10 * (kS0 + s));  // d log10 K / d p
            rows.push_back({p, std::log10(K(p)), slope});
        }
        rows.push_back({0.0, std::log10(kKs), kN / (kLn10 * kS0)});
        return rows;
    }
};

CConductivityIntegral Table(const std::vector<SolverCurvePoint>& rows) {
    CConductivityIntegral table;
    table.Assign(rows);
    return table;
}

struct Pair {
    double a, b;
    const char* what;
};

TEST(ConductivityIntegral, ExponentialConductivityIntegratesToItsClosedForm) {
    const CConductivityIntegral table = Table(Exponential::Rows());
    for (const Pair& c : std::vector<Pair>{{-1000.0, 0.0, "the whole segment, four decades"},
                                           {-800.0, -100.0, "inside"},
                                           {-100.0, -800.0, "reversed"},
                                           {-1500.0, -500.0, "from below the curve"},
                                           {-20.0, 50.0, "into the held wet end"},
                                           {-3000.0, 3000.0, "across both ends"},
                                           {-400.0, -400.0 + 1e-6, "nearly equal"}}) {
        SCOPED_TRACE(c.what);
        const double exact = Exponential::Integral(c.a, c.b);
        EXPECT_NEAR(table.Integral(c.a, c.b), exact, 1e-9 * std::fabs(exact));
        const CConductivityIntegral::Mean m = table.KirchhoffMean(c.a, c.b);
        const double k = exact / (c.b - c.a);
        EXPECT_NEAR(m.k, k, 1e-9 * k);
        // The mean lies between the ends' K.
        EXPECT_GE(m.k, std::min(Exponential::K(c.a), Exponential::K(c.b)) * (1.0 - 1e-12));
        EXPECT_LE(m.k, std::max(Exponential::K(c.a), Exponential::K(c.b)) * (1.0 + 1e-12));
    }
}

TEST(ConductivityIntegral, PowerLawOverNineDecadesIntegratesToItsClosedForm) {
    const CConductivityIntegral table = Table(PowerLaw::Rows());
    for (const Pair& c : std::vector<Pair>{{-1e4, 0.0, "the whole curve"},
                                           {-100.0, -0.01, "wet to dry"},
                                           {-5000.0, -4000.0, "dry end"},
                                           {-0.5, -0.2, "inside one wet segment"},
                                           {-3.0, -3.0 + 1e-7, "nearly equal"}}) {
        SCOPED_TRACE(c.what);
        const double exact = PowerLaw::Integral(c.a, c.b);
        EXPECT_NEAR(table.Integral(c.a, c.b), exact, 1e-8 * std::fabs(exact));
        EXPECT_NEAR(table.KirchhoffMean(c.a, c.b).k, exact / (c.b - c.a),
                    1e-8 * std::fabs(exact / (c.b - c.a)));
    }
    // Beyond the dry end K is held at its last value.
    const double held = PowerLaw::K(-1e4);
    EXPECT_NEAR(table.Integral(-3e4, -2e4), 1e4 * held, 1e-9 * 1e4 * held);
    EXPECT_NEAR(table.Conductivity(-1e3), PowerLaw::K(-1e3), 1e-8 * PowerLaw::K(-1e3));
}

// The derivatives of the mean are those of the mean itself (central differences), also where the two
// pressures nearly agree and where one lies beyond the curve's end.
TEST(ConductivityIntegral, MeanDerivativesMatchDifferences) {
    const CConductivityIntegral table = Table(PowerLaw::Rows());
    for (const Pair& c : std::vector<Pair>{{-50.0, -0.3, "wet to dry"},
                                           {-0.3, -50.0, "dry to wet"},
                                           {-7.0, -7.0 + 1e-9, "nearly equal"},
                                           {-7.0, -7.0, "equal"},
                                           {-2e4, -500.0, "one beyond the dry end"}}) {
        SCOPED_TRACE(c.what);
        const CConductivityIntegral::Mean m = table.KirchhoffMean(c.a, c.b);
        const double da = 1e-5 * std::max(1.0, std::fabs(c.a)), db = 1e-5 * std::max(1.0, std::fabs(c.b));
        const double numericA =
            (table.KirchhoffMean(c.a + da, c.b).k - table.KirchhoffMean(c.a - da, c.b).k) / (2 * da);
        const double numericB =
            (table.KirchhoffMean(c.a, c.b + db).k - table.KirchhoffMean(c.a, c.b - db).k) / (2 * db);
        const double scale = std::fabs(numericA) + std::fabs(numericB);
        ASSERT_GT(scale, 0.0);
        EXPECT_NEAR(m.dkda, numericA, 1e-4 * scale);
        EXPECT_NEAR(m.dkdb, numericB, 1e-4 * scale);
    }
}

// A table answers only for the rows it was made from.
TEST(ConductivityIntegral, HoldsOnlyItsOwnRows) {
    std::vector<SolverCurvePoint> rows = Exponential::Rows();
    const CConductivityIntegral table = Table(rows);
    EXPECT_TRUE(table.Holds(rows));
    rows[1].y += 1e-12;
    EXPECT_FALSE(table.Holds(rows));
    rows.pop_back();
    EXPECT_FALSE(table.Holds(rows));
    EXPECT_EQ(CConductivityIntegral{}.Conductivity(-1.0), 0.0);
    EXPECT_EQ(CConductivityIntegral{}.Integral(-2.0, -1.0), 0.0);
}

}  // namespace

// One row, or two of one value whatever slopes they carry, are a constant K, as the curve's own
// evaluation takes them.
TEST(ConductivityIntegral, ConstantCurvesGiveTheirValue) {
    for (const std::vector<SolverCurvePoint>& rows :
         {std::vector<SolverCurvePoint>{{-5.0, -6.0, 0.0}},
          std::vector<SolverCurvePoint>{{-100.0, -6.0, 0.3}, {0.0, -6.0, -0.2}}}) {
        const CConductivityIntegral table = Table(rows);
        const CConductivityIntegral::Mean m = table.KirchhoffMean(-80.0, -10.0);
        EXPECT_NEAR(m.k, 1e-6, 1e-18);
        EXPECT_EQ(m.dkda, 0.0);
        EXPECT_EQ(m.dkdb, 0.0);
        EXPECT_NEAR(table.Integral(-300.0, 200.0), 500.0 * 1e-6, 1e-16);
    }
}
