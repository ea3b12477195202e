// The Start Time dialog: the start step chosen from the time-step table, with whether each step's
// head file is saved beside the data file.

#include "solver/ui/InitialConditionDialogs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/StringTable.h"
#include "solver/ComposedMessage.h"
#include "solver/ConvergenceGraph.h"
#include "solver/InitialConditionNames.h"
#include "solver/RestartTables.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/SolverApplication.h"
#include "solver/ui/SolverTables.h"

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;

namespace {

enum StartTimeString : int {
    kSavedText = 4028,
    kNotSavedText = 4029,
};

// The rows and their header line up only in a fixed-pitch font.
void UseFixedPitch(Dialog& dialog) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(dialog.font().pointSize());
    if (QWidget* combo = dialog.item(IDC_START_STEP_COMBO)) combo->setFont(font);
    for (QLabel* header : dialog.findChildren<QLabel*>()) header->setFont(font);
}

// The steps of the time-step table, with whether the head file of each lies beside the data file.
void FillStartSteps(Dialog& dialog) {
    SolverModelStore& store = SolverStore();
    if (store.timeSteps.Count() == 0 && !RereadTimeSteps()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto combo = dialog.combo(IDC_START_STEP_COMBO);
    const std::string saved = LoadProgramString(kSavedText), notSaved = LoadProgramString(kNotSavedText);
    // One listing of the folder; only the steps it shows a head file for are checked one by one.
    const std::vector<int> listed = StepsListedBeside(store.currentDataFile, ".qh");
    for (std::size_t i = 1; i <= store.timeSteps.Count(); ++i) {
        const SolverTimeStep& step = store.timeSteps[i - 1];
        char extension[32];
        std::snprintf(extension, sizeof extension, ".qh%02zu", i);
        std::string headFile;
        const bool exists = std::binary_search(listed.begin(), listed.end(), static_cast<int>(i)) &&
                            StepFileExists(store.currentDataFile, extension, headFile);
        char row[128];
        std::snprintf(row, sizeof row, "%2zu %20.4E %20.4E      %s", i, step.increment, step.elapsedTime,
                      (exists ? saved : notSaved).c_str());
        combo.append(row);
    }
    const int start = store.solveInfo.startStep;
    if (start >= 1 && start <= combo.count()) combo.setCurrentIndex(start - 1);
    QApplication::restoreOverrideCursor();
}

void AcceptStartStep(Dialog& dialog) {
    // A run started while the dialog was open (a re-solve request): its thread reads the step.
    if (IsRunInProgress()) {
        QApplication::beep();
        dialog.end(pellora::IDCANCEL);
        return;
    }
    const int index = dialog.combo(IDC_START_STEP_COMBO).currentIndex();
    if (index >= 0 && index + 1 != SolverStore().solveInfo.startStep && SetStartStep(index + 1) == 0)
        ShowComposedMessage(dialog.windowId(), kDefaultInitialFilesMissingMessage, 0, 0, 0, 0,
                            pellora::MB_ICONWARNING);
    dialog.end(pellora::IDOK);
}

}  // namespace

long long StartTimeDialogProc(Dialog& dialog, const DialogEvent& event) {
    switch (event.message) {
        case DialogMessage::Init:
            UseFixedPitch(dialog);
            FillStartSteps(dialog);
            return 1;
        case DialogMessage::Command:
            if (event.id != pellora::IDOK) return 0;  // Cancel ends without a change
            AcceptStartStep(dialog);
            return 1;
        default:
            return 0;
    }
}

int RunStartTimeDialog(QWidget* owner) {
    return RunSolverModalDialog(IDD_START_TIME, owner);
}

Dialog* CreateStartTimeDialog(QWidget* owner) {
    return CreateSolverDialog(IDD_START_TIME, owner, pellora::DialogMode::Modal);
}
