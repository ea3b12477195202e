// The View Information dialog of the Node, Element and Edge Information tools: a modeless list of the
// picked object's rows beside the view, with Copy and Print. The tools tell it what was picked
// (editor/InformationTools.h); after Undo and Redo it shows the same object again, a side found anew by
// its two nodes.

#include <cstdio>
#include <string>

#include "editor/InformationTools.h"
#include "editor/ModelInformationRows.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "framework/ui/ListPrinting.h"
#include "mesh/EdgeTable.h"
#include "model/ModelStore.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

using M = InteractionMode;

// The values start past the longest label ("Hydraulic BC Concentration") in the dialog font.
constexpr int kValueTabStop = 95;
constexpr int kNodeTitleText = 440, kElementTitleText = 485, kEdgeTitleText = 510;
constexpr int kNodeCaptionText = 1653, kElementCaptionText = 1652, kEdgeCaptionText = 1654;

using RowFunction = bool (*)(std::size_t, int, std::string&);

int TitleTextOf(M mode) {
    return mode == M::ViewNodeInfo      ? kNodeTitleText
           : mode == M::ViewElementInfo ? kElementTitleText
                                        : kEdgeTitleText;
}

// Lists the rows of object `index`, keeping the list's scroll position. An index that names no object
// leaves the list empty under the bare title, ready for the next pick.
void ShowRows(pellora::Dialog& dialog, std::size_t count, int index, RowFunction rowOf, bool numbered) {
    pellora::ListHandle list = dialog.list(IDC_INFO_LIST);
    const int top = list.topIndex();
    list.setRedraw(false);
    list.clear();
    std::string title = LoadProgramString(TitleTextOf(InformationTool().dialogMode));
    if (index >= 0 && static_cast<std::size_t>(index) < count) {
        if (numbered) title += std::to_string(index + 1);
        std::string text;
        for (int row = 0; rowOf(static_cast<std::size_t>(index), row, text); ++row)
            if (!text.empty()) list.append(text);
    }
    dialog.label(IDC_INFO_TITLE).setText(title);
    list.setTopIndex(top);
    list.setRedraw(true);
}

bool LiveNode(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < Model().nodes.Count() &&
           Model().nodes[static_cast<std::size_t>(index)].number != 0;
}

bool LiveElement(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < Model().elements.Count() &&
           Model().elements[static_cast<std::size_t>(index)].number != 0;
}

void ShowNode(pellora::Dialog& dialog, int index) {
    InformationToolState& tool = InformationTool();
    if (index == -1) return;
    tool.currentIndex = index;
    ShowRows(dialog, Model().nodes.Count(), LiveNode(index) ? index : -1, NodeInfoRow, true);
}

void ShowElement(pellora::Dialog& dialog, int index) {
    InformationToolState& tool = InformationTool();
    if (index == -1) return;
    tool.currentIndex = index;
    ShowRows(dialog, Model().elements.Count(), LiveElement(index) ? index : -1, ElementInfoRow, true);
}

void ShowEdge(pellora::Dialog& dialog, int index) {
    InformationToolState& tool = InformationTool();
    tool.currentIndex = -1;
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < Model().edges.Count();
    if (valid) {
        const DefineEdge& edge = Model().edges[static_cast<std::size_t>(index)];
        tool.edgeNode1 = edge.node1;
        tool.edgeNode2 = edge.node2;
    }
    ShowRows(dialog, Model().edges.Count(), valid ? index : -1, EdgeInfoRow, false);
}

// After Undo or Redo: the same node or element again, the side by its two nodes (-2 when it is gone).
// Marks the restored tables carried from earlier are cleared first, so only the shown object is marked.
void ShowAgain() {
    InformationToolState& tool = InformationTool();
    DefineModelStore& m = Model();
    switch (tool.dialogMode) {
        case M::ViewNodeInfo:
            for (DefineNode& node : m.nodes) node.selected = 0;
            NodeInfoSelect(1, tool.currentIndex);
            break;
        case M::ViewElementInfo:
            for (DefineElement& element : m.elements) element.selected = 0;
            ElementInfoSelect(1, tool.currentIndex);
            break;
        case M::ViewEdgeInfo: {
            for (DefineEdge& edge : m.edges) edge.highlight = 0;
            std::size_t row = 0;
            const bool found = tool.edgeNode1 != 0 && FindEdge(tool.edgeNode1, tool.edgeNode2, &row) == 1;
            EdgeInfoSelect(1, found ? static_cast<int>(row) : -2);
            break;
        }
        default:
            break;
    }
}

void Init(pellora::Dialog& dialog) {
    InformationToolState& tool = InformationTool();
    tool.dialogMode = CurrentInteractionMode();
    tool.currentIndex = -1;
    tool.edgeNode1 = tool.edgeNode2 = 0;
    DefineModelStore& m = Model();
    int caption = kEdgeCaptionText;
    if (tool.dialogMode == M::ViewNodeInfo) {
        ClearNodeInfoMarkers();
        caption = kNodeCaptionText;
    } else if (tool.dialogMode == M::ViewElementInfo) {
        for (DefineElement& element : m.elements) element.selected = 0;
        caption = kElementCaptionText;
    } else {
        for (DefineEdge& edge : m.edges) edge.highlight = 0;
    }
    dialog.setWindowTitle(QString::fromStdString(LoadProgramString(caption)));
    dialog.label(IDC_INFO_TITLE).setText(LoadProgramString(TitleTextOf(tool.dialogMode)));
    dialog.list(IDC_INFO_LIST).setTabStops({kValueTabStop});
    InstallInformationDialogSink([&dialog](int command, int index) { dialog.sendCommand(command, index); });
}

// The dialog goes: the mark goes with it and the view returns to the idle mode.
void Destroyed(pellora::Dialog& dialog) {
    InstallInformationDialogSink(nullptr);
    InformationToolState& tool = InformationTool();
    switch (tool.dialogMode) {
        case M::ViewNodeInfo:
            NodeInfoClick(0, 0.0, 0.0);
            break;
        case M::ViewElementInfo:
            ElementInfoClick(0, 0.0, 0.0);
            break;
        case M::ViewEdgeInfo:
            EdgeInfoClick(0, 0.0, 0.0);
            break;
        default:
            break;
    }
    tool.dialogMode = M::Idle;
    if (TheDefineApplication().toolDialog == &dialog) TheDefineApplication().toolDialog = nullptr;
    const M mode = CurrentInteractionMode();
    if (mode == M::ViewNodeInfo || mode == M::ViewElementInfo || mode == M::ViewEdgeInfo) CancelViewTool();
}

long long ViewInformationDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            Init(dialog);
            return 1;
        case DialogMessage::Command:
            switch (event.id) {
                case ID_INFO_SHOW_NODE:
                    ShowNode(dialog, static_cast<int>(event.lParam));
                    return 1;
                case ID_INFO_SHOW_ELEMENT:
                    ShowElement(dialog, static_cast<int>(event.lParam));
                    return 1;
                case ID_INFO_SHOW_EDGE:
                    ShowEdge(dialog, static_cast<int>(event.lParam));
                    return 1;
                case ID_VIEW_ITEM_SWITCHED:
                    if (event.lParam == ID_EDIT_UNDO || event.lParam == ID_EDIT_REDO) ShowAgain();
                    return 1;
                case IDC_INFO_COPY:
                    CopyListToClipboard(dialog);
                    return 1;
                case IDC_INFO_PRINT:
                    PrintListBox(dialog);
                    return 1;
                case pellora::IDCANCEL:
                    dialog.dispose();
                    return 1;
                default:
                    return 0;
            }
        case DialogMessage::Close:
            dialog.dispose();
            return 1;
        case DialogMessage::Destroy:
            Destroyed(dialog);
            return 0;
        case DialogMessage::Help:
            ShowHelpForId(InfoHelpTopic());
            return 1;
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc DefineViewInformationDialogProc() {
    return ViewInformationDialogProc;
}
