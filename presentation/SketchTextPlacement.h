#pragma once
// Writing the current text (CurrentTextSettings) onto the results page as one of the program's own
// sketch texts (PlaceTemplateText, drawing/SketchTextEditing.h), with the sketch-text font of the page
// settings; the settings are then marked modified.

#include "drawing/DynText.h"
#include "drawing/SketchTextEditing.h"

// Places the text at the model point (snapped by the caller when snapping is on) and marks the
// settings modified. `object`: the generator of a project label, copied into the text; none for the
// current plain text. Returns the index of the placed text, kNothingToPlace or kNoRoomForText (the
// caller shows "Not enough memory available.").
int PlaceSketchText(double x, double y, const CDynText* object);
