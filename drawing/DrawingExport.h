#pragma once
// What copying and exporting a drawing share, without a window: the area that leaves the program (a
// box the user dragged, or the drawing's extents) in page coordinates of the current zoom; the drawing
// recorded as an enhanced metafile or a placeable metafile; the sizes of an exported bitmap; and the
// picture files, each written in full or not at all.

#include <functional>
#include <string>

#include "drawing/PageMapping.h"
#include "drawing/PictureBytes.h"
#include "platform/core/DeviceContext.h"

// Draws the model (pictures, model, sketch objects, axes) into a device context for the page
// rectangle (page coordinates, scroll 0): the program's DrawModel.
using DrawModelFunction = std::function<void(pellora::DeviceContext& dc, const pellora::PageRect& area)>;

// The area between two model corners (any order): lower-left and upper-right in page coordinates.
struct ExportArea {
    pellora::PagePoint lower{0, 0};
    pellora::PagePoint upper{0, 0};
    int Width() const { return upper.x - lower.x; }
    int Height() const { return upper.y - lower.y; }
    pellora::PageRect Rect() const { return pellora::PageRect{lower.x, lower.y, upper.x, upper.y}; }
};
ExportArea ExportAreaOf(const PageMapping& mapping, double x1, double y1, double x2, double y2);

// The drawing of the area as an enhanced metafile: MM_LOMETRIC, window origin at the area's top-left,
// frame (0, 0)-(width x 10, height x 10) in hundredths of a millimetre.
PictureBytes DrawingEnhancedMetafile(const ExportArea& area, const DrawModelFunction& draw);
// The drawing of the area as a placeable metafile, 254 units an inch, the header's box the area's
// corners (limited to 16 bits), with its checksum.
PictureBytes DrawingPlaceableMetafile(const ExportArea& area, const DrawModelFunction& draw);

// The bitmap of the area at scale 1: its longer side 1000 pixels, the other in proportion (each at
// least 1).
void BitmapNaturalSize(int width, int height, int& pixelsX, int& pixelsY);
// The size in KB shown for a 24-bit bitmap of X by Y pixels.
int BitmapFileSizeKB(int pixelsX, int pixelsY);

// Writes a picture file in full or not at all. Returns 1; 0 after "Cannot open file." or "Cannot
// write to disk." followed by the path (the file at `path` is then as it was).
int WritePictureFile(const std::string& path, const PictureBytes& bytes);
