#pragma once
// The reference axes of the results page: the "Axes" dialog chooses the sides shown, their numbers and
// the two titles; the "Axis Size" dialog the x and y ranges as a minimum, an increment size and a count
// of increments, the maximum following from them; the Sketch Axes tool drags out the axes box instead.
// Axes edited here become this program's own: its settings file keeps them.

#include "platform/qt/Dialog.h"

// Modal; the creation parameter is the command that opened it (120 Set Axes, 175 Sketch Axes).
// OK (1) stores the sides, the numbers flag and the titles; Cancel (0) changes nothing.
pellora::DialogProc ContourAxesDialogProc();

// Modal. OK checks the six fields in order, stopping at the first bad one with its message ("Data
// value must be a valid floating point number.", "... > 0.", "Data value must be an integer > 0."),
// then stores the ranges and rebuilds the axes (1); Cancel (0) changes nothing.
pellora::DialogProc ContourAxisSizeDialogProc();

// Puts the Sketch Axes click into the view's tool hooks.
void InstallAxesDialogs();
