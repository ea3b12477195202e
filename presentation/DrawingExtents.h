#pragma once
// Whether the results picture shows anything, and where what it shows lies in model coordinates. Both
// follow the view switches: only what is switched on and has data counts. Printing, exporting, the
// zoom commands and the object tools ask these.

// 1 when at least one shown view item has something to draw, else 0.
int HasDrawableContent();

// The box of the drawing (x minimum, y minimum, x maximum, y maximum, model units): everything but
// the axes and the pictures with a margin of 20 page units at the current zoom. 1 with the box filled;
// 0 with the box untouched when nothing counted.
int ComputeDrawingExtents(float box[4]);

struct PictureNode;
// Grows the page to hold a picture just placed or scaled when it reaches past the page, keeping the
// drawing on it; true when the page grew (the caller repaints).
bool GrowPageForPicture(const PictureNode& picture);
