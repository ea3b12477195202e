#pragma once
// The results page leaving the program and the view's zoom commands: printing (all of the drawing or
// a dragged box), copying, exporting (a picture file or the DXF drawing), Snap Grid, and Zoom In,
// Zoom Objects, Zoom Out, Zoom Page and 100 %. Installed into the command dispatcher's and the
// view's hooks at start-up, with the picture loading of page files.

#include <string>

// Fills the hooks.
void InstallResultsPageCommands();

// The view commands 254 to 264; false for any other command.
bool ContourViewCommand(int id);

// Writes the results drawing as a DXF file at `path`: 1, or 0 after the message that it could not be
// written (the file is then as it was).
int ExportResultsDxf(const std::string& path);
