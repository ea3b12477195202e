#pragma once
// The Modify Objects tool of the results program: picking, selecting, moving, resizing and deleting
// the results program's own annotation objects (sketch lines, texts, circles and arcs, the axes and
// placed pictures; owner byte 0). Objects read from the definition program's page file are drawn but
// never picked here, and nothing of the mesh or the results is touched.
//
// A press starts one of three drags: on a handle of the selection frame a resize, on an object a move
// (selecting it first), elsewhere a selection box. The first five moves after a press do nothing, so a
// click never nudges an object. The drag feedback, the handles and the selection marks are drawn in
// XOR on the view's feedback surface (ModifyObjectsHooks::feedback) and erased by drawing them again;
// the view's painting draws the marks and handles of the selection as it stands (DrawSelectionMarks).
// Without a feedback surface (headless) only the state changes.

#include <functional>

#include "drawing/SelectionFrame.h"
#include "drawing/SketchDrawing.h"
#include "platform/core/DeviceContext.h"
#include "presentation/ObjectsUndo.h"

// The kind of object under the mouse; the same bits are the categories of SelectAllSketchObjects.
enum class ModifyObjectKind : int {
    None = 0,
    Line = 16,
    Circle = 32,
    Arc = 64,
    Text = 128,
    Axes = 256,
    Picture = 512
};
constexpr int kSketchObjectCategories = 0xF0;  // any of these bits: lines, circles, arcs and texts
constexpr int kAxesCategory = 0x100;
constexpr int kPictureCategory = 0x200;
constexpr int kAllObjectCategories = -1;

// The union of the extents of the selected objects (model units), valid while hasSelection is 1.
struct SelectionBox {
    int hasSelection = 0;
    float xMinimum = 0.0f;
    float yMinimum = 0.0f;
    float xMaximum = 0.0f;
    float yMaximum = 0.0f;
};

// One drag of the tool, in view coordinates unless said otherwise.
struct ModifyObjectsDrag {
    SelectionFrameRect frame;  // the selection frame as the drag moves or resizes it
    int handle = -1;           // the handle pressed (0-7), -1 when the press was not on one
    int moving = 0;            // the drag moves the selection
    int ignoredMoves = 0;      // moves swallowed since the press
    double pressX = 0.0;       // model units: where the drag started (on the object when one was hit)
    double pressY = 0.0;
    double snapDx = 0.0;  // model units: added to the mouse displacement so that the dragged object
    double snapDy = 0.0;  // lands on the grid
    PagePoint anchor{0, 0};
    PagePoint previous{0, 0};
    PagePoint current{0, 0};
    bool buttonDown = false;
};

struct ModifyObjectsState {
    SelectionBox box;
    ModifyObjectsDrag drag;
    ObjectsUndo undo;  // while the tool's dialog is open
};
ModifyObjectsState& TheModifyObjects();

// What the tool needs of its window; the results view installs them. An empty one is skipped.
struct ModifyObjectsHooks {
    // The view's XOR feedback surface in view coordinates; null when there is none.
    std::function<pellora::DeviceContext*()> feedback;
    // Pending painting done now; the whole view painted again.
    std::function<void()> updateView;
    std::function<void()> redrawView;
    // Puts the mouse cursor on a model point.
    std::function<void(double x, double y)> moveCursor;
    // Shows the resize cursor of a handle, or the tool's own cursor for -1.
    std::function<void(int handle)> showCursor;
    // Closes the tool's dialog (the tool ended for any reason).
    std::function<void()> closeDialog;
    // The Undo button follows whether an undo is possible.
    std::function<void(bool available)> undoAvailable;
};
ModifyObjectsHooks& TheModifyObjectsHooks();

// The object under the model point that the tool may pick, by kind and index (0-based; the picture's
// list position); the point moves onto a picked line, circle or arc. Kind None when nothing is found.
struct ModifiableObject {
    ModifyObjectKind kind = ModifyObjectKind::None;
    int index = -1;
};
ModifiableObject FindModifiableObjectAt(double& x, double& y);

// Mouse handlers of the tool: the press (raw model point; with `control` the selection is kept),
// the move (raw and grid-snapped point) and the release (raw point). Press and release return 1.
int ContourModifyObjectsButtonDown(double x, double y, bool control);
void ModifyObjectsMouseMove(double x, double y, double snappedX, double snappedY);
int ContourModifyObjectsButtonUp(double x, double y);
// The tool ends, for whatever reason: an unfinished drag's feedback is erased, the selection cleared
// and the dialog closed.
void EndModifyObjectsDrag();

// Selects (value 1) or clears (value 0) every object of the categories that may be: own, in use,
// placed, and, to be selected, shown. With `redraw` the marks are erased first and, when selecting,
// drawn again.
void SelectAllSketchObjects(int categories, int value, bool redraw);
void ClearSelection(bool redraw);
void SelectAll(bool redraw);
// Adds the objects lying wholly inside the box from the press point to (x, y), model units.
void SelectObjectsInBox(double x, double y, bool redraw);
// Rebuilds the selection box and the frame from the selection marks; with `redraw` the handles move.
void RecomputeSelectionBox(bool redraw);
// The frame of the selection box in view coordinates.
SelectionFrameRect SelectionFrameOfBox(const SelectionBox& box);

// Draws the marks of the selected objects and, while the tool is active, the handles (XOR figures of
// the current selection), with marks of `markerHalfSize` + 2 page units; nothing without a selection.
// The results picture calls it while painting the view.
void DrawSelectionMarks(pellora::DeviceContext& dc, int markerHalfSize);
