#pragma once
// Values of the boundary functions (of time, or of the volume through a head-versus-volume boundary) and
// of the modifier functions (of the node's own previous-step state), and the smallest saturated
// conductivity around a node. Each returns 1 and writes its result through the last argument, or returns
// 0 after a message. Node and function numbers count from 1.

// Modifier at the node's previous-step pore-water pressure, (head - elevation) x unit weight of water.
[[nodiscard]] int EvaluateHydraulicModifier(long node, int modifier, double& value);

// Modifier at the node's previous-step temperature.
[[nodiscard]] int EvaluateThermalModifier(long node, int modifier, double& value);

// The hydraulic boundary value (head or flux): at the function's accumulated volume for the
// head-versus-volume types, else at the current time (its remainder by the period for a cyclic function);
// a step function is a staircase.
[[nodiscard]] int EvaluateHydraulicBoundaryFunction(long node, int function, double& value);

// The thermal boundary value at the current time (or its remainder by the period), always a spline. For a
// node whose thermal type is above Thermosyphon it returns 1 and leaves `value` as it was.
[[nodiscard]] int EvaluateThermalBoundaryFunction(long node, int function, double& value);

// A boundary function at the current time (its remainder by the period for a cyclic function): a
// staircase for a step function, else a spline.
[[nodiscard]] int EvaluateBoundaryFunctionAtTime(int function, double& value);

// A modifier function at x.
[[nodiscard]] int EvaluateModifierFunction(int modifier, double x, double& value);

// The smallest saturated conductivity (10 to the conductivity function's log10 K at zero pressure) of the
// active elements that hold the node; 1e30 when no active element holds it. Returns 1.
int GetMinimumSaturatedConductivity(long node, double& value);

// The argument at which a boundary function of time is evaluated: the time, or its remainder by the
// period for a cyclic function with a positive period.
double BoundaryFunctionArgument(double time, int cyclic, double period);
