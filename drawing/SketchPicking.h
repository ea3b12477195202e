#pragma once
// Finding the sketch object under a point of the view, and the boxes the selection tools take of
// sketch objects. Only objects of `own` (the program's own objects: owner byte 0) in use (number above
// 0) are found. Distances are measured in view coordinates against the mapping's pick radius; a pick
// that moves the point onto the object gives the moved point back in model units, and the caller
// moves the mouse cursor there when it wants to.

#include <cstddef>

#include "drawing/PageFileModes.h"
#include "drawing/SketchDrawing.h"
#include "platform/core/DeviceContext.h"

// The direction from a to b (page units) in degrees, 0 to below 360; a vertical or zero-length line
// gives 90, or 270 when b lies below a.
double LineAngle(int ax, int ay, int bx, int by);

// The index of the first own text, in table order, whose box as drawn (measured in `measuring` at its
// size and the current zoom, reaching to the left of its point when turned) holds the point, edges
// included; -1 when none does.
int FindSketchTextAt(double x, double y, pellora::DeviceContext& measuring,
                     ObjectOwner own = ObjectOwner::Define);

// The 1-based number of the own line nearest to the point whose perpendicular foot lies on it, when
// that foot is within the pick radius; the point moves onto the foot. -1 when none is near; the
// point is then unchanged.
int FindSketchLineAt(double& x, double& y, ObjectOwner own = ObjectOwner::Define);

// The index of the own circle (arc) picked at the point: first one whose centre lies within the pick
// radius (the nearest; the point moves onto the centre), else the one whose outline passes nearest,
// strictly within the pick radius (the point moves onto the outline). An arc counts only where the
// point's direction from its centre lies on its counter-clockwise sweep from the first end to the
// second (an arc whose ends coincide is a full circle). -1 when none is near.
int FindSketchCircleAt(double& x, double& y, ObjectOwner own = ObjectOwner::Define);
int FindSketchArcAt(double& x, double& y, ObjectOwner own = ObjectOwner::Define);

// The outline of an arc from `a` counter-clockwise to `b` around `c` (view coordinates): the box of its
// ends and centre, grown to the circle's extreme points that the arc passes. The second end is first
// moved onto the circle through the first; when it lands on the first end the arc is a full circle.
pellora::PageRect ArcOutline(pellora::PagePoint c, pellora::PagePoint a, pellora::PagePoint b);

// The square around a circle (centre plus and minus the radius measured in view coordinates) and the
// outline of an arc; in model units, their corners converted back.
pellora::PageRect SketchCirclePageRect(std::size_t circleIndex);
pellora::PageRect SketchArcPageRect(std::size_t arcIndex);
ModelBox SketchCircleWorldRect(std::size_t circleIndex);
ModelBox SketchArcWorldRect(std::size_t arcIndex);
