// The KeyIn Material Properties dialog: the materials as rows of a list (number, functions, conductivity
// anisotropy, gas decay and a colour swatch), edited in the row of fields below the list. The rows live
// in a MaterialEditList until OK rewrites the whole material table as one undo step.

#include <QListWidget>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "editor/ui/DefineApplication.h"
#include "editor/ui/ListSwatchDelegate.h"
#include "editor/ui/NumberCombo.h"
#include "framework/FieldValidation.h"
#include "framework/ui/ColourPicker.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/WindowPlacement.h"
#include "functions/MaterialEditList.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kNotIntegerMessage = 1055;
constexpr int kNotRealMessage = 1051;
constexpr int kNotPositiveRealMessage = 1052;     // the solver refuses a conductivity ratio of 0 or less
constexpr int kNotNonNegativeRealMessage = 1053;  // a gas decay time below 0 has no meaning
constexpr pellora::ColourRef kEmptyMaterialGrey = pellora::PaletteRgb(242, 242, 242);
const std::vector<int> kRowTabStops = {25, 58, 91, 152, 214, 247, 280, 342, 372};
// Both limits repeat the last two entries of kRowTabStops; changing them in one place only would
// draw the swatch beside its column.
constexpr int kSwatchLeft = 342;  // dialog units: the Color column
constexpr int kSwatchRight = 372;

// Runs parallel to kComboKinds and to `numbers` in ShowSelectedRow: index 2 is thermal
// conductivity in all three. Reordering one alone would put another kind's functions in a combo.
const int kFunctionCombos[] = {IDC_MATERIAL_CONDUCTIVITY, IDC_MATERIAL_WATER_CONTENT,
                               IDC_MATERIAL_THERMAL_CONDUCTIVITY, IDC_MATERIAL_SPECIFIC_HEAT};
const FunctionKind kComboKinds[] = {FunctionKind::Conductivity, FunctionKind::WaterContent,
                                    FunctionKind::ThermalConductivity, FunctionKind::SpecificHeat};

// What the dialog keeps between events. Edits stay in `list`, so ending the dialog without Commit
// leaves the model's materials as they were.
struct MaterialsState {
    MaterialEditList list;
    // The colour that the next StoreRow gives to its row.
    pellora::ColourRef current = 0;
    // Set once the user chooses a different colour; storing, deleting or showing a row clears it.
    bool picked = false;
    // The number `current` was last matched to, so that leaving the field unchanged does not look
    // the colour up again.
    int numberOnFocus = 0;
};

// Empty or non-numeric text gives 0, so StoreRow validates the field before it builds a row from
// this.
int TypedNumber(pellora::Dialog& dialog) {
    return std::atoi(dialog.edit(IDC_MATERIAL_NUMBER).text().c_str());
}

// Shows the grey of an empty material while the conductivity combo stands at 0, whatever `current`
// holds; the list's swatches follow the same rule.
void ShowSwatch(pellora::Dialog& dialog, const MaterialsState& state) {
    const pellora::ColourRef fill =
        ComboNumber(dialog, IDC_MATERIAL_CONDUCTIVITY) != 0 ? state.current : kEmptyMaterialGrey;
    if (QWidget* swatch = dialog.item(IDC_MATERIAL_SWATCH))
        swatch->setStyleSheet(QString("background-color: %1; border: 1px solid black;").arg(QtColour(fill).name()));
}

// Must run after the conductivity combo has its new value, because both the button and the swatch
// read it.
void FollowConductivity(pellora::Dialog& dialog, const MaterialsState& state) {
    dialog.button(IDC_MATERIAL_SET_COLOUR).setEnabled(ComboNumber(dialog, IDC_MATERIAL_CONDUCTIVITY) != 0);
    ShowSwatch(dialog, state);
}

// Rebuilds the list in the order of state.list.Rows(), so that an index selected on screen is also
// an index into Rows(). ShowSelectedRow and DeleteRows depend on that. A negative `selected`
// leaves no row selected.
void ShowRows(pellora::Dialog& dialog, const MaterialsState& state, int selected) {
    pellora::ListHandle list = dialog.list(IDC_MATERIAL_LIST);
    list.setRedraw(false);
    list.clear();
    for (const std::string& row : state.list.Rows()) list.insert(-1, row);
    list.setSelected(-1, false);
    if (selected >= 0) list.setSelected(selected, true);
    list.setRedraw(true);
}

void FocusNumber(pellora::Dialog& dialog) {
    pellora::EditHandle number = dialog.edit(IDC_MATERIAL_NUMBER);
    number.setFocus();
    number.selectAll();
}

// A changed number shows that material's colour, or its default unless the user picked one.
void NumberLeft(pellora::Dialog& dialog, MaterialsState& state) {
    const int number = TypedNumber(dialog);
    // With 3 remembered and 3 still typed, a colour picked in between stays; typing 5 goes on to
    // the lookup.
    if (number == state.numberOnFocus) return;
    state.numberOnFocus = number;
    state.current = state.list.ColourForNumber(number, state.picked, state.current);
    ShowSwatch(dialog, state);
}

void ShowSelectedRow(pellora::Dialog& dialog, MaterialsState& state) {
    const std::vector<int> selected = dialog.list(IDC_MATERIAL_LIST).selectedIndices();
    // Copy stays available with no row selected, for typing a new material, and with one; several
    // selected rows switch it off.
    dialog.button(IDC_MATERIAL_COPY).setEnabled(selected.size() <= 1);
    if (selected.size() != 1) return;
    MaterialRow row{};
    // The fields are filled from the row's text, not from a stored record, so they carry the
    // precision the list shows.
    if (!ParseMaterialRow(state.list.Rows()[static_cast<std::size_t>(selected.front())], &row)) return;
    char text[32];
    dialog.edit(IDC_MATERIAL_NUMBER).setText(std::to_string(row.number));
    const int numbers[] = {row.conductivityFunction, row.waterContentFunction, row.thermalConductivityFunction,
                           row.specificHeatFunction};
    for (int k = 0; k < 4; ++k)
        if (!SelectNumber(dialog, kFunctionCombos[k], numbers[k])) break;  // the later combos keep theirs
    const std::pair<int, double> reals[] = {
        {IDC_MATERIAL_K_RATIO, row.kRatio}, {IDC_MATERIAL_K_DIRECTION, row.kDirection}, {IDC_MATERIAL_GAS_DECAY, row.gasDecay}};
    for (const auto& [id, value] : reals) {
        std::snprintf(text, sizeof text, "%11.4e", value);
        dialog.edit(id).setText(text);
    }
    // Remembering the loaded number keeps NumberLeft from taking it for a newly typed one. The
    // colour now comes from the row, so an earlier pick no longer counts.
    state.numberOnFocus = row.number;
    state.current = state.list.ColourOf(row.number);
    state.picked = false;
    FollowConductivity(dialog, state);
}

// Copies the fields into the list. The checks stop at the first field that fails, and nothing is
// stored before all four have passed.
void StoreRow(pellora::Dialog& dialog, MaterialsState& state) {
    // Catches a new number whose field has not yet reported losing the focus; the row would
    // otherwise be stored with the former number's colour. If that was already handled, this call
    // returns at once.
    NumberLeft(dialog, state);
    if (!ValidateDlgField(dialog, IDC_MATERIAL_NUMBER, IsIntegerText, ValueCheck::Positive,
                          kNotIntegerMessage) ||
        !ValidateDlgField(dialog, IDC_MATERIAL_K_RATIO, IsRealText, ValueCheck::Positive,
                          kNotPositiveRealMessage) ||
        !ValidateDlgField(dialog, IDC_MATERIAL_K_DIRECTION, IsRealText, ValueCheck::AnyValue,
                          kNotRealMessage) ||
        !ValidateDlgField(dialog, IDC_MATERIAL_GAS_DECAY, IsRealText, ValueCheck::NonNegative,
                          kNotNonNegativeRealMessage))
        return;
    MaterialRow row{};
    row.number = TypedNumber(dialog);
    row.conductivityFunction = ComboNumber(dialog, IDC_MATERIAL_CONDUCTIVITY);
    row.waterContentFunction = ComboNumber(dialog, IDC_MATERIAL_WATER_CONTENT);
    row.thermalConductivityFunction = ComboNumber(dialog, IDC_MATERIAL_THERMAL_CONDUCTIVITY);
    row.specificHeatFunction = ComboNumber(dialog, IDC_MATERIAL_SPECIFIC_HEAT);
    row.kRatio = GetDlgItemFloat(dialog, IDC_MATERIAL_K_RATIO);
    row.kDirection = GetDlgItemFloat(dialog, IDC_MATERIAL_K_DIRECTION);
    row.gasDecay = GetDlgItemFloat(dialog, IDC_MATERIAL_GAS_DECAY);
    const int index = state.list.Store(dialog.windowId(), row, state.current, Model().analysis.analysisType);
    // A negative index means the row was refused. The focus then goes to the likely cause: the
    // number field if the number is above kMaxMaterialNumber, otherwise the first combo standing
    // at 0. With combos at 2, 0, 5, 0 that is the water content.
    if (index < 0) {
        const bool incomplete = row.number > 0 && row.number <= kMaxMaterialNumber;
        if (!incomplete) return FocusNumber(dialog);
        for (int id : kFunctionCombos)
            if (ComboNumber(dialog, id) == 0) return dialog.combo(id).setFocus();
        return;
    }
    // The pick belonged to the row just stored; left set, it would still be passed on when the
    // next number is typed.
    state.picked = false;
    ShowRows(dialog, state, index);
    FocusNumber(dialog);
}

void DeleteRows(pellora::Dialog& dialog, MaterialsState& state) {
    // The selected indices must be read and used before ShowRows clears the list they refer to.
    state.list.Delete(dialog.windowId(), dialog.list(IDC_MATERIAL_LIST).selectedIndices());
    ShowRows(dialog, state, -1);
    // Selecting several rows had switched Copy off; the rebuilt list has no selection, so it comes
    // back on.
    dialog.button(IDC_MATERIAL_COPY).setEnabled(true);
    state.picked = false;
}

void SetColour(pellora::Dialog& dialog, MaterialsState& state) {
    const pellora::ColourRef chosen = PickColor(state.current, &dialog);
    // Getting the same colour back is not a pick and leaves `picked` as it was.
    if (chosen != state.current) {
        state.current = chosen;
        state.picked = true;
    }
    ShowSwatch(dialog, state);
}

void Open(pellora::Dialog& dialog, MaterialsState& state) {
    CenterWindowOnView(&dialog, TheDefineApplication().view);
    state.list.Load(Model().materials);
    state.current = DefaultMaterialColour(1);
    pellora::ListHandle list = dialog.list(IDC_MATERIAL_LIST);
    list.setTabStops(kRowTabStops);
    // The Color column: the material's colour while it has a conductivity function, else light grey.
    const QRect columns = dialog.mapDialogRect(kSwatchLeft, 0, kSwatchRight - kSwatchLeft, 0);
    // The callback keeps a reference to `state`, so the state must stay at the same address for as
    // long as the list can paint. In return, each paint reads the colours as edited so far.
    ShowListSwatches(qobject_cast<QListWidget*>(dialog.item(IDC_MATERIAL_LIST)), columns.left(),
                     columns.left() + columns.width(),
                     [&state](const std::string& text) -> std::optional<pellora::ColourRef> {
                         MaterialRow row{};
                         if (!ParseMaterialRow(text, &row)) return std::nullopt;
                         return row.conductivityFunction != 0 ? state.list.ColourOf(row.number)
                                                              : kEmptyMaterialGrey;
                     });
    ShowRows(dialog, state, -1);
    for (int k = 0; k < 4; ++k) {
        pellora::ComboHandle combo = dialog.combo(kFunctionCombos[k]);
        // 0 stands for no function and goes in first, so that index 0 selects it below. The loop
        // skips curves numbered 0, which would repeat the entry.
        combo.append(NumberEntry(0));
        for (const FunctionCurve& f : Model().Functions(kComboKinds[k]))
            if (f.number != 0) combo.append(NumberEntry(f.number));
        combo.setCurrentIndex(0);
    }
    dialog.edit(IDC_MATERIAL_K_RATIO).setText("1");
    SetDlgItemFloat(dialog, IDC_MATERIAL_K_DIRECTION, "%11.4e", 0.0f);
    // All combos stand at 0 by now, so the dialog opens with Set Colour off and a grey swatch.
    FollowConductivity(dialog, state);
    FocusNumber(dialog);
    state.picked = false;
}

// Writes the edited list to the model. A refusal returns before the modified mark and the undo
// step, and the caller then keeps the dialog open.
bool Commit(pellora::Dialog& dialog, MaterialsState& state) {
    if (!state.list.Commit(dialog.windowId(), Model().materials)) return false;
    Model().modified = 1;
    if (QWidget* view = TheDefineApplication().view) view->update();
    TheUndoRedo().Commit(0);
    return true;
}

}  // namespace

pellora::DialogProc KeyInMaterialPropertiesDialogProc() {
    return pellora::StatefulDialogProc<MaterialsState>(
        {}, [](pellora::Dialog& dialog, const pellora::DialogEvent& event, MaterialsState& state) -> long long {
            using pellora::DialogMessage;
            using pellora::Notify;
            switch (event.message) {
                case DialogMessage::Init:
                    Open(dialog, state);
                    return 1;
                case DialogMessage::Close:
                    dialog.end(0);
                    return 1;
                case DialogMessage::Command:
                    switch (event.id) {
                        case IDC_MATERIAL_LIST:
                            if (event.notify == Notify::SelectionChange) ShowSelectedRow(dialog, state);
                            return 1;
                        case IDC_MATERIAL_NUMBER:
                            // Takes the number as it stands on entry; KillFocus compares against
                            // it through NumberLeft.
                            if (event.notify == Notify::SetFocus) state.numberOnFocus = TypedNumber(dialog);
                            if (event.notify == Notify::KillFocus) NumberLeft(dialog, state);
                            return 1;
                        case IDC_MATERIAL_CONDUCTIVITY:
                            if (event.notify == Notify::SelectionChange) FollowConductivity(dialog, state);
                            return 1;
                        case IDC_MATERIAL_SET_COLOUR:
                            SetColour(dialog, state);
                            return 1;
                        case IDC_MATERIAL_COPY:
                            StoreRow(dialog, state);
                            return 1;
                        case IDC_MATERIAL_DELETE:
                            DeleteRows(dialog, state);
                            return 1;
                        case pellora::IDOK:
                            if (Commit(dialog, state)) dialog.end(1);
                            return 1;
                        case pellora::IDCANCEL:
                            // Cancel and Close end with 0 and skip Commit, so the edited rows are
                            // dropped with the state.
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
