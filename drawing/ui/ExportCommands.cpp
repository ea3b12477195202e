#include "drawing/ui/ExportCommands.h"

#include "framework/StringTable.h"

namespace {

constexpr int kStringExport = 1042;
constexpr int kStringExportFilter = 1469;
constexpr int kStringSelectArea = 1630;
constexpr int kDxfFileType = 4;

}  // namespace

ExportSettings& TheExportSettings() {
    static ExportSettings settings;
    return settings;
}

FileDialogRequest ExportDialogRequest(const QString& currentFileName) {
    const ExportSettings& s = TheExportSettings();
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveWithoutExtension;
    request.title = QString::fromStdString(LoadProgramString(kStringExport));
    request.filter = LoadProgramString(kStringExportFilter);
    request.filterIndex = s.fileType;
    request.initialName = currentFileName;
    request.checkCaption = QString::fromStdString(LoadProgramString(kStringSelectArea));
    request.checkState = s.selectArea;
    request.uncheckedFilter = kDxfFileType;
    request.helpTopic = kExportHelpTopic;
    return request;
}

ExportStep TakeExportChoice(const FileDialogResult& result) {
    if (!result.accepted) return ExportStep::Cancelled;
    ExportSettings& s = TheExportSettings();
    s.selectArea = result.checkState;
    s.path = result.path.toStdString();
    s.fileType = result.filterIndex;
    return s.selectArea && s.fileType != kDxfFileType ? ExportStep::SelectArea : ExportStep::ExportNow;
}

ExportStep ChooseExportFile(QWidget* owner, const QString& currentFileName,
                            const std::function<void(int topic)>& showHelp) {
    FileDialogRequest request = ExportDialogRequest(currentFileName);
    request.showHelp = showHelp;
    return TakeExportChoice(RunFileDialog(owner, request));
}
