#pragma once
// Snapping a model point to the grid of the page, when snapping is on: each coordinate goes to the
// nearest whole multiple of its spacing (a tie to the lower one), is kept one step inside the page's
// model rectangle, and is rounded to 6 significant digits. A spacing of 0 or less leaves that
// coordinate as it is; a page without extent (not yet mapped) limits nothing.

#include "drawing/PageSettings.h"

void SnapPointToGrid(const GridSettings& grid, const PageMapping& page, double x, double y, double& snappedX,
                     double& snappedY);
// The same inside the page the program shows (ThePageSettings).
void SnapPointToGrid(const GridSettings& grid, double x, double y, double& snappedX, double& snappedY);
