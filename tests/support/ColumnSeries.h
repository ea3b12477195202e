#pragma once
// The series solution of a finite column after a step change at one end (Carslaw and Jaeger 1959).

#include <cmath>
#include <numbers>

// u(y, t) / (u1 - u0) for a column 0 <= y <= L held at u1 at y = 0 from t = 0 and closed at y = L,
// starting from u0, with diffusivity c:
// 1 - sum 4 / ((2n+1) pi) sin((2n+1) pi y / 2L) exp(-(2n+1)^2 pi^2 c t / 4L^2).
inline double HeldEndColumnSeries(double y, double t, double c, double L) {
    double sum = 0.0;
    for (int n = 0; n < 200; ++n) {
        const double m = (2 * n + 1) * std::numbers::pi;
        sum += 4.0 / m * std::sin(m * y / (2 * L)) * std::exp(-m * m * c * t / (4 * L * L));
    }
    return 1.0 - sum;
}
