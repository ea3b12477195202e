/*
 * Draws drag figures by inverting the pixels under them, so the same figure drawn a second time
 * restores the picture, and keeps the last figure to know what to erase.
 */
#include "drawing/SelectionFeedback.h"

namespace {

void DrawFigure(pellora::DeviceContext* dc, const FeedbackFigure& f) {
    DrawInverted(dc, pellora::Brush{pellora::BrushStyle::Hollow}, [&](pellora::DeviceContext& c) {
        if (f.rectangle) {
            // Corner a supplies left and bottom and corner b right and top, as FrameFigure fills
            // them.
            c.Rectangle(PageRect{f.a.x, f.b.y, f.b.x, f.a.y});
        } else {
            c.MoveTo(f.a.x, f.a.y);
            c.LineTo(f.b.x, f.b.y);
        }
    });
}

}  // namespace

void DrawInverted(pellora::DeviceContext* dc, const pellora::Brush& brush,
                  const std::function<void(pellora::DeviceContext&)>& figure) {
    if (!dc) return;
    const pellora::RasterOp op = dc->SetRasterOp(pellora::RasterOp::Invert);
    const pellora::Pen pen = dc->SelectPen(pellora::Pen{});
    const pellora::Brush old = dc->SelectBrush(brush);
    figure(*dc);
    dc->SelectBrush(old);
    dc->SelectPen(pen);
    dc->SetRasterOp(op);
}

FeedbackFigure FrameFigure(const SelectionFrameRect& f) {
    return FeedbackFigure{true, PagePoint{f.left, f.bottom}, PagePoint{f.right, f.top}};
}

void SelectionFeedback::Show(pellora::DeviceContext* dc, const FeedbackFigure& figure) {
    // The old figure must be drawn again before shown_ is replaced, or its outline could no longer
    // be removed.
    if (shown_) DrawFigure(dc, *shown_);
    shown_ = figure;
    DrawFigure(dc, figure);
}

void SelectionFeedback::Erase(pellora::DeviceContext* dc) {
    if (shown_) DrawFigure(dc, *shown_);
    shown_.reset();
}
