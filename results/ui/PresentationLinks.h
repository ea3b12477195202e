#pragma once
// Ties the results window to the presentation: the contours computed when a problem opens (one step:
// the contoured quantity; several: the iso-line of each step), and what the command states and view
// items ask of the contours.

void InstallPresentationLinks();

// After a problem was opened: its contours, or the per-step iso-lines of several steps.
void PrepareResultsPicture();
