#pragma once
// Two routines on logical fonts that every program uses: whether two fonts are the same but for their
// size, and the style word a font dialog shows for a font.

#include <string>

#include "platform/core/LogFont.h"

// True when the fonts agree in every field but height and width: escapement, orientation, weight,
// italic, underline, strike-out, character set, output and clipping precision, quality, pitch and
// family, and the face name (compared exactly, case counts).
bool EqualLogFonts(const pellora::LogFont& a, const pellora::LogFont& b);

// The style of a font as the font dialog names it: "Bold" for a weight above normal (400), "Italic"
// for an italic font, both separated by a blank, and "Regular" for neither. Every face the programs
// offer is scalable, so the weight alone decides boldness.
std::string GetFontStyleName(const pellora::LogFont& font);
