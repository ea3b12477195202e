/*
 * Edits the picture list through row numbers that run opposite to the order of the entries, so a
 * row is turned into an index before an entry is touched. Moving and deleting check the whole
 * selection first and then change the vector with a single rotate or erase, so a refused selection
 * leaves the list as it was. Rows and indices are plain positions: after a move or a delete, those
 * held from before may name other entries. Re-linking and finding a picture under a point rely on
 * the size and hit test of Pictures.h.
 */
#include "drawing/PictureListEdit.h"

#include <algorithm>

#include "drawing/Pictures.h"

namespace {

bool IsOwnPicture(const PictureNode& p) {
    return p.kind != PictureKind::ObjectsLayer && p.owner == ObjectOwner::Define;
}

// As an int, the count compares correctly with negative rows and indices, which an unsigned size
// would turn into huge values.
int RowCount(const SketchObjects& objects) {
    return static_cast<int>(objects.pictures.size());
}

// Looks at the two ends only, which is enough for ascending rows; MoveBlock therefore tests for a
// block first.
bool RowsInList(const SketchObjects& objects, const std::vector<int>& rows) {
    return !rows.empty() && rows.front() >= 0 && rows.back() < RowCount(objects);
}

// Moves the block [first, last] of rows by `step` (-1 up, +1 down) by rotating it with its neighbour.
std::vector<int> MoveBlock(SketchObjects& objects, const std::vector<int>& rows, int step) {
    if (!ListSelectionIsContiguous(rows) || !RowsInList(objects, rows)) return rows;
    const int first = rows.front(), last = rows.back();
    // At either end of the list the block has no neighbour to change places with, and the
    // rotations below would reach outside the vector.
    if ((step < 0 && first == 0) || (step > 0 && last == RowCount(objects) - 1)) return rows;
    // In entry order (back to front) a row further up is a larger index.
    auto& list = objects.pictures;
    // With 5 entries and rows {1, 2}, lowIndex is 2 and highIndex is 3. Up rotates indices 2 to 4
    // so that entry 4 lands at 2 and the block at 3 and 4, which are rows 0 and 1. Down rotates 1
    // to 3 so that entry 1 lands at 3 and the block takes rows 2 and 3.
    const int lowIndex = PictureIndexOfRow(objects, last), highIndex = PictureIndexOfRow(objects, first);
    if (step < 0)  // the entry in front of the block goes behind it
        std::rotate(list.begin() + lowIndex, list.begin() + highIndex + 1, list.begin() + highIndex + 2);
    else  // the entry behind the block goes in front of it
        std::rotate(list.begin() + lowIndex - 1, list.begin() + lowIndex, list.begin() + highIndex + 1);
    std::vector<int> moved;
    for (int row : rows) moved.push_back(row + step);
    return moved;
}

}  // namespace

// With 5 entries, row 0 is index 4 and row 4 is index 0. The formula is its own inverse, so
// PictureRowOfIndex uses the same one.
int PictureIndexOfRow(const SketchObjects& objects, int row) {
    return row >= 0 && row < RowCount(objects) ? RowCount(objects) - 1 - row : -1;
}

int PictureRowOfIndex(const SketchObjects& objects, int index) {
    return index >= 0 && index < RowCount(objects) ? RowCount(objects) - 1 - index : -1;
}

std::vector<std::string> PictureListRows(const SketchObjects& objects) {
    std::vector<std::string> rows;
    for (auto p = objects.pictures.rbegin(); p != objects.pictures.rend(); ++p) rows.push_back(p->path);
    return rows;
}

int ObjectsLayerRow(const SketchObjects& objects) {
    return PictureRowOfIndex(objects, static_cast<int>(ObjectsLayerPosition(objects)));
}

bool ListSelectionIsContiguous(const std::vector<int>& rows) {
    if (rows.empty()) return false;
    // Each row must be exactly one more than the row before it: {3, 4} passes, while {3, 5}, {4,
    // 3} and the duplicate {3, 3} fail. A single row is a block.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i] != rows[i - 1] + 1) return false;
    return true;
}

bool ListSelectionHasObjectsLayer(const SketchObjects& objects, const std::vector<int>& rows) {
    return std::find(rows.begin(), rows.end(), ObjectsLayerRow(objects)) != rows.end();
}

bool ListSelectionIsOwnPictures(const SketchObjects& objects, const std::vector<int>& rows) {
    if (rows.empty()) return false;
    for (int row : rows) {
        const int index = PictureIndexOfRow(objects, row);
        // A row outside the list fails the whole selection, which lets DeletePictureRows use the
        // indices without a range check of its own.
        if (index < 0 || !IsOwnPicture(objects.pictures[static_cast<std::size_t>(index)])) return false;
    }
    return true;
}

std::vector<int> MovePictureRowsUp(SketchObjects& objects, const std::vector<int>& rows) {
    return MoveBlock(objects, rows, -1);
}

std::vector<int> MovePictureRowsDown(SketchObjects& objects, const std::vector<int>& rows) {
    return MoveBlock(objects, rows, +1);
}

std::vector<PictureNode> DeletePictureRows(SketchObjects& objects, const std::vector<int>& rows) {
    if (!ListSelectionIsContiguous(rows) || !ListSelectionIsOwnPictures(objects, rows)) return {};
    auto& list = objects.pictures;
    // The last row gives the lowest index, so the range runs from rows.back() to one past
    // rows.front(). With 5 entries, rows {1, 2} take out indices 2 and 3, returned from back to
    // front.
    const auto low = list.begin() + PictureIndexOfRow(objects, rows.back());
    const auto high = list.begin() + PictureIndexOfRow(objects, rows.front()) + 1;
    std::vector<PictureNode> removed(low, high);
    list.erase(low, high);
    return removed;
}

void SyncPictureSelection(SketchObjects& objects, const std::vector<int>& rows) {
    // Clearing comes first, so a picture that has left the selection loses its state; the
    // objects-layer entry keeps its own value in both steps.
    for (PictureNode& p : objects.pictures)
        if (p.kind != PictureKind::ObjectsLayer) p.selected = 0;
    for (int row : rows) {
        const int index = PictureIndexOfRow(objects, row);
        if (index < 0) continue;
        PictureNode& p = objects.pictures[static_cast<std::size_t>(index)];
        if (p.kind != PictureKind::ObjectsLayer) p.selected = 2;
    }
}

int PictureRowAt(const SketchObjects& objects, double x, double y) {
    const int index = FindPictureAt(objects, x, y, ObjectOwner::Define);
    return index >= 0 ? PictureRowOfIndex(objects, index) : ObjectsLayerRow(objects);
}

bool RelinkPicture(SketchObjects& objects, int index, PictureNode replacement, const PageMapping& mapping) {
    if (index < 0 || index >= RowCount(objects)) return false;
    // This refers into the list itself, so its corner has to be read before the entry is
    // overwritten at the end.
    const PictureNode& old = objects.pictures[static_cast<std::size_t>(index)];
    if (!IsOwnPicture(old)) return false;
    double width = 0.0, height = 0.0;
    // The size is the last thing that can fail, and the list has not been changed up to here. The
    // old second corner is dropped, so stretching applied to the old picture is not carried over.
    if (!GetPictureNaturalSize(replacement, mapping, width, height)) return false;
    replacement.owner = ObjectOwner::Define;
    replacement.x1 = old.x1;
    replacement.y1 = old.y1;
    replacement.x2 = static_cast<float>(old.x1 + width);
    replacement.y2 = static_cast<float>(old.y1 + height);
    replacement.placed = 1;
    replacement.selected = 2;
    objects.pictures[static_cast<std::size_t>(index)] = std::move(replacement);
    return true;
}

int WaitingPictureIndex(const SketchObjects& objects) {
    // When several pictures wait, the one nearest the back is returned.
    for (std::size_t i = 0; i < objects.pictures.size(); ++i)
        if (IsOwnPicture(objects.pictures[i]) && !objects.pictures[i].placed) return static_cast<int>(i);
    return -1;
}

bool DropWaitingPictures(SketchObjects& objects) {
    auto& list = objects.pictures;
    const auto kept = std::remove_if(list.begin(), list.end(),
                                     [](const PictureNode& p) { return IsOwnPicture(p) && !p.placed; });
    // Has to be worked out before the erase, which invalidates both iterators. The entries that
    // stay keep their order from back to front.
    const bool dropped = kept != list.end();
    list.erase(kept, list.end());
    return dropped;
}
