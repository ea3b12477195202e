/*
 * Keeps the drawing state that surfaces share and maps between logical units and device pixels.
 * Setters hand back the former value, so a caller can change a setting, draw, and restore it.
 * Lines and clipping are passed on to the derived surface through its virtual methods.
 */
#include "platform/core/DeviceContext.h"

#include <cmath>

namespace pellora {

PagePoint DeviceContext::SetWindowOrigin(PagePoint origin) {
    PagePoint before = origin_;
    origin_ = origin;
    return before;
}

DevicePoint DeviceContext::LogicalToDevice(PagePoint point) const {
    // The y difference is reversed because device rows grow downwards: with origin y 2000 and 0.5
    // pixels per unit, y 1500 falls on row 250.
    return DevicePoint{static_cast<int>(std::lround((point.x - origin_.x) * PixelsPerUnitX())),
                       static_cast<int>(std::lround((origin_.y - point.y) * PixelsPerUnitY()))};
}

PagePoint DeviceContext::DeviceToLogical(DevicePoint point) const {
    // Rounds to whole units, so a trip to pixels and back may not return the exact starting point.
    return PagePoint{origin_.x + static_cast<std::int32_t>(std::lround(point.x / PixelsPerUnitX())),
                     origin_.y - static_cast<std::int32_t>(std::lround(point.y / PixelsPerUnitY()))};
}

Pen DeviceContext::SelectPen(const Pen& pen) {
    Pen before = pen_;
    pen_ = pen;
    return before;
}

Brush DeviceContext::SelectBrush(const Brush& brush) {
    Brush before = brush_;
    brush_ = brush;
    return before;
}

LogFont DeviceContext::SelectFont(const LogFont& font) {
    LogFont before = font_;
    font_ = font;
    return before;
}

ColourRef DeviceContext::SetTextColour(ColourRef colour) {
    ColourRef before = textColour_;
    textColour_ = colour;
    return before;
}

unsigned DeviceContext::SetTextAlign(unsigned flags) {
    unsigned before = textAlign_;
    textAlign_ = flags;
    return before;
}

BackgroundMode DeviceContext::SetBackgroundMode(BackgroundMode mode) {
    BackgroundMode before = backgroundMode_;
    backgroundMode_ = mode;
    return before;
}

ColourRef DeviceContext::SetBackgroundColour(ColourRef colour) {
    ColourRef before = backgroundColour_;
    backgroundColour_ = colour;
    return before;
}

RasterOp DeviceContext::SetRasterOp(RasterOp op) {
    RasterOp before = rasterOp_;
    rasterOp_ = op;
    return before;
}

void DeviceContext::SetClipBox(const PageRect& box) {
    clip_ = box;
    clipped_ = true;
    ApplyClipBox(&clip_);
}

void DeviceContext::ClearClipBox() {
    // Without a box in effect the surface is not called, so clearing twice is harmless.
    if (!clipped_) return;
    clipped_ = false;
    ApplyClipBox(nullptr);
}

void DeviceContext::LineTo(int x, int y) {
    PagePoint to{x, y};
    // Drawn before the position moves, as the old position is the line's start.
    DrawLine(position_, to);
    position_ = to;
}

}  // namespace pellora
