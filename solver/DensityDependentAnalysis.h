#pragma once
// The driver of a transport-coupled (density-dependent) run. The transport partner drives it: it gives
// the first turn, then before every step and after every flow iteration it gets the flow (point
// velocities and water contents, nodal fluxes and heads) and returns nodal concentrations, whose
// buoyancy loads the next iteration (numerics/coupling/DensityBodyForce.h). It asks for iterations of
// the current step through the message block; a step it asks none for is still finished and its
// results written. After the last step it gets the turn once more, so it can finish.

// 1 after the last step; 0 when the partner stopped the run, a wait for it ended (Stop, closing, the
// time limit, blocks that no longer fit), Stop was pressed or a step failed (after its message). The
// calculation thread then releases the partner with SignalTransportStep.
[[nodiscard]] int RunDensityDependentAnalysis();
