/*
 * Checks the integration rules by integrating monomials r^i s^j numerically and comparing the sums
 * with closed-form integrals over the square and the triangle. FillGaussPoints fills a local table
 * with room for kMaxGaussPoints entries, and RuleIntegral reduces it to one weighted sum. Further
 * tests pin the order of the points and the scaling between points and nodes, which share one
 * numbering. Unsupported rules and node indexes must leave the caller's memory unchanged.
 */
#include "shapes/GaussPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

double Power(double x, int n) { return n == 0 ? 1.0 : std::pow(x, n); }

// Exact integral of r^i over [-1, 1].
double LineIntegral(int i) { return i % 2 ? 0.0 : 2.0 / (i + 1); }

// Exact integral of r^i s^j over the reference triangle: i! j! / (i + j + 2)!.
double TriangleIntegral(int i, int j) { return std::tgamma(i + 1) * std::tgamma(j + 1) / std::tgamma(i + j + 3); }

// The rule number is also its point count, so it bounds the loop. Pass only a rule that
// FillGaussPoints knows: for another one the table is not filled.
double RuleIntegral(int rule, int i, int j) {
    GaussPoint table[kMaxGaussPoints];
    FillGaussPoints(table, rule);
    double sum = 0;
    for (int k = 0; k < rule; ++k) sum += table[k].wr * table[k].ws * Power(table[k].r, i) * Power(table[k].s, j);
    return sum;
}

}  // namespace

TEST(GaussPoints, QuadrilateralRulesAreExactUpToTheirOrder) {
    struct Case {
        int rule;
        int order;  // highest exact power of each coordinate
    } cases[] = {{4, 3}, {9, 5}};
    for (const Case& c : cases) {
        for (int i = 0; i <= c.order + 1; ++i) {
            for (int j = 0; j <= c.order + 1; ++j) {
                double exact = LineIntegral(i) * LineIntegral(j);
                double error = std::fabs(RuleIntegral(c.rule, i, j) - exact);
                if (i <= c.order && j <= c.order) {
                    EXPECT_LT(error, 1e-14) << "rule " << c.rule << " r^" << i << " s^" << j;
                } else if ((i == c.order + 1 && j % 2 == 0) || (j == c.order + 1 && i % 2 == 0)) {
                    // The other exponent has to be even here, since an odd one makes the integral
                    // and the symmetric sum both zero and hides the error. For rule 4 and r^4 the
                    // sum is 2 x 2/9 = 4/9 against 2 x 2/5 = 4/5.
                    EXPECT_GT(error, 1e-3) << "rule " << c.rule << " cannot be exact for r^" << i << " s^" << j;
                }
            }
        }
    }
}

TEST(GaussPoints, TriangleRulesAreExactUpToTheirOrder) {
    struct Case {
        int rule;
        int order;  // highest exact total degree
    } cases[] = {{1, 1}, {3, 2}};
    for (const Case& c : cases) {
        for (int i = 0; i <= c.order; ++i)
            for (int j = 0; i + j <= c.order; ++j)
                EXPECT_NEAR(RuleIntegral(c.rule, i, j), TriangleIntegral(i, j), 1e-15)
                    << "rule " << c.rule << " r^" << i << " s^" << j;
        // One degree higher must fail: the single point at 1/3 with weight 1/2 gives 1/18 for r^2,
        // while the exact value is 1/12.
        EXPECT_GT(std::fabs(RuleIntegral(c.rule, c.order + 1, 0) - TriangleIntegral(c.order + 1, 0)), 1e-4);
    }
}

TEST(GaussPoints, QuadrilateralPointsFollowTheNodeOrder) {
    // Corners 1..4, then the mid-sides of slots 5..8, then the centre.
    const int signR[9] = {1, -1, -1, 1, 0, -1, 0, 1, 0};
    const int signS[9] = {1, 1, -1, -1, 1, 0, -1, 0, 0};
    for (int rule : {4, 9}) {
        GaussPoint table[kMaxGaussPoints];
        FillGaussPoints(table, rule);
        double magnitude = rule == 4 ? 1.0 / std::sqrt(3.0) : std::sqrt(0.6);
        for (int k = 0; k < rule; ++k) {
            EXPECT_NEAR(table[k].r, signR[k] * magnitude, 1e-16) << rule << " " << k;
            EXPECT_NEAR(table[k].s, signS[k] * magnitude, 1e-16) << rule << " " << k;
        }
    }
}

TEST(GaussPoints, UnknownRulesWriteNothing) {
    for (int rule : {0, 2, 5, 8, -1}) {
        GaussPoint table[kMaxGaussPoints];
        std::memset(table, 0x5A, sizeof table);
        GaussPoint before[kMaxGaussPoints];
        std::memcpy(before, table, sizeof table);
        FillGaussPoints(table, rule);
        EXPECT_EQ(std::memcmp(before, table, sizeof table), 0) << rule;
    }
}

TEST(GaussPointCoordinates, NodesInTheFrameOfTheIntegrationPoints) {
    // The constants are square roots rounded to float and widened again, so they differ from the
    // double roots by less than 1e-7; that is why the nodes below are compared with that
    // tolerance.
    EXPECT_EQ(kExtrapolationScale4, static_cast<double>(static_cast<float>(std::sqrt(3.0))));
    EXPECT_EQ(kExtrapolationScale9, static_cast<double>(static_cast<float>(std::sqrt(5.0 / 3.0))));
    for (int rule : {4, 9}) {
        GaussPoint points[kMaxGaussPoints];
        FillGaussPoints(points, rule);
        for (int i = 0; i < (rule == 4 ? 8 : 9); ++i) {
            double r = 7, s = 7;
            GaussPointCoordinates(i, r, s, rule);
            // Scaled back by the points' own distance the nodes sit on the unit pattern (corners at +-1).
            double unit = points[0].r;
            const int signR[9] = {1, -1, -1, 1, 0, -1, 0, 1, 0};
            const int signS[9] = {1, 1, -1, -1, 1, 0, -1, 0, 0};
            EXPECT_NEAR(r * unit, signR[i], 1e-7) << rule << " " << i;
            EXPECT_NEAR(s * unit, signS[i], 1e-7) << rule << " " << i;
        }
    }
    // Index 8 is one past the eight nodes of rule 4 and index 9 one past the nine of rule 9; the
    // sentinel 7 must survive in both outputs.
    struct Bad {
        int i, rule;
    } bad[] = {{8, 4}, {9, 9}, {-1, 4}, {0, 3}, {0, 1}};
    for (const Bad& b : bad) {
        double r = 7, s = 7;
        GaussPointCoordinates(b.i, r, s, b.rule);
        EXPECT_EQ(r, 7.0);
        EXPECT_EQ(s, 7.0);
    }
}
