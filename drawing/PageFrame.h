#pragma once
// Preparing a view's paint: the page in view coordinates with its scroll bars and outline, and the
// grid points drawn over the model. The paint of both drawing programs runs DrawPageFrame, then draws
// its picture into the paint area, then DrawGridPoints.

#include "drawing/PageScrolling.h"
#include "drawing/PageSettings.h"
#include "platform/core/DeviceContext.h"

struct PageScrollBars {
    ScrollRangeMap vertical;
    ScrollRangeMap horizontal;
    bool verticalEnabled = false;
    bool horizontalEnabled = false;
};

// Sets `dc` to view coordinates (window origin (0, client height - page height), transparent
// background) for a client area of `clientWidth` by `clientHeight` pixels, stores the client size
// in page units in the mapping, sets the scroll bars, keeps the page centred where it is smaller than
// the client area and held against the window's edge where it is not, and outlines the centred
// sides with a shadow 20 page units thick below and to the right. `paint` is the area to paint in
// device pixels on entry and in view coordinates (left < right, bottom < top in `top`/`bottom` as y
// upwards) on return. Returns 1; 0 when the area to paint is empty.
int DrawPageFrame(pellora::DeviceContext& dc, PageSettings& settings, int clientWidth, int clientHeight,
                  pellora::PageRect& paint, PageScrollBars& bars);

// One black pixel at every grid point inside `paint` (view coordinates) when the grid is shown and
// its spacing is at least 2 mm on the zoomed page; grid lines on the page's left and bottom edge are
// left out. Keeps the y spacing at the x spacing times the vertical over the horizontal scale.
void DrawGridPoints(pellora::DeviceContext& dc, PageSettings& settings, const pellora::PageRect& paint);

// The outline's shadow is this thick and this far off the page, in page units.
constexpr int kPageShadow = 20;
