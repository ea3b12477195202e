#pragma once
// The page font at a given point size on the zoomed page, as node numbers, element numbers and labels
// are drawn and measured.

#include "platform/core/LogFont.h"

// The largest text size in points, of either sign, that a file or a dialog gives: the font heights it
// makes at any zoom still fit an int.
constexpr float kLargestFontPoints = 1.0e6f;

// The page font at a size in points, at the current zoom, unturned.
pellora::LogFont PageFontAt(float points);
