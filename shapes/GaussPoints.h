#pragma once
// Integration rules of the elements and the node positions used to extrapolate from them.

// One integration point: natural coordinates and the two weight factors. The point's weight is
// wr * ws; callers multiply it by the Jacobian determinant.
struct GaussPoint {
    double r;
    double s;
    double wr;
    double ws;
};

// Every rule fits in a table of this many records.
constexpr int kMaxGaussPoints = 9;

// Writes the records of `rule` from the start of `table` (room for kMaxGaussPoints records):
// 1 and 3 are the triangle rules, 4 the 2 x 2 and 9 the 3 x 3 quadrilateral rules. The quadrilateral
// points follow the node order: corners 1 to 4, then the mid-sides of slots 5 to 8, then the centre.
// Any other rule writes nothing.
void FillGaussPoints(GaussPoint* table, int rule);

// Where node slot i + 1 lies when the integration points of quadrilateral rule 4 or 9 are taken as
// the nodes of a unit element (corners at +-c, mid-sides on the axes at c, for rule 9 also i = 8 at
// the centre). Rules other than 4 and 9, or i outside 0..7 (rule 4) or 0..8 (rule 9), write nothing.
void GaussPointCoordinates(int i, double& r, double& s, int rule);

// The scale c of those positions: the single-precision values of sqrt(3) (rule 4) and sqrt(5/3)
// (rule 9), which the solver and the results program both extrapolate with.
constexpr double kExtrapolationScale4 = 1.7320507764816284;
constexpr double kExtrapolationScale9 = 1.29099440574646;
