#pragma once
// The rubber band of the interactive tools of both drawing programs: a figure that follows the pointer
// in exclusive-or feedback, erased by drawing it once more. Each step erases the figure with the
// previous end and draws it with the current end; a final step draws the current figure in the pen's
// own colour, where it stays until the next repaint. Coordinates are view coordinates (page units with
// the scroll origin).

#include "drawing/SelectionFrame.h"
#include "platform/core/DeviceContext.h"

enum class RubberBandShape : int {
    Line = 1,            // anchor to end
    Circle = 2,          // centre at the anchor through the end
    Arc = 3,             // centre at the anchor, radius to the third point, from the previous end's ray
                         // to the current end's ray; never erased by the next step
    Parallelogram = 4,   // anchor, end, third point + end - anchor, third point
    Rectangle = 5,       // the axis-aligned box of the anchor and the end
    SelectionFrame = 6,  // the selection frame, moved or resized by the end's step
};

struct RubberBand {
    PagePoint anchor;
    PagePoint previousEnd;
    PagePoint currentEnd;
    PagePoint thirdPoint;      // the first end of an arc, the third corner of a parallelogram
    SelectionFrameRect frame;  // the selection frame of Modify Objects
    int handle = -1;           // the frame's resize handle being dragged, or -1 to move the frame
    bool visible = false;      // a box is on screen
};

// Anchor, both ends and the third point at `p`.
void StartRubberBand(RubberBand& band, PagePoint p);
// The current end becomes the previous one and `p` the current one.
void MoveRubberBandEnd(RubberBand& band, PagePoint p);

// Draws the figure of `shape` with `end` in the context's pen, brush and raster operation. A figure of
// no size (a line, box or parallelogram to its own anchor, a circle of radius 0) draws nothing.
void DrawRubberBandFigure(pellora::DeviceContext& dc, const RubberBand& band, RubberBandShape shape,
                          PagePoint end);

// One feedback step in pen `pen` (an index of DrawingPens). Without `final` a step whose end has not
// moved draws nothing (for the frame: whose move is less than a device pixel).
void DrawRubberBandShape(pellora::DeviceContext& dc, RubberBand& band, int pen, RubberBandShape shape,
                         bool final);
