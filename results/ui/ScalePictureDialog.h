#pragma once
// The Scale Picture dialog of the Modify Pictures tool: Define (also done at the opening) starts the
// picking of two reference points A and B on the page, whose coordinates then fill the fields; the
// user types where A and B are to lie and Apply stretches and moves the picture selected in Modify
// Pictures so that they do, growing the page when the picture leaves it. Close returns to Modify
// Pictures; ending the tool in another way leaves Modify Pictures as its Cancel does.

// Creates the dialog as the tool dialog; the picking of A and B starts.
void OpenScalePictureDialog();
