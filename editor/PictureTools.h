#pragma once
// The definition program's picture tools without their windows: the click that places an imported
// picture (PlacePicture), the reference points of Scale Picture (PictureReferencePoints) and scaling
// the picture selected in Modify Pictures so that its reference points land where the user typed them.
// The pictures themselves are SketchObjects::pictures.

#include <cstddef>
#include <optional>

#include "drawing/SketchObjects.h"

// Imports a chosen picture: it waits at the back of the list (position 0) for the click that places
// it, and the Pictures view option is switched on. True when the option was off.
bool AddWaitingPicture(PictureNode picture);

// The PlacePicture click at the model point (snapped by the view when snapping is on): the waiting
// picture's lower-left corner goes there, at its natural size at the current scales; the page grows to
// hold it, the model is marked modified and one undo point is recorded. Returns the picture's index,
// or -1 when no picture waits or it has no image (nothing changes).
int PlaceWaitingPicture(double x, double y);

// The back-most picture selected in Modify Pictures (selection state 2, this program's own), or -1.
int CurrentScalePicture();

enum class PictureScaleResult { Scaled, NoPicture, NoSize };
// Moves and stretches the current picture so that the reference points A and B land on (ax, ay) and
// (bx, by), in model units. NoPicture when no picture is selected or A and B are not both picked;
// NoSize, with nothing changed, when the typed (or picked) points share an x or a y. On success the
// reference points become the typed ones, the page grows to hold the picture and the model is marked
// modified.
PictureScaleResult ApplyPictureScale(double ax, double ay, double bx, double by);
