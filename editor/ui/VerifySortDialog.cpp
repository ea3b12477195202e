// The Verify/Sort Data dialog: Verify/Sort sorts the model vertically and verifies it, listing each
// line as the run reports it; Stop ends the run at its next line; Done closes. The dialog's events
// run between the lines, so Stop and resizing work while the model is checked.

#include <QCoreApplication>

#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefinePageView.h"
#include "model/VerifySortCommand.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

struct VerifySortState {
    bool running = false;
    bool closeAfterRun = false;  // Escape or the close button during a run
};

// Lists the run's lines in the dialog, each new line scrolled to the top of the list.
class DialogListener : public VerifyListener {
public:
    explicit DialogListener(pellora::Dialog& dialog) : dialog_(dialog) {}
    void AppendLine(const std::string& line) override {
        pellora::ListHandle list = dialog_.list(IDC_VERIFY_LIST);
        list.setTopIndex(list.append(line));
    }
    void DispatchPending() override { QCoreApplication::processEvents(); }

private:
    pellora::Dialog& dialog_;
};

void SetRunning(pellora::Dialog& dialog, bool running) {
    dialog.button(IDC_VERIFY_SORT).setEnabled(!running);
    dialog.button(pellora::IDOK).setEnabled(!running);
    dialog.button(IDC_VERIFY_STOP).setEnabled(running);
}

void RunFromDialog(pellora::Dialog& dialog, VerifySortState& state) {
    dialog.list(IDC_VERIFY_LIST).clear();
    SetRunning(dialog, true);
    state.running = true;
    DialogListener listener(dialog);
    RunVerifySort(&listener);
    state.running = false;
    SetRunning(dialog, false);
    dialog.button(pellora::IDOK).setFocus();
    RepaintDefineView();
    if (state.closeAfterRun) dialog.end(1);
}

// Closing while the model is being checked stops the run first; the dialog closes when it has ended.
long long Close(pellora::Dialog& dialog, VerifySortState& state) {
    if (!state.running) {
        dialog.end(1);
        return 1;
    }
    state.closeAfterRun = true;
    VerifyStopRequested() = 1;
    return 1;
}

}  // namespace

pellora::DialogProc DefineVerifySortDialogProc() {
    return pellora::StatefulDialogProc<VerifySortState>(
        {},
        [](pellora::Dialog& dialog, const pellora::DialogEvent& event, VerifySortState& state) -> long long {
            using pellora::DialogMessage;
            switch (event.message) {
                case DialogMessage::Init:
                    state = {};
                    dialog.button(IDC_VERIFY_STOP).setEnabled(false);
                    dialog.button(IDC_VERIFY_SORT).setFocus();
                    return 1;
                case DialogMessage::Close:
                    return Close(dialog, state);
                case DialogMessage::Command:
                    switch (event.id) {
                        case IDC_VERIFY_SORT:
                            if (state.running) return 1;
                            // Enter with Done in the focus closes, as Done does.
                            if (dialog.button(pellora::IDOK).hasFocus()) return Close(dialog, state);
                            RunFromDialog(dialog, state);
                            return 1;
                        case IDC_VERIFY_STOP:
                            VerifyStopRequested() = 1;
                            return 1;
                        case pellora::IDOK:
                        case pellora::IDCANCEL:
                            return Close(dialog, state);
                        default:
                            return 0;
                    }
                default:
                    return 0;
            }
        });
}
