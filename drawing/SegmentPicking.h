#pragma once
// Picking the page's axes by their texts and lines, and the marks that show them selected. Only the
// program's own axes (owner byte 0) are picked; the segments taken are the visible ones of owner key 1
// with at least one item, from the newest to the oldest.

#include "platform/core/DeviceContext.h"

// The id of the first axes segment with an item under the model point: a line whose box, widened by
// 10 page units (exclusive), holds it, or a text whose box as drawn holds it (edges included); texts
// are measured in `measuring`. -1 when none, when there are no segments or when the axes are the other
// program's.
int FindSegmentTextAt(double x, double y, pellora::DeviceContext& measuring);

// Draws, with `dc`'s current pen, brush and raster operation, a rectangle of half sizes a + 2 and
// b + 2 (view coordinates) around the reference point of every item of the axes segments: a line's
// lower-left corner, a horizontal text's point, a turned text's far corner. Drawing it twice in XOR
// removes it. Nothing for the other program's axes.
void DrawSegmentTextHighlight(pellora::DeviceContext& dc, pellora::DeviceContext& measuring, int a, int b);
