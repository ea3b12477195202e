// The Draw Cover Layers dialog: the layers of a cover as rows (layer, material, Y-divisions and the
// thickness at the two ends of the surface), edited in the fields below the list and built on Apply
// or OK. The dialog keeps a snapshot of the model taken when it opens: Cancel, and a generation that
// fails, put the model back as it was then.

#include <QListWidget>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/CoverLayerPicks.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/ListSwatchDelegate.h"
#include "framework/ListItemSearch.h"
#include "framework/MessageBox.h"
#include "framework/RealValue.h"
#include "framework/ui/DialogFields.h"
#include "mesh/CoverLayerRows.h"
#include "mesh/CoverLayers.h"
#include "model/ModelSnapshot.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kNotEnoughMemory = 1869;
// Where the row's columns start, in dialog units: layer, material, (swatch), Y-div, Depth_L, Depth_R.
const std::vector<int> kRowTabStops = {26, 45, 60, 91, 126};

// In dialog units, and equal to the second tab stop above, the one kept free for the swatch; move
// both together.
constexpr int kSwatchColumn = 45;
constexpr pellora::ColourRef kNoMaterialGrey = pellora::PaletteRgb(242, 242, 242);

// The colour of a material that carries flow; light grey for an empty material or a number not in use.
pellora::ColourRef CoverMaterialColour(int number) {
    // Material numbers count from 1 and the table from 0, so material 3 is materials[2]. The range
    // test has to come before the subtraction and the lookup.
    const MaterialTable& materials = Model().materials;
    if (number < 1 || static_cast<std::size_t>(number) > materials.Count()) return kNoMaterialGrey;
    const MaterialRecord& material = materials[static_cast<std::size_t>(number - 1)];
    return material.number != 0 && material.conductivityFunction != 0 ? material.colour : kNoMaterialGrey;
}

// Holds the one snapshot taken in Open. Each restore goes back to it, however many times Apply has
// run since.
struct CoverLayersState {
    std::unique_ptr<CVorn1Snapshot> snapshot;
};

const CoverLayerFieldIds kFields{IDC_COVER_LAYER, IDC_COVER_Y_DIVISIONS, IDC_COVER_DEPTH_LEFT,
                                 IDC_COVER_DEPTH_RIGHT};

// Right-justified in three places, so 7 becomes two blanks and "7". The combo is filled and
// searched with this same text; the exact match in ShowCoverLayerRow depends on both using this
// function.
std::string MaterialEntry(int material) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", material);
    return text;
}

void ShowCoverLayerRow(pellora::Dialog& dialog, const CoverLayer& row) {
    dialog.edit(IDC_COVER_LAYER).setText(std::to_string(row.layer));
    pellora::ComboHandle materials = dialog.combo(IDC_COVER_MATERIAL);
    materials.setCurrentIndex(materials.findExact(MaterialEntry(row.material)));
    dialog.edit(IDC_COVER_Y_DIVISIONS).setText(std::to_string(row.yDivisions));
    dialog.edit(IDC_COVER_DEPTH_LEFT).setText(FormatRealValue(RealValue(row.depthLeft), 5));
    dialog.edit(IDC_COVER_DEPTH_RIGHT).setText(FormatRealValue(RealValue(row.depthRight), 5));
}

// Lists the row in place of the one with its layer number, selects it and returns to the layer field.
void ListCoverLayerRow(pellora::Dialog& dialog, const CoverLayer& row) {
    pellora::ListHandle list = dialog.list(IDC_COVER_LIST);
    // A layer number already listed is replaced, not doubled: adding layer 2 again removes the old
    // row for 2 before the new one goes in.
    const int existing = FindListItemByNumber(list.items(), row.layer);
    if (existing >= 0) list.remove(existing);
    const int index = list.append(FormatCoverLayerRow(row));
    // Clears the old selection first, so that the new row ends up as the only one selected.
    list.setSelected(-1, false);
    list.setSelected(index, true);
    pellora::EditHandle layer = dialog.edit(IDC_COVER_LAYER);
    layer.setFocus();
    layer.selectAll();
}

void AddCoverLayerRow(pellora::Dialog& dialog) {
    CQtDialogFieldHost host(dialog);
    int adjusted = 0;
    // A failed check lists nothing. If it also gives a positive adjusted count, that count is put
    // in the Y-divisions field, and the user has to add the row again to accept it.
    if (!CheckCoverLayerRow(host, kFields, adjusted)) {
        if (adjusted > 0) dialog.edit(IDC_COVER_Y_DIVISIONS).setText(std::to_string(adjusted));
        return;
    }
    CoverLayer row;
    row.layer = std::atoi(dialog.edit(IDC_COVER_LAYER).text().c_str());
    // atoi skips the leading blanks that MaterialEntry puts in front of short numbers.
    row.material = std::atoi(
        dialog.combo(IDC_COVER_MATERIAL).itemText(dialog.combo(IDC_COVER_MATERIAL).currentIndex()).c_str());
    row.yDivisions = std::atoi(dialog.edit(IDC_COVER_Y_DIVISIONS).text().c_str());
    row.depthLeft = GetDlgItemFloat(dialog, IDC_COVER_DEPTH_LEFT);
    row.depthRight = GetDlgItemFloat(dialog, IDC_COVER_DEPTH_RIGHT);
    ListCoverLayerRow(dialog, row);
}

void ShowSelectedRow(pellora::Dialog& dialog) {
    pellora::ListHandle list = dialog.list(IDC_COVER_LIST);
    const std::vector<int> selected = list.selectedIndices();
    if (selected.empty()) return;
    // The fields can show only one row, so with several rows selected the button is disabled and
    // the fields keep their contents.
    dialog.button(IDC_COVER_COPY).setEnabled(selected.size() == 1);
    CoverLayer row;
    if (selected.size() == 1 && ReadCoverLayerRow(list.itemText(selected.front()), row))
        ShowCoverLayerRow(dialog, row);
}

void DeleteSelectedRows(pellora::Dialog& dialog) {
    pellora::ListHandle list = dialog.list(IDC_COVER_LIST);
    const std::vector<int> selected = list.selectedIndices();
    // Runs from the last selected row to the first, as each removal moves the later rows up. With
    // rows 1 and 3 selected, removing 1 first would turn row 3 into row 2, and the next removal
    // would hit the wrong row.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) list.remove(*it);
    // A multiple selection may have disabled the button, and those rows are now gone.
    dialog.button(IDC_COVER_COPY).setEnabled(true);
}

// Builds the cover of the listed rows; a failure puts the model back as it was when the dialog opened.
bool Generate(pellora::Dialog& dialog, CoverLayersState& state) {
    // Builds from the listed rows only; values typed in the fields but not yet added to the list
    // don't count.
    const int built = GenerateCoverLayers(dialog.list(IDC_COVER_LIST).items());
    // The snapshot dates from the opening of the dialog, so a failure also undoes covers built by
    // earlier successful Applies.
    if (!built) state.snapshot->Restore();
    ShowCoverLayerPicks();
    return built != 0;
}

// OK and Cancel both end with 1; the result 0 is kept for a dialog that could not open.
void Close(pellora::Dialog& dialog) {
    ClearCoverLayerPicks();
    dialog.end(1);
}

bool Open(pellora::Dialog& dialog, CoverLayersState& state) {
    state.snapshot = std::make_unique<CVorn1Snapshot>();
    // Without a snapshot there would be nothing to go back to on Cancel, so the dialog does not
    // open.
    if (!state.snapshot->Take()) {
        ShowStringMessage(dialog.windowId(), kNotEnoughMemory);
        return false;
    }
    dialog.list(IDC_COVER_LIST).setTabStops(kRowTabStops);
    // A square of the material's colour in the column after its number.
    const int swatchLeft = dialog.mapDialogRect(kSwatchColumn, 0, 0, 0).left();
    ShowListSwatches(qobject_cast<QListWidget*>(dialog.item(IDC_COVER_LIST)), swatchLeft, swatchLeft,
                     [](const std::string& text) -> std::optional<pellora::ColourRef> {
                         // The colour is found from the row's own text, so rows need no extra
                         // data; a text that can't be read as a row gets no swatch.
                         CoverLayer row;
                         if (!ReadCoverLayerRow(text, row)) return std::nullopt;
                         return CoverMaterialColour(row.material);
                     });
    pellora::ComboHandle materials = dialog.combo(IDC_COVER_MATERIAL);
    // Stays 0 when no material is in use; otherwise it is the first one listed and becomes the
    // default below.
    int firstMaterial = 0;
    for (const MaterialRecord& material : Model().materials) {
        if (material.number == 0) continue;
        if (firstMaterial == 0) firstMaterial = material.number;
        materials.append(MaterialEntry(material.number));
    }
    // Comes after the combo is filled, because showing a row looks its material up there. The
    // starting values are layer 1, two Y-divisions and a thickness of 1.0 at both ends.
    ShowCoverLayerRow(dialog, CoverLayer{1, firstMaterial, 2, 1.0, 1.0});
    std::vector<CoverLayer> rows;
    if (LoadCoverLayerRows(rows))
        for (const CoverLayer& row : rows) dialog.list(IDC_COVER_LIST).append(FormatCoverLayerRow(row));
    return true;
}

}  // namespace

// Adding and deleting rows changes only the list. The model changes on Apply and OK, and is put
// back on Cancel or when the window is closed.
pellora::DialogProc DefineCoverLayersDialogProc() {
    return pellora::StatefulDialogProc<CoverLayersState>(
        {},
        [](pellora::Dialog& dialog, const pellora::DialogEvent& event, CoverLayersState& state) -> long long {
            using pellora::DialogMessage;
            switch (event.message) {
                case DialogMessage::Init:
                    if (!Open(dialog, state)) dialog.end(0);
                    return 1;
                case DialogMessage::Close:
                    state.snapshot->Restore();
                    Close(dialog);
                    return 1;
                case DialogMessage::Command:
                    switch (event.id) {
                        case IDC_COVER_LIST:
                            if (event.notify == pellora::Notify::SelectionChange) ShowSelectedRow(dialog);
                            return 1;
                        case IDC_COVER_COPY:
                            AddCoverLayerRow(dialog);
                            return 1;
                        case IDC_COVER_DELETE:
                            DeleteSelectedRows(dialog);
                            return 1;
                        case IDC_COVER_APPLY:
                            // The dialog stays open whether or not the cover was built, and
                            // nothing is committed to undo, so Cancel can still take the cover
                            // back.
                            Generate(dialog, state);
                            return 1;
                        case pellora::IDOK:
                            // OK builds again even right after Apply, so rows changed since then
                            // are included. Only a successful build is committed and closes the
                            // dialog; after a failure it stays open with its rows.
                            if (Generate(dialog, state)) {
                                TheUndoRedo().Commit(0);
                                Close(dialog);
                            }
                            return 1;
                        case pellora::IDCANCEL:
                            state.snapshot->Restore();
                            Close(dialog);
                            return 1;
                        default:
                            return 0;
                    }
                default:
                    return 0;
            }
        });
}
