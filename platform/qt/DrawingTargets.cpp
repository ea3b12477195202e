/*
 * Sends one drawing function to an image, a PNG, PDF or SVG file, an output device or a printer.
 * The public functions prepare the paint device and work out how many of its pixels make one
 * logical unit; Draw then wraps the painter in a QtDeviceContext and runs the callback, so the
 * drawing code is the same for all targets. A target that cannot be painted on yields false or a
 * null image.
 */
#include "platform/qt/DrawingTargets.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

#include "platform/qt/QtDeviceContext.h"

namespace pellora {

namespace {

// A logical unit is a tenth of a millimetre, 254 to the inch.
constexpr double kUnitsPerInch = 254.0;
constexpr double kMillimetresPerUnit = 0.1;
constexpr int kPdfDotsPerInch = 1200;
constexpr int kLargestImageSide = 32768;
// Limits the area as well as the sides: 20000 by 20000 passes the side limit but has 400 million
// pixels, above the 268 million allowed here.
constexpr double kLargestImagePixels = 256.0 * 1024.0 * 1024.0;

bool Draw(QPainter& painter, double ppuX, double ppuY, const DrawingArea& area, const DrawFunction& draw,
          bool monochrome = false) {
    QtDeviceContext dc(&painter, ppuX, ppuY, monochrome);
    dc.SetWindowOrigin(area.topLeft);
    draw(dc);
    return true;
}

}  // namespace

// Sizes are rounded up so that no edge is cut off: 2100 by 2970 units at 300 dots per inch give
// 2481 by 3508 pixels.
QImage RenderDrawingImage(const DrawingArea& area, double dotsPerInch, const DrawFunction& draw,
                          bool monochrome) {
    const double ppu = dotsPerInch / kUnitsPerInch;
    const double w = std::ceil(area.width * ppu), h = std::ceil(area.height * ppu);
    // Written as a negated comparison so that NaN is refused too.
    if (!(w >= 1.0 && h >= 1.0) || w > kLargestImageSide || h > kLargestImageSide ||
        w * h > kLargestImagePixels)
        return QImage();
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (image.isNull()) return image;
    const int dotsPerMetre = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage has undefined contents, so the background must be painted first.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted or returned.
        QPainter painter(&image);
        Draw(painter, ppu, ppu, area, draw, monochrome);
    }
    // Painting on two-colour images is not possible: they are made from the drawing on colour.
    return monochrome ? image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither) : image;
}

bool SaveDrawingPng(const QString& path, const DrawingArea& area, double dotsPerInch,
                    const DrawFunction& draw) {
    const QImage image = RenderDrawingImage(area, dotsPerInch, draw);
    return !image.isNull() && image.save(path, "PNG");
}

namespace {

// The page is exactly the area, without margins: 2100 units become 210 mm. Its settings must
// precede begin, which starts the first page.
bool DrawPdf(QPdfWriter& writer, const DrawingArea& area, const DrawFunction& draw) {
    writer.setResolution(kPdfDotsPerInch);
    writer.setPageSize(QPageSize(QSizeF(area.width * kMillimetresPerUnit, area.height * kMillimetresPerUnit),
                                 QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const double ppu = writer.resolution() / kUnitsPerInch;
    Draw(painter, ppu, ppu, area, draw);
    return painter.end();
}

}  // namespace

bool SaveDrawingPdf(const QString& path, const DrawingArea& area, const DrawFunction& draw) {
    // Returns before the writer exists, so an empty area touches no file.
    if (area.width <= 0 || area.height <= 0) return false;
    QPdfWriter writer(path);
    return DrawPdf(writer, area, draw);
}

bool WriteDrawingPdf(QIODevice& device, const DrawingArea& area, const DrawFunction& draw) {
    if (area.width <= 0 || area.height <= 0) return false;
    QPdfWriter writer(&device);
    return DrawPdf(writer, area, draw);
}

namespace {

bool DrawSvg(QSvgGenerator& generator, const DrawingArea& area, const DrawFunction& draw) {
    // Size and view box are equal, which is why Draw gets a scale of 1.
    generator.setSize(QSize(area.width, area.height));
    generator.setViewBox(QRect(0, 0, area.width, area.height));
    // One pixel of the file is one logical unit.
    generator.setResolution(static_cast<int>(kUnitsPerInch));
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    Draw(painter, 1.0, 1.0, area, draw);
    return painter.end();
}

}  // namespace

bool SaveDrawingSvg(const QString& path, const DrawingArea& area, const DrawFunction& draw) {
    if (area.width <= 0 || area.height <= 0) return false;
    QSvgGenerator generator;
    generator.setFileName(path);
    return DrawSvg(generator, area, draw);
}

bool WriteDrawingSvg(QIODevice& device, const DrawingArea& area, const DrawFunction& draw) {
    if (area.width <= 0 || area.height <= 0) return false;
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    return DrawSvg(generator, area, draw);
}

// Prints at natural size and does not shrink a large area to the page. The two axes are scaled
// separately because a printer's resolutions can differ.
bool PrintDrawing(QPagedPaintDevice& device, const DrawingArea& area, const DrawFunction& draw) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    Draw(painter, device.logicalDpiX() / kUnitsPerInch, device.logicalDpiY() / kUnitsPerInch, area, draw);
    return painter.end();
}

}  // namespace pellora
