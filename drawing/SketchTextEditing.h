#pragma once
// Placing and editing sketch texts without a window: a new text takes the first free slot of the table
// before the table grows (texts are picked by FindSketchTextAt in drawing/SketchPicking.h); the text
// edits of the dialogs show lines ended by LF while the records keep CR LF; and the page font given to
// every sketch text at once.

#include <cstddef>
#include <string>
#include <vector>

#include "drawing/SketchObjects.h"
#include "drawing/SketchTextTemplate.h"
#include "platform/core/LogFont.h"

// The index of the first free text slot (number 0), or of a new slot at the end; the slot is emptied
// and numbered (index + 1). Throws std::bad_alloc when the table cannot grow.
std::size_t TakeFreeTextSlot(SketchObjects& objects);

// Results of PlaceTemplateText besides the index of the placed text.
constexpr int kNothingToPlace = -1;  // no template text and no generator: nothing is placed
constexpr int kNoRoomForText = -2;   // the table or the text's copy cannot be had: nothing is placed

// Writes the template at the model point (snapped by the caller) as one of the program's own texts:
// a plain text takes a copy of the template's text, a project label a copy of `object` (its generator);
// both take the template's flag and size and `font` with its angle. Returns the index of the placed
// text, kNothingToPlace or kNoRoomForText (the caller shows "Not enough memory available.").
int PlaceTemplateText(const SketchTextTemplate& text, const pellora::LogFont& font, SketchObjects& objects,
                      double x, double y, const CDynText* object);

// A record's text as a multi-line edit shows it (CR LF to LF), and back.
std::string EditTextOf(const std::string& stored);
std::string StoredTextOf(const std::string& edited);

// Gives every numbered text, whoever owns it, the face and style of `font`; each keeps its height,
// width, escapement and orientation, and its size and other fields. Neither redraws nor marks the
// model modified.
void ApplyPageFontToSketchText(const pellora::LogFont& font, std::vector<SketchText>& texts);
