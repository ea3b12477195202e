#pragma once
// Drawing the sketch objects of the program (TheSketchObjects) on the page, and the small figures the
// model drawing shares with them: polar points, arrowheads and bands a number of pixels wide. The
// other program's objects are drawn only under the ContourSketchObjects view option, and greyed while
// Modify Objects runs (PageHooks::modifyObjectsActive), since they cannot be picked here.

#include "drawing/DxfWriter.h"
#include "drawing/PageMapping.h"
#include "platform/core/DeviceContext.h"

// Draws every sketch object whose box meets `clip` (view or page coordinates as `scroll` says, the
// scroll flag of WorldToPage): texts, then lines (thick ones `lineWidth` wide, with their
// arrowheads), circles and arcs (with a red pixel at the centre).
void DrawSketchObjects(pellora::DeviceContext& dc, const pellora::PageRect& clip, int scroll, int lineWidth);

// (x + distance cos angle, y + distance sin angle), angle in degrees, each offset truncated.
PagePoint PolarPoint(int x, int y, float angle, int distance);

// A triangle filled with the current brush, its tip at (x2, y2) pointing away from (x1, y1); its
// length grows with the zoom, from 15 to 50 page units.
void DrawArrowHead(pellora::DeviceContext& dc, int x1, int y1, int x2, int y2);

// A band `width` device pixels wide along the segment, as lines one pixel apart, drawn with the current
// pen; `measuring` converts to device pixels. Leaves the current position at (x2, y2).
void DrawThickLine(pellora::DeviceContext& dc, pellora::DeviceContext& measuring, int x1, int y1, int x2,
                   int y2, int width);

// The font height of a sketch text at the current zoom (page units) and the text's box in model
// units as it is drawn: (x minimum, y minimum, x maximum, y maximum). `measuring` is a context of the
// view. False for a text whose height is 0 at this zoom (the box is then its point).
struct ModelBox {
    float xMinimum = 0.0f;
    float yMinimum = 0.0f;
    float xMaximum = 0.0f;
    float yMaximum = 0.0f;
};
int SketchTextHeight(float size);
bool TextAnnotationWorldRect(std::size_t textIndex, pellora::DeviceContext& measuring, ModelBox& box);
// The same box in view coordinates (the text's point and the corner it reaches to); its point alone
// when its font height is 0 at this zoom.
pellora::PageRect TextAnnotationPageRect(std::size_t textIndex, pellora::DeviceContext& measuring);

// Grows `box` (x minimum, y minimum, x maximum, y maximum, model units) by every shown sketch object:
// each text's box as drawn, each line's end points, each circle's and arc's full circle. A box whose
// minimum is above its maximum is empty. Returns 1 when anything was added.
int GetTextObjectsExtents(pellora::DeviceContext& measuring, float box[4]);

// Writes the sketch objects as DXF entities (texts line by line, lines with their arrowheads, circles
// and arcs with a red cross at the centre), measuring texts in `measuring`.
void WriteSketchObjectsDxf(DxfOutput* out, pellora::DeviceContext& measuring);
