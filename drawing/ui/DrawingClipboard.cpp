/*
 * Renders a drawing area through a caller's draw function and delivers it as clipboard data or as
 * an export file. Bitmap and PNG output share one raster renderer, the metafiles come from their
 * own builders, and PDF and SVG are written by Qt surfaces. Raster and surface files are completed
 * in memory before the path is written, so a failed rendering leaves an earlier file in place. The
 * draw function can run several times for one request, so it should draw the same thing on each
 * call.
 */
#include "drawing/ui/DrawingClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "drawing/BitmapPicture.h"
#include "drawing/DrawingStrings.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "platform/core/Assert.h"
#include "platform/qt/DrawingTargets.h"
#include "platform/qt/QtDeviceContext.h"

// The MIME names under which the clipboard offers each form. Programs that paste look the data up
// by these exact strings.
const char* const kClipboardEnhancedMetafile = "image/x-emf";
const char* const kClipboardMetafile = "image/x-wmf";
const char* const kClipboardBitmap = "image/bmp";
const char* const kClipboardSvg = "image/svg+xml";

namespace {

constexpr int kLargestBitmapSide = 32768;

pellora::PixelImage PixelsOf(const QImage& image) {
    // RGB32 gives one 32-bit word per pixel whatever format came in, which the cast of each row
    // below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    pellora::PixelImage out;
    out.width = rgb.width();
    out.height = rgb.height();
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        // The top byte is masked off because RGB32 fills it with 0xFF: white is read as 0xFFFFFFFF
        // and stored as 0x00FFFFFF. Pixels are appended row by row from the top.
        for (int x = 0; x < rgb.width(); ++x) out.pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return out;
}

QByteArray ToByteArray(const PictureBytes& bytes) {
    // This QByteArray constructor copies the bytes, so the argument may be a temporary.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The area as the Qt drawing surfaces see it: its top-left corner and its size in page units.
pellora::DrawingArea SurfaceArea(const ExportArea& area) {
    // The corner combines the lower point's x with the upper point's y. The absolute values keep
    // the size positive whichever way the area's corners run.
    return pellora::DrawingArea{pellora::PagePoint{area.lower.x, area.upper.y}, std::abs(area.Width()),
                                std::abs(area.Height())};
}

PictureBytes BytesOf(const QByteArray& bytes) {
    return PictureBytes(bytes.begin(), bytes.end());
}

// Writes what a Qt surface made into a buffer as the file, in full or not at all; a surface that
// could not be drawn writes nothing and says so.
int WriteSurfaceFile(const std::string& path, const std::function<bool(QIODevice& device)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The order matters: the writer has to run before the byte array is examined. An empty result
    // counts as a failure even if the writer reported success.
    if (!write(buffer) || bytes.isEmpty()) {
        ShowStringMessageWithText(ViewWindowOwner(), kStringCannotWriteToDisk, path.c_str());
        return 0;
    }
    return WritePictureFile(path, BytesOf(bytes));
}

}  // namespace

// Draws the area on a white image of about the requested size. The result is a null image when Qt
// cannot allocate it, so callers that write a file test for that first.
QImage RenderDrawingBitmap(const ExportArea& area, int pixelsX, int pixelsY, const DrawModelFunction& draw) {
    // An oversize bitmap is made smaller by one factor on both sides, so that the drawing keeps its shape.
    const int largest = std::max(pixelsX, pixelsY);
    if (largest > kLargestBitmapSide) {
        // A request of 65536 by 1000 gets the factor 0.5 and becomes 32768 by 500.
        const double f = static_cast<double>(kLargestBitmapSide) / largest;
        pixelsX = static_cast<int>(std::lround(pixelsX * f));
        pixelsY = static_cast<int>(std::lround(pixelsY * f));
    }
    // Needed after the scaling too: 10000000 by 100 gives a short side of about 0.33, which rounds
    // to 0 and is raised to 1 here.
    pixelsX = std::clamp(pixelsX, 1, kLargestBitmapSide);
    pixelsY = std::clamp(pixelsY, 1, kLargestBitmapSide);
    QImage image(pixelsX, pixelsY, QImage::Format_RGB32);
    if (image.isNull()) return image;
    // A new QImage holds uninitialized pixels, so whatever the drawing does not cover needs this
    // background.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The area, one unit larger each way, fills the image.
    pellora::QtDeviceContext dc(&painter, static_cast<double>(pixelsX) / (std::abs(area.Width()) + 1),
                                static_cast<double>(pixelsY) / (std::abs(area.Height()) + 1));
    // Places the area's top-left corner at pixel 0, 0. For the scale above, an area 999 units wide
    // on 500 pixels gives 500 / 1000, half a pixel per unit.
    dc.SetWindowOrigin(pellora::PagePoint{area.lower.x, area.upper.y});
    draw(dc, area.Rect());
    return image;
}

// Builds every clipboard form at once. The caller owns the returned object; an area without width
// or height gives null, before anything is drawn.
QMimeData* MakeDrawingClipboardData(const ExportArea& area, const DrawModelFunction& draw) {
    if (area.Width() == 0 || area.Height() == 0) return nullptr;
    auto* data = new QMimeData;
    data->setData(kClipboardEnhancedMetafile, ToByteArray(DrawingEnhancedMetafile(area, draw)));
    data->setData(kClipboardMetafile, ToByteArray(DrawingPlaceableMetafile(area, draw)));
    int x = 0, y = 0;
    BitmapNaturalSize(area.Width(), area.Height(), x, y);
    const QImage bitmap = RenderDrawingBitmap(area, x, y, draw);
    data->setData(kClipboardBitmap, ToByteArray(EncodeBitmapFile(PixelsOf(bitmap))));
    // The same rendered bitmap also goes in as Qt image data, for programs that ask for a general
    // image instead of BMP bytes.
    data->setImageData(bitmap);
    QByteArray svg;
    {
        // The inner block ends the buffer's life before the SVG bytes are handed to the clipboard
        // data.
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        pellora::WriteDrawingSvg(buffer, SurfaceArea(area),
                                 [&](pellora::DeviceContext& dc) { draw(dc, area.Rect()); });
    }
    data->setData(kClipboardSvg, svg);
    return data;
}

bool CopyDrawingToClipboard(const ExportArea& area, const DrawModelFunction& draw) {
    QMimeData* data = MakeDrawingClipboardData(area, draw);
    if (!data) return false;
    // The clipboard takes ownership of the data here, so it must not be deleted afterwards.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

// Picks the writer for the file type. A failure found here gives 0; otherwise the result is that
// of the file writer or of the program's DXF function.
int ExportDrawingFile(ExportFileType type, const std::string& path, const ExportArea& area,
                      const DrawModelFunction& draw, double bitmapScale,
                      const std::function<int(const std::string& path)>& writeDxf) {
    int x = 0, y = 0;
    BitmapNaturalSize(area.Width(), area.Height(), x, y);
    const double f = bitmapScale > 0.0 ? bitmapScale : 1.0;
    // The pixel size matters to the bitmap and PNG cases alone, so the bitmap scale has no effect
    // on the other types. A natural size of 101 by 3 at scale 0.25 gives 25 by 1: fractions are
    // dropped, and 0 is raised to 1.
    const int px = std::max(1, static_cast<int>(f * x)), py = std::max(1, static_cast<int>(f * y));
    // Adapts the draw function to the one-argument form the PDF and SVG writers take. It captures
    // by reference, which holds because it is used only before this function returns.
    const pellora::DrawFunction drawArea = [&](pellora::DeviceContext& dc) { draw(dc, area.Rect()); };
    switch (type) {
        case ExportFileType::Bitmap: {
            const QImage image = RenderDrawingBitmap(area, px, py, draw);
            const PictureBytes bytes = image.isNull() ? PictureBytes() : EncodeBitmapFile(PixelsOf(image));
            // No memory for the image: an earlier file is not replaced by an empty one.
            if (bytes.empty()) {
                ShowStringMessageWithText(ViewWindowOwner(), kStringCannotWriteToDisk, path.c_str());
                return 0;
            }
            return WritePictureFile(path, bytes);
        }
        case ExportFileType::PlaceableMetafile:
            return WritePictureFile(path, DrawingPlaceableMetafile(area, draw));
        case ExportFileType::EnhancedMetafile:
            return WritePictureFile(path, DrawingEnhancedMetafile(area, draw));
        case ExportFileType::Dxf:
            PELLORA_ASSERT(writeDxf, "the program's DXF writer is not given to the export");
            // The test stands beside the assertion because calling an empty std::function throws;
            // without a writer the result is 0.
            return writeDxf ? writeDxf(path) : 0;
        case ExportFileType::Png:
            return WriteSurfaceFile(path, [&](QIODevice& device) {
                const QImage image = RenderDrawingBitmap(area, px, py, draw);
                // A null image makes this return false, and WriteSurfaceFile then shows the
                // message and writes no file.
                return !image.isNull() && image.save(&device, "PNG");
            });
        case ExportFileType::Pdf:
            return WriteSurfaceFile(path, [&](QIODevice& device) {
                return pellora::WriteDrawingPdf(device, SurfaceArea(area), drawArea);
            });
        case ExportFileType::Svg:
            return WriteSurfaceFile(path, [&](QIODevice& device) {
                return pellora::WriteDrawingSvg(device, SurfaceArea(area), drawArea);
            });
    }
    // Each case returns, so this point is reached only by a type that has no case above. A new
    // export type needs its own.
    PELLORA_ASSERT(false, "an export file type without a writer");
    return 0;
}
