#pragma once
// The edits both programs' Modify Objects tools make to the selected sketch objects (lines, texts,
// circles, arcs), the selected placed pictures and the selected axes of the program's own drawing
// (owner byte 0): a move by a distance, a resize from the selection's frame to the dragged frame, and
// deletion. The tools add their own objects and their undo around these.

#include "drawing/SelectionFrame.h"

// The point map of a resize in model units: x' = (1 - sx) fx + sx x + tx, and y' likewise. The side
// of the frame that did not move stays fixed; a frame without width (height) is shifted by the dragged
// side instead of scaled (factor 1, shift t).
struct SelectionScale {
    double sx = 1.0, sy = 1.0;  // factors; negative when a side was dragged past its opposite side
    double tx = 0.0, ty = 0.0;  // shifts of a frame without width or height
    double fx = 0.0, fy = 0.0;  // the fixed point
    bool leftStayed = true;     // which side stayed, for the axes
    bool bottomStayed = true;
    int movedX = 0, movedY = 0;  // view units the moving sides travelled
    double MapX(double x) const { return (1.0 - sx) * fx + sx * x + tx; }
    double MapY(double y) const { return (1.0 - sy) * fy + sy * y + ty; }
};
// The map from `before` (the selection's frame, view coordinates) to `after` (the dragged frame).
SelectionScale SelectionScaleOf(const SelectionFrameRect& before, const SelectionFrameRect& after);

// Moves the selected own sketch objects, pictures and axes by (dx, dy) model units; moved axes are put
// back on whole increments.
void MoveSelectedSketchObjects(double dx, double dy);
// Maps them by `scale`: lines, text anchors and pictures point by point; circles and arcs keep their
// shape with the smaller factor; a text's size follows the vertical factor's size (a mirrored text
// keeps its size and its kind of size); the axes follow the dragged side by its view distance about
// their own side that stayed.
void ScaleSelectedSketchObjects(const SelectionScale& scale);
// Deletes them: pictures leave the list, sketch records become free slots and trailing free slots are
// cut off, selected axes are reset.
void DeleteSelectedSketchObjects();
