#pragma once
// Placing sketch texts on the page: a new text takes the first free slot of the table before the table
// grows (texts are picked by FindSketchTextAt in drawing/SketchPicking.h).

#include <cstddef>

#include "drawing/SketchObjects.h"

// The index of the first free text slot (number 0), or of a new slot at the end; the slot is emptied
// and numbered (index + 1). Throws std::bad_alloc when the table cannot grow.
std::size_t TakeFreeTextSlot(SketchObjects& objects);
