#pragma once
// The pictures of the page: loading a picture file into the image its list entry holds (a bitmap, a
// placeable metafile, an enhanced metafile, or a DXF drawing converted to one), the picture's natural
// size in model units, finding the picture under a point, and placing a picture by its lower-left
// corner. The list itself is SketchObjects::pictures (from the back to the front).
//
// A file that cannot be read, or that is damaged or hostile, is refused with a message naming it, and
// the list stays as it was.

#include <memory>
#include <string>

#include "drawing/BitmapPicture.h"
#include "drawing/DxfPictureImport.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"

// What a picture entry's image holds, by kind: the packed bitmap and its pixels, the placeable
// metafile, or the enhanced metafile (also for a DXF file).
struct PictureImage {
    PictureKind kind = PictureKind::Unsupported;  // PlaceableMetafile, EnhancedMetafile or Bitmap
    PictureBytes bytes;
    DibLayout layout;            // of a bitmap
    pellora::PixelImage pixels;  // of a bitmap, decoded once
};

// The image of an entry, or null when it has none (not loaded, or the objects layer).
const PictureImage* ImageOf(const PictureNode& node);

// Reads the file at `path` as a picture of `kind` (Dxf is converted to fit `page`). The status says
// why it failed; nothing is shown.
PictureFileStatus LoadPictureImage(const std::string& path, PictureKind kind, const DxfFitPage& page,
                                   std::shared_ptr<const PictureImage>& image);

// The page a DXF picture is fitted to: the printed page of the settings, in millimetres.
DxfFitPage DxfFitPageOf(const PageSetup& page);

// Loads the picture file of `node` (its kind from its path's extension, in any case) into its image
// and sets its kind. Returns 1; 0 after a message: "Image type not supported" for an extension that
// is none of ours, "Bad metafile format. Please check file version." for a .wmf file without the
// placeable key, "Cannot open file." or "The picture file is damaged: " with the path for the others.
int LoadPictureFile(PictureNode& node, const DxfFitPage& page);

// Makes the page-file reader load the pictures it reads (through LoadPictureFile, for files that were
// found). A picture whose file is missing or refused is kept without its image, so that the page file
// keeps it; it is not drawn.
void InstallPictureLoading();

// The picture's size in model units at the mapping's scales and engineering unit: false, and 0, for an
// entry without an image.
bool GetPictureNaturalSize(const PictureNode& node, const PageMapping& mapping, double& width,
                           double& height);

// The front-most picture of the program's own (not the objects layer, not a results-program picture)
// whose rectangle holds the point, bounds included; -1 when none does. A rectangle of no width or no
// height holds nothing.
int FindPictureAt(const SketchObjects& objects, double x, double y, ObjectOwner own = ObjectOwner::Define);

// Places the entry at `index` with its lower-left corner at (x, y) and its natural size; false for an
// entry without an image.
bool PlacePicture(SketchObjects& objects, std::size_t index, double x, double y, const PageMapping& mapping);
