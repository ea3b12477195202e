#pragma once
// A DXF drawing as a picture: the text DXF file is read once and its two-dimensional LINE, POLYLINE,
// CIRCLE, ARC, ELLIPSE, SOLID and TEXT entities are drawn into an enhanced metafile whose frame (in
// hundredths of a millimetre) is the drawing's extents scaled to fit the printed page. Colours come
// from the entity or its layer (the DXF colour table). Everything else in the file is passed over.
//
// The header's $EXTMIN and $EXTMAX give the extents ($TEXTSIZE the default text height). The layer
// table is read up to kDxfLayerLimit rows; an ELLIPSE spans at most a full turn; an entity whose
// scaled coordinates leave the range of the metafile is left out; text is at most 10 m high.

#include <string>

#include "drawing/BitmapPicture.h"
#include "drawing/PictureBytes.h"

constexpr int kDxfLayerLimit = 4096;

// The page the drawing is fitted to, in millimetres.
struct DxfFitPage {
    double width = 297.0;
    double height = 210.0;
};

// The enhanced metafile of a DXF file. CannotOpen when the file cannot be read; Damaged when the file
// ends before its header section does, a header variable holds a code it may not, or the header
// gives no extents.
PictureFileStatus ConvertDxfToMetafile(const std::string& path, const DxfFitPage& page,
                                       PictureBytes& metafile);
// The same from the file's text.
PictureFileStatus ConvertDxfTextToMetafile(const std::string& text, const DxfFitPage& page,
                                           PictureBytes& metafile);
