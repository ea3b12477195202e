#pragma once
// Finding and placing sketch texts on the page: the text tools of both programs pick a text of their
// own by its box as drawn, and a new text takes the first free slot of the table before the table grows.

#include <cstddef>

#include "drawing/SketchObjects.h"

// The index of the first text of this program (owner Define, in use) whose box as drawn at the current
// zoom contains the model point, edges included; -1 when none does. The other program's texts are
// never found.
int FindSketchTextAt(double x, double y);

// The index of the first free text slot (number 0), or of a new slot at the end; the slot is emptied
// and numbered (index + 1). Throws std::bad_alloc when the table cannot grow.
std::size_t TakeFreeTextSlot(SketchObjects& objects);
