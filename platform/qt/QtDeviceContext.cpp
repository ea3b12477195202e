/*
 * Draws figures, text and images through a QPainter and measures text, mapping logical points to
 * device pixels on the way in and pixel measures to rounded logical units on the way out. A figure
 * method first calls Prepare, which loads the current pen, brush, background and raster operation
 * into the painter, then maps its points. Pixels, images and text set the painter state they need
 * themselves. Measuring and drawing take the same cached Qt font. Without a painter the drawing
 * methods do nothing, while measuring still works. Clipping holds one saved painter state, so the
 * painter must outlive the context.
 */
#include "platform/qt/QtDeviceContext.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/core/CodePage437.h"

namespace pellora {

namespace {

constexpr double kDefaultFontHeight = 42.0;  // logical units of a font of height 0: 12 points
constexpr int kReferencePixelSize = 256;     // for the cell-to-character height ratio of a face
constexpr int kNormalWeight = 400;
constexpr const char* kFallbackFace = "DejaVu Sans";

QColor ToQColor(ColourRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

Qt::BrushStyle HatchPattern(HatchStyle hatch) {
    switch (hatch) {
        case HatchStyle::Horizontal:
            return Qt::HorPattern;
        case HatchStyle::Vertical:
            return Qt::VerPattern;
        case HatchStyle::ForwardDiagonal:
            return Qt::FDiagPattern;
        case HatchStyle::BackwardDiagonal:
            return Qt::BDiagPattern;
        case HatchStyle::Cross:
            return Qt::CrossPattern;
        case HatchStyle::DiagonalCross:
            return Qt::DiagCrossPattern;
    }
    // Reached only by a value outside the enumerators.
    return Qt::HorPattern;
}

QString ToQString(std::string_view text) {
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The angle, counter-clockwise in degrees from the centre of the box, at which the ellipse of the
// box meets the ray through `p` (the parameter of the ellipse, which Qt's arcs take).
double EllipseAngle(const QRectF& box, double px, double py) {
    const double rx = box.width() / 2.0, ry = box.height() / 2.0;
    const double dx = px - box.center().x(), dy = box.center().y() - py;  // y upwards
    // Ellipse points are (rx cos t, ry sin t), so each offset is scaled by the other radius. With
    // rx 100, ry 50 and a point 50 right and 50 up, the result is atan2(5000, 2500), about 63.4
    // degrees, not the plain 45.
    return std::atan2(dy * rx, dx * ry) * 180.0 / std::numbers::pi;
}

}  // namespace

QtDeviceContext::QtDeviceContext(QPainter* painter, double pixelsPerUnitX, double pixelsPerUnitY,
                                 bool monochrome)
    : painter_(painter),
      pixelsPerUnitX_(pixelsPerUnitX),
      pixelsPerUnitY_(pixelsPerUnitY),
      monochrome_(monochrome) {
    if (painter_) painter_->setRenderHint(QPainter::Antialiasing, false);
}

int QtDeviceContext::ToUnitsX(double pixels) const {
    // Rounds to the nearest unit, halves away from zero: 10 pixels at 4 pixels per unit are 2.5
    // units and give 3. The scale must not be zero.
    return static_cast<int>(std::lround(pixels / pixelsPerUnitX_));
}

int QtDeviceContext::ToUnitsY(double pixels) const {
    return static_cast<int>(std::lround(pixels / pixelsPerUnitY_));
}

QFont QtDeviceContext::FontOf(const LogFont& lf) const {
    QFont font(lf.faceName[0] ? QString::fromUtf8(lf.faceName) : QString::fromLatin1(kFallbackFace));
    // The sign only selects what the height measures, so the magnitude is used here. A height of 0
    // takes the default as a character height, without the cell correction below.
    const double height = lf.height == 0 ? kDefaultFontHeight : std::abs(lf.height);
    double pixels = height * pixelsPerUnitY_;
    if (lf.height > 0) {
        // A positive height is that of the character cell: scale the character height to match.
        QFont reference = font;
        reference.setPixelSize(kReferencePixelSize);
        const QFontMetricsF m(reference);
        const double cell = m.ascent() + m.descent();
        // A height of 42 at 4 pixels per unit asks for a 168-pixel cell. If the face's cell is 300
        // pixels at size 256, the font size becomes 168 * 256 / 300, about 143.
        if (cell > 0.0) pixels *= kReferencePixelSize / cell;
    }
    // Qt accepts only pixel sizes above zero, so a tiny height still gives one pixel.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    // A weight of 0 means normal; others are held to the 1 to 1000 that QFont accepts.
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp(lf.weight == 0 ? kNormalWeight : lf.weight, 1, 1000)));
    font.setItalic(lf.italic != 0);
    font.setUnderline(lf.underline != 0);
    font.setStrikeOut(lf.strikeOut != 0);
    // Without pair kerning, a character's advance does not depend on its neighbour, which keeps
    // the widths from GetCharAbcWidths usable for laying out a string.
    font.setKerning(false);
    return font;
}

const QFont& QtDeviceContext::CurrentQtFont() {
    const LogFont& lf = CurrentFont();
    // The font is rebuilt only when the logical font's bytes change. A difference in unused bytes
    // merely costs a rebuild. The resolution is not part of the key, as it is fixed at
    // construction. The returned reference shows the new font after the next change, so don't keep
    // it across one.
    if (!fontKey_ || std::memcmp(&*fontKey_, &lf, sizeof lf) != 0) {
        font_ = FontOf(lf);
        fontKey_ = lf;
    }
    return font_;
}

QFontMetricsF QtDeviceContext::Metrics() {
    return painter_ && painter_->device() ? QFontMetricsF(CurrentQtFont(), painter_->device())
                                          : QFontMetricsF(CurrentQtFont());
}

TextMetrics QtDeviceContext::GetTextMetrics() {
    const QFontMetricsF m = Metrics();
    TextMetrics t;
    t.ascent = ToUnitsY(m.ascent());
    t.descent = ToUnitsY(m.descent());
    // Adding the rounded parts keeps height equal to ascent plus descent. An ascent of 10.4 and a
    // descent of 3.4 units give 10 + 3 = 13, where rounding their sum would give 14. GetTextExtent
    // adds them the same way, so both report one line height.
    t.height = t.ascent + t.descent;
    // The part of the cell beyond the character height; rounding or an unusual face could make it
    // negative, hence the floor at zero.
    t.internalLeading = std::max(0, t.height - ToUnitsY(CurrentQtFont().pixelSize()));
    t.averageCharWidth = ToUnitsX(m.averageCharWidth());
    t.charSet = CurrentFont().charSet;
    return t;
}

TextSize QtDeviceContext::GetTextExtent(std::string_view text) {
    const QFontMetricsF m = Metrics();
    return TextSize{ToUnitsX(m.horizontalAdvance(ToQString(text))),
                    ToUnitsY(m.ascent()) + ToUnitsY(m.descent())};
}

bool QtDeviceContext::GetCharAbcWidths(std::string_view text, std::vector<AbcWidth>& widths) {
    const QFont& font = CurrentQtFont();
    // QFontInfo names the family really in use, which may be a substitute for the one requested.
    // On false, `widths` is left as it was.
    if (!QFontDatabase::isScalable(QFontInfo(font).family())) return false;
    const QFontMetricsF m = Metrics();
    widths.clear();
    for (char32_t c : DecodeUtf8(text)) {
        const QString s = QString::fromUcs4(&c, 1);
        const int advance = ToUnitsX(m.horizontalAdvance(s));
        const int a = ToUnitsX(m.leftBearing(s.at(0)));
        const int after = ToUnitsX(m.rightBearing(s.at(0)));
        // The middle width is the remainder after rounding, so the three add up to the rounded
        // advance: advance 12 with bearings 1 and 2 leaves 9. Bearings may be negative where a
        // glyph overhangs, which makes the middle wider.
        widths.push_back(AbcWidth{a, advance - a - after, after});
    }
    return true;
}

bool QtDeviceContext::Prepare(bool filled) {
    // False tells the caller to draw nothing. Otherwise everything is set afresh, since earlier
    // figures, text or a restored clip state may have changed the painter.
    if (!painter_) return false;
    const Pen& p = CurrentPen();
    if (p.style == PenStyle::Null) {
        painter_->setPen(Qt::NoPen);
    } else {
        QPen pen(ToQColor(p.colour));
        // Dashed and dotted pens are one pixel wide whatever their logical width; a style other
        // than solid, dash or dot draws solid at that width.
        const bool styled = p.style != PenStyle::Solid;
        pen.setStyle(p.style == PenStyle::Dash  ? Qt::DashLine
                     : p.style == PenStyle::Dot ? Qt::DotLine
                                                : Qt::SolidLine);
        // Solid widths follow the horizontal scale, with at least one pixel: width 5 at 4 pixels
        // per unit gives 20, and width 0 gives 1.
        const int width = styled ? 1 : std::max(1, static_cast<int>(std::lround(p.width * pixelsPerUnitX_)));
        pen.setWidth(width);
        // The width is already in device pixels, so a transform on the painter must not scale it
        // again.
        pen.setCosmetic(true);
        pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter_->setPen(pen);
    }
    const Brush& b = CurrentBrush();
    // Open figures pass false, so the current brush cannot fill them.
    if (!filled || b.style == BrushStyle::Hollow) {
        painter_->setBrush(Qt::NoBrush);
    } else {
        painter_->setBrush(b.style == BrushStyle::Hatched ? QBrush(ToQColor(b.colour), HatchPattern(b.hatch))
                                                          : QBrush(ToQColor(b.colour)));
    }
    // In opaque mode the background colour fills the gaps of dashed lines and hatched brushes; in
    // transparent mode they show what lies below.
    painter_->setBackgroundMode(Background() == BackgroundMode::Opaque ? Qt::OpaqueMode
                                                                       : Qt::TransparentMode);
    painter_->setBackground(QBrush(ToQColor(BackgroundColour())));
    // The inverting mode ignores the pen and brush colours and flips the pixels below, so drawing
    // the same figure twice restores them.
    const bool invert = CurrentRasterOp() == RasterOp::Invert && painter_->paintEngine() &&
                        painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    painter_->setCompositionMode(invert ? QPainter::RasterOp_NotDestination
                                        : QPainter::CompositionMode_SourceOver);
    return true;
}

namespace {
QPoint ToQPoint(DevicePoint p) {
    return QPoint(p.x, p.y);
}
}  // namespace

void QtDeviceContext::DrawLine(PagePoint from, PagePoint to) {
    if (!Prepare(false)) return;
    painter_->drawLine(ToQPoint(LogicalToDevice(from)), ToQPoint(LogicalToDevice(to)));
}

void QtDeviceContext::DrawPolyline(const std::vector<PagePoint>& points) {
    // The count is checked first, so a list too short to form a line leaves the painter untouched.
    if (points.size() < 2 || !Prepare(false)) return;
    QPolygon polygon;
    for (PagePoint p : points) polygon << ToQPoint(LogicalToDevice(p));
    painter_->drawPolyline(polygon);
}

void QtDeviceContext::DrawPolygon(const std::vector<PagePoint>& points) {
    if (points.size() < 2 || !Prepare(true)) return;
    QPolygon polygon;
    for (PagePoint p : points) polygon << ToQPoint(LogicalToDevice(p));
    // The polygon closes itself, and areas that its outline covers an even number of times stay
    // unfilled.
    painter_->drawPolygon(polygon, Qt::OddEvenFill);
}

namespace {
// The device box of two logical corners, in the window system's manner: the right and bottom edges
// are outside it.
QRect DeviceBox(const DeviceContext& dc, const PageRect& box) {
    const DevicePoint a = dc.LogicalToDevice(PagePoint{box.left, box.top});
    const DevicePoint b = dc.LogicalToDevice(PagePoint{box.right, box.bottom});
    // The corners may come in either order. QRect includes both corner pixels, hence the -1: edges
    // at 10 and 20 cover pixels 10 to 19, ten wide. Equal edges give an empty width.
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                 QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
}
}  // namespace

void QtDeviceContext::DrawRectangle(const PageRect& box) {
    if (!Prepare(true)) return;
    painter_->drawRect(DeviceBox(*this, box));
}

void QtDeviceContext::DrawEllipse(const PageRect& box) {
    if (!Prepare(true)) return;
    painter_->drawEllipse(DeviceBox(*this, box));
}

namespace {
// The arc's start angle and its counter-clockwise span (a whole turn when both rays are the same).
void ArcAngles(const DeviceContext& dc, const QRectF& box, PagePoint start, PagePoint end, double& from,
               double& span) {
    const DevicePoint s = dc.LogicalToDevice(start), e = dc.LogicalToDevice(end);
    from = EllipseAngle(box, s.x, s.y);
    // Each angle lies between -180 and 180, so the difference may be negative. From 170 to -170 is
    // -340, which becomes a span of 20; equal rays give 0, which becomes 360.
    span = EllipseAngle(box, e.x, e.y) - from;
    while (span <= 0.0) span += 360.0;
    while (span > 360.0) span -= 360.0;
}
}  // namespace

void QtDeviceContext::DrawArc(const PageRect& box, PagePoint start, PagePoint end) {
    if (!Prepare(false)) return;
    const QRectF r = DeviceBox(*this, box);
    double from = 0.0, span = 0.0;
    ArcAngles(*this, r, start, end, from, span);
    QPainterPath path;
    // Moving to the arc's start first matters, because arcTo would otherwise join the path's
    // origin to the arc with a line.
    path.arcMoveTo(r, from);
    path.arcTo(r, from, span);
    painter_->drawPath(path);
}

void QtDeviceContext::DrawPie(const PageRect& box, PagePoint start, PagePoint end) {
    if (!Prepare(true)) return;
    const QRectF r = DeviceBox(*this, box);
    double from = 0.0, span = 0.0;
    ArcAngles(*this, r, start, end, from, span);
    QPainterPath path;
    // Here that joining line is wanted: arcTo draws the first radius from the centre, and closing
    // the subpath draws the second.
    path.moveTo(r.center());
    path.arcTo(r, from, span);
    path.closeSubpath();
    painter_->drawPath(path);
}

void QtDeviceContext::DrawPixel(PagePoint at, ColourRef colour) {
    if (!painter_) return;
    const DevicePoint d = LogicalToDevice(at);
    // An earlier figure may have left the inverting mode set, which would ignore the colour.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(d.x, d.y, 1, 1), ToQColor(colour));
}

void QtDeviceContext::DrawImage(const PageRect& box, const PixelImage& image) {
    if (!painter_) return;
    const DevicePoint a = LogicalToDevice(PagePoint{box.left, box.top});
    const DevicePoint b = LogicalToDevice(PagePoint{box.right, box.bottom});
    const QRect target(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                       QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
    // Equal edges make the target empty, and there is nothing to scale the image into.
    if (target.isEmpty()) return;
    // QImage uses the caller's pixels in place, without a copy, so they must stay valid until
    // drawImage returns. Rows are packed at 4 bytes per pixel, and the fourth byte is not used as
    // alpha.
    const QImage pixels(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                        static_cast<qsizetype>(image.width) * 4, QImage::Format_RGB32);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(target, pixels);
}

void QtDeviceContext::ApplyClipBox(const PageRect* box) {
    if (!painter_) return;
    // The previous box is undone before a new one is set, so at most one save is outstanding and
    // boxes do not narrow each other. The restore also takes back pen, brush and mode changes made
    // since the save.
    if (clipSaved_) {
        painter_->restore();
        clipSaved_ = false;
    }
    if (!box) return;
    painter_->save();
    clipSaved_ = true;
    const DevicePoint a = LogicalToDevice(PagePoint{box->left, box->top});
    const DevicePoint b = LogicalToDevice(PagePoint{box->right, box->bottom});
    const QRect clip(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                     QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
    // A clip already on the painter still holds: the box can only narrow it.
    painter_->setClipRect(clip, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtDeviceContext::DrawText(PagePoint at, std::string_view text) {
    if (!painter_) return;
    const QString s = ToQString(text);
    const QFont& font = CurrentQtFont();
    const QFontMetricsF m(font, painter_->device());
    const double advance = m.horizontalAdvance(s);
    // The offset from the given point to the left end of the baseline. With no matching alignment
    // it stays zero. Centred text 80 pixels wide starts at -40; top alignment moves the baseline
    // down by the ascent.
    double dx = 0.0, dy = 0.0;
    const unsigned align = TextAlign();
    if ((align & kTextAlignHorizontalMask) == kTextAlignCentre)
        dx = -advance / 2.0;
    else if ((align & kTextAlignHorizontalMask) == kTextAlignRight)
        dx = -advance;
    if ((align & kTextAlignVerticalMask) == kTextAlignBottom)
        dy = -m.descent();
    else if ((align & kTextAlignVerticalMask) == kTextAlignTop)
        dy = m.ascent();
    const DevicePoint d = LogicalToDevice(at);
    // Keeps the translation, rotation, font and pen of this text from reaching later drawing.
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The opaque box is filled here; the painter would otherwise fill one of its own whenever the
    // last shape left it in opaque mode, whatever the text's background mode.
    painter_->setBackgroundMode(Qt::TransparentMode);
    // Moving the origin first makes the text turn about its reference point, with the alignment
    // offsets applied along the turned baseline. Escapement is in tenths of a degree and Qt turns
    // clockwise, so 900 becomes a rotation of -90.
    painter_->translate(d.x, d.y);
    // Escapement turns the text counter-clockwise on the page, which is counter-clockwise on the device.
    painter_->rotate(-CurrentFont().escapement / 10.0);
    // Filled before the text is drawn, so the glyphs lie on top; the box turns with them.
    if (Background() == BackgroundMode::Opaque)
        painter_->fillRect(QRectF(dx, dy - m.ascent(), advance, m.ascent() + m.descent()),
                           ToQColor(BackgroundColour()));
    painter_->setFont(font);
    painter_->setPen(ToQColor(TextColour()));
    painter_->drawText(QPointF(dx, dy), s);
    painter_->restore();
}

std::unique_ptr<DeviceContext> MakeQtMeasuringContext(double pixelsPerUnitX, double pixelsPerUnitY,
                                                      PagePoint windowOrigin) {
    // The null painter makes drawing calls do nothing and has text measured without a paint
    // device.
    auto dc = std::make_unique<QtDeviceContext>(nullptr, pixelsPerUnitX, pixelsPerUnitY);
    dc->SetWindowOrigin(windowOrigin);
    return dc;
}

}  // namespace pellora
