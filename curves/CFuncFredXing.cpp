/*
 * Computes water content from pressure with the Fredlund and Xing equation, chooses the window a
 * graph shows it in, and turns its three parameters into text and back. An object holds just a, n
 * and m; the saturated content, compressibility, working points and unit are read through one
 * shared pointer at each call. The same object therefore gives other results once another edited
 * function is installed, so install that function before evaluating, plotting or validating.
 */
#include "curves/CFuncFredXing.h"

#include <cmath>
#include <cstdio>

#include "curves/FredlundXing.h"

namespace {

class NoEditedFunction : public FredXingEditedFunction {
public:
    double SaturatedValue() const override { return 0.0; }
    double Compressibility() const override { return 0.0; }
    bool UsesLogSuction() const override { return false; }
    int PointCount() const override { return 0; }
    double PointX(int) const override { return 0.0; }
    int EngineeringUnit() const override { return kMetresEngineeringUnit; }
};

const NoEditedFunction kNoEditedFunction;
const FredXingEditedFunction* installedFunction = nullptr;

}  // namespace

// The pointer is kept without taking ownership, so the function must outlive its installation. A
// caller can pass the returned pointer back in to restore the earlier state.
const FredXingEditedFunction* InstallFredXingEditedFunction(const FredXingEditedFunction* function) {
    const FredXingEditedFunction* previous = installedFunction;
    installedFunction = function;
    return previous;
}

const FredXingEditedFunction& CurrentFredXingEditedFunction() {
    return installedFunction ? *installedFunction : kNoEditedFunction;
}

RealValue CFuncFredXing::Evaluate(const RealValue& x) const {
    const FredXingEditedFunction& edited = CurrentFredXingEditedFunction();
    // With log suction, x = 2 stands for a pressure of -100.
    RealValue pressure = edited.UsesLogSuction() ? RealValue(-std::pow(10.0, x.value)) : x;
    RealValue saturated = edited.SaturatedValue();
    // A pressure not below 0, or an a not above 0, takes the straight line at the end, which gives
    // theta_s at pressure 0.
    if (RealValue::IsLess(pressure, 0.0) && RealValue::IsGreater(a_, 0.0)) {
        int unit = edited.EngineeringUnit();
        return saturated * EvaluateFredlundXing(-pressure, a_, n_, m_, GetMaximumSuction(unit), GetResidualSuction(unit));
    }
    return saturated + RealValue(edited.Compressibility()) * pressure;
}

CurvePlotRange CFuncFredXing::GetPlotRange() const {
    const FredXingEditedFunction& edited = CurrentFredXingEditedFunction();
    // The axis is then the logarithm of suction: -2 to 6 covers 0.01 to 1000000, and the content
    // at the left edge sets the top.
    if (edited.UsesLogSuction())
        return {-2.0f, 0.0f, 6.0f, static_cast<float>(Evaluate(-2.0).value)};

    // Bisection for the pressure at which the water content has fallen to 5 % of saturation.
    RealValue target = 0.05 * edited.SaturatedValue();
    RealValue lo = -1000000.0;
    RealValue hi = 0.0;
    RealValue x = lo;
    // Differs from the starting x so that the loop is entered; later the loop stops once x no
    // longer moves.
    RealValue previous = 0.0;
    for (int step = 0; step < 100 && CompareWithTolerance(x, previous, kRealTolerance) != 0; ++step) {
        previous = x;
        x = lo + (hi - lo) / 2.0;
        RealValue water = Evaluate(x);
        int order = CompareWithTolerance(water, target, kRealTolerance);
        // Too dry means the pressure is too low, which relies on content rising with pressure. The
        // first midpoint is -500000; if too dry there, the next is -250000.
        if (order < 0) lo = x;
        else if (order == 0) break;
        else hi = x;
    }

    int count = edited.PointCount();
    RealValue left = x;
    if (count >= 2) {
        RealValue lowest = edited.PointX(0);
        for (int i = 1; i < count; ++i) lowest = std::fmin(lowest.value, edited.PointX(i));
        RealValue doubled = 2.0 * lowest;
        // With a lowest point of -100 and x = -5000, the left edge becomes -200.
        if (!RealValue::IsLess(doubled, x)) left = doubled;  // the nearer of the two to zero
    }
    RealValue right = 0.0;
    if (count >= 1) {
        RealValue highest = edited.PointX(0);
        for (int i = 1; i < count; ++i) highest = std::fmax(highest.value, edited.PointX(i));
        if (highest.value >= 0.0) right = highest;
    }
    return {static_cast<float>(left.value), 0.0f, static_cast<float>(right.value),
            static_cast<float>(Evaluate(right).value)};
}

bool CFuncFredXing::IsValid() const {
    const FredXingEditedFunction& edited = CurrentFredXingEditedFunction();
    // The parameters are compared with a tolerance, theta_s and M_v exactly; with nothing
    // installed both are 0 and the result is false.
    return RealValue::IsGreater(a_, 0.0) && RealValue::IsGreater(n_, 0.0) && RealValue::IsGreater(m_, 0.0) &&
           edited.SaturatedValue() > 0.0 && edited.Compressibility() > 0.0;
}

std::unique_ptr<mvx::CFunc2D> CFuncFredXing::Clone() const {
    return std::make_unique<CFuncFredXing>(a_, n_, m_);
}

std::string CFuncFredXing::FormatParameters() const {
    // The first call only measures; the extra character holds the terminator and is dropped
    // afterwards.
    int length = std::snprintf(nullptr, 0, "%f %f %f", a_.value, n_.value, m_.value);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%f %f %f", a_.value, n_.value, m_.value);
    text.resize(text.size() - 1);
    return text;
}

void CFuncFredXing::GetPressureLimits(RealValue& lowest, RealValue& highest) const {
    lowest = -GetMaximumSuction(CurrentFredXingEditedFunction().EngineeringUnit());
    highest = 0.0;
}

std::unique_ptr<CFuncFredXing> CreateFredXingFromText(const char* text) {
    if (!text) return nullptr;
    double a = 0.0, n = 0.0, m = 0.0;
    if (std::sscanf(text, "%lf %lf %lf", &a, &n, &m) < 3) return nullptr;
    // The scan also accepts "inf" and "nan" as numbers.
    if (!std::isfinite(a) || !std::isfinite(n) || !std::isfinite(m)) return nullptr;
    return std::make_unique<CFuncFredXing>(a, n, m);
}
