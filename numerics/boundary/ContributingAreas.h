#pragma once
// The plan-view area each unit-flux node represents: the lumped integral of N^T N over the elements that
// hold such a node. Runs once at the start of a plan-view run.

// Sets ContributingLength of every node: 0, plus the lumped diagonal entries of the elements that hold a
// node of hydraulic type UnitFlux or UnitFluxHeadAtElevation and whose material has a conductivity
// function with points, added to those nodes. 1, or 0 after a message (an element whose Jacobian
// determinant is zero or negative at an integration point, or that cannot be read).
[[nodiscard]] int ComputeNodeContributingAreas();
