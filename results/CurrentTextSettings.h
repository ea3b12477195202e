#pragma once
// The results program's sketch-text template (drawing/SketchTextTemplate.h): the text that the next
// Sketch Text placement writes and that the Sketch Text and Modify Text dialogs edit.

#include "drawing/SketchTextTemplate.h"

using CurrentTextSettings = SketchTextTemplate;

CurrentTextSettings& TheCurrentTextSettings();
