#pragma once
// The Draw Infinite Elements tool: the template's directions (mesh/InfiniteElements.h) go into the
// element clicked or the elements boxed at the button's release; with Reset Pole on, a press moves
// the pole instead.

// Gives the elements that a press at (startX, startY) and a release at (endX, endY), model units, treat
// (editor/ElementBoxPick.h) the directions of InfiniteTemplate(), or clears theirs when both are
// "(none)". When an element changed the pole follows, the model is marked modified and an undo point
// recorded. Returns the number of elements changed.
int ApplyInfiniteDirectionsAt(double startX, double startY, double endX, double endY, bool beyondClick);

// The release handler of the DrawInfiniteElements mode (the drag read as ApplyElementPropertiesInBox
// reads it): applies the directions and repaints the view when something changed. Returns 1.
int ApplyInfiniteDirectionsInBox(double x, double y);

// Moves the pole to (x, y), model units, marks the model modified and records an undo point. 1; 0
// without a pole.
int MoveInfiniteElementPole(double x, double y);

// The press handler of the DrawInfiniteElements mode, given the grid-snapped point: with Reset Pole on
// and a pole, moves it there, ends the drag (the release then does nothing), repaints and returns 1;
// otherwise returns 0 and the view starts the box.
int PressInfiniteElementsTool(double x, double y);
