/*
 * Finds the integration points whose interpolated temperature has crossed the phase-change
 * temperature since the previous step, and marks a limited number of them as thawed or frozen. A
 * first pass over the elements only reads and collects candidates; markers are written after it
 * has finished, so a stopped or failed pass leaves them unchanged. Marked points are skipped by
 * later passes, so repeated calls work through the remaining ones, until a call that marks nothing
 * sets the search state to completed.
 */
#include "numerics/properties/PhaseChangeSearch.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include "numerics/points/GaussPointTables.h"
#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/SoilModel.h"
#include "shapes/GaussPoints.h"
#include "shapes/ShapeFunctions.h"
#include "shapes/VectorBasics.h"

namespace {

struct PhaseChangeCandidate {
    double temperature;  // now
    long element;        // index from 0
    int point;           // in the element's rule
};

// Brings the `count` entries that `first` prefers to the front, in that order; of equal entries the one
// found earlier stays in front (a partial selection sort).
template <class Prefer>
void SelectFront(std::vector<PhaseChangeCandidate>& list, std::size_t count, Prefer first) {
    // Only the first count places are put in order: temperatures 1, 3, 2 with the highest
    // preferred and count 1 become 3, 1, 2.
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t q = i + 1; q < list.size(); ++q)
            if (first(list[q], list[i])) std::swap(list[i], list[q]);
}

enum class VisitResult { Done, Stopped, NotReady, NoMemory };

// On a result other than Done the lists may be partly filled and must not be used for marking.
VisitResult CollectCandidates(CSoilModel& model, std::vector<PhaseChangeCandidate>& thawing,
                              std::vector<PhaseChangeCandidate>& freezing) {
    const GaussPointTables& tables = model.GaussTables();
    const double Tf = model.Settings().phaseChangeTemperature;
    const long count = model.ElementCount();
    for (long e = 0; e < count; ++e) {
        if (!model.IsComputing()) return VisitResult::Stopped;
        SoilElement element{};
        SoilMaterial material{};
        // The material index comes from the element, so the element is read first; the count check
        // guards the offset lookup further down.
        if (!model.ReadElement(e, element) || !model.ReadMaterial(element.material, material) ||
            static_cast<std::size_t>(e) >= tables.waterOffsets.Count())
            return VisitResult::NotReady;
        if (material.conductivityFunction <= 0) continue;  // inactive
        // Empty slots keep 0 and so add nothing to the dot products over all 8 slots.
        double now[8] = {}, before[8] = {};
        for (int k = 0; k < 8; ++k) {
            if (element.nodes[k] <= 0) continue;
            SoilNode node{};
            if (!model.ReadNode(element.nodes[k], node)) return VisitResult::NotReady;
            now[k] = node.temperature;
            before[k] = node.previousTemperature;
        }
        GaussPoint rule[kMaxGaussPoints];
        FillGaussPoints(rule, element.pointCount);
        const long offset = tables.waterOffsets[static_cast<std::size_t>(e)];
        for (int j = 0; j < element.pointCount; ++j) {
            const std::size_t seq = static_cast<std::size_t>(offset + j);
            // The marking step reuses this index without a check of its own and relies on this
            // one.
            if (seq >= tables.phaseChangeMarker.Count()) return VisitResult::NotReady;
            if (tables.phaseChangeMarker[seq] != PhaseChangeMarker::None) continue;
            double N[8];
            ComputeShapeFunctions(N, rule[j].r, rule[j].s, element.nodes);
            const double Tnow = DotProduct(N, now, 8);
            const double Tprev = DotProduct(N, before, 8);
            try {
                // Both comparisons are strict: with Tf = 0, a point going from -0.4 to 0.3 is
                // thawing, but one going from 0 to 0.3 is in neither list.
                if (Tnow > Tf && Tprev < Tf) thawing.push_back({Tnow, e, j});
                if (Tnow < Tf && Tprev > Tf) freezing.push_back({Tnow, e, j});
            } catch (const std::exception&) {
                return VisitResult::NoMemory;
            }
        }
    }
    return VisitResult::Done;
}

}  // namespace

int SearchPhaseChange() {
    CSoilModel* model = CurrentSoilModel();
    if (!model) {
        ShowStringMessage(0, kGaussTablesNotReadyMessage);
        return 0;
    }
    const SoilSettings& settings = model->Settings();
    SoilRunState& run = model->RunState();
    std::vector<PhaseChangeCandidate> thawing, freezing;
    // Without ground freezing both lists stay empty and the call goes straight to the completed
    // state.
    if (settings.includeGroundFreezing) {
        switch (CollectCandidates(*model, thawing, freezing)) {
            case VisitResult::Done: break;
            case VisitResult::Stopped: return 0;
            case VisitResult::NotReady: ShowStringMessage(model->MessageOwner(), kGaussTablesNotReadyMessage); return 0;
            case VisitResult::NoMemory: ShowStringMessage(model->MessageOwner(), kSoilOutOfMemoryMessage); return 0;
        }
    }
    // A negative setting cast directly to an unsigned type would become a huge limit, so it is
    // taken as 0.
    const std::size_t limit = settings.gaussRegionsPerIteration > 0
                                  ? static_cast<std::size_t>(settings.gaussRegionsPerIteration)
                                  : 0;
    // The limit holds for each list separately: with a limit of 5, 8 thawing and 3 freezing points
    // give 5 + 3 = 8 marks.
    const std::size_t thawCount = std::min(thawing.size(), limit);
    const std::size_t freezeCount = std::min(freezing.size(), limit);
    // Every thawing candidate lies above the phase-change temperature, so the hottest are those
    // furthest past it; for freezing it is the coldest.
    SelectFront(thawing, thawCount, [](const PhaseChangeCandidate& a, const PhaseChangeCandidate& b) {
        return a.temperature > b.temperature;
    });
    SelectFront(freezing, freezeCount, [](const PhaseChangeCandidate& a, const PhaseChangeCandidate& b) {
        return a.temperature < b.temperature;
    });

    GaussPointTables& tables = model->GaussTables();
    auto mark = [&](const PhaseChangeCandidate& c, PhaseChangeMarker marker) {
        tables.phaseChangeMarker[static_cast<std::size_t>(tables.waterOffsets[static_cast<std::size_t>(c.element)] + c.point)] = marker;
    };
    for (std::size_t i = 0; i < thawCount; ++i) mark(thawing[i], PhaseChangeMarker::Thawed);
    for (std::size_t i = 0; i < freezeCount; ++i) mark(freezing[i], PhaseChangeMarker::Frozen);

    if (thawCount == 0 && freezeCount == 0) {
        run.phaseChangeSearchState = PhaseChangeSearchState::Completed;
        // The flag keeps the message from being repeated by later calls that also find nothing.
        if (!run.phaseChangeReported) {
            run.phaseChangeReported = true;
            if (settings.includeGroundFreezing) model->AppendIterationLine("Phase change search completed.");
        }
    }
    return 1;
}
