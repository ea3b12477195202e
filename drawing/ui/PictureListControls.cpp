/*
 * Keeps a dialog's picture list, its buttons and the marks on the page in step. The list control
 * holds the selection; the button states and the selection in the shared sketch objects are
 * derived from it by reading the selected rows back.
 */
#include "drawing/ui/PictureListControls.h"

#include <QApplication>

#include <string>

#include "drawing/PictureListEdit.h"
#include "drawing/SketchObjects.h"
#include "platform/qt/Dialog.h"

std::vector<int> SelectedPictureRows(pellora::Dialog& dialog, const PictureListIds& ids) {
    return dialog.list(ids.list).selectedIndices();
}

void FillPictureList(pellora::Dialog& dialog, const PictureListIds& ids) {
    // Qt keeps override cursors on a stack, so this call needs its matching restore at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pellora::ListHandle list = dialog.list(ids.list);
    list.clear();
    for (const std::string& row : PictureListRows(TheSketchObjects())) list.append(row);
    QApplication::restoreOverrideCursor();
}

void SyncPictureListSelection(pellora::Dialog& dialog, const PictureListIds& ids,
                              const std::function<void()>& repaint) {
    SyncPictureSelection(TheSketchObjects(), SelectedPictureRows(dialog, ids));
    repaint();
}

void RefreshPictureButtons(pellora::Dialog& dialog, const PictureListIds& ids) {
    const SketchObjects& objects = TheSketchObjects();
    const std::vector<int> rows = SelectedPictureRows(dialog, ids);
    // Moving needs only a contiguous block, deleting also needs the program's own pictures, and
    // Link and Scale need exactly one such row.
    const bool block = ListSelectionIsContiguous(rows);
    const bool own = ListSelectionIsOwnPictures(objects, rows);
    dialog.button(ids.up).setEnabled(block);
    dialog.button(ids.down).setEnabled(block);
    dialog.button(ids.remove).setEnabled(block && own);
    dialog.button(ids.link).setEnabled(rows.size() == 1 && own);
    dialog.button(ids.scale).setEnabled(rows.size() == 1 && own);
}

void SelectPictureRows(pellora::Dialog& dialog, const PictureListIds& ids, const std::vector<int>& rows,
                       const std::function<void()>& repaint) {
    pellora::ListHandle list = dialog.list(ids.list);
    // The index -1 addresses all rows, which clears the old selection before the new one is built.
    list.setSelected(-1, false);
    for (int row : rows) list.setSelected(row, true);
    if (!rows.empty()) list.setCurrentIndex(rows.back());
    // Both calls read the selection back from the list, so they must come after the last row is
    // set.
    RefreshPictureButtons(dialog, ids);
    SyncPictureListSelection(dialog, ids, repaint);
}
