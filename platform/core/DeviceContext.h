#pragma once
// The surface every picture of the programs is drawn on: a window, an image, a printed or PDF page, an
// SVG file, the feedback overlay of a view, or a recording for tests. Coordinates are logical units of
// a tenth of a millimetre with y growing upwards (the page units of the drawing code); the window
// origin is the logical point shown at the device's top-left corner. Drawing code selects a pen, a
// brush, a font and the text settings, then draws primitives with them, as on the window system the
// programs were first written for; selecting returns what was selected before, for the caller to put
// back.
//
// Primitives:
//   - lines with the current pen: MoveTo/LineTo and Polyline;
//   - figures outlined with the pen and filled with the brush: Polygon (alternate filling),
//     Rectangle, Ellipse and Pie (in the box of two corners);
//   - Arc: outline only, from the ray through the start point to the ray through the end point,
//     counter-clockwise on the page; equal rays give the whole ellipse;
//   - SetPixel: one device pixel;
//   - TextOut: one line of text at a reference point, placed by the text alignment and turned by the
//     font's escapement;
//   - StretchImage: pixels stretched over a box (a surface that cannot show pixels passes over them).
// A clip box limits every primitive until it is taken away again; surfaces without clipping draw
// everything.
// Text metrics are those of the current font, in logical units.
//
// RasterOp::Invert is the feedback of interactive tools: what is drawn with it is shown until the same
// figure is drawn again with it (see the view's overlay); a surface without an overlay draws it like
// Copy.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Colour.h"
#include "platform/core/LogFont.h"
#include "platform/core/PixelImage.h"

namespace pellora {

struct PagePoint {
    std::int32_t x;
    std::int32_t y;
    friend bool operator==(const PagePoint&, const PagePoint&) = default;
};

// Two corners of a box in logical units; which corner is which does not matter to the primitives.
struct PageRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    friend bool operator==(const PageRect&, const PageRect&) = default;
};

struct DevicePoint {
    int x;
    int y;
    friend bool operator==(const DevicePoint&, const DevicePoint&) = default;
};

// Pen styles with the window system's numbers. Dashed and dotted pens are one pixel wide whatever
// their width, as there.
enum class PenStyle : int { Solid = 0, Dash = 1, Dot = 2, Null = 5 };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;  // logical units; never thinner than one device pixel
    ColourRef colour = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle : int { Solid = 0, Hollow = 1, Hatched = 2 };
enum class HatchStyle : int {
    Horizontal = 0,
    Vertical = 1,
    ForwardDiagonal = 2,   // down from left to right
    BackwardDiagonal = 3,  // up from left to right
    Cross = 4,
    DiagonalCross = 5,
};

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColourRef colour = 0;
    HatchStyle hatch = HatchStyle::Horizontal;
    friend bool operator==(const Brush&, const Brush&) = default;
};

// Text alignment flags, combined from one horizontal and one vertical choice; the reference point of
// TextOut is that place of the text's first line.
enum TextAlignFlags : unsigned {
    kTextAlignLeft = 0,
    kTextAlignRight = 2,
    kTextAlignCentre = 6,
    kTextAlignTop = 0,
    kTextAlignBottom = 8,
    kTextAlignBaseline = 24,
};
constexpr unsigned kTextAlignHorizontalMask = 6;
constexpr unsigned kTextAlignVerticalMask = 24;

enum class BackgroundMode : int { Transparent = 1, Opaque = 2 };
enum class RasterOp : int { Copy, Invert };

struct TextMetrics {
    int height = 0;  // of a line: ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int averageCharWidth = 0;
    int charSet = 0;
};

struct TextSize {
    int cx = 0;
    int cy = 0;
};

// A character's width in three parts: the space before its glyph (A, negative when the glyph reaches
// back over the previous character), the glyph (B), and the space after it (C).
struct AbcWidth {
    int a = 0;
    int b = 0;
    int c = 0;
};

class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    // Mapping. The device resolution is in device pixels per logical unit.
    virtual double PixelsPerUnitX() const = 0;
    virtual double PixelsPerUnitY() const = 0;
    PagePoint SetWindowOrigin(PagePoint origin);
    PagePoint WindowOrigin() const { return origin_; }
    DevicePoint LogicalToDevice(PagePoint point) const;
    PagePoint DeviceToLogical(DevicePoint point) const;
    // Whether the device shows two colours only (a monochrome printer or bitmap).
    virtual bool IsMonochrome() const { return false; }

    // State. Each returns what was in effect before.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    LogFont SelectFont(const LogFont& font);
    ColourRef SetTextColour(ColourRef colour);
    unsigned SetTextAlign(unsigned flags);
    BackgroundMode SetBackgroundMode(BackgroundMode mode);
    ColourRef SetBackgroundColour(ColourRef colour);
    RasterOp SetRasterOp(RasterOp op);

    const Pen& CurrentPen() const { return pen_; }
    const Brush& CurrentBrush() const { return brush_; }
    const LogFont& CurrentFont() const { return font_; }
    ColourRef TextColour() const { return textColour_; }
    unsigned TextAlign() const { return textAlign_; }
    BackgroundMode Background() const { return backgroundMode_; }
    ColourRef BackgroundColour() const { return backgroundColour_; }
    RasterOp CurrentRasterOp() const { return rasterOp_; }

    // Primitives, in logical units.
    void MoveTo(int x, int y) { position_ = PagePoint{x, y}; }
    void LineTo(int x, int y);
    PagePoint CurrentPosition() const { return position_; }
    void Polyline(const std::vector<PagePoint>& points) { DrawPolyline(points); }
    void Polygon(const std::vector<PagePoint>& points) { DrawPolygon(points); }
    void Rectangle(const PageRect& box) { DrawRectangle(box); }
    void Ellipse(const PageRect& box) { DrawEllipse(box); }
    void Arc(const PageRect& box, PagePoint start, PagePoint end) { DrawArc(box, start, end); }
    void Pie(const PageRect& box, PagePoint start, PagePoint end) { DrawPie(box, start, end); }
    void SetPixel(int x, int y, ColourRef colour) { DrawPixel(PagePoint{x, y}, colour); }
    void TextOut(int x, int y, std::string_view text) { DrawText(PagePoint{x, y}, text); }
    // The image fills the box; its first row is at the box's top (the corner with the larger y).
    void StretchImage(const PageRect& box, const PixelImage& image) {
        if (!image.Empty()) DrawImage(box, image);
    }

    // Drawing is limited to the box (logical units) until ClearClipBox; a second box replaces the first.
    void SetClipBox(const PageRect& box);
    void ClearClipBox();
    bool HasClipBox() const { return clipped_; }
    const PageRect& ClipBox() const { return clip_; }

    // Metrics of the current font, in logical units.
    virtual TextMetrics GetTextMetrics() = 0;
    // The advance of one line of text (its width) and the line height.
    virtual TextSize GetTextExtent(std::string_view text) = 0;
    // The widths of each character of the text (UTF-8), when the font gives them (a scalable outline
    // font); false, and nothing set, when it does not.
    virtual bool GetCharAbcWidths(std::string_view text, std::vector<AbcWidth>& widths) = 0;

protected:
    virtual void DrawLine(PagePoint from, PagePoint to) = 0;
    virtual void DrawPolyline(const std::vector<PagePoint>& points) = 0;
    virtual void DrawPolygon(const std::vector<PagePoint>& points) = 0;
    virtual void DrawRectangle(const PageRect& box) = 0;
    virtual void DrawEllipse(const PageRect& box) = 0;
    virtual void DrawArc(const PageRect& box, PagePoint start, PagePoint end) = 0;
    virtual void DrawPie(const PageRect& box, PagePoint start, PagePoint end) = 0;
    virtual void DrawPixel(PagePoint at, ColourRef colour) = 0;
    virtual void DrawText(PagePoint at, std::string_view text) = 0;
    virtual void DrawImage(const PageRect& /*box*/, const PixelImage& /*image*/) {}
    // Called when the clip box changes (null: none); the surface limits its drawing to it.
    virtual void ApplyClipBox(const PageRect* /*box*/) {}

private:
    PagePoint origin_{0, 0};
    PagePoint position_{0, 0};
    Pen pen_{};
    Brush brush_{BrushStyle::Solid, PaletteRgb(255, 255, 255), HatchStyle::Horizontal};
    LogFont font_{};
    ColourRef textColour_ = PaletteRgb(0, 0, 0);
    unsigned textAlign_ = kTextAlignLeft | kTextAlignTop;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
    ColourRef backgroundColour_ = PaletteRgb(255, 255, 255);
    RasterOp rasterOp_ = RasterOp::Copy;
    PageRect clip_{0, 0, 0, 0};
    bool clipped_ = false;
};

}  // namespace pellora
