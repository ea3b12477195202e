#pragma once
// Drawing the pictures of the page around the model: those behind the objects layer before the model,
// those in front of it after the model, the sketch objects and the axes; the frames of pictures
// selected in Modify Pictures. Metafiles are played record by record into the picture's rectangle in
// page units (MetafilePlayer.h), bitmaps stretched over it, each only inside the update rectangle.

#include <array>

#include "drawing/PageMapping.h"
#include "drawing/SketchObjects.h"
#include "platform/core/DeviceContext.h"

// What a drawing pass takes: the mapping, whether it draws view coordinates (scroll 1, the view) or
// page coordinates (scroll 0: printing, copying, export), the update rectangle in those coordinates,
// and whether the results program's pictures are shown.
struct PictureDrawPass {
    const PageMapping* mapping = nullptr;
    int scroll = 0;
    pellora::PageRect update{0, 0, 0, 0};
    bool contourPictures = true;
};

// One picture; nothing for an entry that is not placed, lies outside the update rectangle, or is a
// results-program picture while those are hidden. An entry without an image (its file missing or
// damaged) shows its place as a crossed grey frame.
void DrawPicture(pellora::DeviceContext& dc, const PictureNode& node, const PictureDrawPass& pass);
// The pictures from the back of the list up to the objects layer, and those in front of it.
void DrawPicturesBehind(pellora::DeviceContext& dc, const SketchObjects& objects,
                        const PictureDrawPass& pass);
void DrawPicturesInFront(pellora::DeviceContext& dc, const SketchObjects& objects,
                         const PictureDrawPass& pass);
// What the view invalidates for a picture, in view coordinates: its rectangle from P1 to P2, or the
// four strips of half-width zoom x 12 along its frame's edges.
pellora::PageRect PictureViewArea(const PictureNode& node, const PageMapping& mapping);
std::array<pellora::PageRect, 4> PictureFrameStrips(const PictureNode& node, const PageMapping& mapping);

// Inverting frames around the selected pictures (selection 2), pen width zoom x 12 (at least 3) in
// `red`; drawing them twice takes them away.
void DrawPictureSelectionFrames(pellora::DeviceContext& dc, const SketchObjects& objects,
                                const PictureDrawPass& pass, pellora::ColourRef red);
