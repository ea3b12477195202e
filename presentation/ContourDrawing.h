#pragma once
// Drawing what the contour computation stored: the shading as filled polygons without outline, the
// contour lines of the loaded step with the labels the label tool switched on, and the per-step
// iso-lines with step-number labels; the same content as DXF entities; and the rotated box a label
// occupies, which the label tool hit-tests.
//
// A label's angle n (tenths of a degree, -900 .. 899) is -atan2 of its segment on the page, so that
// the text never reads upside down; the label box is the text's box turned by -n / 10 degrees, along
// the segment. This platform's escapement turns text counter-clockwise on a page whose y grows
// upwards, so the text is drawn with the escapement -n to lie along its segment and in its box.

#include <cstdint>
#include <string>

#include "drawing/DxfWriter.h"
#include "platform/core/DeviceContext.h"
#include "results/ContourLists.h"

using pellora::DeviceContext;
using pellora::PagePoint;
using pellora::PageRect;

// The label angle of a segment from p1 to p2 on the page.
int LabelTextAngle(PagePoint p1, PagePoint p2);

// The label text of a contour level ("  %1.5g  ") and of a step ("  %d  ", negative steps as 0).
std::string ContourLevelLabelText(double value);
std::string StepLabelText(std::int32_t stepNumber);

// The value of level `index`'s label: the start value, each next one the previous plus the increment
// written with "%1.5g" and read back (10 to that power for a logarithmic quantity); with more than one
// chosen step, the step number of step `index` (at least 0).
double ContourLabelValue(int index);

// The four corners of the label of segment `segment` of level `level` of `list` (page coordinates as
// `scroll` says), measured with the label font in `measuring`: the box of the unrotated text centred
// on the segment's mid-point, turned by -n / 10 degrees. False when the entry does not exist.
struct ContourLabelBox {
    PagePoint corners[4];
};
bool ContourLabelCorners(DeviceContext& measuring, const ContourLineList& list, int level, int segment,
                         double value, int scroll, ContourLabelBox& box);

// The device rectangle to repaint round that label: the corners' box widened by half the label font's
// height, in the device units of `view` (a context of the view), top above bottom.
pellora::PageRect ContourLabelRect(DeviceContext& view, const ContourLineList& list, int level, int segment,
                                   double value);

// Small page geometry: dx, dy to an angle in degrees (0 .. 360) and a radius, and back; a point turned
// about a centre by `degrees`, cut to whole units.
void PageToPolar(double dx, double dy, double& degrees, double& radius);
void PolarToPage(double degrees, double radius, double& dx, double& dy);
PagePoint RotatePagePoint(PagePoint centre, double degrees, PagePoint point);

// The contour-label font at the current zoom, its width set from `measuring` so that it keeps its
// natural proportions.
pellora::LogFont ContourLabelFont(DeviceContext& measuring);

// Fills every shading polygon with its interval's colour, without outline (no clip test).
void DrawContourShading(DeviceContext& dc, int scroll);

// Draws the contour lines (ShowContourLines) with their labels and the per-step iso-lines (ShowIsoline)
// with theirs; segments whose widened box misses `clip` are skipped. `isolinePixels` is the width of a
// single step's iso-line in device pixels.
void DrawContourLines(DeviceContext& dc, DeviceContext& measuring, const PageRect& clip, int scroll,
                      bool monochrome, int isolinePixels);

// Draws the labels of the labelled segments of one level.
void DrawContourLabels(DeviceContext& dc, DeviceContext& measuring, const pellora::RecordTable<ContourSegment>& level,
                       const std::string& text, int scroll);

// The shading as SOLID entities, the contour lines and iso-lines as LINE entities and their labels as
// TEXT entities of height `textHeight` (model units).
void WriteContourShadingDxf(DxfOutput* out);
void WriteContourLinesDxf(DxfOutput* out, double textHeight);
void WriteContourLabelsDxf(DxfOutput* out, const pellora::RecordTable<ContourSegment>& level,
                           const std::string& text, double textHeight);
