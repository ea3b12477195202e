#pragma once
// The Sketch Text and Modify Text tools of the definition program and their dialog "Modify Text". In
// Sketch Text the dialog stays open beside the view under the title "Sketch Text" and every click
// places its text (or, on its "Project ID" tab, a project label) on the page; in Modify Text a click on
// one of the program's own texts opens the dialog modally for that text, and the text takes what the
// dialog holds when it closes.

#include "platform/qt/Dialog.h"

// The procedure of dialog 3077: modeless for Sketch Text, modal for Modify Text (the mode decides).
pellora::DialogProc DefineModifyTextDialogProc();

// The Sketch Text click: the tool dialog applies its settings, then the template is placed at the
// (snapped) model point. 1, also when there was nothing to place; 0 after "Not enough memory
// available." (nothing placed).
int SketchTextClick(double x, double y);

// The Add Project Label click: the template's text is placed as plain text. 1; 0 as above.
int AddProjectLabelClick(double x, double y);

// The Modify Text click at the model point: the dialog for the own text there, nothing when there is
// none. 1; 0 after "Not enough memory available." (the text is as it was).
int ModifyTextClick(double x, double y);
