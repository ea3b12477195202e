#pragma once
// Shape functions of the elements. An element is given by its node list: eight node numbers in slot
// order, slots 1 to 4 the corners (counter-clockwise) and 5 to 8 the mid-side nodes of sides 1-2, 2-3,
// 3-4 (3-1 for a triangle) and 4-1; a slot is present when its number is above 0. Slot 4 present makes
// a quadrilateral, slot 3 present without slot 4 a triangle (slot 8 ignored), neither a line of slots
// 1, 2 and optional 5 (only r is used).
//
// Natural coordinates: quadrilateral corners 1 (+1, +1), 2 (-1, +1), 3 (-1, -1), 4 (+1, -1) with the
// mid-sides between them; triangle corners 1 (0, 0), 2 (1, 0), 3 (0, 1); line ends 1 at r = +1, 2 at
// r = -1 and 5 at r = 0.

// N[k - 1] = value of the function of slot k at (r, s); absent slots get 0. Each present mid-side
// function takes half of itself from each of its two corners, so the element is the usual serendipity
// element whatever mid-side nodes it has.
void ComputeShapeFunctions(double N[8], double r, double s, const int nodes[8]);
