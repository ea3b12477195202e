#pragma once
// The Modify Pictures tool's modeless dialog: the pictures of the page listed from the front to the
// back with the objects layer (the results drawing) among them. Up and Down move the selected block
// one place nearer the front or the back, Delete removes own pictures, Import adds a picture that the
// next click on the page places, Link puts another file in a picture's place keeping its lower-left
// corner, and Scale stretches a picture between two reference points (the Scale Picture dialog). A
// click on the page selects the row of the picture under it. Cancel, or ending the tool, puts the
// pictures and the settings' modified flag back as they were when the dialog opened.

#include "results/ui/ContourHooks.h"

namespace pellora {
class Dialog;
}

// Replaces the file chooser of Import and Link (tests); an empty one puts the file dialog back.
void InstallPictureChooser(PictureChooser chooser);

// Puts the picture placement, scaling clicks and page clicks of the tool into the view's hooks.
void InstallModifyPicturesTool();

// The dialog while it is open, shown or hidden by a picture tool it started; nullptr otherwise.
pellora::Dialog* ModifyPicturesWindow();

// The page click of the tool: selects the row of the own picture at the model point, or the objects
// layer's. Returns 1.
int ContourSelectPictureInList(double x, double y);
// Selects the objects layer's row.
void SelectObjectsLayerRow(pellora::Dialog& dialog);
