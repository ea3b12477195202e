/*
 * Turns drawing primitives into DrawCall records and can play such a record back on another
 * context. Each Draw method passes its points to Make, which adds a snapshot of the current
 * settings, and then hands the result to the virtual Record, the one place where calls enter the
 * list. Text measurements are computed from the font height and fixed factors, without a real
 * font. ReplayDrawCall goes the other way: it applies the stored settings, draws through the
 * public methods and restores what was there.
 */
#include "platform/core/RecordingDeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/CodePage437.h"

namespace pellora {

namespace {
constexpr int kDefaultFontHeight = 40;  // what a font of height 0 measures
}

// Fonts are compared byte by byte, so even bytes that do not affect drawing can make two calls
// differ. Clip boxes matter only when the calls were clipped. Separate image copies are equal when
// their size and pixels match, while a call with an image never equals one without.
bool DrawCall::operator==(const DrawCall& other) const {
    return kind == other.kind && points == other.points && text == other.text && pen == other.pen &&
           brush == other.brush && std::memcmp(&font, &other.font, sizeof font) == 0 &&
           colour == other.colour && textAlign == other.textAlign && background == other.background &&
           rasterOp == other.rasterOp && clipped == other.clipped && (!clipped || clip == other.clip) &&
           (image == other.image ||
            (image && other.image && image->width == other.image->width &&
             image->height == other.image->height && image->pixels == other.image->pixels));
}

int RecordingDeviceContext::FontHeight() const {
    // The sign of the height is dropped: -20 and 20 both measure 20, and 0 measures 40.
    int h = std::abs(CurrentFont().height);
    return h == 0 ? kDefaultFontHeight : h;
}

int RecordingDeviceContext::CharacterWidth() const {
    // With the default factor 0.5, height 40 gives 20. The minimum of 1 keeps text from measuring
    // zero wide when the product rounds to 0, as 0.2 * 2 does.
    return std::max(1, static_cast<int>(std::lround(fixed_.widthFactor * FontHeight())));
}

TextMetrics RecordingDeviceContext::GetTextMetrics() {
    TextMetrics m;
    m.height = FontHeight();
    m.ascent = static_cast<int>(std::lround(fixed_.ascentFactor * m.height));
    // Taking the remainder makes ascent and descent add up to the height despite rounding: height
    // 13 with factor 0.8 gives 10 and 3.
    m.descent = m.height - m.ascent;
    m.averageCharWidth = CharacterWidth();
    m.charSet = CurrentFont().charSet;
    return m;
}

TextSize RecordingDeviceContext::GetTextExtent(std::string_view text) {
    // The width counts decoded characters, not bytes, so a two-byte UTF-8 character is one cell.
    // Three characters at height 40 and factor 0.5 measure 60 by 40.
    return TextSize{static_cast<int>(DecodeUtf8(text).size()) * CharacterWidth(), FontHeight()};
}

bool RecordingDeviceContext::GetCharAbcWidths(std::string_view text, std::vector<AbcWidth>& widths) {
    if (!fixed_.abcWidths) return false;
    // The whole cell goes into the middle width, so these widths add up to what GetTextExtent
    // reports.
    widths.assign(DecodeUtf8(text).size(), AbcWidth{0, CharacterWidth(), 0});
    return true;
}

// Copies the settings by value, so later changes to the context leave recorded calls as they were.
// The clip box is read only when there is one; otherwise the record keeps its zero rectangle.
DrawCall RecordingDeviceContext::Make(DrawCallKind kind, std::vector<PagePoint> points) const {
    DrawCall call;
    call.kind = kind;
    call.points = std::move(points);
    call.pen = CurrentPen();
    call.brush = CurrentBrush();
    call.font = CurrentFont();
    call.colour = TextColour();
    call.textAlign = TextAlign();
    call.background = Background();
    call.rasterOp = CurrentRasterOp();
    call.clipped = HasClipBox();
    if (call.clipped) call.clip = ClipBox();
    return call;
}

void RecordingDeviceContext::Record(DrawCall call) {
    calls_.push_back(std::move(call));
}

void RecordingDeviceContext::DrawLine(PagePoint from, PagePoint to) {
    Record(Make(DrawCallKind::Line, {from, to}));
}

void RecordingDeviceContext::DrawPolyline(const std::vector<PagePoint>& points) {
    Record(Make(DrawCallKind::Polyline, points));
}

void RecordingDeviceContext::DrawPolygon(const std::vector<PagePoint>& points) {
    Record(Make(DrawCallKind::Polygon, points));
}

void RecordingDeviceContext::DrawRectangle(const PageRect& box) {
    Record(Make(DrawCallKind::Rectangle, {{box.left, box.top}, {box.right, box.bottom}}));
}

void RecordingDeviceContext::DrawEllipse(const PageRect& box) {
    Record(Make(DrawCallKind::Ellipse, {{box.left, box.top}, {box.right, box.bottom}}));
}

void RecordingDeviceContext::DrawArc(const PageRect& box, PagePoint start, PagePoint end) {
    Record(Make(DrawCallKind::Arc, {{box.left, box.top}, {box.right, box.bottom}, start, end}));
}

void RecordingDeviceContext::DrawPie(const PageRect& box, PagePoint start, PagePoint end) {
    Record(Make(DrawCallKind::Pie, {{box.left, box.top}, {box.right, box.bottom}, start, end}));
}

void RecordingDeviceContext::DrawPixel(PagePoint at, ColourRef colour) {
    DrawCall call = Make(DrawCallKind::Pixel, {at});
    // Replaces the text colour that Make stored; replay passes this field to SetPixel.
    call.colour = colour;
    Record(std::move(call));
}

void RecordingDeviceContext::DrawText(PagePoint at, std::string_view text) {
    DrawCall call = Make(DrawCallKind::Text, {at});
    // The view may refer to text that ends with the caller, so the record keeps its own string.
    call.text = std::string(text);
    Record(std::move(call));
}

void RecordingDeviceContext::DrawImage(const PageRect& box, const PixelImage& image) {
    DrawCall call = Make(DrawCallKind::Image, {{box.left, box.top}, {box.right, box.bottom}});
    // Copies the pixels, so the caller may change or drop its image afterwards. Copies of the
    // record then share this one picture.
    call.image = std::make_shared<PixelImage>(image);
    Record(std::move(call));
}

void ReplayDrawCall(DeviceContext& dc, const DrawCall& call) {
    // Each setter hands back the value it replaces, and these are kept for the restoration at the
    // end.
    const Pen pen = dc.SelectPen(call.pen);
    const Brush brush = dc.SelectBrush(call.brush);
    const LogFont font = dc.SelectFont(call.font);
    const ColourRef textColour = dc.SetTextColour(call.colour);
    const unsigned align = dc.SetTextAlign(call.textAlign);
    const BackgroundMode background = dc.SetBackgroundMode(call.background);
    const RasterOp op = dc.SetRasterOp(call.rasterOp);
    const std::vector<PagePoint>& p = call.points;
    // The indexes rely on the point layout that the Draw methods record: two points for lines and
    // boxes, four for arcs and pies. A call built by hand must supply as many.
    switch (call.kind) {
        case DrawCallKind::Line:
            dc.MoveTo(p[0].x, p[0].y);
            dc.LineTo(p[1].x, p[1].y);
            break;
        case DrawCallKind::Polyline:
            dc.Polyline(p);
            break;
        case DrawCallKind::Polygon:
            dc.Polygon(p);
            break;
        case DrawCallKind::Rectangle:
            dc.Rectangle(PageRect{p[0].x, p[0].y, p[1].x, p[1].y});
            break;
        case DrawCallKind::Ellipse:
            dc.Ellipse(PageRect{p[0].x, p[0].y, p[1].x, p[1].y});
            break;
        case DrawCallKind::Arc:
            dc.Arc(PageRect{p[0].x, p[0].y, p[1].x, p[1].y}, p[2], p[3]);
            break;
        case DrawCallKind::Pie:
            dc.Pie(PageRect{p[0].x, p[0].y, p[1].x, p[1].y}, p[2], p[3]);
            break;
        case DrawCallKind::Pixel:
            dc.SetPixel(p[0].x, p[0].y, call.colour);
            break;
        case DrawCallKind::Text:
            dc.TextOut(p[0].x, p[0].y, call.text);
            break;
        case DrawCallKind::Image:
            if (call.image) dc.StretchImage(PageRect{p[0].x, p[0].y, p[1].x, p[1].y}, *call.image);
            break;
    }
    dc.SetRasterOp(op);
    dc.SetBackgroundMode(background);
    dc.SetTextAlign(align);
    dc.SetTextColour(textColour);
    dc.SelectFont(font);
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
}

}  // namespace pellora
