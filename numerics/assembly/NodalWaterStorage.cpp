#include "numerics/assembly/NodalWaterStorage.h"

#include "numerics/NumericsConstants.h"
#include "numerics/assembly/ElementIntegration.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/properties/SoilMessages.h"

void LumpedVolumeSums::Add(const double N[8], double w) {
    double sum = 0.0;
    for (int k = 0; k < 8; ++k) {
        diagonal[k] += w * N[k] * N[k];
        sum += N[k];
    }
    total += w * sum * sum;
}

int FinishNodalWaterStorage(long element, const LumpedVolumeSums& sums, const SoilSettings& settings,
                            NodalWaterStorage& s, const ElementPointShare* share) {
    s = NodalWaterStorage{};
    SoilPoint point;
    // The element's points have read it and its nodes already.
    const bool shared =
        share != nullptr && share->opened && share->entries.element == element && share->entries.point == 0;
    if (shared)
        point = share->entries;
    else if (!OpenSoilPointEntries(point, element, 0, &settings))
        return 0;
    if (!LoadPointWaterContent(point)) return 0;
    if (!point.hasWaterContent) {
        ShowStringMessage(point.model->MessageOwner(), kNoWaterContentFunctionMessage);
        return 0;
    }
    // The diagonal of sum w N N', scaled to keep the element's volume.
    double trace = 0.0;
    for (double d : sums.diagonal) trace += d;
    const double factor = trace > 0.0 ? sums.total / trace : 0.0;

    for (int k = 0; k < 8; ++k) {
        const int number = point.record.nodes[k];
        if (number <= 0) continue;
        SoilNode node{};
        double y = 0.0;
        if (shared) {
            node = share->nodes[k];
            y = share->nodeElevation[k];
        } else if (!ReadPointNode(point, element, number, node, y)) {
            return 0;
        }
        const double p = (node.head - y) * settings.unitWeightOfWater;
        const double pn = (node.previousHead - y) * settings.unitWeightOfWater;
        s.volume[k] = sums.diagonal[k] * factor;
        s.pressure[k] = p;
        s.theta[k] = PointWaterContent(point, p, p, WaterContentChoice::First);
        s.previousTheta[k] = PointWaterContent(point, pn, pn, WaterContentChoice::First);
        const double slope = PointWaterContentSlope(point, p, p, WaterContentChoice::First);
        s.slope[k] = slope < kSmallestStorageSlope ? kSmallestStorageSlope : slope;
    }
    return 1;
}

int ComputeNodalWaterStorage(long element, NodalWaterStorage& s) {
    s = NodalWaterStorage{};
    ElementIntegration e;
    if (!OpenElementIntegration(element, e)) return 0;
    LumpedVolumeSums sums;
    for (int i = 0; i < e.count; ++i) {
        PointGeometry g;
        double w = 0.0;
        if (!OpenIntegrationPoint(e, i, g, w)) return 0;
        sums.Add(g.N, w);
    }
    return FinishNodalWaterStorage(element, sums, *e.settings, s);
}
