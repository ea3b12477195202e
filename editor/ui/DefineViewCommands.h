#pragma once
// The definition program's page and view commands: the Page and Scale dialogs, Zoom In, Out, Page,
// Objects and 100 %, Snap Grid, and the View Preferences buttons. The zooms act on the page view and
// its zoom history; the view's Zoom In box comes back through ZoomDefineViewToBox.

// Runs one of these commands; false for any other id.
bool RunDefineViewCommand(int id);

// The end of a Zoom In box (the box already in the zoom history): zooms onto it.
void ZoomDefineViewToBox();
