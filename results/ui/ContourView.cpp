/*
 * Routes input on the results page by the current tool mode: the handlers set in the constructor
 * pass left-button events to free functions, which update the pointer and call the hook wired for
 * that mode. A press runs the move handling first, then captures the mouse and sets dragActive;
 * the release acts on the tool only while that flag is still set. The box tools share one box,
 * kept in page units for the drawn band and in model units for the hooks. Ending a tool takes two
 * steps in a fixed order: EndToolMode for its dialog and feedback, then ReleaseToolCapture for the
 * mouse and a tool to bring back.
 */
#include "results/ui/ContourView.h"

#include <QApplication>
#include <QFocusEvent>

#include <cmath>
#include <cstdlib>

#include "drawing/AxesSketch.h"
#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/PointerReadout.h"
#include "framework/EngineeringUnits.h"
#include "platform/qt/Dialog.h"
#include "presentation/ResultsPicture.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourAppState.h"
#include "results/ContourTitle.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"

namespace {

constexpr int kClickTolerance = 10;  // page units: a release nearer than this to its press is a click

// Inverts the pixels under a hollow rectangle, so a second call with the same corners restores the
// picture. The calls must therefore pair up exactly. The device context belongs to the view's
// overlay and is shared, which is why its raster op and brush are put back afterwards.
void DrawBand(pellora::PagePoint from, pellora::PagePoint to) {
    if (!TheContourApplication().view) return;
    pellora::DeviceContext& dc = TheContourApplication().view->Overlay();
    const pellora::RasterOp op = dc.SetRasterOp(pellora::RasterOp::Invert);
    const pellora::Brush brush = dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Hollow});
    RubberBand band;
    band.anchor = from;
    DrawRubberBandFigure(dc, band, RubberBandShape::Rectangle, to);
    dc.SelectBrush(brush);
    dc.SetRasterOp(op);
}

// Does nothing unless a band is on screen, because drawing then would leave a rectangle instead of
// removing one. box.end must still hold the corner last drawn when this runs.
void EraseBand() {
    if (TheContourApplication().box.drawn)
        DrawBand(TheContourApplication().box.anchor, TheContourApplication().box.end);
    TheContourApplication().box.drawn = false;
}

// The old band goes before box.end changes; with the order reversed, the erase would invert a
// rectangle that was never drawn and leave the old one behind.
void MoveBand(pellora::PagePoint to) {
    EraseBand();
    TheContourApplication().box.end = to;
    DrawBand(TheContourApplication().box.anchor, TheContourApplication().box.end);
    TheContourApplication().box.drawn = true;
}

// Starts an empty box at the press. The band corners come from the event in page units, but x1, y1
// and x2, y2 come from the view's exact pointer in model units, so the pointer must already have
// been updated for this press. Clearing drawn keeps the first move from erasing a band that does
// not exist.
void StartBox(const PageView::MouseInput& input) {
    TheContourApplication().box.anchor = TheContourApplication().box.end = input.view;
    TheContourApplication().box.drawn = false;
    TheContourApplication().box.x1 = TheContourApplication().box.x2 = TheContourApplication().view->pointerX;
    TheContourApplication().box.y1 = TheContourApplication().box.y2 = TheContourApplication().view->pointerY;
}

// Tests each axis on its own, and strictly. With the anchor at (100, 100), a release at (109, 91)
// is a click, while (110, 100) is a drag although it moved along one axis only.
bool NearAnchor(pellora::PagePoint p) {
    return std::abs(p.x - TheContourApplication().box.anchor.x) < kClickTolerance &&
           std::abs(p.y - TheContourApplication().box.anchor.y) < kClickTolerance;
}

void InvalidateView() {
    if (TheContourApplication().view) TheContourApplication().view->InvalidatePage();
}

// Runs a tool's click; a result of 0 ends the tool.
void RunClick(const ContourToolHooks::Click& click, double x, double y) {
    // A hook that is not wired leaves the tool running; only a call that returns 0 ends it. After
    // this returns, the mode may therefore have changed.
    if (IsWired(click) && click(x, y) == 0) EndToolAndRelease();
}

// The flag in the tool state follows the request even when there is no view, so CaptureMouse and
// ReleaseMouse are the pair to use rather than the view's own methods.
void CaptureMouse() {
    if (TheContourApplication().view) TheContourApplication().view->CaptureMouse();
    ContourTools().mouseCaptured = true;
}

void ReleaseMouse() {
    if (TheContourApplication().view) TheContourApplication().view->ReleaseMouse();
    ContourTools().mouseCaptured = false;
}

// Disposes of the dialog directly, without sending it a command. The pointer is cleared afterwards
// so that later checks of the tool dialog find none.
void CloseToolDialog() {
    if (TheContourApplication().toolDialog) TheContourApplication().toolDialog->dispose();
    TheContourApplication().toolDialog = nullptr;
}

// Lets the dialog run its own cancel handling, which Draw Contours needs to put the earlier
// contours back. The pointer is not cleared here; that is left to the dialog.
void CancelToolDialog() {
    if (TheContourApplication().toolDialog)
        TheContourApplication().toolDialog->sendCommand(pellora::IDCANCEL);
}

// Reads the grid from the page settings at each call, so a changed grid takes effect at the next
// pointer update.
void Snap(double x, double y, double& sx, double& sy) {
    SnapPointToGrid(ThePageSettings().grid, x, y, sx, sy);
}

// The band of Sketch Lines, Circles and Arcs, which those tools draw: moved to the pointer, or taken
// off the view.
void MoveSketchBand(const CVorn3View& view) {
    const ContourToolHooks& hooks = TheContourToolHooks();
    if (IsWired(hooks.moveSketchBand))
        hooks.moveSketchBand(view.pointerX, view.pointerY, view.snappedX, view.snappedY);
}
void TakeOffSketchBand() {
    const ContourToolHooks& hooks = TheContourToolHooks();
    if (IsWired(hooks.eraseSketchBand)) hooks.eraseSketchBand();
}

}  // namespace

CVorn3View::CVorn3View(QWidget* parent) : PageView(ThePageSettings(), parent) {
    // Registers the view for the free functions in this file, which reach it through the
    // application object and return early or skip their view work while it is null.
    TheContourApplication().view = this;
    setObjectName(QStringLiteral("ContourView"));
    setFocusPolicy(Qt::StrongFocus);
    SetPagePainter(
        [](pellora::DeviceContext& dc, const pellora::PageRect& paint) { DrawResults(dc, paint, 1); });
    InputHandlers handlers;
    handlers.mouseMove = [](const MouseInput& input) { ContourMouseMove(input); };
    handlers.buttonDown = [](const MouseInput& input) {
        if (input.button == Qt::LeftButton)
            ContourButtonDown(input);
        else if (input.button == Qt::RightButton || input.button == Qt::MiddleButton)
            EndToolMode();
    };
    // A right or middle click is split over its two events: the press ends the mode but keeps the
    // mouse captured, and this release lets it go and may bring back an earlier tool.
    handlers.buttonUp = [](const MouseInput& input) {
        if (input.button == Qt::LeftButton)
            ContourButtonUp(input);
        else if (input.button == Qt::RightButton || input.button == Qt::MiddleButton)
            ReleaseToolCapture();
    };
    handlers.keyDown = [this](int key, Qt::KeyboardModifiers keys) {
        if (key == Qt::Key_Escape) {
            EndToolAndRelease();
            return;
        }
        // Delete and Ctrl+Z are posted to the dialog of Modify Objects, and only while that dialog
        // exists. Neither key is a scroll key, so falling through to the switch below has no
        // further effect.
        if (ContourToolMode() == ContourTool::ModifyObjects && TheContourApplication().toolDialog) {
            if (key == Qt::Key_Delete) TheContourApplication().toolDialog->postCommand(IDC_DELETE);
            if (key == Qt::Key_Z && (keys & Qt::ControlModifier))
                TheContourApplication().toolDialog->postCommand(IDC_UNDO);
        }
        // Ctrl turns the page keys, Home and End sideways: Home goes to the vertical start,
        // Ctrl+Home to the horizontal one. The arrow keys bypass this and keep their own direction
        // with or without Ctrl.
        const bool horizontal = (keys & Qt::ControlModifier) != 0;
        auto scroll = [this, horizontal](ScrollRequest request) {
            if (horizontal)
                ScrollHorizontal(request);
            else
                ScrollVertical(request);
        };
        switch (key) {
            case Qt::Key_PageUp:
                scroll(ScrollRequest::PageBack);
                break;
            case Qt::Key_PageDown:
                scroll(ScrollRequest::PageForward);
                break;
            case Qt::Key_Home:
                scroll(ScrollRequest::Start);
                break;
            case Qt::Key_End:
                scroll(ScrollRequest::End);
                break;
            case Qt::Key_Left:
                ScrollHorizontal(ScrollRequest::LineBack);
                break;
            case Qt::Key_Right:
                ScrollHorizontal(ScrollRequest::LineForward);
                break;
            case Qt::Key_Up:
                ScrollVertical(ScrollRequest::LineBack);
                break;
            case Qt::Key_Down:
                ScrollVertical(ScrollRequest::LineForward);
                break;
            default:
                break;
        }
    };
    // Losing the capture gets the same full ending as Esc, so no band, dialog or drag flag
    // outlives the drag it belonged to.
    handlers.captureLost = [] { EndToolAndRelease(); };
    SetInputHandlers(std::move(handlers));
    SetToolDialogSource([]() -> QWidget* { return TheContourApplication().toolDialog; });
    SetCurrentCursor(ContourCursor::Arrow);
}

CVorn3View::~CVorn3View() {
    // Clears the registration only if it still names this view; a view created later may have
    // replaced it and must stay registered.
    if (TheContourApplication().view == this) TheContourApplication().view = nullptr;
}

// The cursor is set on the viewport, the child widget of the scroll area that lies under the
// pointer. The choice is also stored, because ContourMouseMove applies it again from
// CurrentCursor.
void CVorn3View::SetCurrentCursor(ContourCursor cursor) {
    cursor_ = cursor;
    viewport()->setCursor(cursor == ContourCursor::Arrow   ? Qt::ArrowCursor
                          : cursor == ContourCursor::Cross ? Qt::CrossCursor
                                                           : Qt::PointingHandCursor);
}

void CVorn3View::focusInEvent(QFocusEvent* event) {
    PageView::focusInEvent(event);
    // The check for new results is skipped while a file is being opened, since gaining the focus
    // in the middle of that would start it on a model still being filled.
    if (!ContourApp().openInProgress && IsWired(TheContourToolHooks().checkForNewResults))
        TheContourToolHooks().checkForNewResults();
}

CVorn3View* TheContourView() {
    return TheContourApplication().view;
}

pellora::Dialog* ActiveToolDialog() {
    return TheContourApplication().toolDialog;
}

void SetActiveToolDialog(pellora::Dialog* dialog) {
    TheContourApplication().toolDialog = dialog;
}

ContourToolHooks& TheContourToolHooks() {
    return TheContourApplication().toolHooks;
}

void PointerReadoutTexts(double x, double y, std::string& xText, std::string& yText) {
    FormatPointerReadouts(ThePageSettings(), x, y, xText, yText);
}

// Does the pointer part of ContourMouseMove without calling a tool. It starts from a client point,
// so it converts to model units itself, whereas a mouse event already carries them. The stored
// pointer is updated too, not just the readouts.
void RefreshPointerReadouts(QPoint client) {
    if (!TheContourApplication().view) return;
    double x = 0.0, y = 0.0;
    TheContourApplication().view->ClientToModel(client, x, y);
    TheContourApplication().view->pointerX = x;
    TheContourApplication().view->pointerY = y;
    Snap(x, y, TheContourApplication().view->snappedX, TheContourApplication().view->snappedY);
    std::string xText, yText;
    PointerReadoutTexts(TheContourApplication().view->snappedX, TheContourApplication().view->snappedY, xText,
                        yText);
    if (CMVXFrame* frame = TheContourApplication().frame) frame->SetPointerReadouts(xText, yText);
}

void ContourMouseMove(const PageView::MouseInput& input) {
    if (!TheContourApplication().view) return;
    TheContourApplication().view->SetCurrentCursor(TheContourApplication().view->CurrentCursor());
    // The pointer is stored before the tool runs, because the sketch band and the hooks below read
    // it from the view. Both forms are kept: picking uses the exact point and placing mostly the
    // snapped one.
    TheContourApplication().view->pointerX = input.x;
    TheContourApplication().view->pointerY = input.y;
    Snap(input.x, input.y, TheContourApplication().view->snappedX, TheContourApplication().view->snappedY);
    const ContourToolState& tools = ContourTools();
    const ContourToolHooks& hooks = TheContourToolHooks();
    switch (tools.mode) {
        case ContourTool::GraphNodes:
            if (IsWired(hooks.graphPickMove)) hooks.graphPickMove(input.x, input.y, input.keys);
            break;
        case ContourTool::ModifyObjects:
            if (IsWired(hooks.modifyObjectsMove))
                hooks.modifyObjectsMove(input.x, input.y, TheContourApplication().view->snappedX,
                                        TheContourApplication().view->snappedY, input.keys);
            break;
        case ContourTool::FlowPaths:
        case ContourTool::ZoomIn:
        case ContourTool::CopySelection:
        case ContourTool::PrintSelection:
        case ContourTool::ExportArea:
        case ContourTool::SketchAxes:
            // Box tools follow the pointer only during a drag. The sketch tools below need no such
            // test, since their band also moves between clicks, with no button held.
            if (tools.dragActive) MoveBand(input.view);
            break;
        case ContourTool::SketchLines:
        case ContourTool::SketchCircles:
        case ContourTool::SketchArcs:
            MoveSketchBand(*TheContourApplication().view);
            break;
        default:
            break;
    }
    // The readouts show the snapped point, so the status bar gives the coordinates a snapped click
    // would use and not the exact pointer position.
    std::string xText, yText;
    PointerReadoutTexts(TheContourApplication().view->snappedX, TheContourApplication().view->snappedY, xText,
                        yText);
    if (CMVXFrame* frame = TheContourApplication().frame) frame->SetPointerReadouts(xText, yText);
}

void ContourButtonDown(const PageView::MouseInput& input) {
    if (!TheContourApplication().view) return;
    ContourMouseMove(input);  // the press acts on the pointer where it is now
    CaptureMouse();
    ContourToolState& tools = ContourTools();
    // Set after the move handling above, so that move cannot draw a band from the anchor of an
    // earlier box. A click that ends its tool clears the flag again through ReleaseToolCapture,
    // and the release then does nothing.
    tools.dragActive = true;
    const ContourToolHooks& hooks = TheContourToolHooks();
    const double x = TheContourApplication().view->pointerX, y = TheContourApplication().view->pointerY;
    const double sx = TheContourApplication().view->snappedX, sy = TheContourApplication().view->snappedY;
    switch (tools.mode) {
        case ContourTool::NodeInfo:
            RunClick(hooks.selectNodeInfo, x, y);
            break;
        case ContourTool::ElementInfo:
            RunClick(hooks.selectElementInfo, x, y);
            break;
        case ContourTool::GraphNodes:
            if (IsWired(hooks.graphPickDown)) hooks.graphPickDown(x, y, input.keys);
            break;
        case ContourTool::ContourLabels:
            RunClick(hooks.toggleContourLabel, x, y);
            break;
        case ContourTool::FluxLabels:
            RunClick(hooks.toggleFluxLabel, x, y);
            break;
        // The press gives the first corner, snapped, and also starts a band at the exact pointer.
        // The same hook is called again on the release for the opposite corner.
        case ContourTool::SketchAxes:
            StartBox(input);
            RunClick(hooks.sketchAxesClick, sx, sy);
            break;
        case ContourTool::SketchText:
            RunClick(hooks.placeSketchText, sx, sy);
            break;
        case ContourTool::ModifyText:
            RunClick(hooks.pickSketchText, x, y);
            break;
        case ContourTool::FlowPaths:
        case ContourTool::ZoomIn:
        case ContourTool::CopySelection:
        case ContourTool::PrintSelection:
        case ContourTool::ExportArea:
            StartBox(input);
            // A new box has not been accepted yet. The flag is set on a release with an extent,
            // and EndToolMode uses it to decide whether a band is left to erase.
            tools.selectionBoxShown = false;
            break;
        case ContourTool::SketchLines:
        case ContourTool::SketchCircles:
        case ContourTool::SketchArcs: {
            // The sketch band is taken off before the click, because the click changes the figure
            // it belongs to. It is drawn again below from the new state, if the tool is still
            // running.
            TakeOffSketchBand();
            // A copy is needed because tools refers to the shared state: a click returning 0 ends
            // the tool and changes tools.mode, and the comparison below detects just that.
            const ContourTool mode = tools.mode;
            RunClick(mode == ContourTool::SketchLines     ? hooks.sketchLineClick
                     : mode == ContourTool::SketchCircles ? hooks.sketchCircleClick
                                                          : hooks.sketchArcClick,
                     sx, sy);
            if (tools.mode != mode) break;  // the tool ended
            // The line's properties are set before its first point.
            if (mode == ContourTool::SketchLines && ActiveToolDialog()) CloseToolDialog();
            MoveSketchBand(*TheContourApplication().view);
            break;
        }
        case ContourTool::ModifyObjects:
            // A result of 0 means that no drag began. Clearing the flag makes the release skip
            // modifyObjectsUp, while the tool itself stays active.
            if (IsWired(hooks.modifyObjectsDown) && hooks.modifyObjectsDown(x, y, input.keys) == 0)
                tools.dragActive = false;
            break;
        case ContourTool::ModifyPictures:
            if (IsWired(hooks.selectPictureInList) && hooks.selectPictureInList(sx, sy)) ReleaseMouse();
            break;
        case ContourTool::ImportPicture:
            // Once the picture is placed, the tool that was active before the import comes back.
            // This does not go through EndToolMode, which would discard the waiting picture.
            if (IsWired(hooks.placePictureClick) && hooks.placePictureClick(sx, sy)) {
                ReleaseMouse();
                TheContourApplication().view->SetCurrentCursor(ContourCursor::Arrow);
                tools.mode = tools.previousMode;
            }
            break;
        case ContourTool::PictureReferencePoints:
            // A result of 0 here moves on to the scale stage instead of ending the tool; any other
            // result leaves the mode as it is for another click.
            if (IsWired(hooks.pictureReferencePointClick) && hooks.pictureReferencePointClick(x, y) == 0) {
                TheContourApplication().view->SetCurrentCursor(ContourCursor::Arrow);
                tools.mode = ContourTool::PictureScale;
            }
            break;
        default:
            break;
    }
}

void ContourButtonUp(const PageView::MouseInput& input) {
    if (!TheContourApplication().view) return;
    ContourToolState& tools = ContourTools();
    // Done before the dragActive test, so the mouse is also let go after a click that started no
    // drag. Tools that keep the capture between clicks, and an open selection box, hold on to it.
    if (!KeepsCaptureBetweenClicks(tools.mode) && !tools.selectionBoxOpen) ReleaseMouse();
    if (!tools.dragActive) return;
    // Cleared before the hooks run. EndToolMode, when called from here, then sees no drag and
    // relies on selectionBoxShown alone for the band.
    tools.dragActive = false;
    const ContourToolHooks& hooks = TheContourToolHooks();
    const double x = TheContourApplication().view->pointerX, y = TheContourApplication().view->pointerY;
    // Both sides must be non-zero. From an anchor at (50, 50), a release at (80, 50) gives a flat
    // box and counts as no extent, even though the pointer moved 30 units.
    const bool hasExtent = input.view.x != TheContourApplication().box.anchor.x &&
                           input.view.y != TheContourApplication().box.anchor.y;
    switch (tools.mode) {
        case ContourTool::GraphNodes:
            if (IsWired(hooks.graphPickUp)) hooks.graphPickUp(x, y);
            break;
        case ContourTool::FlowPaths:
            // A click removes the flow path found near it, or traces a new one from the point if
            // there is none; without a search hook the index is -1, which also leads to tracing. A
            // longer drag removes the paths in the rectangle.
            if (NearAnchor(input.view)) {
                const int path = IsWired(hooks.findNearestFlowPath) ? hooks.findNearestFlowPath(x, y) : -1;
                if (path >= 0 && IsWired(hooks.deleteFlowPath)) {
                    hooks.deleteFlowPath(path);
                } else {
                    EraseBand();
                    if (IsWired(hooks.traceFlowPath)) hooks.traceFlowPath(x, y);
                }
            } else {
                EraseBand();
                if (IsWired(hooks.removeFlowPathsInRectangle))
                    hooks.removeFlowPathsInRectangle(TheContourApplication().box.x1,
                                                     TheContourApplication().box.y1, x, y);
            }
            break;
        case ContourTool::ModifyObjects:
            if (IsWired(hooks.modifyObjectsUp) && hooks.modifyObjectsUp(x, y) == 0) EndToolAndRelease();
            break;
        case ContourTool::SketchAxes:
            // The release gives the second corner; a box set ends the tool.
            EraseBand();
            // The result has the opposite sense from the press: there 0 ends the tool, here a
            // non-zero result does. At any stage other than 2 the hook is not called and the tool
            // goes on.
            if (IsWired(hooks.sketchAxesClick) && TheAxesSketch().stage == 2 &&
                hooks.sketchAxesClick(TheContourApplication().view->snappedX,
                                      TheContourApplication().view->snappedY) != 0)
                EndToolAndRelease();
            break;
        case ContourTool::ZoomIn:
            // The band comes off before the zoom, because its page coordinates belong to the
            // picture as it is scaled now. A flat box zooms nothing and keeps the tool for another
            // try.
            EraseBand();
            if (hasExtent) {
                if (IsWired(hooks.zoomToBox))
                    hooks.zoomToBox(TheContourApplication().box.x1, TheContourApplication().box.y1, x, y);
                EndToolAndRelease();
            }
            break;
        case ContourTool::CopySelection:
        case ContourTool::PrintSelection:
        case ContourTool::ExportArea:
            if (hasExtent) {
                // The band stays on screen while the copy, print or export hook runs. This flag
                // then makes EndToolMode erase it, since dragActive is already false by that time.
                tools.selectionBoxShown = true;
                TheContourApplication().box.x2 = x;
                TheContourApplication().box.y2 = y;
                const auto& action = tools.mode == ContourTool::CopySelection    ? hooks.copyBox
                                     : tools.mode == ContourTool::PrintSelection ? hooks.printBox
                                                                                 : hooks.exportBox;
                if (IsWired(action))
                    action(TheContourApplication().box.x1, TheContourApplication().box.y1, x, y);
                EndToolAndRelease();
            } else {
                EraseBand();
            }
            break;
        default:
            break;
    }
}

void EndToolMode() {
    ContourToolState& tools = ContourTools();
    // Captures the mouse so that the release of a right or middle press still reaches the view.
    // Every caller must see to it that ReleaseToolCapture follows, as EndToolAndRelease does at
    // once.
    CaptureMouse();
    const ContourTool old = tools.mode;
    // The mode is cleared before any dialog is closed. The Draw Contours dialog tests the mode
    // when it closes and would otherwise call back into this function. The switch therefore works
    // on the saved mode.
    tools.mode = ContourTool::None;
    const ContourToolHooks& hooks = TheContourToolHooks();
    bool keepCursor = false;
    switch (old) {
        case ContourTool::None:
            break;
        case ContourTool::FlowPaths:
        case ContourTool::ZoomIn:
        case ContourTool::CopySelection:
        case ContourTool::PrintSelection:
        case ContourTool::ExportArea:
            // Either flag can mean a band on screen: dragActive during a drag, selectionBoxShown
            // after an accepted box. EraseBand still checks for itself whether one was drawn.
            if (tools.dragActive || tools.selectionBoxShown) EraseBand();
            tools.selectionBoxShown = false;
            break;
        case ContourTool::NodeInfo:
        case ContourTool::ElementInfo:
            CloseToolDialog();
            break;
        case ContourTool::GraphNodes:
            if (IsWired(hooks.endGraphNodePick)) hooks.endGraphNodePick();
            CloseToolDialog();
            break;
        case ContourTool::ModifyObjects:
            if (IsWired(hooks.endModifyObjectsDrag)) hooks.endModifyObjectsDrag();
            CloseToolDialog();
            break;
        case ContourTool::SketchAxes:
            InvalidateView();
            break;
        case ContourTool::SketchText:
        case ContourTool::DrawContours:
        case ContourTool::ModifyPictures:
            CancelToolDialog();
            break;
        case ContourTool::SketchLines:
            TakeOffSketchBand();
            CloseToolDialog();
            InvalidateView();
            break;
        case ContourTool::SketchCircles:
        case ContourTool::SketchArcs:
            TakeOffSketchBand();
            break;
        case ContourTool::ImportPicture:
            if (IsWired(hooks.discardWaitingPicture)) hooks.discardWaitingPicture();
            InvalidateView();
            // Cancelling an import returns to the tool it interrupted instead of ending with no
            // mode. If that was Modify Pictures, its list is filled again, its dialog shown and
            // its selection cursor kept, hence keepCursor.
            tools.mode = tools.previousMode;
            if (tools.mode == ContourTool::ModifyPictures) {
                if (IsWired(hooks.refillPictureList)) hooks.refillPictureList();
                if (TheContourApplication().view)
                    TheContourApplication().view->SetCurrentCursor(ContourCursor::SelectObject);
                if (TheContourApplication().toolDialog) TheContourApplication().toolDialog->show();
                keepCursor = true;
            }
            ReleaseMouse();
            break;
        case ContourTool::PictureReferencePoints:
        case ContourTool::PictureScale:
            // The dialog learns which stage was cancelled from the mode.
            tools.mode = old;
            CancelToolDialog();
            // Cleared only after the cancel command has been handled, because the dialog reads the
            // stage during it.
            tools.mode = ContourTool::None;
            ReleaseMouse();
            keepCursor = true;
            break;
        default:
            CloseToolDialog();
            break;
    }
    if (!keepCursor && TheContourApplication().view)
        TheContourApplication().view->SetCurrentCursor(ContourCursor::Arrow);
    tools.selectionBoxOpen = false;
}

void ReleaseToolCapture() {
    ContourToolState& tools = ContourTools();
    tools.dragActive = false;
    if (!KeepsCaptureBetweenClicks(tools.mode)) ReleaseMouse();
    // The earlier mode is remembered so that the cursor changes only if the pop really switched
    // tools. A tool brought back gets the cross cursor, whichever it is.
    const ContourTool before = tools.mode;
    if (PopContourTool() && TheContourApplication().view && tools.mode != before)
        TheContourApplication().view->SetCurrentCursor(
            tools.mode == ContourTool::None ? ContourCursor::Arrow : ContourCursor::Cross);
}

// The order matters: EndToolMode captures the mouse and needs the old mode, while
// ReleaseToolCapture lets the mouse go and may install another mode, which would otherwise be
// ended at once.
void EndToolAndRelease() {
    EndToolMode();
    ReleaseToolCapture();
}

void UpdateContourWindowTitle() {
    if (CMVXFrame* frame = TheContourApplication().frame)
        frame->SetFrameTitle(ContourWindowTitle(ContourApp().currentFileName));
}
