#pragma once
// The drawing of the definition program's model: one routine draws the whole page of the model into
// a device context set to page units (0.1 mm, y upwards), for the view's paint, the printer, the
// metafiles and the images alike. Layers, back to front: the pictures behind the objects layer,
// material fills, infinite-element hatching, element outlines and numbers, material boundaries and
// boundary edges, the outlines a mesh tool is building, initial-condition, boundary-condition and node
// symbols with node numbers, sketch objects, flux sections, the initial water table, the sketch axes,
// the pole of the infinite elements, the pictures in front and (view only) the selection marks. The
// view options (ThePageSettings().view) choose the layers; symbol sizes follow the zoom so that they
// stay legible at any scale.
//
// The pass reads the model (Model()) and writes one thing into it: each node's position as drawn
// (DefineNode::pagePosition), which the pickers (ModelPicking.h) and the label rectangles read.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/DeviceContext.h"

struct DefineModelStore;
struct DefineElement;
struct DefineEdge;
enum class HydraulicBoundaryType : std::uint8_t;

// What the tools in use add to the drawing; each tool sets its part while it runs and clears it when
// it ends.
struct ModelDrawingOverlays {
    // The corner nodes picked so far by the Draw Elements tool (node numbers; a number of 0 or less
    // ends the list), joined in red, the side numbered `highlightedRegionSide` (1-based; 0 none) with
    // a pen 4 pixels wide. In the multiple-elements mode the last corner is not joined back.
    std::vector<std::int32_t> pickedCornerNodes;
    int highlightedRegionSide = 0;
    // The ground-surface sides between the Cover Layers tool's picks (edge table rows), drawn in red
    // 4 pixels wide once two points are picked.
    std::size_t coverSurfacePickCount = 0;
    std::vector<std::size_t> coverSurfaceEdges;
    // Draws the selection highlight and frame of Modify Objects (view passes only); `symbolSize` is
    // the pass's symbol size. Not installed: nothing.
    std::function<void(pellora::DeviceContext& dc, int symbolSize)> drawSelectionMarks;
};
ModelDrawingOverlays& TheModelDrawingOverlays();

// Sizes of one pass in page units: the symbol size S and its half H (each axis), the width L of thick
// lines, the width T of the thin black pen, and P, the width in device pixels of thick bands.
struct ModelDrawingSizes {
    int symbolX = 5, symbolY = 5;
    int halfX = 2, halfY = 2;
    int thick = 5;
    int thin = 1;
    int bandPixels = 1;
};

// The sizes at `zoom` on `dc` (S = 7 x zoom within 5 .. 15, H = S / 2, L = 3 S / 4, T = 4 S / 15),
// made whole device pixels (S at least 2, H at least 1, L at least 2) unless `metafile` is set; then
// H is at least 2 and L at least 5 page units. P is measured in `measuring`.
ModelDrawingSizes ComputeModelDrawingSizes(pellora::DeviceContext& dc, pellora::DeviceContext& measuring,
                                           float zoom, bool metafile);

// Draws the model into `dc`. `clip` is the part to draw: view coordinates (the scroll origin applied)
// when `viewFlag` is 1, as the view's painter passes its update rectangle; page coordinates when it is
// 0 (printing, copying, export: DrawModelFunction of drawing/DrawingExport.h). Nodes and elements
// outside `clip` are left out. Nothing is drawn before the model's tables exist. While DrawingToMetafile
// is set, texts are measured in the view's measuring context and the drawing is clipped to `clip`.
void DrawModel(pellora::DeviceContext& dc, const pellora::PageRect& clip, int viewFlag = 1);

// The mark of the infinite elements' pole (drawing/PoleMark.h) at the model's pole, its radius made
// whole pixels of `measuring`; nothing when the model has no pole.
void DrawInfiniteElementSymbols(pellora::DeviceContext& dc, pellora::DeviceContext& measuring, int viewFlag);

// Whether the last pass found each node near enough to the area drawn to draw it, by node index; the
// selection highlight reads it with the positions.
const std::vector<std::uint8_t>& DrawnNodeFlags();

// The leading corners of an element that are numbered nodes of the table; 0 when a listed corner is
// not one. The drawing and the DXF output skip elements with fewer than 3.
int ElementCornerCount(const DefineModelStore& m, const DefineElement& e);

// Whether the side is a far side of the infinite element `element`: from corner 4 to corner 1, or, for
// an element infinite in both directions, from corner 1 to corner 2.
bool IsInfiniteElementSide(const DefineModelStore& m, const DefineEdge& edge, std::int32_t element);

// Whether a hydraulic condition is one of the head kinds, drawn as a red circle.
bool IsHeadBoundaryType(HydraulicBoundaryType type);
