/*
 * Holds the procedures behind two dialogs: each fills its items on Init, acts on Command, and
 * returns 1 for what it handled and 0 for the rest. The File New list is rebuilt from the stored
 * template files whenever one is added, so FillNewList serves both the opening and the Template
 * button. The result given to end() is how a choice reaches the caller.
 */
#include "framework/ui/StandardDialogs.h"

#include <QDir>
#include <QFileDialog>

#include "framework/SystemInformation.h"
#include "framework/TemplateFileList.h"
#include "resources/common/CommonIds.h"

namespace {

constexpr int kSystemInfoTabStop = 90;  // dialog units: past the longest label

void FillNewList(pellora::Dialog& dialog, int select) {
    pellora::ListHandle list = dialog.list(IDC_NEW_LIST);
    list.clear();
    for (const std::string& line : NewDialogLines(LoadTemplateFiles(), QDir::currentPath().toStdString()))
        list.append(line);
    // A line past the end falls back to the first: asking for index 2 in a list of two lines
    // selects index 0.
    list.setCurrentIndex(select < list.count() ? select : 0);
}

std::string ChooseTemplateFile(QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QStringLiteral("Choose Template"), QString(),
                                        QStringLiteral("PELLORA Files (*.qnz *.qnd)"))
        .toStdString();
}

}  // namespace

pellora::DialogProc NewDialogProc(std::function<std::string()> chooseTemplate) {
    // The chooser is captured by copy, so the returned procedure does not depend on the caller's
    // object.
    return [chooseTemplate](pellora::Dialog& dialog, const pellora::DialogEvent& event) -> long long {
        using pellora::DialogMessage;
        switch (event.message) {
            case DialogMessage::Init:
                FillNewList(dialog, 0);
                return 1;
            case DialogMessage::Command:
                switch (event.id) {
                    case IDC_NEW_LIST:
                        // A double click posts the OK command instead of ending the dialog here,
                        // so the result is worked out in one place. Other notifications of the
                        // list count as handled without effect.
                        if (event.notify == pellora::Notify::DoubleClicked)
                            dialog.postCommand(pellora::IDOK, 0);
                        return 1;
                    case IDC_NEW_TEMPLATE: {
                        const std::string path =
                            chooseTemplate ? chooseTemplate() : ChooseTemplateFile(&dialog);
                        // A cancelled choice keeps the list and its selection as they were.
                        if (path.empty()) return 1;
                        AddTemplateFile(path);
                        // Index 2 is the first line after the two settings choices, where the
                        // templates begin.
                        FillNewList(dialog, 2);
                        return 1;
                    }
                    case pellora::IDOK:
                        // Adding 1 keeps 0 free for Cancel: the line at index 2 ends the dialog
                        // with 3.
                        dialog.end(dialog.list(IDC_NEW_LIST).currentIndex() + 1);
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

long long SystemInfoDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init: {
            dialog.label(IDC_SYSTEM_USER).setText(UserAndComputerText());
            pellora::ListHandle list = dialog.list(IDC_SYSTEM_LIST);
            list.setTabStops({kSystemInfoTabStop});
            for (const std::string& line : SystemInformationLines()) list.append(line);
            return 1;
        }
        case DialogMessage::Command:
            if (event.id == pellora::IDOK || event.id == pellora::IDCANCEL) {
                // Both commands end with IDOK, so the caller cannot tell Esc from OK.
                dialog.end(pellora::IDOK);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}
