#include "functions/ConductivityEstimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "curves/EditorCurves.h"
#include "functions/EstimationMessages.h"
#include "functions/EstimationPressures.h"
#include "platform/core/Assert.h"

namespace {

constexpr double kLn10 = std::numbers::ln10;
constexpr double kFlat = 0.0;

// The water-content curve over pressure, or over c = -log10(suction) with log suction.
struct WaterContentCurve {
    std::vector<CurvePoint> rows;
    bool logSuction = false;

    int Count() const { return static_cast<int>(rows.size()); }
    double First() const { return rows.front().x; }
    double Last() const { return rows.back().x; }
    double Content(double x) const { return EvaluateCurve(rows.data(), Count(), x, kFlat, kFlat); }
    double Pressure(double x) const { return logSuction ? -std::pow(10.0, -x) : x; }
    double Suction(double x) const { return logSuction ? std::pow(10.0, -x) : std::fabs(x); }
    // dtheta/dp; flat (0) beyond the points.
    double SlopeOverPressure(double x) const {
        if (x < First() || x > Last()) return 0.0;
        double slope = EvaluateCurveSlope(rows.data(), Count(), x);
        return logSuction ? slope / (Suction(x) * kLn10) : slope;
    }
    // Change of water content per decade of suction, positive when the soil dries with suction.
    double SlopePerDecade(double x) const {
        double slope = EvaluateCurveSlope(rows.data(), Count(), x);
        return logSuction ? slope : slope * kLn10 * std::fabs(x);
    }
};

bool BuildWaterContentCurve(const ConductivityEstimateInput& in, WaterContentCurve& curve) {
    if (!in.waterContent || in.waterContentCount < 2) {
        ShowStringMessage(in.owner, kInvalidWaterContentCurveMessage);
        return false;
    }
    curve.logSuction = in.waterContentLogSuction;
    curve.rows.assign(in.waterContent, in.waterContent + in.waterContentCount);
    if (!(curve.rows.front().x < curve.rows.back().x)) std::reverse(curve.rows.begin(), curve.rows.end());
    for (CurvePoint& row : curve.rows) {
        if (!curve.logSuction) continue;
        if (!(row.x < 0.0f)) {  // a pressure without a suction has no place on the log coordinate
            ShowStringMessage(in.owner, kInvalidWaterContentCurveMessage);
            return false;
        }
        row.x = static_cast<float>(-std::log10(std::fabs(row.x)));
    }
    if (!ComputeCurveSlopes(curve.rows.data(), curve.Count(), in.segmentExponent)) return false;
    if (in.fitWeight != 0.0f)
        FitCurveToData(curve.rows.data(), curve.rows.data(), curve.Count(), in.fitWeight, in.segmentExponent);
    return true;
}

// The sampling of the curve that both integration methods share.
struct CurveSamples {
    std::array<double, kConductivityNodes> midContent{};           // theta at the node midpoints
    std::array<double, kConductivityNodes> midSlope{};             // dtheta/dp there
    std::array<double, kConductivityClasses + 1> classPressure{};  // one extra element, 0
};

bool SampleCurve(const WaterContentCurve& curve, double thetaFirst, double thetaLast, OwnerId owner,
                 CurveSamples& s) {
    std::array<double, kConductivityNodes> nodePressure{}, nodeContent{};
    const double step = std::fabs(curve.Last() - curve.First()) / (kConductivityNodes - 1);
    for (int j = 0; j < kConductivityNodes; ++j) {
        double node = curve.First() + j * step;
        double mid = node + step / 2.0;
        nodePressure[j] = curve.Pressure(node);
        nodeContent[j] = curve.Content(node);
        s.midContent[j] = curve.Content(mid);
        s.midSlope[j] = curve.SlopeOverPressure(mid);
    }
    const double width = std::fabs(thetaLast - thetaFirst) / kConductivityClasses;
    if (width < 1e-10) {
        ShowStringMessage(owner, kInvalidWaterContentCurveMessage);
        return false;
    }
    int l = 0;
    for (int c = 0; c < kConductivityClasses; ++c) {
        double content = thetaFirst + (c + 0.5) * width;
        while (l + 1 < kConductivityNodes && !(nodeContent[l] <= content && content <= nodeContent[l + 1]))
            ++l;
        if (l + 1 >= kConductivityNodes) break;  // no enclosing interval: this class and the rest keep 0
        double rise = nodeContent[l + 1] - nodeContent[l];
        if (std::fabs(rise) < 1e-10) {
            ShowStringMessage(owner, kInvalidWaterContentCurveMessage);
            return false;
        }
        s.classPressure[c] = nodePressure[l] + std::fabs(nodePressure[l + 1] - nodePressure[l]) *
                                                   (content - nodeContent[l]) / rise;
    }
    return true;
}

// Fredlund, Xing and Huang: each class integrates (theta - theta_class) / psi^2 dtheta over the drier
// nodes. Class values relative to one another.
std::array<double, kConductivityClasses> IntegrateFredlundXing(const CurveSamples& s, double thetaLast) {
    std::array<double, kConductivityNodes> weight{};
    for (int k = 0; k < kConductivityNodes; ++k) {
        double q = s.classPressure[k] == 0.0 ? -0.0001 : s.classPressure[k];
        weight[k] = s.midSlope[k] / (q * q);
    }
    double total = 0.0;
    for (int k = 1; k < kConductivityNodes; ++k) total += (s.midContent[k] - thetaLast) * weight[k];
    std::array<double, kConductivityClasses> value{};
    for (int c = 0; c < kConductivityClasses; ++c) {
        double sum = 0.0;
        for (int k = 0; k <= c + 1; ++k) sum += (s.midContent[k] - s.midContent[c + 1]) * weight[k];
        value[c] = total != 0.0 ? sum / total : 0.0;
    }
    return value;
}

// Green and Corey: sums over the classes from the wet end, (2 (t - i) + 1) / p_t^2.
bool IntegrateGreenCorey(const CurveSamples& s, OwnerId owner,
                         std::array<double, kConductivityClasses>& value) {
    for (int i = 0; i < kConductivityClasses; ++i) {
        double sum = 0.0;
        for (int t = i; t < kConductivityClasses; ++t) {
            double p = s.classPressure[kConductivityClasses - 1 - t];
            if (p == 0.0) {
                ShowStringMessage(owner, kInvalidWaterContentCurveMessage);
                return false;
            }
            sum += (2.0 * (t - i) + 1.0) / (p * p);
        }
        value[kConductivityClasses - 1 - i] = sum;
    }
    return true;
}

// Scales the class values to Ks at the wettest class and gives each output row 10^(curve of log K over
// the class pressures), flat beyond the classes.
bool ConductivityFromClasses(const ConductivityEstimateInput& in, const CurveSamples& s,
                             const std::array<double, kConductivityClasses>& value) {
    const double wettest = value[kConductivityClasses - 1];
    if (!(wettest > 0.0) || !std::isfinite(wettest)) {
        ShowStringMessage(in.owner, kInvalidWaterContentCurveMessage);
        return false;
    }
    std::vector<CurvePoint> classes;
    for (int c = 0; c < kConductivityClasses; ++c) {
        double k = value[c] * in.saturatedConductivity / wettest;
        if (!(k > 0.0) || !std::isfinite(k)) continue;  // no logarithm: a dry class without conductivity
        if (!classes.empty() && !(s.classPressure[c] > classes.back().x)) break;
        classes.push_back({static_cast<float>(s.classPressure[c]), static_cast<float>(std::log10(k)), 0.0f});
    }
    if (classes.empty()) {
        ShowStringMessage(in.owner, kInvalidWaterContentCurveMessage);
        return false;
    }
    int n = static_cast<int>(classes.size());
    if (!ComputeCurveSlopes(classes.data(), n, kClassCurveExponent)) return false;
    for (int i = 0; i < in.pointCount; ++i)
        in.output[i].y = static_cast<float>(
            std::pow(10.0, EvaluateCurve(classes.data(), n, in.output[i].x, kFlat, kFlat)));
    return true;
}

// Van Genuchten with Mualem: m from the slope of the curve where it holds half its range of water
// content, by van Genuchten's approximation, and alpha from the suction there. The closed form is
// relative to saturation, so the rows get Ks times it: where n is below 2 it falls steeply just below
// saturation (to 0.93 at a hundredth of a kPa of suction for n = 1.6, 0.45 for n = 1.2), and scaling it
// to Ks at the wettest output row would raise the whole function by that factor.
bool VanGenuchtenConductivity(const ConductivityEstimateInput& in, const WaterContentCurve& curve,
                              double thetaFirst, double thetaLast) {
    const double half = 0.5 * (thetaLast + thetaFirst);
    double lower = curve.First(), upper = curve.Last();
    double x = 0.5 * (lower + upper);
    int steps = 0;
    for (;; ++steps) {
        double theta = curve.Content(x);
        if (theta != 0.0 && std::fabs(half - theta) / std::fabs(theta) <= 0.01) break;
        if (steps == kHalfContentSearchLimit) {
            ShowStringMessage(in.owner, kHalfContentNotFoundMessage);
            return false;
        }
        if (theta > half) {
            upper = x;
            x = 0.5 * (lower + x);
        } else {
            lower = x;
            x = 0.5 * (x + upper);
        }
    }
    const double range = thetaLast - thetaFirst;
    const double sp = range != 0.0 ? curve.SlopePerDecade(x) / range : 0.0;
    const double suction = curve.Suction(x);
    if (!(sp > 0.0) || !(suction > 0.0) || !std::isfinite(sp)) {
        ShowStringMessage(in.owner, kInvalidWaterContentCurveMessage);
        return false;
    }
    const double m =
        sp > 1.0 ? 1.0 - 0.5755 / sp + 0.1 / (sp * sp) + 0.025 / (sp * sp * sp) : 1.0 - std::exp(-0.8 * sp);
    const double n = 1.0 / (1.0 - m);
    const double alpha = std::pow(std::pow(2.0, 1.0 / m) - 1.0, 1.0 - m) / suction;
    for (int i = 0; i < in.pointCount; ++i) {
        double ap = alpha * std::fabs(in.output[i].x);
        double a = 1.0 + std::pow(ap, n);
        double inner = 1.0 - std::pow(ap, n - 1.0) * std::pow(a, -m);
        in.output[i].y = static_cast<float>(in.saturatedConductivity * inner * inner / std::pow(a, m / 2.0));
    }
    return true;
}

}  // namespace

int EstimateConductivityFunction(const ConductivityEstimateInput& in) {
    PELLORA_ASSERT(in.output || in.pointCount <= 0, "the editor gives an output block of N rows");
    if (!(in.saturatedConductivity > 0.0f)) {
        ShowStringMessage(in.owner, kNotAPositiveNumberMessage);
        return 0;
    }
    std::vector<float> pressures(static_cast<std::size_t>(std::max(in.pointCount, 0)));
    if (!MakeEstimationPressures(in.minimumPressure, in.maximumPressure, in.pointCount, pressures.data(),
                                 in.owner))
        return 0;
    WaterContentCurve curve;
    if (!BuildWaterContentCurve(in, curve)) return 0;
    for (int i = 0; i < in.pointCount; ++i)
        in.output[i] = {pressures[static_cast<std::size_t>(i)], 0.0f, 0.0f};

    const double thetaLast = curve.Content(curve.Last());
    const double thetaFirst = curve.Content(curve.First());
    bool done = false;
    if (in.method == ConductivityEstimationMethod::VanGenuchten) {
        done = VanGenuchtenConductivity(in, curve, thetaFirst, thetaLast);
    } else {
        CurveSamples samples;
        std::array<double, kConductivityClasses> value{};
        done = SampleCurve(curve, thetaFirst, thetaLast, in.owner, samples);
        if (done && in.method == ConductivityEstimationMethod::FredlundXing)
            value = IntegrateFredlundXing(samples, thetaLast);
        else if (done)
            done = IntegrateGreenCorey(samples, in.owner, value);
        done = done && ConductivityFromClasses(in, samples, value);
    }
    if (!done) return 0;

    const double last = in.output[in.pointCount - 1].y;
    if (!(last > 0.0) || !std::isfinite(last)) {
        ShowStringMessage(in.owner, kInvalidWaterContentCurveMessage);
        return 0;
    }
    // The integration methods give conductivities relative to their wettest class: scaled to Ks at the
    // wettest row. The wettest row has Ks; no conductivity falls with pressure or lies above Ks.
    const double scale =
        in.method == ConductivityEstimationMethod::VanGenuchten ? 1.0 : in.saturatedConductivity / last;
    for (int i = 0; i < in.pointCount; ++i) {
        float k =
            i + 1 == in.pointCount ? in.saturatedConductivity : static_cast<float>(in.output[i].y * scale);
        if (!std::isfinite(k)) k = 0.0f;
        // A dry row that underflowed keeps a conductivity the editor can take the logarithm of.
        if (!(k > 0.0f)) k = std::numeric_limits<float>::min();
        k = std::min(k, in.saturatedConductivity);
        if (i > 0 && k < in.output[i - 1].y) k = in.output[i - 1].y;
        in.output[i].y = k;
    }
    if (in.outputLogSuction)
        for (int i = 0; i < in.pointCount; ++i)
            in.output[i].x = static_cast<float>(std::log10(std::fabs(in.output[i].x)));
    return 1;
}
