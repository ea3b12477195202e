#pragma once
// What the text dialogs of both programs do with their controls: the style word of a font, the font
// dialog on a sketch-text font (sizes in tenths of a point), the edit that shows a text in its face at
// 9 points and unturned, and TAB characters turned into blanks.

#include <functional>
#include <string>

#include "platform/core/LogFont.h"

class QWidget;

namespace pellora {
class Dialog;
}

// The face name, one blank and the style name (GetFontStyleName), as the dialogs show a font.
std::string FontDisplayName(const pellora::LogFont& font);

// The font dialog (scalable fonts only) started on `font` at `pointTenths`; on OK the face, weight,
// italic, underline and strike-out of the choice go into `font` and its size into `pointTenths`, and
// true is returned. Heights, escapement and orientation of `font` are left as they were.
bool ChooseTextFont(QWidget* parent, pellora::LogFont& font, int& pointTenths);

// Stands in for the font dialog (tests); an empty one brings the dialog back. Returns the one replaced.
using TextFontChooser = std::function<bool(pellora::LogFont& font, int& pointTenths)>;
TextFontChooser InstallTextFontChooser(TextFontChooser chooser);

// Shows the edit's text in the face of `font` at 9 points, never turned.
void SetEditDisplayFont(pellora::Dialog& dialog, int editId, const pellora::LogFont& font);

// Replaces every TAB of the edit's text by a blank; whether there was one.
bool ReplaceTabsWithBlanks(pellora::Dialog& dialog, int editId);
