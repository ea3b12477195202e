#pragma once
// The geometry of integration points kept for the next evaluation of their element. The elements near a
// front are evaluated again at every iteration, and their points' geometry (a sixth of an evaluation)
// follows from inputs that stay the same all run: the element, its coordinates and thickness, the point
// of the rule. Each kept point is taken again only where those inputs are the same to the bit, so what
// it gives is what the computation would; slots are shared by the elements that map to them, a bounded
// number on every mesh.

#include "numerics/assembly/ElementIntegration.h"

// Point i of the element opened in `e`, as kept: N, B, x, y, detJ and the weight w. False where none is
// kept for those inputs.
[[nodiscard]] bool TakeKeptPointGeometry(const ElementIntegration& e, int i, PointGeometry& g, double& w);

// Keeps point i's geometry and weight for its element's next evaluation on this thread.
void KeepPointGeometry(const ElementIntegration& e, int i, const PointGeometry& g, double w);
