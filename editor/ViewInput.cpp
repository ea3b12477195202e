/*
 * Turns pointer moves, presses and releases into calls on the current mode's tool and steps of the
 * shared rubber band. A press first runs the move handler, which stores the raw and snapped
 * positions in ViewMouse; the release takes its model position from there, so it uses that of the
 * last move or press. A press sets dragActive before the tool is asked, and several refusals clear
 * it again, which makes the following release return early. Tools are found by mode in one map,
 * and a missing routine gives 0.
 */
#include "editor/ViewInput.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "drawing/DrawingPalette.h"
#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PointerReadout.h"
#include "editor/ViewFeedback.h"

namespace {

using M = InteractionMode;

// Modes 4 and 7 show their box only once the pointer has left the press point by more than this.
constexpr int kBoxThreshold = 20;

// Built at the first call, so a tool can be registered even while other files initialise their
// static objects.
std::map<InteractionMode, ViewTool>& Tools() {
    static std::map<InteractionMode, ViewTool> tools;
    return tools;
}

// 0 also stands for a mode without a tool or stage routine, so tests for a higher stage draw no
// feedback there.
int Stage(InteractionMode mode) {
    const ViewTool& tool = ViewToolOf(mode);
    return tool.stage ? tool.stage() : 0;
}

// What 0 means depends on the mode: in SketchText it cancels the tool, in DrawInfiniteElements it
// lets the press start a box. A missing routine therefore acts like that answer.
int Press(InteractionMode mode, double x, double y, bool shift) {
    const ViewTool& tool = ViewToolOf(mode);
    return tool.press ? tool.press(x, y, shift) : 0;
}

// A missing routine gives 0, which only ModifyObjects acts on, by cancelling.
int Release(InteractionMode mode, double x, double y) {
    const ViewTool& tool = ViewToolOf(mode);
    return tool.release ? tool.release(x, y) : 0;
}

// The flag is set without a port too, so the handlers' state is the same with or without a window;
// ReleaseViewCapture is the counterpart.
void Capture() {
    if (DefineViewPort* port = TheDefineViewPort()) port->CaptureMouse();
    ViewMouse().mouseCaptured = 1;
}

// A press that starts the rubber band at the pointer.
void StartBand(PagePoint p) {
    StartRubberBand(ViewRubberBand(), p);
}

// Modes 4 and 7: the box follows one move behind the pointer leaving the threshold, and goes one move
// after it comes back.
void FollowThresholdBox(PagePoint p) {
    ViewMouseState& s = ViewMouse();
    if (s.boxArmed)
        FollowRubberBand(kPenDottedBlack, RubberBandShape::Rectangle, p);
    else
        EraseRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
    // Set after the drawing, so this move decides what the next one draws. With the press at x 100
    // and y unchanged, a move to 120 leaves it false, 121 sets it, and the box follows from the
    // move after that. Either direction alone is enough.
    s.boxArmed =
        std::abs(p.x - s.pressPoint.x) > kBoxThreshold || std::abs(p.y - s.pressPoint.y) > kBoxThreshold;
}

void InvalidateWholeView() {
    if (DefineViewPort* port = TheDefineViewPort()) port->InvalidateView();
}

// A press without Shift, and any press in the flux mode, starts afresh: the line pick ends, the
// band is anchored and the first corner stored. A Shift press in the other two modes keeps the
// band and the stored start.
void PressConditionPick(InteractionMode mode, const ViewPointer& p) {
    ViewMouseState& s = ViewMouse();
    if (!p.shift || mode == M::DrawFluxBoundaryConditions) {
        s.pickInProgress = 0;
        StartBand(p.view);
        s.selectionArea[0] = static_cast<float>(s.rawX);
        s.selectionArea[1] = static_cast<float>(s.rawY);
    }
    // With a nonzero answer the drag goes on, and the release stores the second corner and calls
    // the tool again.
    if (Press(mode, s.rawX, s.rawY, p.shift) != 0) return;
    s.dragActive = 0;
    // From stage 2 on the move handler draws the pick's line, so the capture is kept for it.
    if (Stage(mode) <= 1) ReleaseViewCapture();
}

// A tool that joins its points by lines (flux sections, the water table, sketch lines): the first
// point starts the rubber band, later ones are drawn solid and become the anchor.
void PressPolylinePoint(InteractionMode mode, double x, double y, PagePoint at, int pen) {
    // Read before the press, which may change it; 0 means that this is the first point.
    const int before = Stage(mode);
    if (Press(mode, x, y, false) == 0) {
        CancelViewTool();
        return;
    }
    if (before == 0) {
        StartBand(at);
        // Only the sketch lines close their dialog here, and only once the tool has accepted the
        // first point.
        if (mode == M::SketchLines)
            if (DefineViewPort* port = TheDefineViewPort(); port && port->ToolDialogOpen())
                port->CloseToolDialog();
        return;
    }
    // The side has to be drawn while the anchor is still the previous point; StartBand then makes
    // this point the anchor of the next side.
    FollowRubberBand(pen, RubberBandShape::Line, at, true);
    StartBand(at);
}

void PressSingleElementCorner(const ViewPointer& p) {
    ViewMouseState& s = ViewMouse();
    ViewInteraction().elementRefused = 0;
    const int before = Stage(M::DrawSingleElements);
    // A refused corner ends the drag but not the element: the corners given so far and the band
    // stay. Only a refused first corner lets the mouse go here.
    if (Press(M::DrawSingleElements, s.rawX, s.rawY, false) == 0) {
        s.dragActive = 0;
        if (before == 0) ReleaseViewCapture();
        return;
    }
    if (before == 0) {
        StartBand(p.view);
        return;
    }
    FollowRubberBand(kPenBlack, RubberBandShape::Line, p.view, true);
    if (Stage(M::DrawSingleElements) == 0) {
        ReleaseViewCapture();  // the element is complete
        return;
    }
    StartBand(p.view);
}

// Three presses make an arc: at stage 0 the point becomes the anchor, at stage 1 it is kept as
// thirdPoint, and after that the feedback gives way to the solid arc. A refused point cancels the
// whole tool.
void PressArcPoint(PagePoint at, double x, double y) {
    const int before = Stage(M::SketchArcs);
    if (Press(M::SketchArcs, x, y, false) == 0) {
        CancelViewTool();
        return;
    }
    RubberBand& band = ViewRubberBand();
    if (before == 0) {
        StartBand(at);
    } else if (before == 1) {
        // The circle through the first end stays; the pointer line starts from the centre.
        band.thirdPoint = at;
    } else {
        EraseArcFeedback();
        // EraseArcFeedback leaves the current end at the anchor, so both ends are set again before
        // the arc is drawn: the first end as previousEnd, this press as currentEnd.
        band.previousEnd = band.thirdPoint;
        band.currentEnd = at;
        DrawViewRubberBand(kPenBlack, RubberBandShape::Arc, true);
        ReleaseViewCapture();  // the arc is complete
    }
}

}  // namespace

// Handlers keep this reference across calls such as CancelViewTool and see the changes those make.
ViewMouseState& ViewMouse() {
    static ViewMouseState state;
    return state;
}

RubberBand& ViewRubberBand() {
    static RubberBand band;
    return band;
}

// A mode without a case gets the cross, so a new mode needs an entry here only for another cursor
// or to keep the present one.
ViewCursor CursorOfMode(InteractionMode mode) {
    switch (mode) {
        case M::Idle:
        case M::ScalePicture:
            return kArrowViewCursor;
        case M::ModifyObjects:
        case M::ModifyPictures:
            return kSelectObjectViewCursor;
        case M::PictureReferencePoints:
        case M::MultipleElementsRegion:
            return 0;
        default:
            return kCrossViewCursor;
    }
}

// A second call for the same mode replaces the whole tool, including routines the new one leaves
// empty.
void SetViewTool(InteractionMode mode, ViewTool tool) {
    Tools()[mode] = std::move(tool);
}

// Never fails: an unknown mode gets a shared empty tool, so callers test only the routine they
// want to call. A reference to a registered tool holds until ClearViewTools.
const ViewTool& ViewToolOf(InteractionMode mode) {
    static const ViewTool none;
    auto found = Tools().find(mode);
    return found != Tools().end() ? found->second : none;
}

void ClearViewTools() {
    Tools().clear();
}

void ViewMouseMove(const ViewPointer& p) {
    ViewMouseState& s = ViewMouse();
    SetCurrentViewCursor(ViewInteraction().currentCursor);
    s.control = p.control;
    // Both positions start as the raw one, so x and y equal it when snapping is off.
    s.rawX = s.x = p.x;
    s.rawY = s.y = p.y;
    if (ThePageSettings().grid.snap) SnapPointToGrid(ThePageSettings().grid, p.x, p.y, s.x, s.y);
    const PagePoint raw = p.view;
    // The window gives only the raw place in view coordinates, so the snapped one is converted
    // back from model units.
    const PagePoint snapped = WorldToPage(static_cast<float>(s.x), static_cast<float>(s.y), 1);
    const InteractionMode mode = CurrentInteractionMode();
    // Erasing draws the same figure again, so the pen and shape of a mode here have to agree with
    // its EraseRubberBand call in CancelMouseOperation.
    switch (mode) {
        case M::ModifyObjects:
            if (const ViewTool& tool = ViewToolOf(mode); tool.move)
                tool.move(s.rawX, s.rawY, s.x, s.y, p.shift);
            break;
        case M::DrawBoundaryConditions:
        case M::DrawInitialConditions:
        case M::DrawFluxBoundaryConditions:
            if (s.pickInProgress) {
                if (p.shift) {
                    FollowRubberBand(kPenDottedBlack, RubberBandShape::Line, raw);
                } else {
                    // Shift let go: the line pick ends.
                    EraseRubberBand(kPenDottedBlack, RubberBandShape::Line);
                    s.pickInProgress = 0;
                    // When this move was run by a press, ViewButtonDown captures the mouse again
                    // directly afterwards.
                    ReleaseViewCapture();
                }
            } else if (Stage(mode) > 1) {
                FollowRubberBand(kPenDottedBlack, RubberBandShape::Line, raw);
            } else if (s.dragActive) {
                FollowRubberBand(kPenDottedBlack, RubberBandShape::Rectangle, raw);
            }
            break;
        case M::ZoomIn:
        case M::CopySelection:
        case M::PrintSelection:
        case M::SelectExportArea:
            if (s.dragActive) FollowRubberBand(kPenDottedBlack, RubberBandShape::Rectangle, raw);
            break;
        case M::DrawElementProperties:
        case M::DrawInfiniteElements:
            if (s.dragActive) FollowThresholdBox(raw);
            break;
        case M::SketchAxes:
            if (Stage(mode) > 1) FollowRubberBand(kPenRed, RubberBandShape::Rectangle, snapped);
            break;
        case M::DrawSingleElements:
            if (Stage(mode) > 1) FollowRubberBand(kPenBlack, RubberBandShape::Line, raw);
            break;
        case M::DrawMultipleElements:
        case M::DrawCoverLayers:
            if (Stage(mode) > 0) FollowRubberBand(kPenRed, RubberBandShape::Line, raw);
            break;
        case M::DrawFluxSections:
        case M::DrawWaterTable:
            if (Stage(mode) > 0) FollowRubberBand(kPenDashedBlack, RubberBandShape::Line, snapped);
            break;
        case M::SketchLines:
            if (Stage(mode) > 0) FollowRubberBand(kPenBlack, RubberBandShape::Line, snapped);
            break;
        case M::SketchCircles:
            if (Stage(mode) > 0) FollowRubberBand(kPenBlack, RubberBandShape::Circle, snapped);
            break;
        case M::SketchArcs:
            if (const int stage = Stage(mode); stage == 1)
                FollowRubberBand(kPenBlack, RubberBandShape::Circle, snapped);
            else if (stage == 2)
                FollowRubberBand(kPenBlack, RubberBandShape::Line, snapped);
            break;
        default:
            break;
    }
    std::string xText, yText;
    // The readouts show the snapped position, even in modes whose band follows the raw pointer.
    FormatPointerReadouts(ThePageSettings(), s.x, s.y, xText, yText);
    if (DefineViewPort* port = TheDefineViewPort()) port->ShowPointerReadouts(xText, yText);
}

void ViewButtonDown(const ViewPointer& p) {
    ViewMouseMove(p);  // the feedback is current before the press acts
    ViewMouseState& s = ViewMouse();
    Capture();
    s.dragActive = 1;
    s.pressPoint = p.view;
    // Still set only if Shift is held in the condition modes, since the move above ends the pick
    // otherwise. This press is then the far end of the line, stored before the tool's press runs.
    if (s.pickInProgress) {
        EraseRubberBand(kPenDottedBlack, RubberBandShape::Line);
        s.selectionArea[2] = static_cast<float>(s.rawX);
        s.selectionArea[3] = static_cast<float>(s.rawY);
    }
    const PagePoint snapped = WorldToPage(static_cast<float>(s.x), static_cast<float>(s.y), 1);
    const InteractionMode mode = CurrentInteractionMode();
    switch (mode) {
        case M::DrawNodes:
            // Only a negative answer leaves the view as it is; 0 repaints too.
            if (Press(mode, s.x, s.y, p.shift) >= 0) InvalidateWholeView();  // the node and its label
            break;
        case M::ModifyObjects:
            // With the drag cleared, ViewButtonUp does not call the tool's release for this press.
            if (Press(mode, s.rawX, s.rawY, p.shift) == 0) s.dragActive = 0;
            break;
        case M::DrawBoundaryConditions:
        case M::DrawFluxBoundaryConditions:
        case M::DrawInitialConditions:
            PressConditionPick(mode, p);
            break;
        case M::DrawInfiniteElements:
            // With the tool's pole option on, the press moves the pole instead of starting a box.
            if (Press(mode, s.x, s.y, p.shift) != 0) break;
            [[fallthrough]];
        case M::DrawElementProperties:
            StartBand(p.view);
            // Each press starts disarmed, so a click that stays near the press point shows no box.
            s.boxArmed = false;
            s.selectionArea[0] = static_cast<float>(s.rawX);
            s.selectionArea[1] = static_cast<float>(s.rawY);
            break;
        case M::ViewNodeInfo:
        case M::ViewElementInfo:
        case M::ViewEdgeInfo:
            Press(mode, s.rawX, s.rawY, p.shift);
            break;
        case M::SketchAxes:
        case M::SketchText:
            if (Press(mode, s.x, s.y, p.shift) == 0) CancelViewTool();
            break;
        case M::AddProjectLabel:
            // The mode takes a single press, so it ends whether or not the tool accepted the
            // point.
            Press(mode, s.x, s.y, p.shift);
            CancelViewTool();
            break;
        case M::ModifyText:
            if (Press(mode, s.rawX, s.rawY, p.shift) == 0) CancelViewTool();
            break;
        case M::DrawSingleElements:
            PressSingleElementCorner(p);
            break;
        case M::DrawMultipleElements:
        case M::DrawCoverLayers:
            // The corner or pick is the nearest node: the tool draws its own sides.
            Press(mode, s.rawX, s.rawY, p.shift);
            break;
        case M::MultipleElementsRegion:
            // This mode takes no points in the view: the capture taken above is given back and the
            // focus goes to the dialog.
            ReleaseViewCapture();
            if (DefineViewPort* port = TheDefineViewPort()) port->FocusToolDialog();
            break;
        case M::DrawFluxSections:
            PressPolylinePoint(mode, s.rawX, s.rawY, p.view, kPenDashedBlue);
            break;
        case M::DrawWaterTable:
            PressPolylinePoint(mode, s.rawX, s.rawY, p.view, kPenDashedBlue);
            break;
        case M::SketchLines:
            PressPolylinePoint(mode, s.x, s.y, snapped, kPenBlack);
            break;
        case M::SketchCircles: {
            // The stage before the press tells the two presses of a circle apart: the first
            // anchors the band, the second completes the figure.
            const int before = Stage(mode);
            if (Press(mode, s.x, s.y, false) == 0)
                CancelViewTool();
            else if (before == 0)
                StartBand(snapped);
            else if (before == 1) {
                // The circle is complete: the feedback goes and the page shows the new circle.
                EraseRubberBand(kPenBlack, RubberBandShape::Circle);
                ReleaseViewCapture();
                InvalidateWholeView();
            }
            break;
        }
        case M::SketchArcs:
            PressArcPoint(snapped, s.x, s.y);
            break;
        case M::ZoomIn:
            // Both corners start at the press point, which the release needs to widen the box by
            // minimum and maximum.
            s.zoomBox[0] = s.zoomBox[2] = static_cast<float>(s.rawX);
            s.zoomBox[1] = s.zoomBox[3] = static_cast<float>(s.rawY);
            StartBand(p.view);
            break;
        case M::CopySelection:
        case M::PrintSelection:
        case M::SelectExportArea:
            StartBand(p.view);
            // An earlier box is void from this press on; the release sets the flag again only for
            // a box with width and height.
            s.selectionAreaSet = 0;
            s.selectionArea[0] = static_cast<float>(s.rawX);
            s.selectionArea[1] = static_cast<float>(s.rawY);
            break;
        case M::ModifyPictures:
            if (Press(mode, s.x, s.y, p.shift) != 0) ReleaseViewCapture();
            break;
        case M::PlacePicture:
            // An answer of 0 keeps the mode, so the picture can be placed by another press.
            if (Press(mode, s.x, s.y, p.shift) != 0) {
                ReleaseViewCapture();
                SetCurrentViewCursor(kArrowViewCursor);
                // Set directly and not through CancelViewTool, whose branch for this mode calls
                // the tool's cancel.
                ViewInteraction().currentMode = s.pictureReturnMode;
            }
            break;
        case M::PictureReferencePoints:
            // 0 does not cancel here but moves on to ScalePicture, with the cursor CursorOfMode
            // gives that mode.
            if (Press(mode, s.rawX, s.rawY, p.shift) == 0) {
                SetCurrentViewCursor(kArrowViewCursor);
                ViewInteraction().currentMode = M::ScalePicture;
            }
            break;
        default:
            break;
    }
}

void ViewButtonUp(const ViewPointer& p) {
    ViewMouseState& s = ViewMouse();
    const InteractionMode mode = CurrentInteractionMode();
    // Modes from 100 on, and a line pick in progress, keep the capture between presses. It is let
    // go before the dragActive test, so a refused press gives it back too.
    if (static_cast<int>(mode) < 100 && !s.pickInProgress) ReleaseViewCapture();
    if (!s.dragActive) return;
    s.dragActive = 0;
    // Both coordinates must differ: a drag from (50, 50) to (90, 50) has no height and does not
    // count as a box.
    const bool spread = p.view.x != s.pressPoint.x && p.view.y != s.pressPoint.y;
    switch (mode) {
        case M::ModifyObjects:
            if (Release(mode, s.rawX, s.rawY) == 0) CancelViewTool();
            break;
        case M::DrawBoundaryConditions:
        case M::DrawFluxBoundaryConditions:
        case M::DrawInitialConditions:
        case M::DrawElementProperties:
        case M::DrawInfiniteElements:
            s.selectionArea[2] = static_cast<float>(s.rawX);
            s.selectionArea[3] = static_cast<float>(s.rawY);
            Release(mode, s.rawX, s.rawY);
            break;
        case M::DrawSingleElements:
            Release(mode, s.rawX, s.rawY);
            break;
        case M::SketchAxes:
            // The release can serve as a further press, so the axes can be drawn in one drag. If
            // the tool answers 0, the mode goes on and waits for a separate press.
            if (Stage(mode) == 2 && Press(mode, s.x, s.y, false) != 0) CancelViewTool();
            break;
        case M::ZoomIn:
            // A mere click only erases the band; the mode stays, and another box can be drawn.
            if (!spread) {
                EraseRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
                break;
            }
            // The box may be dragged in any direction: from x 8 back to x 3, the minimum becomes 3
            // and the maximum stays 8.
            s.zoomBox[0] = std::min(s.zoomBox[0], static_cast<float>(s.rawX));
            s.zoomBox[1] = std::min(s.zoomBox[1], static_cast<float>(s.rawY));
            s.zoomBox[2] = std::max(s.zoomBox[2], static_cast<float>(s.rawX));
            s.zoomBox[3] = std::max(s.zoomBox[3], static_cast<float>(s.rawY));
            Release(mode, s.rawX, s.rawY);
            CancelViewTool();
            break;
        case M::CopySelection:
        case M::PrintSelection:
        case M::SelectExportArea: {
            // Judges the box by the band's current end, not by the point of the release event.
            const PagePoint end = ViewRubberBand().currentEnd;
            if (end.x == s.pressPoint.x || end.y == s.pressPoint.y) {
                EraseRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
                break;
            }
            // Has to be set before CancelViewTool: with the drag over, this flag makes Cancel
            // erase the box from its stored corners, and Cancel then clears it.
            s.selectionAreaSet = 1;
            s.selectionArea[2] = static_cast<float>(s.rawX);
            s.selectionArea[3] = static_cast<float>(s.rawY);
            Release(mode, s.rawX, s.rawY);
            CancelViewTool();
            break;
        }
        default:
            break;
    }
}
