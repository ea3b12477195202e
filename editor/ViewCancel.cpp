// Ending the definition view's unfinished mouse work (Cancel) and its keys.

#include <cstdint>

#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "editor/DrawElementsTool.h"
#include "editor/ViewFeedback.h"
#include "editor/ViewInput.h"

namespace {

using M = InteractionMode;

// Sent through SendToolDialogCommand only, by the text and picture modes that end their dialog
// with a command.
constexpr int kCancelCommand = 2;

DefineViewPort* Port() {
    return TheDefineViewPort();
}

// Sends nothing when no dialog is open, so the branches of Cancel can call it without knowing
// whether their mode still has one.
void CloseToolDialog() {
    if (Port() && Port()->ToolDialogOpen()) Port()->CloseToolDialog();
}

// Ends the dialog by a command instead of the close message that CloseToolDialog gives it.
void CancelToolDialog() {
    if (Port() && Port()->ToolDialogOpen()) Port()->SendToolDialogCommand(kCancelCommand);
}

void Invalidate() {
    if (Port()) Port()->InvalidateView();
}

// A mode without a tool or without a stage routine counts as stage 0, so the stage tests in Cancel
// find nothing to erase for it.
int Stage(InteractionMode mode) {
    const ViewTool& tool = ViewToolOf(mode);
    return tool.stage ? tool.stage() : 0;
}

// The stored selection box drawn once more, which erases it.
void EraseSelectionArea() {
    const ViewMouseState& s = ViewMouse();
    RubberBand& band = ViewRubberBand();
    // The band is rebuilt from the stored model-unit corners, because its own points may have
    // changed since the drag. The first corner serves as anchor and current end, the second as the
    // end drawn last.
    band.anchor = band.currentEnd = WorldToPage(s.selectionArea[0], s.selectionArea[1], 1);
    band.previousEnd = WorldToPage(s.selectionArea[2], s.selectionArea[3], 1);
    DrawViewRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
}

// A request for a scroll bar the view does not have is dropped here, so the key handler needs no
// test of its own.
void Scroll(bool vertical, ScrollRequest request) {
    if (Port() && Port()->HasScrollBar(vertical)) Port()->Scroll(vertical, request);
}

}  // namespace

// First half of Cancel: `old` decides what is erased and which dialog is told, then the tool's own
// cancel runs. Except in the picture branches that return early, the capture stays until
// ReleaseMouseAndRestoreMode.
void CancelMouseOperation() {
    ViewMouseState& s = ViewMouse();
    // Taken even when no drag was running, and also in Idle; ReleaseMouseAndRestoreMode gives it
    // back.
    if (Port()) Port()->CaptureMouse();
    s.mouseCaptured = 1;
    const InteractionMode old = CurrentInteractionMode();
    // Code called from the branches below sees Idle; the branches whose mode must go on or return
    // set it again themselves.
    ViewInteraction().currentMode = M::Idle;
    const ViewTool& tool = ViewToolOf(old);
    switch (old) {
        case M::Idle:
            return;
        case M::DrawBoundaryConditions:
        case M::DrawFluxBoundaryConditions:
        case M::DrawInitialConditions:
            // Tested in the same order as in ViewMouseMove: a press sets dragActive for a line
            // pick too, so testing the drag first would erase a box where a line was drawn.
            if (s.pickInProgress || Stage(old) == 2)
                EraseRubberBand(kPenDottedBlack, RubberBandShape::Line);
            else if (s.dragActive)
                EraseRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
            CloseToolDialog();
            break;
        case M::DrawElementProperties:
        case M::DrawInfiniteElements:
            if (s.dragActive) EraseRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
            CloseToolDialog();
            break;
        case M::ViewNodeInfo:
        case M::ViewElementInfo:
        case M::ViewEdgeInfo:
            CloseToolDialog();
            break;
        case M::SketchText:
        case M::ModifyPictures:
            CancelToolDialog();
            break;
        case M::PlacePicture:
            if (tool.cancel) tool.cancel();  // the picture waiting to be placed goes
            Invalidate();
            // Goes to the recorded return mode instead of Idle. The capture is let go here as
            // well, since this branch leaves before the common end of the function.
            ViewInteraction().currentMode = s.pictureReturnMode;
            ReleaseViewCapture();
            if (s.pictureReturnMode == M::ModifyPictures) {
                SetCurrentViewCursor(kSelectObjectViewCursor);
                s.pickInProgress = 0;
                return;
            }
            SetCurrentViewCursor(kArrowViewCursor);
            s.pickInProgress = 0;
            return;
        case M::PictureReferencePoints:
        case M::ScalePicture:
            // These modes outlive Cancel: only their dialog is told.
            ViewInteraction().currentMode = old;
            // Sent after the mode is set back, so that code run by the command finds `old` and not
            // Idle. The tool's cancel is not called on this path.
            CancelToolDialog();
            ReleaseViewCapture();
            s.pickInProgress = 0;
            return;
        case M::SketchAxes:
            // The axes box is not undrawn with the rubber band; the repaint takes it away.
            Invalidate();
            break;
        case M::ZoomIn:
            if (s.dragActive) EraseRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
            break;
        case M::CopySelection:
        case M::PrintSelection:
        case M::SelectExportArea:
            // During the drag the box is the band itself; after the release only the stored
            // corners tell where it is.
            if (s.dragActive)
                EraseRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
            else if (s.selectionAreaSet)
                EraseSelectionArea();
            // Erasing means drawing the box once more, so a second Cancel with the flag still set
            // would bring it back.
            s.selectionAreaSet = 0;
            break;
        case M::DrawSingleElements:
            if (Stage(old) > 1) EraseRubberBand(kPenBlack, RubberBandShape::Line);
            CloseToolDialog();
            break;
        case M::DrawMultipleElements:
            if (const int corners = Stage(old); corners > 0 && corners < 4)
                EraseRubberBand(kPenRed, RubberBandShape::Line);
            CloseToolDialog();
            break;
        case M::DrawCoverLayers:
            if (Stage(old) == 1) EraseRubberBand(kPenRed, RubberBandShape::Line);
            break;
        case M::DrawFluxSections:
            EraseRubberBand(kPenDashedBlack, RubberBandShape::Line);
            break;
        case M::DrawWaterTable:
            EraseRubberBand(kPenDashedBlack, RubberBandShape::Line);
            Invalidate();
            break;
        case M::SketchLines:
            EraseRubberBand(kPenBlack, RubberBandShape::Line);
            CloseToolDialog();
            Invalidate();
            break;
        case M::SketchCircles:
            if (Stage(old) > 0) EraseRubberBand(kPenBlack, RubberBandShape::Circle);
            break;
        case M::SketchArcs:
            // Follows what ViewMouseMove draws: with one point given a circle, with two the
            // pointer line on top of the first line and circle.
            if (const int points = Stage(old); points == 1)
                EraseRubberBand(kPenBlack, RubberBandShape::Circle);
            else if (points == 2)
                EraseArcFeedback();
            break;
        case M::MultipleElementsRegion:
            CloseToolDialog();
            break;
        default:
            break;
    }
    // Runs after the erasing above, which still asks the tool for its stage.
    if (tool.cancel) tool.cancel();
    SetCurrentViewCursor(kArrowViewCursor);
    s.pickInProgress = 0;
}

void ReleaseMouseAndRestoreMode() {
    ViewRubberBand().visible = false;
    // A drag that Cancel ended (a right click, the focus lost) is over.
    ViewMouse().dragActive = 0;
    ReleaseViewCapture();
    // Comes last, so the mode brought back starts without the band, drag or capture of the
    // cancelled one.
    PopInteractionMode();
}

// The order matters: the first call reads dragActive and the current mode to know what to erase,
// and the second clears the one and replaces the other.
void CancelViewTool() {
    CancelMouseOperation();
    ReleaseMouseAndRestoreMode();
}

void CancelViewToolAndRegionPicking() {
    CancelViewTool();
    // Tested after the first Cancel, which may have removed the placeholders itself when the
    // picking was the current mode.
    if (TheDrawElementsTool().placeholders) CancelViewTool();
}

void EnterInteractionMode(InteractionMode mode) {
    // Read before the cancel, which changes the current mode. Choosing the active tool a second
    // time thus switches it off.
    const bool again = CurrentInteractionMode() == mode;
    CancelViewTool();
    if (again) return;
    // Replaces whatever mode the cancel left, including one it brought back.
    ViewInteraction().currentMode = mode;
    if (const ViewCursor cursor = CursorOfMode(mode)) SetCurrentViewCursor(cursor);
}

void ViewKeyDown(ViewKey key, bool control) {
    if (key == ViewKey::Escape) {
        CancelViewTool();
        return;
    }
    // In this mode both keys end here even if nothing is posted, as for Z without Ctrl or with no
    // dialog open.
    if (CurrentInteractionMode() == M::ModifyObjects && (key == ViewKey::Delete || key == ViewKey::Z)) {
        if (Port() && Port()->ToolDialogOpen()) {
            if (key == ViewKey::Delete) Port()->PostToolDialogCommand(kModifyObjectsDeleteCommand);
            if (key == ViewKey::Z && control) Port()->PostToolDialogCommand(kModifyObjectsUndoCommand);
        }
        return;
    }
    switch (key) {
        case ViewKey::Up:
            Scroll(true, ScrollRequest::LineBack);
            break;
        case ViewKey::Down:
            Scroll(true, ScrollRequest::LineForward);
            break;
        case ViewKey::Left:
            Scroll(false, ScrollRequest::LineBack);
            break;
        case ViewKey::Right:
            Scroll(false, ScrollRequest::LineForward);
            break;
        case ViewKey::PageUp:
            // Ctrl turns the paging keys, Home and End from the vertical to the horizontal bar;
            // the arrow keys ignore it.
            Scroll(!control, ScrollRequest::PageBack);
            break;
        case ViewKey::PageDown:
            Scroll(!control, ScrollRequest::PageForward);
            break;
        case ViewKey::Home:
            Scroll(!control, ScrollRequest::Start);
            break;
        case ViewKey::End:
            Scroll(!control, ScrollRequest::End);
            break;
        default:
            break;
    }
}
