#pragma once
// Extrapolation of an element's integration-point values to its node slots, shared by the solver
// (nodal fluxes) and the results program (nodal values of the result files). The caller averages the
// contributions of the elements that share a node.

// The weights that give the value at node slot `slot` (0 to 7) of a quadrilateral with 4 or 9
// integration points as the dot product with the values at points 1 to 8: the shape functions of
// the element whose nodes are the integration points (bilinear for 4 points, 8-node for 9; the centre
// point of 9 takes no part), evaluated where the slot lies in that element's frame. Other point counts
// or slots give eight zeros.
void NodeExtrapolationWeights(int pointCount, int slot, double weights[8]);

// The values at the eight node slots of a triangle (slots 1 to 3 corners, 5 to 7 mid-sides) from its
// 1 or 3 integration-point values. One point gives every slot its value, empty slots too. Three points
// give each slot that holds a node (nodes[k] > 0, at X[k], Y[k]) the plane through the three point
// values; three points on one line (a triangle without area) span no plane and give those slots the
// mean of the three values. Other point counts give zeros.
void ExtrapolateTrianglePointValues(const int nodes[8], const double X[8], const double Y[8], int pointCount,
                                    const double* values, double out[8]);
