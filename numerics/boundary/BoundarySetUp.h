#pragma once
// The boundary conditions of a step: for every node with equations, whether its pore-water head and its
// temperature are prescribed or free, with the prescribed value or the nodal flux the assembly then loads
// (HydraulicStepValue, ThermalStepValue). The steady-state driver calls both once, the transient driver at
// the start of each step's iterations, the hydraulic set-up first: the thermal one overrides the water
// condition of climate nodes and of the nodes that take up water for vegetation.

// 1, or 0 after a message (the run then ends).
[[nodiscard]] int SetUpHydraulicBoundaries();
[[nodiscard]] int SetUpThermalBoundaries();

// The prescribed head H at elevation E of water with concentration c, corrected for the density of the
// solution: E + (H - E) (1 + (relative density - 1) / reference concentration x c).
double DensityCorrectedHead(double head, double elevation, double concentration);
