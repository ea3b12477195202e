/*
 * Draws a chart definition with any QPainter, be it for a widget, an image or a printed page.
 * RenderChart first has LayoutChart divide the rectangle into plot, titles and legend, then draws
 * grid and axes, series, titles and legend in that order, so later parts lie over earlier ones.
 * The resulting ChartLayout is what the drawing steps share: it holds the rectangles, the text
 * heights and the mapping from data to painter coordinates. Layout and drawing must measure with
 * the same fonts and device, or text will not fit the room reserved for it.
 */
#include "platform/qt/chart/ChartRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellora {
namespace {

// A size-100 text is this fraction of the chart's smaller side; everything else scales with it.
constexpr double kStandardTextFraction = 1.0 / 28.0;
constexpr int kLargestTextPercent = 1000;
// No text is drawn smaller than this many points of its device, whatever the chart's size, so that
// tick labels stay readable in a small window and grow with the screen's scale.
constexpr double kSmallestTextPoints = 8.0;

// A 560 by 420 chart gives 420 / 28 = 15. The floor of 1 keeps sizes derived from it above zero in
// a tiny rectangle.
double StandardTextHeight(const QRectF& rect) {
    return std::max(1.0, std::min(rect.width(), rect.height()) * kStandardTextFraction);
}

// Converts points to device pixels: at 96 dpi, 8 points are 8 * 96 / 72 = 10.67 pixels. A missing
// device, or one that reports no resolution, counts as 96 dpi.
double SmallestTextHeight(const QPaintDevice* device) {
    const int dpi = device ? device->logicalDpiY() : 96;
    return kSmallestTextPoints * (dpi > 0 ? dpi : 96) / 72.0;
}

// The font's size is a percentage of the standard height: with a standard of 15, size 120 gives 18
// pixels, while size 50 gives 7.5, which the 10.67 minimum at 96 dpi raises to 11 after rounding.
// Sizes outside 1 to 1000 are clamped.
QFont TextFont(const ChartDefinition& d, ChartText text, double standard, double smallest) {
    const ChartFont& f = d.fonts[static_cast<int>(text)];
    QFont font(QString::fromStdString(d.fontFace));
    int percent = std::clamp(f.size, 1, kLargestTextPercent);
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(std::max(smallest, standard * percent / 100.0)))));
    font.setBold((f.style & ChartFontBold) != 0);
    font.setItalic((f.style & ChartFontItalic) != 0);
    return font;
}

// Text widths depend on the device's resolution, so measuring must use the device that is painted
// on; without one the default metrics serve.
QFontMetricsF Metrics(const QFont& font, QPaintDevice* device) {
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

QColor Colour(int code) {
    return QColor::fromRgb(ChartColourRgb(code));
}

std::vector<QString> AxisLabels(const ChartAxis& axis) {
    std::vector<QString> labels;
    for (double v : ChartAxisTicks(axis))
        labels.push_back(QString::fromStdString(FormatChartAxisLabel(axis, v)));
    return labels;
}

// Every how many ticks a label fits without running into its neighbour.
int LabelStride(double tickSpacing, double needed) {
    // Written as a negation so that a NaN spacing is caught along with zero and negative ones,
    // before the division.
    if (!(tickSpacing > 0.0)) return 1;
    // A spacing of 30 and a need of 70 give 2.33, so every third tick gets a label. The small
    // subtraction keeps an exact fit, such as 60 / 30, from being pushed up to 3 by rounding
    // error.
    return std::max(1, static_cast<int>(std::ceil(needed / tickSpacing - 1e-9)));
}

QPen LinePen(const ChartDefinition& d, int series, double unit) {
    int style = d.LineStyleOf(series);
    QPen pen(Colour(d.ColourOf(series)));
    // unit is 1 at a standard text height of 14. The separate minimum of 1.5 keeps a thick line
    // wider than the others when the chart is small.
    pen.setWidthF(style == ChartLineThick ? std::max(1.5, 2.5 * unit) : std::max(1.0, unit));
    pen.setStyle(style == ChartLineDashed    ? Qt::DashLine
                 : style == ChartLineDotted  ? Qt::DotLine
                 : style == ChartLineDashDot ? Qt::DashDotLine
                                             : Qt::SolidLine);
    // Flat caps end each dash at its nominal length, so the gaps of dashed and dotted lines stay
    // open.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Scales the unit points by r around c. Painter y grows downwards, so a y of -1 is the top.
QPolygonF RegularShape(QPointF c, double r, std::initializer_list<QPointF> unitPoints) {
    QPolygonF shape;
    for (QPointF u : unitPoints) shape << c + u * r;
    return shape;
}

// Leaves its own pen and brush set on the painter; whoever draws next must choose theirs again, as
// DrawLegend does before its text.
void DrawSymbol(QPainter& p, int code, QPointF c, double r, const QColor& colour, double penWidth) {
    QPen pen(colour);
    pen.setWidthF(penWidth);
    p.setPen(pen);
    bool filled = code == ChartSymbolDot || code == ChartSymbolFilledSquare ||
                  code == ChartSymbolFilledDiamond || code == ChartSymbolFilledTriangle ||
                  code == ChartSymbolFilledDownTriangle || code == ChartSymbolFilledCircle;
    p.setBrush(filled ? QBrush(colour) : Qt::NoBrush);
    // Half a side of 0.85 r gives an area of 2.89 r², near the circle's 3.14 r²; a full r would
    // give 4 r².
    const QPolygonF square = RegularShape(c, r * 0.85, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    const QPolygonF diamond = RegularShape(c, r, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
    // 0.866 and 0.5 are the cosine and sine of 30 degrees, which makes an equilateral triangle
    // with its corners at distance r from the centre.
    const QPolygonF up = RegularShape(c, r, {{0, -1}, {0.866, 0.5}, {-0.866, 0.5}});
    const QPolygonF down = RegularShape(c, r, {{0, 1}, {0.866, -0.5}, {-0.866, -0.5}});
    switch (code) {
        case ChartSymbolDot:
            p.drawEllipse(c, r * 0.4, r * 0.4);
            break;
        case ChartSymbolPlus:
            p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
            p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
            break;
        case ChartSymbolCross:
            p.drawLine(c - QPointF(r, r) * 0.8, c + QPointF(r, r) * 0.8);
            p.drawLine(c - QPointF(r, -r) * 0.8, c + QPointF(r, -r) * 0.8);
            break;
        case ChartSymbolStar:
            p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
            p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
            p.drawLine(c - QPointF(r, r) * 0.7, c + QPointF(r, r) * 0.7);
            p.drawLine(c - QPointF(r, -r) * 0.7, c + QPointF(r, -r) * 0.7);
            break;
        case ChartSymbolSquare:
        case ChartSymbolFilledSquare:
            p.drawPolygon(square);
            break;
        case ChartSymbolDiamond:
        case ChartSymbolFilledDiamond:
            p.drawPolygon(diamond);
            break;
        case ChartSymbolTriangle:
        case ChartSymbolFilledTriangle:
            p.drawPolygon(up);
            break;
        case ChartSymbolDownTriangle:
        case ChartSymbolFilledDownTriangle:
            p.drawPolygon(down);
            break;
        // Open and filled circles differ only in the brush set above. A code not listed here is
        // drawn as an open circle.
        default:
            p.drawEllipse(c, r, r);
            break;  // circles
    }
}

// A symbolSize of 10 at unit 1 gives a radius of 3.5. Sizes are limited to 0 to 100, and the
// radius never falls below 2, so symbols stay visible.
double SymbolRadius(const ChartDefinition& d, double unit) {
    return std::max(2.0, std::clamp(d.symbolSize, 0.0, 100.0) * unit * 0.35);
}

// Draws the grid first, then the frame over it, then tick marks and labels outside the frame. It
// relies on LayoutChart having left room there for the labels.
void DrawGridAndAxes(QPainter& p, const ChartDefinition& d, const ChartLayout& l, const QFont& labelFont) {
    const QRectF& plot = l.plot;
    double unit = l.standardTextHeight / 14.0;
    double tick = l.standardTextHeight * 0.4;
    std::vector<double> xTicks = ChartAxisTicks(l.xAxis);
    std::vector<double> yTicks = ChartAxisTicks(l.yAxis);

    QPen gridPen(QColor(0xC8, 0xC8, 0xC8));
    gridPen.setWidthF(std::max(1.0, unit * 0.5));
    p.setPen(gridPen);
    if (d.flags & ChartGridX)
        for (double v : xTicks) {
            // Only the x of the mapped point is used; the axis minimum merely fills the other
            // coordinate.
            double x = l.Map(v, l.yAxis.minimum).x();
            p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    if (d.flags & ChartGridY)
        for (double v : yTicks) {
            double y = l.Map(l.xAxis.minimum, v).y();
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }

    QPen axisPen(Qt::black);
    axisPen.setWidthF(std::max(1.0, unit));
    p.setPen(axisPen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);

    p.setFont(labelFont);
    QFontMetricsF fm = Metrics(labelFont, p.device());
    std::vector<QString> xLabels = AxisLabels(l.xAxis);
    std::vector<QString> yLabels = AxisLabels(l.yAxis);
    double widest = 0.0;
    for (const QString& s : xLabels) widest = std::max(widest, fm.horizontalAdvance(s));
    // With a plot 400 wide and 10 divisions the ticks are 40 apart. If the widest label is 50 and
    // the font height 16, a label needs 58, so every second tick is labelled. Taking at least 1
    // division avoids dividing by zero.
    int xStride = LabelStride(plot.width() / std::max(1, l.xAxis.divisions), widest + fm.height() * 0.5);
    int yStride = LabelStride(plot.height() / std::max(1, l.yAxis.divisions), fm.height() * 1.1);
    const int textFlags = Qt::TextSingleLine | Qt::TextDontClip;
    for (std::size_t k = 0; k < xTicks.size(); ++k) {
        double x = l.Map(xTicks[k], l.yAxis.minimum).x();
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
        // The tick mark is already drawn at this point, so a skipped label still leaves its mark.
        // Counting starts at the first tick, which is therefore labelled. AxisLabels makes one
        // label per tick, so both lists share the index k.
        if (k % xStride != 0) continue;
        QRectF box(x - widest, plot.bottom() + tick, widest * 2.0, fm.height());
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | textFlags, xLabels[k]);
    }
    for (std::size_t k = 0; k < yTicks.size(); ++k) {
        double y = l.Map(l.xAxis.minimum, yTicks[k]).y();
        p.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
        if (k % yStride != 0) continue;
        // The box ends one unit short of the tick marks, and right alignment lines the labels up
        // along them.
        QRectF box(l.chart.left(), y - fm.height() * 0.5, plot.left() - tick - l.chart.left() - unit,
                   fm.height());
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | textFlags, yLabels[k]);
    }
}

void DrawSeries(QPainter& p, const ChartDefinition& d, const ChartLayout& l) {
    double unit = l.standardTextHeight / 14.0;
    double radius = SymbolRadius(d, unit);
    // The half unit of slack keeps symbols of points lying exactly on the frame, which rounding
    // could otherwise put just outside.
    QRectF symbolArea = l.plot.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (int s = 0; s < d.seriesCount; ++s) {
        // Unusable points stay in this list, because the line below needs to know where to break.
        std::vector<QPointF> pixels;
        pixels.reserve(d.pointsPerSeries);
        for (const ChartPoint& pt : d.SeriesPoints(s)) pixels.push_back(l.Map(pt.x, pt.y));
        if (d.LinesShown()) {
            p.save();
            // The clip cuts lines at the frame. It ends with restore(), so a symbol near the edge
            // may reach over the frame and is drawn whole.
            p.setClipRect(l.plot);
            p.setPen(LinePen(d, s, unit));
            // Points A, B, NaN, D, E give two strokes, A to B and D to E. A usable point with gaps
            // on both sides adds no stroke and shows only through its symbol.
            QPainterPath path;
            bool open = false;
            for (const QPointF& px : pixels) {
                bool usable = std::isfinite(px.x()) && std::isfinite(px.y());
                if (!usable) {
                    open = false;  // a value the axes cannot show breaks the line
                    continue;
                }
                if (open)
                    path.lineTo(px);
                else
                    path.moveTo(px);
                open = true;
            }
            p.drawPath(path);
            p.restore();
        }
        if (d.SymbolsShown()) {
            QColor colour = Colour(d.ColourOf(s));
            for (const QPointF& px : pixels)
                if (std::isfinite(px.x()) && std::isfinite(px.y()) && symbolArea.contains(px))
                    DrawSymbol(p, d.SymbolOf(s), px, radius, colour, std::max(1.0, unit));
        }
    }
}

void DrawTitles(QPainter& p, const ChartDefinition& d, const ChartLayout& l) {
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    p.setPen(Qt::black);
    if (!d.mainTitle.empty()) {
        p.setFont(ChartTextFont(d, ChartText::MainTitle, l));
        p.drawText(l.mainTitle, flags, QString::fromStdString(d.mainTitle));
    }
    if (!d.xAxisTitle.empty()) {
        p.setFont(ChartTextFont(d, ChartText::XAxisTitle, l));
        p.drawText(l.xTitle, flags, QString::fromStdString(d.xAxisTitle));
    }
    if (!d.yAxisTitle.empty()) {
        p.save();
        p.setFont(ChartTextFont(d, ChartText::YAxisTitle, l));
        // Turns the painter about the centre of the title's area so that the text reads from
        // bottom to top. Width and height swap in the turned system: an area 20 wide and 300 high
        // becomes a box 300 by 20 starting at (-150, -10).
        p.translate(l.yTitle.center());
        p.rotate(-90.0);
        QRectF upright(-l.yTitle.height() * 0.5, -l.yTitle.width() * 0.5, l.yTitle.height(),
                       l.yTitle.width());
        p.drawText(upright, flags, QString::fromStdString(d.yAxisTitle));
        p.restore();
    }
}

void DrawLegend(QPainter& p, const ChartDefinition& d, const ChartLayout& l, const QFont& labelFont) {
    // LayoutChart leaves this rectangle empty when the legend is not shown.
    if (l.legend.isEmpty()) return;
    double unit = l.standardTextHeight / 14.0;
    QFontMetricsF fm = Metrics(labelFont, p.device());
    // The factors 0.4, 1.3 and 2.5 must equal those LayoutChart uses to size the legend; changing
    // them in one place only makes rows or texts overrun the frame.
    double pad = fm.height() * 0.4;
    double row = fm.height() * 1.3;
    double sample = fm.height() * 2.5;
    QPen framePen(Qt::black);
    framePen.setWidthF(std::max(1.0, unit));
    p.setPen(framePen);
    p.setBrush(Qt::white);
    p.drawRect(l.legend);
    p.setFont(labelFont);
    int entries = static_cast<int>(d.legend.size());
    // Rows follow the legend texts, not the series count.
    for (int s = 0; s < entries; ++s) {
        double y = l.legend.top() + pad + row * (s + 0.5);
        QPointF left(l.legend.left() + pad, y);
        QPointF right = left + QPointF(sample, 0.0);
        QColor colour = Colour(d.ColourOf(s));
        if (d.LinesShown()) {
            p.setPen(LinePen(d, s, unit));
            p.drawLine(left, right);
        }
        // When the chart shows neither lines nor symbols, a filled square still tells the entry's
        // colour.
        if (d.SymbolsShown() || !d.LinesShown())
            DrawSymbol(p, d.SymbolsShown() ? d.SymbolOf(s) : static_cast<int>(ChartSymbolFilledSquare),
                       (left + right) * 0.5, SymbolRadius(d, unit), colour, std::max(1.0, unit));
        p.setPen(Qt::black);
        QRectF text(right.x() + pad, y - row * 0.5, l.legend.right() - right.x() - pad, row);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::fromStdString(d.legend[s]));
    }
}

}  // namespace

// Takes both heights from the layout, so the fonts drawn are the ones LayoutChart measured.
QFont ChartTextFont(const ChartDefinition& definition, ChartText text, const ChartLayout& layout) {
    return TextFont(definition, text, layout.standardTextHeight, layout.smallestTextHeight);
}

// Fractions run from the lower left corner, while painter y grows downwards, hence the
// subtraction: with the bottom at 300, a height of 200 and a fraction of 0.25, y is 250. A
// fraction that is not finite carries through to the point, where DrawSeries tests for it.
QPointF ChartLayout::Map(double x, double y) const {
    double fx = ChartAxisFraction(xAxis, x);
    double fy = ChartAxisFraction(yAxis, y);
    return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

// Works from the outside in: the four edges start one gap inside the rectangle, and each text that
// is shown moves its edge inwards. What remains is the plot, and the axis titles and legend are
// then placed against it.
ChartLayout LayoutChart(const ChartDefinition& d, const QRectF& rect, QPaintDevice* device) {
    ChartLayout l;
    l.chart = rect;
    l.xAxis = d.xAxis;
    l.yAxis = d.yAxis;
    double s = StandardTextHeight(rect);
    l.standardTextHeight = s;
    l.smallestTextHeight = SmallestTextHeight(device);
    const double least = l.smallestTextHeight;
    double gap = s * 0.5;
    double tick = s * 0.4;
    QFontMetricsF mainFm = Metrics(TextFont(d, ChartText::MainTitle, s, least), device);
    QFontMetricsF xFm = Metrics(TextFont(d, ChartText::XAxisTitle, s, least), device);
    QFontMetricsF yFm = Metrics(TextFont(d, ChartText::YAxisTitle, s, least), device);
    QFontMetricsF labelFm = Metrics(TextFont(d, ChartText::Labels, s, least), device);

    double top = rect.top() + gap;
    double bottom = rect.bottom() - gap;
    double left = rect.left() + gap;
    double right = rect.right() - gap;
    if (!d.mainTitle.empty()) {
        l.mainTitle = QRectF(rect.left(), top, rect.width(), mainFm.height());
        top += mainFm.height() + gap;
    }
    top += labelFm.height() * 0.5;  // room for the top tick label, centred on the frame
    double xTitleTop = bottom;
    if (!d.xAxisTitle.empty()) {
        xTitleTop = bottom - xFm.height();
        bottom = xTitleTop - gap * 0.5;
    }
    // Keeps room below the plot for the tick marks, one row of labels and a small gap.
    bottom -= labelFm.height() + tick + gap * 0.25;
    double yTitleLeft = left;
    if (!d.yAxisTitle.empty()) left += yFm.height() + gap * 0.5;
    double widestY = 0.0;
    for (const QString& label : AxisLabels(l.yAxis))
        widestY = std::max(widestY, labelFm.horizontalAdvance(label));
    // The widest y label decides the left margin, so the plot narrows when the axis has long
    // numbers.
    left += widestY + tick + gap * 0.25;
    std::vector<QString> xLabels = AxisLabels(l.xAxis);
    // The last label is centred on its tick, so half of it can stick out to the right. back()
    // requires at least one tick on the x axis.
    right -= labelFm.horizontalAdvance(xLabels.back()) * 0.5;

    QSizeF legendSize;
    if (d.LegendShown()) {
        double pad = labelFm.height() * 0.4;
        double widest = 0.0;
        for (const std::string& text : d.legend)
            widest = std::max(widest, labelFm.horizontalAdvance(QString::fromStdString(text)));
        // The three pads stand left of the sample, between sample and text, and right of the text.
        // With a label height of 10, a widest text of 40 and two entries, this gives 12 + 25 + 40
        // = 77 wide and 8 + 26 = 34 high.
        legendSize = QSizeF(pad * 3 + labelFm.height() * 2.5 + widest,
                            pad * 2 + labelFm.height() * 1.3 * static_cast<double>(d.legend.size()));
        right -= legendSize.width() + gap;
    }
    // When the texts take up more than the rectangle has, the plot keeps a size of at least 1
    // instead of turning inside out, and the texts around it overlap or run over.
    right = std::max(right, left + 1.0);
    bottom = std::max(bottom, top + 1.0);
    l.plot = QRectF(QPointF(left, top), QPointF(right, bottom));
    if (!d.xAxisTitle.empty()) l.xTitle = QRectF(l.plot.left(), xTitleTop, l.plot.width(), xFm.height());
    if (!d.yAxisTitle.empty()) l.yTitle = QRectF(yTitleLeft, l.plot.top(), yFm.height(), l.plot.height());
    if (d.LegendShown()) {
        // Centred on the plot's height, but not above its top: a legend taller than the plot
        // starts at the top and runs past the bottom.
        double legendTop = l.plot.center().y() - legendSize.height() * 0.5;
        l.legend = QRectF(QPointF(l.plot.right() + gap, std::max(legendTop, l.plot.top())), legendSize);
    }
    return l;
}

void RenderChart(QPainter& painter, const QRectF& rect, const ChartDefinition& definition) {
    painter.save();
    // The background is filled even when the chart is not drawn, so the area does not keep old
    // content.
    painter.fillRect(rect, Qt::white);
    if (definition.Drawn() && rect.width() >= 1.0 && rect.height() >= 1.0) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        ChartLayout layout = LayoutChart(definition, rect, painter.device());
        QFont labelFont = ChartTextFont(definition, ChartText::Labels, layout);
        DrawGridAndAxes(painter, definition, layout, labelFont);
        DrawSeries(painter, definition, layout);
        DrawTitles(painter, definition, layout);
        DrawLegend(painter, definition, layout, labelFont);
    }
    // Gives the caller back its own pen, brush, font and render hints.
    painter.restore();
}

QImage RenderChartImage(const ChartDefinition& definition, QSize size) {
    // The null image tells the caller that there is nothing to show; CopyChartToClipboard tests
    // for it.
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};  // more pixels than memory allows
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), definition);
    // Painting must be finished before the image is handed out.
    painter.end();
    return image;
}

}  // namespace pellora
