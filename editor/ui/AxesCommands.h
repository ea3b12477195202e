#pragma once
// The axes of the definition program's page: Axes (the "Axes" dialog, then "Axis Size" for exact
// ranges) and Sketch Axes (the "Axes" dialog, then the axes box dragged out on the page, its ranges
// rounded to whole increments). Axes edited here become this program's own.

// Runs Set Axes or Sketch Axes (true when `id` is one of them).
bool RunAxesCommand(int id);

// Puts the Sketch Axes drag into the view's tools.
void InstallSketchAxesTool();
