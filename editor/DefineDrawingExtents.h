#pragma once
// Whether the model view shows anything, and where what it shows lies in model coordinates. Both follow
// the view options: only a shown category with content counts. Zoom Objects, printing, copying, export
// and the command states ask these.

// 1 when at least one shown category has content, else 0.
int AnythingToDraw();

// The box (x minimum, y minimum, x maximum, y maximum, model units) of everything drawn: the objects
// with a margin of 20 page units at the current zoom, the sketch axes without one. 1 with the box
// filled; 0 with the box untouched when nothing is drawn.
int GetDrawingExtents(float box[4]);
