/*
 * Runs a dialog page that edits a project label's item titles, separator and per-item INCLUDE
 * boxes. Init copies the label's settings into a working state, and the handlers change that copy
 * while the label stays as it was. Titles and the separator go into the copy as they are typed,
 * but the boxes are read from the list only when Apply runs, on OK or Copy. Apply then writes the
 * copy to the label and, if that reports a change, has the program redraw its labels. List rows
 * and settings rows share one index, so both must keep the same order.
 */
#include "drawing/ui/ProjectLabelPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

#include <utility>

#include "drawing/ProjectLabelSettings.h"
#include "drawing/SettingsFields.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

struct ProjectLabelPageState {
    ProjectLabelPageSpec spec;
    // Not owned: set by Init and forgotten on Destroy. Null also when the page was given another
    // kind of text, and then Apply does nothing.
    CDynTextProjID* label = nullptr;
    // The working copy; the label sees its changes only through Apply.
    ProjectLabelSettings settings;
};

QTreeWidget* Items(Dialog& dialog, const ProjectLabelPageState& state) {
    return qobject_cast<QTreeWidget*>(dialog.item(state.spec.items));
}

// The index serves for both the list and settings.rows, because BuildRows adds one top-level item
// per row in order. It is -1 when there is no list or no current item, so callers check the range
// before indexing.
int CurrentRow(Dialog& dialog, const ProjectLabelPageState& state) {
    QTreeWidget* items = Items(dialog, state);
    return items && items->currentItem() ? items->indexOfTopLevelItem(items->currentItem()) : -1;
}

// The rows: each item's string-table name with its INCLUDE box.
void BuildRows(Dialog& dialog, ProjectLabelPageState& state) {
    QTreeWidget* items = Items(dialog, state);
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

// Fills the title and value for the current row, or empties and disables them when no row is
// chosen. The separator's text belongs to no row and is left to ShowSeparator; only its enabling
// follows the selection here.
void ShowSelectedRow(Dialog& dialog, ProjectLabelPageState& state) {
    const ProjectLabelPageSpec& s = state.spec;
    QTreeWidget* items = Items(dialog, state);
    const int row = CurrentRow(dialog, state);
    const bool chosen = row >= 0 && row < static_cast<int>(state.settings.rows.size());
    {
        Dialog::Quiet quiet(&dialog);
        dialog.edit(s.title).setText(chosen ? state.settings.rows[static_cast<std::size_t>(row)].title : "");
    }
    dialog.edit(s.title).setEnabled(chosen);
    dialog.edit(s.separator).setEnabled(chosen);
    std::string title, value;
    // GetItem counts items from 1 and the list from 0: the first row, 0, asks for item 1.
    if (chosen && state.label) state.label->GetItem(row + 1, title, value);
    dialog.label(s.value).setText(chosen ? value : "");
    if (items) items->setEnabled(items->topLevelItemCount() > 0);
}

void ShowSeparator(Dialog& dialog, const ProjectLabelPageState& state) {
    Dialog::Quiet quiet(&dialog);
    dialog.edit(state.spec.separator).setText(state.settings.separator);
}

// The first row is made current under Quiet, so the fields are brought up to date by the direct
// call to ShowSelectedRow and not by a selection event. That call also covers the empty list,
// where nothing is chosen.
void Rebuild(Dialog& dialog, ProjectLabelPageState& state) {
    BuildRows(dialog, state);
    if (QTreeWidget* items = Items(dialog, state); items && items->topLevelItemCount() > 0) {
        Dialog::Quiet quiet(&dialog);
        items->setCurrentItem(items->topLevelItem(0));
    }
    ShowSelectedRow(dialog, state);
}

// Collects the boxes into the working rows first, since they are not tracked while the user
// clicks, then hands everything to the label. The loop stops at the shorter of list and rows.
void Apply(Dialog& dialog, ProjectLabelPageState& state) {
    if (!state.label) return;
    if (QTreeWidget* items = Items(dialog, state))
        for (int r = 0; r < items->topLevelItemCount() && r < static_cast<int>(state.settings.rows.size());
             ++r)
            state.settings.rows[static_cast<std::size_t>(r)].include =
                items->topLevelItem(r)->checkState(0) == Qt::Checked;
    // Every project label on the page shows a changed title or separator.
    if (ApplyProjectLabelSettings(state.settings, *state.label) && state.spec.labelsChanged)
        state.spec.labelsChanged();
}

// The edit's text, cut to what a title or separator holds without splitting a character.
std::string EditedTitle(Dialog& dialog, int edit) {
    return LeadingCharacters(dialog.edit(edit).text(), kProjectLabelTitleLength);
}

long long Command(Dialog& dialog, const DialogEvent& event, ProjectLabelPageState& state) {
    const ProjectLabelPageSpec& s = state.spec;
    const int id = event.id;
    if (id == s.rebuild) {
        Rebuild(dialog, state);
    } else if (id == s.items) {
        if (event.notify == Notify::SelectionChange) {
            ShowSelectedRow(dialog, state);
        } else if (event.notify == Notify::DoubleClicked) {
            if (QTreeWidget* items = Items(dialog, state); items && items->currentItem()) {
                QTreeWidgetItem* item = items->currentItem();
                // A double click anywhere on the row flips its box. Only the list item changes;
                // Apply picks the new state up later.
                item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
        }
    } else if (id == s.title) {
        if (event.notify == Notify::EditChange) {
            const int row = CurrentRow(dialog, state);
            if (row >= 0 && row < static_cast<int>(state.settings.rows.size()))
                state.settings.rows[static_cast<std::size_t>(row)].title = EditedTitle(dialog, s.title);
        }
    } else if (id == s.separator) {
        if (event.notify == Notify::EditChange) state.settings.separator = EditedTitle(dialog, s.separator);
    } else if (id == s.reset) {
        // Only the working settings are reset, so the label keeps its titles until OK or Copy.
        // Both fields are refilled because they still show the old texts.
        ResetProjectLabelTitles(state.settings);
        ShowSeparator(dialog, state);
        ShowSelectedRow(dialog, state);
    } else if (id == s.copy) {
        // The clipboard gets what the label shows once the page is applied.
        Apply(dialog, state);
        if (state.label)
            QGuiApplication::clipboard()->setText(QString::fromStdString(state.label->GetText()));
    } else if (id == pellora::IDOK) {
        Apply(dialog, state);
    } else {
        return 0;
    }
    return 1;
}

long long PageProc(Dialog& dialog, const DialogEvent& event, ProjectLabelPageState& state) {
    switch (event.message) {
        case DialogMessage::Init:
            // The text dialog passes the label as its generated-text object.
            state.label = dynamic_cast<CDynTextProjID*>(reinterpret_cast<CDynText*>(event.wParam));
            state.settings = state.label ? ReadProjectLabelSettings(*state.label) : ProjectLabelSettings{};
            dialog.edit(state.spec.title).setLimit(static_cast<int>(kProjectLabelTitleLength));
            dialog.edit(state.spec.separator).setLimit(static_cast<int>(kProjectLabelTitleLength));
            Rebuild(dialog, state);
            ShowSeparator(dialog, state);
            return 1;
        case DialogMessage::Destroy:
            state.label = nullptr;
            state.settings = ProjectLabelSettings{};
            return 0;
        case DialogMessage::Command:
            return Command(dialog, event, state);
        default:
            return 0;
    }
}

}  // namespace

// The state moves into the returned procedure. Destroy clears the label and settings but keeps the
// spec, so the same procedure can serve a later page, though not two at once.
pellora::DialogProc ProjectLabelPageProc(ProjectLabelPageSpec spec) {
    ProjectLabelPageState state;
    state.spec = std::move(spec);
    return pellora::StatefulDialogProc<ProjectLabelPageState>(std::move(state), PageProc);
}
