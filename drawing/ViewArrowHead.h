#pragma once
// Drawing straight into the view window while a tool runs, outside the view's painting: the arrowhead
// that the flux-section tool shows at each clicked point.

#include <functional>

#include "platform/core/DeviceContext.h"

// The device context of the view window in view coordinates (page units with the scroll origin), for
// drawing at once; the view installs it. Without one (headless runs) nothing is drawn.
void InstallViewDrawingContext(std::function<pellora::DeviceContext*()> source);

// One arrowhead from (x1, y1) to its tip at (x2, y2), view coordinates, in blue (pen and fill) on an
// opaque background, drawn with the copy raster operation; the context's settings are put back.
void DrawArrowHeadInView(int x1, int y1, int x2, int y2);
