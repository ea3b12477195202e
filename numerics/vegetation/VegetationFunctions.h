#pragma once
// The three vegetation functions of a climate node, evaluated for a day or a root-zone node. A climate
// node without vegetation (no installed model, no such node or function) has a leaf area index of 0, no
// root depth and a limiting factor of 1. Functions are checked when a run starts (every vegetated
// climate node names three functions of ascending days or pressures, without negative leaf area index or
// limiting factor), so these routines show no messages.

// How the roots take up water over the root depth: an uptake density that falls linearly from the
// surface to 0 at the root depth, or that is the same at every depth. The root-depth function stores the
// code as a number; any nonzero whole part means rectangular.
enum class RootDistribution : int { Triangular = 0, Rectangular = 1 };

// Leaf area index of climate node `node` (node index from 0) on `day` of the climate data (day 1 the
// first): the function's value x the node's scale in percent / 100, or 0 when that is below 0.1.
double EvaluateLeafAreaIndex(int day, int node);

// Root depth of climate node `node` on `day`: zero or negative (model length below the surface); a
// positive function value gives 0. `distribution` gets the function's distribution.
double EvaluateRootDepth(int node, int day, RootDistribution& distribution);

// Plant moisture limiting factor in [0, 1] of climate node `node` for the water of root-zone node
// `rootNode` (both indexes from 0) at the root-zone node's current pore-water pressure: 1 at zero or
// positive pressure, else the function's value limited to [0, 1]. 0 when the pressure cannot be found.
double EvaluatePlantMoistureLimit(int node, int rootNode);

// The share of the potential evaporation that plants with this leaf area index transpire: all of it
// above 2.7, else 0.7 sqrt(LAI) - 0.21, never below 0.
double TranspirationFraction(double leafAreaIndex);
