#include "solver/WettingStep.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "numerics/properties/SoilModel.h"

namespace {

// A step up to this share of the node's suction, or up to this head, is taken as it is: near saturation
// the curve is nearly flat, and its tangent would hold the node where it is.
constexpr double kLeastMappedShare = 0.1;
constexpr double kLeastMappedHead = 0.01;
// The water content is found to this share of itself, or the pressure to this share of its suction.
constexpr double kContentAccuracy = 1e-9;
constexpr int kMostSearchSteps = 40;
// The most a node's gain of water is scaled by its pace: the gains of a node the front has barely reached
// are tiny, and the factors read from them say little.
constexpr double kMostPaceGrowth = 4.0;

}  // namespace

bool CWettingStep::Prepare(const CSoilModel& soil) {
    functions_.clear();
    nodeFunction_.clear();
    coveredNodes_ = 0;
    maximumSuction_ = soil.Settings().maximumSuction;
    leastStep_ = kLeastMappedHead * soil.Settings().unitWeightOfWater;
    try {
        // The function of each material, once; their views stay valid while the model is unchanged
        // (their points the model's own or the copies kept here, which do not move once made).
        const int materials = soil.MaterialCount();
        functions_.reserve(static_cast<std::size_t>(std::max(materials, 0)));
        std::vector<int> materialFunction(static_cast<std::size_t>(std::max(materials, 0)) + 1, -2);
        std::vector<int> nodeFunction;
        bool several = false;
        int only = -1;
        const long elements = soil.ElementCount();
        for (long e = 0; e < elements; ++e) {
            SoilElement element{};
            if (!soil.ReadElement(e, element)) {
                functions_.clear();
                nodeFunction_.clear();
                return false;
            }
            if (element.material < 1 || element.material > materials) continue;
            int& index = materialFunction[static_cast<std::size_t>(element.material)];
            if (index == -2) {
                index = -1;
                SoilMaterial material{};
                Function function;
                if (soil.ReadMaterial(element.material, material) && material.waterContentFunction > 0 &&
                    soil.ReadWaterContentFunction(material.waterContentFunction, function.view, function.points) &&
                    (function.view.curveFit == static_cast<int>(WaterContentCurveFit::FredlundXing) ||
                     (function.view.pointCount > 0 && function.view.points != nullptr))) {
                    index = static_cast<int>(functions_.size());
                    functions_.push_back(std::move(function));
                }
            }
            if (index < 0) continue;
            several = several || (only >= 0 && index != only);
            if (only < 0) only = index;
            for (int number : element.nodes) {
                if (number <= 0) continue;
                const std::size_t node = static_cast<std::size_t>(number - 1);
                if (node >= nodeFunction.size()) nodeFunction.resize(node + 1, -1);
                if (nodeFunction[node] < 0) nodeFunction[node] = index;
            }
        }
        // One function for every node of an element: no table. Nodes beyond the elements have none.
        const bool everyNode = std::all_of(nodeFunction.begin(), nodeFunction.end(), [](int f) { return f >= 0; });
        if (several || !everyNode) nodeFunction_.assign(nodeFunction.begin(), nodeFunction.end());
        if (!several) functions_.resize(only < 0 ? 0 : 1);
        coveredNodes_ = nodeFunction.size();
    } catch (const std::bad_alloc&) {
        functions_.clear();
        nodeFunction_.clear();
        coveredNodes_ = 0;
        return false;
    }
    return true;
}

const CWettingStep::Function* CWettingStep::FunctionOf(std::size_t node) const {
    if (node >= coveredNodes_) return nullptr;
    if (nodeFunction_.empty()) return functions_.empty() ? nullptr : &functions_.front();
    if (nodeFunction_[node] < 0) return nullptr;
    return &functions_[static_cast<std::size_t>(nodeFunction_[node])];
}

double CWettingStep::WaterContent(const Function& function, double p) const {
    double content = 0.0;
    EvaluateWaterContent(function.view, maximumSuction_, p, p, WaterContentChoice::First, content);
    return content;
}

double CWettingStep::PressureAt(const Function& function, double target, double low, double atLow,
                                double high, double atHigh) const {
    // Regula falsi on the rising curve, each end's value halved when it stays twice (Illinois).
    int kept = 0;
    for (int k = 0; k < kMostSearchSteps; ++k) {
        const double p = atHigh > atLow ? low + (target - atLow) * (high - low) / (atHigh - atLow) : 0.5 * (low + high);
        const double at = WaterContent(function, p);
        if (std::fabs(at - target) <= kContentAccuracy * target || high - low <= kContentAccuracy * -low) return p;
        if (at < target) {
            low = p;
            atLow = at;
            if (kept < 0) atHigh = target + 0.5 * (atHigh - target);
            kept = -1;
        } else {
            high = p;
            atHigh = at;
            if (kept > 0) atLow = target + 0.5 * (atLow - target);
            kept = 1;
        }
    }
    return 0.5 * (low + high);
}

double CWettingStep::Pressure(std::size_t node, double before, double linear) const {
    if (!(before < 0.0) || !(linear - before > std::max(kLeastMappedShare * -before, leastStep_)))
        return linear;
    const Function* function = FunctionOf(node);
    if (function == nullptr) return linear;
    double slope = 0.0;
    EvaluateWaterContentSlope(function->view, maximumSuction_, before, before, WaterContentChoice::First,
                              slope);
    if (!(slope > 0.0)) return linear;
    const double start = WaterContent(*function, before);
    const double high = std::min(linear, 0.0), atHigh = WaterContent(*function, high);
    const double target = start + slope * (linear - before);
    // Where the curve bends down the tangent lies above it, and the linear step falls short already.
    if (!(target < atHigh) || !std::isfinite(target)) return linear;
    return PressureAt(*function, target, before, start, high, atHigh);
}

double CWettingStep::Continued(std::size_t node, double earlier, double now, double share) const {
    if (!(now < 0.0) || !(now > earlier) || !(share > 0.0)) return now;
    const Function* function = FunctionOf(node);
    if (function == nullptr) return now;
    const double atNow = WaterContent(*function, now);
    return ContinuedBy(*function, now, atNow, share * (atNow - WaterContent(*function, earlier)));
}

double CWettingStep::ContinuedAtPace(std::size_t node, const double (&pressures)[4],
                                     const double (&lengths)[3], double share) const {
    const double now = pressures[3];
    if (!(now < 0.0) || !(share > 0.0)) return now;
    for (int k = 0; k < 3; ++k)
        if (!(pressures[k + 1] > pressures[k]) || !(lengths[k] > 0.0))
            return Continued(node, pressures[2], now, share);
    const Function* function = FunctionOf(node);
    if (function == nullptr) return now;
    double content[4];
    for (int k = 0; k < 4; ++k) content[k] = WaterContent(*function, pressures[k]);
    const double lastGain = share * (content[3] - content[2]);
    double rate[3];
    for (int k = 0; k < 3; ++k) {
        rate[k] = (content[k + 1] - content[k]) / lengths[k];
        // A node on the flat of its curve gains nothing measurable: no pace to read.
        if (!(rate[k] > 0.0)) return ContinuedBy(*function, now, content[3], lastGain);
    }
    const double lastFactor = rate[2] / rate[1];
    const double pace = std::min(lastFactor * lastFactor * rate[0] / rate[1], kMostPaceGrowth);
    return ContinuedBy(*function, now, content[3], std::isfinite(pace) ? lastGain * pace : lastGain);
}

double CWettingStep::ContinuedBy(const Function& function, double now, double atNow, double gain) const {
    const double target = atNow + gain;
    if (!(target > atNow) || !std::isfinite(target)) return now;
    const double atSaturation = WaterContent(function, 0.0);
    if (!(target < atSaturation)) return 0.0;
    return PressureAt(function, target, now, atNow, 0.0, atSaturation);
}
