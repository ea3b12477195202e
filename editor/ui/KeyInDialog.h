#pragma once
// What the KeyIn Nodes and KeyIn Elements dialogs share: a list of numbered rows over a private copy
// of a table, Copy that stores the fields as a record, Delete and Delete All, OK that puts the copy in
// place (switching the view item of the records on) and Cancel that forgets it.

#include <functional>
#include <string>

#include "drawing/PageSettings.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/NumberedRows.h"
#include "framework/MessageBox.h"
#include "mesh/KeyInCopy.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "platform/qt/Dialog.h"

// The controls every Key In dialog has, and the view item OK switches on.
struct KeyInDialogIds {
    int list, number, copy, deleteOne, deleteAll;
    ViewOption item;
};

template <class Record>
struct KeyInDialogSteps {
    const pellora::RecordTable<Record>& (*table)();
    // Fills the fields once the rows are listed; false closes the dialog as Cancel does.
    std::function<bool(pellora::Dialog&)> open;
    std::function<std::string(const Record&)> row;
    std::function<void(pellora::Dialog&, const Record&)> show;  // the fields of the one selected row
    // Checks the fields and stores them in the copy: the number stored, 0 when refused.
    std::function<std::int32_t(pellora::Dialog&, KeyInCopy<Record>&)> store;
    int (*commit)(const KeyInCopy<Record>&);
    // The dialog's other commands (0: not handled).
    std::function<long long(pellora::Dialog&, const pellora::DialogEvent&)> other;
};

template <class Record>
pellora::DialogProc KeyInDialogProc(KeyInDialogIds ids, KeyInDialogSteps<Record> steps) {
    auto listRows = [ids, steps](pellora::Dialog& dialog, KeyInCopy<Record>& copy) {
        pellora::ListHandle list = dialog.list(ids.list);
        list.setRedraw(false);
        for (std::int32_t number : copy.UsedNumbers()) {
            const int index = list.append(steps.row(*copy.Used(number)));
            list.setItemData(index, number);
        }
        list.setRedraw(true);
    };
    auto showSelected = [ids, steps](pellora::Dialog& dialog, KeyInCopy<Record>& copy) {
        const std::vector<std::int32_t> selected = SelectedRowNumbers(dialog.list(ids.list));
        dialog.button(ids.copy).setEnabled(selected.size() <= 1);
        if (selected.size() != 1) return;
        if (const Record* record = copy.Used(selected.front())) steps.show(dialog, *record);
    };
    auto deleteRows = [ids](pellora::Dialog& dialog, KeyInCopy<Record>& copy, bool all) {
        pellora::ListHandle list = dialog.list(ids.list);
        if (all) {
            copy.DeleteAll();
            list.clear();
        } else {
            for (std::int32_t number : RemoveSelectedRows(list)) copy.Delete(number);
        }
        dialog.button(ids.copy).setEnabled(true);
    };
    return pellora::StatefulDialogProc<KeyInCopy<Record>>(
        {},
        [=](pellora::Dialog& dialog, const pellora::DialogEvent& event,
            KeyInCopy<Record>& copy) -> long long {
            using pellora::DialogMessage;
            if (event.message == DialogMessage::Init) {
                if (!copy.Load(steps.table())) {
                    ShowStringMessage(dialog.windowId(), kStringNotEnoughMemory);
                    dialog.end(0);
                    return 1;
                }
                listRows(dialog, copy);
                if (!steps.open(dialog)) dialog.end(0);
                FocusAndSelect(dialog, ids.number);
                return 1;
            }
            if (event.message == DialogMessage::Close) {
                dialog.end(0);
                return 1;
            }
            if (event.message != DialogMessage::Command) return 0;
            if (event.id == ids.list) {
                if (event.notify == pellora::Notify::SelectionChange) showSelected(dialog, copy);
            } else if (event.id == ids.copy) {
                if (const std::int32_t number = steps.store(dialog, copy)) {
                    ListNumberedRow(dialog.list(ids.list), number, steps.row(*copy.Used(number)));
                    FocusAndSelect(dialog, ids.number);
                }
            } else if (event.id == ids.deleteOne || event.id == ids.deleteAll) {
                deleteRows(dialog, copy, event.id == ids.deleteAll);
            } else if (event.id == pellora::IDOK) {
                if (steps.commit(copy)) {
                    ThePageSettings().view[ids.item] = 1;
                    if (QWidget* view = TheDefineApplication().view) view->update();
                    dialog.end(1);
                }
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
            } else {
                return steps.other ? steps.other(dialog, event) : 0;
            }
            return 1;
        });
}
