#pragma once
// The "Project ID" settings page of a project label, shown inside the Modify Text dialog: one row per
// item of the label with an INCLUDE box (this label shows the item), the title of the selected item,
// the separator between titles and values, Reset Titles (the string-table texts again) and Copy (the
// label's text to the clipboard). The Modify Text dialog creates the page from the label's template
// id with the label (a CDynTextProjID*) as its creation argument, and passes its OK (command 1) on to
// the page, which then applies: titles and separator for every label of the project, the items for
// this label.

#include "platform/qt/Dialog.h"

// A procedure for one page, with its own working titles.
pellora::DialogProc ContourProjectLabelDialogProc();
