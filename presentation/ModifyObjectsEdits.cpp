#include "presentation/ModifyObjectsEdits.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "framework/MessageBox.h"
#include "presentation/ModifyObjects.h"

namespace {

constexpr int kNotEnoughMemoryMessage = 1109;
constexpr ObjectOwner kOwn = ObjectOwner::Define;

template <class Record>
bool Used(const Record& r) {
    return r.number > 0 && r.owner == kOwn;
}

bool PictureTakesPart(const PictureNode& p) {
    return p.kind != PictureKind::ObjectsLayer && p.owner == kOwn && p.placed;
}

void ReportNoMemory() {
    ShowStringMessage(pellora::OwnerId{}, kNotEnoughMemoryMessage);
}

void UndoButton(bool available) {
    if (const auto& show = TheModifyObjectsHooks().undoAvailable) show(available);
}

void TakeCopy(ObjectsCopy& c) {
    const SketchObjects& o = TheSketchObjects();
    const PageSettings& settings = ThePageSettings();
    c.texts = o.texts;
    c.lines = o.lines;
    c.circles = o.circles;
    c.arcs = o.arcs;
    c.pictures = o.pictures;
    c.axes = settings.axes;
    c.pageWidth = settings.page.width;
    c.pageHeight = settings.page.height;
    c.originX = settings.page.originX;
    c.originY = settings.page.originY;
}

// The model length of a page distance along x (y).
double ModelLengthX(int d) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    PageToWorld(0, 0, x0, y0, 1);
    PageToWorld(d, 0, x1, y1, 1);
    return x1 - x0;
}
double ModelLengthY(int d) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    PageToWorld(0, 0, x0, y0, 1);
    PageToWorld(0, d, x1, y1, 1);
    return y1 - y0;
}

// One axis of a resize: the factor, the shift (model units) and the fixed point (page units), from the
// box's edges (low, high) and the dragged frame's (frameLow, frameHigh).
struct AxisMap {
    double factor = 1.0;
    double shift = 0.0;
    int fixed = 0;
    bool lowStayed = true;
};
AxisMap MapAxis(int low, int high, int frameLow, int frameHigh, double (*modelLength)(int)) {
    AxisMap a;
    a.lowStayed = low == frameLow;
    a.fixed = a.lowStayed ? low : high;
    const int moved = a.lowStayed ? frameHigh - high : frameLow - low;
    if (high == low) {
        a.shift = modelLength(moved);
    } else {
        a.factor = static_cast<double>(frameHigh - frameLow) / (high - low);
    }
    return a;
}

// The axes' factor along one direction: they follow the dragged frame edge by its page distance, about
// their own bound on the side that stayed.
double AxesFactor(int p, int q, const AxisMap& a, int frameMove) {
    if (p == q) return 1.0;
    return a.lowStayed ? (q - p + frameMove) / static_cast<double>(q - p)
                       : (p - q + frameMove) / static_cast<double>(p - q);
}

template <class Record>
void CutTrailingFreeSlots(std::vector<Record>& table) {
    while (!table.empty() && table.back().number == 0) table.pop_back();
}

}  // namespace

int ObjectsUndoState(const ObjectsUndo& undo) {
    return undo.state;
}

void AllocateObjectsUndo(ObjectsUndo& undo) {
    try {
        undo.copy = std::make_unique<ObjectsCopy>();
        TakeCopy(*undo.copy);
        undo.state = 0;
    } catch (const std::bad_alloc&) {
        undo.copy.reset();
        undo.state = -1;
        ReportNoMemory();
    }
}

void FreeObjectsUndo(ObjectsUndo& undo) {
    undo.copy.reset();
    undo.state = -1;
    UndoButton(false);
}

void SaveObjectsUndo(ObjectsUndo& undo) {
    if (undo.state == -1 || !undo.copy) return;
    try {
        TakeCopy(*undo.copy);
        undo.state = 1;
        UndoButton(true);
    } catch (const std::bad_alloc&) {
        undo.copy.reset();
        undo.state = -1;
        UndoButton(false);
        ReportNoMemory();
    }
}

void UndoObjectsEdit(ObjectsUndo& undo) {
    if (undo.state == 1 && undo.copy) {
        ObjectsCopy& c = *undo.copy;
        SketchObjects& o = TheSketchObjects();
        PageSettings& settings = ThePageSettings();
        o.pictures.swap(c.pictures);
        o.texts = c.texts;
        o.lines = c.lines;
        o.circles = c.circles;
        o.arcs = c.arcs;
        AxesDisplay& a = settings.axes;
        a.xMinimum = c.axes.xMinimum;
        a.xMaximum = c.axes.xMaximum;
        a.yMinimum = c.axes.yMinimum;
        a.yMaximum = c.axes.yMaximum;
        a.incrementCountX = c.axes.incrementCountX;
        a.incrementCountY = c.axes.incrementCountY;
        a.left = c.axes.left;
        a.right = c.axes.right;
        a.top = c.axes.top;
        a.bottom = c.axes.bottom;
        a.selected = c.axes.selected;
        AdjustAxesRanges(a, c.axes, 0);
        settings.page.width = c.pageWidth;
        settings.page.height = c.pageHeight;
        settings.page.originX = c.originX;
        settings.page.originY = c.originY;
        const int scrollX = settings.mapping.scrollX, scrollY = settings.mapping.scrollY;
        UpdatePageMapping();
        settings.mapping.scrollX = scrollX;
        settings.mapping.scrollY = scrollY;
        // The pictures the edit had are not needed any more; the copy takes the restored state again.
        c.pictures = o.pictures;
        undo.state = 0;
        UndoButton(false);
    }
    RecomputeSelectionBox(true);
    if (const auto& redraw = TheModifyObjectsHooks().redrawView) redraw();
}

void MoveSelectedObjects(ObjectsUndo& undo, double dx, double dy) {
    SaveObjectsUndo(undo);
    const auto fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    SketchObjects& o = TheSketchObjects();
    for (SketchLine& l : o.lines) {
        if (!Used(l) || !l.selected) continue;
        l.x1 += fx, l.y1 += fy, l.x2 += fx, l.y2 += fy;
    }
    for (SketchText& t : o.texts) {
        if (!Used(t) || !t.selected) continue;
        t.x += fx, t.y += fy;
    }
    for (SketchCircle& c : o.circles) {
        if (!Used(c) || !c.selected) continue;
        c.cx += fx, c.cy += fy, c.px += fx, c.py += fy;
    }
    for (SketchArc& a : o.arcs) {
        if (!Used(a) || !a.selected) continue;
        a.cx += fx, a.cy += fy, a.x1 += fx, a.y1 += fy, a.x2 += fx, a.y2 += fy;
    }
    for (PictureNode& p : o.pictures) {
        if (!PictureTakesPart(p) || !p.selected) continue;
        p.x1 += fx, p.y1 += fy, p.x2 += fx, p.y2 += fy;
    }
    AxesDisplay& axes = ThePageSettings().axes;
    if (axes.selected && axes.owner == kOwn) {
        const AxesDisplay before = axes;
        axes.xMinimum += dx;
        axes.xMaximum += dx;
        axes.yMinimum += dy;
        axes.yMaximum += dy;
        AdjustAxesRanges(axes, before, 1);
    }
}

void ScaleSelectedObjects(ObjectsUndo& undo) {
    const ModifyObjectsState& s = TheModifyObjects();
    if (!s.box.hasSelection) return;
    SaveObjectsUndo(undo);
    const SelectionFrameRect box = SelectionFrameOfBox(s.box);
    const SelectionFrameRect& f = s.drag.frame;
    const AxisMap ax = MapAxis(box.left, box.right, f.left, f.right, ModelLengthX);
    const AxisMap ay = MapAxis(box.bottom, box.top, f.bottom, f.top, ModelLengthY);
    double xf = 0.0, yf = 0.0;
    PageToWorld(ax.fixed, ay.fixed, xf, yf, 1);
    const double t = ax.factor, w = ay.factor, m = ax.shift, n = ay.shift;
    auto mapX = [&](double x) { return static_cast<float>(m + t * x + (1.0 - t) * xf); };
    auto mapY = [&](double y) { return static_cast<float>(n + w * y + (1.0 - w) * yf); };
    // Circles and arcs keep their shape: their radius takes the smaller factor.
    const double k = std::min(t, w);
    auto mapRound = [&](float& cx, float& cy, std::initializer_list<std::pair<float*, float*>> points) {
        const float ox = cx, oy = cy;
        cx = mapX(ox);
        cy = mapY(oy);
        const double r = std::hypot(*points.begin()->first - ox, *points.begin()->second - oy);
        const double scale = r > 0.0 ? k : 1.0;
        for (auto [px, py] : points) {
            *px = static_cast<float>(cx + scale * (*px - ox));
            *py = static_cast<float>(cy + scale * (*py - oy));
        }
    };
    SketchObjects& o = TheSketchObjects();
    for (SketchLine& l : o.lines) {
        if (!Used(l) || !l.selected) continue;
        l.x1 = mapX(l.x1), l.y1 = mapY(l.y1), l.x2 = mapX(l.x2), l.y2 = mapY(l.y2);
    }
    for (SketchText& x : o.texts) {
        if (!Used(x) || !x.selected) continue;
        x.x = mapX(x.x), x.y = mapY(x.y);
        // A mirrored text keeps its kind of size (negative: character height).
        x.size = static_cast<float>(x.size * std::fabs(w));
    }
    for (SketchCircle& c : o.circles)
        if (Used(c) && c.selected) mapRound(c.cx, c.cy, {{&c.px, &c.py}});
    for (SketchArc& a : o.arcs)
        if (Used(a) && a.selected) mapRound(a.cx, a.cy, {{&a.x1, &a.y1}, {&a.x2, &a.y2}});
    for (PictureNode& p : o.pictures) {
        if (!PictureTakesPart(p) || !p.selected) continue;
        p.x1 = mapX(p.x1), p.y1 = mapY(p.y1), p.x2 = mapX(p.x2), p.y2 = mapY(p.y2);
    }
    AxesDisplay& axes = ThePageSettings().axes;
    if (axes.selected && axes.owner == kOwn) {
        const AxesDisplay before = axes;
        const PagePoint low =
            WorldToPage(static_cast<float>(axes.xMinimum), static_cast<float>(axes.yMinimum), 1);
        const PagePoint high =
            WorldToPage(static_cast<float>(axes.xMaximum), static_cast<float>(axes.yMaximum), 1);
        const double tx =
            AxesFactor(low.x, high.x, ax, ax.lowStayed ? f.right - box.right : f.left - box.left);
        const double ty =
            AxesFactor(low.y, high.y, ay, ay.lowStayed ? f.top - box.top : f.bottom - box.bottom);
        const double fixedX = ax.lowStayed ? axes.xMinimum : axes.xMaximum;
        const double fixedY = ay.lowStayed ? axes.yMinimum : axes.yMaximum;
        auto axisX = [&](double x) { return m + tx * x + (1.0 - tx) * fixedX; };
        auto axisY = [&](double y) { return n + ty * y + (1.0 - ty) * fixedY; };
        axes.xMinimum = axisX(before.xMinimum);
        axes.xMaximum = axisX(before.xMaximum);
        axes.yMinimum = axisY(before.yMinimum);
        axes.yMaximum = axisY(before.yMaximum);
        AdjustAxesRanges(axes, before, 2);
    }
}

void DeleteSelectedObjects(ObjectsUndo& undo) {
    SaveObjectsUndo(undo);
    SketchObjects& o = TheSketchObjects();
    std::erase_if(o.pictures, [](const PictureNode& p) { return PictureTakesPart(p) && p.selected; });
    auto clear = [](auto& table) {
        for (auto& r : table)
            if (Used(r) && r.selected) r = std::remove_reference_t<decltype(r)>{};
        CutTrailingFreeSlots(table);
    };
    clear(o.lines);
    clear(o.texts);
    clear(o.circles);
    clear(o.arcs);
    AxesDisplay& axes = ThePageSettings().axes;
    if (axes.selected && axes.owner == kOwn) ResetAxes(axes);
}
