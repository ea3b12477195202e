// The KeyIn Nodes dialog: every node as a row of number and coordinates, typed or changed in the
// fields below the list. It edits a private copy of the node table; OK puts the copy in place (the
// elements that lost a corner go), Cancel forgets it.

#include <cstdio>
#include <string>

#include "drawing/PageSettings.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/NumberedRows.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "mesh/NodeKeyIn.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kRealMessage = 1051;             // "Data value must be a valid floating point number."
constexpr int kPositiveIntegerMessage = 1055;  // "Data value must be an integer > 0."
// Where the x, y and z columns start, in dialog units.
const std::vector<int> kRowTabStops = {30, 85, 140};

struct KeyInNodesState {
    NodeKeyInCopy copy;
};

std::string NodeRow(const DefineNode& node) {
    char number[16];
    std::snprintf(number, sizeof number, "%5d", node.number);
    return std::string(number) + "\t" + ScientificText(node.x) + "\t" + ScientificText(node.y) + "\t" +
           ScientificText(node.z);
}

void FocusNumber(pellora::Dialog& dialog) {
    pellora::EditHandle number = dialog.edit(IDC_KEYIN_NODE_NUMBER);
    number.setFocus();
    number.selectAll();
}

bool Open(pellora::Dialog& dialog, KeyInNodesState& state) {
    if (!state.copy.Load(Model().nodes)) {
        ShowStringMessage(dialog.windowId(), kStringNotEnoughMemory);
        return false;
    }
    pellora::ListHandle list = dialog.list(IDC_KEYIN_NODE_LIST);
    list.setTabStops(kRowTabStops);
    list.setRedraw(false);
    for (std::int32_t number : state.copy.UsedNumbers()) {
        const int index = list.append(NodeRow(*state.copy.Used(number)));
        list.setItemData(index, number);
    }
    list.setRedraw(true);
    FocusNumber(dialog);
    return true;
}

void ShowSelectedNode(pellora::Dialog& dialog, KeyInNodesState& state) {
    const std::vector<std::int32_t> selected = SelectedRowNumbers(dialog.list(IDC_KEYIN_NODE_LIST));
    dialog.button(IDC_KEYIN_NODE_COPY).setEnabled(selected.size() <= 1);
    if (selected.size() != 1) return;
    const DefineNode* node = state.copy.Used(selected.front());
    if (!node) return;
    dialog.edit(IDC_KEYIN_NODE_NUMBER).setText(std::to_string(node->number));
    dialog.edit(IDC_KEYIN_NODE_X).setText(ScientificText(node->x));
    dialog.edit(IDC_KEYIN_NODE_Y).setText(ScientificText(node->y));
    dialog.edit(IDC_KEYIN_NODE_Z).setText(ScientificText(node->z));
}

void CopyNode(pellora::Dialog& dialog, KeyInNodesState& state) {
    if (!ValidateDlgField(dialog, IDC_KEYIN_NODE_NUMBER, IsIntegerText, ValueCheck::Positive,
                          kPositiveIntegerMessage))
        return;
    for (int id : {IDC_KEYIN_NODE_X, IDC_KEYIN_NODE_Y, IDC_KEYIN_NODE_Z})
        if (!ValidateDlgField(dialog, id, IsRealText, ValueCheck::AnyValue, kRealMessage)) return;
    const std::int32_t number = FieldInteger(dialog, IDC_KEYIN_NODE_NUMBER);
    const auto x = static_cast<float>(GetDlgItemFloat(dialog, IDC_KEYIN_NODE_X));
    const auto y = static_cast<float>(GetDlgItemFloat(dialog, IDC_KEYIN_NODE_Y));
    const auto z = static_cast<float>(GetDlgItemFloat(dialog, IDC_KEYIN_NODE_Z));
    if (StoreKeyedNode(state.copy, number, x, y, z))
        ListNumberedRow(dialog.list(IDC_KEYIN_NODE_LIST), number, NodeRow(*state.copy.Used(number)));
    FocusNumber(dialog);
}

void DeleteNodes(pellora::Dialog& dialog, KeyInNodesState& state, bool all) {
    pellora::ListHandle list = dialog.list(IDC_KEYIN_NODE_LIST);
    if (all) {
        state.copy.DeleteAll();
        list.clear();
    } else {
        for (std::int32_t number : RemoveSelectedRows(list)) state.copy.Delete(number);
    }
    dialog.button(IDC_KEYIN_NODE_COPY).setEnabled(true);
}

void Accept(pellora::Dialog& dialog, KeyInNodesState& state) {
    if (!CommitKeyedNodes(state.copy)) return;
    ThePageSettings().view[ViewOption::Nodes] = 1;
    if (QWidget* view = TheDefineApplication().view) view->update();
    dialog.end(1);
}

}  // namespace

pellora::DialogProc DefineKeyInNodesDialogProc() {
    return pellora::StatefulDialogProc<KeyInNodesState>(
        {},
        [](pellora::Dialog& dialog, const pellora::DialogEvent& event, KeyInNodesState& state) -> long long {
            using pellora::DialogMessage;
            if (event.message == DialogMessage::Init) {
                if (!Open(dialog, state)) dialog.end(0);
                return 1;
            }
            if (event.message == DialogMessage::Close) {
                dialog.end(0);
                return 1;
            }
            if (event.message != DialogMessage::Command) return 0;
            switch (event.id) {
                case IDC_KEYIN_NODE_LIST:
                    if (event.notify == pellora::Notify::SelectionChange) ShowSelectedNode(dialog, state);
                    return 1;
                case IDC_KEYIN_NODE_COPY:
                    CopyNode(dialog, state);
                    return 1;
                case IDC_KEYIN_NODE_DELETE:
                case IDC_KEYIN_NODE_DELETE_ALL:
                    DeleteNodes(dialog, state, event.id == IDC_KEYIN_NODE_DELETE_ALL);
                    return 1;
                case pellora::IDOK:
                    Accept(dialog, state);
                    return 1;
                case pellora::IDCANCEL:
                    dialog.end(0);
                    return 1;
                default:
                    return 0;
            }
        });
}
