/*
 * Builds the Export dialog's request from the remembered settings, runs the dialog and turns its
 * result into the next step. The settings are one application-owned object, read when the request
 * is made and written when the user accepts, so the next dialog starts from the last choice. The
 * caller finds the chosen path and type there.
 */
#include "drawing/ui/ExportCommands.h"

#include <QFileInfo>

#include "framework/StringTable.h"
#include "framework/ui/ApplicationOwned.h"

namespace {

constexpr int kDxfFileType = static_cast<int>(ExportFileType::Dxf);

}  // namespace

ExportSettings& TheExportSettings() {
    return ApplicationOwned<ExportSettings>();
}

FileDialogRequest ExportDialogRequest(const QString& currentFileName, const ExportDialogTexts& texts) {
    const ExportSettings& s = TheExportSettings();
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveWithoutExtension;
    request.title = QString::fromStdString(LoadProgramString(texts.title));
    request.filter = LoadProgramString(texts.filter);
    request.filterIndex = s.fileType;
    // "dam.qnd" is proposed as "dam": the model file itself is never offered to be written over.
    const QString suffix = QFileInfo(currentFileName).suffix();
    request.initialName =
        suffix.isEmpty() ? currentFileName : currentFileName.left(currentFileName.size() - suffix.size() - 1);
    request.checkCaption = QString::fromStdString(LoadProgramString(texts.selectArea));
    request.checkState = s.selectArea;
    // The dialog keeps the box off for DXF; TakeExportChoice tests the type again, so the rule
    // does not depend on the dialog alone.
    request.uncheckedFilter = kDxfFileType;
    request.helpTopic = kExportHelpTopic;
    return request;
}

QString WithFilterExtension(const QString& path, const std::string& filter, int filterIndex) {
    const auto pairs = SplitFilterString(filter);
    // An empty filter splits into no pairs, so any index is then out of range and the path stays
    // as typed.
    if (path.isEmpty() || filterIndex < 1 || filterIndex > static_cast<int>(pairs.size())) return path;
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    const std::string& pattern = pairs[static_cast<std::size_t>(filterIndex - 1)].second;
    // With "*.bmp" the path "dam" becomes "dam.bmp"; "*.*" or "*.jpg;*.jpeg" names no single
    // extension and adds nothing.
    const std::size_t dot = pattern.find('.');
    if (dot == std::string::npos || pattern.find_first_of("*?;", dot) != std::string::npos) return path;
    return path + QString::fromStdString(pattern.substr(dot));
}

ExportStep TakeExportChoice(const FileDialogResult& result, const std::string& filter) {
    // Cancelling leaves the remembered settings untouched.
    if (!result.accepted) return ExportStep::Cancelled;
    ExportSettings& s = TheExportSettings();
    s.selectArea = result.checkState;
    s.path = WithFilterExtension(result.path, filter, result.filterIndex).toStdString();
    s.fileType = result.filterIndex;
    return s.selectArea && s.fileType != kDxfFileType ? ExportStep::SelectArea : ExportStep::ExportNow;
}

ExportStep ChooseExportFile(QWidget* owner, const QString& currentFileName,
                            const std::function<void(int topic)>& showHelp, const ExportDialogTexts& texts) {
    FileDialogRequest request = ExportDialogRequest(currentFileName, texts);
    request.showHelp = showHelp;
    return TakeExportChoice(RunFileDialog(owner, request), request.filter);
}
