#pragma once
// The Export command: the save dialog titled "Export" with the four file types and the "Select &Area"
// box (cleared and disabled while the DXF type is chosen), what it remembers, and the export it leads
// to, at once or after the user has dragged the area.

#include <QString>

#include <functional>
#include <string>

#include "drawing/ui/DrawingClipboard.h"
#include "drawing/ui/FileDialogs.h"

class QWidget;

constexpr int kExportHelpTopic = 11104;

// What the Export dialog remembers while the model is open (all reset with a new model).
struct ExportSettings {
    int fileType = 0;  // 1 bitmap, 2 placeable metafile, 3 enhanced metafile, 4 DXF; 0: the first
    bool selectArea = false;
    std::string path;
};
ExportSettings& TheExportSettings();

// The request of the Export dialog for the current file name.
FileDialogRequest ExportDialogRequest(const QString& currentFileName);

enum class ExportStep { Cancelled, ExportNow, SelectArea };
// Takes in what the dialog gave: remembers it and says what comes next (the area is dragged first
// only when the box is checked and the type is not DXF).
ExportStep TakeExportChoice(const FileDialogResult& result);

// The whole command: the dialog, then ExportNow or SelectArea.
ExportStep ChooseExportFile(QWidget* owner, const QString& currentFileName,
                            const std::function<void(int topic)>& showHelp = nullptr);
