#pragma once
// The picture list as the Modify Pictures dialog shows and edits it: one row per entry from the front
// (row 0) to the back, the objects-layer entry among them. Selected rows are moved one place nearer the
// front or the back as a block, deleted, or re-linked to another file; a click on the page selects the
// row of the picture under it. Only this program's own pictures can be deleted, re-linked or scaled;
// the objects-layer entry only moves, which decides which pictures lie behind the drawing.

#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/SketchObjects.h"

// The entry index of a row and back (the list keeps its entries from the back to the front); -1 for
// a row or index outside the list.
int PictureIndexOfRow(const SketchObjects& objects, int row);
int PictureRowOfIndex(const SketchObjects& objects, int index);

// The texts of the rows: each picture's absolute path, the objects layer by its name.
std::vector<std::string> PictureListRows(const SketchObjects& objects);

// The row of the objects-layer entry.
int ObjectsLayerRow(const SketchObjects& objects);

// Whether the selected rows (ascending) form one block; an empty selection does not.
bool ListSelectionIsContiguous(const std::vector<int>& rows);
// Whether they include the objects-layer row.
bool ListSelectionHasObjectsLayer(const SketchObjects& objects, const std::vector<int>& rows);
// Whether every selected row is a picture of this program's own (not the objects layer, not a picture
// read from the other program's file): those alone may be deleted, re-linked or scaled.
bool ListSelectionIsOwnPictures(const SketchObjects& objects, const std::vector<int>& rows);

// Moves the block of selected rows one row up (towards the front) or down (towards the back). Returns
// the rows the block then takes; the selection unchanged when it is no block, already at the top
// (Up) or the bottom (Down), or outside the list.
std::vector<int> MovePictureRowsUp(SketchObjects& objects, const std::vector<int>& rows);
std::vector<int> MovePictureRowsDown(SketchObjects& objects, const std::vector<int>& rows);

// Takes the entries of the selected block out of the list and returns them; nothing when the rows
// are no block or are not all own pictures.
std::vector<PictureNode> DeletePictureRows(SketchObjects& objects, const std::vector<int>& rows);

// Gives the pictures of the selected rows the selection state 2 and every other picture 0.
void SyncPictureSelection(SketchObjects& objects, const std::vector<int>& rows);

// The row of the front-most own picture at the model point, else the objects layer's row.
int PictureRowAt(const SketchObjects& objects, double x, double y);

// Puts `replacement` (a freshly loaded picture) in the place of entry `index`: it keeps the old
// picture's first corner (x1, y1), takes its own natural size at the mapping's scale, and is placed
// and selected (state 2). False, and nothing changed, for an index that is not an own picture or a
// replacement without an image.
bool RelinkPicture(SketchObjects& objects, int index, PictureNode replacement, const PageMapping& mapping);

// The entry waiting to be placed by a click (an own picture not yet placed), or -1.
int WaitingPictureIndex(const SketchObjects& objects);
// Removes the waiting entries; true when there were any.
bool DropWaitingPictures(SketchObjects& objects);
