// The thermal and leaf area index estimate dialogs: their fields are filled from the edited function's
// estimation settings, checked by functions/EstimateDialogFields.h on OK and handed to the editor's
// estimators (functions/EditorEstimates.h), which make the estimate the editor's working points.

#include "functions/ui/EstimateDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "functions/EditorEstimates.h"
#include "functions/EstimateDialogFields.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionNumberList.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

// Ordered like GrassQuality, whose values count from 1: the button at index k stands for quality k
// + 1. Init subtracts that 1 and OK adds it back, so the order here and in the enumeration must
// agree.
constexpr int kGrassButtons[] = {IDC_GRASS_POOR, IDC_GRASS_GOOD, IDC_GRASS_EXCELLENT};

// With "%1.5g" a value shows five significant digits, so 0.123456 becomes 0.12346; snprintf cuts a
// longer text at the buffer's end.
std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The water-content function chosen in 460, 0 for none.
int SelectedSource(pellora::Dialog& dialog) {
    pellora::ComboHandle combo = dialog.combo(IDC_ESTIMATE_SOURCE);
    const int index = combo.currentIndex();
    // Each entry begins with its function number and atoi stops at the first character that is no
    // digit, so the rest of the text is ignored.
    return index < 0 ? 0 : std::atoi(combo.itemText(index).c_str());
}

// The maximum water content follows the saturated value of the chosen function.
void ShowSourceSaturation(pellora::Dialog& dialog) {
    const int number = SelectedSource(dialog);
    const FunctionTable& table = Model().Functions(FunctionKind::WaterContent);
    // Function numbers count from 1 and table rows from 0. With no choice (0) or a number past the
    // table the maximum keeps its text.
    if (number < 1 || static_cast<std::size_t>(number) > table.Count()) return;
    dialog.edit(IDC_ESTIMATE_MAXIMUM)
        .setText(Formatted("%1.5g", table[static_cast<std::size_t>(number) - 1].kindRealG));
}

// One procedure serves both thermal dialogs; `conductivity` picks the mineral field and whether
// there is a minimum field. The form is held by reference, so it has to outlive the modal run.
pellora::DialogProc ThermalDialogProc(FunctionEditorForm& form, bool conductivity) {
    return [&form, conductivity](pellora::Dialog& dialog, const pellora::DialogEvent& event) -> long long {
        using pellora::DialogMessage;
        const FunctionEstimation& e = EditorState().estimation;
        const int mineral =
            conductivity ? IDC_ESTIMATE_MINERAL_CONDUCTIVITY : IDC_ESTIMATE_MINERAL_SPECIFIC_HEAT;
        if (event.message == DialogMessage::Init) {
            // The mineral value starts as the text of the editor's second value, copied as it
            // stands, even if it has not been applied yet.
            dialog.edit(mineral).setText(form.Control(kSecondValueId).text);
            const FunctionNumberChoices choices =
                FillFunctionNumberList(Model().Functions(FunctionKind::WaterContent), e.kindByteA);
            pellora::ComboHandle combo = dialog.combo(IDC_ESTIMATE_SOURCE);
            // Stays -1 when no entry carries the remembered number; SelectedSource reports a
            // negative index as 0.
            int remembered = -1;
            for (const std::string& entry : choices.entries) {
                const int index = combo.append(entry);
                if (std::atoi(entry.c_str()) == e.kindByteA) remembered = index;
            }
            combo.setCurrentIndex(remembered);
            if (conductivity) {
                dialog.edit(IDC_ESTIMATE_MINIMUM).setText(Formatted("%1.5g", e.kindRealA));
                // The minimum is shown for information and cannot be typed into.
                dialog.control(IDC_ESTIMATE_MINIMUM).setEnabled(false);
            }
            dialog.edit(IDC_ESTIMATE_MAXIMUM).setText(Formatted("%1.5g", e.kindRealB));
            dialog.edit(IDC_ESTIMATE_POINTS).setText(std::to_string(e.kindIntA));
            // Has to follow the filling of the maximum: a chosen function's saturated value
            // replaces the remembered one, which stands when nothing is chosen.
            ShowSourceSaturation(dialog);
            dialog.control(IDC_ESTIMATE_SOURCE).setFocus();
            return 1;
        }
        if (event.message != DialogMessage::Command) return 0;
        switch (event.id) {
            case IDC_ESTIMATE_SOURCE:
                if (event.notify == pellora::Notify::SelectionChange) ShowSourceSaturation(dialog);
                return 1;
            case pellora::IDOK: {
                CQtDialogFieldHost host(dialog);
                ThermalEstimateRequest request;
                // A result of zero or more keeps the dialog open for another try; a negative one
                // means the request may be used.
                if (ReadThermalEstimateFields(host, conductivity, SelectedSource(dialog), request) >= 0)
                    return 1;
                // When the estimator returns false the dialog stays open with its fields, and the
                // user can change them or cancel.
                if (EstimateThermalInEditor(form, request)) dialog.end(1);
                return 1;
            }
            case pellora::IDCANCEL:
                dialog.end(0);
                return 1;
            default:
                return 0;
        }
    };
}

pellora::DialogProc LeafAreaIndexDialogProc(FunctionEditorForm& form) {
    return [&form](pellora::Dialog& dialog, const pellora::DialogEvent& event) -> long long {
        using pellora::DialogMessage;
        const FunctionEstimation& e = EditorState().estimation;
        if (event.message == DialogMessage::Init) {
            // A function never estimated holds its season in the estimation range (day 1 to 365).
            const bool estimated = e.kindRealC != 0.0f || e.kindRealE != 0.0f;
            // Either value being nonzero counts as estimated. With both 0 and a range of 1 to 365
            // the fields show 1 and 365; with 120 and 270 they show those. The cast below drops
            // any fraction.
            const float first = estimated ? e.kindRealC : e.kindRealA;
            const float last = estimated ? e.kindRealE : e.kindRealB;
            dialog.edit(IDC_ESTIMATE_FIRST_DAY).setText(std::to_string(static_cast<int>(first)));
            dialog.edit(IDC_ESTIMATE_LAST_DAY).setText(std::to_string(static_cast<int>(last)));
            dialog.edit(IDC_ESTIMATE_POINTS).setText(std::to_string(e.kindIntA));
            const int quality = static_cast<int>(RememberedGrassQuality());
            // The remembered quality must be 1 to 3, as it indexes the button array directly.
            dialog.checkRadioButton(IDC_GRASS_POOR, IDC_GRASS_EXCELLENT, kGrassButtons[quality - 1]);
            return 1;
        }
        if (event.message != DialogMessage::Command) return 0;
        switch (event.id) {
            case pellora::IDOK: {
                // Stands if no button is checked.
                GrassQuality quality = GrassQuality::Poor;
                for (int k = 0; k < 3; ++k)
                    if (dialog.check(kGrassButtons[k]).isChecked())
                        quality = static_cast<GrassQuality>(k + 1);
                CQtDialogFieldHost host(dialog);
                LeafAreaIndexEstimateRequest request;
                if (ReadLeafAreaIndexFields(host, quality, request) >= 0) return 1;
                // Remembered as soon as the fields pass, so the choice survives an estimate that
                // fails or a later Cancel.
                RememberedGrassQuality() = quality;
                if (EstimateLeafAreaIndexInEditor(form, request)) dialog.end(1);
                return 1;
            }
            case pellora::IDCANCEL:
                dialog.end(0);
                return 1;
            default:
                return 0;
        }
    };
}

}  // namespace

// Wider than RunEstimateDialog, which returns 0 for conductivity and water content: the editor
// sends those two to RunHydraulicEstimateDialog. A new kind has to be added here and to the
// function that runs its dialog.
bool HasEstimateDialog(FunctionKind kind) {
    return kind == FunctionKind::Conductivity || kind == FunctionKind::WaterContent ||
           kind == FunctionKind::ThermalConductivity || kind == FunctionKind::SpecificHeat ||
           kind == FunctionKind::LeafAreaIndex;
}

// Comparing the dialog's result with 1 folds each other ending into 0, so callers can test for 1.
int RunEstimateDialog(pellora::Dialog& owner, FunctionEditorForm& form) {
    const FunctionKind kind = EditorState().kind;
    switch (kind) {
        case FunctionKind::ThermalConductivity:
            return pellora::Dialog::RunModal(IDD_ESTIMATE_THERMAL_CONDUCTIVITY, &owner,
                                             ThermalDialogProc(form, true)) == 1;
        case FunctionKind::SpecificHeat:
            return pellora::Dialog::RunModal(IDD_ESTIMATE_SPECIFIC_HEAT, &owner,
                                             ThermalDialogProc(form, false)) == 1;
        case FunctionKind::LeafAreaIndex:
            // Tested before the dialog opens, so the user is not asked for days that could not be
            // used.
            if (Model().climate.days.Count() == 0) {
                ShowStringMessage(owner.windowId(), kClimateNeededMessage);
                return 0;
            }
            return pellora::Dialog::RunModal(IDD_ESTIMATE_LEAF_AREA_INDEX, &owner,
                                             LeafAreaIndexDialogProc(form)) == 1;
        default:
            return 0;
    }
}
