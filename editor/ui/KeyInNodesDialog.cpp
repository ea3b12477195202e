// The KeyIn Nodes dialog: every node as a row of number and coordinates, typed or changed in the
// fields below the list. It edits a private copy of the node table; OK puts the copy in place (the
// elements that lost a corner go), Cancel forgets it.

#include <cstdio>
#include <string>

#include "editor/ui/KeyInDialog.h"
#include "framework/ui/DialogFields.h"
#include "mesh/NodeKeyIn.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kRealMessage = 1051;             // "Data value must be a valid floating point number."
constexpr int kPositiveIntegerMessage = 1055;  // "Data value must be an integer > 0."
// Where the x, y and z columns start, in dialog units.
const std::vector<int> kRowTabStops = {30, 85, 140};

const NodeTable& Nodes() {
    return Model().nodes;
}

std::string NodeRow(const DefineNode& node) {
    char number[16];
    std::snprintf(number, sizeof number, "%5d", node.number);
    return std::string(number) + "\t" + ScientificText(node.x) + "\t" + ScientificText(node.y) + "\t" +
           ScientificText(node.z);
}

void ShowNode(pellora::Dialog& dialog, const DefineNode& node) {
    dialog.edit(IDC_KEYIN_NODE_NUMBER).setText(std::to_string(node.number));
    dialog.edit(IDC_KEYIN_NODE_X).setText(ScientificText(node.x));
    dialog.edit(IDC_KEYIN_NODE_Y).setText(ScientificText(node.y));
    dialog.edit(IDC_KEYIN_NODE_Z).setText(ScientificText(node.z));
}

std::int32_t StoreNode(pellora::Dialog& dialog, NodeKeyInCopy& copy) {
    if (!ValidateDlgField(dialog, IDC_KEYIN_NODE_NUMBER, IsIntegerText, ValueCheck::Positive,
                          kPositiveIntegerMessage))
        return 0;
    for (int id : {IDC_KEYIN_NODE_X, IDC_KEYIN_NODE_Y, IDC_KEYIN_NODE_Z})
        if (!ValidateDlgField(dialog, id, IsRealText, ValueCheck::AnyValue, kRealMessage)) return 0;
    const std::int32_t number = FieldInteger(dialog, IDC_KEYIN_NODE_NUMBER);
    const auto x = static_cast<float>(GetDlgItemFloat(dialog, IDC_KEYIN_NODE_X));
    const auto y = static_cast<float>(GetDlgItemFloat(dialog, IDC_KEYIN_NODE_Y));
    const auto z = static_cast<float>(GetDlgItemFloat(dialog, IDC_KEYIN_NODE_Z));
    if (StoreKeyedNode(copy, number, x, y, z)) return number;
    FocusAndSelect(dialog, IDC_KEYIN_NODE_NUMBER);
    return 0;
}

}  // namespace

pellora::DialogProc DefineKeyInNodesDialogProc() {
    KeyInDialogSteps<DefineNode> steps;
    steps.table = Nodes;
    steps.open = [](pellora::Dialog& dialog) {
        dialog.list(IDC_KEYIN_NODE_LIST).setTabStops(kRowTabStops);
        return true;
    };
    steps.row = NodeRow;
    steps.show = ShowNode;
    steps.store = StoreNode;
    steps.commit = CommitKeyedNodes;
    return KeyInDialogProc(
        KeyInDialogIds{IDC_KEYIN_NODE_LIST, IDC_KEYIN_NODE_NUMBER, IDC_KEYIN_NODE_COPY, IDC_KEYIN_NODE_DELETE,
                       IDC_KEYIN_NODE_DELETE_ALL, ViewOption::Nodes},
        steps);
}
