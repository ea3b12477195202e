#pragma once
// The view items of the View Preferences toolbar (commands 280 to 299): each toggles a switch of the
// results picture, some with a partner that follows it (node numbers need nodes, shading and material
// colours exclude each other), and the water-table and freeze-thaw lines share one iso-line.

#include "results/ContourToolMode.h"

// What a toggle asks of the window afterwards.
struct ViewToggleOutcome {
    bool handled = false;            // the command is a view item
    bool notifyToolDialog = false;   // tell the open tool dialog which item changed
    bool alsoNotifyShading = false;  // the material-colour toggle changed the shading too (tell 295)
    bool markModified = false;       // the settings are now unsaved
};

// Toggles the view item of `command` in the results model, with the tool in use `mode`. Contour
// shading or lines switched on with nothing to show computes the range and contours first; the
// water-table and freeze-thaw lines switched to another quantity compute the steps' iso-lines again
// (through the presentation hooks).
ViewToggleOutcome ToggleViewItem(int command, ContourTool mode);
