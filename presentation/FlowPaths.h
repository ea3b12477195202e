#pragma once
// Flow paths: the track of a water particle through the mesh along the velocity field of the loaded
// step, traced from a start point downstream and then upstream until it leaves the mesh or stops, and
// kept as straight pieces in travel order (upstream end first) in the results model. The velocity at a
// point is interpolated from the nodal total velocities with the element's shape functions; each step
// moves an eighth of the element's size, and a step that crosses a side goes on just inside the
// neighbour.

#include <vector>

#include "drawing/DxfWriter.h"
#include "platform/core/DeviceContext.h"

// A point of a trace: its travel time (negative upstream of the start), position and element.
struct FlowPathPoint {
    double time;
    double x, y;
    int element;  // 1-based, 0 none
};

// The points of one trace, owned by the caller that traces.
using FlowPathPoints = std::vector<FlowPathPoint>;

// Traces a path from the model point and stores it (into record `retrace` when it is 0 or more, else
// into the first free record or a new one). 1 when a path was stored; 0 when the start lies in no
// usable element, a step found no flow (after "Either the flow path encounters a no-flow boundary or
// ..."), or the path has fewer than two points. With the flow-path tool in use, a path that stopped
// at a no-flow boundary or got stuck is stored and the same message shown.
int TraceFlowPath(double x, double y, int retrace = -1);
// The same, leaving the trace's points in `points` in time order, from its upstream end to its
// downstream end (empty when a step found no flow).
int TraceFlowPath(FlowPathPoints& points, double x, double y, int retrace = -1);

// The velocity at the model point in element `element` (1-based): 0 when the point has no natural
// coordinates there or the element does not exist.
int ElementVelocityAt(int element, double x, double y, double& vx, double& vy);

// The usable element (material active and not hidden, not infinite unless shown) that contains the
// point, searched outward from `from` (a 0-based index); 0 when the element found is not usable or
// none contains the point.
int FindUsableElementAt(double x, double y, long from);

// The path and segment nearest to the model point within 20 page units: 1 with the foot in (x, y);
// 0 when none is near; -1 when no path is stored.
int FindNearestFlowPathSegment(double& x, double& y, int& path, int& segment);

// Frees record `path` (0-based); trailing free records are dropped. 1; 0 for no such path.
int DeleteFlowPath(int path);

// Removes every path all of whose segments lie within the box of the two model points (borders
// included). The number of paths removed.
int RemoveFlowPathsInRectangle(double x1, double y1, double x2, double y2);

// After the settings file was read: its start points become the records to trace (inactive ones free).
void LoadFlowPathStarts();
// After a problem was opened: traces every record from its start point into itself; a record whose
// start lies in no element becomes free, one that traces nothing else (a hidden material, a step without
// flow) keeps its start point with no segments.
void TraceAllFlowPaths();
// After the element regions changed: hides every stored segment, then traces every path again into its
// own record (a path that no longer traces keeps its start point and its hidden segments).
void RetraceFlowPaths();

// Draws the visible segments of every path (ShowFlowPaths) with the dark-green pen (black on a
// monochrome device); segments whose box misses `clip` are skipped.
void DrawFlowPaths(pellora::DeviceContext& dc, const pellora::PageRect& clip, int scroll, bool monochrome);

// The same segments as DXF LINE entities in dark green, in model units; nothing while ShowFlowPaths
// is off.
void WriteFlowPathsDxf(DxfOutput* out);
