// The checks of the elements themselves: every node in use, infinite elements, mid-side nodes and
// their neighbours, orientation and integration order.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "framework/MessageBox.h"
#include "model/ElementSides.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/NodeSearch.h"
#include "model/TableMemory.h"
#include "model/VerifyReport.h"
#include "model/VerifySteps.h"

namespace {

std::string Number(long value) {
    return std::to_string(value);
}

// The mid-side slot of the side between corners `a` and `b` of `element`, or -1 when they are not
// neighbouring corners of it.
int SideSlotBetween(const DefineElement& element, std::int32_t a, std::int32_t b) {
    // Corner k and the next one, wrapping to corner 0, bound the side whose mid-side node is in
    // slot 4 + k. In a triangle corners 2 and 0 give slot 6, in a quadrilateral corners 3 and 0
    // give slot 7.
    int corners = ElementCornerCount(element);
    if (corners < 3) return -1;
    for (int k = 0; k < corners; ++k) {
        std::int32_t first = element.nodes[k];
        std::int32_t second = element.nodes[(k + 1) % corners];
        // Either direction matches, because two elements with the same running direction pass
        // their common side in opposite ways.
        if ((first == a && second == b) || (first == b && second == a)) return 4 + k;
    }
    return -1;
}

// The element that shares the side (c, d) with element `i`, searched in order of distance from i,
// alternating after and before it; -1 when none does.
long FindSideNeighbour(const ElementTable& elements, std::size_t i, std::int32_t c, std::int32_t d,
                       int* slot) {
    // Signed positions let self - distance go below zero, where the range test can reject it.
    const long count = static_cast<long>(elements.Count());
    const long self = static_cast<long>(i);
    for (long distance = 1; distance < count; ++distance) {
        const long candidates[2] = {self + distance, self - distance};
        const bool lastFirst = self == count - 1;
        for (int pick = 0; pick < 2; ++pick) {
            // From row 5 in the middle of a table the order is 6, 4, 7, 3 and so on. A neighbour
            // with a close position is therefore found after few comparisons, while a side without
            // one costs a pass over the whole table.
            long candidate = candidates[lastFirst ? 1 - pick : pick];
            if (candidate < 0 || candidate >= count) continue;
            const DefineElement& other = elements[candidate];
            if (other.number == 0) continue;
            int found = SideSlotBetween(other, c, d);
            // The slot is written only when a neighbour is found, so the caller may read it only
            // after a result of 0 or more.
            if (found >= 0) {
                *slot = found;
                return candidate;
            }
        }
    }
    return -1;
}

// Reverses the corners' running direction: corner 1 stays, the sides' mid-side nodes follow.
void ReverseElement(DefineElement& element) {
    // Corners 0, 1, 2, 3 become 0, 3, 2, 1. The side from 0 to 3 had its mid-side node in slot 7
    // and is now the first side, so that node moves to slot 4, and slots 5 and 6 trade places
    // likewise. In a triangle the side between corners 1 and 2 stays the middle one, so slot 5
    // keeps its node. An empty slot 3 is what marks a triangle.
    std::int32_t* n = element.nodes;
    if (n[3] != 0) {
        std::swap(n[1], n[3]);
        std::swap(n[4], n[7]);
        std::swap(n[5], n[6]);
    } else {
        std::swap(n[1], n[2]);
        std::swap(n[4], n[6]);
    }
}

// The signed area of the triangle of three nodes, positive counter-clockwise.
double SignedArea(const DefineNode& a, const DefineNode& b, const DefineNode& c) {
    // For (0,0), (1,0), (0,1) this gives (1 * 1 + -1 * 0) / 2 = 0.5, and with the last two
    // exchanged it gives -0.5. The casts make the differences run in double, which matters for
    // small triangles far from the origin.
    return ((double(b.x) - a.x) * (double(c.y) - b.y) + (double(c.x) - b.x) * (double(a.y) - b.y)) / 2.0;
}

}  // namespace

// Uses the nodes' workMark as scratch space: cleared first, set for nodes that elements refer to,
// then read to find nodes no element marked. Whatever another step kept in workMark is lost.
int VerifyNodesAttached(VerifyListener* dialog) {
    DefineModelStore& m = Model();
    NodeTable& nodes = m.nodes;
    // A mark left over from earlier work would make an unattached node look used.
    for (std::size_t k = 0; k < nodes.Count(); ++k) nodes[k].workMark = 0;
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        const DefineElement& element = m.elements[e];
        if (element.number == 0) continue;
        for (int slot = 0; slot < kElementNodeSlots; ++slot) {
            std::int32_t node = element.nodes[slot];
            // Node numbers count from 1 and node n is in row n - 1. Numbers outside the table are
            // passed over, since they would index past its ends.
            if (node >= 1 && static_cast<std::size_t>(node) <= nodes.Count()) nodes[node - 1].workMark = 1;
            bool repeated = false;
            // Empty slots hold 0 and may occur several times, so they are not compared. Looking
            // only at earlier slots finds a repeated node at its second place.
            for (int earlier = 0; node != 0 && earlier < slot && !repeated; ++earlier)
                repeated = element.nodes[earlier] == node;
            if (!repeated) continue;
            if (!ReportVerifyError(dialog,
                                   ErrorLine(VerifyText(kStringNodePrefix) + Number(node) +
                                             VerifyText(kStringNodeRepeated) + Number(element.number))))
                return 0;
            break;
        }
    }
    for (std::size_t k = 0; k < nodes.Count(); ++k) {
        if (nodes[k].number == 0 || nodes[k].workMark) continue;
        if (!ReportVerifyError(dialog, ErrorLine(VerifyText(kStringNodePrefix) + Number(nodes[k].number) +
                                                 VerifyText(kStringNodeNotAttached))))
            return 0;
    }
    return 1;
}

// Changes the model as well as checking it: triangles lose their infinity directions, and the
// hooks orient the remaining infinite elements and add their secondary nodes. The edge checks
// follow that and are skipped when there is no findEdge hook.
int VerifyInfiniteElements(VerifyListener* dialog) {
    DefineModelStore& m = Model();
    const ModelLifecycleHooks& hooks = ModelHooks();
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        DefineElement& element = m.elements[e];
        if (element.number == 0) continue;
        if (element.xInfinity == InfinityDirection::None && element.yInfinity == InfinityDirection::None)
            continue;
        const long position = static_cast<long>(e + 1);
        // Without a fourth corner the element is a triangle, which cannot be infinite here.
        // Clearing both directions makes it an ordinary element, and the user gets a note instead
        // of an error.
        if (element.nodes[3] == 0) {
            element.xInfinity = InfinityDirection::None;
            element.yInfinity = InfinityDirection::None;
            if (!ReportVerifyNote(dialog, VerifyText(kStringElementLinePrefix) + Number(position) +
                                              VerifyText(kStringTriangleNotInfinite)))
                return 0;
            continue;
        }
        // Orientation has to come first, because the code below takes the edge between node slots
        // 0 and 3 to be the infinite one.
        if (hooks.orientInfiniteElement) (void)hooks.orientInfiniteElement(e);
        if (hooks.addInfiniteElementSecondaryNodes) (void)hooks.addInfiniteElementSecondaryNodes(e);
        if (!hooks.findEdge) continue;
        // Read again by row after the hooks, so that the edge lookups use the node order they
        // left.
        const DefineElement& oriented = m.elements[e];
        std::size_t row = 0;
        if (!hooks.findEdge(oriented.nodes[0], oriented.nodes[3], &row)) continue;
        const DefineEdge& infiniteEdge = m.edges[row];
        // An element2 of 0 means the edge belongs to one element only. On a shared edge just the
        // lower number reports, so elements 4 and 9 give one error, at 4.
        if (infiniteEdge.element2 != 0 &&
            oriented.number == std::min(infiniteEdge.element1, infiniteEdge.element2)) {
            if (!ReportVerifyError(
                    dialog, ErrorLine(VerifyText(kStringElementPrefix) + Number(infiniteEdge.element1) +
                                      VerifyText(kStringSharesInfiniteEdge) + Number(infiniteEdge.element2))))
                return 0;
            continue;
        }
        const int sides[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};
        // The first side with a water flux condition ends the search, so an element with several
        // such sides adds one error.
        for (const auto& side : sides) {
            if (!hooks.findEdge(oriented.nodes[side[0]], oriented.nodes[side[1]], &row)) continue;
            if (!m.edges[row].hasWaterFlux) continue;
            if (!ReportVerifyError(
                    dialog, ErrorLine(VerifyText(kStringElementPrefix) + Number(m.edges[row].element1) +
                                      VerifyText(kStringInfiniteEdgeCondition))))
                return 0;
            break;
        }
    }
    // Runs once, after the loop has dealt with the elements. A stop returns before it.
    if (hooks.updateInfiniteElementPole) hooks.updateInfiniteElementPole();
    return 1;
}

// Works in three passes whose order matters. Mid-side nodes away from the middle are removed
// first, so that the last pass cannot copy them into a neighbour. The corners are then recorded,
// and the last pass needs them to find a node that is a corner in one element and a mid-side node
// in another.
int VerifySecondaryNodes(VerifyListener* dialog) {
    DefineModelStore& m = Model();
    const NodeTable& nodes = m.nodes;
    ElementTable& elements = m.elements;
    const CoincidenceTolerances tolerance = PageCoincidenceTolerances();
    std::vector<long> cornerOwner;  // by node number: the last element (position) that has it as a corner
    // The memory is taken before any element is changed, so a failure returns 0 with the model
    // untouched. The extra entry lets node numbers from 1 index directly, and 0 means that no
    // element has the node as a corner.
    if (AllocationShouldFail() ||
        !pellora::GrowsWithinMemory([&] { cornerOwner.assign(nodes.Count() + 1, 0); })) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }

    // A mid-side node that is not at the middle of its side does not belong to it.
    for (std::size_t e = 0; e < elements.Count(); ++e) {
        DefineElement& element = elements[e];
        ElementSide sides[4];
        // Unnumbered rows and elements with fewer than three corners get a count of 0 and drop out
        // of the loop below.
        int count =
            element.number != 0 && ElementCornerCount(element) >= 3 ? GetElementSides(element, sides) : 0;
        for (int k = 0; k < count; ++k) {
            if (sides[k].midNode == 0) continue;
            const DefineNode* a = ExistingNode(nodes, sides[k].first);
            const DefineNode* b = ExistingNode(nodes, sides[k].second);
            const DefineNode* mid = ExistingNode(nodes, sides[k].midNode);
            // Without both corners there is no middle to compare with, so the side is left as it
            // is.
            if (!a || !b) continue;
            // Each axis has its own tolerance. For corners at x = 0 and 10 with a tolerance of
            // 0.1, a node at 5.05 stays and one at 5.2 is removed. A number without an existing
            // node is removed too.
            if (mid && std::fabs((double(a->x) + b->x) / 2 - mid->x) <= tolerance.x &&
                std::fabs((double(a->y) + b->y) / 2 - mid->y) <= tolerance.y)
                continue;
            // Side k keeps its mid-side node in slot 4 + k. The note below can still name the node
            // because sides holds its own copy of the number.
            element.nodes[4 + k] = 0;
            if (!ReportVerifyNote(dialog, VerifyText(kStringSecondaryNodePrefix) + Number(sides[k].midNode) +
                                              VerifyText(kStringOffMidpoint) +
                                              Number(static_cast<long>(e + 1)) + VerifyText(kStringRemoving)))
                return 0;
        }
    }

    for (std::size_t e = 0; e < elements.Count(); ++e) {
        const DefineElement& element = elements[e];
        if (element.number == 0) continue;
        int corners = ElementCornerCount(element);
        for (int k = 0; k < corners; ++k) {
            std::int32_t node = element.nodes[k];
            // A later element replaces an earlier one, so an error names only the last element
            // with this corner.
            if (node >= 1 && static_cast<std::size_t>(node) <= nodes.Count())
                cornerOwner[node] = static_cast<long>(e + 1);
        }
    }

    for (std::size_t e = 0; e < elements.Count(); ++e) {
        // The neighbour search can cross the whole table for each side, and a model without
        // findings reports no line that would poll. This test keeps a stop request from waiting
        // until the end.
        if (e % 10 == 0 && PollVerifyStop(dialog)) return 0;
        if (elements[e].number == 0) continue;
        ElementSide sides[4];
        // The sides are read when the element's turn comes, so a mid-side node that an earlier
        // element added to this one is checked here as well.
        int count = ElementCornerCount(elements[e]) >= 3 ? GetElementSides(elements[e], sides) : 0;
        for (int k = 0; k < count; ++k) {
            const std::int32_t mid = sides[k].midNode;
            if (mid == 0) continue;
            int slot = -1;
            long neighbour = elements.Count() > 1
                                 ? FindSideNeighbour(elements, e, sides[k].first, sides[k].second, &slot)
                                 : -1;
            // Both elements on a side must name the same mid-side node. An empty slot in the
            // neighbour is filled, and a different node there is replaced by the one from the
            // current element.
            if (neighbour >= 0 && elements[neighbour].nodes[slot] != mid) {
                elements[neighbour].nodes[slot] = mid;
                if (!ReportVerifyNote(dialog, VerifyText(kStringSecondaryNodePrefix) + Number(mid) +
                                                  VerifyText(kStringNotFoundInElement) +
                                                  Number(neighbour + 1) + VerifyText(kStringAdding)))
                    return 0;
            }
            // Such a conflict is only reported, as an error, and neither element is changed. The
            // range test comes first because mid is used as an index.
            if (static_cast<std::size_t>(mid) <= nodes.Count() && mid > 0 && cornerOwner[mid] != 0) {
                if (!ReportVerifyError(
                        dialog, ErrorLine(VerifyText(kStringElementsPrefix) +
                                          Number(static_cast<long>(e + 1)) + VerifyText(kStringAnd) +
                                          Number(cornerOwner[mid]) + VerifyText(kStringIncompatibleNode) +
                                          Number(mid) + VerifyText(kStringSecondaryAndCorner))))
                    return 0;
            }
        }
    }
    return 1;
}

// Corrects integration order and running direction in place, while an area that is too small is
// reported as an error and left alone.
int VerifyElementAreas(VerifyListener* dialog) {
    DefineModelStore& m = Model();
    const NodeTable& nodes = m.nodes;
    const CoincidenceTolerances tolerance = PageCoincidenceTolerances();
    // Half of the tolerance rectangle: tolerances of 0.1 and 0.2 give 0.01, and a triangle below
    // that counts as having no area.
    const double smallestArea = double(tolerance.x) * tolerance.y / 2.0;
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        DefineElement& element = m.elements[e];
        if (element.number == 0) continue;
        const int corners = ElementCornerCount(element);
        if (corners < 3) continue;
        const long position = static_cast<long>(e + 1);
        const bool quadrilateral = corners == 4;
        const int order = element.integrationOrder;
        bool orderValid = quadrilateral ? (order == 4 || order == 9) : (order == 1 || order == 3);
        if (!orderValid) {
            // An order that does not suit the shape gets a default, so a triangle with order 4
            // changes to 3 and a quadrilateral with order 3 changes to 4.
            element.integrationOrder = quadrilateral ? 4 : 3;
            if (!ReportVerifyNote(dialog, ErrorLine(VerifyText(kStringElementPrefix) + Number(position) +
                                                    VerifyText(kStringInvalidIntegrationOrder))))
                return 0;
        }
        // The triangle of corners 1, 2, 3, and for a quadrilateral then 2, 3, 4.
        for (int first = 0; first + 3 <= corners; ++first) {
            // The corners are looked up anew in each round, because a reversal in the first one
            // exchanges slots 1 and 3. A clockwise square is turned around there, and its second
            // triangle then already has a positive area.
            const DefineNode* a = ExistingNode(nodes, element.nodes[first]);
            const DefineNode* b = ExistingNode(nodes, element.nodes[first + 1]);
            const DefineNode* c = ExistingNode(nodes, element.nodes[first + 2]);
            // With a corner missing no area can be computed, and the element's remaining triangle
            // is skipped.
            if (!a || !b || !c) break;
            double area = SignedArea(*a, *b, *c);
            // The size is tested without the sign and before it, so a clockwise element is not
            // taken for an empty one and a degenerate one is not reversed.
            if (std::fabs(area) < smallestArea) {
                if (!ReportVerifyError(dialog, ErrorLine(VerifyText(kStringElementPrefix) + Number(position) +
                                                         VerifyText(kStringZeroArea))))
                    return 0;
                break;
            }
            if (area < 0) ReverseElement(element);
        }
    }
    return 1;
}
