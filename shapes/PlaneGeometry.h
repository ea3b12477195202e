#pragma once
// Plane geometry of segments and points shared by the solver (flux sections through the mesh) and the
// results program (flow paths and picking).

// Two points closer than this in both x and y are one point; a segment shorter than it in x (or y) is
// vertical (or horizontal).
constexpr double kCoincidenceTolerance = 1e-10;

bool PointsCoincide(double xa, double ya, double xb, double yb);

// The point where the segment (x1, y1)-(x2, y2) meets the segment (x3, y3)-(x4, y4), ends included:
// 1 with the point in x, y, or 0 when they do not meet. Segments that share an end point meet there;
// otherwise parallel segments (both vertical, both horizontal, or of one slope) and a segment that is
// a point never meet.
int IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double& x, double& y);
