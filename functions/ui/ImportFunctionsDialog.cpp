// Import... of the Key In Functions list: the user picks a data file, the functions of the current
// kind that it holds are listed in "Import Functions", and the chosen ones are appended to the model
// under new numbers.

#include <QDir>
#include <QFileDialog>

#include <vector>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/FileFilter.h"
#include "framework/ui/Help.h"
#include "functions/FunctionImport.h"
#include "functions/FunctionKindTexts.h"
#include "functions/ui/FunctionDialogs.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kDataFileFilter = 11006;  // "PELLORA Files (*.qnz;*.qnd)|..."
constexpr int kImportListTabStop = 22;

// Shared between ImportFunctions, which fills it and reads `chosen` after the modal run, and the
// dialog procedure, which keeps a reference to it. `imported` is borrowed, so the table it points
// to must outlive the dialog.
struct ImportDialogContext {
    FunctionKind kind;
    std::string path;
    const ImportedFunctions* imported;
    std::vector<int> chosen;  // the numbers (in the other file) of the rows selected on Import
};

// A chooser installed through FunctionImportChooser takes the place of the file dialog. Cancelling
// the file dialog gives an empty string, which ImportFunctions treats as a cancelled import.
std::string ChooseFile(pellora::Dialog& owner, FunctionKind kind) {
    if (const auto& choose = FunctionImportChooser()) return choose(kind);
    return QFileDialog::getOpenFileName(&owner,
                                        QString::fromStdString(LoadProgramString(ImportTitleId(kind))),
                                        QString(), QtFileFilter(kDataFileFilter))
        .toStdString();
}

// The lambda captures `context` by reference, so the context has to live until the dialog has
// ended. The dialog ends with 1 for an import and 0 for a cancel.
pellora::DialogProc ImportFunctionsDialogProc(ImportDialogContext& context) {
    return [&context](pellora::Dialog& dialog, const pellora::DialogEvent& event) -> long long {
        using pellora::DialogMessage;
        pellora::ListHandle list = dialog.list(IDC_IMPORT_LIST);
        switch (event.message) {
            case DialogMessage::Init:
                dialog.setWindowTitle(QString::fromStdString(LoadProgramString(ImportTitleId(context.kind))));
                dialog.label(IDC_IMPORT_PATH).setText(context.path);
                list.setTabStops({kImportListTabStop});
                for (const std::string& row : ImportChoiceRows(*context.imported)) list.append(row);
                return 1;
            case DialogMessage::Help:
                ShowHelpForId(FunctionHelpTopic(context.kind));
                return 1;
            case DialogMessage::Command:
                switch (event.id) {
                    case IDC_IMPORT_ALL:
                    case IDC_IMPORT_NONE:
                        // Index -1 addresses all the rows at once; the comparison yields true for
                        // the All button and false for None, so one call serves both.
                        list.setSelected(-1, event.id == IDC_IMPORT_ALL);
                        return 1;
                    case pellora::IDOK:
                        context.chosen.clear();
                        // atoi stops at the first character that is not a digit, so a row starting
                        // with 12 gives 12 whatever text follows. ImportChoiceRows therefore has
                        // to keep the number at the start of each row.
                        for (int index : list.selectedIndices())
                            context.chosen.push_back(std::atoi(list.itemText(index).c_str()));
                        dialog.end(1);
                        return 1;
                    case pellora::IDCANCEL:
                        dialog.end(0);
                        return 1;
                    default:
                        return 0;
                }
            default:
                return 0;
        }
    };
}

}  // namespace

// Returns a reference to the stored function, so assigning to the result installs a chooser. Until
// then it is empty and tests false, which sends ChooseFile to the file dialog.
std::function<std::string(FunctionKind kind)>& FunctionImportChooser() {
    static std::function<std::string(FunctionKind)> chooser;
    return chooser;
}

// Returns -1 when nothing was imported, otherwise the result of AppendImportedFunctions, which the
// Key In Functions list takes as the first new number when it is positive.
int ImportFunctions(pellora::Dialog& owner, FunctionKind kind) {
    const QString folder = QDir::currentPath();
    const std::string path = ChooseFile(owner, kind);
    if (path.empty()) {
        QDir::setCurrent(folder);
        return -1;
    }
    ImportedFunctions imported;
    const int read = ReadFunctionsFromDataFile(path, kind, imported);
    if (read < 0) return -1;  // the reader has reported why
    // The file could be read but holds no function of this kind, so the user gets a message with
    // the path instead of an empty list.
    if (imported.Count() == 0) {
        ShowStringMessageWithText(owner.windowId(), NoFunctionsTextId(kind), path.c_str());
        return -1;
    }
    // Both locals stay alive across RunModal, so the pointer and the captured reference remain
    // valid until the dialog has ended.
    ImportDialogContext context{kind, path, &imported, {}};
    const int chosen =
        pellora::Dialog::RunModal(IDD_IMPORT_FUNCTIONS, &owner, ImportFunctionsDialogProc(context));
    QDir::setCurrent(folder);
    if (chosen != 1) return -1;
    return AppendImportedFunctions(Model().Functions(kind), imported, context.chosen);
}
