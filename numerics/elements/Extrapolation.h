#pragma once
// Extrapolation of an element's integration-point values to its nodes. The nodal averaging over the
// elements that share a node belongs to the caller, which uses ExtrapolateGaussValues for elements
// with fewer than 4 points and ExtrapolateQuadGaussValues otherwise.

#include "shapes/GaussPoints.h"

// The node positions of quadrilateral rule 4 or 9 in the frame in which the rule's points are the
// nodes of a unit element: 8 records for rule 4, 9 for rule 9 (the centre last), each with r and s as
// GaussPointCoordinates gives them and the rule's weights in single precision. Other rules write
// nothing.
void FillExtrapolationPoints(GaussPoint* table, int rule);

// Element with the 1-based number and 4 or 9 points: out[k - 1] is the value at slot k, for every
// slot with a node, of the bilinear (rule 4) or 8-node (rule 9) element whose nodes are the integration
// points; the centre point of rule 9 takes no part. `values` holds the point values in rule order.
// Other point counts leave out at 0.
void ExtrapolateQuadGaussValues(long elementNumber, const double* values, double out[8]);

// Element with the 1-based number and 1 or 3 points: rule 1 writes the one value into all 8 entries;
// rule 3 evaluates the plane through the three point values at every slot with a node. Other point
// counts leave out at 0.
void ExtrapolateGaussValues(long elementNumber, const double* values, double out[8]);
