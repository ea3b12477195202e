// The Draw Element Properties dialog of its tool: which properties a click or box writes into the
// elements, and their values. Every choice goes into the tool's template at once, so the release
// handler reads it there; the template keeps it for the next opening.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/ElementPropertiesTool.h"
#include "editor/ui/NumberedRows.h"
#include "editor/ui/ToolDialogClose.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "mesh/KeyInMessages.h"
#include "model/ModelStore.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

std::string Entry(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    return text;
}

// Selects the entry of `value`, else the entry at `fallback`.
void SelectEntry(pellora::ComboHandle combo, int value, int fallback) {
    const int found = combo.findExact(Entry(value));
    combo.setCurrentIndex(found >= 0 ? found : fallback);
}

int SelectedNumber(pellora::ComboHandle combo) {
    return std::atoi(combo.itemText(combo.currentIndex()).c_str());
}

// Lists the numbers of the materials in use and selects `material`, the first entry when it is gone.
// False when there is no material.
bool FillMaterials(pellora::Dialog& dialog, int material) {
    pellora::ComboHandle materials = dialog.combo(IDC_ELEMENT_PROPERTIES_MATERIAL);
    materials.clear();
    for (const MaterialRecord& record : Model().materials)
        if (record.number != 0) materials.append(Entry(record.number));
    if (materials.count() == 0) return false;
    SelectEntry(materials, material, 0);
    return true;
}

bool Open(pellora::Dialog& dialog) {
    ElementPropertiesTemplate& t = ElementPropertiesSettings();
    {
        // Filling the thickness sends an edit notice; taken now, it would clear the kept ticks from
        // boxes not yet set.
        pellora::Dialog::Quiet quiet(&dialog);
        if (!FillMaterials(dialog, t.material)) {
            ShowStringMessage(dialog.windowId(), kKeyInNoMaterials);
            return false;
        }
        pellora::ComboHandle triangle = dialog.combo(IDC_ELEMENT_PROPERTIES_TRI_ORDER);
        pellora::ComboHandle quadrilateral = dialog.combo(IDC_ELEMENT_PROPERTIES_QUAD_ORDER);
        for (int order : {1, 3}) triangle.append(Entry(order));
        for (int order : {4, 9}) quadrilateral.append(Entry(order));
        SelectEntry(triangle, t.triangleOrder, 1);
        SelectEntry(quadrilateral, t.quadrilateralOrder, 0);
        dialog.edit(IDC_ELEMENT_PROPERTIES_THICKNESS).setText(ScientificText(t.thickness));
        dialog.check(IDC_ELEMENT_PROPERTIES_CHANGE_MATERIAL).setChecked(t.changeMaterial != 0);
        dialog.check(IDC_ELEMENT_PROPERTIES_CHANGE_TRI_ORDER).setChecked(t.changeTriangleOrder != 0);
        dialog.check(IDC_ELEMENT_PROPERTIES_CHANGE_QUAD_ORDER).setChecked(t.changeQuadrilateralOrder != 0);
        dialog.check(IDC_ELEMENT_PROPERTIES_CHANGE_THICKNESS).setChecked(t.changeThickness != 0);
    }
    dialog.combo(IDC_ELEMENT_PROPERTIES_MATERIAL).setFocus();
    return true;
}

// The template follows the dialog: the release handler reads it there.
void KeepChoices(pellora::Dialog& dialog) {
    ElementPropertiesTemplate& t = ElementPropertiesSettings();
    t.changeMaterial = dialog.check(IDC_ELEMENT_PROPERTIES_CHANGE_MATERIAL).isChecked();
    t.changeTriangleOrder = dialog.check(IDC_ELEMENT_PROPERTIES_CHANGE_TRI_ORDER).isChecked();
    t.changeQuadrilateralOrder = dialog.check(IDC_ELEMENT_PROPERTIES_CHANGE_QUAD_ORDER).isChecked();
    t.changeThickness = dialog.check(IDC_ELEMENT_PROPERTIES_CHANGE_THICKNESS).isChecked();
    t.material = static_cast<std::uint8_t>(SelectedNumber(dialog.combo(IDC_ELEMENT_PROPERTIES_MATERIAL)));
    t.triangleOrder =
        static_cast<std::uint8_t>(SelectedNumber(dialog.combo(IDC_ELEMENT_PROPERTIES_TRI_ORDER)));
    t.quadrilateralOrder =
        static_cast<std::uint8_t>(SelectedNumber(dialog.combo(IDC_ELEMENT_PROPERTIES_QUAD_ORDER)));
    t.thickness = static_cast<float>(GetDlgItemFloat(dialog, IDC_ELEMENT_PROPERTIES_THICKNESS));
}

// After Undo or Redo the material shown may be gone from the model: the list is made again from the
// model, so that no element gets a material that does not exist. False when no material is left.
bool ShowRestoredMaterials(pellora::Dialog& dialog) {
    const int shown = SelectedNumber(dialog.combo(IDC_ELEMENT_PROPERTIES_MATERIAL));
    pellora::Dialog::Quiet quiet(&dialog);
    return FillMaterials(dialog, shown);
}

}  // namespace

long long DefineElementPropertiesDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            if (!Open(dialog)) {
                dialog.postCommand(pellora::IDCANCEL);
                return 1;
            }
            // A kept material that is gone shows as the first one: the template takes what is shown.
            KeepChoices(dialog);
            return 1;
        case DialogMessage::Close:
            CloseDefineToolDialog(dialog);
            return 1;
        case DialogMessage::Command:
            if (event.id == pellora::IDCANCEL) {
                CloseDefineToolDialog(dialog);
                return 1;
            }
            if (event.id == ID_VIEW_ITEM_SWITCHED &&
                (event.lParam == ID_EDIT_UNDO || event.lParam == ID_EDIT_REDO) &&
                !ShowRestoredMaterials(dialog)) {
                ShowStringMessage(dialog.windowId(), kKeyInNoMaterials);
                CloseDefineToolDialog(dialog);
                return 1;
            }
            KeepChoices(dialog);
            return 1;
        default:
            return 0;
    }
}
