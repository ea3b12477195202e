#pragma once
// The commands of the flux sections, the initial water table and the initial conditions: Draw and
// KeyIn Flux Sections, Draw and KeyIn Initial Water Table, and Draw Initial Conditions.

// Runs command `id` when it is one of these; false otherwise.
bool RunInitialFluxCommand(int id);
