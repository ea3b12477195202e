// The Options dialog: whether the solver starts solving when it is launched and closes when it is
// done, and the undo depth. The depth typed is taken when the edit loses the focus and again on OK,
// so a depth typed and confirmed with Enter counts; a depth that is not a whole number of 0 or more is
// ignored and the previous one shown again.

#include <string>

#include "editor/DefineSettings.h"
#include "framework/LaunchPeerProgram.h"
#include "model/UndoRedo.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

struct OptionsState {
    int pendingDepth = 0;
};

void TakeDepth(pellora::Dialog& dialog, OptionsState& state) {
    pellora::EditHandle edit = dialog.edit(IDC_UNDO_LEVELS);
    state.pendingDepth = ParseUndoDepth(edit.text(), state.pendingDepth);
    edit.setText(std::to_string(state.pendingDepth));
}

}  // namespace

pellora::DialogProc DefineOptionsDialogProc() {
    return pellora::StatefulDialogProc<OptionsState>(
        {}, [](pellora::Dialog& dialog, const pellora::DialogEvent& event, OptionsState& state) -> long long {
            using pellora::DialogMessage;
            switch (event.message) {
                case DialogMessage::Init:
                    dialog.check(IDC_AUTO_START_SOLVE).setChecked(LaunchFlags().autoStartSolve != 0);
                    dialog.check(IDC_AUTO_EXIT_SOLVE).setChecked(LaunchFlags().autoExitSolve != 0);
                    state.pendingDepth = TheUndoRedo().GetLevel();
                    dialog.edit(IDC_UNDO_LEVELS).setText(std::to_string(state.pendingDepth));
                    return 1;
                case DialogMessage::Command:
                    switch (event.id) {
                        case IDC_UNDO_LEVELS:
                            if (event.notify == pellora::Notify::KillFocus) TakeDepth(dialog, state);
                            return 1;
                        case pellora::IDOK: {
                            TakeDepth(dialog, state);
                            PeerLaunchFlags& flags = LaunchFlags();
                            flags.autoStartSolve = dialog.check(IDC_AUTO_START_SOLVE).isChecked() ? 1 : 0;
                            flags.autoExitSolve = dialog.check(IDC_AUTO_EXIT_SOLVE).isChecked() ? 1 : 0;
                            WriteSolveOptions(flags.autoStartSolve != 0, flags.autoExitSolve != 0);
                            TheUndoRedo().SetLevel(state.pendingDepth);
                            dialog.end(1);
                            return 1;
                        }
                        case pellora::IDCANCEL:
                            dialog.end(0);
                            return 1;
                        default:
                            return 0;
                    }
                default:
                    return 0;
            }
        });
}
