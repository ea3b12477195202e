#pragma once
// The climate surface balance of one climate node for the current step of a transient analysis: the
// day's precipitation on the slope of the ground, split into rain and snow; snow on the ground, when
// there is any, through the snow pack, whose base temperature becomes the surface temperature; otherwise
// the bare surface's evaporation from the net radiation and the air, limited by how dry the soil surface
// is and by the plants that take it over; and the water that runs on from upslope.

class CRootSearchLog;

// What the balance gives the boundary set-up.
struct ClimateSurfaceResult {
    int climateIndex;           // the node's climate record, from 0
    int day;                    // the climate day of the step, from 1
    double surfaceTemperature;  // in the model's temperature unit
    double unitFlux;            // net water flux into the ground, model length per model time unit
};

// Computes the balance of node `node` (index from 0) for the current step: writes the step's values and
// adds them to the interval sums of its climate record. Failed temperature searches of the snow pack go to
// `log` (none when null). 1, or 0 after a message when a view is missing, the node has no climate record,
// the step is not in the model or its day is not in the climate data set.
[[nodiscard]] int ComputeClimateSurface(int node, ClimateSurfaceResult& result, CRootSearchLog* log);

// The share of the precipitation that lands on a sloping surface per unit of its length: the cosine of
// the slope between the neighbours of the node at (x, y) among the surface points `xs`, `ys` (the node
// itself may be among them): the nearest point on each side in x, or the node and the only side that has
// one. A surface of one point, or points only straight above or below the node, is flat.
double PrecipitationSlopeFactor(double x, double y, const double* xs, const double* ys, int count);
