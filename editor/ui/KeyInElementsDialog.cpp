// The KeyIn Elements dialog: every element as a row of its number, eight nodes, material, integration
// order, thickness and infinity directions, typed or changed in the fields below the list. It edits a
// private copy of the element table; OK puts the copy in place (with the pole, the sides and their
// conditions brought into step), Cancel forgets it.

#include <cstdio>
#include <string>

#include "editor/ui/KeyInDialog.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "mesh/ElementKeyIn.h"
#include "mesh/KeyInMessages.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kPositiveIntegerMessage = 1055;     // "Data value must be an integer > 0."
constexpr int kNonNegativeIntegerMessage = 1056;  // "Data value must be an integer >= 0."
constexpr int kPositiveRealMessage = 1052;        // "Data value must be a valid floating point number > 0."
constexpr int kDirectionTexts = 420;              // "(none)", "Positive", "Negative"
const int kNodeFields[kElementNodeSlots] = {
    IDC_KEYIN_ELEMENT_NODE1, IDC_KEYIN_ELEMENT_NODE2, IDC_KEYIN_ELEMENT_NODE3, IDC_KEYIN_ELEMENT_NODE4,
    IDC_KEYIN_ELEMENT_NODE5, IDC_KEYIN_ELEMENT_NODE6, IDC_KEYIN_ELEMENT_NODE7, IDC_KEYIN_ELEMENT_NODE8};
// Where the columns after the number start, in dialog units: nodes 1-8, material, order, thickness,
// x-infinity, y-infinity.
const std::vector<int> kRowTabStops = {38, 64, 90, 116, 142, 168, 194, 220, 250, 278, 298, 352, 386};

const ElementTable& Elements() {
    return Model().elements;
}

int DirectionIndex(InfinityDirection d) {
    return d == InfinityDirection::Positive ? 1 : d == InfinityDirection::Negative ? 2 : 0;
}

InfinityDirection DirectionOfIndex(int index) {
    return index == 1   ? InfinityDirection::Positive
           : index == 2 ? InfinityDirection::Negative
                        : InfinityDirection::None;
}

std::string ElementRow(const DefineElement& e) {
    char number[16];
    std::snprintf(number, sizeof number, "%5d", e.number);
    std::string row = number;
    for (std::int32_t node : e.nodes) row += "\t" + std::to_string(node);
    row += "\t" + std::to_string(e.material) + "\t" + std::to_string(e.integrationOrder) + "\t" +
           ScientificText(e.thickness);
    row += "\t" + LoadProgramString(kDirectionTexts + DirectionIndex(e.xInfinity));
    row += "\t" + LoadProgramString(kDirectionTexts + DirectionIndex(e.yInfinity));
    return row;
}

// The order list holds the pair of the element's shape, refilled only when it holds the other pair.
void SetIntegrationOrderList(pellora::Dialog& dialog, bool quadrilateral) {
    pellora::ComboHandle orders = dialog.combo(IDC_KEYIN_ELEMENT_ORDER);
    const IntegrationOrderChoices choices = IntegrationOrdersFor(quadrilateral);
    if (orders.count() == 2 && orders.itemText(0) == std::to_string(choices.first)) return;
    orders.clear();
    orders.append(std::to_string(choices.first));
    orders.append(std::to_string(choices.second));
    orders.setCurrentIndex(orders.findExact(std::to_string(choices.preferred)));
}

// Node 8 takes a number only for a quadrilateral (node 4 given).
void FollowNodeFour(pellora::Dialog& dialog) {
    const bool quadrilateral = FieldInteger(dialog, IDC_KEYIN_ELEMENT_NODE4) != 0;
    pellora::EditHandle eighth = dialog.edit(IDC_KEYIN_ELEMENT_NODE8);
    eighth.setEnabled(quadrilateral);
    if (!quadrilateral) eighth.setText("");
    SetIntegrationOrderList(dialog, quadrilateral);
}

bool Open(pellora::Dialog& dialog) {
    pellora::ComboHandle materials = dialog.combo(IDC_KEYIN_ELEMENT_MATERIAL);
    for (const MaterialRecord& material : Model().materials)
        if (material.number != 0) materials.append(std::to_string(material.number));
    if (materials.count() == 0) {
        ShowStringMessage(dialog.windowId(), kKeyInNoMaterials);
        return false;
    }
    materials.setCurrentIndex(0);
    dialog.list(IDC_KEYIN_ELEMENT_LIST).setTabStops(kRowTabStops);
    for (int id : {IDC_KEYIN_ELEMENT_X_INFINITY, IDC_KEYIN_ELEMENT_Y_INFINITY}) {
        pellora::ComboHandle directions = dialog.combo(id);
        for (int k = 0; k < 3; ++k) directions.append(LoadProgramString(kDirectionTexts + k));
        directions.setCurrentIndex(0);
    }
    FollowNodeFour(dialog);
    dialog.edit(IDC_KEYIN_ELEMENT_THICKNESS).setText(ScientificText(1.0));
    return true;
}

// The filling stops at a material or an order that the lists lack.
void ShowElement(pellora::Dialog& dialog, const DefineElement& e) {
    dialog.edit(IDC_KEYIN_ELEMENT_NUMBER).setText(std::to_string(e.number));
    for (int slot = 0; slot < kElementNodeSlots; ++slot)
        dialog.edit(kNodeFields[slot]).setText(std::to_string(e.nodes[slot]));
    dialog.edit(IDC_KEYIN_ELEMENT_THICKNESS).setText(ScientificText(e.thickness));
    pellora::ComboHandle materials = dialog.combo(IDC_KEYIN_ELEMENT_MATERIAL);
    const int material = materials.findExact(std::to_string(e.material));
    if (material < 0) return;
    materials.setCurrentIndex(material);
    FollowNodeFour(dialog);
    pellora::ComboHandle orders = dialog.combo(IDC_KEYIN_ELEMENT_ORDER);
    const int order = orders.findExact(std::to_string(e.integrationOrder));
    if (order < 0) return;
    orders.setCurrentIndex(order);
    dialog.combo(IDC_KEYIN_ELEMENT_X_INFINITY).setCurrentIndex(DirectionIndex(e.xInfinity));
    dialog.combo(IDC_KEYIN_ELEMENT_Y_INFINITY).setCurrentIndex(DirectionIndex(e.yInfinity));
}

int ComboNumber(pellora::Dialog& dialog, int id) {
    pellora::ComboHandle combo = dialog.combo(id);
    return std::atoi(combo.itemText(combo.currentIndex()).c_str());
}

std::int32_t StoreElement(pellora::Dialog& dialog, ElementKeyInCopy& copy) {
    if (!ValidateDlgField(dialog, IDC_KEYIN_ELEMENT_NUMBER, IsIntegerText, ValueCheck::Positive,
                          kPositiveIntegerMessage))
        return 0;
    for (int id : kNodeFields)
        if (!ValidateDlgField(dialog, id, IsIntegerText, ValueCheck::NonNegative, kNonNegativeIntegerMessage))
            return 0;
    if (!ValidateDlgField(dialog, IDC_KEYIN_ELEMENT_THICKNESS, IsRealText, ValueCheck::Positive,
                          kPositiveRealMessage))
        return 0;
    KeyedElement k;
    k.number = FieldInteger(dialog, IDC_KEYIN_ELEMENT_NUMBER);
    for (int slot = 0; slot < kElementNodeSlots; ++slot)
        k.nodes[slot] = FieldInteger(dialog, kNodeFields[slot]);
    k.material = static_cast<std::uint8_t>(ComboNumber(dialog, IDC_KEYIN_ELEMENT_MATERIAL));
    k.integrationOrder = static_cast<std::uint8_t>(ComboNumber(dialog, IDC_KEYIN_ELEMENT_ORDER));
    k.thickness = static_cast<float>(GetDlgItemFloat(dialog, IDC_KEYIN_ELEMENT_THICKNESS));
    k.xInfinity = DirectionOfIndex(dialog.combo(IDC_KEYIN_ELEMENT_X_INFINITY).currentIndex());
    k.yInfinity = DirectionOfIndex(dialog.combo(IDC_KEYIN_ELEMENT_Y_INFINITY).currentIndex());
    int slot = 0;
    if (CheckKeyedElementNodes(k.nodes, slot) != 0) {
        StoreKeyedElement(copy, k);  // shows the message
        FocusAndSelect(dialog, kNodeFields[slot]);
        return 0;
    }
    if (StoreKeyedElement(copy, k)) return k.number;
    FocusAndSelect(dialog, IDC_KEYIN_ELEMENT_NUMBER);
    return 0;
}

}  // namespace

pellora::DialogProc DefineKeyInElementsDialogProc() {
    KeyInDialogSteps<DefineElement> steps;
    steps.table = Elements;
    steps.open = Open;
    steps.row = ElementRow;
    steps.show = ShowElement;
    steps.store = StoreElement;
    steps.commit = CommitKeyedElements;
    steps.other = [](pellora::Dialog& dialog, const pellora::DialogEvent& event) -> long long {
        if (event.id != IDC_KEYIN_ELEMENT_NODE4) return 0;
        if (event.notify == pellora::Notify::EditChange) FollowNodeFour(dialog);
        return 1;
    };
    return KeyInDialogProc(
        KeyInDialogIds{IDC_KEYIN_ELEMENT_LIST, IDC_KEYIN_ELEMENT_NUMBER, IDC_KEYIN_ELEMENT_COPY,
                       IDC_KEYIN_ELEMENT_DELETE, IDC_KEYIN_ELEMENT_DELETE_ALL, ViewOption::Elements},
        steps);
}
