#pragma once
// Writing the current text (CurrentTextSettings) onto the results page as one of the program's own
// sketch texts: a plain text takes a copy of the current text, a project label a copy of its generator;
// both take the current flag, size and font with its angle. The new text takes the first free slot of
// the text table before the table grows.

#include "drawing/DynText.h"

// Results of PlaceSketchText besides the index of the placed text.
constexpr int kNothingToPlace = -1;  // no current text and no generator: nothing is placed
constexpr int kNoRoomForText = -2;   // the table or the text's copy cannot be had: nothing is placed

// Places the text at the model point (snapped by the caller when snapping is on) and marks the
// settings modified. `object`: the generator of a project label, copied into the text; none for the
// current plain text. Returns the index of the placed text, kNothingToPlace or kNoRoomForText (the
// caller shows "Not enough memory available.").
int PlaceSketchText(double x, double y, const CDynText* object);
