#pragma once
// The steps of the definition view's rubber band that the mouse handlers and the tools share: follow
// the pointer, erase, and let the mouse go.

#include "drawing/RubberBand.h"

// One step of ViewRubberBand in the view (nothing without a view).
void DrawViewRubberBand(int pen, RubberBandShape shape, bool final = false);
// The end moves to `to` and the figure follows it; with `final` it is drawn solid there.
void FollowRubberBand(int pen, RubberBandShape shape, PagePoint to, bool final = false);
// The end goes back to the anchor and the figure is drawn once more, which erases it.
void EraseRubberBand(int pen, RubberBandShape shape);
// The sketch arc's feedback after its second point: the pointer line, the line to the first end and
// the circle through it.
void EraseArcFeedback();
// Lets the mouse go and clears MouseCaptured.
void ReleaseViewCapture();
