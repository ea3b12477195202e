#pragma once
// The gas transfer of a run as the solver drives it: the gas routines' view of the store
// (numerics/gas/GasModel.h), installed beside the store's other views; the check of the materials' gas
// properties when a run starts; the gas edges matched once per run; and the gas solve the drivers call
// after the water and heat of a steady analysis and after every step of a transient one.

// Installs the store's gas view as the gas routines' model, and removes it.
void InstallGasViews();
void RemoveGasViews();

// Whether the data file asks for gas transfer (oxygen or radon).
bool GasTransferIsOn();

// 1 when every material's gas half-life is a number (and, with gas transfer on, not negative); 0 after a
// message naming the first material that fails.
[[nodiscard]] int CheckGasProperties();

// The mid-side nodes of the gas edges, when the run has gas transfer and gas edges. 1, or 0 after a
// message (the run ends before its first step).
[[nodiscard]] int PrepareGasRun();

// The gas solve of the current step. A solve that used up its iterations is kept, reported in the run's
// iteration list and noted in the convergence log, and the run goes on. 1, or 0 when the run must end
// (after the message of what failed).
[[nodiscard]] int RunGasTransfer();
