#pragma once
// A picture of the settings or page file whose file is in none of the places the reader looks (beside
// the data file by its relative path, where it was, by its name in the data file's folder): the user
// is asked whether to find it now, and the file chosen takes the entry's place.

#include "drawing/SketchObjects.h"
#include "results/ui/ContourHooks.h"

// Replaces the picture-file chooser (tests); an empty one puts the file dialog back.
void InstallPictureFileChooser(PictureFileChooser chooser);

// For a node the reader did not find: "Cannot find a previously imported picture file named <name>.
// Do you wish to find this file now?" (Yes, No; No by default). No, or a cancelled chooser, keeps the
// entry unloaded as the file gave it (it is written back, and shown as missing); a chosen file takes
// its place and marks the settings changed. A found node is kept as it is.
PictureLoadResult AskForMovedPicture(PictureNode& node);

// Puts the question in front of the picture loader the pictures code installed (or of keeping the
// entry unloaded when none is).
void InstallMovedPictureQuestion();
