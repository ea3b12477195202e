/*
 * Joins the page window to the editor's mouse and key handling, in both directions. Qt input
 * arrives through the handlers set in the constructor, is translated into ViewPointer and ViewKey,
 * and goes on to the interaction mode in use. The editor answers through ViewWindowPort, which
 * draws the rubber band, scrolls, captures the mouse and reaches the open tool dialog. The port
 * and the cursor callback refer to the view, so the destructor withdraws them before the window
 * goes.
 */
#include "editor/ui/DefineView.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <memory>

#include "drawing/PageSettings.h"
#include "drawing/ui/PageZoom.h"
#include "editor/BoundaryToolPicks.h"
#include "editor/DefinitionPage.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefineToolWiring.h"
#include "editor/ui/DefineToolCommands.h"
#include "editor/ui/DefineViewCommands.h"
#include "platform/qt/Dialog.h"

namespace {

// A dialog that is already disposed counts as none, so callers need a single null test whether it
// was never opened or has been closed.
pellora::Dialog* ToolDialog() {
    pellora::Dialog* dialog = TheDefineApplication().toolDialog;
    return dialog && !dialog->isDisposed() ? dialog : nullptr;
}

// The view window as the mouse handlers reach it.
class ViewWindowPort : public DefineViewPort {
public:
    // Holds a plain reference, so the port must not be used after its view; the view owns the port
    // and uninstalls it in its destructor.
    explicit ViewWindowPort(CVorn1View& view) : view_(view) {}

    void CaptureMouse() override { view_.CaptureMouse(); }
    void ReleaseMouse() override { view_.ReleaseMouse(); }
    void DrawRubberBand(int pen, RubberBandShape shape, bool final) override {
        // The band's geometry is not passed in: it is read from the shared rubber band state at
        // the time of the call.
        view_.DrawRubberBand(ViewRubberBand(), pen, shape, final);
    }
    void InvalidateView() override { view_.InvalidatePage(); }
    void ShowPointerReadouts(const std::string& x, const std::string& y) override {
        // Without a main frame the readouts are dropped.
        if (CMainFrame* frame = TheDefineFrame()) frame->SetPointerReadouts(x, y);
    }
    bool HasScrollBar(bool vertical) const override {
        return vertical ? view_.ScrollBars().verticalEnabled : view_.ScrollBars().horizontalEnabled;
    }
    void Scroll(bool vertical, ScrollRequest request) override {
        if (vertical)
            view_.ScrollVertical(request);
        else
            view_.ScrollHorizontal(request);
    }
    bool ToolDialogOpen() const override { return ToolDialog() != nullptr; }
    void CloseToolDialog() override {
        if (pellora::Dialog* dialog = ToolDialog()) dialog->close();
    }
    void SendToolDialogCommand(int id) override {
        if (pellora::Dialog* dialog = ToolDialog()) dialog->sendCommand(id);
    }
    void PostToolDialogCommand(int id) override {
        if (pellora::Dialog* dialog = ToolDialog()) dialog->postCommand(id);
    }
    void FocusToolDialog() override {
        if (pellora::Dialog* dialog = ToolDialog()) {
            // In Qt a widget receives the keyboard focus only while its window is active, so
            // activation comes first.
            dialog->activateWindow();
            dialog->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    CVorn1View& view_;
};

Qt::CursorShape CursorShape(ViewCursor cursor) {
    switch (cursor) {
        case kCrossViewCursor:
            return Qt::CrossCursor;
        case kSelectObjectViewCursor:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

// The modifiers arrive as one set of flags; each is tested by itself, so Ctrl+Shift sets both
// fields.
ViewPointer Pointer(const PageView::MouseInput& input) {
    return ViewPointer{input.view, input.x, input.y, (input.keys & Qt::ShiftModifier) != 0,
                       (input.keys & Qt::ControlModifier) != 0};
}

// Keys without a case still reach the key handler, as Other.
ViewKey KeyOf(int key) {
    switch (key) {
        case Qt::Key_Escape:
            return ViewKey::Escape;
        case Qt::Key_Delete:
            return ViewKey::Delete;
        case Qt::Key_Z:
            return ViewKey::Z;
        case Qt::Key_Up:
            return ViewKey::Up;
        case Qt::Key_Down:
            return ViewKey::Down;
        case Qt::Key_Left:
            return ViewKey::Left;
        case Qt::Key_Right:
            return ViewKey::Right;
        case Qt::Key_PageUp:
            return ViewKey::PageUp;
        case Qt::Key_PageDown:
            return ViewKey::PageDown;
        case Qt::Key_Home:
            return ViewKey::Home;
        case Qt::Key_End:
            return ViewKey::End;
        default:
            return ViewKey::Other;
    }
}

bool IsCancelButton(Qt::MouseButton button) {
    return button == Qt::RightButton || button == Qt::MiddleButton;
}

// The end of a Zoom In drag: the view shows the box.
int ZoomToViewBox(double, double) {
    // The four box values must be in the zoom history before the zoom, which takes its box from
    // there; the release position itself is not needed.
    std::copy(ViewMouse().zoomBox, ViewMouse().zoomBox + 4, TheZoomHistory().box);
    ZoomDefineViewToBox();
    return 1;
}

}  // namespace

CVorn1View::CVorn1View(QWidget* parent) : PageView(ThePageSettings(), parent) {
    setObjectName(QStringLiteral("DefineView"));
    TheDefineApplication().view = this;
    SetPagePainter(PaintDefinitionPage);
    InputHandlers handlers;
    handlers.mouseMove = [](const MouseInput& input) { ViewMouseMove(Pointer(input)); };
    handlers.buttonDown = [](const MouseInput& input) {
        if (input.button == Qt::LeftButton)
            ViewButtonDown(Pointer(input));
        else if (IsCancelButton(input.button))
            CancelMouseOperation();
    };
    // Cancelling takes two halves: pressing the right or middle button stops the operation, and
    // letting it go releases the mouse and restores the mode.
    handlers.buttonUp = [](const MouseInput& input) {
        if (input.button == Qt::LeftButton)
            ViewButtonUp(Pointer(input));
        else if (IsCancelButton(input.button))
            ReleaseMouseAndRestoreMode();
    };
    handlers.keyDown = [](int key, Qt::KeyboardModifiers keys) {
        ViewKeyDown(KeyOf(key), (keys & Qt::ControlModifier) != 0);
    };
    handlers.captureLost = [] { CancelViewTool(); };
    SetInputHandlers(std::move(handlers));
    // Passed as a function because tool dialogs come and go while the view lives; the current one
    // is looked up when asked for.
    SetToolDialogSource([]() -> QWidget* { return ToolDialog(); });
    port_ = std::make_unique<ViewWindowPort>(*this);
    InstallDefineViewPort(port_.get());
    // This callback captures the view, which is why the destructor replaces it with null.
    InstallCursorDisplay([this](ViewCursor cursor) { viewport()->setCursor(CursorShape(cursor)); });
    ViewTool zoomIn;
    zoomIn.release = ZoomToViewBox;
    SetViewTool(InteractionMode::ZoomIn, zoomIn);
    // The boundary-condition tool: a Shift press chains nodes, a plain press picks a node or side or
    // starts a box, whose release applies the condition inside it.
    ViewTool nodeConditions;
    nodeConditions.press = [](double x, double y, bool shift) {
        if (shift) return NodeBoundaryClick(x, y);
        // A plain press ends a chain begun with Shift before it starts its own pick, so the two do
        // not run together.
        BoundaryTool().pickInProgress = false;
        return BeginBoundaryConditionPick(x, y);
    };
    nodeConditions.release = [](double x, double y) { return EndNodeBoundaryBox(x, y); };
    SetViewTool(InteractionMode::DrawBoundaryConditions, nodeConditions);
    ViewTool sideConditions;
    // Starts like a plain press of the tool above but ignores Shift; the difference lies in the
    // release, which works on edges.
    sideConditions.press = [](double x, double y, bool) { return BeginBoundaryConditionPick(x, y); };
    sideConditions.release = [](double x, double y) { return EndEdgeBoundaryBox(x, y); };
    SetViewTool(InteractionMode::DrawFluxBoundaryConditions, sideConditions);
    InstallDefineMeshTools();
    InstallDefineToolModes();
    // Set after the cursor callback is installed, so that the arrow can reach the viewport.
    SetCurrentViewCursor(kArrowViewCursor);
}

CVorn1View::~CVorn1View() {
    // The callback and the port are withdrawn from the editor before the port is destroyed, so
    // that no call arrives through a dangling pointer.
    InstallCursorDisplay(nullptr);
    InstallDefineViewPort(nullptr);
    port_.reset();
    // If another view has registered itself meanwhile, its entry stays.
    if (TheDefineApplication().view == this) TheDefineApplication().view = nullptr;
}

bool CVorn1View::event(QEvent* event) {
    // In Modify Objects, Ctrl+Z in the view undoes the dialog's last change (ViewKeyDown), before the
    // frame's Undo shortcut could take it.
    if (event->type() == QEvent::ShortcutOverride &&
        CurrentInteractionMode() == InteractionMode::ModifyObjects) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl: Ctrl+Shift+Z falls through to the base class.
        if (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier) {
            // An accepted ShortcutOverride makes Qt deliver the key as an ordinary key press
            // instead of firing the shortcut, and so it comes to the keyDown handler.
            event->accept();
            return true;
        }
    }
    return PageView::event(event);
}
