/*
 * Computes water content against pressure by one of four methods and writes the rows to the
 * caller's output block. Two methods evaluate a closed formula directly; the other two first
 * smooth the grain-size curve and derive from it either a soil curve or a set of parameters. Input
 * checks, pressures and this preparation all come before the output loop, so a return of 0 leaves
 * the block unwritten. The grain-size methods work in centimetres of water, the formulas in the
 * pressures' own unit. Logarithms of the output pressures are taken last.
 */
#include "functions/WaterContentEstimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves/EditorCurves.h"
#include "functions/EstimationMessages.h"
#include "functions/EstimationPressures.h"
#include "platform/core/Assert.h"

namespace {

// Passed as the last two arguments of EvaluateCurve, which makes a curve flat outside its rows.
constexpr double kFlat = 0.0;
constexpr double kSolidsSpecificGravity = 2.68;
constexpr double kSoilCurveExponent = 3.0;

// PrepareGrainCurve fills the rows and SmoothGrainCurve must follow before Passing is called.
struct GrainCurve {
    std::vector<CurvePoint> rows;  // log10 of the diameter (mm), percent passing
    int Count() const { return static_cast<int>(rows.size()); }
    double Passing(double x) const { return EvaluateCurve(rows.data(), Count(), x, kFlat, kFlat); }
};

bool PrepareGrainCurve(const WaterContentEstimateInput& in, GrainCurve& curve) {
    // Two points are the minimum because KovacsSetup reads rows 0 and 1.
    if (!in.grainSize || in.grainSizeCount < 2) {
        ShowStringMessage(in.owner, kGrainSizeCurveMessage);
        return false;
    }
    curve.rows.clear();
    for (int i = 0; i < in.grainSizeCount; ++i) {
        // The negated comparison also rejects NaN, which has no usable logarithm either.
        if (!(in.grainSize[i].x > 0.0f)) {
            ShowStringMessage(in.owner, kGrainSizeCurveMessage);
            return false;
        }
        curve.rows.push_back({static_cast<float>(std::log10(in.grainSize[i].x)), in.grainSize[i].y, 0.0f});
    }
    return true;
}

// Works in place, the rows being both source and result of the fit. KovacsSetup runs it again
// after moving the first point, since the slopes then no longer match.
bool SmoothGrainCurve(const WaterContentEstimateInput& in, GrainCurve& curve) {
    if (!ComputeCurveSlopes(curve.rows.data(), curve.Count(), in.grainSizeExponent)) return false;
    if (in.grainSizeFitWeight != 0.0f)
        FitCurveToData(curve.rows.data(), curve.rows.data(), curve.Count(), in.grainSizeFitWeight,
                       in.grainSizeExponent);
    return true;
}

// The curve the output pressures read: (coordinate, theta) rows up to the first whose successor does not
// lie further on, flat beyond them.
struct SoilCurve {
    std::vector<CurvePoint> rows;
    bool logSuction = false;
    // The minus sign keeps wetter soil at the higher coordinate in both modes: -1000 gives -3 and
    // -10 gives -1. Callers pass pressures below 0 only.
    double Coordinate(double pressure) const {
        return logSuction ? -std::log10(std::fabs(pressure)) : pressure;
    }
    double Content(double pressure) const {
        return EvaluateCurve(rows.data(), static_cast<int>(rows.size()), Coordinate(pressure), kFlat, kFlat);
    }
};

// Arya and Paris: each class of particle sizes adds its pores, whose radius sets the suction at which
// they drain. The curve's pressures are in centimetres of water.
bool AryaParisCurve(const WaterContentEstimateInput& in, const GrainCurve& grain, double voidRatio,
                    SoilCurve& soil) {
    const double first = grain.rows.front().x, last = grain.rows.back().x;
    const int nodes = kGrainSizeClasses + 1;
    std::vector<double> x(nodes), passing(nodes);
    for (int j = 0; j < nodes; ++j) {
        // The classes are equally wide in log diameter, so the nodes run evenly from the first row
        // to the last.
        x[j] = first + j * (last - first) / kGrainSizeClasses;
        passing[j] = grain.Passing(x[j]);
    }
    std::vector<double> pressure(kGrainSizeClasses), content(kGrainSizeClasses);
    double pores = 0.0;
    for (int i = 0; i < kGrainSizeClasses; ++i) {
        // The middle of the class on the log scale: limits of 0.1 and 1 mm give about 0.316 mm.
        double diameter = std::pow(10.0, 0.5 * (x[i] + x[i + 1]));
        double mass = std::fabs(passing[i + 1] - passing[i]) * 0.01;
        pores += mass * static_cast<float>(1.0 / kSolidsSpecificGravity) * voidRatio;
        // The pore volume accumulates from fine to coarse, so content[i] is the water held when
        // this class and all finer ones are full.
        content[i] = pores * kSolidsSpecificGravity / (1.0 + voidRatio);
        double radius = diameter * 0.05;  // centimetres
        double particles = 3.0 * mass / (33.6779516979675 * radius * radius * radius);
        double poreRadius = radius * std::sqrt((2.0 / 3.0) * voidRatio * std::pow(particles, -0.38));
        pressure[i] = -0.148512 / poreRadius;  // capillary rise, cm of water
    }
    const double coarsest = content[kGrainSizeClasses - 1];
    // The total is 0 when the percentage passing is the same at all nodes, and the scaling below
    // would divide by it.
    if (!(coarsest > 0.0)) {
        ShowStringMessage(in.owner, kGrainSizeCurveMessage);
        return false;
    }
    soil.rows.clear();
    for (int i = 0; i < kGrainSizeClasses; ++i) {
        // Without mass the particle count is 0, its negative power infinite and the pressure -0,
        // which fails the first test.
        if (!(pressure[i] < 0.0) || !std::isfinite(pressure[i])) continue;  // a class without particles
        double coordinate = soil.Coordinate(pressure[i]);
        if (!soil.rows.empty() && !(coordinate > soil.rows.back().x)) break;
        // Scaling by the total makes the last class hold exactly the saturated content.
        soil.rows.push_back({static_cast<float>(coordinate),
                             static_cast<float>(content[i] * in.saturatedContent / coarsest), 0.0f});
    }
    if (soil.rows.empty()) {
        ShowStringMessage(in.owner, kGrainSizeCurveMessage);
        return false;
    }
    return ComputeCurveSlopes(soil.rows.data(), static_cast<int>(soil.rows.size()), kSoilCurveExponent) != 0;
}

// The log-diameter at which `target` percent passes: bisection between the ends of the curve.
bool FindPassing(const GrainCurve& grain, double target, double& x) {
    double lower = grain.rows.front().x, upper = grain.rows.back().x;
    // Starting at the upper end accepts a curve that just reaches the target there. If it ends
    // below the target, x stays at that end until the limit and the search fails.
    x = upper;
    for (int step = 0; step <= kPassingSearchLimit; ++step) {
        double p = grain.Passing(x);
        // The tolerance is relative to the value found: for a target of 10, about 9.90 to 10.10 is
        // accepted. The test for 0 avoids the division.
        if (p != 0.0 && std::fabs((target - p) / p) <= 0.01) return true;
        if (p > target) {
            upper = x;
            x = 0.5 * (lower + x);
        } else {
            lower = x;
            x = 0.5 * (x + upper);
        }
    }
    return false;
}

// hco and psiR are suctions in centimetres of water, as KovacsContent sets psi in proportion to
// both.
struct KovacsParameters {
    double hco, ac, m, psiR, voidRatio;
};

bool KovacsSetup(const WaterContentEstimateInput& in, GrainCurve& grain, double voidRatio,
                 KovacsParameters& k) {
    CurvePoint& p1 = grain.rows[0];
    const CurvePoint& p2 = grain.rows[1];
    if (p1.y >= 10.0f) {  // the curve must reach below 10 % passing: extend its first segment to 5 %
        if (p2.y == p1.y) {
            ShowStringMessage(in.owner, kGrainSizeCurveMessage);
            return false;
        }
        // Follows the first segment back to 5 %. From (-2, 20) and (-1, 50) the slope is 30, so x
        // moves by 15 / 30 to -2.5.
        p1.x = p1.x - (p1.y - 5.0f) / ((p2.y - p1.y) / (p2.x - p1.x));
        p1.y = 5.0f;
        if (!SmoothGrainCurve(in, grain)) return false;
    }
    double x10 = 0.0, x60 = 0.0;
    if (!FindPassing(grain, 10.0, x10) || !FindPassing(grain, 60.0, x60)) {
        ShowStringMessage(in.owner, kGrainSizeCurveMessage);
        return false;
    }
    const double d10 = std::pow(10.0, x10) * 0.1;  // centimetres
    // The ratio of the diameters at 60 and 10 % passing: logarithms of -1 and -2 give 10.
    const double uniformity = std::pow(10.0, x60) * 0.1 / d10;
    k.voidRatio = voidRatio;
    const double ll = in.liquidLimit;
    // This branch uses no grain diameter, yet the curve must still yield both of them above.
    if (ll >= kPlasticLiquidLimit) {
        k.hco = 404.2 * std::pow(ll, 1.45) / voidRatio;
        k.ac = 0.0007;
        k.m = 0.00003;
        k.psiR = 0.86 * std::pow(404.2 / voidRatio, 1.2) * std::pow(ll, 1.74);
    } else {
        double b = 0.75 / (1.17 * std::log10(uniformity) + 1.0);
        k.hco = b / (voidRatio * d10);
        k.ac = 0.01;
        k.m = 1.0 / uniformity;
        k.psiR = 0.86 * std::pow(k.hco, 1.2);
    }
    return true;
}

// Capillary saturation Sc and adhesive saturation Sa combined, at a suction in centimetres of water.
double KovacsContent(const KovacsParameters& k, double saturated, double psi) {
    // Beyond 1e7 cm the correction would turn negative: the soil holds no adhesive water there.
    double c = std::max(0.0, 1.0 - std::log(1.0 + psi / k.psiR) / std::log(1.0 + 1e7 / k.psiR));
    double sa = std::clamp(
        k.ac * c * std::pow(k.hco, 0.66666) / (std::pow(psi, 0.166666) * std::pow(k.voidRatio, 0.3333)), 0.0,
        1.0);
    double r = k.hco / psi;
    // Lies from 0 to below 1, because ln(1 + r²) does not exceed r². It nears 1 as the suction
    // falls.
    double sc = 1.0 - std::pow(r * r + 1.0, k.m) * std::exp(-k.m * r * r);
    // Adhesion fills only what capillarity leaves free: 0.5 and 0.2 combine to 0.6, so the result
    // cannot exceed the saturated content.
    return saturated * (sc + sa * (1.0 - sc));
}

bool IsGrainSizeMethod(WaterContentEstimationMethod method) {
    return method == WaterContentEstimationMethod::AryaParis ||
           method == WaterContentEstimationMethod::ModifiedKovacs;
}

bool CheckInput(const WaterContentEstimateInput& in) {
    // The open range keeps the void ratio finite and above 0: a content of 0.4 gives 0.4 / 0.6,
    // about 0.667.
    if (!(in.saturatedContent > 0.0f && in.saturatedContent < 1.0f)) {
        ShowStringMessage(in.owner, kSaturatedContentRangeMessage);
        return false;
    }
    if (!IsGrainSizeMethod(in.method) && !(in.a > 0.0f && in.n > 0.0f && in.m > 0.0f)) {
        ShowStringMessage(in.owner, kNotAPositiveNumberMessage);
        return false;
    }
    // A value such as 0.35 is refused because the limit is taken in percent; 0 and 35 pass.
    if (in.method == WaterContentEstimationMethod::ModifiedKovacs && in.liquidLimit > 0.0f &&
        in.liquidLimit < 1.0f) {
        ShowStringMessage(in.owner, kLiquidLimitPercentMessage);
        return false;
    }
    return true;
}

}  // namespace

// The factor multiplies a pressure: with Metres, -100 becomes about -1020.8 cm of water.
double CentimetresOfWaterPerUnit(EngineeringUnit unit) {
    switch (unit) {
        case EngineeringUnit::Metres:
            return 10.207752f;
        case EngineeringUnit::Feet:
            return 0.4885944f;
        case EngineeringUnit::Inches:
            return 70.37832f;
        case EngineeringUnit::Millimetres:
            return 10207.752f;
        case EngineeringUnit::Centimetres:
            return 1.0;
    }
    return 1.0;
}

int EstimateWaterContentFunction(const WaterContentEstimateInput& in) {
    PELLORA_ASSERT(in.output || in.pointCount <= 0, "the editor gives an output block of N rows");
    if (!CheckInput(in)) return 0;
    // A negative count is held at 0 here, as its conversion to size_t would ask for an enormous
    // block.
    std::vector<float> pressures(static_cast<std::size_t>(std::max(in.pointCount, 0)));
    if (!MakeEstimationPressures(in.minimumPressure, in.maximumPressure, in.pointCount, pressures.data(),
                                 in.owner))
        return 0;
    const double thetaS = in.saturatedContent;
    const double thetaR = 0.01 * thetaS;
    const double voidRatio = thetaS / (1.0 - thetaS);
    const double toCentimetres = CentimetresOfWaterPerUnit(in.unit);

    GrainCurve grain;
    SoilCurve soil;
    soil.logSuction = in.logSuction;
    KovacsParameters kovacs{};
    if (IsGrainSizeMethod(in.method)) {
        if (!PrepareGrainCurve(in, grain) || !SmoothGrainCurve(in, grain)) return 0;
        bool ready = in.method == WaterContentEstimationMethod::AryaParis
                         ? AryaParisCurve(in, grain, voidRatio, soil)
                         : KovacsSetup(in, grain, voidRatio, kovacs);
        if (!ready) return 0;
    }

    for (int i = 0; i < in.pointCount; ++i) {
        const double p = pressures[static_cast<std::size_t>(i)];
        const double pc = p * toCentimetres;
        // Stands for pressures of 0 and above; each method replaces it below 0. With 0.4, a
        // compressibility of 0.0001 and a pressure of 100 it is 0.41.
        double theta = thetaS + in.compressibility * p;
        switch (in.method) {
            case WaterContentEstimationMethod::AryaParis:
                if (pc < 0.0) theta = soil.Content(pc);
                break;
            case WaterContentEstimationMethod::ModifiedKovacs:
                if (pc < 0.0) theta = KovacsContent(kovacs, thetaS, std::fabs(pc));
                break;
            case WaterContentEstimationMethod::FredlundXing:
                // At a pressure of 0 the logarithm would be 1, so the formula meets the saturated
                // content there without a jump.
                if (p < 0.0)
                    theta =
                        thetaS / std::pow(std::log(2.718281828 + std::pow(std::fabs(p) / in.a, in.n)), in.m);
                break;
            case WaterContentEstimationMethod::VanGenuchten:
                // With a = 10, n = 2, m = 0.5 and a content of 0.4 at saturation, a pressure of
                // -10 gives 0.004 + 0.396 / 1.414, about 0.284.
                if (p < 0.0)
                    theta = thetaR +
                            (thetaS - thetaR) / std::pow(1.0 + std::pow(std::fabs(p) / in.a, in.n), in.m);
                break;
        }
        in.output[i] = {static_cast<float>(p), static_cast<float>(theta), 0.0f};
    }
    // Going backwards lets a low value carry on to all earlier rows: 0.30, 0.20, 0.25 becomes
    // 0.20, 0.20, 0.25. This relies on the rows standing in order of rising pressure.
    if (IsGrainSizeMethod(in.method))  // water content never rises with suction
        for (int i = in.pointCount - 2; i >= 0; --i)
            in.output[i].y = std::min(in.output[i].y, in.output[i + 1].y);
    // Comes last because the methods above need the signed pressure. Here -100 becomes 2, without
    // the change of sign that SoilCurve::Coordinate makes.
    if (in.logSuction)
        for (int i = 0; i < in.pointCount; ++i)
            in.output[i].x = static_cast<float>(std::log10(std::fabs(in.output[i].x)));
    return 1;
}
