#include "editor/ui/DefineFiles.h"

#include <QApplication>
#include <QFileDialog>

#include <functional>
#include <utility>

#include "editor/InteractionMode.h"
#include "editor/ModelFiles.h"
#include "editor/ModelOutsideSnapshot.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefineLink.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFileTexts.h"
#include "framework/ProjectFileUi.h"
#include "framework/ProjectFiles.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "framework/TemplateFileList.h"
#include "framework/ui/FileFilter.h"
#include "model/ModelFileInput.h"
#include "model/ModelSnapshot.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/UndoRedo.h"
#include "model/WholeProjectFile.h"
#include "platform/core/FileLookup.h"
#include "platform/qt/RecentFiles.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kFileDoesNotExist = 1035;
constexpr int kOpenTitle = 1104;
constexpr int kSaveAsTitle = 1041;
constexpr int kOpenFilter = 11006;
constexpr int kSaveAsFilter = 11007;
constexpr int kImportTitle = 1463;
constexpr int kImportFilter = 1462;
constexpr char kArchiveExtension[] = ".qnz";

std::string ChooseOpenPath() {
    if (const auto& open = TheDefineApplication().choosers.open) return open();
    return QFileDialog::getOpenFileName(TheDefineFrame(),
                                        QString::fromStdString(LoadProgramString(kOpenTitle)), QString(),
                                        QtFileFilter(kOpenFilter))
        .toStdString();
}

// The Save As target and the filter entry it was chosen with (1 when unknown).
DefineSaveAsChoice ChooseSaveAs() {
    if (const auto& saveAs = TheDefineApplication().choosers.saveAs) return saveAs();
    const QString filters = QtFileFilter(kSaveAsFilter);
    QString chosenFilter;
    const std::string path = QFileDialog::getSaveFileName(
                                 TheDefineFrame(), QString::fromStdString(LoadProgramString(kSaveAsTitle)),
                                 QString::fromStdString(Model().dataFilePath), filters, &chosenFilter)
                                 .toStdString();
    // Both compressed entries show "*.qnz": only the entry's name tells them apart.
    const int index = static_cast<int>(filters.split(QStringLiteral(";;")).indexOf(chosenFilter));
    return {path, index >= 0 ? index + 1 : 1};
}

// The sibling product's file to import and the filter entry it was chosen with (1 when unknown).
std::string ChooseImportPath(int& filter) {
    filter = 1;
    if (const auto& import = TheDefineApplication().choosers.import) return import(filter);
    const QString filters = QtFileFilter(kImportFilter);
    QString chosenFilter;
    const std::string path = QFileDialog::getOpenFileName(
                                 TheDefineFrame(), QString::fromStdString(LoadProgramString(kImportTitle)),
                                 QString(), filters, &chosenFilter)
                                 .toStdString();
    const int index = static_cast<int>(filters.split(QStringLiteral(";;")).indexOf(chosenFilter));
    if (index >= 0) filter = index + 1;
    return path;
}

bool EndsWithArchiveExtension(const std::string& path) {
    const std::size_t n = sizeof kArchiveExtension - 1;
    return path.size() >= n &&
           pellora::EqualsIgnoringCase(std::string_view(path).substr(path.size() - n), kArchiveExtension);
}

void CancelTool() {
    CancelViewToolAndRegionPicking();
}

pellora::RecentFiles* Recent() {
    return TheDefineFrame() ? TheDefineFrame()->Recent() : nullptr;
}

void AfterModelChange() {
    UpdateDefineTitle();
    RepaintDefineView();
    ResetUndoHistory();
}

class DefineProjectFileUi : public ProjectFileUi {
public:
    void BeginWaitCursor() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void EndWaitCursor() override { QApplication::restoreOverrideCursor(); }
    void Beep() override { QApplication::beep(); }
    void RemoveFromRecentFileLists(const std::string& path) override {
        if (pellora::RecentFiles* recent = Recent()) recent->Remove(path);
        RemoveTemplateFile(path);
    }
    void RunSaveAs() override { SaveModel(true); }
};

// While a file is read in place of the model, the resets of the model leave the undo history alone: it
// belongs to the model that comes back when the read fails. A read that succeeds starts a new one.
class UndoHistoryKept {
public:
    UndoHistoryKept() : reset_(std::exchange(ModelHooks().resetUndoHistory, [] {})) {}
    ~UndoHistoryKept() { ModelHooks().resetUndoHistory = std::move(reset_); }
    UndoHistoryKept(const UndoHistoryKept&) = delete;
    UndoHistoryKept& operator=(const UndoHistoryKept&) = delete;

private:
    std::function<void()> reset_;
};

// Reads `path` as the new model with the reader of `importKind`. The model as it was goes aside first,
// so that a file that cannot be read leaves it in place, with its path, changes and undo history. False
// then, and when the model cannot be put aside (nothing is read).
bool ReadInPlaceOfModel(const std::string& path, int importKind = kImportDataFile) {
    CVorn1Snapshot previous;
    if (previous.Take() != 1) {
        // Without the copy a failed read would leave an empty model under the old path.
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        return false;
    }
    UndoHistoryKept history;
    ModelOutsideSnapshot outside;
    outside.Take();
    const std::string previousPath = Model().dataFilePath;
    const int previousModified = Model().modified;
    int result = NewModel(1, 1);
    if (NewModelSucceeded(result)) {
        Model().dataFilePath = path;
        result = OpenModelFile(importKind);
    }
    if (result == 1) return true;
    const bool restored = previous.Restore() == 1;
    outside.Restore();
    if (restored) {
        Model().dataFilePath = previousPath;
        Model().modified = previousModified;
    } else {
        Model().dataFilePath.clear();  // not the model of any file: Save must not write over one
    }
    UpdateDefineTitle();
    return false;
}

}  // namespace

void InstallDefineProjectFileUi() {
    InstallProjectFileUi(std::make_shared<DefineProjectFileUi>());
}

void InstallDefineFileChoosers(DefineFileChoosers choosers) {
    TheDefineApplication().choosers = std::move(choosers);
}

int SaveModel(bool saveAs) {
    DefineModelStore& model = Model();
    const std::string previous = model.dataFilePath;
    if (saveAs || previous.empty()) {
        const DefineSaveAsChoice choice = ChooseSaveAs();
        const std::string& chosen = choice.path;
        if (chosen.empty()) return 0;
        if (!IsModelFileName(chosen)) {
            ShowFormattedMessage(0, IDS_UNKNOWN_FILE_TYPE, chosen.c_str());
            return 0;
        }
        if (!CheckSaveTarget(chosen)) return 0;
        // Only the entry that says so leaves the solution out (an archive name typed under another keeps it).
        if (EndsWithArchiveExtension(chosen) && !previous.empty() &&
            OpenProjectFile(previous, nullptr, OF_EXIST) >= 0 &&
            !CopyProjectFiles(previous, chosen, choice.filterEntry != 2))
            return ShowArchiveUpdateError(chosen);
        model.dataFilePath = chosen;
    }
    const int wasModified = model.modified;
    model.modified = 0;
    if (!WriteModelFiles()) {
        // The files on disk are not the model: it stays marked as changed, under the path it had.
        model.modified = wasModified ? wasModified : 1;
        model.dataFilePath = previous;
        UpdateDefineTitle();
        return 0;
    }
    // Only the state just written matches the file: every other recorded state is a change from it.
    TheUndoRedo().MarkSaved();
    UpdateDefineTitle();
    if (pellora::RecentFiles* recent = Recent()) recent->Add(model.dataFilePath);
    if (model.dataFilePath == previous)
        TellPeersSaved();
    else
        TellPeersNewPath();
    return 1;
}

int SaveIfModified() {
    switch (AskSaveChanges()) {
        case 0:
            return 0;
        case 2:
            return SaveModel(false);
        default:
            return 1;
    }
}

void OpenModelPath(const std::string& given, bool recent) {
    CancelTool();
    if (Model().modified && !SaveIfModified()) return;
    const std::string path = given.empty() ? ChooseOpenPath() : given;
    if (path.empty()) return;  // cancelled: nothing changes
    if (OpenProjectFile(path, nullptr, OF_EXIST) < 0) {
        ShowStringMessage(MainWindowOwner(), kFileDoesNotExist);
        if (recent)
            if (pellora::RecentFiles* list = Recent()) list->Remove(path);
        return;
    }
    if (!ReadInPlaceOfModel(path)) return;
    Model().modified = 0;
    if (pellora::RecentFiles* list = Recent()) list->Add(path);
    AfterModelChange();
    TellPeersNewPath();
}

void ImportModelPath() {
    CancelTool();
    if (Model().modified && !SaveIfModified()) return;
    int filter = 1;
    const std::string path = ChooseImportPath(filter);
    if (path.empty()) return;  // cancelled: nothing changes
    if (OpenProjectFile(path, nullptr, OF_EXIST) < 0) {
        ShowStringMessage(MainWindowOwner(), kFileDoesNotExist);
        return;
    }
    if (!ReadInPlaceOfModel(path, ImportKindOfFilter(filter))) return;
    // The imported mesh is a new model: untitled, and not in the recent files.
    Model().dataFilePath.clear();
    Model().modified = 0;
    AfterModelChange();
    TellPeersNewModel();
}

void NewProblem() {
    CancelTool();
    if (Model().modified && !SaveIfModified()) return;
    if (!NewModelSucceeded(NewModel(1, 1))) return;
    AfterModelChange();
    TellPeersNewModel();
}

void NewFromDialog() {
    CancelTool();
    if (Model().modified && !SaveIfModified()) return;
    const int choice = RunDefineModalDialog(IDD_NEW);
    if (choice <= 0) return;
    if (choice <= 2) {
        if (!NewModelSucceeded(NewModel(1, choice == 1 ? 1 : 0))) return;
        AfterModelChange();
        TellPeersNewModel();
        return;
    }
    const std::vector<std::string> templates = LoadTemplateFiles();
    const std::size_t index = static_cast<std::size_t>(choice - 3);
    if (index >= templates.size()) return;
    const std::string path = templates[index];
    if (OpenProjectFile(path, nullptr, OF_EXIST) < 0) {
        ShowStringMessage(MainWindowOwner(), kFileDoesNotExist);
        RemoveTemplateFile(path);
        return;
    }
    if (!ReadInPlaceOfModel(path)) return;
    // A template gives an untitled model and moves to the top of the list.
    AddTemplateFile(path);
    Model().dataFilePath.clear();
    Model().modified = 0;
    AfterModelChange();
    TellPeersNewModel();
}
