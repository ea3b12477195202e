#pragma once
// The solve of WaterHeatSystem that every driver's iteration uses: the direct solve, or the iterative
// solve the CONVERGE section chose, reporting in the run dialog when it used all its iterations.

#include "numerics/equations/DenseVector.h"

// Solves and copies the solution into `solution`. False after a message.
bool SolveWaterHeatSystem(CDenseVector<double>& solution);
