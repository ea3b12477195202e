#pragma once
// The Export command: the save dialog titled "Export" with the program's file types and the
// "Select &Area" box (cleared and disabled while the DXF type is chosen), what it remembers, and the
// export it leads to, at once or after the user has dragged the area.

#include <QString>

#include <functional>
#include <string>

#include "drawing/ui/DrawingClipboard.h"
#include "drawing/ui/FileDialogs.h"

class QWidget;

constexpr int kExportHelpTopic = 11104;

// What the Export dialog remembers while the model is open (all reset with a new model).
struct ExportSettings {
    int fileType = 0;  // an ExportFileType; 0: the first
    bool selectArea = false;
    std::string path;
};
ExportSettings& TheExportSettings();

// The string ids of the dialog's title, its filter (the types in ExportFileType order) and its check
// box, in the program's string table.
struct ExportDialogTexts {
    int title = 1042;
    int filter = 1469;
    int selectArea = 1630;
};

// The request of the Export dialog for the current file name. The name proposed is the current file's
// without its extension, so that the export cannot take the model file's place.
FileDialogRequest ExportDialogRequest(const QString& currentFileName, const ExportDialogTexts& texts = {});

// The path with the extension of the filter entry `filterIndex` (1-based) added when its file name has
// none; as it is otherwise.
QString WithFilterExtension(const QString& path, const std::string& filter, int filterIndex);

enum class ExportStep { Cancelled, ExportNow, SelectArea };
// Takes in what the dialog gave: remembers it and says what comes next (the area is dragged first
// only when the box is checked and the type is not DXF). A name typed without an extension gets the
// chosen type's.
ExportStep TakeExportChoice(const FileDialogResult& result, const std::string& filter = {});

// The whole command: the dialog, then ExportNow or SelectArea.
ExportStep ChooseExportFile(QWidget* owner, const QString& currentFileName,
                            const std::function<void(int topic)>& showHelp = nullptr,
                            const ExportDialogTexts& texts = {});
