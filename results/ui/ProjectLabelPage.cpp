#include "results/ui/ProjectLabelPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

#include "drawing/ProjectLabelSettings.h"
#include "resources/contour/ContourIds.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

struct ProjectLabelPageState {
    CDynTextProjID* label = nullptr;
    ProjectLabelSettings settings;
};

QTreeWidget* Items(Dialog& dialog) {
    return qobject_cast<QTreeWidget*>(dialog.item(IDC_PROJECT_LABEL_ITEMS));
}

int CurrentRow(Dialog& dialog) {
    QTreeWidget* items = Items(dialog);
    return items && items->currentItem() ? items->indexOfTopLevelItem(items->currentItem()) : -1;
}

// The rows: each item's string-table name with its INCLUDE box.
void BuildRows(Dialog& dialog, ProjectLabelPageState& state) {
    QTreeWidget* items = Items(dialog);
    if (!items) return;
    Dialog::Quiet quiet(&dialog);
    items->clear();
    for (const ProjectLabelRow& row : state.settings.rows) {
        auto* item =
            new QTreeWidgetItem(items, QStringList{QString::fromStdString(ProjectLabelRowName(row))});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.include ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(0, QStringLiteral("INCLUDE"));
    }
}

void ShowSelectedRow(Dialog& dialog, ProjectLabelPageState& state) {
    QTreeWidget* items = Items(dialog);
    const int row = CurrentRow(dialog);
    const bool chosen = row >= 0 && row < static_cast<int>(state.settings.rows.size());
    {
        Dialog::Quiet quiet(&dialog);
        dialog.edit(IDC_PROJECT_LABEL_TITLE)
            .setText(chosen ? state.settings.rows[static_cast<std::size_t>(row)].title : "");
    }
    dialog.edit(IDC_PROJECT_LABEL_TITLE).setEnabled(chosen);
    dialog.edit(IDC_PROJECT_LABEL_SEPARATOR).setEnabled(chosen);
    std::string title, value;
    if (chosen && state.label) state.label->GetItem(row + 1, title, value);
    dialog.label(IDC_PROJECT_LABEL_VALUE).setText(chosen ? value : "");
    if (items) items->setEnabled(items->topLevelItemCount() > 0);
}

void ShowSeparator(Dialog& dialog, const ProjectLabelPageState& state) {
    Dialog::Quiet quiet(&dialog);
    dialog.edit(IDC_PROJECT_LABEL_SEPARATOR).setText(state.settings.separator);
}

void Rebuild(Dialog& dialog, ProjectLabelPageState& state) {
    BuildRows(dialog, state);
    if (QTreeWidget* items = Items(dialog); items && items->topLevelItemCount() > 0) {
        Dialog::Quiet quiet(&dialog);
        items->setCurrentItem(items->topLevelItem(0));
    }
    ShowSelectedRow(dialog, state);
}

void Apply(Dialog& dialog, ProjectLabelPageState& state) {
    if (!state.label) return;
    if (QTreeWidget* items = Items(dialog))
        for (int r = 0; r < items->topLevelItemCount() && r < static_cast<int>(state.settings.rows.size());
             ++r)
            state.settings.rows[static_cast<std::size_t>(r)].include =
                items->topLevelItem(r)->checkState(0) == Qt::Checked;
    // Every project label on the page shows a changed title.
    if (ApplyProjectLabelSettings(state.settings, *state.label))
        if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

long long PageProc(Dialog& dialog, const DialogEvent& event, ProjectLabelPageState& state) {
    switch (event.message) {
        case DialogMessage::Init:
            // The text dialog passes the label as its generated-text object.
            state.label = dynamic_cast<CDynTextProjID*>(reinterpret_cast<CDynText*>(event.wParam));
            state.settings = state.label ? ReadProjectLabelSettings(*state.label) : ProjectLabelSettings{};
            dialog.edit(IDC_PROJECT_LABEL_TITLE).setLimit(static_cast<int>(kProjectLabelTitleLength));
            Rebuild(dialog, state);
            ShowSeparator(dialog, state);
            return 1;
        case DialogMessage::Destroy:
            state = ProjectLabelPageState{};
            return 0;
        case DialogMessage::Command:
            break;
        default:
            return 0;
    }
    switch (event.id) {
        case ID_PROJECT_LABEL_REBUILD:
            Rebuild(dialog, state);
            return 1;
        case IDC_PROJECT_LABEL_ITEMS:
            if (event.notify == Notify::SelectionChange) {
                ShowSelectedRow(dialog, state);
            } else if (event.notify == Notify::DoubleClicked) {
                if (QTreeWidget* items = Items(dialog); items && items->currentItem()) {
                    QTreeWidgetItem* item = items->currentItem();
                    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                }
            }
            return 1;
        case IDC_PROJECT_LABEL_TITLE:
            if (event.notify == Notify::EditChange) {
                const int row = CurrentRow(dialog);
                if (row >= 0 && row < static_cast<int>(state.settings.rows.size()))
                    state.settings.rows[static_cast<std::size_t>(row)].title =
                        dialog.edit(IDC_PROJECT_LABEL_TITLE).text().substr(0, kProjectLabelTitleLength);
            }
            return 1;
        case IDC_PROJECT_LABEL_SEPARATOR:
            if (event.notify == Notify::EditChange)
                state.settings.separator = dialog.edit(IDC_PROJECT_LABEL_SEPARATOR).text();
            return 1;
        case IDC_PROJECT_LABEL_RESET:
            ResetProjectLabelTitles(state.settings);
            ShowSeparator(dialog, state);
            ShowSelectedRow(dialog, state);
            return 1;
        case IDC_PROJECT_LABEL_COPY:
            Apply(dialog, state);
            if (state.label)
                QGuiApplication::clipboard()->setText(QString::fromStdString(state.label->GetText()));
            return 1;
        case pellora::IDOK:
            Apply(dialog, state);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc ContourProjectLabelDialogProc() {
    return pellora::StatefulDialogProc<ProjectLabelPageState>(ProjectLabelPageState{}, PageProc);
}
