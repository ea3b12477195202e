#pragma once
// The "Project ID" settings page of a project label, shown inside the Sketch Text and Modify Text
// dialog of both programs: one row per item of the label with an INCLUDE box (this label shows the
// item), the title of the selected item, the separator between titles and values, Reset Titles (the
// string-table texts again) and Copy (the page applied, then the label's text to the clipboard). The
// text dialog creates the page from the label's template id with the label (a CDynTextProjID*) as its
// creation argument, and passes its OK (command 1) on to the page, which then applies: titles and
// separator for every label of the project, the items for this label. Each program names the page's
// controls and says how its labels are redrawn.

#include <functional>

#include "platform/qt/Dialog.h"

struct ProjectLabelPageSpec {
    int items;      // the list of items with their INCLUDE boxes
    int title;      // the selected item's title
    int separator;  // the separator between titles and values
    int value;      // the selected item's value
    int reset;      // Reset Titles
    int copy;       // Copy
    int rebuild;    // the command that builds the list again
    // After an apply changed a title or the separator: every project label on the page is redrawn.
    std::function<void()> labelsChanged;
};

// A procedure for one page at a time, with its own working titles.
pellora::DialogProc ProjectLabelPageProc(ProjectLabelPageSpec spec);
