/*
 * Formats analysis settings as labelled lines, checks entered values and clears flux conditions
 * from the model. The functions keep no state between calls, and the checks hand back a message id
 * or a yes or no instead of showing anything. SwitchesPlanView and HasHydraulicEdgeConditions only
 * inspect what they are given; the removal itself is a separate call that edits the model in
 * place.
 */
#include "model/AnalysisPageRules.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "framework/StringTable.h"

namespace {

constexpr int kFileNameLabel = 1800, kDateLabel = 1801, kTimeLabel = 1802, kTypeLabel = 1803,
              kViewLabel = 1804;
constexpr int kUntitledText = 1049;
constexpr int kSteadyText = 1840, kTransientText = 1841, kTwoDimensionalText = 1842, kAxisymmetricText = 1843,
              kPlanText = 1844, kConsolidationText = 1845, kDensityDependentText = 1846;

int TypeTextId(int type) {
    switch (type) {
        case kSteadyStateAnalysis:
            return kSteadyText;
        case kTransientAnalysis:
            return kTransientText;
        case kConsolidationAnalysis:
            return kConsolidationText;
        // An id outside the known ones lands here too, so the line always gets a text id.
        default:
            return kDensityDependentText;
    }
}

int ViewTextId(int view) {
    switch (view) {
        case kTwoDimensionalView:
            return kTwoDimensionalText;
        case kAxisymmetricView:
            return kAxisymmetricText;
        default:
            return kPlanText;
    }
}

std::string Line(int labelId, const std::string& value) {
    return LoadProgramString(labelId) + "\t" + value;
}

std::string FieldText(const char* field, std::size_t size) {
    // The length is bounded by the field, so a stamp that fills it to the last byte needs no
    // terminator.
    return std::string(field, strnlen(field, size));
}

bool IsUnitFluxType(HydraulicBoundaryType type) {
    return type == HydraulicBoundaryType::UnitFlux || type == HydraulicBoundaryType::UnitFluxHeadAtElevation;
}

}  // namespace

std::vector<std::string> ProjectIdLines(const AnalysisSettings& analysis, const std::string& dataFilePath) {
    // Both separators count, and the later one wins. A path without either is used whole, which is
    // why npos becomes position 0.
    const std::size_t slash = dataFilePath.find_last_of("\\/");
    const std::string name = dataFilePath.empty()
                                 ? LoadProgramString(kUntitledText)
                                 : dataFilePath.substr(slash == std::string::npos ? 0 : slash + 1);
    return {Line(kFileNameLabel, name),
            Line(kDateLabel, FieldText(analysis.dateStamp, sizeof analysis.dateStamp)),
            Line(kTimeLabel, FieldText(analysis.timeStamp, sizeof analysis.timeStamp)),
            Line(kTypeLabel, LoadProgramString(TypeTextId(analysis.analysisType))),
            Line(kViewLabel, LoadProgramString(ViewTextId(analysis.analysisView)))};
}

void StoreSettingsText(char (&field)[80], const std::string& text) {
    // Zeroing first leaves a terminator after the text and no remains of a longer earlier one. The
    // array reference in the signature is what makes sizeof give 80; with a pointer it would give
    // the pointer's size.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

int CheckConductivityChange(double maxChange, double minChange, double rate) {
    if (maxChange < minChange) return kMaxBelowMinChangeMessage;
    if (rate < 1.0 || rate > 2.0) return kRateOfChangeMessage;
    return 0;
}

int GasDiffusionCode(bool gasDiffusion, bool oxygen, bool radon) {
    if (!gasDiffusion) return 0;
    // Oxygen is asked first, so it wins if both gases are set.
    if (oxygen) return 1;
    if (radon) return 2;
    return 0;
}

bool SwitchesPlanView(int oldView, int newView) {
    // Going between the two-dimensional and axisymmetric views answers false, as neither side is
    // the plan view.
    return oldView != newView && (oldView == kPlanView || newView == kPlanView);
}

bool HasHydraulicEdgeConditions(const DefineModelStore& model) {
    for (std::size_t i = 0; i < model.edges.Count(); ++i)
        if (model.edges[i].hasWaterFlux) return true;
    return false;
}

void RemoveUnitFluxConditions(DefineModelStore& model) {
    for (std::size_t i = 0; i < model.edges.Count(); ++i) {
        DefineEdge& edge = model.edges[i];
        // Edges without the flag are passed over, and their other fields stay as they are.
        if (!edge.hasWaterFlux) continue;
        edge.waterFlux = 0.0f;
        edge.waterFunction = 0;
        edge.waterModifier = 0;
        edge.hasWaterFlux = 0;
    }
    for (std::size_t i = 0; i < model.nodes.Count(); ++i) {
        DefineNode& node = model.nodes[i];
        // Nodes with any other hydraulic type keep their condition.
        if (!IsUnitFluxType(node.hydraulicType)) continue;
        node.hydraulicValue = 0.0f;
        node.hydraulicType = HydraulicBoundaryType::None;
        node.hydraulicFunction = 0;
        node.hydraulicModifier = 0;
        node.review = 0;
    }
}

bool ParseGaussRegions(const char* text, std::int32_t& value) {
    if (!text) return false;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    // The range is tested on the wide value, before the cast could cut it down. The first test
    // catches text without digits.
    if (end == text || errno == ERANGE || number < 1 || number > std::numeric_limits<std::int32_t>::max())
        return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Parsing stops at the first character that is no digit, so "2.5" leaves ".5" here and is
    // refused. The caller's value is written only after this last test.
    if (*end != '\0') return false;
    value = static_cast<std::int32_t>(number);
    return true;
}
