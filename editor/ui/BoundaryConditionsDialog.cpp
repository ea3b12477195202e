// The Draw Boundary Conditions tool dialog: the set of conditions the tool writes, group by group
// (hydraulic, thermal, climate with vegetation, gas). Its lists change the set at once; the values and
// modifiers are read when a pick begins. It stays open beside the view until Done.

#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing/PageSettings.h"
#include "editor/BoundaryToolPicks.h"
#include "editor/InteractionMode.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/NumberCombo.h"
#include "framework/FieldValidation.h"
#include "framework/ui/DialogFields.h"
#include "functions/FunctionKindTexts.h"
#include "mesh/BoundaryToolRules.h"
#include "model/ModelStore.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

// Keeps the controls and the tool's condition set in step. A list choice goes through Choose into
// the set, and UpdateDrawBoundaryControls then derives from the set what is locked, enabled and
// shown. Typed values take the other path: the hooks installed by Open let the picking code call
// ReadDialog, which checks the fields and copies them into the set. A notice of undo, redo or a
// changed function list makes ShowFunctionsOfModel rebuild the lists. The set and the view's
// interaction mode live outside the dialog, so Close has to reset both.
constexpr int kNotRealMessage = 1051;

// The template's number, or none when its list lacks it.
void ShowNumber(pellora::Dialog& dialog, int id, int number) {
    if (!SelectNumber(dialog, id, number)) dialog.combo(id).setCurrentIndex(0);
}

// Clearing the list loses its selection, so the chosen number is selected again afterwards, or the
// first entry when the new list lacks it.
void FillNumbers(pellora::Dialog& dialog, int id, BoundaryToolList list, int selected) {
    pellora::ComboHandle combo = dialog.combo(id);
    combo.clear();
    for (int number : BoundaryToolListNumbers(list)) combo.append(NumberEntry(number));
    ShowNumber(dialog, id, selected);
}

void ShowZero(pellora::Dialog& dialog, int id) {
    // Four decimals in a width of 11, so zero shows as 0.0000e+00 with one leading space.
    SetDlgItemFloat(dialog, id, "%11.4e", 0.0f);
}

void Enable(pellora::Dialog& dialog, std::initializer_list<int> ids, bool on) {
    for (int id : ids) dialog.control(id).setEnabled(on);
}

// A type list: locked to the one name of its function, or every type with `index` selected.
void ShowTypes(pellora::Dialog& dialog, int id, const std::vector<std::string>& entries, bool locked, int index,
               int functionList) {
    pellora::ComboHandle types = dialog.combo(id);
    types.clear();
    for (const std::string& entry : entries) types.append(entry);
    // A locked list holds a single name, so 0 is its only valid index; `index` counts within the
    // full list of types.
    types.setCurrentIndex(locked ? 0 : index);
    types.setEnabled(!locked);
    // A free type means that no function decides it, so the function list goes back to its first
    // entry.
    if (!locked) dialog.combo(functionList).setCurrentIndex(0);
}

// A list or field that is off shows its first entry or 0.
void EnableList(pellora::Dialog& dialog, int id, int label, bool on) {
    Enable(dialog, {id, label}, on);
    if (!on) dialog.combo(id).setCurrentIndex(0);
}
void EnableAction(pellora::Dialog& dialog, int id, int label, bool on) {
    Enable(dialog, {id, label}, on);
    if (!on) ShowZero(dialog, id);
}

// Works in one direction, from the set to the controls, and reads no control. It must therefore
// run after each change to the set, and the lists must already be filled.
void UpdateDrawBoundaryControls(pellora::Dialog& dialog) {
    const BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
    const BoundaryToolControls c = DeriveBoundaryToolControls(bc);
    ShowTypes(dialog, IDC_HYDRAULIC_TYPE, HydraulicTypeEntries(bc), c.hydraulicTypeLocked, c.hydraulicTypeIndex,
              IDC_HYDRAULIC_FUNCTION);
    EnableList(dialog, IDC_HYDRAULIC_FUNCTION, IDC_HYDRAULIC_FUNCTION_LABEL, c.hydraulicFunctionEnabled);
    Enable(dialog, {IDC_THERMAL_FUNCTION_LABEL, IDC_GAS_FUNCTION_LABEL}, c.hydraulicFunctionEnabled);
    EnableList(dialog, IDC_HYDRAULIC_MODIFIER, IDC_HYDRAULIC_MODIFIER_LABEL, c.hydraulicModifierEnabled);
    EnableAction(dialog, IDC_HYDRAULIC_ACTION, IDC_HYDRAULIC_ACTION_LABEL, c.hydraulicActionEnabled);
    dialog.check(IDC_EXIT_FACE_REVIEW).setEnabled(c.reviewEnabled);
    dialog.check(IDC_EXIT_FACE_REVIEW).setChecked(c.reviewTicked);

    ShowTypes(dialog, IDC_THERMAL_TYPE, ThermalTypeEntries(bc), c.thermalTypeLocked,
              static_cast<int>(bc.thermalType), IDC_THERMAL_FUNCTION);
    dialog.combo(IDC_THERMAL_FUNCTION).setEnabled(c.thermalFunctionEnabled);
    EnableList(dialog, IDC_THERMAL_MODIFIER, IDC_THERMAL_MODIFIER_LABEL, c.thermalModifierEnabled);
    EnableAction(dialog, IDC_THERMAL_ACTION, IDC_THERMAL_ACTION_LABEL, c.thermalActionEnabled);

    // The list holds the entries 0 and 1 in that order, so the stored number is also the index.
    dialog.combo(IDC_CLIMATE_DATA_SET).setCurrentIndex(bc.climateDataSet);
    Enable(dialog,
           {IDC_RD_FUNCTION, IDC_RD_FUNCTION_LABEL, IDC_PML_FUNCTION, IDC_PML_FUNCTION_LABEL, IDC_LAI_FUNCTION,
            IDC_LAI_FUNCTION_LABEL},
           c.vegetationEnabled);
    // These are selected by number, not by position: in a list of 0, 2 and 5, function 5 sits at
    // index 2.
    ShowNumber(dialog, IDC_RD_FUNCTION, bc.rdFunction);
    ShowNumber(dialog, IDC_PML_FUNCTION, bc.pmlFunction);
    ShowNumber(dialog, IDC_LAI_FUNCTION, bc.laiFunction);
    Enable(dialog, {IDC_LAI_SCALE, IDC_LAI_SCALE_LABEL, IDC_LAI_SCALE_UNIT}, c.scaleEnabled);

    ShowTypes(dialog, IDC_GAS_TYPE, GasTypeEntries(bc), c.gasTypeLocked, static_cast<int>(bc.gasType),
              IDC_GAS_FUNCTION);
    dialog.combo(IDC_GAS_FUNCTION).setEnabled(c.gasFunctionEnabled);
    EnableList(dialog, IDC_GAS_MODIFIER, IDC_GAS_MODIFIER_LABEL, c.gasModifierEnabled);
    EnableAction(dialog, IDC_GAS_ACTION, IDC_GAS_ACTION_LABEL, c.gasActionEnabled);

    ViewInteractionState& view = ViewInteraction();
    // The chosen type decides whether the tool picks sides, so the mode follows each change. An
    // idle view is left idle, so that refreshing the controls cannot start the tool.
    if (view.currentMode != InteractionMode::Idle)
        view.currentMode =
            c.pickSides ? InteractionMode::DrawFluxBoundaryConditions : InteractionMode::DrawBoundaryConditions;
}

void ShowScale(pellora::Dialog& dialog) {
    char text[32];
    // Six plain decimals, so a scale of 1 shows as 1.000000, unlike the exponent form of the
    // action fields.
    std::snprintf(text, sizeof text, "%f", ToolBoundaryTemplate().laiScale);
    dialog.edit(IDC_LAI_SCALE).setText(text);
}

// A value field is checked only while its type uses it; an unused one shows 0. The set's rules decide,
// not the widget: between a side's two corners the whole dialog is disabled.
bool ValidValueField(pellora::Dialog& dialog, int id, bool inUse) {
    // An unused field passes without being looked at, so whatever it holds cannot block a pick.
    return !inUse || ValidateDlgField(dialog, id, IsRealText, ValueCheck::AnyValue, kNotRealMessage);
}

// The values and modifiers go into the set when a pick begins. False after 1051.
bool ReadDialog(pellora::Dialog& dialog) {
    const BoundaryToolControls c = DeriveBoundaryToolControls(ToolBoundaryTemplate());
    // Every check comes before the first write, so a refused pick leaves the set as it was. The
    // first failure ends the chain, which gives one message at a time. The hydraulic value and the
    // scale are checked whatever the types are.
    if (!ValidateDlgField(dialog, IDC_HYDRAULIC_ACTION, IsRealText, ValueCheck::AnyValue, kNotRealMessage) ||
        !ValidValueField(dialog, IDC_THERMAL_ACTION, c.thermalActionEnabled) ||
        !ValidValueField(dialog, IDC_GAS_ACTION, c.gasActionEnabled) ||
        !ValidateDlgField(dialog, IDC_LAI_SCALE, IsRealText, ValueCheck::AnyValue, kNotRealMessage))
        return false;
    BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
    // Read as the check reads them, so 1.5D3 is 1500.
    auto value = [&](int id) { return static_cast<float>(GetDlgItemFloat(dialog, id)); };
    // The set stores these numbers in 8 bits, so the lists must offer nothing above 255.
    auto number = [&](int id) { return static_cast<std::uint8_t>(ComboNumber(dialog, id)); };
    bc.hydraulicValue = value(IDC_HYDRAULIC_ACTION);
    // No control supplies a concentration, so each read sets it to 0.
    bc.hydraulicConcentration = 0.0f;
    bc.hydraulicModifier = number(IDC_HYDRAULIC_MODIFIER);
    bc.thermalValue = value(IDC_THERMAL_ACTION);
    bc.thermalModifier = number(IDC_THERMAL_MODIFIER);
    bc.gasValue = value(IDC_GAS_ACTION);
    bc.gasModifier = number(IDC_GAS_MODIFIER);
    // Choose has already stored these three, but a list falls back to its first entry when it
    // lacks the set's number; reading them again makes the set agree with what is shown.
    bc.laiFunction = number(IDC_LAI_FUNCTION);
    bc.pmlFunction = number(IDC_PML_FUNCTION);
    bc.rdFunction = number(IDC_RD_FUNCTION);
    bc.laiScale = value(IDC_LAI_SCALE);
    // The tick enters the set only here; clicking the box is not a list choice and does not pass
    // through Choose.
    bc.review = dialog.check(IDC_EXIT_FACE_REVIEW).isChecked() ? 1 : 0;
    return true;
}

// The hooks are kept outside the dialog, so they hold a guarded pointer that turns null when the
// dialog is destroyed.
void InstallHooks(pellora::Dialog& dialog) {
    BoundaryToolHooks hooks;
    QPointer<pellora::Dialog> guarded(&dialog);
    // With the dialog gone this answers false, the same as a failed check.
    hooks.readDialog = [guarded] { return guarded && ReadDialog(*guarded); };
    hooks.enableDialog = [guarded](bool on) {
        if (guarded) guarded->setEnabled(on);
    };
    hooks.repaint = [](const BoundaryApplyResult&) {
        if (QWidget* view = TheDefineApplication().view) view->update();
    };
    hooks.focusDialog = [guarded] {
        if (guarded) guarded->activateWindow();
    };
    InstallBoundaryToolHooks(std::move(hooks));
}

void Open(pellora::Dialog& dialog) {
    ResetBoundaryTool();
    BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
    // Fits the set to the model before the lists are filled, so that the selections below come
    // from the adjusted set. The second argument tells whether the analysis is steady state.
    OpenBoundaryTemplate(bc, Model().analysis.analysisType == kSteadyStateAnalysis);
    SetDlgItemFloat(dialog, IDC_HYDRAULIC_ACTION, "%11.4e", bc.hydraulicValue);
    FillNumbers(dialog, IDC_HYDRAULIC_FUNCTION, BoundaryToolList::HydraulicFunction, bc.hydraulicFunction);
    FillNumbers(dialog, IDC_HYDRAULIC_MODIFIER, BoundaryToolList::Modifier, bc.hydraulicModifier);
    FillNumbers(dialog, IDC_THERMAL_FUNCTION, BoundaryToolList::ThermalFunction, bc.thermalFunction);
    FillNumbers(dialog, IDC_THERMAL_MODIFIER, BoundaryToolList::Modifier, bc.thermalModifier);
    SetDlgItemFloat(dialog, IDC_THERMAL_ACTION, "%11.4e", bc.thermalValue);
    pellora::ComboHandle dataSets = dialog.combo(IDC_CLIMATE_DATA_SET);
    // Appended without clearing, since Open runs once for each newly created dialog.
    dataSets.append(NumberEntry(0));
    dataSets.append(NumberEntry(1));
    FillNumbers(dialog, IDC_LAI_FUNCTION, BoundaryToolList::LeafAreaIndex, bc.laiFunction);
    FillNumbers(dialog, IDC_PML_FUNCTION, BoundaryToolList::PlantMoistureLimiting, bc.pmlFunction);
    FillNumbers(dialog, IDC_RD_FUNCTION, BoundaryToolList::RootDepth, bc.rdFunction);
    ShowScale(dialog);
    FillNumbers(dialog, IDC_GAS_FUNCTION, BoundaryToolList::GasFunction, bc.gasFunction);
    FillNumbers(dialog, IDC_GAS_MODIFIER, BoundaryToolList::Modifier, bc.gasModifier);
    SetDlgItemFloat(dialog, IDC_GAS_ACTION, "%11.4e", bc.gasValue);
    // Needs the lists filled above, because it selects entries in them. It may also switch the
    // view to side picking if the set calls for it.
    UpdateDrawBoundaryControls(dialog);
    dialog.combo(IDC_HYDRAULIC_TYPE).setFocus();
    // Installed last, so that a pick cannot read controls that are still being filled.
    InstallHooks(dialog);
}

// After Undo or Redo, or a change in a function list, a function the set or a list names may be gone
// or of another type: a chosen function gives its type again, the set drops what is gone, and the lists
// are made again from the model, so that no node gets a function that does not exist.
void ShowFunctionsOfModel(pellora::Dialog& dialog) {
    BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
    // The modifiers go into the set only when a pick begins: the ones shown are kept.
    bc.hydraulicModifier = static_cast<std::uint8_t>(ComboNumber(dialog, IDC_HYDRAULIC_MODIFIER));
    bc.thermalModifier = static_cast<std::uint8_t>(ComboNumber(dialog, IDC_THERMAL_MODIFIER));
    bc.gasModifier = static_cast<std::uint8_t>(ComboNumber(dialog, IDC_GAS_MODIFIER));
    // Number 0 stands for no function, so it never counts as listed, even though a list may
    // contain it.
    auto listed = [](BoundaryToolList list, int number) {
        const std::vector<int> numbers = BoundaryToolListNumbers(list);
        return number != 0 && std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    };
    // Only functions that still exist are chosen again; those that are gone are left for
    // OpenBoundaryTemplate, which therefore has to come after these three steps.
    if (listed(BoundaryToolList::HydraulicFunction, bc.hydraulicFunction))
        ChooseHydraulicFunction(bc, bc.hydraulicFunction);
    if (listed(BoundaryToolList::ThermalFunction, bc.thermalFunction))
        ChooseThermalFunction(bc, bc.thermalFunction);
    if (listed(BoundaryToolList::GasFunction, bc.gasFunction)) ChooseGasFunction(bc, bc.gasFunction);
    OpenBoundaryTemplate(bc, Model().analysis.analysisType == kSteadyStateAnalysis);  // what is gone goes
    // Refilling moves the selections. A change notice from a half-filled list would go through
    // Choose and overwrite the set that the lists are being made from.
    pellora::Dialog::Quiet quiet(&dialog);
    FillNumbers(dialog, IDC_HYDRAULIC_FUNCTION, BoundaryToolList::HydraulicFunction, bc.hydraulicFunction);
    FillNumbers(dialog, IDC_HYDRAULIC_MODIFIER, BoundaryToolList::Modifier, bc.hydraulicModifier);
    FillNumbers(dialog, IDC_THERMAL_FUNCTION, BoundaryToolList::ThermalFunction, bc.thermalFunction);
    FillNumbers(dialog, IDC_THERMAL_MODIFIER, BoundaryToolList::Modifier, bc.thermalModifier);
    FillNumbers(dialog, IDC_LAI_FUNCTION, BoundaryToolList::LeafAreaIndex, bc.laiFunction);
    FillNumbers(dialog, IDC_PML_FUNCTION, BoundaryToolList::PlantMoistureLimiting, bc.pmlFunction);
    FillNumbers(dialog, IDC_RD_FUNCTION, BoundaryToolList::RootDepth, bc.rdFunction);
    FillNumbers(dialog, IDC_GAS_FUNCTION, BoundaryToolList::GasFunction, bc.gasFunction);
    FillNumbers(dialog, IDC_GAS_MODIFIER, BoundaryToolList::Modifier, bc.gasModifier);
    // Typed values are not loaded again here: an action field that stays enabled keeps its text,
    // and one that is now off shows 0.
    UpdateDrawBoundaryControls(dialog);
}

// The notice of Undo, Redo (the command) or a function list that changed (its KeyIn command).
bool ModelRestoredOrFunctionsChanged(long long command) {
    // `kind` only receives the function kind found; the answer alone matters here.
    FunctionKind kind{};
    return command == ID_EDIT_UNDO || command == ID_EDIT_REDO ||
           FunctionKindOfCommand(static_cast<int>(command), kind);
}

// Ends the tool as well as the dialog. The hooks are removed and the set is reset before the
// dialog is disposed of, so no later pick is directed to it.
void Close(pellora::Dialog& dialog) {
    ViewInteraction().currentMode = InteractionMode::Idle;
    InstallBoundaryToolHooks({});
    ResetBoundaryTool();
    // The pointer is cleared only if it still names this dialog, so another tool's dialog is not
    // forgotten.
    if (TheDefineApplication().toolDialog == &dialog) TheDefineApplication().toolDialog = nullptr;
    dialog.dispose();
}

// A list's choice changes the set; the other notifications are not ours.
bool Choose(pellora::Dialog& dialog, int id) {
    BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
    const int index = dialog.combo(id).currentIndex();
    // The type and climate cases use the position `index`; the function cases use `number`, the
    // function's own number, which need not match its position.
    const int number = ComboNumber(dialog, id);
    switch (id) {
        case IDC_HYDRAULIC_TYPE:
            ChooseHydraulicType(bc, index);
            // The value typed for the previous type is not carried over to the new one. The scale
            // field is also shown again from the set, replacing any text that no pick has read
            // yet.
            ShowZero(dialog, IDC_HYDRAULIC_ACTION);
            ShowScale(dialog);
            return true;
        case IDC_HYDRAULIC_FUNCTION:
            ChooseHydraulicFunction(bc, number);
            return true;
        case IDC_RD_FUNCTION:
            // The three vegetation functions are stored directly, since no type depends on them;
            // the other functions go through a Choose function of their own.
            bc.rdFunction = static_cast<std::uint8_t>(number);
            return true;
        case IDC_PML_FUNCTION:
            bc.pmlFunction = static_cast<std::uint8_t>(number);
            return true;
        case IDC_LAI_FUNCTION:
            bc.laiFunction = static_cast<std::uint8_t>(number);
            return true;
        case IDC_THERMAL_TYPE:
            ChooseThermalType(bc, index);
            ShowZero(dialog, IDC_THERMAL_ACTION);
            ShowScale(dialog);
            return true;
        case IDC_THERMAL_FUNCTION:
            ChooseThermalFunction(bc, number);
            return true;
        case IDC_GAS_TYPE:
            ChooseGasType(bc, index);
            ShowZero(dialog, IDC_GAS_ACTION);
            ShowScale(dialog);
            return true;
        case IDC_GAS_FUNCTION:
            ChooseGasFunction(bc, number);
            return true;
        case IDC_CLIMATE_DATA_SET:
            ChooseClimateDataSet(bc, index);
            return true;
        // The modifier lists end up here: their choice waits in the control until a pick begins,
        // and the controls need no update.
        default:
            return false;
    }
}

}  // namespace

pellora::DialogProc DrawBoundaryConditionsDialogProc() {
    // The procedure keeps no state of its own; what must last between messages is in the tool's
    // condition set.
    return [](pellora::Dialog& dialog, const pellora::DialogEvent& event) -> long long {
        using pellora::DialogMessage;
        switch (event.message) {
            case DialogMessage::Init:
                Open(dialog);
                return 1;
            case DialogMessage::Close:
                Close(dialog);
                return 1;
            case DialogMessage::Command:
                if (event.id == pellora::IDCANCEL) {
                    Close(dialog);
                    return 1;
                }
                // The notice carries the command that caused it in lParam. It is tested before the
                // filter on SelectionChange, as is Cancel, because neither depends on the kind of
                // notification.
                if (event.id == ID_VIEW_ITEM_SWITCHED && ModelRestoredOrFunctionsChanged(event.lParam)) {
                    ShowFunctionsOfModel(dialog);
                    return 1;
                }
                if (event.notify != pellora::Notify::SelectionChange) return 0;
                if (!Choose(dialog, event.id)) return 0;
                // One choice can lock a type or turn off fields in the other groups, so all the
                // controls are derived again.
                UpdateDrawBoundaryControls(dialog);
                return 1;
            default:
                return 0;
        }
    };
}

// Works as a switch: the command given while this tool is active closes it, otherwise it opens the
// tool in place of the one in use.
void OpenBoundaryConditionsTool() {
    DefineApplication& app = TheDefineApplication();
    ViewInteractionState& view = ViewInteraction();
    const bool active = view.currentMode == InteractionMode::DrawBoundaryConditions ||
                        view.currentMode == InteractionMode::DrawFluxBoundaryConditions;
    // The mode alone is not enough: the open dialog must be this tool's own, recognised by its
    // template, before it is closed as such.
    if (active && app.toolDialog && app.toolDialog->templateId() == IDD_DRAW_BOUNDARY_CONDITIONS) {
        Close(*app.toolDialog);
        return;
    }
    // Another tool's dialog is asked to cancel, so that it can do its own cleanup.
    if (app.toolDialog) app.toolDialog->sendCommand(pellora::IDCANCEL);
    // Set after the old dialog has cancelled, since a dialog closing may set the mode to Idle, as
    // Close does here. It also comes before the new dialog is created, because
    // UpdateDrawBoundaryControls leaves an idle view alone and could not switch to side picking.
    view.currentMode = InteractionMode::DrawBoundaryConditions;
    ViewOptions& options = ThePageSettings().view;
    // Noted before both options are forced on; the view is repainted only if one of them was off.
    const bool redraw = options[ViewOption::Nodes] == 0 || options[ViewOption::BoundaryConditions] == 0;
    options[ViewOption::Nodes] = 1;
    options[ViewOption::BoundaryConditions] = 1;
    if (redraw && app.view) app.view->update();
    // Without a registered procedure no dialog is created and `toolDialog` is not assigned.
    const pellora::DialogProc* procedure = DefineDialogProcedure(IDD_DRAW_BOUNDARY_CONDITIONS);
    if (!procedure) return;
    app.toolDialog = pellora::Dialog::CreateModeless(IDD_DRAW_BOUNDARY_CONDITIONS, app.view, *procedure, 0);
}
