#pragma once
// The frame the selection tools draw around the selected objects and its eight handles, which sit
// 20 page units outside the frame at its corners and side midpoints: 0 lower left, 1 bottom middle,
// 2 lower right, 3 left middle, 4 right middle, 5 upper left, 6 top middle, 7 upper right ("lower"
// is the smaller page y). A drag on a handle moves the frame's edges that handle stands for; each
// handle shows the resize cursor of its direction.

#include "platform/core/DeviceContext.h"

using pellora::PagePoint;
using pellora::PageRect;

constexpr int kSelectionHandleCount = 8;
constexpr int kSelectionHandleOffset = 20;  // page units outside the frame
constexpr int kSelectionHandleReach = 10;   // a point nearer than this in x and y is on the handle

// The frame's edges (page or view units): left < right and bottom < top for a frame in order.
struct SelectionFrameRect {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

enum class HandleCursor { SizeNeSw, SizeNs, SizeNwSe, SizeWe };

// The centre of a handle (0 to 7).
PagePoint SelectionHandlePoint(const SelectionFrameRect& frame, int handle);
// The first handle, in the order 0 to 7, whose centre lies less than 10 units from `p` in both x and
// y; -1 when none does.
int HitSelectionHandle(const SelectionFrameRect& frame, PagePoint p);
// The resize cursor shown over a handle.
HandleCursor SelectionHandleCursor(int handle);
// Moves the edges the handle stands for to `p`: the corners both, 1 and 6 the y edge, 3 and 4 the x
// edge. An edge may pass its opposite edge.
void MoveFrameEdges(SelectionFrameRect& frame, int handle, PagePoint p);

// The frame's outline as a rectangle to draw.
PageRect FrameOutline(const SelectionFrameRect& frame);
// Draws the eight handles, squares of 20 units round their centres, with the context's pen, brush and
// raster operation (in XOR a second drawing removes them).
void DrawSelectionHandles(pellora::DeviceContext& dc, const SelectionFrameRect& frame);

// The half-size of the marks of selected objects on a device: zoom times 7 page units, within 5 .. 15,
// at least 2 device pixels.
int SelectionMarkerHalfSize(const pellora::DeviceContext& dc);
