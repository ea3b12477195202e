#pragma once
// Velocities and gradients at every integration point from the current nodal heads, pressures and
// temperatures: liquid -(K grad H), hydraulic gradient -grad H, vapour -(Dv grad p + Dt grad T),
// -grad p and -grad T.

#include <cstdint>
#include <vector>

struct PointVelocity {
    std::int32_t element;  // from 1
    std::int32_t point;    // from 1 in the element's rule
    double values[10];     // liquid x, y; hydraulic gradient x, y; vapour x, y; -grad p x, y; -grad T x, y
};

// Fills `points` with one record per integration point of every element in table order; the points of
// an inactive element (no conductivity function) are all zero. An element whose Jacobian is not
// positive at a point is reported like in the element matrices. 1; 0 after a message (the records made
// so far stay).
[[nodiscard]] int ComputeGaussVelocities(std::vector<PointVelocity>& points);
// The same for the elements from index `from` up to (not with) `to` only, in table order: a file written
// a part at a time holds no more than a part of the records.
[[nodiscard]] int ComputeGaussVelocities(std::vector<PointVelocity>& points, long from, long to);
