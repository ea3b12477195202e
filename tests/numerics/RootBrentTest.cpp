// root_brent on polynomials with known roots, its widening of a bracket without a sign change, its
// failures, and how a failed search reaches the run's log.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numerics/climate/RootBrent.h"
#include "numerics/climate/RootSearchLog.h"
#include "support/TestSoilModel.h"

TEST(RootBrent, FindsTheRootsOfPolynomials) {
    struct Case {
        const char* what;
        std::function<double(double)> f;
        double x1, x2;
        double root;
    };
    const Case cases[] = {
        {"x^2 - 2", [](double x) { return x * x - 2.0; }, 0.0, 2.0, std::sqrt(2.0)},
        {"Wallis' cubic x^3 - 2x - 5", [](double x) { return x * x * x - 2.0 * x - 5.0; }, 2.0, 3.0,
         2.0945514815423265},
        {"(x - 1)(x - 2)(x - 3) about its middle root", [](double x) { return (x - 1) * (x - 2) * (x - 3); },
         1.5, 2.6, 2.0},
        {"x^5 - x - 1", [](double x) { return std::pow(x, 5) - x - 1.0; }, 1.0, 2.0, 1.1673039782614187},
        {"triple root x^3", [](double x) { return x * x * x; }, -1.0, 2.0, 0.0},
        {"(x + 3)(x - 1)^2 from the double root's side", [](double x) { return (x + 3) * (x - 1) * (x - 1); },
         -4.0, 4.0 / 3.0, -3.0},
        {"a falling line with its root far from both ends", [](double x) { return 250.0 - 2.0 * x; }, -300.0,
         300.0, 125.0},
        {"an end that is the root", [](double x) { return x - 1.0; }, 1.0, 4.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RootBrentOutcome outcome;
        const double root = root_brent(c.x1, c.x2, c.f, &outcome);
        EXPECT_EQ(outcome.status, RootBrentStatus::Found);
        EXPECT_EQ(outcome.widenings, 0);
        // The search stops when the bracket around its estimate is within twice 6e-8 |x| + 1e-7.
        EXPECT_NEAR(root, c.root, 2.0 * (6e-8 * std::fabs(c.root) + 1e-7));
        EXPECT_LT(outcome.iterations, 100);
    }
}

TEST(RootBrent, WidensABracketWithoutSignChangeByTenOnEachSideUpToTenTimes) {
    struct Case {
        double root;
        int widenings;  // -1: no root within reach
    };
    // From [0, 1]: 10 more on each side per widening, so a root at 1 + 10 k needs k widenings.
    const Case cases[] = {{11.0, 1}, {36.0, 4}, {-95.0, 10}, {101.0, 10}, {101.5, -1}, {-100.5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        int evaluations = 0;
        auto line = [&](double x) {
            ++evaluations;
            return x - c.root;
        };
        RootBrentOutcome outcome;
        const double root = root_brent(0.0, 1.0, line, &outcome);
        if (c.widenings >= 0) {
            EXPECT_EQ(outcome.status, RootBrentStatus::Found);
            EXPECT_EQ(outcome.widenings, c.widenings);
            EXPECT_NEAR(root, c.root, 1e-6);
        } else {
            EXPECT_EQ(outcome.status, RootBrentStatus::NoSignChange);
            EXPECT_EQ(root, -9999.0);
            EXPECT_EQ(outcome.widenings, 10);
            EXPECT_EQ(outcome.low, -100.0);
            EXPECT_EQ(outcome.high, 101.0);
            EXPECT_EQ(evaluations, 22);  // the two ends, then both ends of each widening
        }
    }
}

TEST(RootBrent, FunctionsWithoutARootOrWithoutAValueFail) {
    RootBrentOutcome outcome;
    EXPECT_EQ(root_brent(
                  -1.0, 1.0, [](double x) { return x * x + 1.0; }, &outcome),
              -9999.0);
    EXPECT_EQ(outcome.status, RootBrentStatus::NoSignChange);
    EXPECT_EQ(outcome.low, -101.0);  // the last bracket tried, with the function at its ends
    EXPECT_EQ(outcome.high, 101.0);
    EXPECT_EQ(outcome.lowValue, 10202.0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(root_brent(
                  -1.0, 1.0, [&](double) { return nan; }, &outcome),
              -9999.0);
    EXPECT_EQ(outcome.status, RootBrentStatus::NotFinite);
    // A value that turns into no number inside the bracket ends the search too.
    EXPECT_EQ(root_brent(
                  -1.0, 2.0, [&](double x) { return std::fabs(x) < 0.9 ? nan : x; }, &outcome),
              -9999.0);
    EXPECT_EQ(outcome.status, RootBrentStatus::NotFinite);
}

TEST(RootBrent, GivesUpAfterAThousandIterations) {
    // A jump at 0.3: |f| is the same everywhere, so no interpolation is ever accepted and every step
    // halves the bracket. From +-1e300 about 1020 halvings would close it to 1e-7.
    auto jump = [](double x) { return x < 0.3 ? -1.0 : 1.0; };
    RootBrentOutcome outcome;
    EXPECT_EQ(root_brent(-1e300, 1e300, jump, &outcome), -9999.0);
    EXPECT_EQ(outcome.status, RootBrentStatus::TooManyIterations);
    EXPECT_EQ(outcome.iterations, 1000);
    // From +-1000 some 35 halvings find the jump.
    EXPECT_NEAR(root_brent(-1000.0, 1000.0, jump, &outcome), 0.3, 2.0 * (6e-8 * 0.3 + 1e-7));
    EXPECT_EQ(outcome.status, RootBrentStatus::Found);
    EXPECT_LT(outcome.iterations, 60);
}

TEST(RootSearchLog, ReportsEachNodesFailureOncePerStep) {
    std::vector<std::string> lines;
    CRootSearchLog log([&](const std::string& line) { lines.push_back(line); });
    RootBrentOutcome failed;
    root_brent(
        0.0, 1.0, [](double x) { return x * x + 1.0; }, &failed);
    RootBrentOutcome found;
    root_brent(
        0.0, 2.0, [](double x) { return x - 1.0; }, &found);

    log.ReportFailure(3, 12, "snow surface temperature", "the air temperature", failed);
    log.ReportFailure(3, 12, "snow surface temperature", "the air temperature", failed);  // next iteration
    log.ReportFailure(3, 12, "snow base temperature", "the air temperature", failed);
    log.ReportFailure(3, 14, "snow surface temperature", "the air temperature", failed);
    log.ReportFailure(3, 15, "snow surface temperature", "the air temperature", found);  // nothing to say
    log.ReportFailure(4, 12, "snow surface temperature", "the air temperature", failed);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "Node 12: no snow surface temperature found between -100 and 101 (balance 10001 and 10202); "
              "the air temperature is used.");
    EXPECT_EQ(lines[1].rfind("Node 12: no snow base temperature", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Node 14: ", 0), 0u);
    EXPECT_EQ(lines[3], lines[0]);

    RootBrentOutcome nan;
    nan.status = RootBrentStatus::NotFinite;
    log.ReportFailure(4, 20, "snow base temperature", "the air temperature", nan);
    EXPECT_EQ(
        lines.back(),
        "Node 20: the balance of the snow base temperature is not a number; the air temperature is used.");
    RootBrentOutcome endless;
    endless.status = RootBrentStatus::TooManyIterations;
    log.ReportFailure(4, 21, "snow base temperature", "the air temperature", endless);
    EXPECT_EQ(
        lines.back(),
        "Node 21: the snow base temperature did not converge in 1000 iterations; the air temperature is "
        "used.");
}

TEST(RootSearchLog, AnUnnamedLogWritesToTheRunsIterationList) {
    // A windowed run shows no standard error stream: the lines go where the run's iterations are listed.
    pellora::test::CTestSoilModel model;
    CSoilModel* previous = InstallSoilModel(&model);
    RootBrentOutcome failed;
    failed.status = RootBrentStatus::NoSignChange;
    CRootSearchLog log;
    log.ReportFailure(2, 9, "snow surface temperature", "the air temperature", failed);
    log.ReportFailure(2, 9, "snow surface temperature", "the air temperature", failed);
    InstallSoilModel(previous);
    ASSERT_EQ(model.lines.size(), 1u);
    EXPECT_EQ(model.lines[0].rfind("Node 9: no snow surface temperature found between ", 0), 0u);
    // Without a model there is nowhere to write, and nothing fails.
    log.ReportFailure(3, 9, "snow surface temperature", "the air temperature", failed);
    EXPECT_EQ(model.lines.size(), 1u);
}
