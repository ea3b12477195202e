#pragma once
// The device context on Qt: draws with a QPainter on any paint device (a widget, an image, a printer
// or PDF page, an SVG file) whose resolution is given in device pixels per logical unit (a tenth of a
// millimetre). Fonts are chosen by their face name, at pixel sizes from the logical height; every
// outline font of the system gives character widths. RasterOp::Invert inverts the pixels below on
// devices that can (images and windows) and draws plainly elsewhere.

#include <QFont>
#include <QFontMetricsF>

#include <memory>
#include <optional>

#include "platform/core/DeviceContext.h"

class QPainter;

namespace pellora {

class QtDeviceContext : public DeviceContext {
public:
    // `painter` may be null for a context that only measures text.
    QtDeviceContext(QPainter* painter, double pixelsPerUnitX, double pixelsPerUnitY, bool monochrome = false);
    ~QtDeviceContext() override { ApplyClipBox(nullptr); }

    double PixelsPerUnitX() const override { return pixelsPerUnitX_; }
    double PixelsPerUnitY() const override { return pixelsPerUnitY_; }
    bool IsMonochrome() const override { return monochrome_; }

    TextMetrics GetTextMetrics() override;
    TextSize GetTextExtent(std::string_view text) override;
    bool GetCharAbcWidths(std::string_view text, std::vector<AbcWidth>& widths) override;

    // The Qt font a logical font is drawn with, at the context's resolution.
    QFont FontOf(const LogFont& font) const;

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
    void ApplyClipBox(const PageRect* box) override;

private:
    // Sets the painter's pen, brush and raster operation for a figure (filled or not).
    bool Prepare(bool filled);
    const QFont& CurrentQtFont();
    QFontMetricsF Metrics();
    int ToUnitsX(double pixels) const;
    int ToUnitsY(double pixels) const;

    QPainter* painter_;
    double pixelsPerUnitX_;
    double pixelsPerUnitY_;
    bool monochrome_;
    std::optional<LogFont> fontKey_;
    bool clipSaved_ = false;  // the painter's state was saved before the clip box was set
    QFont font_;
};

// A context that only measures text, as the view window's would.
std::unique_ptr<DeviceContext> MakeQtMeasuringContext(double pixelsPerUnitX, double pixelsPerUnitY,
                                                      PagePoint windowOrigin);

}  // namespace pellora
