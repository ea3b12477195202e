#pragma once
// The picture list of the Modify Pictures dialogs of both drawing programs: a row a picture (and one
// for the objects layer), the selected rows' pictures marked on the page, and the buttons as the
// selection allows them. Each program names its own controls.

#include <functional>
#include <vector>

namespace pellora {
class Dialog;
}

struct PictureListIds {
    int list;
    int up, down, remove, link, scale;  // buttons
};

std::vector<int> SelectedPictureRows(pellora::Dialog& dialog, const PictureListIds& ids);

// The rows anew from the page's pictures.
void FillPictureList(pellora::Dialog& dialog, const PictureListIds& ids);

// The pictures of the selected rows take the selection state 2; `repaint` draws their frames anew.
void SyncPictureListSelection(pellora::Dialog& dialog, const PictureListIds& ids,
                              const std::function<void()>& repaint);

// Up and Down for a block of rows, Delete for a block of the program's own pictures, Link and Scale
// for one of them.
void RefreshPictureButtons(pellora::Dialog& dialog, const PictureListIds& ids);

// Selects exactly `rows` (the last one current), then refreshes the buttons and the selection.
void SelectPictureRows(pellora::Dialog& dialog, const PictureListIds& ids, const std::vector<int>& rows,
                       const std::function<void()>& repaint);
