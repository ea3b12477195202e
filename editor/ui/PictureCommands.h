#pragma once
// The pictures of the definition program's page: Import Picture (the picture then waits for the click
// that places it), Modify Pictures (its modeless dialog, and the page click that selects a picture's
// row), and the reference points of Scale Picture.

namespace pellora {
class Dialog;
}

// Runs Import Picture or Modify Pictures (true when `id` is one of them).
bool RunPictureCommand(int id);

// Puts the placing click (mode 12), the reference points (13) and the selecting click (110) into the
// view's tools.
void InstallPictureTools();

// The Modify Pictures dialog, also while Scale Picture hides it; nullptr when it is not open.
pellora::Dialog* ModifyPicturesWindow();

// Opens Scale Picture as the tool dialog (mode PictureReferencePoints), Modify Pictures hidden.
void OpenScalePictureDialog();
