/*
 * Turns the mouse events of one tool into selecting, moving and scaling objects. The press decides
 * what the drag will be: a handle scales, an object moves, Shift on a node extends a chain, and
 * empty space opens a selection box. Mouse moves only update the feedback figure; the release then
 * applies the result to the selection. The state between events is in TheSelection(), where
 * buttonDown, dragging, grabbedHandle and chainActive together tell which drag is running, so each
 * path must leave them consistent. Drawing and cursor changes go through hooks, several of which
 * are tested before use because they may not be installed.
 */
#include "editor/ModifyObjectsTool.h"

#include <cstdlib>

#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SelectionFeedback.h"
#include "editor/DefineSelection.h"
#include "editor/ModifySelectionEdits.h"
#include "editor/ViewFeedback.h"
#include "editor/ViewInput.h"

namespace {

using pellora::DeviceContext;

constexpr int kIgnoredMoves = 5;
constexpr int kNarrowFrame = 10;  // view units: a narrower frame side is widened by this each way

SelectionFeedback g_feedback;

PagePoint ToView(double x, double y) {
    return WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
}

DeviceContext* FeedbackSurface() {
    const auto& source = TheDefineSelectionHooks().feedback;
    return source ? source() : nullptr;
}

void ShowFeedback(const FeedbackFigure& f) {
    g_feedback.Show(FeedbackSurface(), f);
}

void EraseFeedback() {
    g_feedback.Erase(FeedbackSurface());
}

SelectionFrameRect ExtentsFrame() {
    const SelectionState& s = TheSelection();
    const PagePoint low = ToView(s.x1, s.y1), high = ToView(s.x2, s.y2);
    return SelectionFrameRect{low.x, low.y, high.x, high.y};
}

// With all points equal at the start, a later `current` equal to `anchor` means that no movement
// was registered, which the release uses to tell a click from a drag.
void StartPoints(PagePoint p) {
    SelectionState& s = TheSelection();
    s.anchor = s.previous = s.current = s.click = p;
}

// A press on an object: it joins the selection (the only one unless Ctrl is held) and the drag shows
// the frame, a narrow side widened so that it stays visible.
void GrabObject(SelectionCategory kind, int index, double x, double y, double dx, double dy, int keys) {
    SelectionState& s = TheSelection();
    StartPoints(ToView(x, y));
    s.dragStartX = x;
    s.dragStartY = y;
    s.grabDx = dx;
    s.grabDy = dy;
    s.dragging = 1;
    SelectSingleObject(kind, index, (keys & kControlKeyFlag) == 0);
    // Must follow the selection, since ExtentsFrame reads the extents kept there.
    s.frame = ExtentsFrame();
    SelectionFrameRect& f = s.frame;
    // Taken before either side is widened, so that the first widening cannot affect the second
    // test. A vertical line at 200 becomes a frame from 190 to 210, while a single point stays a
    // point and is later dragged with a line instead of a frame.
    const bool point = f.left == f.right && f.bottom == f.top;
    if (!point && std::abs(f.right - f.left) < kNarrowFrame) {
        f.left -= kNarrowFrame;
        f.right += kNarrowFrame;
    }
    if (!point && std::abs(f.top - f.bottom) < kNarrowFrame) {
        f.bottom -= kNarrowFrame;
        f.top += kNarrowFrame;
    }
    ShowFeedback(FrameFigure(f));
    DrawSelectionFrameNow();
}

}  // namespace

void UpdateSelectionCursor(double x, double y) {
    const auto& show = TheDefineSelectionHooks().showCursor;
    if (!show) return;
    const SelectionState& s = TheSelection();
    int handle = -1;
    if (s.frameShown)
        handle = s.buttonDown && s.grabbedHandle >= 0 ? s.grabbedHandle : HitSelectionHandleAt(x, y);
    show(handle);
}

int DefineModifyObjectsButtonDown(double x, double y, int keys) {
    SelectionState& s = TheSelection();
    if (const auto& update = TheDefineSelectionHooks().updateView) update();
    if (!(keys & kShiftKeyFlag)) s.chainActive = 0;
    EraseFeedback();
    s.dragCounter = 0;
    s.buttonDown = 1;
    s.dragging = 0;
    // Handles are tested before objects, so a handle lying over an object wins.
    s.grabbedHandle = HitSelectionHandleAt(x, y);
    if (s.grabbedHandle >= 0) {
        StartPoints(ToView(x, y));
        s.frame = ExtentsFrame();
        ShowFeedback(FrameFigure(s.frame));
    } else {
        // The hit test receives copies it may change; the pressed point itself is still needed
        // when nothing is hit.
        double px = x, py = y, dx = 0.0, dy = 0.0;
        SelectionCategory kind = SelectionCategory::Node;
        const int hit = HitTestSelectable(px, py, dx, dy, kind);
        if ((keys & kShiftKeyFlag) && hit >= 0 && kind == SelectionCategory::Node) {
            ExtendNodeChain(hit, px, py, keys);
        } else {
            s.chainActive = 0;
            // Nothing hit: `dragging` stays 0, which makes the following moves and the release
            // treat this as a selection box. Ctrl keeps the existing selection so that the box can
            // add to it.
            if (hit < 0) {
                s.dragStartX = x;
                s.dragStartY = y;
                s.grabDx = s.grabDy = 0.0;
                if (!(keys & kControlKeyFlag)) ClearSelection(1);
                StartPoints(ToView(x, y));
            } else {
                GrabObject(kind, hit, px, py, dx, dy, keys);
            }
        }
    }
    UpdateSelectionCursor(x, y);
    return 1;
}

void DefineModifyObjectsMouseMove(int keys, double rawX, double rawY, double x, double y) {
    UpdateSelectionCursor(rawX, rawY);
    SelectionState& s = TheSelection();
    const bool scaling = s.frameShown && s.grabbedHandle >= 0;
    // The first five moves after grabbing an object or a handle are only counted. `current` still
    // equals `anchor` then, so an unsteady click changes nothing; the sixth move steps from the
    // anchor, so no distance is lost.
    if (s.buttonDown && (s.dragging || scaling) && s.dragCounter < kIgnoredMoves) {
        ++s.dragCounter;
        return;
    }
    if (scaling && s.buttonDown) {
        PagePoint p = ToView(x, y);
        // Handles 0 to 2 run along the bottom from left to right, 3 and 4 are the left and right
        // middles, 5 to 7 run along the top. The middle ones move in one direction only, so the
        // other coordinate is frozen.
        if (s.grabbedHandle == 1 || s.grabbedHandle == 6) p.x = s.current.x;
        if (s.grabbedHandle == 3 || s.grabbedHandle == 4) p.y = s.current.y;
        if (p == s.current) return;
        // The grabbed side follows the pointer by the pointer's step, not onto it: the handle sits
        // outside the frame.
        const int h = s.grabbedHandle;
        const PagePoint edge{h == 0 || h == 3 || h == 5 ? s.frame.left : s.frame.right,
                             h == 0 || h == 1 || h == 2 ? s.frame.bottom : s.frame.top};
        // With the left side at 100 and the pointer going from 92 to 95, the side moves to 103,
        // not to 95.
        MoveFrameEdges(s.frame, h, PagePoint{edge.x + p.x - s.current.x, edge.y + p.y - s.current.y});
        s.previous = s.current;
        s.current = p;
        ShowFeedback(FrameFigure(s.frame));
        return;
    }
    // A chain goes on with the button up, as long as Shift is held. The first move without Shift
    // ends it and gives the mouse capture back.
    if (s.chainActive) {
        if (keys & kShiftKeyFlag) {
            ShowFeedback(FeedbackFigure{false, s.anchor, ToView(rawX, rawY)});
        } else {
            EraseFeedback();
            s.chainActive = 0;
            ReleaseViewCapture();
        }
        return;
    }
    if (!s.buttonDown) return;
    // Neither handle nor object was grabbed, so a box is drawn from the anchor. It follows the raw
    // pointer position, while a move below uses x and y with the grab offset.
    if (!s.dragging) {
        const PagePoint p = ToView(rawX, rawY);
        if (p == s.current) return;
        s.previous = s.current;
        s.current = p;
        ShowFeedback(FeedbackFigure{true, s.anchor, s.current});
        return;
    }
    const PagePoint p = ToView(x + s.grabDx, y + s.grabDy);
    if (p == s.current) return;
    s.previous = s.current;
    s.current = p;
    SelectionFrameRect& f = s.frame;
    // A frame with width and height is shifted by the latest step; a single point is shown as a
    // line from where it started.
    if (f.right != f.left && f.top != f.bottom) {
        const int dx = s.current.x - s.previous.x, dy = s.current.y - s.previous.y;
        f.left += dx;
        f.right += dx;
        f.bottom += dy;
        f.top += dy;
        ShowFeedback(FrameFigure(f));
    } else {
        ShowFeedback(FeedbackFigure{false, s.anchor, s.current});
    }
}

int DefineModifyObjectsButtonUp(double x, double y) {
    SelectionState& s = TheSelection();
    s.buttonDown = 0;
    // Releasing the button does not end a chain, so the state is left for the next press.
    if (s.chainActive) {
        UpdateSelectionCursor(x, y);
        return 1;
    }
    if (s.grabbedHandle >= 0) {
        EraseFeedback();
        if (s.current != s.anchor && s.frameShown) ScaleSelectionChecked();
        s.grabbedHandle = -1;
    } else if (s.dragging) {
        EraseFeedback();
        // No registered movement means a plain click: the selection stays and its frame is drawn
        // again after the feedback is erased.
        if (s.current == s.anchor) {
            DrawSelectionFrameNow();
        } else {
            double rx = x, ry = y;
            if (ThePageSettings().grid.snap) {
                SnapPointToGrid(ThePageSettings().grid, x, y, rx, ry);
                if (const auto& move = TheDefineSelectionHooks().moveCursor) move(rx, ry);
            }
            // The displacement is the released point plus the grab offset, less the starting
            // point: start 10, offset 0.5 and release at 14.5 move the selection by 5. With grid
            // snap on, the snapped point is the one used.
            MoveSelectionChecked(static_cast<float>(s.grabDx + rx - s.dragStartX),
                                 static_cast<float>(s.grabDy + ry - s.dragStartY), 0);
        }
        s.dragging = 0;
    } else {
        EraseFeedback();
        // A click on empty space without movement selects nothing; the press has already cleared
        // the selection unless Ctrl was held.
        if (s.current != s.anchor) SelectInBox(x, y, 1);
    }
    UpdateSelectionCursor(x, y);
    return 1;
}

void DefineEndModifyObjectsDrag() {
    SelectionState& s = TheSelection();
    EraseFeedback();
    // Bytes left set with the frame hidden would join the next selection unseen: clear them always.
    ClearSelection(s.frameShown);
    s.frameShown = 0;
    s.dragging = 0;
    s.buttonDown = 0;
    s.grabbedHandle = -1;
    s.chainActive = 0;
    // Called last, when the drag state is already reset, so the hook finds no drag in progress.
    if (const auto& close = TheDefineSelectionHooks().closeDialog) close();
}

void InstallModifyObjectsViewTool() {
    ViewTool tool;
    tool.press = [](double x, double y, bool shift) {
        // Ctrl is not among the arguments and is read from the view's mouse state. The move
        // handler below passes Shift alone, the only key flag it looks at.
        const int keys = (shift ? kShiftKeyFlag : 0) | (ViewMouse().control ? kControlKeyFlag : 0);
        return DefineModifyObjectsButtonDown(x, y, keys);
    };
    tool.move = [](double rawX, double rawY, double x, double y, bool shift) {
        DefineModifyObjectsMouseMove(shift ? kShiftKeyFlag : 0, rawX, rawY, x, y);
    };
    tool.release = DefineModifyObjectsButtonUp;
    tool.cancel = DefineEndModifyObjectsDrag;
    SetViewTool(InteractionMode::ModifyObjects, tool);
}
