#pragma once
// Plan-view generation: the z of every node and the thickness of every element from the planes
// through three points, each given with x, y, z and a thickness.

#include <array>

// Points 1 to 3 in turn: x, y, z, thickness. Kept while the program runs (a new model keeps them).
using PlanViewPointValues = std::array<float, 12>;
PlanViewPointValues& PlanViewPoints();

constexpr int kPlanViewPointsInvalidMessage = 1253;  // "Values entered for points are invalid."

// Which value the plane carries: node z (kind 1) or element thickness (kind 2).
enum PlanViewKind : int { kPlanViewZ = 1, kPlanViewThickness = 2 };

// True when the three points' (x, y) span a triangle: twice its area is at least the smaller
// coincidence tolerance, and not 0.
bool PlanViewPointsSpanTriangle(const PlanViewPointValues& points);

// Sets node z (kind 1, every used node at its x, y) or element thickness (kind 2, every used element
// at its centroid) from the plane through the three points, extrapolated outside their triangle. 1;
// 0 with nothing changed when the points do not span a triangle.
int ComputePlanViewValues(int kind, const PlanViewPointValues& points);

// Both kinds, then the model marked modified and an undo point recorded. 1; 0 after "Values entered
// for points are invalid." with the model as it was.
int GeneratePlanView(const PlanViewPointValues& points);
