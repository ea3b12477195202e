#pragma once
// The text that the next Sketch Text placement writes and that the Sketch Text and Modify Text dialogs
// edit; each program keeps one. Its font is the page settings' sketch-text font
// (PageSettings::sketchTextFont), which a model reset and the page file's font section copy from the
// page font; escapement and orientation are 0 for horizontal text and -900 for text that reads
// downward.

#include <cstdint>
#include <string>

#include "drawing/DynText.h"

// Points with the sign of a font height: negative the character height, positive the cell height.
constexpr float kResetTextSize = -12.0f;
constexpr int kVerticalTextAngle = -900;

struct SketchTextTemplate {
    std::uint8_t flag = 1;  // copied into every placed text
    float size = kResetTextSize;
    std::string text;  // lines joined by CR LF
    DynTextKind kind = DynTextKind::Plain;
    // The generated text whose settings page is on display (a project label), or none; not owned.
    CDynText* object = nullptr;
};
