#pragma once
// The results picture: one routine draws the whole picture of the open problem into a device context
// (the view's paint, printing, image and picture export), layer by layer under the view switches: the
// contour shading, the elements with their materials, the boundary and material edges, the nodes with
// their boundary-condition symbols and numbers, the sketch objects, the contour lines and per-step
// iso-lines with their labels, the flux sections with theirs, the axes and the pole mark of infinite
// elements. While it draws it stores each node's page position and visible flag and each drawn flux
// label's box (model coordinates) back into the model for the picking tools.
//
// To show a quantity: open the problem (OpenResults), contour the quantity of the loaded step
// (ContourQuantity), build the per-step iso-lines when they are shown (BuildStepIsolines), then draw
// with the context set to page units (0.1 mm, y upwards) at the program's page mapping.

#include <cstdint>

#include "drawing/PageFontSize.h"
#include "platform/core/DeviceContext.h"

// What the tool in use changes in the picture; the view sets it when a tool starts or ends.
struct PictureToolState {
    bool elementInfo = false;          // the element information tool: integration-point regions and marks
    bool nodeSelection = false;        // the graph and node information tools: a frame round each selected node
    std::int32_t graphNodeFilter = 0;  // the node kinds the graph tool offers (bits below); 0: the view switches
};
PictureToolState& ThePictureTools();

// Bits of graphNodeFilter: the nodes of each cover code that pass.
enum GraphNodeFilterBit : std::int32_t {
    kGraphMeshNodes = 1,          // code 0
    kGraphCoverNodes = 2,         // code above 0
    kGraphCoverDetailNodes = 4,   // code below 0
    kGraphSurfaceNodes = 8,       // code 99
    kGraphNoNodes = 256,
};

// Whether a node of `coverCode` gets its mark (or its boundary-condition symbols) under the view
// switches or the graph tool's filter.
bool NodePassesFilter(std::int32_t coverCode, std::int32_t filter, bool showNodes, bool showCoverDetail);

// Draws the picture into `dc`. `clip` is the part of the page to redraw (page units, or view units
// when `screen` is 1, so that the scroll origin applies). Nothing is drawn before the results model
// is allocated; nothing is reported.
void DrawResults(pellora::DeviceContext& dc, const pellora::PageRect& clip, int screen);

// Makes `code` the contoured quantity of the loaded step: stores its node values and data range in
// the contour settings, proposes start, increment and number of contours when `suggest` (keeping the
// colours per interval within what the values can tell apart), and computes the contour lines and
// shading. 1 when contours were computed; 0 when the quantity has nothing to contour (no contoured
// element, no value that is a number, or a single value), after one message that says so and with
// no contours; 0 after "Not enough memory available." when memory ran out.
int ContourQuantity(std::int32_t code, bool suggest);

// The per-step iso-line (IsolineParameter: the water table at pressure 0, or the freeze/thaw line at
// 0 degrees, 32 in Fahrenheit units) of every chosen step, read step by step; the last chosen step is
// loaded again afterwards and the contoured quantity's node values are restored. 1; 0 when a step's
// results cannot be read (after its message).
int BuildStepIsolines();

// The per-step iso-lines as the view needs them: built again (BuildStepIsolines) when ShowIsoline is
// on or several steps are chosen, whatever quantity was shown before; otherwise dropped, so that
// showing the line later builds it. BuildStepIsolines' result; 1 when dropped.
int RefreshStepIsolines();

// The whole page in page units (scroll 0): the rectangle to give DrawResults for a print or an image.
pellora::PageRect WholePageRect();

