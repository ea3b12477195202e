#pragma once
// The two curve-shaping sliders of a function (positions 0 to 100) and the values they stand for.

#include <cmath>

// "Fit Curve to Data": w = 10^(0.1 p - 7) below 100 (1e-7 is the strongest smoothing); 100 is "Exact",
// weight 0, no smoothing.
inline double FitWeightFromSliderPosition(int position) {
    if (position >= 100) return 0.0;
    if (position < 0) position = 0;
    return std::pow(10.0, 0.1 * position - 7.0);
}
inline int SliderPositionFromFitWeight(double weight) {
    if (!(weight > 0.0)) return 100;
    double position = 10.0 * (std::log10(weight) + 7.0);
    if (!(position > 0.0)) return 0;
    if (position >= 100.0) return 100;
    return static_cast<int>(std::lround(position));
}

// "Curve Segments": e = 3 - 0.03 p (0 "Straight" gives 3, 100 "Curved" gives 0, the plain cubic spline).
inline double CurveExponentFromSliderPosition(int position) {
    if (position < 0) position = 0;
    if (position > 100) position = 100;
    return 3.0 - 0.03 * position;
}
inline int SliderPositionFromCurveExponent(double exponent) {
    double position = (exponent - 3.0) * (-100.0 / 3.0);
    if (std::isnan(position)) return 50;  // the default exponent 1.5
    if (position <= 0.0) return 0;
    if (position >= 100.0) return 100;
    return static_cast<int>(std::lround(position));
}
