#pragma once
// The selection of the definition program's Modify Objects tool: the selection byte of every
// selectable record (nodes, elements, the four sketch kinds, flux sections, initial water-table lines,
// placed pictures, the axes, the infinite elements' pole), the rules for selecting and clearing them,
// the bounding rectangle of the selection (its extents) with the eight handles of its frame, the hit
// test that decides what a click grabs, and the marks drawn over selected objects. Only records in use
// take part, and only the program's own sketch objects, pictures and axes (owner byte 0). A category
// is selected only while the view shows it; clearing and the extents ignore what is shown.
//
// Marks and handles are XOR figures: drawing them again erases them. They are drawn on the view's
// feedback surface (DefineSelectionHooks::feedback) and, by the model drawing, over a painted view.

#include <functional>

#include "drawing/SelectionFrame.h"
#include "platform/core/DeviceContext.h"

enum class SelectionCategory : int {
    Node = 1,
    Element = 2,
    SketchLine = 16,
    SketchCircle = 32,
    SketchArc = 64,
    SketchText = 128,
    Axes = 256,
    FluxSection = 512,
    WaterTableLine = 1024,
    InfiniteElementPole = 4096,
    Picture = 8192,
};
constexpr int kAllSelectionCategories = -1;
constexpr int kSketchSelectionCategories = 0xF0;  // any of these bits stands for all four sketch kinds

// Mouse-message key flags of the tool's handlers.
constexpr int kShiftKeyFlag = 4;
constexpr int kControlKeyFlag = 8;

struct SelectionState {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;  // extents (model units), valid while frameShown
    int frameShown = 0;
    int grabbedHandle = -1;
    int autoFitPage = 0;  // the dialog's Auto-Fit Page; kept while the program runs
    int buttonDown = 0;
    int dragging = 0;
    int dragCounter = 0;                        // mouse moves seen since the press
    double dragStartX = 0.0, dragStartY = 0.0;  // model units: the hit point of the press
    double boxEndX = 0.0, boxEndY = 0.0;        // the box's second corner, the chain's next node
    double grabDx = 0.0, grabDy = 0.0;  // added to the pointer so the grabbed object lands on the grid
    int chainActive = 0;
    // The frame in view coordinates: the extents', or during a drag the one moved or resized.
    SelectionFrameRect frame;
    PagePoint anchor{0, 0}, previous{0, 0}, current{0, 0}, click{0, 0};
};
SelectionState& TheSelection();

// What the selection needs of the window; an empty member is skipped.
struct DefineSelectionHooks {
    std::function<pellora::DeviceContext*()> feedback;   // the view's XOR surface, view coordinates
    std::function<void()> updateView;                    // pending painting done now
    std::function<void()> redrawView;                    // the whole view painted again
    std::function<void(int handle)> showCursor;          // a handle's size cursor, -1 the tool's own
    std::function<void(double x, double y)> moveCursor;  // onto a model point
    std::function<void()> closeDialog;                   // the tool's dialog is told to close
    std::function<void(bool available)> undoAvailable;   // the dialog's Undo button
};
DefineSelectionHooks& TheDefineSelectionHooks();

// Sets (select 1) or clears (0) the byte of every object of the categories (SelectionCategory bits,
// -1 all) and recomputes the extents when anything changed. With `redraw` the marks are erased
// first and, when selecting, drawn again. Returns `redraw`.
int SetSelection(int categories, int select, int redraw);
int ClearSelection(int redraw);
int SelectAll(int redraw);
// Selects one object (its 0-based index); with `exclusive` the rest of the selection is cleared
// first. 1 when it became selected; 0 when it was already, is not the program's own, or the index is
// outside its table.
int SelectSingleObject(SelectionCategory kind, int index, int exclusive);
// Adds what lies in the box from the press point (dragStart) to (x, y), model units: nodes in the
// model box, its edges included; elements, sketch objects and flux sections and water-table lines
// whose view points lie in the view box, its right and top edges excluded; pictures and the axes in
// the model box. A box of no size (the release on the press's view point) selects nothing. 1.
int SelectInBox(double x, double y, int redraw);
// Recomputes the extents from every selected object, shown or not, and the frame; with `redraw` the
// handles move. 1.
int ComputeSelectionExtents(int redraw);

// The object under (x, y), model units, by the order nodes, sketch lines, texts, circles, arcs, flux
// sections, water-table lines, axes, pictures, the pole, elements, among the shown categories: its
// 0-based index (0 for the axes and the pole) and kind; the point moves onto the object's pick point;
// (dx, dy) is the offset that lands the object's reference point on the grid while snapping is on (none
// for a node, the axes or the pole). -1 when nothing is there.
int HitTestSelectable(double& x, double& y, double& dx, double& dy, SelectionCategory& kind);
// The handle (0-7) of the shown frame that holds the model point strictly within 10 view units in x
// and y; -1 when none or nothing is selected.
int HitSelectionHandleAt(double x, double y);
// A Shift-click on node `node`: the chain of straight runs of nodes from the previous chain node.
void ExtendNodeChain(int node, double x, double y, int keys);

// The marks of the selected objects and, while the tool runs, the handles, with marks of half-size
// `markerHalfSize` + 2 (XOR). The model drawing calls it last on the view.
void DrawSelectionOverlay(pellora::DeviceContext& dc, int markerHalfSize);
// The marks alone on the feedback surface (a second call erases them), and the handles alone.
void DrawSelectionHighlight();
void DrawSelectionFrameNow();
