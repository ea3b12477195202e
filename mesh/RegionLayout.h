#pragma once
// The nodes and elements of one region mesh before they enter the model's tables: points by local
// node number and elements whose corners name those numbers. The patterns build a layout; the
// generator checks it, adds its sides and secondary nodes and appends it to the tables.

#include <cstdint>
#include <vector>

struct LayoutPoint {
    float x;
    float y;
};

// Corners by local node number (1-based); a triangle has 0 in corners[3].
struct LayoutElement {
    std::int32_t corners[4];
};

struct RegionLayout {
    std::vector<LayoutPoint> nodes;  // local number k at index k - 1
    std::vector<LayoutElement> elements;
};

// The point at fraction t(i) of the way from p to q for node i of a side of n elements, so that the
// element lengths along the side form an arithmetic progression whose last-to-first ratio is `ratio`
// (in single precision, as the sides of every pattern are placed).
LayoutPoint GradedSidePoint(LayoutPoint p, LayoutPoint q, int i, int n, float ratio);

// The intersection of the line through p1, p2 with the line through p3, p4. Coordinates and slopes
// are rounded to six significant digits first, so that a node an interior line meets comes out the
// same however the region was given. False when the lines are parallel (or both vertical); the
// caller shows the message.
bool IntersectLines(LayoutPoint p1, LayoutPoint p2, LayoutPoint p3, LayoutPoint p4, LayoutPoint& at);
