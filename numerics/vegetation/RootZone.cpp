/*
 * Turns the mesh below a climate node into the root zone's shares of uptake. FindRootColumn
 * filters and sorts the mesh nodes into a column, RootZoneStretches cuts the root depth into
 * touching intervals around those nodes, and ComputeRootUptakeShare integrates the uptake density
 * over one interval. The second step relies on the downward order that the first one gives.
 * Nothing is kept here between calls.
 */
#include "numerics/vegetation/RootZone.h"

#include <algorithm>
#include <cmath>

#include "numerics/boundary/BoundaryMessages.h"
#include "numerics/elements/ElementMesh.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/properties/SoilModel.h"
#include "numerics/vegetation/VegetationMessages.h"

namespace {

struct Candidate {
    int node;
    double y;
    double offset;  // horizontal distance from the climate node's vertical line
};

// Coordinates within this fraction of the model's size count as equal.
constexpr double kRelativeCoordinateTolerance = 1e-9;

}  // namespace

int FindRootColumn(int node, double halfWidth, std::vector<ColumnNode>& column) {
    column.clear();
    const CElementMesh* mesh = CurrentElementMesh();
    const CEquationModel* equations = CurrentEquationModel();
    if (!mesh || !equations) {
        ShowStringMessage(SoilMessageOwner(), kVegetationModelMissingMessage);
        return 0;
    }
    double x0 = 0.0, y0 = 0.0;
    if (!mesh->ReadNodeXY(node + 1L, x0, y0)) {
        ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, node + 1L);
        return 0;
    }
    const int nodes = equations->NodeCount();
    std::vector<Candidate> candidates;
    double scale = std::max({1.0, std::fabs(x0), std::fabs(y0), halfWidth});
    for (int k = 0; k < nodes; ++k) {
        if (k == node || equations->GetEquationStatus(k, EquationField::Water) == EquationStatus::NoEquation)
            continue;
        double x = 0.0, y = 0.0;
        if (!mesh->ReadNodeXY(k + 1L, x, y)) {
            ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, k + 1L);
            return 0;
        }
        scale = std::max({scale, std::fabs(x), std::fabs(y)});
        candidates.push_back({k, y, std::fabs(x - x0)});
    }
    // The tolerance needs the largest coordinate of all candidates, so filtering waits until the
    // loop is done. With coordinates up to 500 it is 5e-7.
    const double tolerance = kRelativeCoordinateTolerance * scale;
    // The negated comparison also drops a NaN elevation, which would break the ordering of the
    // sort below. A negative half-width counts as 0.
    std::erase_if(candidates, [&](const Candidate& c) {
        return !(c.y < y0 - tolerance) || c.offset > std::max(halfWidth, 0.0) + tolerance;
    });
    // Elevations are compared exactly here, because equality within a tolerance is not transitive
    // and so is no valid sort order. The node index settles full ties, which keeps the result
    // repeatable.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.y != b.y) return a.y > b.y;
        if (a.offset != b.offset) return a.offset < b.offset;
        return a.node < b.node;
    });
    // Nodes whose elevations differ by no more than the tolerance stand at one elevation: the one nearest
    // to the line takes the water there.
    for (std::size_t first = 0; first < candidates.size();) {
        // The group is measured from its highest node, so a chain of tiny differences cannot
        // stretch it beyond the tolerance.
        std::size_t best = first, next = first + 1;
        for (; next < candidates.size() && candidates[first].y - candidates[next].y <= tolerance; ++next)
            if (candidates[next].offset < candidates[best].offset) best = next;
        column.push_back({candidates[best].node, candidates[best].y});
        first = next;
    }
    return 1;
}

std::vector<RootZoneNode> RootZoneStretches(double surfaceY, const std::vector<ColumnNode>& column,
                                            double rootLength) {
    std::vector<RootZoneNode> zone;
    std::vector<double> depths;
    for (const ColumnNode& c : column) {
        const double depth = surfaceY - c.y;
        if (depth <= 0.0) continue;
        // The column runs downwards, so no later node can be inside either. A node exactly at the
        // root depth is left out.
        if (!(depth < rootLength)) break;
        // The bottom is provisional: only the last node keeps the full root length.
        zone.push_back({c.node, 0.0, rootLength});
        depths.push_back(depth);
    }
    for (std::size_t k = 1; k < zone.size(); ++k) {
        // Depths 1 and 3 with root length 4 give the stretches 0 to 2 and 2 to 4.
        const double between = 0.5 * (depths[k - 1] + depths[k]);
        zone[k - 1].bottom = between;
        zone[k].top = between;
    }
    return zone;
}

double ComputeRootUptakeShare(double top, double bottom, double potentialTranspiration, double rootLength,
                              RootDistribution distribution) {
    if (!(rootLength > 0.0)) return 0.0;
    const double length = bottom - top;
    if (distribution == RootDistribution::Rectangular) return length * potentialTranspiration / rootLength;
    // The density falls from 2 PT / L at the surface to 0 at the root depth.
    const double integral = length - (bottom * bottom - top * top) / (2.0 * rootLength);
    return 2.0 * potentialTranspiration / rootLength * integral;
}
