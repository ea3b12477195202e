#pragma once
// The mark of the pole of the infinite elements, as both drawing programs show it: a circle filled
// white with a black outline, its quarters from the upward to the leftward radius and from the
// downward to the rightward radius filled black.

#include "platform/core/DeviceContext.h"

// The circle's radius at `zoom`: 25 page units a unit of zoom, within 15 .. 30.
int PoleMarkRadius(float zoom);

// Draws the mark around `centre` (page or view units) with radius `radius`; leaves the black pen and
// brush selected.
void DrawPoleMark(pellora::DeviceContext& dc, pellora::PagePoint centre, int radius);
