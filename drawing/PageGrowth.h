#pragma once
// Growing the page to hold what was placed beyond it: a picture placed or scaled past the page's edge
// shifts the page towards it, or enlarges it when the drawing needs the room, so that the page never
// cuts off what it shows. The page never becomes smaller.

#include "drawing/PageSettings.h"

// The page of `settings` made to hold the model rectangle (x1, y1, x2, y2, x1 <= x2, y1 <= y2):
// each side the rectangle passes is moved out by the overflow, and a direction in which only one
// side is passed shifts the page instead of enlarging it; the page then grows to hold `drawing`
// (the drawing extents x1, y1, x2, y2) widened by 4 % of its size on every side. The page size and
// drawing origin change in the paper unit, the mapping is recomputed with the scroll origin kept.
// Returns 1 when the page changed; 0 when the rectangle lies on the page, nothing is drawn (`drawing`
// null) or the grown page cannot be mapped (then nothing changes).
int GrowPageToFit(PageSettings& settings, const float rect[4], const float* drawing);
