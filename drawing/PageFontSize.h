#pragma once
// The page font at a given point size on the zoomed page, as node numbers, element numbers and labels
// are drawn and measured.

#include "platform/core/LogFont.h"

// The page font at a size in points, at the current zoom, unturned.
pellora::LogFont PageFontAt(float points);
