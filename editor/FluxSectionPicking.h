#pragma once
// The outline of a flux section and the pick of its segments, for the Modify Objects tool: the box a
// selection frame is tested against and redrawn over, and the segment under a click.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "drawing/SketchDrawing.h"
#include "platform/core/DeviceContext.h"

// The box of both ends of every segment of flux section `section` (1-based record number), in model
// units; an empty box (all 0) for a number outside the table.
ModelBox FluxSectionWorldRect(std::size_t section);
// The same box in view coordinates (y upwards: top is the larger y), grown by 25 page units on every
// side, so that the dashed line and its arrows lie inside.
pellora::PageRect FluxSectionPageRect(std::size_t section);

// The flux-section segment nearest to the point whose perpendicular foot lies on it, when that foot is
// within 20 page units: 1, with the 0-based section and segment and the point moved onto the foot. 0
// when none is near; -1 when the model has no flux sections. The indices are -1 unless 1 is returned.
int FindFluxSectionAt(double& x, double& y, int& section, int& segment);
