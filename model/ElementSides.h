#pragma once
// The sides of an element. Corners are slots 1-4 (slot 4 empty for a triangle); side k runs from
// corner k to corner k + 1, the last side back to corner 1, and its mid-side node is slot k + 4.

#include <cstdint>

#include "model/ModelRecords.h"

struct ElementSide {
    std::int32_t first;    // corner k
    std::int32_t second;   // corner k + 1 (cyclically)
    std::int32_t midNode;  // slot k + 4, 0 when none
};

// Number of corners: the filled slots among 1-4 before the first empty one.
inline int ElementCornerCount(const DefineElement& element) {
    int corners = 0;
    while (corners < 4 && element.nodes[corners] != 0) ++corners;
    return corners;
}

// Fills `sides` in side order and returns their number: 4 for a quadrilateral, 3 for a triangle, 1 for
// a two-node element, 0 for an empty slot or fewer than two corners.
inline int GetElementSides(const DefineElement& element, ElementSide sides[4]) {
    if (element.number == 0) return 0;
    int corners = ElementCornerCount(element);
    if (corners < 2) return 0;
    if (corners == 2) {
        sides[0] = {element.nodes[0], element.nodes[1], element.nodes[4]};
        return 1;
    }
    for (int k = 0; k < corners; ++k)
        sides[k] = {element.nodes[k], element.nodes[(k + 1) % corners], element.nodes[4 + k]};
    return corners;
}

// True for a quadrilateral: corner slot 4 is filled.
inline bool IsQuadrilateral(const DefineElement& element) {
    return element.nodes[0] != 0 && element.nodes[1] != 0 && element.nodes[2] != 0 && element.nodes[3] != 0;
}
