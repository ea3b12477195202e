#pragma once
// The line of the GRID section, which the page file and the results program's settings file hold
// alike: whether the grid is shown, whether points snap to it, and its spacing in model units.

#include <string>

#include "drawing/PageSettings.h"
#include "framework/DataFileLines.h"

// Reads the line into `grid`: DataFileFault::None; BadValue when one of the four values is missing;
// OutOfRange when a spacing is no finite number. A spacing of 0, which would leave nothing to snap to,
// makes both spacings 1. `grid` is left as it was on a fault.
DataFileFault ScanGridLine(const std::string& line, GridSettings& grid);

// The line as the files hold it.
std::string GridLineText(const GridSettings& grid);
