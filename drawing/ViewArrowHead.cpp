/*
 * Draws one blue arrowhead at once through a device context fetched anew from the installed source
 * at each call, and leaves that context with the settings it had.
 */
#include "drawing/ViewArrowHead.h"

#include <utility>

#include "drawing/DrawingPalette.h"
#include "drawing/SketchDrawing.h"

namespace {

std::function<pellora::DeviceContext*()>& ViewDrawingSource() {
    static std::function<pellora::DeviceContext*()> source;
    return source;
}

}  // namespace

void InstallViewDrawingContext(std::function<pellora::DeviceContext*()> source) {
    ViewDrawingSource() = std::move(source);
}

void DrawArrowHeadInView(int x1, int y1, int x2, int y2) {
    // Calling an empty std::function throws, so the source is tested before it is asked; it may
    // also answer null.
    pellora::DeviceContext* dc = ViewDrawingSource() ? ViewDrawingSource()() : nullptr;
    if (dc == nullptr) return;
    const pellora::BackgroundMode background = dc->SetBackgroundMode(pellora::BackgroundMode::Opaque);
    const Pen pen = dc->SelectPen(DrawingPens[kPenBlue]);
    const Brush brush = dc->SelectBrush(DrawingBrushes[kColourBlue]);
    const pellora::RasterOp op = dc->SetRasterOp(pellora::RasterOp::Copy);
    DrawArrowHead(*dc, x1, y1, x2, y2);
    // Each setter returned the earlier value, which goes back here.
    dc->SetRasterOp(op);
    dc->SelectBrush(brush);
    dc->SelectPen(pen);
    dc->SetBackgroundMode(background);
}
