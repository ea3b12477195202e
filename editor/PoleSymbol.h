#pragma once
// The symbol of the infinite elements' pole as the pointer and the selection meet it: a square of
// PoleMarkRadius (drawing/PoleMark.h) view units on each side of the pole's view point. Every form
// is false (and leaves its output alone) while the model has no pole.

#include "drawing/SketchDrawing.h"
#include "platform/core/DeviceContext.h"

bool PoleExists();
// The square in view coordinates, top above bottom.
bool GetPoleDeviceRect(pellora::PageRect& rect);
// The square's corners taken back to model units, ordered.
bool GetPoleWorldRect(ModelBox& box);
// When (x, y), model units, lies in the square's model rectangle (its edges included): the pointer
// moves onto the pole, (x, y) becomes the pole's point and the result is true.
bool SnapCursorToPole(double& x, double& y);
