#pragma once
// The hydraulic conductivity tensor of an integration point from the scalar K its last evaluation
// recorded (water block 0) and the anisotropy of the element's material.

// K (2 x 2, row order xx, xy, yx, yy) of point `point` (from 0) of the element with the 0-based index.
// 1; 0 after a message when the model, the element, its material or its point cannot be read.
[[nodiscard]] int ComputeConductivityTensor(double K[2][2], long element, int point);
