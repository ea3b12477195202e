#pragma once
// The definition program's commands of the sketch-text and sketch-line tools and of the Preferences
// dialog, and the clicks of their view modes.

// Runs Preferences (141, 279), Sketch Lines (183), Sketch Text (181), Modify Text (186), Sketch
// Circles (182) or Sketch Arcs (184); false for any other command.
bool RunSketchToolCommand(int id);

// What a press does in the modes Sketch Text, Modify Text, Add Project Label and Sketch Lines, Circles
// and Arcs.
void InstallSketchViewTools();
