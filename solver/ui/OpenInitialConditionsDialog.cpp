// The Open Initial Conditions dialog: the head, K-from-material and pore-water-pressure files a run
// starts from. Its working copies change the solver's names only on OK.

#include "solver/ui/InitialConditionDialogs.h"

#include <QApplication>

#include <algorithm>

#include "framework/FileExists.h"
#include "framework/StringTable.h"
#include "numerics/properties/SoilModel.h"
#include "solver/ConvergenceGraph.h"
#include "solver/InitialConditionNames.h"
#include "solver/InitialHeadFile.h"
#include "solver/RestartTables.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverApplication.h"
#include "solver/ui/SolverTables.h"

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;

namespace {

enum OpenInitialConditionsString : int {
    kHeadTypeText = 900,
    kPwpTypeText = 901,
    kHeadFilterText = 1040,
    kPwpFilterText = 1041,
    kOpenInitialConditionsTitle = 1078,
};

// Also the row order of the file type combo: Init appends heads first, and code below compares the
// current row with these values.
enum FileType : int { kHeadType = 0, kPwpType = 1 };

// The working copies of dialog 108: the names change only on OK.
struct InitialConditionCopies {
    std::string head, conductivity, pwp;
};

// Shows file titles only; the full paths stay in the copies and are what OK stores.
void ShowCopies(Dialog& dialog, const InitialConditionCopies& copies) {
    dialog.label(IDC_HEAD_FILE_TEXT).setText(FormatFileTitle(copies.head));
    dialog.label(IDC_K_FILE_TEXT).setText(FormatFileTitle(copies.conductivity));
    dialog.label(IDC_PWP_FILE_TEXT).setText(FormatFileTitle(copies.pwp));
}

bool StressCoupled() {
    return SolverStore().analysis.analysisType == static_cast<int>(AnalysisType::Consolidation);
}

// Changes the working copies alone, so a file opened here has no effect on the solver until OK.
void OpenInitialConditionFile(Dialog& dialog, InitialConditionCopies& copies) {
    // Both the second filter and the letter 'u' hang on this flag. A missing selection, index -1,
    // is treated as head.
    const bool head = dialog.combo(IDC_FILE_TYPE_COMBO).currentIndex() != kPwpType;
    InitialConditionFileRequest request;
    request.title = LoadProgramString(kOpenInitialConditionsTitle);
    request.filter = LoadProgramString(head ? kHeadFilterText : kPwpFilterText);
    request.typeLetter = head ? 'h' : 'u';
    const std::string chosen = ChooseInitialConditionFile(&dialog, request);
    if (chosen.empty()) return;
    // Choosing pore-water pressures keeps the head copy but removes the conductivities, which go
    // with a head file.
    if (!head) {
        copies.pwp = chosen;
        copies.conductivity.clear();
    } else {
        copies.head = chosen;
        // The conductivities of the same run come with the heads of this problem's own steps.
        std::string companion;
        // Short-circuiting guards the steps: FileExists sees the companion name only after
        // ChangeResultExtension has filled it. A companion found also clears the pore-water
        // pressures; without one, the conductivities of the previous head file are removed and the
        // pore-water pressures remain.
        if (IsOwnHeadFile(SolverStore().currentDataFile, chosen) &&
            ChangeResultExtension(chosen, "qm", companion) && FileExists(companion)) {
            copies.conductivity = companion;
            copies.pwp.clear();
        } else {
            copies.conductivity.clear();
        }
    }
    ShowCopies(dialog, copies);
}
// The copies are passed in by the stateful wrapper instead of being held at file level. They hold
// nothing useful until Init has loaded the solver's names, so the commands depend on that message
// coming first.
long long OpenInitialConditionsProc(Dialog& dialog, const DialogEvent& event, InitialConditionCopies& copies) {
    SolverModelStore& store = SolverStore();
    SolveInfoReference& names = store.solveInfo;
    switch (event.message) {
        case DialogMessage::Init: {
            // The table is reread only when empty. If that fails the dialog ends at once with
            // IDCANCEL, before any control is filled.
            if (store.timeSteps.Count() == 0 && !RereadTimeSteps()) {
                dialog.end(pellora::IDCANCEL);
                return 1;
            }
            // The order follows the fields of the structure: head, conductivity, pore-water
            // pressure.
            copies = {names.initialHeadFile, names.materialPropertyFile, names.pwpFile};
            ShowCopies(dialog, copies);
            auto combo = dialog.combo(IDC_FILE_TYPE_COMBO);
            combo.append(LoadProgramString(kHeadTypeText));
            // A consolidation analysis gets the head row only, which is why the remembered type is
            // limited below: type 1 with one row becomes min(1, 0), row 0.
            if (!StressCoupled()) combo.append(LoadProgramString(kPwpTypeText));
            combo.setCurrentIndex(
                std::min(TheSolverApplication().lastInitialConditionFileType, combo.count() - 1));
            return 1;
        }
        case DialogMessage::Command:
            break;
        default:
            return 0;
    }
    switch (event.id) {
        case IDC_OPEN_FILE:
            OpenInitialConditionFile(dialog, copies);
            return 1;
        case IDC_CLEAR_TYPE:
            // Clearing by type treats the head file and its conductivities as one choice, while
            // the pore-water-pressure file is cleared by itself.
            if (dialog.combo(IDC_FILE_TYPE_COMBO).currentIndex() == kPwpType) {
                copies.pwp.clear();
            } else {
                copies.head.clear();
                copies.conductivity.clear();
            }
            ShowCopies(dialog, copies);
            return 1;
        case IDC_CLEAR_ALL:
            copies = {};
            ShowCopies(dialog, copies);
            return 1;
        case pellora::IDOK:
            // A run started while the dialog was open (a re-solve request): its thread reads the names.
            if (IsRunInProgress()) {
                // The beep tells the user that OK was not carried out. Ending with IDCANCEL drops
                // the copies, and neither the names nor the remembered file type change while the
                // run is using them.
                QApplication::beep();
                dialog.end(pellora::IDCANCEL);
                return 1;
            }
            // Kept in the application object so that it outlasts this dialog; no selection is
            // stored as row 0.
            TheSolverApplication().lastInitialConditionFileType =
                std::max(0, dialog.combo(IDC_FILE_TYPE_COMBO).currentIndex());
            // These writes come after the run check and before ShowRunFileNames, which works from
            // the stored names.
            names.initialHeadFile = copies.head;
            names.materialPropertyFile = copies.conductivity;
            names.pwpFile = copies.pwp;
            ShowRunFileNames();  // classifies the names again for the file lines
            dialog.end(pellora::IDOK);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// Starts from empty copies, which Init fills, so nothing carries over from an earlier opening that
// was cancelled.
pellora::DialogProc OpenInitialConditionsDialogProc() {
    return pellora::StatefulDialogProc<InitialConditionCopies>({}, OpenInitialConditionsProc);
}

int RunOpenInitialConditionsDialog(QWidget* owner) {
    return RunSolverModalDialog(IDD_OPEN_INITIAL_CONDITIONS, owner);
}

Dialog* CreateOpenInitialConditionsDialog(QWidget* owner) {
    return CreateSolverDialog(IDD_OPEN_INITIAL_CONDITIONS, owner, pellora::DialogMode::Modal);
}
