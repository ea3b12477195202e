// The Type page of the Analysis Settings: steady state or transient, the step a transient run starts
// from, and the file whose results give its initial conditions.

#include <array>
#include <memory>

#include "editor/ui/AnalysisPages.h"
#include "editor/ui/StartStepComboBox.h"
#include "framework/MessageBox.h"
#include "framework/ModelMemberFiles.h"
#include "framework/ProductFileTypes.h"
#include "framework/ui/OfficeFileDialogs.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

constexpr int kSameAsDataFileMessage = 10055;

// Enabled for a transient run with no further condition. The two step combos are left out because
// they also need something to choose from; UpdateEnabling handles them separately.
constexpr int kTransientControls[] = {IDC_TYPE_START_HEADING, IDC_TYPE_START_LABEL,     IDC_TYPE_FILE_HEADING,
                                      IDC_TYPE_FILE_LABEL,    IDC_TYPE_FILE_STEP_LABEL, IDC_TYPE_FILE_NOTE,
                                      IDC_TYPE_FILE_BROWSE,   IDC_TYPE_FILE_CLEAR,      IDC_TYPE_FILE_PATH};

// The position here is also the position in TypePageState::kept, so the list and that array must
// have the same length and order.
constexpr int kWorkingFiles[] = {kWorkingInitialHeadFile, kWorkingPoreWaterPressureFile,
                                 kWorkingInitialConditionsFile};

struct TypePageState {
    // The working references as they were when the page was made, for Cancel.
    std::array<CMVOfficeFile, 3> kept;
    CPelloraStartStepComboBox startStep;
    bool browsed = false;  // Browse chose a file during the command being handled
};

// The page edits this working reference; Store copies it to kInitialConditionsFile, and Cancel
// puts back its earlier contents.
CMVOfficeFile& WorkingFile() {
    return TheModelMemberFiles().files[kWorkingInitialConditionsFile];
}

// The items are filled again from the cleared reference, so that path and step do not go on
// showing the old file.
void ClearInitialConditionsFile(Dialog& dialog) {
    WorkingFile().Clear();
    FillDialogItems(WorkingFile(), dialog, IDC_TYPE_FILE_PATH, IDC_TYPE_FILE_STEP);
}

void Load(Dialog& dialog, TypePageState& s) {
    const int type = Model().analysis.analysisType;
    dialog.check(IDC_TYPE_STEADY).setChecked(type == kSteadyStateAnalysis);
    dialog.check(IDC_TYPE_TRANSIENT).setChecked(type == kTransientAnalysis);
    FillDialogItems(WorkingFile(), dialog, IDC_TYPE_FILE_PATH, IDC_TYPE_FILE_STEP);
    // Also hands the dialog to startStep, which its OnSelect needs when the page stores.
    s.startStep.Fill(dialog);
}

// Any start but the first continues from the results the data file itself saved for the step before.
void StartStepChosen(Dialog& dialog) {
    const int selected = dialog.combo(CPelloraStartStepComboBox::kComboId).currentIndex();
    // The first item starts from the initial conditions, so no file is named; no selection is
    // treated the same way.
    if (selected <= 0) {
        ClearInitialConditionsFile(dialog);
        return;
    }
    WorkingFile().SetPath(Model().dataFilePath, true);
    FillDialogItems(WorkingFile(), dialog, IDC_TYPE_FILE_PATH, IDC_TYPE_FILE_STEP);
    pellora::ComboHandle steps = dialog.combo(IDC_TYPE_FILE_STEP);
    // The start list has one item more at its front, so its index is one ahead of the file's
    // steps: index 2 there selects index 1 here. If the file lists too few steps, the selection
    // stays as the filling left it.
    if (selected - 1 < steps.count()) steps.setCurrentIndex(selected - 1);
}

void Store(Dialog& dialog, TypePageState& s) {
    AnalysisSettings& analysis = Model().analysis;
    if (dialog.check(IDC_TYPE_STEADY).isChecked()) analysis.analysisType = kSteadyStateAnalysis;
    if (dialog.check(IDC_TYPE_TRANSIENT).isChecked()) analysis.analysisType = kTransientAnalysis;
    pellora::ComboHandle steps = dialog.combo(IDC_TYPE_FILE_STEP);
    // The step must be in the working reference before the next line copies it.
    SelectStepFromCombo(WorkingFile(), &steps);
    TheModelMemberFiles().files[kInitialConditionsFile].Assign(WorkingFile());
    // The starting step reaches the model here; choosing an item in the list changes just the
    // working file.
    s.startStep.OnSelect();
    SetModelModified();
}

// Puts back the copies taken on Init, pairing them by the same index.
void Cancel(TypePageState& s) {
    for (std::size_t i = 0; i < s.kept.size(); ++i)
        TheModelMemberFiles().files[static_cast<std::size_t>(kWorkingFiles[i])].Assign(s.kept[i]);
}

void UpdateEnabling(Dialog& dialog) {
    const bool transient = dialog.check(IDC_TYPE_TRANSIENT).isChecked();
    for (int id : kTransientControls) dialog.control(id).setEnabled(transient);
    // The start step needs time steps in the model, and the file's step needs a file that lists
    // some.
    dialog.control(CPelloraStartStepComboBox::kComboId)
        .setEnabled(transient && Model().time.steps.Count() > 0);
    dialog.control(IDC_TYPE_FILE_STEP).setEnabled(transient && dialog.combo(IDC_TYPE_FILE_STEP).count() > 0);
}

long long Command(Dialog& dialog, const DialogEvent& event, TypePageState& s) {
    switch (event.id) {
        case CPelloraStartStepComboBox::kComboId:
            if (event.notify == Notify::SelectionChange) StartStepChosen(dialog);
            return 1;
        case IDC_TYPE_FILE_BROWSE:
            if (event.notify != Notify::Clicked) return 0;
            // Records whether a file was chosen, for the check that CommandAndCheck makes
            // afterwards.
            s.browsed = BrowseAndShow(WorkingFile(), dialog, IDC_TYPE_FILE_PATH, IDC_TYPE_FILE_STEP,
                                      ProductBitPellora, std::string());
            return 1;
        case IDC_TYPE_FILE_CLEAR:
            if (event.notify == Notify::Clicked) ClearInitialConditionsFile(dialog);
            return 1;
        default:
            return event.notify == Notify::Clicked ? 1 : 0;
    }
}

// The command, then the check of a file chosen by Browse: the data file's own results are reached
// through the starting step, not as a file.
long long CommandAndCheck(Dialog& dialog, const DialogEvent& event, TypePageState& s) {
    // Cleared first, so that the check applies to this command alone. The path by itself would not
    // do as a test: StartStepChosen also sets the data file's path, and there it is meant.
    s.browsed = false;
    const long long handled = Command(dialog, event, s);
    if (s.browsed && WorkingFile().GetPath() == Model().dataFilePath) {
        ShowStringMessage(dialog.windowId(), kSameAsDataFileMessage);
        ClearInitialConditionsFile(dialog);
    }
    s.browsed = false;
    return handled;
}

long long TypePage(Dialog& dialog, const DialogEvent& event, TypePageState& s) {
    // The copies are taken before the event is dispatched, so they hold the references as they
    // were before the page could change them.
    if (event.message == DialogMessage::Init)
        for (std::size_t i = 0; i < s.kept.size(); ++i)
            s.kept[i].Assign(TheModelMemberFiles().files[static_cast<std::size_t>(kWorkingFiles[i])]);
    return DispatchPageEvent(event, {.load = [&] { Load(dialog, s); },
                                     .store = [&] { Store(dialog, s); },
                                     .cancel = [&] { Cancel(s); },
                                     .command = [&] { return CommandAndCheck(dialog, event, s); },
                                     .enable = [&] { UpdateEnabling(dialog); }});
}

}  // namespace

pellora::DialogProc TypePageProc() {
    return pellora::StatefulDialogProc<TypePageState>(TypePageState{}, TypePage);
}
