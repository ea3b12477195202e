/*
 * Turns a press and a release into the list of elements to treat, without changing the model.
 * ElementsOfClickOrBox looks up the element under each end: the same element at both ends is a
 * click or a drag within it, anything else makes CornersInside test the elements in use against
 * the box between the two points. The caller supplies beyondClick, because pointer travel is
 * judged in view units while the points here are in model units.
 */
#include "editor/ElementBoxPick.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "editor/ModelPicking.h"
#include "model/ModelStore.h"

namespace {

// Every corner (slots 1-4 up to the first empty one, at least three) is a node inside the box.
bool CornersInside(const DefineElement& e, double xMin, double yMin, double xMax, double yMax) {
    const NodeTable& nodes = Model().nodes;
    int corners = 0;
    for (int slot = 0; slot < 4 && e.nodes[slot] != 0; ++slot, ++corners) {
        const std::int32_t n = e.nodes[slot];
        // Node numbers are 1-based, so number n is record n - 1. The range test has to come before
        // the lookup, and one corner on an unused record (number 0) rules out the whole element.
        if (n < 1 || static_cast<std::size_t>(n) > nodes.Count() || nodes[n - 1].number == 0) return false;
        const DefineNode& node = nodes[n - 1];
        if (node.x < xMin || node.x > xMax || node.y < yMin || node.y > yMax) return false;
    }
    return corners >= 3;
}

}  // namespace

// Each axis is tested by itself and the limit still counts as a click: with a spread of 20, a move
// of (20, 20) is a click and (21, 0) is not.
bool DragWentBeyondClick(int pressX, int pressY, int endX, int endY) {
    return std::abs(endX - pressX) > kElementClickSpread || std::abs(endY - pressY) > kElementClickSpread;
}

std::vector<std::size_t> ElementsOfClickOrBox(double startX, double startY, double endX, double endY,
                                              bool beyondClick, bool& group) {
    std::vector<std::size_t> treated;
    const int p = FindElementAt(startX, startY);
    const int q = FindElementAt(endX, endY);
    // The p < 0 test is needed because two misses can compare equal, and a drag from empty space
    // to empty space must still use the box.
    group = p != q || p < 0;
    if (!group) {
        if (!beyondClick) treated.push_back(static_cast<std::size_t>(p));
        return treated;
    }
    const double xMin = std::min(startX, endX), xMax = std::max(startX, endX);
    const double yMin = std::min(startY, endY), yMax = std::max(startY, endY);
    const ElementTable& elements = Model().elements;
    for (std::size_t i = 0; i < elements.Count(); ++i)
        if (elements[i].number != 0 && CornersInside(elements[i], xMin, yMin, xMax, yMax))
            treated.push_back(i);
    return treated;
}
