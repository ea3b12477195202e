// The Sketch Line Properties dialog of the Sketch Lines tool: the arrowheads at either end and the
// thickness that new lines get. Each choice is kept as it is made; Done closes the dialog and leaves
// the tool in use.

#include <algorithm>

#include "editor/SketchTextTool.h"
#include "editor/ui/DefineApplication.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr const char* kThicknessNames[] = {"Thin", "Thick"};

void CloseLineProperties(pellora::Dialog& dialog) {
    DefineApplication& app = TheDefineApplication();
    if (app.toolDialog == &dialog) app.toolDialog = nullptr;
    dialog.dispose();
}

void Init(pellora::Dialog& dialog, SketchLineStyle& style) {
    CenterWindowOnView(&dialog, TheDefineApplication().view);
    dialog.check(IDC_LINE_ARROW_END1).setChecked(style.arrowEnd1 != 0);
    dialog.check(IDC_LINE_ARROW_END2).setChecked(style.arrowEnd2 != 0);
    pellora::ComboHandle thickness = dialog.combo(IDC_LINE_THICKNESS);
    for (const char* name : kThicknessNames) thickness.append(name);
    style.thickness = std::clamp(style.thickness, 1, 2);
    thickness.setCurrentIndex(style.thickness - 1);
}

}  // namespace

long long DefineSketchLinePropertiesDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    SketchLineStyle& style = TheSketchLineStyle();
    switch (event.message) {
        case DialogMessage::Init:
            Init(dialog, style);
            return 1;
        case DialogMessage::Command:
            switch (event.id) {
                case IDC_LINE_ARROW_END1:
                    style.arrowEnd1 = dialog.check(IDC_LINE_ARROW_END1).isChecked() ? 1 : 0;
                    return 1;
                case IDC_LINE_ARROW_END2:
                    style.arrowEnd2 = dialog.check(IDC_LINE_ARROW_END2).isChecked() ? 1 : 0;
                    return 1;
                case IDC_LINE_THICKNESS:
                    if (event.notify == pellora::Notify::SelectionChange)
                        style.thickness = dialog.combo(IDC_LINE_THICKNESS).currentIndex() + 1;
                    return 1;
                case pellora::IDCANCEL:
                    CloseLineProperties(dialog);
                    return 1;
                default:
                    return 0;
            }
        case DialogMessage::Close:
            CloseLineProperties(dialog);
            return 1;
        case DialogMessage::Help:
            ShowHelpForId(IDD_SKETCH_LINE_PROPERTIES);
            return 1;
        default:
            return 0;
    }
}
