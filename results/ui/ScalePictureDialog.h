#pragma once
// The Scale Picture dialog of the Modify Pictures tool: Define picks two reference points A and B on
// the page, whose coordinates then show in the dialog; the user types where A and B are to lie and
// Apply stretches and moves the picture selected in Modify Pictures so that they do. Close returns to
// Modify Pictures; ending the tool in another way leaves Modify Pictures as its Cancel does.

enum ScalePictureControl : int {
    kScalePictureDialog = 4502,
    kPointAxEdit = 1078,
    kPointAyEdit = 1080,
    kPointBxEdit = 1079,
    kPointByEdit = 1081,
    kDefinePointsButton = 1083,
    kApplyScaleButton = 1019,
    // Sent when both reference points were picked: their coordinates go into the fields.
    kReferencePointsPickedCommand = 1084,
};

// Reference points A and B must differ in both directions.
constexpr int kReferencePointsLevelMessage = 4505;

// Puts the procedure into DialogProcTable.
void RegisterScalePictureDialog();
// Creates the dialog as the tool dialog (the picking of A and B has started).
void OpenScalePictureDialog();
