/*
 * Turns quadrilaterals into infinite elements and keeps the model's single pole in step.
 * ApplyInfiniteDirections drives it for a list of elements: SetElementInfinity writes the
 * directions held by InfiniteTemplate, OrientInfiniteElement turns the node slots,
 * AddInfiniteElementSecondaryNodes fills the mid-side slots, and UpdateInfiniteElementPole runs
 * once at the end. The order counts, since the orienting and filling steps refuse an element
 * without a direction. All of them work directly on the process-wide model.
 */
#include "mesh/InfiniteElements.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "model/ElementSides.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"

InfiniteElementsTemplate& InfiniteTemplate() {
    static InfiniteElementsTemplate settings{};
    return settings;
}

InfinityDirection InfinityDirectionFromListIndex(int index) {
    switch (index) {
        case 1:
            return InfinityDirection::Positive;
        case 2:
            return InfinityDirection::Negative;
        default:
            return InfinityDirection::None;
    }
}

namespace {

// Null both past the end of the table and for an empty slot, so callers need a single test.
DefineElement* ElementAt(std::size_t index) {
    ElementTable& elements = Model().elements;
    if (index >= elements.Count() || elements[index].number == 0) return nullptr;
    return &elements[index];
}

const DefineNode* UsedNode(std::int32_t number) {
    const NodeTable& nodes = Model().nodes;
    // The range is tested before the record is read: number n lives at index n - 1, and 0 marks an
    // empty slot.
    if (number < 1 || static_cast<std::size_t>(number) > nodes.Count() || nodes[number - 1].number == 0)
        return nullptr;
    return &nodes[number - 1];
}

bool HasDirection(const DefineElement& e) {
    return e.xInfinity != InfinityDirection::None || e.yInfinity != InfinityDirection::None;
}

}  // namespace

// Finds the side nearest to vertical, takes it or its opposite as the one facing x infinity, or
// one of the two sides between them for y infinity, and turns the slots to bring that side to its
// place. In the square (0,0), (1,0), (1,1), (0,1) with x Positive, side index 1 is steepest, its x
// sum 2 beats 0, and two rotations give (1,1), (0,1), (0,0), (1,0), whose side index 3 runs along
// x = 1.
int OrientInfiniteElement(std::size_t index) {
    DefineElement* e = ElementAt(index);
    if (!e || !IsQuadrilateral(*e) || !HasDirection(*e)) return 0;
    double x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        const DefineNode* node = UsedNode(e->nodes[k]);
        if (!node) return 0;
        x[k] = node->x;
        y[k] = node->y;
    }
    // Side s runs from corner s to corner s + 1 (0-based, cyclic).
    auto next = [](int s) { return (s + 1) % 4; };
    int steep = 0;
    double steepest = -1.0;
    for (int s = 0; s < 4; ++s) {
        double dx = x[next(s)] - x[s];
        double dy = y[next(s)] - y[s];
        // A vertical side counts as the steepest possible without a division by zero. Of equally
        // steep sides the first is kept, because the comparison below is strict.
        double gradient = dx == 0.0 ? DBL_MAX : std::fabs(dy / dx);
        if (gradient > steepest) {
            steepest = gradient;
            steep = s;
        }
    }
    const int opposite = (steep + 2) % 4;
    int facing;
    // Sums of end coordinates compare the side midpoints without halving them. When both
    // directions are set, x alone picks the facing side; on equal sums the opposite side is taken.
    if (e->xInfinity != InfinityDirection::None) {
        const double a = x[steep] + x[next(steep)];
        const double b = x[opposite] + x[next(opposite)];
        const bool positive = e->xInfinity == InfinityDirection::Positive;
        facing = (a > b && positive) || (a < b && !positive) ? steep : opposite;
    } else {
        const int after = next(steep);       // starts at the steep side's end corner
        const int before = (steep + 3) % 4;  // ends at the steep side's start corner
        const double a = y[after] + y[next(after)];
        const double b = y[before] + y[next(before)];
        const bool positive = e->yInfinity == InfinityDirection::Positive;
        facing = (a > b && positive) || (a < b && !positive) ? after : before;
    }
    // One rotation moves every side one place down; the facing side goes to side 4 (index 3), or to
    // side 1 when x and y point in opposite directions.
    const bool opposed =
        (e->xInfinity == InfinityDirection::Positive && e->yInfinity == InfinityDirection::Negative) ||
        (e->xInfinity == InfinityDirection::Negative && e->yInfinity == InfinityDirection::Positive);
    // On the square above with both directions set, this choice makes the two sides facing
    // infinity sides 4 and 1, which meet at corner 1.
    const int target = opposed ? 0 : 3;
    const int rotations = (facing - target + 4) % 4;
    std::rotate(e->nodes, e->nodes + rotations, e->nodes + 4);
    // Mid-side slot 4 + k belongs to the side starting at corner k, so both groups must turn by
    // the same amount.
    std::rotate(e->nodes + 4, e->nodes + 4 + rotations, e->nodes + 8);
    return 1;
}

int AddInfiniteElementSecondaryNodes(std::size_t index) {
    DefineElement* e = ElementAt(index);
    if (!e || !IsQuadrilateral(*e) || !HasDirection(*e)) return 0;
    for (int k = 0; k < 4; ++k) {
        if (e->nodes[4 + k] != 0) continue;
        const DefineNode* a = UsedNode(e->nodes[k]);
        const DefineNode* b = UsedNode(e->nodes[(k + 1) % 4]);
        if (!a || !b) return 0;
        const double mx = (static_cast<double>(a->x) + b->x) / 2.0;
        const double my = (static_cast<double>(a->y) + b->y) / 2.0;
        // Searched for first only to learn whether the node is new; the index from FindOrAddNode
        // alone does not tell.
        long found = FindCoincidentNode(0, static_cast<long>(Model().nodes.Count()), mx, my);
        const bool made = found < 0;  // a node already there keeps the condition it has
        if (made) found = FindOrAddNode(mx, my);
        if (found < 0) return 0;
        // The node table may have moved: take every record afresh.
        e = ElementAt(index);
        NodeTable& nodes = Model().nodes;
        DefineNode& mid = nodes[found];
        e->nodes[4 + k] = mid.number;
        const DefineNode& first = nodes[e->nodes[k] - 1];
        const DefineNode& second = nodes[e->nodes[(k + 1) % 4] - 1];
        // Corners of one type with values 4 and 10 give the new node 7. With different types it
        // keeps what FindOrAddNode gave it.
        if (made && first.hydraulicType == second.hydraulicType) {
            mid.hydraulicType = first.hydraulicType;
            mid.hydraulicFunction = first.hydraulicFunction;
            mid.hydraulicModifier = first.hydraulicModifier;
            mid.review = first.review;
            mid.hydraulicValue = (first.hydraulicValue + second.hydraulicValue) / 2.0f;
        }
    }
    return 1;
}

int SetElementInfinity(std::size_t index) {
    DefineElement* e = ElementAt(index);
    if (!e || !IsQuadrilateral(*e)) return 0;
    const InfiniteElementsTemplate& t = InfiniteTemplate();
    // Written before orienting, because OrientInfiniteElement reads the directions from the
    // element.
    e->xInfinity = InfinityDirectionFromListIndex(t.xIndex);
    e->yInfinity = InfinityDirectionFromListIndex(t.yIndex);
    if (!OrientInfiniteElement(index)) {
        e->xInfinity = InfinityDirection::None;
        e->yInfinity = InfinityDirection::None;
        return 0;
    }
    AddInfiniteElementSecondaryNodes(index);
    return 1;
}

// Here only the sign of poleCount decides: it takes the element count when the pole is placed and
// is not adjusted again until no infinite element is left. Node extents of x 0 to 10 and y 2 to 6
// put the pole at (5, 4).
void UpdateInfiniteElementPole() {
    DefineModelStore& m = Model();
    std::int32_t infinite = 0;
    for (const DefineElement& e : m.elements)
        if (e.number != 0 && HasDirection(e)) ++infinite;
    InfiniteElementPole& pole = m.pole;
    if (infinite >= 1 && pole.poleCount <= 0) {
        double xMin = 1e30, xMax = -1e30, yMin = 1e30, yMax = -1e30;
        for (const DefineNode& node : m.nodes) {
            if (node.number == 0) continue;
            xMin = std::min<double>(xMin, node.x);
            xMax = std::max<double>(xMax, node.x);
            yMin = std::min<double>(yMin, node.y);
            yMax = std::max<double>(yMax, node.y);
        }
        pole.x = static_cast<float>((xMin + xMax) / 2.0);
        pole.y = static_cast<float>((yMin + yMax) / 2.0);
        pole.poleCount = infinite;
        SetModelModified();
    } else if (infinite == 0 && pole.poleCount > 0) {
        pole.poleCount = 0;
        SetModelModified();
    }
}

int ApplyInfiniteDirections(const std::size_t* elements, std::size_t count) {
    const InfiniteElementsTemplate& t = InfiniteTemplate();
    int changed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        DefineElement* e = ElementAt(elements[i]);
        if (!e) continue;
        // One index other than 0 is enough to set directions. With both 0, only elements that had
        // a direction are changed and counted.
        if (t.xIndex != 0 || t.yIndex != 0) {
            if (SetElementInfinity(elements[i])) ++changed;
        } else if (HasDirection(*e)) {
            e->xInfinity = InfinityDirection::None;
            e->yInfinity = InfinityDirection::None;
            ++changed;
        }
    }
    // Done once after the loop, so that the pole is judged on the final set of infinite elements.
    if (changed > 0) {
        UpdateInfiniteElementPole();
        SetModelModified();
    }
    return changed;
}
