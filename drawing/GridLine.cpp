/*
 * Turns the grid line of the data files into settings and back.
 */
#include "drawing/GridLine.h"

#include <cmath>

#include "framework/FormatLine.h"

DataFileFault ScanGridLine(const std::string& line, GridSettings& grid) {
    // Filled first and copied to the caller's record only at the end, so no fault leaves that half
    // read.
    GridSettings read;
    if (ScanFields(line, "%d %d %f %f", &read.display, &read.snap, &read.spacingX, &read.spacingY) != 4)
        return DataFileFault::BadValue;
    if (!std::isfinite(read.spacingX) || !std::isfinite(read.spacingY)) return DataFileFault::OutOfRange;
    // One zero resets the pair: 0 and 5 become 1 and 1.
    if (read.spacingX == 0.0f || read.spacingY == 0.0f) read.spacingX = read.spacingY = 1.0f;
    grid = read;
    return DataFileFault::None;
}

std::string GridLineText(const GridSettings& grid) {
    return FormatLine("%3d %3d %+12.4e %+12.4e", grid.display, grid.snap, static_cast<double>(grid.spacingX),
                      static_cast<double>(grid.spacingY));
}
