/*
 * Brings the stored water content, storage slope and conductivity of the points up to date between
 * solutions. One routine evaluates a single point from its nodes, another reworks the whole mesh
 * from the pressures already stored, and a third calls the first for each point of an active
 * element before it stores conductivity and pressure. Results go into the water table as they are
 * made, so a return of 0 partway leaves the earlier points updated.
 */
#include "numerics/points/GaussWaterState.h"

#include <cmath>

#include "numerics/NumericsConstants.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/points/WaterPointTerms.h"
#include "numerics/properties/DecadePower.h"
#include "numerics/properties/SoilMessages.h"
#include "shapes/GaussPoints.h"
#include "shapes/ShapeFunctions.h"
#include "shapes/VectorBasics.h"

namespace {

// The element count of the installed model, or -1 after a message.
long ElementCountOrMessage() {
    CSoilModel* model = CurrentSoilModel();
    if (!model) {
        ShowStringMessage(0, kGaussTablesNotReadyMessage);
        // Not 0, which is a valid count: a model without elements passes through the loops and
        // succeeds.
        return -1;
    }
    return model->ElementCount();
}

}  // namespace

double EvaluateGaussWaterContent(const double N[8], long element, int index) {
    SoilPoint point;
    if (!OpenSoilPoint(point, N, element, index) || !LoadPointWaterContent(point)) return -1.0;
    if (!point.hasWaterContent) {
        ShowStringMessage(point.model->MessageOwner(), kNoWaterContentFunctionMessage);
        return -1.0;
    }
    // The slope describes storage over the whole step and so uses both pressures, while the
    // content is the state at the step's end.
    double slope = PointWaterContentSlope(point, point.pp, point.pc, WaterContentChoice::Mean);
    double theta = PointWaterContent(point, point.pp, point.pc, WaterContentChoice::Second);
    // The floor also keeps the returned product from being negative, so that a caller can take a
    // negative result as failure.
    if (slope < kSmallestStorageSlope) slope = kSmallestStorageSlope;
    if (theta < 0.0) theta = 0.0;
    point.Water(WaterBlock::WaterContent) = theta;
    point.Water(WaterBlock::StorageSlope) = slope;
    return point.Settings().unitWeightOfWater * slope;
}

int UpdateGaussWaterContent() {
    const long count = ElementCountOrMessage();
    if (count < 0) return 0;
    for (long e = 0; e < count; ++e) {
        SoilPoint point;
        // Opened once per element, since the entries are common to its points; the loop below
        // moves only the index and the sequence number.
        if (!OpenSoilPointEntries(point, e, 0)) return 0;
        const bool active = point.material.conductivityFunction > 0;
        if (active && !LoadPointWaterContent(point)) return 0;
        for (int i = 0; i < point.record.pointCount; ++i) {
            point.point = i;
            point.sequence = point.waterOffset + i;
            double theta = 0.0, slope = 0.0;
            if (active && point.hasWaterContent) {
                const double p = point.Water(WaterBlock::ConductivityPressure);
                // A steady state has no step, so the same pressure is passed twice and the mean is
                // that pressure.
                slope = PointWaterContentSlope(point, p, p, WaterContentChoice::Mean);
                theta = PointWaterContent(point, p, p, WaterContentChoice::Mean);
                const double mv = point.waterContent.compressibility;
                // With m_v = 1e-5 a flat part of the curve (slope 0) gets 1e-5; with m_v = 0 it
                // gets the smallest slope instead.
                if (mv > 0.0) {
                    if (slope < mv) slope = mv;
                } else if (slope < kSmallestStorageSlope) {
                    slope = kSmallestStorageSlope;
                }
                if (theta < 0.0) theta = 0.0;
            }
            // Written for inactive elements too, so that zeros replace whatever an earlier step
            // left there.
            point.Water(WaterBlock::WaterContent) = theta;
            point.Water(WaterBlock::StorageSlope) = slope;
        }
    }
    return 1;
}

int RefreshGaussWaterState() {
    const long count = ElementCountOrMessage();
    if (count < 0) return 0;
    for (long e = 0; e < count; ++e) {
        SoilPoint point;
        if (!OpenSoilPointEntries(point, e, 0)) return 0;
        GaussPoint rule[kMaxGaussPoints];
        FillGaussPoints(rule, point.record.pointCount);
        const bool active = point.material.conductivityFunction > 0;
        for (int i = 0; i < point.record.pointCount; ++i) {
            double p = 0.0, k = 0.0;
            if (active) {
                double N[8];
                ComputeShapeFunctions(N, rule[i].r, rule[i].s, point.record.nodes);
                // One message for the whole mesh: an element without a water-content function stops the run.
                if (EvaluateGaussWaterContent(N, e, i) < 0.0) return 0;
                SoilPoint at;
                if (!OpenSoilPoint(at, N, e, i)) return 0;
                p = at.pc;
                // In plan view suction does not reduce K: a pressure of -30 becomes 0, and that 0
                // is also what block 1 records.
                if (at.Settings().analysisView == AnalysisView::Plan && p < 0.0) p = 0.0;
                // The function yields the base-10 logarithm of K: -6 becomes 1e-6.
                k = TenToThe(EvaluateConductivity(at.record.material, p));
            }
            SoilPoint entry;
            if (!OpenSoilPointEntries(entry, e, i)) return 0;
            entry.Water(WaterBlock::Conductivity) = k;
            entry.Water(WaterBlock::ConductivityPressure) = p;
        }
    }
    return 1;
}
