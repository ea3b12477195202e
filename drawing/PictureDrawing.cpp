/*
 * Draws the pictures of a sketch on a device context, behind or in front of the objects layer,
 * along with the frames of selected ones. DrawPicture turns a node's two world corners into page
 * rectangles, limits the work to the update area and hands the image to the player or call for its
 * kind. The list position of the objects layer decides which pass draws a picture. Pens, brushes,
 * clip boxes and raster operations changed in this code are put back afterwards, so that later
 * drawing finds the context as it was.
 */
#include "drawing/PictureDrawing.h"

#include <algorithm>
#include <cmath>

#include "drawing/MetafilePlayer.h"
#include "drawing/Pictures.h"

namespace {

// Page y grows upwards, so the top is the larger y and the bottom the smaller.
pellora::PageRect Normalised(const pellora::PageRect& r) {
    return pellora::PageRect{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                             std::min(r.top, r.bottom)};
}

// A picture whose file could not be loaded keeps its place: a crossed grey frame shows where it goes.
void DrawMissingPicture(pellora::DeviceContext& dc, const pellora::PageRect& box,
                        const pellora::PageRect& clip) {
    constexpr pellora::ColourRef kMissingPictureColour = pellora::PaletteRgb(128, 128, 128);
    const pellora::Pen before =
        dc.SelectPen(pellora::Pen{pellora::PenStyle::Solid, 1, kMissingPictureColour});
    // Whether a clip box was set is kept apart from the box itself, because without one the
    // context has to be cleared afterwards rather than given a box. Both must be read before the
    // new clip is set.
    const bool clipped = dc.HasClipBox();
    const pellora::PageRect clipBefore = dc.ClipBox();
    dc.SetClipBox(clip);
    const PagePoint topLeft{box.left, box.top}, topRight{box.right, box.top},
        bottomRight{box.right, box.bottom}, bottomLeft{box.left, box.bottom};
    dc.Polyline({topLeft, topRight, bottomRight, bottomLeft, topLeft});
    dc.Polyline({topLeft, bottomRight});
    dc.Polyline({bottomLeft, topRight});
    if (clipped)
        dc.SetClipBox(clipBefore);
    else
        dc.ClearClipBox();
    dc.SelectPen(before);
}

}  // namespace

void DrawPicture(pellora::DeviceContext& dc, const PictureNode& node, const PictureDrawPass& pass) {
    const PictureImage* image = ImageOf(node);
    // The objects layer has an entry in the list only to mark its place and has nothing to draw
    // here.
    if (!node.placed || !pass.mapping || node.kind == PictureKind::ObjectsLayer) return;
    if (node.owner != ObjectOwner::Define && !pass.contourPictures) return;
    const PagePoint p1 = WorldToPage(*pass.mapping, node.x1, node.y1, pass.scroll);
    const PagePoint p2 = WorldToPage(*pass.mapping, node.x2, node.y2, pass.scroll);
    const pellora::PageRect box = Normalised(pellora::PageRect{p1.x, p2.y, p2.x, p1.y});
    const pellora::PageRect update = Normalised(pass.update);
    // The overlap of picture and update area: the larger left and bottom, the smaller right and
    // top. A box from 0 to 100 beside an update area from 100 to 200 gives left = right = 100,
    // which counts as empty, so rectangles that merely touch draw nothing.
    const pellora::PageRect clip{std::max(box.left, update.left), std::min(box.top, update.top),
                                 std::min(box.right, update.right), std::max(box.bottom, update.bottom)};
    if (clip.left >= clip.right || clip.bottom >= clip.top) return;
    // Left P1.x, top P2.y, right P2.x, bottom P1.y: a picture whose corners were given the other way
    // round is drawn turned over, as it was placed.
    const pellora::PageRect dest{p1.x, p2.y, p2.x, p1.y};
    if (!image) {
        DrawMissingPicture(dc, box, clip);
        return;
    }
    switch (image->kind) {
        case PictureKind::PlaceableMetafile:
            // The metafile players receive the clip as an argument, whereas the bitmap case below
            // sets and restores the context's clip box itself.
            PlayWindowsMetafile(dc, ByteView(image->bytes), dest, &clip);
            break;
        case PictureKind::EnhancedMetafile:
            PlayEnhancedMetafile(dc, ByteView(image->bytes), dest, &clip);
            break;
        case PictureKind::Bitmap: {
            const bool clipped = dc.HasClipBox();
            const pellora::PageRect before = dc.ClipBox();
            dc.SetClipBox(clip);
            dc.StretchImage(box, image->pixels);
            if (clipped)
                dc.SetClipBox(before);
            else
                dc.ClearClipBox();
            break;
        }
        default:
            break;
    }
}

void DrawPicturesBehind(pellora::DeviceContext& dc, const SketchObjects& objects,
                        const PictureDrawPass& pass) {
    // The list runs from back to front. With A, B, the layer, C the position is 2: this pass draws
    // A and B, and DrawPicturesInFront starts at 3 with C. The second loop condition guards
    // against a position beyond the list.
    const std::size_t layer = ObjectsLayerPosition(objects);
    for (std::size_t i = 0; i < layer && i < objects.pictures.size(); ++i)
        DrawPicture(dc, objects.pictures[i], pass);
}

void DrawPicturesInFront(pellora::DeviceContext& dc, const SketchObjects& objects,
                         const PictureDrawPass& pass) {
    for (std::size_t i = ObjectsLayerPosition(objects) + 1; i < objects.pictures.size(); ++i)
        DrawPicture(dc, objects.pictures[i], pass);
}

pellora::PageRect PictureViewArea(const PictureNode& node, const PageMapping& mapping) {
    const PagePoint p1 = WorldToPage(mapping, node.x1, node.y1, 1),
                    p2 = WorldToPage(mapping, node.x2, node.y2, 1);
    // The corners stay in the node's own order, so left may exceed right for a picture placed the
    // other way round.
    return pellora::PageRect{p1.x, p1.y, p2.x, p2.y};
}

// Gives four strips centred on the picture's edges, each 2 * f thick. At zoom 1, f is 12; for
// corners (0, 0) and (200, 100) the lower strip covers y from -12 to 12, the side strips 12 to 88
// and the upper one 88 to 112, so they meet without overlapping.
std::array<pellora::PageRect, 4> PictureFrameStrips(const PictureNode& node, const PageMapping& mapping) {
    const PagePoint p1 = WorldToPage(mapping, node.x1, node.y1, 1),
                    p2 = WorldToPage(mapping, node.x2, node.y2, 1);
    const int f = static_cast<int>(mapping.zoom * 12.0f);
    return {pellora::PageRect{p1.x - f, p1.y + f, p2.x + f, p1.y - f},
            pellora::PageRect{p1.x - f, p2.y - f, p1.x + f, p1.y + f},
            pellora::PageRect{p2.x - f, p2.y - f, p2.x + f, p1.y + f},
            pellora::PageRect{p1.x - f, p2.y + f, p2.x + f, p2.y - f}};
}

void DrawPictureSelectionFrames(pellora::DeviceContext& dc, const SketchObjects& objects,
                                const PictureDrawPass& pass, pellora::ColourRef red) {
    if (!pass.mapping) return;
    // The pen keeps a width of at least 3 when zoomed far out. Zoom 1 gives width 12 and q 3; zoom
    // 0.1 gives width 3 and q 0, so the frame then lies right on the corners.
    const int width = std::max(3, static_cast<int>(pass.mapping->zoom * 12.0f));
    const int q = width / 4;
    const pellora::Pen pen = dc.SelectPen(pellora::Pen{pellora::PenStyle::Solid, width, red});
    // The hollow brush leaves the inside of the rectangle unpainted, so the picture stays visible
    // within its frame.
    const pellora::Brush brush =
        dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Hollow, 0, pellora::HatchStyle::Horizontal});
    const pellora::RasterOp op = dc.SetRasterOp(pellora::RasterOp::Invert);
    for (const PictureNode& p : objects.pictures) {
        if (p.selected != 2 || p.kind == PictureKind::ObjectsLayer) continue;
        const PagePoint a = WorldToPage(*pass.mapping, p.x1, p.y1, 1);
        const PagePoint b = WorldToPage(*pass.mapping, p.x2, p.y2, 1);
        dc.Rectangle(pellora::PageRect{a.x - q, a.y - q, b.x + q, b.y + q});
    }
    dc.SetRasterOp(op);
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
}
