#pragma once
// Helpers of the curve tests: row types of both programs, a message fixture, and reference results
// computed independently of the code under test.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "curves/CurveAlgorithms.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"

namespace pellora::test {

// Record types shaped like the two programs' rows (the editor's floats, the solver's doubles).
struct EditorRow {
    float x;
    float y;
    float slope;
};
struct SolverRow {
    double x;
    double y;
    double slope;
};

template <class Row>
std::vector<Row> MakeRows(const std::vector<double>& xs, const std::vector<double>& ys) {
    std::vector<Row> rows(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        rows[i].x = static_cast<decltype(rows[i].x)>(xs[i]);
        rows[i].y = static_cast<decltype(rows[i].y)>(ys[i]);
        rows[i].slope = 0;
    }
    return rows;
}

// Records the message boxes of a test.
class CurveMessageTest : public ::testing::Test {
protected:
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scope{sink};
};

// Solves a small dense system by Gaussian elimination with partial pivoting.
inline std::vector<double> SolveDense(std::vector<std::vector<double>> a, std::vector<double> b) {
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t r = k + 1; r < n; ++r)
            if (std::fabs(a[r][k]) > std::fabs(a[pivot][k])) pivot = r;
        std::swap(a[k], a[pivot]);
        std::swap(b[k], b[pivot]);
        for (std::size_t r = k + 1; r < n; ++r) {
            double f = a[r][k] / a[k][k];
            for (std::size_t c = k; c < n; ++c) a[r][c] -= f * a[k][c];
            b[r] -= f * b[k];
        }
    }
    std::vector<double> x(n);
    for (std::size_t k = n; k-- > 0;) {
        double sum = b[k];
        for (std::size_t c = k + 1; c < n; ++c) sum -= a[k][c] * x[c];
        x[k] = sum / a[k][k];
    }
    return x;
}

// The second derivatives (moments) of the natural cubic spline through (x, y), from the moment equations
// h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = 6 (d[i] - d[i-1]) with M = 0 at both ends.
inline std::vector<double> NaturalSplineMoments(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = x.size();
    std::vector<double> moments(n, 0.0);
    if (n < 3) return moments;
    std::size_t m = n - 2;
    std::vector<std::vector<double>> a(m, std::vector<double>(m, 0.0));
    std::vector<double> b(m);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        double hl = x[i] - x[i - 1], hr = x[i + 1] - x[i];
        std::size_t r = i - 1;
        if (r > 0) a[r][r - 1] = hl;
        a[r][r] = 2.0 * (hl + hr);
        if (r + 1 < m) a[r][r + 1] = hr;
        b[r] = 6.0 * ((y[i + 1] - y[i]) / hr - (y[i] - y[i - 1]) / hl);
    }
    std::vector<double> inner = SolveDense(a, b);
    for (std::size_t r = 0; r < m; ++r) moments[r + 1] = inner[r];
    return moments;
}

// Slopes of the natural cubic spline through (x, y), from its moments.
inline std::vector<double> NaturalSplineSlopes(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<double> moments = NaturalSplineMoments(x, y);
    const std::size_t n = x.size();
    std::vector<double> slopes(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        double h = x[i + 1] - x[i];
        slopes[i] = (y[i + 1] - y[i]) / h - h * (2.0 * moments[i] + moments[i + 1]) / 6.0;
    }
    double h = x[n - 1] - x[n - 2];
    slopes[n - 1] = (y[n - 1] - y[n - 2]) / h + h * (moments[n - 2] + 2.0 * moments[n - 1]) / 6.0;
    return slopes;
}

}  // namespace pellora::test
