#pragma once
// A device context that draws nothing and keeps every primitive in order, with the pen, brush, font
// and text settings it was drawn with. Tests assert on what drawing code drew; the view's overlay
// keeps its feedback figures the same way. Its text metrics are those of a fixed-pitch font whose
// characters are `widthFactor` of the font's height wide, so that measurements are known exactly.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DeviceContext.h"

namespace pellora {

enum class DrawCallKind { Line, Polyline, Polygon, Rectangle, Ellipse, Arc, Pie, Pixel, Text, Image };

struct DrawCall {
    DrawCallKind kind = DrawCallKind::Line;
    // Line: from, to. Polyline, Polygon: the points. Rectangle, Ellipse: two corners. Arc, Pie: two
    // corners, start point, end point. Pixel, Text: the point. Image: the box's two corners.
    std::vector<PagePoint> points;
    std::string text;
    Pen pen;
    Brush brush;
    LogFont font{};
    ColourRef colour = 0;  // the text colour, or the colour of a pixel
    unsigned textAlign = 0;
    BackgroundMode background = BackgroundMode::Opaque;
    RasterOp rasterOp = RasterOp::Copy;
    std::shared_ptr<const PixelImage> image;  // of an Image call
    bool clipped = false;                     // a clip box was in effect
    PageRect clip{0, 0, 0, 0};

    bool operator==(const DrawCall& other) const;
};

// What the fixed-pitch font measures, for a font of height h (its magnitude; 0 counts as 40).
struct FixedPitchFont {
    double widthFactor = 0.5;   // character width / h
    double ascentFactor = 0.8;  // ascent / h; the descent is the rest
    bool abcWidths = true;      // whether it gives character widths (A = C = 0)
};

class RecordingDeviceContext : public DeviceContext {
public:
    explicit RecordingDeviceContext(double pixelsPerUnit = 1.0, FixedPitchFont font = {},
                                    bool monochrome = false)
        : pixelsPerUnit_(pixelsPerUnit), fixed_(font), monochrome_(monochrome) {}

    double PixelsPerUnitX() const override { return pixelsPerUnit_; }
    double PixelsPerUnitY() const override { return pixelsPerUnit_; }
    bool IsMonochrome() const override { return monochrome_; }

    TextMetrics GetTextMetrics() override;
    TextSize GetTextExtent(std::string_view text) override;
    bool GetCharAbcWidths(std::string_view text, std::vector<AbcWidth>& widths) override;

    const std::vector<DrawCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

protected:
    void DrawLine(PagePoint from, PagePoint to) override;
    void DrawPolyline(const std::vector<PagePoint>& points) override;
    void DrawPolygon(const std::vector<PagePoint>& points) override;
    void DrawRectangle(const PageRect& box) override;
    void DrawEllipse(const PageRect& box) override;
    void DrawArc(const PageRect& box, PagePoint start, PagePoint end) override;
    void DrawPie(const PageRect& box, PagePoint start, PagePoint end) override;
    void DrawPixel(PagePoint at, ColourRef colour) override;
    void DrawText(PagePoint at, std::string_view text) override;
    void DrawImage(const PageRect& box, const PixelImage& image) override;

    // Takes one call with the settings in effect; the overlay overrides it to toggle figures.
    virtual void Record(DrawCall call);
    std::vector<DrawCall> calls_;

private:
    DrawCall Make(DrawCallKind kind, std::vector<PagePoint> points) const;
    int CharacterWidth() const;
    int FontHeight() const;

    double pixelsPerUnit_;
    FixedPitchFont fixed_;
    bool monochrome_;
};

// Draws one recorded call on another context with the settings it was recorded with; the context's
// own settings are put back afterwards.
void ReplayDrawCall(DeviceContext& dc, const DrawCall& call);

}  // namespace pellora
