#pragma once
// The surfaces a drawing is rendered on besides the view: an image (saved as PNG), a PDF page, an SVG
// file and a printer. The drawing function draws through the device context it is given, in logical
// units of a tenth of a millimetre with y upwards; the area says which logical rectangle the surface
// shows.

#include <QImage>
#include <QString>

#include <functional>

#include "platform/core/DeviceContext.h"

class QIODevice;
class QPagedPaintDevice;

namespace pellora {

// The logical point at the surface's top-left corner and the size of the surface in logical units.
struct DrawingArea {
    PagePoint topLeft{0, 0};
    int width = 0;
    int height = 0;
};

using DrawFunction = std::function<void(DeviceContext& dc)>;

// An image of the area at `dotsPerInch` on white (on a two-colour image when `monochrome`); a null
// image for an empty area or one too large to hold.
QImage RenderDrawingImage(const DrawingArea& area, double dotsPerInch, const DrawFunction& draw,
                          bool monochrome = false);
// The same image written as a PNG file; false when it cannot be made or written.
bool SaveDrawingPng(const QString& path, const DrawingArea& area, double dotsPerInch,
                    const DrawFunction& draw);
// One PDF page the size of the area, at its real size; false when the file cannot be written.
bool SaveDrawingPdf(const QString& path, const DrawingArea& area, const DrawFunction& draw);
// The same PDF page written to a device (a buffer that is then written in full or not at all).
bool WriteDrawingPdf(QIODevice& device, const DrawingArea& area, const DrawFunction& draw);
// An SVG file whose units are the logical units; false when the file cannot be written.
bool SaveDrawingSvg(const QString& path, const DrawingArea& area, const DrawFunction& draw);
// The same SVG written to a device (a buffer for the clipboard).
bool WriteDrawingSvg(QIODevice& device, const DrawingArea& area, const DrawFunction& draw);
// Draws the area at its real size from the printable area's top-left corner of the device's current
// page (a printer or a PDF writer); false when the device cannot be painted on.
bool PrintDrawing(QPagedPaintDevice& device, const DrawingArea& area, const DrawFunction& draw);

}  // namespace pellora
