#pragma once
// Drawing the display segments of one owner key into a device context, and writing them as DXF
// entities. Segments are drawn from the highest id down, so a segment with a lower id lies on top.
// Pens, brushes and text colours come from the drawing palette by each segment's pen index; colour
// mode 1 draws in black (dotted where the pen is one of the dotted or dashed ones). Markers of one
// size cover the same pixels wherever they lie. The page's axes (key 1) read from the results
// program are drawn only under the ContourSketchObjects option, and grey while Modify Objects runs.

#include "drawing/DxfWriter.h"
#include "drawing/SegmentStore.h"
#include "platform/core/DeviceContext.h"

// The page's axes, and those of the function graph window.
constexpr int kPageAxesOwnerKey = 1;
constexpr int kGraphAxesOwnerKey = 2;

// Draws every visible segment of `ownerKey` whose box meets `clip` (drawing coordinates); markers
// have the half-size `markerHalfSize` (page units); `scroll` goes to the store's model-to-page
// converter. A colour mode below 2 draws in black only.
void DrawSegments(pellora::DeviceContext& dc, int ownerKey, const SegmentBox& clip, int markerHalfSize,
                  int colourMode, int scroll);

// Makes every marker box of one half-size the same number of device pixels: the first box of a size
// (or the first after `reset`) sets the pixels, later ones are resized to them. The box is
// (left, top, right, bottom) in page units and is changed in place.
void FixMarkerDeviceSize(pellora::DeviceContext& dc, pellora::PageRect& box, int halfSize, bool reset);

// Writes every visible segment of `ownerKey` as DXF entities; markers have the half-size
// `markerHalfSize` in drawing units.
void WriteSegmentsDxf(DxfOutput* out, int ownerKey, double markerHalfSize);

// Grows `box` (x minimum, y minimum, x maximum, y maximum) by the box of every visible segment of
// `ownerKey`. Returns 1 when any segment counted.
int GetSegmentsExtents(int ownerKey, float box[4]);
