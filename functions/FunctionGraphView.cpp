/*
 * Turns mouse and key events on the function graph into edits of the editor's working points, and
 * keeps the axis ranges and coordinate mappings those edits depend on. A device position becomes
 * window units, then a position in the drawing square, then a curve value, and painting uses the
 * reverse path. The client size and axis ranges must therefore be set before events arrive. Button
 * down records an anchor and button up applies the move or box selection; key nudges reuse the
 * button-up path. Edits clamp through the dialog, re-sort, recompute the curve and repaint, in
 * that order.
 */
#include "functions/FunctionGraphView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "curves/EditorCurves.h"
#include "drawing/Axes.h"
#include "framework/MessageBox.h"
#include "functions/FunctionEditorCommands.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionStorage.h"
#include "functions/FunctionWorkingCurve.h"

namespace {

constexpr double kPlotSpan = kGraphPlotHigh - kGraphPlotLow;

// A degenerate range: both ends 0 become -1..1, else each end moves out by a tenth of itself.
void OpenDegenerateRange(double& low, double& high) {
    // Later mappings divide by the width of the range, so equal ends are spread: 5..5 becomes
    // 4.5..5.5, and -5..-5 becomes -5.5..-4.5 because the absolute value keeps the low end moving
    // down.
    if (low != high) return;
    if (low == 0.0) {
        low = -1.0;
        high = 1.0;
        return;
    }
    low -= std::fabs(low * 0.1);
    high += std::fabs(high * 0.1);
}

void ChooseRange(double low, double high, bool logarithmic, double& newLow, double& newHigh, int& steps,
                 double& increment) {
    int count = 0;
    double from = low, to = high, step = 0.0;
    // A negative result means no increment was chosen; the axis then runs over the raw range in a
    // single step, whatever the call left in the output variables.
    if (ChooseAxisIncrement(count, 2, 9, low, high, from, to, step, logarithmic ? 1 : 0) < 0) {
        from = low;
        to = high;
        count = 1;
        step = high - low;
    }
    newLow = from;
    newHigh = to;
    steps = count;
    increment = step;
}

GraphPoint CurveValue(int index) {
    const CurvePoint& p = EditorState().points[static_cast<std::size_t>(index)];
    return {p.x, p.y};
}

// Moves every selected point by `offset` (curve values), clamps it as the list would, and re-sorts.
void MoveSelection(FunctionEditorForm& dialog, GraphPoint offset) {
    FunctionEditorState& state = EditorState();
    // The selection holds row indexes, so sorting has to wait until the loop is done; a sort
    // midway would make the remaining indexes point at other rows.
    for (int i = 0; i < state.selectedCount; ++i) {
        const int index = state.selection[static_cast<std::size_t>(i)];
        if (index < 0 || index >= state.pointCount) continue;
        CurvePoint& p = state.points[static_cast<std::size_t>(index)];
        GraphPoint moved{RoundedAsListed(p.x + offset.x), RoundedAsListed(p.y + offset.y)};
        // Limits apply to listed values, not logarithms, so the point is converted to listed form,
        // checked there and converted back before it is stored.
        GraphPoint listed = ListedPointOf(state, moved);
        CheckPointValue(dialog, listed.x, listed.y, false);
        GraphPoint curve = moved;
        if (!CurvePointOfListed(state, listed, curve)) continue;  // clamped off the logarithm: stays put
        p.x = static_cast<float>(curve.x);
        p.y = static_cast<float>(curve.y);
    }
    SortCurvePoints(dialog);
    RecomputeEditedCurve(true);
    state.RepaintGraph();
}

void AddPoint(FunctionEditorForm& dialog, GraphPoint value) {
    FunctionEditorState& state = EditorState();
    GraphPoint listed = ListedPointOf(state, value);
    CheckPointValue(dialog, listed.x, listed.y, false);
    GraphPoint curve = value;
    if (!CurvePointOfListed(state, listed, curve)) return;
    // With 4 points the blocks need 6 rows: the new point goes to index 4 and index 5 stays spare.
    // All three blocks grow before the count changes, so running out of memory leaves the existing
    // points and their count intact.
    const std::size_t needed = static_cast<std::size_t>(state.pointCount) + 2;  // the blocks keep a spare
    try {
        if (state.points.size() < needed) state.points.resize(needed);
        if (state.fitted.size() < needed) state.fitted.resize(needed);
        if (state.selection.size() < needed) state.selection.resize(needed);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(dialog.owner, kNotEnoughMemoryMessage);
        return;
    }
    state.points[static_cast<std::size_t>(state.pointCount)] = {static_cast<float>(curve.x),
                                                                static_cast<float>(curve.y), 0.0f};
    ++state.pointCount;
    // Sorting can shift rows, so old selection indexes would no longer name the same points.
    state.selectedCount = 0;
    SortCurvePoints(dialog);
    RecomputeEditedCurve(true);
    state.RepaintGraph();
}

void ClearSelection() {
    // Only the count is reset; old indexes stay in the block, so readers must stop at
    // selectedCount rather than at the vector's size.
    EditorState().selectedCount = 0;
}

}  // namespace

GraphViewState& GraphView() {
    static GraphViewState view;
    return view;
}

void SetGraphClientSize(double widthPixels, double heightPixels, double pixelsPerUnit) {
    GraphViewState& v = GraphView();
    // The scale is settled first because both sizes are divided by it; zero or negative falls back
    // to 1. At the default 96/254 pixels per unit, 960 pixels give 2540 units, or 254 mm.
    v.pixelsPerUnit = pixelsPerUnit > 0.0 ? pixelsPerUnit : 1.0;
    v.width = widthPixels / v.pixelsPerUnit;
    v.height = heightPixels / v.pixelsPerUnit;
}

bool GraphDataRange(double range[4]) {
    const FunctionEditorState& state = EditorState();
    // Returning here leaves the caller's array untouched, so its contents mean nothing after a
    // false result.
    if (state.pointCount < 1) return false;
    range[0] = range[1] = 1e308;
    range[2] = range[3] = -1e308;
    for (int i = 0; i < state.pointCount; ++i) {
        const CurvePoint& p = state.points[static_cast<std::size_t>(i)];
        range[0] = std::min(range[0], static_cast<double>(p.x));
        range[2] = std::max(range[2], static_cast<double>(p.x));
        range[1] = std::min(range[1], static_cast<double>(p.y));
        range[3] = std::max(range[3], static_cast<double>(p.y));
    }
    // The size check keeps the loop from reading past a smoothed copy that is shorter than the
    // working points. Only y is taken from the copy, so the x range comes from the working points
    // alone.
    if (state.fitWeight > 0.0f && state.fitted.size() >= static_cast<std::size_t>(state.pointCount)) {
        for (int i = 0; i < state.pointCount; ++i) {
            range[1] = std::min(range[1], static_cast<double>(state.fitted[static_cast<std::size_t>(i)].y));
            range[3] = std::max(range[3], static_cast<double>(state.fitted[static_cast<std::size_t>(i)].y));
        }
    }
    return true;
}

void ComputeGraphRanges(const double* fixed) {
    const FunctionEditorState& state = EditorState();
    GraphViewState& v = GraphView();
    double r[4] = {1e308, 1e308, -1e308, -1e308};
    if (fixed)
        std::copy(fixed, fixed + 4, r);
    else if (!GraphDataRange(r))
        r[0] = r[1] = r[2] = r[3] = 0.0;  // nothing to show: the unit square around 0
    // Each range is opened before increments are chosen. With no points the zeros set above become
    // -1..1 on both axes. The work is done on a local copy, so the caller's `fixed` values do not
    // change.
    OpenDegenerateRange(r[0], r[2]);
    ChooseRange(r[0], r[2], state.xScale == kLogarithmicScale, v.xMin, v.xMax, v.xSteps, v.xIncrement);
    OpenDegenerateRange(r[1], r[3]);
    // This overrides both the data and any fixed range for y, and must come before the increment
    // is chosen so that the steps fit 0..100.
    if (state.yTitleId == kPercentPassingTitleId) {
        r[1] = 0.0;
        r[3] = 100.0;
    }
    ChooseRange(r[1], r[3], state.yScale == kLogarithmicScale, v.yMin, v.yMax, v.ySteps, v.yIncrement);
}

void WidenGraphRangesToData() {
    const FunctionEditorState& state = EditorState();
    const GraphViewState& v = GraphView();
    double r[4];
    // A closed-form curve supplies its own plot range and takes precedence over the points, so the
    // axes can be tested even when there are no working points.
    if (state.closedForm) {
        const CurvePlotRange plot = state.closedForm->GetPlotRange();
        r[0] = plot.left;
        r[1] = plot.bottom;
        r[2] = plot.right;
        r[3] = plot.top;
    } else if (!GraphDataRange(r)) {
        return;
    }
    if (r[0] < v.xMin || r[1] < v.yMin || r[2] > v.xMax || r[3] > v.yMax) ComputeGraphRanges(r);
}

GraphPoint ValueToDrawing(GraphPoint value) {
    const GraphViewState& v = GraphView();
    // A value halfway along its axis lands at 165 + 0.5 * 670 = 500. An axis of zero width puts
    // everything at the low edge instead of dividing by zero.
    const double dx = v.xMax - v.xMin, dy = v.yMax - v.yMin;
    return {dx != 0.0 ? kGraphPlotLow + (value.x - v.xMin) / dx * kPlotSpan : kGraphPlotLow,
            dy != 0.0 ? kGraphPlotLow + (value.y - v.yMin) / dy * kPlotSpan : kGraphPlotLow};
}

GraphPoint GraphToWindow(GraphPoint drawing) {
    const GraphViewState& v = GraphView();
    // Drawing units are thousandths of the client area, so 500 in a width of 2540 gives 1270.
    // Rounding means that converting a value to the window and back can shift it by up to half a
    // unit.
    return {std::round(drawing.x * v.width * 0.001), std::round(drawing.y * v.height * 0.001)};
}

GraphPoint WindowToGraph(GraphPoint window) {
    const GraphViewState& v = GraphView();
    return {v.width != 0.0 ? window.x * 1000.0 / v.width : 0.0,
            v.height != 0.0 ? window.y * 1000.0 / v.height : 0.0};
}

GraphPoint GraphWindowToValue(GraphPoint window) {
    const GraphViewState& v = GraphView();
    // Without a client size there is no position to invert, so the origin is returned rather than
    // an extrapolation from drawing coordinate 0.
    if (v.width == 0.0 || v.height == 0.0) return {0.0, 0.0};
    const GraphPoint d = WindowToGraph(window);
    return {v.xMin + (d.x - kGraphPlotLow) / kPlotSpan * (v.xMax - v.xMin),
            v.yMin + (d.y - kGraphPlotLow) / kPlotSpan * (v.yMax - v.yMin)};
}

GraphPoint ValueToGraphWindow(GraphPoint value) {
    return GraphToWindow(ValueToDrawing(value));
}

GraphPoint DeviceToGraphWindow(GraphPoint device) {
    const GraphViewState& v = GraphView();
    // Device y runs down from the top while window y runs up from the bottom, hence the flip. With
    // a height of 1000 units and 0.5 pixels per unit, device y 100 becomes 1000 - 200 = 800.
    return {device.x / v.pixelsPerUnit, v.height - device.y / v.pixelsPerUnit};
}

GraphPoint GraphWindowToDevice(GraphPoint window) {
    const GraphViewState& v = GraphView();
    return {window.x * v.pixelsPerUnit, (v.height - window.y) * v.pixelsPerUnit};
}

GraphPoint DeviceToGraphValue(GraphPoint device) {
    return GraphWindowToValue(DeviceToGraphWindow(device));
}

GraphPoint GraphValueToDevice(GraphPoint value) {
    return GraphWindowToDevice(ValueToGraphWindow(value));
}

double RoundedAsListed(double value) {
    char text[64];
    // Four decimals in exponent form keep five significant digits, so 123456 is written as
    // 1.2346e+05 and read back as 123460. Edited points thus hold the numbers the list displays.
    std::snprintf(text, sizeof text, "%11.4e", value);
    return std::strtod(text, nullptr);
}

int FindNearestGraphPoint(GraphPoint window) {
    const FunctionEditorState& state = EditorState();
    int best = -1;
    // Starting at the radius with a strict comparison means a point exactly 20 units away is not
    // picked. Distances are measured in window units so that x and y count equally on screen,
    // whatever the axis scales.
    double bestDistance = kGraphPickRadius;
    for (int i = 0; i < state.pointCount; ++i) {
        const GraphPoint q = ValueToGraphWindow(CurveValue(i));
        const double distance = std::hypot(window.x - q.x, window.y - q.y);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<int> PointsInsideBox(GraphPoint a, GraphPoint b) {
    const FunctionEditorState& state = EditorState();
    // The corners may come in either order, since a box can be dragged in any direction. The
    // strict tests below mean a box without width or height selects nothing.
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    std::vector<int> inside;
    for (int i = 0; i < state.pointCount; ++i) {
        const GraphPoint p = CurveValue(i);
        if (p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1) inside.push_back(i);
    }
    return inside;
}

bool GraphLeftButtonDown(FunctionEditorForm& dialog, GraphPoint window) {
    FunctionEditorState& state = EditorState();
    GraphViewState& v = GraphView();
    v.captured = v.leftDown = true;
    if (v.mode == GraphEditMode::AddPoints) {
        const GraphPoint value = GraphWindowToValue(window);
        AddPoint(dialog, {RoundedAsListed(value.x), RoundedAsListed(value.y)});
        return false;
    }
    if (v.mode != GraphEditMode::Select) return false;
    const int index = FindNearestGraphPoint(window);
    // A press away from every point starts a box; the mode stays BoxSelect until the button-up
    // handler evaluates the box and returns it to Select.
    if (index < 0) {
        ClearSelection();
        v.anchor = v.previousEnd = v.currentEnd = window;
        v.mode = GraphEditMode::BoxSelect;
        return false;
    }
    const auto selected = state.selection.begin();
    // Pressing a point that is already selected keeps the whole selection, so the drag moves the
    // group; any other point replaces the selection. The search covers just the first
    // selectedCount entries because later ones may be stale.
    if (std::find(selected, selected + state.selectedCount, index) == selected + state.selectedCount) {
        if (state.selection.empty()) state.selection.resize(1);
        state.selection[0] = index;
        state.selectedCount = 1;
    }
    // The anchor is the point's own position rather than the mouse's, so the offset computed at
    // release carries this point to the cursor and shifts the others by the same amount.
    v.anchor = v.previousEnd = v.currentEnd = ValueToGraphWindow(CurveValue(index));
    return false;
}

bool GraphLeftButtonUp(FunctionEditorForm& dialog, GraphPoint window) {
    FunctionEditorState& state = EditorState();
    GraphViewState& v = GraphView();
    v.captured = false;
    // A release without a matching press gives up the capture but edits nothing.
    if (!v.leftDown) return false;
    v.leftDown = false;
    const GraphPoint released = GraphWindowToValue(window);
    const GraphPoint value{RoundedAsListed(released.x), RoundedAsListed(released.y)};
    if (v.mode == GraphEditMode::Select) {
        v.currentEnd = window;
        if (window.x == v.anchor.x && window.y == v.anchor.y) return true;  // a click: show it in the list
        if (state.selectedCount < 1) return false;
        const GraphPoint from = GraphWindowToValue(v.anchor);
        MoveSelection(dialog, {value.x - from.x, value.y - from.y});
        return true;
    }
    if (v.mode == GraphEditMode::BoxSelect) {
        const std::vector<int> inside = PointsInsideBox(GraphWindowToValue(v.anchor), value);
        // The block only grows; its size may exceed the number of selected rows, which
        // selectedCount alone records.
        if (state.selection.size() < inside.size()) state.selection.resize(inside.size());
        std::copy(inside.begin(), inside.end(), state.selection.begin());
        state.selectedCount = static_cast<int>(inside.size());
        v.mode = GraphEditMode::Select;
        // True is returned even for an empty box, so that the list drops its old selection as
        // well.
        return true;
    }
    return false;
}

bool GraphOtherButtonDown() {
    GraphViewState& v = GraphView();
    v.captured = true;
    // During a left drag the other buttons leave mode and selection alone, so the drag can finish
    // on the points it started with.
    if (v.leftDown) return false;
    if (v.mode == GraphEditMode::AddPoints) {
        SetGraphEditMode(GraphEditMode::Select);
        return false;
    }
    if (v.mode == GraphEditMode::Select && EditorState().selectedCount > 0) {
        ClearSelection();
        return true;
    }
    return false;
}

bool GraphKeyDown(FunctionEditorForm& dialog, GraphKey key, int repeat) {
    FunctionEditorState& state = EditorState();
    GraphViewState& v = GraphView();
    if (v.mode != GraphEditMode::Select || state.selectedCount < 1) return false;
    // Delete is handled before the index check below because it works on selected rows, which need
    // not have a working point.
    if (key == GraphKey::Delete) {
        DeleteSelectedFunctionRows(dialog);
        return false;
    }
    // A selected row can lack a working point (a closed-form fit through too few rows): nothing to move.
    const int index = state.selection.empty() ? -1 : state.selection[0];
    if (index < 0 || index >= state.pointCount) return false;
    // A repeat count below 1 still gives one step; three repeats of Left move the selection by -60
    // units, or 6 mm.
    const double r = std::max(repeat, 1);
    GraphPoint step;
    switch (key) {
        case GraphKey::PageUp:
            step = {0.0, kGraphLargeStep * r};
            break;
        case GraphKey::PageDown:
            step = {0.0, -kGraphLargeStep * r};
            break;
        case GraphKey::End:
            step = {kGraphLargeStep * r, 0.0};
            break;
        case GraphKey::Home:
            step = {-kGraphLargeStep * r, 0.0};
            break;
        case GraphKey::Left:
            step = {-kGraphSmallStep * r, 0.0};
            break;
        case GraphKey::Up:
            step = {0.0, kGraphSmallStep * r};
            break;
        case GraphKey::Right:
            step = {kGraphSmallStep * r, 0.0};
            break;
        case GraphKey::Down:
            step = {0.0, -kGraphSmallStep * r};
            break;
        // Delete has already returned above; the case only completes the switch.
        case GraphKey::Delete:
            break;
    }
    // The nudge is played as a drag from the first selected point to the target. leftDown must be
    // set or the button-up handler would return at once, and the nonzero step keeps it from being
    // taken for a click. The handler then moves the whole selection by that offset.
    v.anchor = v.previousEnd = ValueToGraphWindow(CurveValue(index));
    const GraphPoint target{v.anchor.x + step.x, v.anchor.y + step.y};
    v.leftDown = true;
    return GraphLeftButtonUp(dialog, target);
}

void SetGraphEditMode(GraphEditMode mode) {
    GraphViewState& v = GraphView();
    if (mode == GraphEditMode::AddPoints && v.mode == GraphEditMode::Select) {
        ClearSelection();
        v.captured = false;
    }
    // The old mode is compared before it is overwritten below. Choosing Select again keeps the
    // selection, while arriving from another mode clears it; the button-up handler therefore sets
    // the mode directly after a box, so the points it just selected survive.
    if (mode == GraphEditMode::Select && v.mode != GraphEditMode::Select) ClearSelection();
    v.mode = mode;
}
