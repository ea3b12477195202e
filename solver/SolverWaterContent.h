#pragma once
// The water content of a water-content function of the store, and its slope, at a pore-water pressure:
// the curve machinery of curves/WaterContent.h on the store's function and the model's maximum suction.

#include "curves/WaterContent.h"
#include "solver/SolverRecords.h"

// The view of a water-content function that the curve machinery evaluates.
WaterContentFunctionView<SolverCurvePoint> SolverWaterContentView(const SolverFunction& function);

// theta of water-content function `number` (from 1) at the pressure `choice` selects of p1 and p2. 1, or 0
// after a message when the function is not in the model.
[[nodiscard]] int EvaluateWaterContent(int number, double p1, double p2, WaterContentChoice choice,
                                       double& theta);
// d theta / d p of the same, at least 1e-15. 1, or 0 after a message when the function is not there.
[[nodiscard]] int EvaluateWaterContentSlope(int number, double p1, double p2, WaterContentChoice choice,
                                            double& slope);
