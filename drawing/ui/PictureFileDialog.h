#pragma once
// Choosing a picture file for the page: the open dialog titled "Import Picture" (or "Link Picture")
// with the picture filters, starting on the filter last used, and the chosen file loaded into a new
// picture entry that is not yet placed. The filter used is remembered by kind: bitmaps 1, placeable
// metafiles 2, enhanced metafiles and DXF drawings 3.

#include <QString>

#include <functional>
#include <optional>

#include "drawing/Pictures.h"

class QWidget;

constexpr int kPictureHelpTopic = 11132;

// The filter index the dialog starts on next time (0 until a picture was chosen).
int& RememberedPictureFilter();

// The filter entry the dialog starts on for a picture of the stored file's kind (0: the remembered one).
int PictureFilterEntryFor(PictureKind kind);

// The entry for a chosen file: loaded (messages as LoadPictureFile gives them), owner Define, a zero
// rectangle, not placed, not selected; none when the file was refused. The remembered filter follows
// the file's kind.
std::optional<PictureNode> PictureFromChosenFile(const std::string& path, const DxfFitPage& page);

// Shows the dialog and loads the chosen file; none when it is cancelled or the file is refused.
// `filterIndex` 0 takes the remembered one.
std::optional<PictureNode> ChoosePictureFile(QWidget* owner, const QString& initialName, int filterIndex,
                                             bool link, const DxfFitPage& page,
                                             const std::function<void(int topic)>& showHelp = nullptr);
