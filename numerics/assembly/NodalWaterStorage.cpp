#include "numerics/assembly/NodalWaterStorage.h"

#include "numerics/NumericsConstants.h"
#include "numerics/assembly/ElementIntegration.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/properties/SoilMessages.h"

int ComputeNodalWaterStorage(long element, NodalWaterStorage& s) {
    s = NodalWaterStorage{};
    ElementIntegration e;
    if (!OpenElementIntegration(element, e)) return 0;
    SoilPoint point;
    if (!OpenSoilPointEntries(point, element, 0) || !LoadPointWaterContent(point)) return 0;
    if (!point.hasWaterContent) {
        ShowStringMessage(point.model->MessageOwner(), kNoWaterContentFunctionMessage);
        return 0;
    }

    // The diagonal of sum w N N', scaled to keep the element's volume.
    double diagonal[8] = {}, total = 0.0, trace = 0.0;
    for (int i = 0; i < e.count; ++i) {
        PointGeometry g;
        double w = 0.0;
        if (!OpenIntegrationPoint(e, i, g, w)) return 0;
        double sum = 0.0;
        for (int k = 0; k < 8; ++k) {
            diagonal[k] += w * g.N[k] * g.N[k];
            sum += g.N[k];
        }
        total += w * sum * sum;
    }
    for (double d : diagonal) trace += d;
    const double factor = trace > 0.0 ? total / trace : 0.0;

    const SoilSettings& settings = point.Settings();
    for (int k = 0; k < 8; ++k) {
        const int number = point.record.nodes[k];
        if (number <= 0) continue;
        SoilNode node{};
        double y = 0.0;
        if (!ReadPointNode(point, element, number, node, y)) return 0;
        const double p = (node.head - y) * settings.unitWeightOfWater;
        const double pn = (node.previousHead - y) * settings.unitWeightOfWater;
        s.volume[k] = diagonal[k] * factor;
        s.pressure[k] = p;
        s.theta[k] = PointWaterContent(point, p, p, WaterContentChoice::First);
        s.previousTheta[k] = PointWaterContent(point, pn, pn, WaterContentChoice::First);
        const double slope = PointWaterContentSlope(point, p, p, WaterContentChoice::First);
        s.slope[k] = slope < kSmallestStorageSlope ? kSmallestStorageSlope : slope;
    }
    return 1;
}
