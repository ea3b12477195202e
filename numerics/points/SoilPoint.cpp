#include "numerics/points/SoilPoint.h"

#include <vector>

#include "numerics/properties/SoilMessages.h"

namespace {

// Whether a table of 5 doubles per point holds the element's region.
bool HoldsRegion(const pellora::RecordTable<double>& table, long offset, int pointCount) {
    return offset >= 0 && GaussEntry(offset, pointCount, kGaussStateBlocks, 0) <= static_cast<long>(table.Count());
}

}  // namespace

int OpenSoilPointEntries(SoilPoint& point, long element, int index, const SoilSettings* settings) {
    point = SoilPoint{};
    CSoilModel* model = CurrentSoilModel();
    if (!model) {
        ShowStringMessage(0, kGaussTablesNotReadyMessage);
        return 0;
    }
    point.model = model;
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
    if (index < 0 || index >= n || e >= t.waterOffsets.Count() || e >= t.heatOffsets.Count() ||
        e >= t.gasOffsets.Count()) {
        ShowStringMessage(owner, kGaussTablesNotReadyMessage);
        return 0;
    }
    point.waterOffset = t.waterOffsets[e];
    point.heatOffset = t.heatOffsets[e];
    point.gasOffset = t.gasOffsets[e];
    point.sequence = point.waterOffset + index;
    if (!HoldsRegion(t.water, point.waterOffset, n) || !HoldsRegion(t.heat, point.heatOffset, n) ||
        !HoldsRegion(t.gas, point.gasOffset, n) ||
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
    y = point.Settings().analysisView == AnalysisView::Plan ? node.z : node.y;
    return true;
}

int OpenSoilPoint(SoilPoint& point, const double N[8], long element, int index, const SoilSettings* held) {
    if (!OpenSoilPointEntries(point, element, index, held)) return 0;
    const SoilSettings& settings = point.Settings();
    double elevation = 0.0, head = 0.0, previousHead = 0.0;
    for (int k = 0; k < 8; ++k) {
        const int number = point.record.nodes[k];
        if (number <= 0) continue;
        SoilNode node{};
        double y = 0.0;
        if (!ReadPointNode(point, element, number, node, y)) return 0;
        elevation += N[k] * y;
        head += N[k] * node.head;
        point.N[k] = N[k];
        point.hasNode[k] = true;
        point.nodeY[k] = node.y;
        point.nodePressure[k] = (node.head - y) * settings.unitWeightOfWater;
        previousHead += N[k] * node.previousHead;
        point.Tc += N[k] * node.temperature;
        point.Tp += N[k] * node.previousTemperature;
    }
    point.yg = elevation;
    point.pc = (head - elevation) * settings.unitWeightOfWater;
    point.pp = (previousHead - elevation) * settings.unitWeightOfWater;
    return 1;
}

int LoadPointWaterContent(SoilPoint& point) {
    thread_local std::vector<SolverCurvePoint> cache;
    if (point.waterContentLoaded) return 1;
    point.hasWaterContent = false;
    const int number = point.material.waterContentFunction;
    if (number <= 0) {
        point.waterContentLoaded = true;
        return 1;
    }
    if (!point.model->ReadWaterContentFunction(number, point.waterContent, cache)) {
        ShowFormattedMessage(point.model->MessageOwner(), kSoilMissingFunctionMessage, point.record.material,
                             "volumetric water content", number);
        return 0;
    }
    point.hasWaterContent = true;
    point.waterContentLoaded = true;
    return 1;
}

double PointWaterContent(const SoilPoint& point, double p1, double p2, WaterContentChoice choice) {
    if (!point.hasWaterContent) return 0.0;
    double theta = 0.0;
    EvaluateWaterContent(point.waterContent, point.Settings().maximumSuction, p1, p2, choice, theta);
    return theta;
}

double PointWaterContentSlope(const SoilPoint& point, double p1, double p2, WaterContentChoice choice) {
    if (!point.hasWaterContent) return 0.0;
    double slope = 0.0;
    EvaluateWaterContentSlope(point.waterContent, point.Settings().maximumSuction, p1, p2, choice, slope);
    return slope;
}
