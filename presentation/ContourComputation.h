#pragma once
// Contour lines and shading polygons of the contoured quantity. Every contoured element is cut into
// linear sub-triangles through its nodes, its missing mid-side points and (quadrilaterals) its centre;
// each sub-triangle gives straight pieces of the contour levels it spans and the clipped pieces of the
// colour intervals it spans. Everything stays in model coordinates; the drawing walks the lists.
//
// The node values are those ComputeContourRange last stored; levels and values are compared after
// rounding to 6 significant digits, points are interpolated with the unrounded levels.

#include <cstdint>
#include <vector>

#include "results/ContourLists.h"

// Shapes of an element for the subdivision.
enum ContourElementShape : int {
    kPlainQuadrilateral = 0,    // 4 sub-triangles round the centre
    kQuadrilateralWithMids = 1,  // 8 sub-triangles round the centre
    kPlainTriangle = 2,          // itself
    kTriangleWithMids = 3,       // 4 sub-triangles
};

// What one pass over the elements computes: levels k = 0 .. contours - 1 at start + k increment, and
// intervals k = 0 .. intervals - 1 from start + k increment / colours to start + (k + 1) increment /
// colours.
struct ContourPassValues {
    float start = 0.0f;
    std::int32_t contours = 0;
    std::int32_t intervals = 0;
    float increment = 0.0f;
    std::int32_t colours = 1;
};

// One sub-triangle: three corners with their values.
struct ContourTriangle {
    float x[3], y[3], v[3];
};

// The pieces of each level while they are computed (x1, y1, x2, y2 and a label flag of 0).
using WorkingLineList = std::vector<std::vector<ContourSegment>>;

// The number of shading intervals of the settings: (contours - 1) colours, 0 when not positive (or
// beyond what an int32 counts).
std::int32_t ShadingIntervalCount(std::int32_t contours, std::int32_t colours);

// The intervals the shading colours spread over: those of the settings also when the computed list
// stops at the last interval the data reach, else the list's.
int ShadingColourIntervalCount();

// Rebuilds the model's contour lines and shading from its contour settings and view switches. 1 when
// done, also with nothing to compute (a range whose rounded maximum does not exceed its rounded
// minimum, lines and shading off, or no contours); 0 after "Not enough memory available." with both
// lists empty.
int ComputeContours();

// Appends the iso-line of `code` at `level` for the loaded step to the model's per-step iso-lines
// (ComputeContourRange first, which leaves the quantity in the nodes). 1; 0 when the quantity has no
// value or memory ran out (after its message), and then no entry is appended.
int ComputeStepIsoline(std::int32_t code, float level);

// The element pass: lines into `lines` (one array per level) when `wantLines`, shading into `shading`
// (one array per interval) when `wantShading`. Past 2^22 arrays a list stops at the last level or interval
// not above the data maximum. 1; 0 after "Not enough memory available.", with both emptied, also when
// more than that is needed up to there.
int ContourElements(const ContourPassValues& values, bool wantLines, bool wantShading, WorkingLineList& lines,
                    ShadingPolygonList& shading);

// Whether element `index` (from 0) takes part in contouring and in the data range: it has a material,
// the material is active and not hidden, and it is not an infinite element unless those are shown.
int IsElementContoured(long index);
// Whether the material of element `index` (from 0) is inactive (it has no conductivity function).
int IsElementInactive(long index);
int GetElementShape(long index);
int SubTriangleCount(int shape);

// The corners of every sub-triangle of element `index` (from 0), in the order of the subdivision.
std::vector<ContourTriangle> ElementSubTriangles(long index);

// Appends the pieces of each level the triangle spans to `lines`. 1; 0 when memory runs out.
int TriangleIsoSegments(const ContourPassValues& values, const ContourTriangle& triangle, WorkingLineList& lines);
// Appends the clipped piece of each interval the triangle spans to `shading`. 1; 0 when memory runs out.
int TriangleShadingPolygons(const ContourPassValues& values, const ContourTriangle& triangle,
                            ShadingPolygonList& shading);

// The sign of each corner against `level` (-1 below, 0 on, +1 above, by 6 significant digits); 1 when a
// level line can cross the triangle (the signs sum to +1 or -1, or to 0 without being all 0).
int ClassifyTriangleVertices(const ContourTriangle& triangle, float level, int signs[3]);
// The point on a-b where the value is `level` (linear between the two corners).
void InterpolateLevelPoint(float xa, float ya, float va, float xb, float yb, float vb, float level, float& x,
                           float& y);

// Copies the working levels into `target` (emptied first) / after its entries. 1; 0 after "Not enough
// memory available." with the target as it was.
int StoreContourLines(const WorkingLineList& lines, ContourLineList& target);
int AppendContourLines(const WorkingLineList& lines, ContourLineList& target);
int FreeContourLineList(ContourLineList& list);
void FreeShadingPolygons(ShadingPolygonList& list);
