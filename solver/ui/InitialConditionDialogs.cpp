/*
 * Picks where a transient run starts: a step from the time-step table, or the files holding its
 * initial conditions. On Init both dialog procedures need the time steps, rereading them when the
 * store has none, and on OK they write their choice back to the store. A request from the Open
 * button goes through the installed chooser or the file dialog, whose accept step checks the name
 * before the path reaches the working copies and the labels. The working copies and the last file
 * type are shared state at file level, so the procedures rely on one open dialog at a time.
 */
#include "solver/ui/InitialConditionDialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <cstdio>

#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "numerics/properties/SoilModel.h"
#include "platform/qt/WindowIds.h"
#include "solver/ComposedMessage.h"
#include "solver/ConvergenceGraph.h"
#include "solver/InitialConditionNames.h"
#include "solver/InitialHeadFile.h"
#include "solver/RestartTables.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/RunDialog.h"

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;

namespace {

// Ids in the program's string table. 4026 and 4030 to 4032 go to the message functions; the others
// are loaded as text for rows, filters and the caption.
enum InitialConditionString : int {
    kHeadTypeText = 900,
    kPwpTypeText = 901,
    kHeadFilterText = 1040,
    kPwpFilterText = 1041,
    kOpenInitialConditionsTitle = 1078,
    kDefaultFilesMissingMessage = 4026,
    kSavedText = 4028,
    kNotSavedText = 4029,
    kInvalidExtensionMessage = 4030,
    kWrongStepMessage = 4031,
    kWrongElapsedTimeMessage = 4032,
};

// Help id of the initial-condition file chooser.
constexpr int kInitialConditionFileHelpId = 21102;

// The values double as row positions in the file type combo, so Init must append the head row
// before the pore-water-pressure row.
enum FileType : int { kHeadType = 0, kPwpType = 1 };

// The type chosen at the last OK, offered again at the next opening.
int g_lastFileType = kHeadType;

// The installed chooser lives in a function-local static, built at the first call. An empty
// function means none is installed, and ChooseFile then falls back to the file dialog.
InitialConditionFileChooser& Chooser() {
    static InitialConditionFileChooser chooser;
    return chooser;
}

// A rejected dialog and an accepted one without a selection both give an empty string, which the
// caller takes as no choice.
std::string ChooseWithFileDialog(QWidget* owner, const InitialConditionFileRequest& request) {
    CInitialConditionFileDialog dialog(owner, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

std::string ChooseFile(QWidget* owner, const InitialConditionFileRequest& request) {
    return Chooser() ? Chooser()(owner, request) : ChooseWithFileDialog(owner, request);
}

// The rows and their header line up only in a fixed-pitch font.
void UseFixedPitch(Dialog& dialog) {
    // Only the font family changes: the dialog's own point size is kept so that the rows still fit
    // its layout. The labels get the same font because the column headings are among them.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(dialog.font().pointSize());
    if (QWidget* combo = dialog.item(kStartStepCombo)) combo->setFont(font);
    for (QLabel* header : dialog.findChildren<QLabel*>()) header->setFont(font);
}

// The steps of the time-step table, with whether the head file of each lies beside the data file.
void FillStartSteps(Dialog& dialog) {
    SolverModelStore& store = SolverStore();
    // Leaving here keeps the combo empty, so its index stays -1 and AcceptStartStep changes
    // nothing. The return comes before the wait cursor is set, since each set cursor needs its own
    // restore.
    if (store.timeSteps.Count() == 0 && !RereadTimeSteps()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto combo = dialog.combo(kStartStepCombo);
    const std::string saved = LoadProgramString(kSavedText), notSaved = LoadProgramString(kNotSavedText);
    for (std::size_t i = 1; i <= store.timeSteps.Count(); ++i) {
        const SolverTimeStep& step = store.timeSteps[i - 1];
        char extension[32];
        // Steps are numbered from 1 and padded to two digits: step 3 looks for ".qh03", step 12
        // for ".qh12".
        std::snprintf(extension, sizeof extension, ".qh%02zu", i);
        std::string headFile;
        const bool exists = StepFileExists(store.currentDataFile, extension, headFile);
        char row[128];
        // The fixed widths keep the columns under the header: two places for the step, then twenty
        // for each number. A text too long for the buffer is cut, not written past its end.
        std::snprintf(row, sizeof row, "%2zu %20.4E %20.4E      %s", i, step.increment, step.elapsedTime,
                      (exists ? saved : notSaved).c_str());
        combo.append(row);
    }
    const int start = store.solveInfo.startStep;
    // The start step counts from 1 and the rows from 0, so start step 3 selects row 2. A step
    // outside the table leaves the combo's selection as it is.
    if (start >= 1 && start <= combo.count()) combo.setCurrentIndex(start - 1);
    QApplication::restoreOverrideCursor();
}

// Row 2 stands for step 3, so the index is raised by one before it is compared and set.
// SetStartStep is called only for a real change; a zero result brings the warning, and the dialog
// ends with IDOK either way.
void AcceptStartStep(Dialog& dialog) {
    const int index = dialog.combo(kStartStepCombo).currentIndex();
    if (index >= 0 && index + 1 != SolverStore().solveInfo.startStep && SetStartStep(index + 1) == 0)
        ShowComposedMessage(dialog.windowId(), kDefaultFilesMissingMessage, 0, 0, 0, 0,
                            pellora::MB_ICONWARNING);
    dialog.end(pellora::IDOK);
}

// The working copies of dialog 108: the names change only on OK.
struct InitialConditionCopies {
    std::string head, conductivity, pwp;
};

// Must be called after every change to the copies, since the labels are not tied to them.
void ShowCopies(Dialog& dialog, const InitialConditionCopies& copies) {
    dialog.label(kHeadFileText).setText(FormatFileTitle(copies.head));
    dialog.label(kKFileText).setText(FormatFileTitle(copies.conductivity));
    dialog.label(kPwpFileText).setText(FormatFileTitle(copies.pwp));
}

// When this holds, Init leaves the pore-water-pressure row out, so the combo has the head row
// alone.
bool StressCoupled() {
    return SolverStore().analysis.analysisType == static_cast<int>(AnalysisType::Consolidation);
}

void OpenInitialConditionFile(Dialog& dialog, InitialConditionCopies& copies) {
    // Anything but the second row counts as head, including -1 for no selection.
    const bool head = dialog.combo(kFileTypeCombo).currentIndex() != kPwpType;
    InitialConditionFileRequest request;
    request.title = LoadProgramString(kOpenInitialConditionsTitle);
    request.filter = LoadProgramString(head ? kHeadFilterText : kPwpFilterText);
    request.typeLetter = head ? 'h' : 'u';
    const std::string chosen = ChooseFile(&dialog, request);
    // A cancelled choice leaves the copies and the labels untouched.
    if (chosen.empty()) return;
    if (!head) {
        // A pore-water-pressure file drops the conductivities, which belong to a head file, but
        // keeps the chosen head file.
        copies.pwp = chosen;
        copies.conductivity.clear();
    } else {
        copies.head = chosen;
        // The conductivities of the same run come with the heads of this problem's own steps.
        std::string companion;
        // The order matters: the companion name is built only for this problem's own head file,
        // and it must be built before its existence is tested. When all three hold, the companion
        // replaces any pore-water-pressure file; otherwise the old conductivities are dropped, as
        // they came with another head file, and the pore-water-pressure file stays.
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

// One dialog at a time: it is modal.
InitialConditionCopies g_copies;

}  // namespace

// Returns 1 for what it handled and 0 for the rest. Init must come first, because the button
// commands work on the copies it fills.
long long OpenInitialConditionsDialogProc(Dialog& dialog, const DialogEvent& event) {
    InitialConditionCopies& copies = g_copies;
    SolverModelStore& store = SolverStore();
    SolveInfoReference& names = store.solveInfo;
    switch (event.message) {
        case DialogMessage::Init: {
            // Without time steps there is no run to start, so the dialog ends as if cancelled and
            // the names stay as they were.
            if (store.timeSteps.Count() == 0 && !RereadTimeSteps()) {
                dialog.end(pellora::IDCANCEL);
                return 1;
            }
            // Overwrites whatever a cancelled earlier opening left in the shared copies.
            copies = {names.initialHeadFile, names.materialPropertyFile, names.pwpFile};
            ShowCopies(dialog, copies);
            auto combo = dialog.combo(kFileTypeCombo);
            combo.append(LoadProgramString(kHeadTypeText));
            if (!StressCoupled()) combo.append(LoadProgramString(kPwpTypeText));
            // The remembered row may be missing now: with type 1 remembered and only the head row
            // present, min(1, 0) selects row 0.
            combo.setCurrentIndex(std::min(g_lastFileType, combo.count() - 1));
            return 1;
        }
        case DialogMessage::Help:
            ShowHelpForId(kOpenInitialConditionsTemplate);
            return 1;
        case DialogMessage::Command:
            break;
        default:
            return 0;
    }
    switch (event.id) {
        case kOpenFileButton:
            OpenInitialConditionFile(dialog, copies);
            return 1;
        case kClearTypeButton:
            if (dialog.combo(kFileTypeCombo).currentIndex() == kPwpType) {
                copies.pwp.clear();
            } else {
                // Heads and conductivities are cleared together, as they are chosen together.
                copies.head.clear();
                copies.conductivity.clear();
            }
            ShowCopies(dialog, copies);
            return 1;
        case kClearAllButton:
            copies = {};
            ShowCopies(dialog, copies);
            return 1;
        case pellora::IDOK:
            // An index of -1 is stored as 0, so the next opening gets a valid row.
            g_lastFileType = std::max(0, dialog.combo(kFileTypeCombo).currentIndex());
            // The three names are set before ShowRunFileNames, which reads them to refresh the run
            // dialog.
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

// The font is set before the rows are filled. The start step changes only in AcceptStartStep, so
// no working copy is needed.
long long StartTimeDialogProc(Dialog& dialog, const DialogEvent& event) {
    switch (event.message) {
        case DialogMessage::Init:
            UseFixedPitch(dialog);
            FillStartSteps(dialog);
            return 1;
        case DialogMessage::Help:
            ShowHelpForId(kStartTimeTemplate);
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
    return Dialog::RunModal(kStartTimeTemplate, owner, StartTimeDialogProc);
}

int RunOpenInitialConditionsDialog(QWidget* owner) {
    return Dialog::RunModal(kOpenInitialConditionsTemplate, owner, OpenInitialConditionsDialogProc);
}

Dialog* CreateStartTimeDialog(QWidget* owner) {
    return Dialog::Create(kStartTimeTemplate, owner, StartTimeDialogProc, pellora::DialogMode::Modal);
}

Dialog* CreateOpenInitialConditionsDialog(QWidget* owner) {
    return Dialog::Create(kOpenInitialConditionsTemplate, owner, OpenInitialConditionsDialogProc,
                          pellora::DialogMode::Modal);
}

// Only a head file is checked against the start step; for another letter -1 is passed in its
// place. A result of zero or more is accepted, -3 and -2 have their own messages, and any other
// negative result is reported as an invalid extension.
int CheckChosenInitialConditionFile(pellora::OwnerId owner, const std::string& path, char typeLetter) {
    const SolverModelStore& store = SolverStore();
    const bool head = typeLetter == 'h';
    const int result =
        CheckInitialConditionFileName(store.currentDataFile, path, head ? kHeadFileTag : kPorePressureFileTag,
                                      head ? store.solveInfo.startStep : -1);
    if (result >= 0) return 1;
    ShowStringMessage(owner, result == -3   ? kWrongElapsedTimeMessage
                             : result == -2 ? kWrongStepMessage
                                            : kInvalidExtensionMessage);
    return 0;
}

// The old chooser is moved out before the new one takes its place, and the caller can install it
// again later to restore it.
InitialConditionFileChooser InstallInitialConditionFileChooser(InitialConditionFileChooser chooser) {
    InitialConditionFileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

QStringList QtNameFilters(const std::string& filter) {
    QStringList filters;
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int bracket = description.indexOf(QLatin1Char('('));
        if (bracket >= 0) description.truncate(bracket);
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << description.trimmed() + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return filters;
}

CInitialConditionFileDialog::CInitialConditionFileDialog(QWidget* owner,
                                                         const InitialConditionFileRequest& request)
    : QFileDialog(owner, QString::fromStdString(request.title)), typeLetter_(request.typeLetter) {
    // Qt's own dialog is needed for the F1 key to reach keyPressEvent and for accept to hold the
    // dialog open. The option is set before the other properties, as Qt expects.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(QtNameFilters(request.filter));
    const std::string folder = GetDirectoryPart(SolverStore().currentDataFile);
    if (!folder.empty()) setDirectory(QString::fromStdString(folder));
}

// Returning without calling the base class keeps the dialog open after the refusal message, so the
// user can choose again.
void CInitialConditionFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (files.size() == 1) {
        const QFileInfo info(files.front());
        // A folder is entered and a missing name refused by the dialog itself; only a file is checked.
        if (info.isFile() && !CheckChosenInitialConditionFile(pellora::WindowId(this),
                                                              files.front().toStdString(), typeLetter_))
            return;
    }
    QFileDialog::accept();
}

// F1 is used up here; other keys must go on to the base class, or Enter and Escape would stop
// working.
void CInitialConditionFileDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelpForId(kInitialConditionFileHelpId);
        return;
    }
    QFileDialog::keyPressEvent(event);
}
