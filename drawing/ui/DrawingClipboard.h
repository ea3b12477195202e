#pragma once
// The drawing leaving the program through the clipboard and export files. Copy puts on the clipboard,
// in this order: the enhanced metafile ("image/x-emf"), the old-style metafile as a placeable metafile
// ("image/x-wmf", standing for the metafile picture), the 24-bit bitmap ("image/bmp", and as an image),
// and the drawing as SVG ("image/svg+xml"). Export writes a bitmap, a placeable metafile, an enhanced
// metafile or a DXF file, and a PNG image, a PDF page or an SVG drawing, by the file type of the
// Export dialog.

#include <QImage>
#include <QString>

#include <functional>
#include <string>

#include "drawing/DrawingExport.h"

class QMimeData;

// The MIME types of the clipboard formats, in the order they are put there.
extern const char* const kClipboardEnhancedMetafile;
extern const char* const kClipboardMetafile;
extern const char* const kClipboardBitmap;
extern const char* const kClipboardSvg;

// The area drawn into an image of X by Y pixels on white (each at least 1); a null image when it
// cannot be made.
QImage RenderDrawingBitmap(const ExportArea& area, int pixelsX, int pixelsY, const DrawModelFunction& draw);

// The clipboard's contents for the area: the formats above, the bitmap at its natural size. Null for
// an area without width or height.
QMimeData* MakeDrawingClipboardData(const ExportArea& area, const DrawModelFunction& draw);
// Puts them on the system clipboard; false for an empty area.
bool CopyDrawingToClipboard(const ExportArea& area, const DrawModelFunction& draw);

// The file types of the Export dialog, by its filter index; a program's filter lists the first four,
// and may go on with the image and page types.
enum class ExportFileType : int {
    Bitmap = 1,
    PlaceableMetafile = 2,
    EnhancedMetafile = 3,
    Dxf = 4,
    Png = 5,  // at the bitmap's size
    Pdf = 6,  // one page the area's size, at the zoom's real size
    Svg = 7,  // in page units
};

// Writes the export file. A bitmap (and a PNG image) is `bitmapScale` times its natural size (1 when not
// above 0); the DXF file is written by `writeDxf` (the program's DXF writer, given the path). Returns 1; 0
// after a message naming the file when it cannot be written (the file is then as it was).
int ExportDrawingFile(ExportFileType type, const std::string& path, const ExportArea& area,
                      const DrawModelFunction& draw, double bitmapScale,
                      const std::function<int(const std::string& path)>& writeDxf);
