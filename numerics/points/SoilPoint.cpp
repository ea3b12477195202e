/*
 * Gathers what the evaluation of soil terms needs at one integration point: settings, element,
 * material, table offsets, and the pressures and temperatures interpolated from the nodes. Opening
 * a point checks its index and table regions first, so that later access by offset stays within
 * them. The water-content function is loaded separately, after opening, and must be loaded before
 * contents or slopes are asked for; without it both come out as 0. Contents already evaluated are
 * remembered in the point.
 */
#include "numerics/points/SoilPoint.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "numerics/properties/SoilMessages.h"

namespace {

// Whether a table of 5 doubles per point holds the element's region.
bool HoldsRegion(const pellora::RecordTable<double>& table, long offset, int pointCount) {
    // Block 5 of point 0 is the entry just past the region: offset 4 with 4 points covers entries
    // 20 to 39, so the table must hold at least 40.
    return offset >= 0 && GaussEntry(offset, pointCount, kGaussStateBlocks, 0) <= static_cast<long>(table.Count());
}

}  // namespace

int OpenSoilPointEntries(SoilPoint& point, long element, int index, const SoilSettings* settings) {
    // Clears what an earlier use left behind, including the loaded water-content function and the
    // remembered contents.
    point = SoilPoint{};
    CSoilModel* model = CurrentSoilModel();
    if (!model) {
        ShowStringMessage(0, kGaussTablesNotReadyMessage);
        return 0;
    }
    point.model = model;
    // Only the address is kept, so settings passed by the caller must outlive the point.
    point.settings = settings != nullptr ? settings : &model->Settings();
    point.tables = &model->GaussTables();
    point.element = element;
    point.point = index;
    const OwnerId owner = model->MessageOwner();
    if (element < 0 || !model->ReadElement(element, point.record)) {
        ShowFormattedMessage(owner, kSoilMissingElementMessage, element + 1);
        return 0;
    }
    if (!model->ReadMaterial(point.record.material, point.material)) {
        ShowFormattedMessage(owner, kSoilMissingMaterialMessage, element + 1, point.record.material);
        return 0;
    }
    GaussPointTables& t = *point.tables;
    const std::size_t e = static_cast<std::size_t>(element);
    const int n = point.record.pointCount;
    // All three offset tables must cover the element, even in a run that keeps no gas state.
    if (index < 0 || index >= n || e >= t.waterOffsets.Count() || e >= t.heatOffsets.Count() ||
        e >= t.gasOffsets.Count()) {
        ShowStringMessage(owner, kGaussTablesNotReadyMessage);
        return 0;
    }
    point.waterOffset = t.waterOffsets[e];
    point.heatOffset = t.heatOffsets[e];
    point.gasOffset = t.gasOffsets[e];
    // The per-point tables follow the water offsets: offset 8 and index 2 give sequence 10.
    point.sequence = point.waterOffset + index;
    if (!HoldsRegion(t.water, point.waterOffset, n) || !HoldsRegion(t.heat, point.heatOffset, n) ||
        (t.gasState && !HoldsRegion(t.gas, point.gasOffset, n)) ||
        point.sequence >= static_cast<long>(t.previousLogConductivity.Count())) {
        ShowStringMessage(owner, kGaussTablesNotReadyMessage);
        return 0;
    }
    return 1;
}

bool ReadPointNode(const SoilPoint& point, long element, int number, SoilNode& node, double& y) {
    if (!point.model->ReadNode(number, node)) {
        ShowFormattedMessage(point.model->MessageOwner(), kSoilMissingNodeMessage, element + 1,
                             static_cast<long>(number));
        return false;
    }
    // In plan view y is a horizontal coordinate, so z serves as the elevation that turns head into
    // pressure.
    y = point.Settings().analysisView == AnalysisView::Plan ? node.z : node.y;
    return true;
}

namespace {

// Reads the nodes of the opened point's element into their slots. false after a message.
bool ReadPointNodes(const SoilPoint& point, SoilNode (&nodes)[8], double (&elevation)[8]) {
    for (int k = 0; k < 8; ++k) {
        const int number = point.record.nodes[k];
        // The slot of an absent node stays zero and is skipped again when interpolating.
        if (number > 0 && !ReadPointNode(point, point.element, number, nodes[k], elevation[k])) return false;
    }
    return true;
}

// Interpolates the nodes' values to the point with N.
void InterpolateNodes(SoilPoint& point, const double N[8], const SoilNode (&nodes)[8],
                      const double (&nodeElevation)[8]) {
    const SoilSettings& settings = point.Settings();
    double elevation = 0.0, head = 0.0, previousHead = 0.0;
    for (int k = 0; k < 8; ++k) {
        if (point.record.nodes[k] <= 0) continue;
        const SoilNode& node = nodes[k];
        const double y = nodeElevation[k];
        elevation += N[k] * y;
        head += N[k] * node.head;
        point.N[k] = N[k];
        point.hasNode[k] = true;
        point.nodeY[k] = node.y;
        point.nodePressure[k] = (node.head - y) * settings.unitWeightOfWater;
        previousHead += N[k] * node.previousHead;
        // Tc and Tp are summed in the point itself and must start at 0, so this runs only once on
        // a freshly opened point or a copy of one.
        point.Tc += N[k] * node.temperature;
        point.Tp += N[k] * node.previousTemperature;
    }
    point.yg = elevation;
    // Head 12 at elevation 10 with a unit weight of 9.81 gives 19.62; a head below the elevation
    // gives a negative pressure, which is suction.
    point.pc = (head - elevation) * settings.unitWeightOfWater;
    point.pp = (previousHead - elevation) * settings.unitWeightOfWater;
}

}  // namespace

int OpenSoilPoint(SoilPoint& point, const double N[8], long element, int index, const SoilSettings* held) {
    if (!OpenSoilPointEntries(point, element, index, held)) return 0;
    SoilNode nodes[8] = {};
    double elevation[8] = {};
    if (!ReadPointNodes(point, nodes, elevation)) return 0;
    InterpolateNodes(point, N, nodes, elevation);
    return 1;
}

int OpenElementSoilPoint(SoilPoint& point, const double N[8], long element, int index,
                         const SoilSettings* settings, ElementPointShare& share) {
    // The element number is the only key. Nodes and settings read for the first point serve all
    // later ones, and the settings argument is then ignored, so start a new share whenever nodal
    // values or settings change.
    if (!share.opened || share.entries.element != element) {
        share = ElementPointShare{};
        if (!OpenSoilPointEntries(point, element, index, settings) ||
            !ReadPointNodes(point, share.nodes, share.nodeElevation))
            return 0;
        // Copied before interpolation: otherwise the temperatures of this point would be added to
        // those of the next.
        share.entries = point;
        share.opened = true;
    } else {
        point = share.entries;
        // The copy carries the index of the point that filled the share, so index and sequence are
        // set anew and checked again. The region checks covered the whole element and need no
        // repeat.
        point.point = index;
        point.sequence = point.waterOffset + index;
        if (index < 0 || index >= point.record.pointCount ||
            point.sequence >= static_cast<long>(point.tables->previousLogConductivity.Count())) {
            ShowStringMessage(point.model->MessageOwner(), kGaussTablesNotReadyMessage);
            return 0;
        }
    }
    InterpolateNodes(point, N, share.nodes, share.nodeElevation);
    // Set last, because both branches overwrite the whole point. The share must live as long as
    // the point uses it.
    point.share = &share;
    return 1;
}

int LoadPointWaterContent(SoilPoint& point) {
    // One buffer per thread, so that threads loading functions at the same time do not write into
    // the same vector.
    thread_local std::vector<SolverCurvePoint> cache;
    if (point.waterContentLoaded) return 1;
    point.hasWaterContent = false;
    const int number = point.material.waterContentFunction;
    if (number <= 0) {
        // A material without a function is no error here; callers that need one test
        // hasWaterContent and show their own message.
        point.waterContentLoaded = true;
        return 1;
    }
    if (!point.model->ReadWaterContentFunction(number, point.waterContent, cache)) {
        ShowFormattedMessage(point.model->MessageOwner(), kSoilMissingFunctionMessage, point.record.material,
                             "volumetric water content", number);
        // The loaded flag stays false, so a later call tries to read again.
        return 0;
    }
    point.hasWaterContent = true;
    point.waterContentLoaded = true;
    return 1;
}

namespace {

// theta at p of a point with a water-content function, remembered in the point; keyed by p's bits, so
// that only the very same pressure finds it.
double RememberedWaterContent(const SoilPoint& point, double p) {
    // Comparing bits keeps 0.0 and -0.0 apart, which == would treat as equal.
    const auto bits = std::bit_cast<std::uint64_t>(p);
    for (int i = 0; i < point.rememberedContents; ++i)
        if (std::bit_cast<std::uint64_t>(point.rememberedPressure[i]) == bits)
            return point.rememberedContent[i];
    double theta = 0.0;
    EvaluateWaterContent(point.waterContent, point.Settings().maximumSuction, p, p, WaterContentChoice::First,
                         theta);
    // Once the store is full, further pressures are evaluated each time and nothing is replaced.
    // The point is written to although it is const, so threads must not share one.
    if (point.rememberedContents < SoilPoint::kRememberedContents) {
        point.rememberedPressure[point.rememberedContents] = p;
        point.rememberedContent[point.rememberedContents++] = theta;
    }
    return theta;
}

}  // namespace

double PointWaterContent(const SoilPoint& point, double p1, double p2, WaterContentChoice choice) {
    if (!point.hasWaterContent) return 0.0;
    // The choice is reduced to a single pressure first, so different choices that arrive at the
    // same pressure share one remembered value.
    return RememberedWaterContent(point, ChooseEvaluationPressure(p1, p2, choice));
}

double PointWaterContentSlope(const SoilPoint& point, double p1, double p2, WaterContentChoice choice) {
    if (!point.hasWaterContent) return 0.0;
    double slope = 0.0;
    // The slope routine gets its contents through the callback, so they are looked up in and added
    // to the same store that PointWaterContent uses.
    EvaluateWaterContentSlopeWith(
        point.waterContent, point.Settings().maximumSuction, p1, p2, choice,
        [&point](double p) { return RememberedWaterContent(point, p); }, slope);
    return slope;
}
