#pragma once
// One point of a solver function: x, y and the slope the function preparation fits. After preparation
// the points of a conductivity function hold log10 K as y. The solver's store keeps its functions' points
// in this form and the soil-property routines read them.

struct SolverCurvePoint {
    double x;
    double y;
    double slope;
};
