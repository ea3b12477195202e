#pragma once
// The buttons of the View Preferences toolbar: each shows and flips one view option. Node numbers need
// nodes and element numbers need elements, so the pairs are coupled: hiding nodes hides their numbers,
// showing numbers shows the nodes.

#include "drawing/PageSettings.h"

// The view option of a View Preferences command (269 to 278 and 281 to 284); false for any other id.
bool ViewOptionOfCommand(int id, ViewOption& option);

// Flips the option of `id` in `view` with its coupling. False (nothing changed) for a command that is
// not a view toggle.
bool ToggleViewOption(int id, ViewOptions& view);
