#pragma once
// The definition view's mouse and keys, read by the current InteractionMode. The view window passes
// every left press, move and release, every right or middle press and release, every key press and
// the focus lost during a captured drag to the handlers below; they draw the rubber band, call the
// tool of the mode, write the pointer readouts and end or cancel unfinished input. The window itself
// is reached through DefineViewPort, so that all of this runs and is tested without one.

#include <functional>
#include <string>

#include "drawing/PageScrolling.h"
#include "drawing/RubberBand.h"
#include "editor/InteractionMode.h"

// The cursors of the view (CurrentViewCursor).
enum : ViewCursor { kArrowViewCursor = 1, kCrossViewCursor = 2, kSelectObjectViewCursor = 3 };
// The cursor a mode is entered with; 0 for the modes that keep the cursor they found.
ViewCursor CursorOfMode(InteractionMode mode);

// The mouse state of the view.
struct ViewMouseState {
    int mouseCaptured = 0;          // the view holds the capture for the handlers
    int pickInProgress = 0;         // a node pick along a line has started (boundary and initial conditions)
    int dragActive = 0;             // set by a press; handlers that refuse a press clear it
    double rawX = 0.0, rawY = 0.0;  // RawPointerPosition, model units
    double x = 0.0, y = 0.0;        // PointerPosition: the raw one snapped when snapping is on
    PagePoint pressPoint;           // where the last press was, view coordinates
    float selectionArea[4] = {};    // start x, y and end x, y (model units) of the copy, print, export box
    int selectionAreaSet = 0;
    float zoomBox[4] = {};  // x minimum, y minimum, x maximum, y maximum of the Zoom In box
    bool boxArmed = false;  // modes 4 and 7: the pointer was beyond the threshold at the last move
    InteractionMode pictureReturnMode = InteractionMode::Idle;  // where PlacePicture returns to
    bool control = false;  // Ctrl held at the last mouse event
};
ViewMouseState& ViewMouse();
// The view's rubber band.
RubberBand& ViewRubberBand();

// What the handlers need of the view window.
class DefineViewPort {
public:
    virtual ~DefineViewPort() = default;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // One feedback step of ViewRubberBand (DrawRubberBandShape in the view's feedback).
    virtual void DrawRubberBand(int pen, RubberBandShape shape, bool final) = 0;
    virtual void InvalidateView() = 0;
    virtual void ShowPointerReadouts(const std::string& xText, const std::string& yText) = 0;
    virtual bool HasScrollBar(bool vertical) const = 0;
    virtual void Scroll(bool vertical, ScrollRequest request) = 0;
    // The modeless tool dialog of the mode (ActiveToolDialog).
    virtual bool ToolDialogOpen() const = 0;
    virtual void CloseToolDialog() = 0;  // the close message
    virtual void SendToolDialogCommand(int id) = 0;
    virtual void PostToolDialogCommand(int id) = 0;
    virtual void FocusToolDialog() = 0;
};
// The window installs its port (nullptr when it goes); the handlers do nothing without one.
void InstallDefineViewPort(DefineViewPort* port);
DefineViewPort* TheDefineViewPort();

// The editing routines of a mode's tool, each optional. A press or release gets the point the mode
// reads (raw or snapped) and returns what the tool's routine returns; stage tells how far the tool's
// input has come (the points or corners given, the line-pick state, the axes click count).
struct ViewTool {
    std::function<int(double x, double y, bool shift)> press;
    std::function<int(double x, double y)> release;
    std::function<void(double rawX, double rawY, double x, double y, bool shift)> move;
    std::function<int()> stage;
    std::function<void()> cancel;  // the tool's own part of Cancel
};
void SetViewTool(InteractionMode mode, ViewTool tool);
const ViewTool& ViewToolOf(InteractionMode mode);
void ClearViewTools();

// The pointer as the window gives it: its place in view coordinates and in model units.
struct ViewPointer {
    PagePoint view;
    double x = 0.0, y = 0.0;
    bool shift = false;
    bool control = false;
};

void ViewMouseMove(const ViewPointer& pointer);
void ViewButtonDown(const ViewPointer& pointer);
void ViewButtonUp(const ViewPointer& pointer);
// A right or middle press, Esc, the dispatcher's Cancel, the focus lost during a captured drag.
void CancelMouseOperation();
// A right or middle release and after every Cancel: brings back a mode that a box mode ran over.
void ReleaseMouseAndRestoreMode();
// Both, as Cancel does.
void CancelViewTool();
// Cancel, and once more when it brought back a region's corner picking (a box mode ran over it): the
// picking's placeholder nodes must not stay in a model that is then saved or recorded.
void CancelViewToolAndRegionPicking();
// Cancels the mode in use and enters `mode` with its cursor; the mode in use again only cancels it.
void EnterInteractionMode(InteractionMode mode);

enum class ViewKey { Escape, Delete, Z, Up, Down, Left, Right, PageUp, PageDown, Home, End, Other };
void ViewKeyDown(ViewKey key, bool control);

// Command ids the handlers post to the Modify Objects dialog.
constexpr int kModifyObjectsDeleteCommand = 242;
constexpr int kModifyObjectsUndoCommand = 1082;
