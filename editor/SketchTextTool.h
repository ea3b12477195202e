#pragma once
// The definition program's sketch-text and sketch-line tools without a window: the template of the
// next text (reset with the model), the style of new lines, the line tool's clicks, placing the
// template at a click, and storing an edited template back into a picked text. Each finished edit
// marks the model modified and records one undo point.

#include <functional>

#include "drawing/SketchObjects.h"
#include "drawing/SketchTextEditing.h"
#include "drawing/SketchTextTemplate.h"
#include "drawing/SketchTools.h"

SketchTextTemplate& TheSketchTextTemplate();
SketchLineStyle& TheSketchLineStyle();
SketchToolClicks& TheSketchToolClicks();

// The template of a new model: 12 points, an empty plain text.
void ResetSketchTextTemplate();

// Places the template (with `object`, a copy of that generated text) at the model point in the page
// settings' sketch-text font, then marks the model modified and records an undo point. Returns the
// index of the placed text, kNothingToPlace (an empty template text without an object: nothing
// changes) or kNoRoomForText (nothing placed; the caller shows "Not enough memory available.").
int PlaceDefineSketchText(double x, double y, const CDynText* object);

// Results of ModifyDefineSketchText.
enum class ModifyTextResult { NoText, Modified, NoRoom };

// Modify Text on the own text at `index`: the template takes the text's font, size, kind and
// generator (and, for a plain text, its text; a project label is edited through its own generator and
// the template comes back afterwards), `runDialog` lets the user edit the template, and the text takes
// the template's text, flag, font and size. The model is marked modified and an undo point recorded.
// NoText when `index` is no numbered text of the table, also after the dialog (the table was read
// again meanwhile: nothing is changed); NoRoom when a copy of the text could not be had (the record
// is as it was; the caller shows "Not enough memory available.").
ModifyTextResult ModifyDefineSketchText(int index, const std::function<void()>& runDialog);

// One click of the Sketch Lines tool at the (snapped) model point: the first point, or a line from the
// previous point in the current style. 1; 0 when the line found no room (the caller shows the memory
// message). A line added marks the model modified and records an undo point.
int SketchLineToolClick(double x, double y);

// One click of the Sketch Circles (centre, then a point on the circle) or Sketch Arcs tool (centre, first
// end, then the direction of the second end) at the pointer (`rawX`, `rawY`; snapped `x`, `y`). 1; 0
// when the shape found no room (the caller shows the memory message). A shape added marks the model
// modified and records an undo point.
int SketchCircleToolClick(double rawX, double rawY, double x, double y);
int SketchArcToolClick(double rawX, double rawY, double x, double y);

// The project label that the Sketch Text tool's "Project ID" tab offers while no label is being
// edited: made on first use with every item, so that its choice carries from one opening to the next.
CDynTextProjID& TheSketchProjectLabel();
