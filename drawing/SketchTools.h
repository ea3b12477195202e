#pragma once
// The Sketch Lines, Circles and Arcs tools without a window: what each click does to the tool's click
// counter and points and which line, circle or arc it adds to the sketch objects, and the rubber band
// the view draws between clicks. Both programs' views feed their clicks here in model units.
//
// A line chain adds one line for every click after the first and goes on from its end; a circle takes
// its centre and a point on it; an arc its centre, its first end (which sets the radius) and the
// direction of its second end, counter-clockwise. Lines and circles take the snapped click, an arc the
// snapped centre and first end and the unsnapped direction. A new object takes the first free slot of
// its table (number 0) or a new one at the end, numbered slot + 1, as this program's own.

#include <cstdint>

#include "drawing/SketchObjects.h"

// The thickness and arrowheads that the Sketch Lines tool gives new lines.
struct SketchLineStyle {
    int thickness = 1;  // 1 thin, 2 thick
    std::uint8_t arrowEnd2 = 0;
    std::uint8_t arrowEnd1 = 0;
};

struct SketchPoint {
    double x = 0.0;
    double y = 0.0;
};

// One click on the view: where it was and where it lands on the grid (the same point with snapping off).
struct SketchClick {
    SketchPoint at;
    SketchPoint snapped;
};

// The click counters and points of the three tools; all counters 0 when a tool starts.
struct SketchToolClicks {
    int lineClicks = 0;  // 0 no point yet, 1 after the first, 2 while the chain goes on
    SketchPoint previous, current;
    int circleClicks = 0;  // 0 or 1
    SketchPoint centre;
    int arcClicks = 0;  // 0, 1 or 2
    SketchPoint arcCentre, arcFirst, arcSecond;
};

enum class SketchClickResult {
    PointTaken,   // the point is kept for the next click
    ObjectAdded,  // a line, circle or arc was added
    NoRoom,       // the table could not grow: nothing was added, the counter has moved on
};

// One click of each tool at the click (its own or its snapped point, as above).
SketchClickResult SketchLineClick(SketchToolClicks& tool, const SketchLineStyle& style,
                                  SketchObjects& objects, const SketchClick& click);
SketchClickResult SketchCircleClick(SketchToolClicks& tool, SketchObjects& objects, const SketchClick& click);
SketchClickResult SketchArcClick(SketchToolClicks& tool, SketchObjects& objects, const SketchClick& click);

// The rubber band of a tool between clicks, in model units, for the pointer at `pointer` (snapped for
// lines and circles and for an arc's first end, as the next click would be taken).
struct SketchBand {
    enum Kind { None, Line, Circle, Arc };
    Kind kind = None;
    SketchPoint from;     // Line: its start; Circle and Arc: the centre
    SketchPoint to;       // Line: its end; Circle: a point on it; Arc: its first end
    SketchPoint towards;  // Arc: the direction of its second end
};
enum class SketchTool { Lines, Circles, Arcs };
SketchBand SketchToolBand(const SketchToolClicks& tool, SketchTool kind, const SketchClick& pointer);
