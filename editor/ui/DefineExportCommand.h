#pragma once
// Export in the definition program: the Export dialog, then the drawing written to the chosen file as
// a bitmap, a metafile or a DXF drawing; with "Select Area" (not for DXF) the area is dragged first.
// A DXF file is written whole or not at all.

// Runs Export (true when `id` is that command).
bool RunDefineExportCommand(int id);

// Puts the export area's box (SelectExportArea) into the view's tools.
void InstallDefineExportTool();
