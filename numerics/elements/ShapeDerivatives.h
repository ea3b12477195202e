#pragma once
// Local derivatives of the shape functions of shapes/ShapeFunctions.h, with the same node list and
// presence rules.

// D[0][k - 1] = dNk/dr and D[1][k - 1] = dNk/ds at (r, s); absent slots get 0, and so does the
// s row of a line element.
void ComputeShapeDerivatives(double D[2][8], double r, double s, const int nodes[8]);
