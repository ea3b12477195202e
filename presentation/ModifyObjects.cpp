/*
 * Runs the mouse tool that selects, moves and resizes the sketch objects, pictures and axes owned
 * by this view. A press picks one of three drags, kept in TheModifyObjects: resizing by a handle,
 * moving the selection, or opening a selection box; the move and release handlers follow that
 * choice. The selection lives in the `selected` bytes of the objects, and RecomputeSelectionBox
 * derives the box and its handles from them. Marks, handles and drag figures are drawn in XOR, so
 * each must be drawn again in its old state before the selection or box changes, and once more
 * afterwards.
 */
#include "presentation/ModifyObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/DrawingState.h"
#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/Pictures.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SegmentPicking.h"
#include "drawing/SelectionFeedback.h"
#include "drawing/SketchObjects.h"
#include "drawing/SketchPicking.h"
#include "presentation/ModifyObjectsEdits.h"
#include "results/ContourToolMode.h"
#include "results/ResultsModel.h"

namespace {

using pellora::DeviceContext;

constexpr ObjectOwner kOwn = ObjectOwner::Define;
// Also tells RecomputeSelectionBox that nothing has been added to the box.
constexpr float kLargestFloat = 3.4028235e38f;
// Start value for extents: minima begin at +1e30 and maxima at -1e30, so that the first segment
// replaces them.
constexpr float kSegmentsStart = 1e30f;
// The first moves of a resize or a move are swallowed, so a slight shake during a click does not
// shift the objects.
constexpr int kIgnoredMoves = 5;
constexpr int kNarrowFrame = 10;  // page units: a narrower frame is widened by this on each side
constexpr int kMarkMargin = 2;

SelectionFeedback g_feedback;

bool Shown(ContourViewFlag flag) {
    return TheResultsModel().view[flag] != 0;
}

bool ToolActive() {
    return ContourToolMode() == ContourTool::ModifyObjects;
}

bool SnapOn() {
    return ThePageSettings().grid.snap != 0;
}

void Snap(double x, double y, double& sx, double& sy) {
    SnapPointToGrid(ThePageSettings().grid, x, y, sx, sy);
}

PagePoint ToView(double x, double y) {
    return WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
}

AxesDisplay& Axes() {
    return ThePageSettings().axes;
}

bool AxesAreOwn() {
    return Axes().owner == kOwn;
}

// Axes with no side switched on have nothing to show and cannot be newly selected.
bool AnyAxisSide() {
    const AxesDisplay& a = Axes();
    return a.left || a.right || a.top || a.bottom;
}

// The objects layer is held in the picture list too but is no picture the user can take hold of;
// pictures not yet placed are left out as well.
bool PictureTakesPart(const PictureNode& p) {
    return p.kind != PictureKind::ObjectsLayer && p.owner == kOwn && p.placed;
}

template <class Record>
bool Own(const Record& r) {
    // A record takes part only with a number above 0 and this tool's owner.
    return r.number > 0 && r.owner == kOwn;
}

DeviceContext* FeedbackSurface() {
    // Null when no hook has been installed.
    const auto& source = TheModifyObjectsHooks().feedback;
    return source ? source() : nullptr;
}

// Draws `figure` in XOR with a hollow brush on the feedback surface.
template <class Figure>
void DrawXor(Figure&& figure) {
    DrawInverted(FeedbackSurface(), pellora::Brush{pellora::BrushStyle::Hollow}, figure);
}

void ShowFeedback(const FeedbackFigure& f) {
    g_feedback.Show(FeedbackSurface(), f);
}

void EraseFeedback() {
    g_feedback.Erase(FeedbackSurface());
}

// The handles of the selection box, as painted.
void DrawHandlesNow() {
    const SelectionBox& box = TheModifyObjects().box;
    if (!box.hasSelection) return;
    DrawXor([&](DeviceContext& dc) {
        // Replaces the hollow brush of DrawXor. DrawSelectionMarks uses the same brush for the
        // handles; the two must agree, or a second drawing would not remove the first.
        dc.SelectBrush(pellora::Brush{});
        DrawSelectionHandles(dc, SelectionFrameOfBox(box));
    });
}

// The mark of one object: a hollow square round its reference point, or the highlight of the axes.
void DrawObjectMark(DeviceContext& dc, ModifyObjectKind kind, std::size_t i, int half) {
    const SketchObjects& o = TheSketchObjects();
    // Works in page units, so the mark keeps its size at any zoom: a half size of 3 gives a square
    // reaching 5 units from the centre. Page y grows upwards, so the top is c.y + s.
    auto square = [&](float x, float y) {
        const PagePoint c = ToView(x, y);
        const int s = half + kMarkMargin;
        dc.Rectangle(PageRect{c.x - s, c.y + s, c.x + s, c.y - s});
    };
    switch (kind) {
        case ModifyObjectKind::Line:
            // A line is marked at its middle, away from the ends.
            square((o.lines[i].x1 + o.lines[i].x2) / 2.0f, (o.lines[i].y1 + o.lines[i].y2) / 2.0f);
            break;
        case ModifyObjectKind::Text:
            square(o.texts[i].x, o.texts[i].y);
            break;
        case ModifyObjectKind::Circle:
            square(o.circles[i].px, o.circles[i].py);
            break;
        case ModifyObjectKind::Arc:
            square(o.arcs[i].x1, o.arcs[i].y1);
            break;
        case ModifyObjectKind::Picture:
            square(o.pictures[i].x1, o.pictures[i].y2);
            break;
        case ModifyObjectKind::Axes: {
            std::unique_ptr<DeviceContext> measuring = ViewMeasuringContext();
            DrawSegmentTextHighlight(dc, *measuring, half, half);
            break;
        }
        case ModifyObjectKind::None:
            break;
    }
}

// Visits every selected object the tool may touch.
template <class Visit>
void ForEachSelected(Visit visit) {
    // The index passed on counts from 0 in the list of its kind; the axes exist once and get 0.
    // Both marks and selection box go through here, so they cover the same objects.
    const SketchObjects& o = TheSketchObjects();
    for (std::size_t i = 0; i < o.lines.size(); ++i)
        if (Own(o.lines[i]) && o.lines[i].selected) visit(ModifyObjectKind::Line, i);
    for (std::size_t i = 0; i < o.texts.size(); ++i)
        if (Own(o.texts[i]) && o.texts[i].selected) visit(ModifyObjectKind::Text, i);
    for (std::size_t i = 0; i < o.circles.size(); ++i)
        if (Own(o.circles[i]) && o.circles[i].selected) visit(ModifyObjectKind::Circle, i);
    for (std::size_t i = 0; i < o.arcs.size(); ++i)
        if (Own(o.arcs[i]) && o.arcs[i].selected) visit(ModifyObjectKind::Arc, i);
    for (std::size_t i = 0; i < o.pictures.size(); ++i)
        if (PictureTakesPart(o.pictures[i]) && o.pictures[i].selected) visit(ModifyObjectKind::Picture, i);
    if (AxesAreOwn() && Axes().selected) visit(ModifyObjectKind::Axes, 0);
}

void DrawMarks(DeviceContext& dc, int half) {
    ForEachSelected([&](ModifyObjectKind kind, std::size_t i) { DrawObjectMark(dc, kind, i, half); });
}

// Toggles the marks of the present selection. To remove marks, call it before any `selected` byte
// changes, since afterwards it would draw a different set.
void DrawMarksNow() {
    DrawXor([](DeviceContext& dc) { DrawMarks(dc, SelectionMarkerHalfSize(dc)); });
}

// For an object just added: the other marks are on show already and a full DrawMarksNow would take
// them off.
void DrawOneMarkNow(ModifyObjectKind kind, std::size_t i) {
    DrawXor([&](DeviceContext& dc) { DrawObjectMark(dc, kind, i, SelectionMarkerHalfSize(dc)); });
}

void UpdateCursor(double x, double y) {
    const auto& show = TheModifyObjectsHooks().showCursor;
    if (!show) return;
    const ModifyObjectsState& s = TheModifyObjects();
    int handle = -1;
    // During a resize the cursor keeps the shape of the handle being dragged, even when the
    // pointer has left it. -1 stands for no handle.
    if (s.box.hasSelection)
        handle = s.drag.buttonDown && s.drag.handle >= 0
                     ? s.drag.handle
                     : HitSelectionHandle(SelectionFrameOfBox(s.box), ToView(x, y));
    show(handle);
}

// The selection byte of an object.
std::uint8_t& SelectedByte(ModifyObjectKind kind, std::size_t i) {
    SketchObjects& o = TheSketchObjects();
    switch (kind) {
        case ModifyObjectKind::Line:
            return o.lines[i].selected;
        case ModifyObjectKind::Text:
            return o.texts[i].selected;
        case ModifyObjectKind::Circle:
            return o.circles[i].selected;
        case ModifyObjectKind::Arc:
            return o.arcs[i].selected;
        // The axes have no byte here and would land in the picture list, so callers must deal with
        // them first.
        default:
            return o.pictures[i].selected;
    }
}

bool IsSelected(const ModifiableObject& hit) {
    return hit.kind == ModifyObjectKind::Axes
               ? Axes().selected != 0
               : SelectedByte(hit.kind, static_cast<std::size_t>(hit.index)) != 0;
}

// Selects the object under the press unless it is selected already: the only one unless Ctrl is held.
void SelectHitObject(const ModifiableObject& hit, bool control) {
    // Pressing on an object that is selected already keeps the whole selection, which is how
    // several objects are dragged together.
    if (IsSelected(hit)) return;
    // Must come before the new byte is set, as it clears every category and takes the old marks
    // off.
    if (!control) ClearSelection(true);
    if (hit.kind == ModifyObjectKind::Axes)
        Axes().selected = 1;
    else
        SelectedByte(hit.kind, static_cast<std::size_t>(hit.index)) = 1;
    DrawOneMarkNow(hit.kind, static_cast<std::size_t>(hit.index));
    RecomputeSelectionBox(true);
}

// The point of a hit object that lands on the grid while it is dragged.
bool SnapReference(const ModifiableObject& hit, double px, double py, double& rx, double& ry) {
    const SketchObjects& o = TheSketchObjects();
    const auto i = static_cast<std::size_t>(hit.index);
    switch (hit.kind) {
        case ModifyObjectKind::Line: {
            const SketchLine& l = o.lines[i];
            // The end of the line nearer to the press, by the sum of the x and y differences, is
            // the one that snaps; on a tie it is the second.
            const double d1 = std::fabs(l.x1 - px) + std::fabs(l.y1 - py);
            const double d2 = std::fabs(l.x2 - px) + std::fabs(l.y2 - py);
            rx = d1 < d2 ? l.x1 : l.x2;
            ry = d1 < d2 ? l.y1 : l.y2;
            return true;
        }
        case ModifyObjectKind::Text:
            rx = o.texts[i].x;
            ry = o.texts[i].y;
            return true;
        case ModifyObjectKind::Circle:
            rx = o.circles[i].cx;
            ry = o.circles[i].cy;
            return true;
        case ModifyObjectKind::Arc:
            rx = o.arcs[i].cx;
            ry = o.arcs[i].cy;
            return true;
        default:
            return false;
    }
}

// Computes a correction that ButtonUp adds to the snapped movement. On a grid of 1, with the press
// at x = 10.3 (snapped 10) and a reference at 7.4, the reference would land on 7.1, so snapDx is
// -0.1. A release snapped to 12 then moves by -0.1 + 12 - 10.3 = 1.6, which puts the reference on
// 9.
void ComputeSnapOffset(const ModifiableObject& hit, ModifyObjectsDrag& d) {
    d.snapDx = d.snapDy = 0.0;
    if (!SnapOn()) return;
    double sx = 0.0, sy = 0.0;
    Snap(d.pressX, d.pressY, sx, sy);
    double rx = 0.0, ry = 0.0;
    if (SnapReference(hit, d.pressX, d.pressY, rx, ry)) {
        const double ex = rx + (sx - d.pressX), ey = ry + (sy - d.pressY);
        double gx = 0.0, gy = 0.0;
        Snap(ex, ey, gx, gy);
        d.snapDx = gx - ex;
        d.snapDy = gy - ey;
    } else if (hit.kind == ModifyObjectKind::Picture) {
        // A picture has no reference point. This offset cancels the press position, so the picture
        // moves by whole grid steps and keeps its place relative to the grid: 0.3 + 12 - 10.3 = 2.
        d.snapDx = d.pressX - sx;
        d.snapDy = d.pressY - sy;
    }
}

void MarkModified() {
    TheResultsModel().contourModified = true;
}

void RedrawView() {
    if (const auto& redraw = TheModifyObjectsHooks().redrawView) redraw();
}

// Whether a view point lies inside a page box, its right and top edges excluded.
bool Inside(const PageRect& r, PagePoint p) {
    return r.left <= p.x && p.x < r.right && r.bottom <= p.y && p.y < r.top;
}

bool RectInside(const PageRect& box, const PageRect& r) {
    // Two opposite corners are enough for an upright rectangle. The right and top edges of the box
    // are excluded, so a rectangle touching them is outside.
    return Inside(box, PagePoint{r.left, r.top}) && Inside(box, PagePoint{r.right, r.bottom});
}

}  // namespace

ModifyObjectsState& TheModifyObjects() {
    static ModifyObjectsState state;
    return state;
}

ModifyObjectsHooks& TheModifyObjectsHooks() {
    static ModifyObjectsHooks hooks;
    return hooks;
}

// Left and bottom come from the minimum corner and right and top from the maximum, in view units.
// The frame must be worked out again whenever the view mapping changes.
SelectionFrameRect SelectionFrameOfBox(const SelectionBox& box) {
    const PagePoint low = ToView(box.xMinimum, box.yMinimum), high = ToView(box.xMaximum, box.yMaximum);
    return SelectionFrameRect{low.x, low.y, high.x, high.y};
}

// The order decides which of several overlapping objects is taken: lines, texts, circles, arcs,
// then the axes, and pictures last, so a large picture does not hide what lies on it. Hidden
// categories cannot be hit. x and y are passed on by reference and may come back changed.
ModifiableObject FindModifiableObjectAt(double& x, double& y) {
    if (Shown(kShowSketchObjects)) {
        const int line = FindSketchLineAt(x, y, kOwn);
        // The line search counts from 1 with 0 for none, while the other searches count from 0 and
        // use a negative result.
        if (line > 0) return {ModifyObjectKind::Line, line - 1};
        std::unique_ptr<DeviceContext> measuring = ViewMeasuringContext();
        const int text = FindSketchTextAt(x, y, *measuring, kOwn);
        if (text >= 0) return {ModifyObjectKind::Text, text};
        const int circle = FindSketchCircleAt(x, y, kOwn);
        if (circle >= 0) return {ModifyObjectKind::Circle, circle};
        const int arc = FindSketchArcAt(x, y, kOwn);
        if (arc >= 0) return {ModifyObjectKind::Arc, arc};
    }
    if (Shown(kShowAxes) && AxesAreOwn()) {
        std::unique_ptr<DeviceContext> measuring = ViewMeasuringContext();
        if (FindSegmentTextAt(x, y, *measuring) >= 0) return {ModifyObjectKind::Axes, 0};
    }
    if (Shown(kShowPictures)) {
        const int picture = FindPictureAt(TheSketchObjects(), x, y, kOwn);
        if (picture >= 0) return {ModifyObjectKind::Picture, picture};
    }
    return {};
}

int ContourModifyObjectsButtonDown(double x, double y, bool control) {
    ModifyObjectsState& s = TheModifyObjects();
    ModifyObjectsDrag& d = s.drag;
    if (const auto& update = TheModifyObjectsHooks().updateView) update();
    EraseFeedback();
    d.ignoredMoves = 0;
    d.buttonDown = true;
    d.moving = 0;
    // Handles are tried before objects, so a handle can be grabbed even where an object lies
    // beneath it.
    d.handle = s.box.hasSelection ? HitSelectionHandle(SelectionFrameOfBox(s.box), ToView(x, y)) : -1;
    if (d.handle >= 0) {
        // The anchor stays for the whole drag; the release compares it with `current` to tell a
        // click from a drag.
        d.anchor = d.previous = d.current = ToView(x, y);
        d.frame = SelectionFrameOfBox(s.box);
        ShowFeedback(FrameFigure(d.frame));
    } else {
        double px = x, py = y;
        // The search works on copies, so the raw pointer position remains for the cursor shape and
        // for seeing whether the hit moved the point.
        const ModifiableObject hit = FindModifiableObjectAt(px, py);
        d.pressX = px;
        d.pressY = py;
        if (hit.kind == ModifyObjectKind::None) {
            d.snapDx = d.snapDy = 0.0;
            // Ctrl keeps the selection, and a box drawn afterwards adds to it.
            if (!control) ClearSelection(true);
            d.anchor = d.previous = d.current = ToView(px, py);
        } else {
            ComputeSnapOffset(hit, d);
            if (const auto& move = TheModifyObjectsHooks().moveCursor; move && (px != x || py != y))
                move(px, py);
            d.anchor = d.previous = d.current = ToView(px, py);
            d.moving = 1;
            // Selecting can change the selection box, so the frame is taken from it only
            // afterwards.
            SelectHitObject(hit, control);
            d.frame = SelectionFrameOfBox(s.box);
            // A horizontal or vertical line has a box with next to no height or width. Widening
            // makes a frame that can be seen and moved: a width of 4 becomes 24. Only the drag
            // frame grows, not the selection box.
            if (std::abs(d.frame.right - d.frame.left) < kNarrowFrame) {
                d.frame.left -= kNarrowFrame;
                d.frame.right += kNarrowFrame;
            }
            if (std::abs(d.frame.top - d.frame.bottom) < kNarrowFrame) {
                d.frame.bottom -= kNarrowFrame;
                d.frame.top += kNarrowFrame;
            }
            ShowFeedback(FrameFigure(d.frame));
            // The handles are on show at this point, so drawing them again takes them off for the
            // length of the drag.
            DrawHandlesNow();
        }
    }
    UpdateCursor(x, y);
    return 1;
}

void ModifyObjectsMouseMove(double x, double y, double snappedX, double snappedY) {
    // Comes before the button test, because the cursor also shows the handles while nothing is
    // dragged.
    UpdateCursor(x, y);
    ModifyObjectsState& s = TheModifyObjects();
    ModifyObjectsDrag& d = s.drag;
    if (!d.buttonDown) return;
    const bool resizing = d.handle >= 0 && s.box.hasSelection;
    // The selection box is exempt: it follows the pointer from the first move.
    if ((resizing || d.moving) && d.ignoredMoves < kIgnoredMoves) {
        ++d.ignoredMoves;
        return;
    }
    if (resizing) {
        PagePoint p = ToView(snappedX, snappedY);
        // Handles 1 and 6 change the height only and 3 and 4 the width only, so the other
        // coordinate is held at its last value.
        if (d.handle == 1 || d.handle == 6) p.x = d.current.x;
        if (d.handle == 3 || d.handle == 4) p.y = d.current.y;
        // A move within the same page point changes nothing and causes no redrawing.
        if (p == d.current) return;
        d.previous = d.current;
        d.current = p;
        MoveFrameEdges(d.frame, d.handle, p);
        ShowFeedback(FrameFigure(d.frame));
    } else if (d.moving) {
        // The same correction is applied as in the final move, so the frame shows where the
        // objects will land.
        const PagePoint p = ToView(snappedX + d.snapDx, snappedY + d.snapDy);
        if (p == d.current) return;
        d.previous = d.current;
        d.current = p;
        if (d.frame.right != d.frame.left && d.frame.top != d.frame.bottom) {
            const int dx = d.current.x - d.previous.x, dy = d.current.y - d.previous.y;
            d.frame.left += dx;
            d.frame.right += dx;
            d.frame.bottom += dy;
            d.frame.top += dy;
            ShowFeedback(FrameFigure(d.frame));
        } else {
            // A frame with no width or height is replaced by a figure from the anchor to the
            // current point.
            ShowFeedback(FeedbackFigure{false, d.anchor, d.current});
        }
    } else {
        // The selection box follows the pointer itself; snapping does not apply to it.
        const PagePoint p = ToView(x, y);
        if (p == d.current) return;
        d.previous = d.current;
        d.current = p;
        ShowFeedback(FeedbackFigure{true, d.anchor, d.current});
    }
}

int ContourModifyObjectsButtonUp(double x, double y) {
    ModifyObjectsState& s = TheModifyObjects();
    ModifyObjectsDrag& d = s.drag;
    d.buttonDown = false;
    if (d.handle >= 0) {
        EraseFeedback();
        // A press on a handle without a real drag leaves the objects unscaled and the model
        // unmodified.
        if (d.current != d.anchor && s.box.hasSelection) {
            ScaleSelectedObjects(TheModifyObjects().undo);
            RecomputeSelectionBox(true);
            RedrawView();
            MarkModified();
        }
    } else if (d.moving) {
        EraseFeedback();
        if (d.current == d.anchor) {
            // Puts back the handles that the press took off, since no redraw follows a mere click.
            DrawHandlesNow();
        } else {
            double rx = x, ry = y;
            if (SnapOn()) {
                // The release point is snapped like the press, and the cursor is moved onto the
                // grid point so that it agrees with the result.
                Snap(x, y, rx, ry);
                if (const auto& move = TheModifyObjectsHooks().moveCursor) move(rx, ry);
            }
            MoveSelectedObjects(TheModifyObjects().undo, d.snapDx + rx - d.pressX, d.snapDy + ry - d.pressY);
            // No drawing here, unlike after a resize: the handles were taken off at the press, and
            // toggling them would paint the old ones again. The redraw that follows paints the new
            // ones.
            RecomputeSelectionBox(false);
            RedrawView();
            MarkModified();
        }
        d.moving = 0;
    } else {
        EraseFeedback();
        // A click on an empty spot opens no box; the press has already cleared the selection
        // unless Ctrl was held.
        if (ToView(x, y) != d.anchor) SelectObjectsInBox(x, y, true);
    }
    // Reset in every case, because the next move would otherwise still be tested against the old
    // handle.
    d.handle = -1;
    UpdateCursor(x, y);
    return 1;
}

void EndModifyObjectsDrag() {
    ModifyObjectsState& s = TheModifyObjects();
    // The drag figure goes before the selection, while the surface still shows what it was drawn
    // over.
    EraseFeedback();
    if (s.box.hasSelection) ClearSelection(true);
    s.drag.moving = 0;
    s.drag.buttonDown = false;
    s.drag.handle = -1;
    if (const auto& close = TheModifyObjectsHooks().closeDialog) close();
}

void SelectAllSketchObjects(int categories, int value, bool redraw) {
    // Takes off the marks of the old selection; the call at the end puts on those of the new one.
    // When nothing changes the two cancel out.
    if (redraw) DrawMarksNow();
    SketchObjects& o = TheSketchObjects();
    bool changed = false;
    // Being shown matters only for selecting. Hidden objects can still be deselected, so switching
    // a category off leaves no selection that cannot be cleared.
    auto apply = [&](std::uint8_t& selected, bool shown) {
        if (value == 1 && shown && !selected) {
            selected = 1;
            changed = true;
        } else if (value == 0 && selected) {
            selected = 0;
            changed = true;
        }
    };
    if (categories & kSketchObjectCategories) {
        const bool shown = Shown(kShowSketchObjects);
        for (SketchLine& r : o.lines)
            if (Own(r)) apply(r.selected, shown);
        for (SketchText& r : o.texts)
            if (Own(r)) apply(r.selected, shown);
        for (SketchCircle& r : o.circles)
            if (Own(r)) apply(r.selected, shown);
        for (SketchArc& r : o.arcs)
            if (Own(r)) apply(r.selected, shown);
    }
    if (categories & kPictureCategory) {
        const bool shown = Shown(kShowPictures);
        for (PictureNode& p : o.pictures)
            if (PictureTakesPart(p)) apply(p.selected, shown);
    }
    if ((categories & kAxesCategory) && AxesAreOwn()) {
        AxesDisplay& a = Axes();
        if (value == 1 && !a.selected && Shown(kShowAxes) && AnyAxisSide()) {
            a.selected = 1;
            changed = true;
        } else if (value == 0 && a.selected) {
            a.selected = 0;
            changed = true;
        }
    }
    // The box depends on the bytes alone, so it is worked out again only when one of them changed.
    if (changed) RecomputeSelectionBox(redraw);
    // The marks of what is selected now; after a clearing of some categories, those of the others.
    if (redraw) DrawMarksNow();
}

void ClearSelection(bool redraw) {
    SelectAllSketchObjects(kAllObjectCategories, 0, redraw);
}

void SelectAll(bool redraw) {
    SelectAllSketchObjects(kAllObjectCategories, 1, redraw);
}

void SelectObjectsInBox(double x, double y, bool redraw) {
    ModifyObjectsDrag& d = TheModifyObjects().drag;
    // Must precede the byte changes below. The early return draws the marks a second time to put
    // them back.
    if (redraw) DrawMarksNow();
    if (ToView(x, y) == d.anchor) {
        if (redraw) DrawMarksNow();
        return;
    }
    EraseFeedback();
    // Sorted, so the box can be drawn in any direction from the press point.
    const float x0 = static_cast<float>(std::min(d.pressX, x)),
                x1 = static_cast<float>(std::max(d.pressX, x));
    const float y0 = static_cast<float>(std::min(d.pressY, y)),
                y1 = static_cast<float>(std::max(d.pressY, y));
    const PagePoint low = ToView(x0, y0), high = ToView(x1, y1);
    // The same box in page units, for the objects whose extent is known on the page; pictures and
    // axes are compared in model coordinates.
    const PageRect box{low.x, high.y, high.x, low.y};
    SketchObjects& o = TheSketchObjects();
    bool any = false;
    // Only adds to the selection; what lies outside the box keeps its state.
    auto take = [&](std::uint8_t& selected, bool inside) {
        if (inside && !selected) {
            selected = 1;
            any = true;
        }
    };
    if (Shown(kShowPictures)) {
        for (PictureNode& p : o.pictures) {
            if (!PictureTakesPart(p)) continue;
            // A picture may be stored with its corners either way round, hence the minima and
            // maxima. It must lie wholly inside, edges included.
            take(p.selected, std::min(p.x1, p.x2) >= x0 && std::min(p.y1, p.y2) >= y0 &&
                                 std::max(p.x1, p.x2) <= x1 && std::max(p.y1, p.y2) <= y1);
        }
    }
    if (Shown(kShowSketchObjects)) {
        // Both ends must be inside; a line that merely crosses the box is not taken.
        for (SketchLine& l : o.lines)
            if (Own(l)) take(l.selected, Inside(box, ToView(l.x1, l.y1)) && Inside(box, ToView(l.x2, l.y2)));
        std::unique_ptr<DeviceContext> measuring = ViewMeasuringContext();
        for (std::size_t i = 0; i < o.texts.size(); ++i)
            if (Own(o.texts[i]))
                take(o.texts[i].selected, RectInside(box, TextAnnotationPageRect(i, *measuring)));
        for (std::size_t i = 0; i < o.circles.size(); ++i)
            if (Own(o.circles[i])) take(o.circles[i].selected, RectInside(box, SketchCirclePageRect(i)));
        for (std::size_t i = 0; i < o.arcs.size(); ++i)
            if (Own(o.arcs[i])) take(o.arcs[i].selected, RectInside(box, SketchArcPageRect(i)));
    }
    if (Shown(kShowAxes) && AnyAxisSide() && AxesAreOwn() && !Axes().selected) {
        float b[4] = {kSegmentsStart, kSegmentsStart, -kSegmentsStart, -kSegmentsStart};
        // The extents come as minimum x, minimum y, maximum x, maximum y, and all four must fit
        // within the box.
        if (GetSegmentsExtents(kPageAxesOwnerKey, b) && b[0] >= x0 && b[1] >= y0 && b[2] <= x1 &&
            b[3] <= y1) {
            Axes().selected = 1;
            any = true;
        }
    }
    if (redraw) DrawMarksNow();
    if (any) RecomputeSelectionBox(redraw);
}

void RecomputeSelectionBox(bool redraw) {
    ModifyObjectsState& s = TheModifyObjects();
    // The old handles come off while the old box is still stored; once it is replaced their
    // positions are lost.
    if (redraw && s.box.hasSelection) DrawHandlesNow();
    float b[4] = {kLargestFloat, kLargestFloat, -kLargestFloat, -kLargestFloat};
    // Takes the corners in any order, so lines and pictures need no sorting.
    auto grow = [&](float x0, float y0, float x1, float y1) {
        b[0] = std::min({b[0], x0, x1});
        b[1] = std::min({b[1], y0, y1});
        b[2] = std::max({b[2], x0, x1});
        b[3] = std::max({b[3], y0, y1});
    };
    const SketchObjects& o = TheSketchObjects();
    std::unique_ptr<DeviceContext> measuring;
    ForEachSelected([&](ModifyObjectKind kind, std::size_t i) {
        switch (kind) {
            case ModifyObjectKind::Line:
                grow(o.lines[i].x1, o.lines[i].y1, o.lines[i].x2, o.lines[i].y2);
                break;
            case ModifyObjectKind::Text: {
                // The measuring context is made for the first selected text and reused for the
                // others; without texts none is made.
                if (!measuring) measuring = ViewMeasuringContext();
                ModelBox r;
                TextAnnotationWorldRect(i, *measuring, r);
                grow(r.xMinimum, r.yMinimum, r.xMaximum, r.yMaximum);
                break;
            }
            case ModifyObjectKind::Circle: {
                const ModelBox r = SketchCircleWorldRect(i);
                grow(r.xMinimum, r.yMinimum, r.xMaximum, r.yMaximum);
                break;
            }
            case ModifyObjectKind::Arc: {
                const ModelBox r = SketchArcWorldRect(i);
                grow(r.xMinimum, r.yMinimum, r.xMaximum, r.yMaximum);
                break;
            }
            case ModifyObjectKind::Picture:
                grow(o.pictures[i].x1, o.pictures[i].y1, o.pictures[i].x2, o.pictures[i].y2);
                break;
            case ModifyObjectKind::Axes: {
                float a[4] = {kSegmentsStart, kSegmentsStart, -kSegmentsStart, -kSegmentsStart};
                // Axes without drawn segments add nothing, so selected axes alone can leave the
                // box empty.
                if (GetSegmentsExtents(kPageAxesOwnerKey, a)) grow(a[0], a[1], a[2], a[3]);
                break;
            }
            case ModifyObjectKind::None:
                break;
        }
    });
    // Nothing was added: the flag is cleared and the old coordinates stay, so hasSelection must be
    // tested before the box is used.
    if (b[0] == kLargestFloat) {
        s.box.hasSelection = 0;
        return;
    }
    s.box = SelectionBox{1, b[0], b[1], b[2], b[3]};
    // A new box ends any handle drag, as the handle belonged to the old one.
    s.drag.handle = -1;
    s.drag.frame = SelectionFrameOfBox(s.box);
    if (redraw) DrawHandlesNow();
}

// For the painting of the view, when no marks are on the surface yet: drawn over existing ones it
// would remove them.
void DrawSelectionMarks(DeviceContext& dc, int markerHalfSize) {
    if (!TheModifyObjects().box.hasSelection) return;
    const pellora::RasterOp op = dc.SetRasterOp(pellora::RasterOp::Invert);
    const pellora::Pen pen = dc.SelectPen(pellora::Pen{});
    const pellora::Brush brush = dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Hollow});
    DrawMarks(dc, markerHalfSize);
    // The marks are painted whenever there is a selection box, the handles only while this tool is
    // in use.
    if (ToolActive()) {
        dc.SelectBrush(pellora::Brush{});
        DrawSelectionHandles(dc, SelectionFrameOfBox(TheModifyObjects().box));
    }
    // Brush, pen and raster operation are given back so that painting after this is not inverted.
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
    dc.SetRasterOp(op);
}
