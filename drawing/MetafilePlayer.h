#pragma once
// Plays metafile pictures on a device context: every record's coordinates are taken through the
// metafile's own mapping onto the destination box in floating point and rounded once, so pictures come
// out the same on the screen, on paper, in exports and at any zoom. A metafile is checked whole before
// anything is drawn; one that does not hold together draws nothing.

#include <cstdint>

#include "drawing/PictureBytes.h"
#include "platform/core/DeviceContext.h"

// A Windows metafile (with or without its placeable header) into the box `destination` (page units;
// the box's left-top corner is the picture's top-left), drawing only inside `clip` when it is given.
// The picture's window is that of its SETWINDOWORG and SETWINDOWEXT records, or the placeable
// header's bounding box until they come. False, with nothing drawn, for a metafile that does not hold
// together.
bool PlayWindowsMetafile(pellora::DeviceContext& dc, ByteView metafile, const pellora::PageRect& destination,
                         const pellora::PageRect* clip = nullptr);

// An enhanced metafile whose frame fills `destination`. False, with nothing drawn, for one that does
// not hold together.
bool PlayEnhancedMetafile(pellora::DeviceContext& dc, ByteView metafile, const pellora::PageRect& destination,
                          const pellora::PageRect* clip = nullptr);
