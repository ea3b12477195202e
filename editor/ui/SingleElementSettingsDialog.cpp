// The Single Element Settings dialog of the Draw Elements tool: the material, integration order,
// thickness and mid-side nodes that every single element drawn from now on takes. Opening it starts
// the element being drawn anew.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/DrawElementsForm.h"
#include "editor/DrawElementsTool.h"
#include "editor/ui/NumberedRows.h"
#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "mesh/KeyInMessages.h"
#include "model/ModelStore.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kPositiveRealMessage = 1052;  // "Data value must be a valid floating point number > 0."

// Indexed by side, in step with midSide: entry 0 is the box of node 5 and entry 3 that of node 8.
// Open and Accept both rely on this order.
const int kMidSideBoxes[4] = {IDC_SINGLE_MIDSIDE_5, IDC_SINGLE_MIDSIDE_6, IDC_SINGLE_MIDSIDE_7,
                              IDC_SINGLE_MIDSIDE_8};

// Matches the item text exactly. A number that is not in the list leaves the selection as it was,
// so a caller sets its fallback first.
void Select(pellora::ComboHandle combo, int number) {
    const int found = combo.findExact(std::to_string(number));
    if (found >= 0) combo.setCurrentIndex(found);
}

// Gives 0 when nothing is selected. The items are plain decimal numbers put there by Open, so atoi
// gives the same number back.
int SelectedNumber(pellora::ComboHandle combo) {
    return combo.currentIndex() < 0 ? 0 : std::atoi(combo.itemText(combo.currentIndex()).c_str());
}

// False when there is no material to choose (after the message).
bool Open(pellora::Dialog& d) {
    // The restart comes before the check for materials, so it happens even when the dialog closes
    // at once for lack of any.
    DrawElementsToolState& tool = TheDrawElementsTool();
    tool.cornerIndex = 1;
    for (std::int32_t& n : tool.nodeSlots) n = 0;
    const bool triangle = tool.singleShape == ElementShape::Triangular;
    for (int s = 0; s < 4; ++s) d.check(kMidSideBoxes[s]).setChecked(tool.single.midSide[s] != 0);
    // Comes after the loop, which may have checked the box of node 8 from an earlier four-sided
    // element. Accept reads this box although it is disabled, so clearing it is what stores 0 for
    // the fourth side.
    if (triangle) {
        d.check(IDC_SINGLE_MIDSIDE_8).setChecked(false);
        d.check(IDC_SINGLE_MIDSIDE_8).setEnabled(false);
    }
    d.edit(IDC_SINGLE_THICKNESS).setText(ScientificText(tool.single.thickness));
    pellora::ComboHandle materials = d.combo(IDC_SINGLE_MATERIAL);
    for (const MaterialRecord& m : Model().materials)
        if (m.number != 0) materials.append(std::to_string(m.number));
    if (materials.count() == 0) {
        ShowStringMessage(d.windowId(), kKeyInNoMaterials);
        return false;
    }
    // The first material stands when the kept one is no longer in the list.
    materials.setCurrentIndex(0);
    Select(materials, tool.single.material);
    pellora::ComboHandle orders = d.combo(IDC_SINGLE_ORDER);
    for (int order : SingleElementOrders(tool.singleShape)) orders.append(std::to_string(order));
    // Two selections in order of preference: the shape's default order, then the kept order if
    // this shape offers it. Swapped, the default would override the kept choice.
    Select(orders, DefaultSingleElementOrder(tool.singleShape));
    Select(orders, tool.single.integrationOrder);
    materials.setFocus();
    return true;
}

void Accept(pellora::Dialog& d) {
    // The thickness is checked before anything is written, so a refused value leaves all the
    // settings unchanged and the dialog open.
    if (!ValidateDlgField(d, IDC_SINGLE_THICKNESS, IsRealText, ValueCheck::Positive, kPositiveRealMessage))
        return;
    SingleElementSettings& s = TheDrawElementsTool().single;
    for (int side = 0; side < 4; ++side) s.midSide[side] = d.check(kMidSideBoxes[side]).isChecked() ? 1 : 0;
    s.thickness = static_cast<float>(GetDlgItemFloat(d, IDC_SINGLE_THICKNESS));
    s.material = static_cast<std::uint8_t>(SelectedNumber(d.combo(IDC_SINGLE_MATERIAL)));
    s.integrationOrder = static_cast<std::uint8_t>(SelectedNumber(d.combo(IDC_SINGLE_ORDER)));
    d.end(pellora::IDOK);
}

}  // namespace

pellora::DialogProc DefineSingleElementSettingsDialogProc() {
    return [](pellora::Dialog& d, const pellora::DialogEvent& event) -> long long {
        using pellora::DialogMessage;
        switch (event.message) {
            case DialogMessage::Init:
                // Cancel is posted, not carried out here, so that the dialog finishes its
                // initialisation before it closes.
                if (!Open(d)) d.postCommand(pellora::IDCANCEL);
                return 1;
            case DialogMessage::Command:
                if (event.id == pellora::IDOK) {
                    Accept(d);
                    return 1;
                }
                return 0;  // Cancel ends the dialog; the boxes keep their own state until OK
            default:
                return 0;
        }
    };
}
