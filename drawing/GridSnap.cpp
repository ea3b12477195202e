#include "drawing/GridSnap.h"

#include <cmath>

void SnapPointToGrid(const GridSettings& grid, double x, double y, double& snappedX, double& snappedY) {
    snappedX = x;
    snappedY = y;
    if (!grid.snap) return;
    if (grid.spacingX > 0.0f) snappedX = std::round(x / grid.spacingX) * grid.spacingX;
    if (grid.spacingY > 0.0f) snappedY = std::round(y / grid.spacingY) * grid.spacingY;
}
