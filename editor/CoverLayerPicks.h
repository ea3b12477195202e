#pragma once
// The view's part of the Cover Layers tool (mode DrawCoverLayers): each press takes the nearest node
// as one end of the ground surface; with the second end the chain of surface sides between them is
// found and drawn, the ends become the chain's end nodes and the Draw Cover Layers dialog runs. The
// dialog itself is window code; it is reached through the installed runner.

#include <functional>

// Empties the picks and the chain drawn (the command starts with none; the dialog's close ends them).
void ClearCoverLayerPicks();

// Draws what the tool holds: the chain once both ends are picked (the model drawing's overlay).
void ShowCoverLayerPicks();

// A press at (x, y), model units. A press near no node, or on a node at the x of the end already
// taken, adds nothing. The second end finds the chain, ends the mouse operation, redraws and runs the
// dialog; a chain that cannot be found (the two nodes are not joined along the surface) empties the
// picks instead. 1.
int CoverLayerClick(double x, double y);

// How many ends are picked.
int CoverLayerPickCount();

// Runs the Draw Cover Layers dialog modally; the window layer installs it (nullptr when it goes).
void InstallCoverLayersDialogRunner(std::function<void()> run);

// The view tool of the mode, installed with the view; cancelling it empties the picks.
void InstallCoverLayerViewTool();
