#pragma once
// Snapping a model point to the grid of the page: to the nearest multiple of each spacing, when
// snapping is on; a spacing of 0 or less leaves that coordinate as it is.

#include "drawing/PageSettings.h"

void SnapPointToGrid(const GridSettings& grid, double x, double y, double& snappedX, double& snappedY);
