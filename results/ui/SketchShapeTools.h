#pragma once
// The Sketch Lines, Circles and Arcs tools on the results view: their clicks add the program's own
// lines, circles and arcs (drawing/SketchTools), and their rubber band follows the pointer between
// clicks.

#include "results/ContourToolMode.h"

// Fills the tools' click hooks.
void InstallSketchShapeTools();

// Whether the tool is one of the three.
bool IsSketchShapeTool(ContourTool mode);

// The band of the tool in use moved to the pointer (`x`, `y`; snapped `sx`, `sy`); erased when the
// tool has no band at this stage.
void MoveSketchBand(double x, double y, double sx, double sy);
// The band shown is taken off the view.
void EraseSketchBand();
