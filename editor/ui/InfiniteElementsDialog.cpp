// The Infinite Elements dialog of its tool: the x and y directions a click or box gives the elements,
// and Reset Pole, with which a click places the pole instead. The choices live in the tool's template
// while the program runs.

#include "editor/ui/ToolDialogClose.h"
#include "framework/StringTable.h"
#include "mesh/InfiniteElements.h"
#include "model/ModelStore.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kDirectionTexts = 420;  // "(none)", "Positive", "Negative"

void FollowResetPole(pellora::Dialog& dialog) {
    const bool reset = InfiniteTemplate().resetPole != 0;
    dialog.combo(IDC_INFINITE_X).setEnabled(!reset);
    dialog.combo(IDC_INFINITE_Y).setEnabled(!reset);
}

void Open(pellora::Dialog& dialog) {
    InfiniteElementsTemplate& t = InfiniteTemplate();
    for (int id : {IDC_INFINITE_X, IDC_INFINITE_Y}) {
        pellora::ComboHandle directions = dialog.combo(id);
        for (int k = 0; k < 3; ++k) directions.append(LoadProgramString(kDirectionTexts + k));
    }
    dialog.combo(IDC_INFINITE_X).setCurrentIndex(t.xIndex);
    dialog.combo(IDC_INFINITE_Y).setCurrentIndex(t.yIndex);
    const bool pole = Model().pole.poleCount > 0;
    if (!pole) t.resetPole = 0;
    dialog.check(IDC_INFINITE_RESET_POLE).setEnabled(pole);
    dialog.check(IDC_INFINITE_RESET_POLE).setChecked(t.resetPole != 0);
    FollowResetPole(dialog);
}

}  // namespace

long long DefineInfiniteElementsDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            Open(dialog);
            return 1;
        case DialogMessage::Close:
            CloseDefineToolDialog(dialog);
            return 1;
        case DialogMessage::Command:
            switch (event.id) {
                case IDC_INFINITE_X:
                    InfiniteTemplate().xIndex = dialog.combo(IDC_INFINITE_X).currentIndex();
                    return 1;
                case IDC_INFINITE_Y:
                    InfiniteTemplate().yIndex = dialog.combo(IDC_INFINITE_Y).currentIndex();
                    return 1;
                case IDC_INFINITE_RESET_POLE:
                    InfiniteTemplate().resetPole = dialog.check(IDC_INFINITE_RESET_POLE).isChecked() ? 1 : 0;
                    FollowResetPole(dialog);
                    return 1;
                case pellora::IDCANCEL:
                    CloseDefineToolDialog(dialog);
                    return 1;
                default:
                    // After a click the pole may have come or gone.
                    dialog.check(IDC_INFINITE_RESET_POLE).setEnabled(Model().pole.poleCount > 0);
                    return 0;
            }
        default:
            return 0;
    }
}
