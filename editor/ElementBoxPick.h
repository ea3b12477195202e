#pragma once
// The click-or-box rule that the Element Properties and Infinite Elements tools share: a release close
// to its press on one element treats that element; a drag from empty space or across elements treats
// every element wholly inside the box; a drag that starts and ends in one element treats nothing.

#include <cstddef>
#include <vector>

// How far (view units, in x or in y) the pointer may go from its press and still make a click.
constexpr int kElementClickSpread = 20;

// True when the release at view point (endX, endY) went beyond the click spread of the press.
bool DragWentBeyondClick(int pressX, int pressY, int endX, int endY);

// The 0-based indexes of the elements a press at (startX, startY) and a release at (endX, endY), model
// units, treat. `beyondClick`: the pointer went beyond the click spread. `group` tells whether the box
// rule applied (the caller repaints the box rather than one element).
std::vector<std::size_t> ElementsOfClickOrBox(double startX, double startY, double endX, double endY,
                                              bool beyondClick, bool& group);
