// The Generate Plan View dialog: three points, each with x, y, z and a thickness, from whose planes
// every node gets its z and every element its thickness. The points are kept for the next opening,
// also when the warning is declined.

#include "editor/PlanViewGeneration.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/NumberedRows.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kRealMessage = 1051;     // "Data value must be a valid floating point number."
constexpr int kWarningCaption = 1251;  // "Generate Plan View -- WARNING:"
constexpr int kWarningText = 1252;     // "Generated z coordinates and element thicknesses will replace ..."

// The twelve fields in the order of PlanViewPoints: per point x, y, z, thickness.
constexpr int kFields[12] = {IDC_PLAN_VIEW_X1, IDC_PLAN_VIEW_Y1, IDC_PLAN_VIEW_Z1, IDC_PLAN_VIEW_THICKNESS1,
                             IDC_PLAN_VIEW_X2, IDC_PLAN_VIEW_Y2, IDC_PLAN_VIEW_Z2, IDC_PLAN_VIEW_THICKNESS2,
                             IDC_PLAN_VIEW_X3, IDC_PLAN_VIEW_Y3, IDC_PLAN_VIEW_Z3, IDC_PLAN_VIEW_THICKNESS3};

void FocusFirstX(pellora::Dialog& dialog) {
    pellora::EditHandle first = dialog.edit(IDC_PLAN_VIEW_X1);
    first.setFocus();
    first.selectAll();
}

void Generate(pellora::Dialog& dialog) {
    for (int id : kFields)
        if (!ValidateDlgField(dialog, id, IsRealText, ValueCheck::AnyValue, kRealMessage)) return;
    PlanViewPointValues points{};
    for (int i = 0; i < 12; ++i) points[i] = static_cast<float>(GetDlgItemFloat(dialog, kFields[i]));
    if (!PlanViewPointsSpanTriangle(points)) {
        ShowStringMessage(dialog.windowId(), kPlanViewPointsInvalidMessage);
        FocusFirstX(dialog);
        return;
    }
    PlanViewPoints() = points;
    const std::string caption = LoadProgramString(kWarningCaption);
    const std::string text = LoadProgramString(kWarningText);
    if (ShowCaptionedMessage(dialog.windowId(), pellora::MB_OKCANCEL | pellora::MB_ICONWARNING,
                             caption.c_str(), text.c_str()) != pellora::IDOK)
        return;
    if (!GeneratePlanView(points)) {
        FocusFirstX(dialog);
        return;
    }
    if (QWidget* view = TheDefineApplication().view) view->update();
    dialog.end(1);
}

}  // namespace

long long DefinePlanViewDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            for (int i = 0; i < 12; ++i) dialog.edit(kFields[i]).setText(ScientificText(PlanViewPoints()[i]));
            return 1;
        case DialogMessage::Close:
            dialog.end(0);
            return 1;
        case DialogMessage::Command:
            if (event.id == IDC_PLAN_VIEW_GENERATE) {
                Generate(dialog);
                return 1;
            }
            if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}
