// The View Information dialog of the node and element information tools.

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "drawing/PageSettings.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "platform/qt/Dialog.h"
#include "presentation/GraphNodeMarks.h"
#include "presentation/NodeElementInfo.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourToolMode.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"
#include "results/ui/GraphTools.h"

namespace {

constexpr int kValueTabStop = 95;
constexpr int kNodeHelpTopic = 31403, kElementHelpTopic = 31404;
constexpr int kCannotWriteToPrinterMessage = 1102;

// The tool the dialog was opened for, noted in Init. Destroy needs it to clear the right
// selection, as the current tool may have changed by then.
struct InformationState {
    ContourTool mode = ContourTool::None;
};

// The active tool dialog may belong to another tool, hence the check of the template. Node and
// element information share one template, so this does not tell the two apart.
pellora::Dialog* InformationDialog() {
    pellora::Dialog* dialog = ActiveToolDialog();
    return dialog && dialog->templateId() == IDD_VIEW_INFORMATION ? dialog : nullptr;
}

// Replaces heading and rows but keeps the scroll position, so that picking one node after another
// leaves the same lines in view.
void ShowRows(pellora::Dialog& dialog, const std::string& heading, const std::vector<std::string>& rows) {
    pellora::ListHandle list = dialog.list(IDC_INFO_LIST);
    // Has to be read before the list is cleared, and can be set again only once the new rows are
    // in.
    const int top = list.topIndex();
    list.setRedraw(false);
    list.clear();
    for (const std::string& row : rows) list.append(row);
    dialog.label(IDC_INFO_HEADING).setText(heading);
    list.setTopIndex(top);
    list.setRedraw(true);
}

// Takes the text from the controls, so the copy matches what is shown and nothing is computed
// again.
void CopyInformationList(pellora::Dialog& dialog) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string text =
        InformationText(dialog.label(IDC_INFO_HEADING).text(), dialog.list(IDC_INFO_LIST).items());
    QApplication::clipboard()->setText(QString::fromStdString(text));
    QApplication::restoreOverrideCursor();
    QApplication::beep();
}

// Prints the heading and the rows, as many lines a page as fit, the tab-separated fields in columns
// of equal width.
void PrintInformationList(pellora::Dialog& dialog) {
    // High resolution makes the page size and the font measures below count in printer dots, not
    // screen pixels.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog choose(&printer, &dialog);
    choose.setOption(QAbstractPrintDialog::PrintSelection, false);
    choose.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (choose.exec() != QDialog::Accepted) return;
    std::vector<std::string> lines{dialog.label(IDC_INFO_HEADING).text()};
    for (const std::string& row : dialog.list(IDC_INFO_LIST).items()) lines.push_back(row);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowStringMessage(dialog.windowId(), kCannotWriteToPrinterMessage);
        return;
    }
    const QRect page = painter.viewport();
    const int lineHeight = painter.fontMetrics().lineSpacing();
    // Baselines run from 1 to perPage line heights, and the line taken off leaves room below the
    // last one. A page 1000 high with lines of 48 gives 20 - 1 = 19 lines, the last at 912. The
    // outer limit keeps at least one line on a very low page.
    const int perPage = std::max(page.height() / std::max(lineHeight, 1) - 1, 1);
    // Columns are counted on the first data row, or on the heading when the list is empty. Two
    // tabs in that line make three columns, each a third of the page wide.
    const std::string& first = lines.size() > 1 ? lines[1] : lines[0];
    const int columns = 1 + static_cast<int>(std::count(first.begin(), first.end(), '\t'));
    const int columnWidth = page.width() / columns;
    int j = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Tested before a line is drawn, so a full last page is not followed by a blank one: at 19
        // lines a page, 19 lines need one page and the 20th starts the second.
        if (j == perPage) {
            printer.newPage();
            j = 0;
        }
        // Raised before drawing because drawText takes the baseline: at 0 the first line would
        // stand above the top of the page.
        ++j;
        const QStringList fields = QString::fromStdString(lines[k]).split('\t');
        for (int f = 0; f < fields.size(); ++f) painter.drawText(f * columnWidth, j * lineHeight, fields[f]);
    }
    painter.end();
}

// Serves both information tools. Rows arrive as commands sent by the click handlers, so the list
// is filled in this one place.
long long InformationDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                                InformationState& state) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init: {
            // Comes first so that the view can paint node marks before any node is picked; later
            // calls find the view already prepared and return.
            EnsureNodeMarksOnView();
            state.mode = ContourToolMode();
            const bool node = state.mode == ContourTool::NodeInfo;
            dialog.setWindowTitle(node ? "Node Information" : "Element Information");
            dialog.label(IDC_INFO_HEADING)
                .setText(LoadProgramString(node ? NodeInfoParameters()[0].labelId
                                                : ElementInfoParameters()[0].labelId));
            // Each tool starts without marks from before, and only its own kind is reset: node
            // marks here, region marks in the other branch.
            if (node) {
                ClearGraphNodeMarks();
            } else {
                for (GaussRegionMarks& marks : TheResultsModel().regionMarks) marks = GaussRegionMarks{};
            }
            dialog.list(IDC_INFO_LIST).setTabStops({kValueTabStop});
            return 1;
        }
        case DialogMessage::Command:
            switch (event.id) {
                case ID_INFO_SHOW_NODE: {
                    // The node number travels in lParam, put there by NodeInfoClick.
                    const int node = static_cast<int>(event.lParam);
                    ShowRows(dialog, NodeInfoHeading(node), NodeInfoRows(node));
                    return 1;
                }
                case ID_INFO_SHOW_POINT: {
                    // Element and point share the one lParam, packed by ElementInfoClick and taken
                    // apart here.
                    const ElementInfoPick pick = UnpackElementInfoPick(event.lParam);
                    ShowRows(dialog, ElementInfoHeading(pick.element, pick.point),
                             ElementInfoRows(pick.element, pick.point));
                    return 1;
                }
                case IDC_INFO_COPY:
                    CopyInformationList(dialog);
                    return 1;
                case IDC_INFO_PRINT:
                    PrintInformationList(dialog);
                    return 1;
                case pellora::IDCANCEL:
                    // Cancel and the Close message both end the tool itself, not just the dialog.
                    EndToolAndRelease();
                    return 1;
                default:
                    return 0;
            }
        case DialogMessage::Close:
            EndToolAndRelease();
            return 1;
        case DialogMessage::Destroy:
            // Called with 0 where a click passes 1, to drop the last pick. The saved mode decides
            // which tool's pick that is.
            if (state.mode == ContourTool::NodeInfo)
                SelectInfoNode(0, -1);
            else
                SelectElementInfoAt(0, 0.0, 0.0);
            // Marks are painted with the page, so it must be painted again. The view is checked
            // because it may no longer exist.
            if (TheContourView()) TheContourView()->InvalidatePage();
            return 0;
        case DialogMessage::Help:
            ShowHelpForId(state.mode == ContourTool::ElementInfo ? kElementHelpTopic : kNodeHelpTopic);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// The tool is None until Init stores the real one.
pellora::DialogProc ContourInformationDialogProc() {
    return pellora::StatefulDialogProc<InformationState>(InformationState{}, InformationDialogProc);
}

namespace {

// A negative result means there is no node to show, and the list then keeps its rows. The nearest
// node is searched for with the view's current mapping, so the result follows zoom and position.
int NodeInfoClick(double x, double y) {
    const int node = SelectInfoNode(1, FindNearestContourNode(ThePageSettings().mapping, x, y));
    if (node >= 0)
        if (pellora::Dialog* dialog = InformationDialog()) dialog->sendCommand(ID_INFO_SHOW_NODE, node);
    return 1;
}

// Handles a click of the element tool at a point of the view. The pick is packed into one number
// because a dialog command carries a single value.
int ElementInfoClick(double x, double y) {
    bool failed = false;
    const ElementInfoPick pick = SelectElementInfoAt(1, x, y, &failed);
    if (pick.element >= 0) {
        if (pellora::Dialog* dialog = InformationDialog())
            dialog->sendCommand(ID_INFO_SHOW_POINT, PackElementInfoPick(pick));
        if (TheContourView()) TheContourView()->InvalidatePage();
    }
    return 1;  // values that cannot be read leave the list as it was (the loader has said why)
}

}  // namespace

// Connects the two click handlers to the view's tool hooks. They look up the dialog at each click,
// so they can be installed before any dialog exists.
void InstallInformationTools() {
    ContourToolHooks& hooks = TheContourToolHooks();
    hooks.selectNodeInfo = NodeInfoClick;
    hooks.selectElementInfo = ElementInfoClick;
}
