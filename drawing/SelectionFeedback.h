#pragma once
// The XOR feedback of both programs' Modify Objects tools: the one figure a drag shows (the frame
// outline or the selection box, or the line that stands for a frame without width or height), erased
// by drawing it again before the next one shows.

#include <functional>
#include <optional>

#include "drawing/SelectionFrame.h"
#include "platform/core/DeviceContext.h"

// Draws `figure` on `dc` with the raster operation NOT, the default pen and `brush`, and puts the
// context's settings back. Nothing without a context.
void DrawInverted(pellora::DeviceContext* dc, const pellora::Brush& brush,
                  const std::function<void(pellora::DeviceContext&)>& figure);

struct FeedbackFigure {
    bool rectangle = true;  // a rectangle with corners a and b, else the line from a to b
    PagePoint a{0, 0};
    PagePoint b{0, 0};
};
FeedbackFigure FrameFigure(const SelectionFrameRect& frame);

class SelectionFeedback {
public:
    // Erases the figure on show, then shows `figure`; on a null surface only the figure is kept.
    void Show(pellora::DeviceContext* dc, const FeedbackFigure& figure);
    // Erases the figure on show, if any.
    void Erase(pellora::DeviceContext* dc);

private:
    std::optional<FeedbackFigure> shown_;
};
