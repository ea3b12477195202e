/*
 * Turns sums gathered over an element's integration points into the water its nodes store during a
 * time step. Each point goes through Add; FinishNodalWaterStorage then joins those sums with the
 * material and the nodal heads, filling either the lumped or the consistent fields and setting the
 * flag that tells which. StoredOverStep, StorageCapacity and StorageLoad branch on that flag, so
 * they need a storage that was finished successfully.
 */
#include "numerics/assembly/NodalWaterStorage.h"

#include <algorithm>

#include "numerics/NumericsConstants.h"
#include "numerics/assembly/ElementIntegration.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/properties/SoilMessages.h"

void LumpedVolumeSums::Add(const double shape[8], double weight) {
    double sum = 0.0;
    for (int k = 0; k < 8; ++k) {
        diagonal[k] += weight * shape[k] * shape[k];
        sum += shape[k];
    }
    // The square of the sum equals the sum of all 64 entries of N N', so total is what the whole
    // matrix holds, off-diagonals included.
    total += weight * sum * sum;
    if (points < kMaxGaussPoints) {
        std::copy(shape, shape + 8, N[points]);
        w[points] = weight;
        ++points;
    }
}

double StoredOverStep(const NodalWaterStorage& s, int k) {
    return s.consistent ? s.water[k] - s.previousWater[k] : s.volume[k] * (s.theta[k] - s.previousTheta[k]);
}

double StorageCapacity(const NodalWaterStorage& s, int r, int c) {
    if (s.consistent) return s.capacity[r][c];
    return r == c ? s.volume[r] * s.slope[r] : 0.0;
}

// At p = p*, Capacity p minus this load gives back StoredOverStep. Lumped, with V = 2, slope 0.1,
// p* = -3, theta 0.30 and previous theta 0.25, the load is 2 (-0.3 - 0.3 + 0.25) = -0.7; the
// capacity term is 0.2 (-3) = -0.6, and the difference 0.1 is 2 (0.30 - 0.25).
double StorageLoad(const NodalWaterStorage& s, int r) {
    if (!s.consistent) return s.volume[r] * (s.slope[r] * s.pressure[r] - s.theta[r] + s.previousTheta[r]);
    double load = s.previousWater[r] - s.water[r];
    for (int c = 0; c < 8; ++c) load += s.capacity[r][c] * s.pressure[c];
    return load;
}

namespace {

// The consistent storage of an element with a mid-side node from its points, given each slot's current
// and previous pressures.
void FillConsistentStorage(const LumpedVolumeSums& sums, const SoilPoint& point, const double pn[8],
                           NodalWaterStorage& s) {
    s.consistent = true;
    for (int g = 0; g < sums.points; ++g) {
        const double* N = sums.N[g];
        double p = 0.0, previous = 0.0;
        for (int k = 0; k < 8; ++k) {
            p += N[k] * s.pressure[k];
            previous += N[k] * pn[k];
        }
        const double theta = PointWaterContent(point, p, p, WaterContentChoice::First);
        const double thetaBefore = PointWaterContent(point, previous, previous, WaterContentChoice::First);
        // The floor applies to the slope alone; both water contents stay as the curve gives them,
        // so a flat stretch still yields a nonzero capacity without altering the stored water.
        const double slope =
            std::max(PointWaterContentSlope(point, p, p, WaterContentChoice::First), kSmallestStorageSlope);
        const double w = sums.w[g];
        for (int i = 0; i < 8; ++i) {
            s.water[i] += w * N[i] * theta;
            s.previousWater[i] += w * N[i] * thetaBefore;
            for (int j = 0; j < 8; ++j) s.capacity[i][j] += w * N[i] * N[j] * slope;
        }
    }
}

}  // namespace

int FinishNodalWaterStorage(long element, const LumpedVolumeSums& sums, const SoilSettings& settings,
                            NodalWaterStorage& s, const ElementPointShare* share) {
    // Clearing first gives empty slots their zeros and selects the lumped form until
    // FillConsistentStorage sets the flag.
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
    bool midSide = false;
    for (int k = 4; k < 8; ++k) midSide = midSide || point.record.nodes[k] > 0;
    double pn[8] = {};
    // The diagonal of sum w N N', scaled to keep the element's volume.
    double trace = 0.0;
    for (double d : sums.diagonal) trace += d;
    // Four diagonals of 1 with a total of 9 give a factor of 2.25, so each slot gets 2.25 and the
    // volumes again add up to 9. A zero trace gives zero volumes instead of a division by zero.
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
        // Pressure is the head above the node's elevation times the unit weight: head 5 at
        // elevation 2 gives 3 unit weights, and a head below the node gives a suction.
        const double p = (node.head - y) * settings.unitWeightOfWater;
        pn[k] = (node.previousHead - y) * settings.unitWeightOfWater;
        s.pressure[k] = p;
        // With a mid-side node only the pressures are collected here, because the water contents
        // are taken at the points instead.
        if (midSide) continue;
        s.volume[k] = sums.diagonal[k] * factor;
        s.theta[k] = PointWaterContent(point, p, p, WaterContentChoice::First);
        s.previousTheta[k] = PointWaterContent(point, pn[k], pn[k], WaterContentChoice::First);
        const double slope = PointWaterContentSlope(point, p, p, WaterContentChoice::First);
        s.slope[k] = slope < kSmallestStorageSlope ? kSmallestStorageSlope : slope;
    }
    // This has to follow the loop: each point interpolates from the pressures of all slots.
    if (midSide) FillConsistentStorage(sums, point, pn, s);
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
