#pragma once
// A picture of the settings or page file whose file is in none of the places the reader looks (beside
// the data file by its relative path, where it was, by its name in the data file's folder): the user
// is asked whether to find it now, and the file chosen takes the entry's place.

#include <functional>

#include "drawing/SketchObjects.h"

// The picture-file chooser: sets the node's path and kind to the file chosen, starting on the filter
// entry `filterEntry` (1 bitmaps, 2 placeable metafiles, 3 enhanced metafiles, 0 all); false when
// cancelled. An empty chooser puts the file dialog back.
using PictureFileChooser = std::function<bool(PictureNode& node, int filterEntry)>;
void InstallPictureFileChooser(PictureFileChooser chooser);

// The filter entry the chooser starts on for a picture of the stored file's kind.
int PictureFilterEntryFor(PictureKind kind);

// For a node the reader did not find: "Cannot find a previously imported picture file named <name>.
// Do you wish to find this file now?" (Yes, No; No by default). No, or a cancelled chooser, keeps the
// entry unloaded as the file gave it (it is written back, and shown as missing); a chosen file takes
// its place and marks the settings changed. A found node is kept as it is.
PictureLoadResult AskForMovedPicture(PictureNode& node);

// Puts the question in front of the picture loader the pictures code installed (or of keeping the
// entry unloaded when none is).
void InstallMovedPictureQuestion();
