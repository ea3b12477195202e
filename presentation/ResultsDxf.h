#pragma once
// The results picture as a DXF drawing: the same view switches choose the same layers in the same
// order as on the page, but every coordinate is a model coordinate and every size follows from the
// extents of the drawing. Pictures, hatch patterns, line widths and dashes and selection marks have
// no DXF form and are left out.

#include <functional>

#include "drawing/DxfWriter.h"

// The sizes of the DXF drawing, from its extents box (x minimum, y minimum, x maximum, y maximum).
struct ResultsDxfSizes {
    double nodeText = 0.0, elementText = 0.0, fluxText = 0.0, contourText = 0.0;
    double symbol = 0.0;  // S: half the extent of a node symbol
};
ResultsDxfSizes ComputeResultsDxfSizes(const float box[4]);

// The extents box the DXF header carries: the drawing's, or 0, 0, 1, 1 when nothing is drawn.
void ResultsDxfExtents(float box[4]);

// The layers that other parts of the program write: velocity vectors and flow paths (each tests its
// own view switch). An empty one writes nothing.
struct ResultsDxfHooks {
    std::function<void(DxfOutput* out)> writeVelocityVectors;
    std::function<void(DxfOutput* out)> writeFlowPaths;
};
ResultsDxfHooks& TheResultsDxfHooks();

// Writes the whole drawing: header, the one layer, the entities and the end of file.
void WriteResultsDxf(DxfOutput* out);
