#include "numerics/vegetation/RunoffRouting.h"

#include <algorithm>
#include <cmath>

#include "numerics/boundary/BoundaryMessages.h"
#include "numerics/properties/SoilModel.h"
#include "numerics/vegetation/PondLevel.h"
#include "numerics/vegetation/VegetationConstants.h"
#include "numerics/vegetation/VegetationMessages.h"

namespace {

// The climate nodes first .. last, inclusive.
struct Catchment {
    int first;
    int last;
};

// Cuts the surface at its peaks: a node higher than the one before it and not lower than the one after
// it ends its catchment; the first node of a flat top higher than the node after it starts the next one.
std::vector<Catchment> CutIntoCatchments(const std::vector<RunoffNode>& nodes) {
    std::vector<Catchment> catchments;
    const int count = static_cast<int>(nodes.size());
    int start = 0;
    for (int k = 1; k < count - 1; ++k) {
        const double before = nodes[k - 1].y, here = nodes[k].y, after = nodes[k + 1].y;
        if (here > before && here >= after) {
            catchments.push_back({start, k});
            start = k + 1;
        } else if (here == before && here > after) {
            if (start <= k - 1) catchments.push_back({start, k - 1});
            start = k;
        }
    }
    catchments.push_back({start, count - 1});
    return catchments;
}

// Gives `volume` to the nodes of first .. last under the level (below it, or up to it when `upToLevel`)
// in proportion to their contributing lengths; to the lowest node when they have no length.
void ShareVolume(std::vector<RunoffNode>& nodes, int first, int last, double volume, double level,
                 bool upToLevel) {
    if (!(volume > 0.0)) return;
    auto under = [&](const RunoffNode& n) { return upToLevel ? n.y <= level : n.y < level; };
    double lengths = 0.0;
    for (int k = first; k <= last; ++k)
        if (under(nodes[k])) lengths += std::max(nodes[k].contributingLength, 0.0);
    if (lengths > 0.0) {
        for (int k = first; k <= last; ++k)
            if (under(nodes[k]))
                nodes[k].incomingSurfaceWater +=
                    volume * std::max(nodes[k].contributingLength, 0.0) / lengths;
        return;
    }
    auto lowest = std::min_element(nodes.begin() + first, nodes.begin() + last + 1,
                                   [](const RunoffNode& a, const RunoffNode& b) { return a.y < b.y; });
    lowest->incomingSurfaceWater += volume;
}

}  // namespace

RunoffOutflow RouteRunoffProfile(std::vector<RunoffNode>& nodes, bool imperial) {
    RunoffOutflow outflow;
    const int count = static_cast<int>(nodes.size());
    if (count >= 2) {
        const double toVolume = imperial ? kFeetPerMillimetre : kMetresPerMillimetre;
        std::vector<double> volumes(nodes.size(), 0.0);
        for (std::size_t k = 0; k < nodes.size(); ++k)
            if (nodes[k].stepRunoff > 0.0)
                volumes[k] = nodes[k].stepRunoff * nodes[k].contributingLength * toVolume;

        const bool flat =
            std::all_of(nodes.begin(), nodes.end(), [&](const RunoffNode& n) { return n.y == nodes[0].y; });
        if (flat) {
            double total = 0.0;
            for (double v : volumes) total += v;
            const double span = std::fabs(nodes[count - 1].x - nodes[0].x);
            const double level = nodes[0].y + (span > 0.0 ? total / span : 0.0);
            for (RunoffNode& n : nodes) {
                n.pondingHead = level;
                n.pondLevelSet = true;
            }
            ShareVolume(nodes, 0, count - 1, total, level, true);
        } else {
            std::vector<double> px, py;
            double carried = 0.0;  // spilled over the right rim of the catchment before
            for (const Catchment& c : CutIntoCatchments(nodes)) {
                if (c.first > c.last) continue;
                double volume = carried;
                carried = 0.0;
                for (int k = c.first; k <= c.last; ++k) volume += volumes[static_cast<std::size_t>(k)];
                // The profile runs from the left rim (the node before the catchment, or its first node at
                // the left end of the surface) to the right rim, its last node.
                const int from = std::max(c.first - 1, 0);
                px.clear();
                py.clear();
                for (int k = from; k <= c.last; ++k) {
                    px.push_back(nodes[k].x);
                    py.push_back(nodes[k].y);
                }
                double level = 0.0, spill = 0.0;
                FindPondLevel(px.data(), py.data(), static_cast<int>(px.size()), volume, level, spill);
                for (int k = c.first; k <= c.last; ++k) {
                    nodes[k].pondingHead = level;
                    nodes[k].pondLevelSet = true;
                }
                ShareVolume(nodes, c.first, c.last, volume - spill, level, false);

                const double leftRim = nodes[from].y, rightRim = nodes[c.last].y;
                const double toLeft = leftRim < rightRim ? spill : leftRim > rightRim ? 0.0 : 0.5 * spill;
                const double toRight = spill - toLeft;
                if (c.first == 0)
                    outflow.left += toLeft;
                else
                    nodes[c.first - 1].incomingSurfaceWater += toLeft;
                if (c.last == count - 1)
                    outflow.right += toRight;
                else
                    carried = toRight;
            }
        }
    }
    for (RunoffNode& n : nodes) n.surfaceWater = n.incomingSurfaceWater;
    return outflow;
}

int RouteRunoff() {
    CVegetationModel* model = CurrentVegetationModel();
    const CSoilModel* soil = CurrentSoilModel();
    if (!model || !soil) {
        ShowStringMessage(SoilMessageOwner(), kVegetationModelMissingMessage);
        return 0;
    }
    std::vector<RunoffNode> nodes(static_cast<std::size_t>(std::max(model->RunoffNodeCount(), 0)));
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (!model->ReadRunoffNode(static_cast<int>(k), nodes[k])) {
            ShowStringMessage(SoilMessageOwner(), kVegetationModelMissingMessage);
            return 0;
        }
    }
    RouteRunoffProfile(nodes, soil->Settings().unitSystem == AnalysisUnitSystem::BtuHrftF);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (!model->WriteRunoffNode(static_cast<int>(k), nodes[k])) {
            ShowStringMessage(SoilMessageOwner(), kVegetationModelMissingMessage);
            return 0;
        }
    }
    return 1;
}
