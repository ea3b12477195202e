// The Initial Conditions tool's modeless dialog: the kind to write ("(none)", "T" or "C") and its
// value. While it is open every node is pickable; closing it ends the tool.

#include <string>

#include "editor/InitialConditionsTool.h"
#include "editor/ModelPicking.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "framework/FieldValidation.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "model/UndoRedo.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kRealMessage = 1051;     // "Data value must be a valid floating point number."
constexpr int kFirstKindText = 61277;  // "(none)", "T", "C"
constexpr int kKindCount = 3;
constexpr std::size_t kKindTextMax = 24;

// Repaints only when the filter really changes, so setting the same value again costs nothing.
void SetCategoryFilter(int filter) {
    if (NodeCategoryFilter() == filter) return;
    NodeCategoryFilter() = filter;
    RepaintDefineView();
}

void EnableValue(pellora::Dialog& dialog, bool on) {
    dialog.edit(IDC_INITIAL_VALUE).setEnabled(on);
    dialog.label(IDC_INITIAL_ACTION).setEnabled(on);
}

// The list index is cast straight to the kind, so the order of the three texts must match the
// enumeration's values. No selection (a negative index) counts as None, as does index 0.
InitialConditionKind ListedKind(pellora::Dialog& dialog) {
    const int index = dialog.combo(IDC_INITIAL_TYPE).currentIndex();
    return index > 0 && index < kKindCount ? static_cast<InitialConditionKind>(index)
                                           : InitialConditionKind::None;
}

// Gives the tool two callbacks into this dialog. They hold a QPointer, which turns null when the
// dialog is destroyed, so a late call does not touch a dead object.
void InstallAccess(pellora::Dialog& dialog) {
    QPointer<pellora::Dialog> open(&dialog);
    InitialConditionsDialogAccess access;
    access.readValue = [open](float& value) {
        // Without a dialog this reports success and leaves value as the caller set it; false is
        // kept for an entry that failed validation.
        if (!open) return true;
        if (!ValidateDlgField(*open, IDC_INITIAL_VALUE, IsRealText, ValueCheck::AnyValue, kRealMessage))
            return false;
        value = static_cast<float>(GetDlgItemFloat(*open, IDC_INITIAL_VALUE));
        return true;
    };
    access.chosenKind = [open] { return open ? ListedKind(*open) : InitialConditionKind::None; };
    InstallInitialConditionsDialog(std::move(access));
}

// Fills the controls from the template, which keeps its value between openings, then makes all
// nodes pickable. The access is installed last, when the list and the value can already be read.
void Open(pellora::Dialog& dialog) {
    InitialConditionTemplate& t = TheInitialConditionTemplate();
    t.pickState = 1;
    ViewMouse().pickInProgress = 0;
    SetDlgItemFloat(dialog, IDC_INITIAL_VALUE, "%11.4e", t.thermalValue);
    pellora::ComboHandle kinds = dialog.combo(IDC_INITIAL_TYPE);
    for (int i = 0; i < kKindCount; ++i) kinds.append(LoadProgramString(kFirstKindText + i, kKindTextMax));
    {
        // KindChanged zeroes the template's value, so a selection change handled here would wipe
        // the value just shown. The quiet scope covers only this one selection.
        pellora::Dialog::Quiet quiet(&dialog);
        kinds.setCurrentIndex(t.thermalFlag ? 1 : 0);
    }
    SetCategoryFilter(kAllNodeCategories);
    // As KindChanged does not run for the first selection, the value field is matched to the kind
    // by hand.
    if (t.thermalFlag)
        dialog.edit(IDC_INITIAL_VALUE).selectAll();
    else
        EnableValue(dialog, false);
    InstallAccess(dialog);
    dialog.combo(IDC_INITIAL_TYPE).setFocus();
}

// A new kind starts from zero in both the template and the field, so a value entered for "T" is
// not carried over to "C". With "(none)" the value is disabled as well.
void KindChanged(pellora::Dialog& dialog) {
    EnableValue(dialog, ListedKind(dialog) != InitialConditionKind::None);
    TheInitialConditionTemplate().thermalValue = 0.0f;
    SetDlgItemFloat(dialog, IDC_INITIAL_VALUE, "%11.4e", 0.0f);
}

// Undoes what Open set up. The callbacks are withdrawn before the dialog is disposed of, so the
// tool no longer asks it for a kind or value.
void Close(pellora::Dialog& dialog) {
    InstallInitialConditionsDialog({});
    SetCategoryFilter(0);
    ViewInteraction().currentMode = InteractionMode::Idle;
    // The shared pointer is cleared only if it still names this dialog; another tool's dialog may
    // have taken its place.
    if (TheDefineApplication().toolDialog == &dialog) TheDefineApplication().toolDialog = nullptr;
    dialog.dispose();
    SetCurrentViewCursor(kArrowViewCursor);
    (void)TheUndoRedo().Commit(0);
}

long long InitialConditionsProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            Open(dialog);
            return 1;
        case DialogMessage::Close:
            Close(dialog);
            return 1;
        case DialogMessage::Command:
            if (event.id == IDC_INITIAL_TYPE && event.notify == pellora::Notify::SelectionChange) {
                KindChanged(dialog);
                return 1;
            }
            if (event.id == pellora::IDCANCEL) {
                // Cancel asks the dialog to close instead of tearing down here, which leaves the
                // Close branch as the single place for the cleanup.
                dialog.close();
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc DefineInitialConditionsDialogProc() {
    return InitialConditionsProc;
}
