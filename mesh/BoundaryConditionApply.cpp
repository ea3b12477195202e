/*
 * Picks nodes by line or box and writes a boundary-condition template to the picked nodes or to
 * the element sides between them. Picking sets `workMark` and both apply functions read it, so a
 * pick has to come first. Applying to nodes walks the elements, takes edge conditions off the
 * sides at picked corners and then writes the nodes, leaving the pick in place. Applying to edges
 * stores the fluxes in the edge table, writes the template to the sides' nodes and ends by
 * clearing the pick. Both gather page positions in a TouchedArea for the redraw rectangle.
 */
#include "mesh/BoundaryConditionApply.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

#include "mesh/EdgeTable.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"

namespace {

constexpr std::int32_t kRedrawMargin = 20;  // page units around the touched nodes

// A table row with number 0 is unused, so callers get null for it just as for a number that is not
// found.
DefineNode* UsedNode(std::int32_t number) {
    DefineNode* node = Model().nodes.ByNumber(number);
    return node && node->number != 0 ? node : nullptr;
}

// Accepts null, so the result of UsedNode can be passed straight in.
bool IsSelected(const DefineNode* node) {
    return node && node->workMark != 0;
}

// The two-argument test takes the view from the model, so in plan view this is false for every
// node.
bool CarriesEdgeCondition(const DefineNode* node) {
    return node && IsEdgeBoundaryType(static_cast<int>(node->hydraulicType), static_cast<int>(node->gasType));
}

// Whether the node's hydraulic condition is the mark of a side's flux rather than one of its own: a node
// marked only for a gas flux keeps a head or flux set on it.
bool CarriesHydraulicEdgeMark(const DefineNode& node) {
    return node.hydraulicType == HydraulicBoundaryType::UnitFlux ||
           node.hydraulicType == HydraulicBoundaryType::UnitFluxHeadAtElevation;
}

// A triangle leaves the fourth corner slot 0. Mid-side nodes start at slot 4 for both shapes, so
// side 2 of a triangle has its mid-side node in slot 6.
int CornerCount(const DefineElement& e) {
    return e.nodes[3] == 0 ? 3 : 4;
}

// Does nothing for an empty slot or a side missing from the edge table. Water and gas are cleared
// separately, each when its flag is set, and the edge row itself stays in the table.
void ClearSideConditions(std::int32_t a, std::int32_t b) {
    std::size_t row = 0;
    if (a == 0 || b == 0 || !FindEdge(a, b, &row)) return;
    DefineEdge& edge = Model().edges[row];
    if (edge.hasWaterFlux) {
        edge.waterFlux = 0.0f;
        edge.waterFunction = 0;
        edge.waterModifier = 0;
        edge.hasWaterFlux = 0;
    }
    if (edge.hasGasFlux) {
        edge.gasFlux = 0.0f;
        edge.gasFunction = 0;
        edge.gasModifier = 0;
        edge.hasGasFlux = 0;
    }
}

// The bounds start inverted, so the first node added sets all four, and `left_ <= right_` is false
// as long as none has been added.
class TouchedArea {
public:
    void Add(const DefineNode* node) {
        if (!node) return;
        left_ = std::min(left_, node->pagePosition[0]);
        right_ = std::max(right_, node->pagePosition[0]);
        top_ = std::min(top_, node->pagePosition[1]);
        bottom_ = std::max(bottom_, node->pagePosition[1]);
    }
    // Nodes at page x 100 and 300 give a rectangle from 80 to 320. Without a write the rectangle
    // is all zeros, even if nodes were examined.
    BoundaryApplyResult Result(bool written) const {
        BoundaryApplyResult r{written, 0, 0, 0, 0};
        if (written && left_ <= right_)
            r = {true, left_ - kRedrawMargin, top_ - kRedrawMargin, right_ + kRedrawMargin,
                 bottom_ + kRedrawMargin};
        return r;
    }

private:
    std::int32_t left_ = INT_MAX, top_ = INT_MAX, right_ = INT_MIN, bottom_ = INT_MIN;
};

// The neighbour `corner` of a selected corner node along side `side` of element `e`: a neighbour that
// only carried the mark of the cleared sides loses it, and so does the side's unselected mid-side node.
void ReleaseNeighbour(const DefineElement& e, int corner, int side, TouchedArea& area) {
    DefineNode* neighbour = UsedNode(e.nodes[corner]);
    if (neighbour && (IsSelected(neighbour) || CarriesEdgeCondition(neighbour))) {
        area.Add(neighbour);
        // The caller has already cleared the sides at the selected corner, so a neighbour that
        // still lies on another side with a flux keeps its mark. Selected neighbours are skipped
        // because the template is written to them anyway.
        if (!IsSelected(neighbour) && CarriesHydraulicEdgeMark(*neighbour) &&
            !IsNodeOnBoundaryEdge(neighbour->number))
            ClearHydraulicBoundary(*neighbour);
    }
    // The side's conditions are gone, so its mid-side node keeps no mark of them.
    DefineNode* mid = UsedNode(e.nodes[side + 4]);
    area.Add(mid);
    // No search for other boundary edges is made here, unlike for the corner: a mid-side node
    // belongs to this one side.
    if (mid && !IsSelected(mid) && CarriesHydraulicEdgeMark(*mid)) ClearHydraulicBoundary(*mid);
}

bool HasConductivityFunction(int materialNumber) {
    const MaterialRecord* m = Model().materials.ByNumber(materialNumber);
    return m && m->number != 0 && m->conductivityFunction != 0;
}

}  // namespace

// The category bits add up: 5 (1 + 4) takes code 0 and the negative codes but refuses 99, while 2
// takes 99 as well because it is above 0.
bool PassesNodePickFilter(const DefineNode& node, const NodePickFilter& filter) {
    const std::int32_t code = node.coverLayer;
    if (filter.category == 0) return (filter.showNodes && code >= 0) || filter.coverDetail;
    return ((filter.category & 1) && code == 0) || ((filter.category & 8) && code == SurfaceNodeCode) ||
           ((filter.category & 2) && code > 0) || ((filter.category & 4) && code < 0);
}

long SelectNodesAlongLine(float x1, float y1, float x2, float y2, const NodePickFilter& filter) {
    const CoincidenceTolerances tol = PageCoincidenceTolerances();
    const float minX = std::min(x1, x2) - tol.x, maxX = std::max(x1, x2) + tol.x;
    const float minY = std::min(y1, y2) - tol.y, maxY = std::max(y1, y2) + tol.y;
    // A vertical line has no finite slope, so the grown box alone decides there. For (0, 0) to
    // (10, 5), `s` is 0.5 and `c` is 0; a node at (4, 2.1) is 0.1 off the line and is taken if the
    // y tolerance is at least 0.1.
    const bool vertical = x1 == x2;
    const double s = vertical ? 0.0 : (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
    const double c = y1 - s * x1;
    long taken = 0;
    for (DefineNode& node : Model().nodes) {
        if (node.number == 0) continue;
        // Cleared before any test, so a new pick replaces the old one even on nodes that the
        // filter refuses.
        node.workMark = 0;
        if (!PassesNodePickFilter(node, filter)) continue;
        if (node.x < minX || node.x > maxX || node.y < minY || node.y > maxY) continue;
        if (!vertical && std::fabs(s * node.x + c - node.y) > tol.y) continue;
        node.workMark = 1;
        ++taken;
    }
    return taken;
}

long SelectNodesInBox(float x1, float y1, float x2, float y2, const NodePickFilter& filter,
                      bool surfaceOnly) {
    const float minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const float minY = std::min(y1, y2), maxY = std::max(y1, y2);
    long taken = 0;
    for (DefineNode& node : Model().nodes) {
        if (node.number == 0) continue;
        node.workMark = 0;
        if (!PassesNodePickFilter(node, filter)) continue;
        // Narrows the filter rather than replacing it: category 1 takes code 0, so together with
        // `surfaceOnly` nothing is selected.
        if (surfaceOnly && node.coverLayer != SurfaceNodeCode) continue;
        if (node.x < minX || node.x > maxX || node.y < minY || node.y > maxY) continue;
        node.workMark = 1;
        ++taken;
    }
    return taken;
}

// `index` counts from 0 and node numbers from 1, so index 0 looks for node 1. Mid-side slots are
// not searched, and the empty fourth slot of a triangle cannot match because the number sought is
// at least 1.
bool IsElementCornerNode(long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Model().nodes.Count()) return false;
    for (const DefineElement& e : Model().elements) {
        if (e.number == 0) continue;
        for (int k = 0; k < 4; ++k)
            if (e.nodes[k] == index + 1) return true;
    }
    return false;
}

BoundaryApplyResult ApplyNodeBoundaryConditions(const BoundaryConditionTemplate& bc) {
    TouchedArea area;
    bool written = false;
    for (const DefineElement& e : Model().elements) {
        if (e.number == 0) continue;
        const int corners = CornerCount(e);
        for (int slot = 0; slot < kElementNodeSlots; ++slot) {
            DefineNode* node = UsedNode(e.nodes[slot]);
            if (!IsSelected(node)) continue;
            if (slot < 4) {
                if (slot >= corners) continue;
                // Side k runs from corner k to corner k + 1, wrapping at the end. For corner 0 of
                // a triangle, next is 1 and previous is 2, so its two sides are 0 and 2; hence the
                // side arguments `slot` and `previous` below.
                const int next = (slot + 1) % corners;
                const int previous = (slot + corners - 1) % corners;
                // Both sides are cleared before either neighbour is released, because
                // ReleaseNeighbour judges a neighbour by the edge conditions that are left.
                ClearSideConditions(e.nodes[slot], e.nodes[previous]);
                ClearSideConditions(e.nodes[slot], e.nodes[next]);
                ReleaseNeighbour(e, previous, previous, area);
                ReleaseNeighbour(e, next, slot, area);
            } else {
                const int side = slot - 4;
                if (side >= corners) continue;
                const DefineNode* a = UsedNode(e.nodes[side]);
                const DefineNode* b = UsedNode(e.nodes[(side + 1) % corners]);
                // The mid-side node goes on belonging to a side whose corners keep their edge
                // conditions. If either corner is selected or carries none, the template is
                // written.
                if (a && b && !IsSelected(a) && !IsSelected(b) && CarriesEdgeCondition(a) &&
                    CarriesEdgeCondition(b))
                    continue;
            }
            WriteBoundaryTemplate(*node, bc);
            area.Add(node);
            written = true;
        }
    }
    if (written) SetModelModified();
    return area.Result(written);
}

BoundaryApplyResult ApplyEdgeBoundaryConditions(const BoundaryConditionTemplate& bc) {
    // Holds pointers into the node table, so nothing before the last loop may add or remove nodes.
    std::vector<DefineNode*> selected;
    for (DefineNode& node : Model().nodes)
        if (node.number != 0 && node.workMark != 0) selected.push_back(&node);

    const bool planView = Model().IsPlanView();
    // Gas type 0 is passed so that the hydraulic type alone decides about water; gas has its own
    // test below. In plan view both come out false.
    const bool waterFlux = IsEdgeBoundaryType(static_cast<int>(bc.hydraulicType), 0, planView);
    const bool gasFlux = !planView && bc.gasType == GasBoundaryType::UnitFlux;
    TouchedArea area;
    bool written = false;
    for (const DefineElement& e : Model().elements) {
        if (e.number == 0 || e.material == 0 || !HasConductivityFunction(e.material)) continue;
        const int corners = CornerCount(e);
        for (int j = 0; j < corners; ++j) {
            DefineNode* first = UsedNode(e.nodes[j]);
            DefineNode* second = UsedNode(e.nodes[(j + 1) % corners]);
            std::size_t row = 0;
            if (!IsSelected(first) || !IsSelected(second) || !FindEdge(first->number, second->number, &row))
                continue;
            DefineEdge& edge = Model().edges[row];
            // Values are stored whatever the type; the two flags say whether they count as fluxes.
            // A head template without gas flux sets both flags to 0, which takes an earlier flux
            // off the side.
            edge.waterFlux = bc.hydraulicValue;
            edge.waterFunction = bc.hydraulicFunction;
            edge.waterModifier = bc.hydraulicModifier;
            edge.hasWaterFlux = waterFlux ? 1 : 0;
            edge.gasFlux = bc.gasValue;
            edge.gasFunction = bc.gasFunction;
            edge.gasModifier = bc.gasModifier;
            edge.hasGasFlux = gasFlux ? 1 : 0;
            // A side shared by two elements is handled twice with the same values, so the result
            // does not depend on element order.
            WriteBoundaryTemplate(*first, bc);
            WriteBoundaryTemplate(*second, bc);
            if (DefineNode* mid = UsedNode(e.nodes[j + 4])) WriteBoundaryTemplate(*mid, bc);
            written = true;
        }
    }
    // Every picked node is released and added to the area, including those without a completed
    // side, so the view can redraw them unmarked.
    for (DefineNode* node : selected) {
        node->workMark = 0;
        area.Add(node);
    }
    if (written) SetModelModified();
    return area.Result(written);
}
