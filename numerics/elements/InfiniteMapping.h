#pragma once
// Geometry functions of mapped infinite elements. They replace the shape functions for the geometry
// only (the field is still interpolated with the ordinary shape functions) and are used with the
// pole-relative coordinates of GetElementCoordinates. Layouts as for N and D of the shape functions:
// entry k - 1 belongs to slot k, row 0 of dM is d/dr and row 1 d/ds; entries without a function are 0.
// All need r < 1 (and s < 1 for two directions), which every integration point satisfies.

// Infinite along +r: finite side r = -1 (slots 2, 6, 3), generated slots 5 and 7 at r = 0, slots 1, 4
// and 8 at infinity. The functions of slots 2, 3, 5, 6 and 7 sum to 1.
void ComputeInfiniteMappingFunctions1D(double M[8], double r, double s);
void ComputeInfiniteMapping1D(double dM[2][8], double r, double s);

// Infinite along +r and +s: only corner 3 (r = s = -1) is finite, slots 6 and 7 are generated. The
// functions of slots 3, 6 and 7 do not sum to 1: with the pole-relative coordinates they give
// x = 2u / (1 - r), y = 2v / (1 - s) (or the two swapped for opposite directions).
void ComputeInfiniteMappingFunctions2D(double M[8], double r, double s);
void ComputeInfiniteMapping2D(double dM[2][8], double r, double s);
