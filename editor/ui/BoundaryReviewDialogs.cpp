// The two read-only review lists of boundary conditions: Node Boundary Conditions (a row per node with
// its hydraulic condition, as the model was when the list opened) and Edge Boundary Conditions (a row
// per element side and kind of edge condition). Done closes them; neither changes the model.

#include <string>
#include <vector>

#include "editor/ui/DefineApplication.h"
#include "framework/ui/WindowPlacement.h"
#include "mesh/BoundaryReviewRows.h"
#include "model/ModelStore.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

const std::vector<int> kNodeTabStops = {28, 85, 140, 173, 204, 252};
const std::vector<int> kEdgeTabStops = {27, 57, 84, 114, 169, 201};

std::string JoinWithTabs(const NodeReviewRow& texts, bool withConcentration) {
    std::string row;
    const std::size_t columns = withConcentration ? texts.size() : texts.size() - 1;
    for (std::size_t k = 0; k < columns; ++k) {
        if (k) row += '\t';
        row += texts[k];
    }
    return row;
}

// Without the Concentration column the dialog loses that column's width and Done keeps its margin.
void DropConcentrationColumn(pellora::Dialog& dialog) {
    QWidget* header = dialog.item(IDC_REVIEW_CONCENTRATION);
    QWidget* list = dialog.item(IDC_NODE_REVIEW_LIST);
    QWidget* done = dialog.item(pellora::IDCANCEL);
    if (!header || !list || !done) return;
    const int width = header->width();
    const int margin = list->x();
    header->hide();
    dialog.setFixedWidth(dialog.width() - width);
    list->resize(dialog.width() - 2 * margin, list->height());
    done->move(dialog.width() - margin - done->width(), done->y());
}

void OpenNodeReview(pellora::Dialog& dialog) {
    const std::int32_t analysisType = Model().analysis.analysisType;
    const bool concentration = ReviewShowsConcentration(analysisType);
    if (!concentration) DropConcentrationColumn(dialog);
    CenterWindowOnView(&dialog, TheDefineApplication().view);
    pellora::ListHandle list = dialog.list(IDC_NODE_REVIEW_LIST);
    list.setTabStops(kNodeTabStops);
    list.setRedraw(false);
    const bool planView = Model().IsPlanView();
    for (const DefineNode& node : Model().nodes)
        if (node.number != 0)
            list.insert(-1, JoinWithTabs(NodeReviewTexts(node, analysisType, planView), concentration));
    list.setRedraw(true);
}

void OpenEdgeReview(pellora::Dialog& dialog) {
    CenterWindowOnView(&dialog, TheDefineApplication().view);
    pellora::ListHandle list = dialog.list(IDC_EDGE_REVIEW_LIST);
    list.setTabStops(kEdgeTabStops);
    list.setRedraw(false);
    for (const std::string& row : EdgeReviewRows(Model().edges)) list.insert(-1, row);
    list.setRedraw(true);
}

long long ReviewProc(pellora::Dialog& dialog, const pellora::DialogEvent& event, void (*open)(pellora::Dialog&)) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            open(dialog);
            return 1;
        case DialogMessage::Close:
            dialog.end(pellora::IDCANCEL);
            return 1;
        case DialogMessage::Command:
            if (event.id != pellora::IDCANCEL) return 0;
            dialog.end(pellora::IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

long long NodeBoundaryReviewDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    return ReviewProc(dialog, event, OpenNodeReview);
}

long long EdgeBoundaryReviewDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    return ReviewProc(dialog, event, OpenEdgeReview);
}
