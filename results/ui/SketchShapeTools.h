#pragma once
// The Sketch Lines, Circles and Arcs tools on the results view: their clicks add the program's own
// lines, circles and arcs (drawing/SketchTools), and their rubber band follows the pointer between
// clicks.

#include "results/ContourToolMode.h"

// Fills the tools' click and band hooks.
void InstallSketchShapeTools();

// Whether the tool is one of the three.
bool IsSketchShapeTool(ContourTool mode);
