#include "editor/ModifySelectionEdits.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "drawing/PageGrowth.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SelectedSketchEdits.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/DefineSelection.h"
#include "editor/DefineSelectionObjects.h"
#include "editor/ModifyUndo.h"
#include "framework/MessageBox.h"
#include "mesh/EdgeTable.h"
#include "mesh/InfiniteElements.h"
#include "model/ElementCleanup.h"
#include "model/ModelSnapshot.h"
#include "model/ModelStore.h"
#include "model/RecordBlock.h"
#include "model/UndoRedo.h"

namespace {

constexpr int kNodesTooCloseMessage = 10080;
constexpr int kNotEnoughMemoryMessage = 1869;

bool ValidNode(std::int32_t n) {
    return n > 0 && static_cast<std::size_t>(n) <= Model().nodes.Count();
}

DefineNode& NodeOf(std::int32_t n) {
    return Model().nodes[static_cast<std::size_t>(n - 1)];
}

// The corners in use (leading non-empty corner slots) and the sides they make.
int CornerCount(const DefineElement& e) {
    int corners = 0;
    while (corners < 4 && ValidNode(e.nodes[corners])) ++corners;
    return corners;
}
int SideCount(int corners) {
    return corners == 2 ? 1 : (corners < 2 ? 0 : corners);
}

// Applies `map` to every selected node and to the unmoved nodes of selected elements, marking each
// moved node with its pick byte, then puts the mid-side nodes back on their sides.
void MapSelectedNodes(const std::function<void(DefineNode&)>& map) {
    DefineModelStore& m = Model();
    for (DefineNode& n : m.nodes) n.workMark = 0;
    for (DefineNode& n : m.nodes)
        if (n.number > 0 && n.selected) {
            map(n);
            n.workMark = 1;
        }
    for (const DefineElement& e : m.elements) {
        if (e.number <= 0 || !e.selected) continue;
        for (std::int32_t slot : e.nodes)
            if (ValidNode(slot) && !NodeOf(slot).workMark) {
                map(NodeOf(slot));
                NodeOf(slot).workMark = 1;
            }
    }
    RepositionMidsideNodes();
    for (DefineNode& n : m.nodes) n.workMark = 0;
}

template <class Table, class Map>
void MapSelectedSegments(Table& table, Map map) {
    for (auto& row : table) {
        if (!InUse(row) || !row.spare) continue;
        for (std::int32_t k = 0; k < row.segmentCount; ++k) {
            auto& g = row.segments[k];
            map(g.x1, g.y1);
            map(g.x2, g.y2);
        }
    }
}

template <class Map>
void MapSelectedSectionsAndWaterTables(Map map) {
    MapSelectedSegments(Model().fluxSections, map);
    MapSelectedSegments(Model().waterTableLines, map);
}

template <class Map>
void MapSelectedPole(Map map) {
    InfiniteElementPole& pole = Model().pole;
    if (PoleExists() && PoleSelectedFlag()) map(pole.x, pole.y);
}

bool TooClose(const DefineNode& a, const DefineNode& b, const PageMapping& p) {
    return std::fabs(a.x - b.x) < p.toleranceX && std::fabs(a.y - b.y) < p.toleranceY;
}

bool PairTooClose(std::int32_t a, std::int32_t b, const PageMapping& p) {
    return a != b && ValidNode(a) && ValidNode(b) && TooClose(NodeOf(a), NodeOf(b), p);
}

void RedrawView() {
    if (const auto& redraw = TheDefineSelectionHooks().redrawView) redraw();
}

CVorn1Snapshot& PrivateSnapshot() {
    static CVorn1Snapshot snapshot;
    return snapshot;
}

// Keeps a change that was refused but could not be put back for lack of memory: the model and its
// page stay together as the change left them, recorded like any change, so that neither the dialog's
// Undo (whose copy was taken before the change) nor the program's finds a model moved on a page put
// back.
int KeepUnrestorableChange() {
    ShowStringMessage(OwnerId{}, kNotEnoughMemoryMessage);
    ComputeSelectionExtents(1);
    RedrawView();
    SetModelModified();
    TheUndoRedo().Commit(0);
    return 0;
}

// The protocol of Move and Scale around `change`. The refusal puts everything back or nothing.
int RunChecked(const std::function<void()>& change, int redraw) {
    CVorn1Snapshot& snapshot = PrivateSnapshot();
    // Without the copy a refusal could not put the model back, so the change is not made at all.
    if (snapshot.Take() != 1) {
        ShowStringMessage(OwnerId{}, kNotEnoughMemoryMessage);
        return 0;
    }
    const PageSettings before = ThePageSettings();
    change();
    ComputeSelectionExtents(redraw);
    SelectionState& s = TheSelection();
    int grown = 0;
    if (s.autoFitPage && s.frameShown) {
        const float rect[4] = {s.x1, s.y1, s.x2, s.y2};
        float drawing[4] = {};
        grown = GrowPageToFit(ThePageSettings(), rect, GetDrawingExtents(drawing) ? drawing : nullptr);
    }
    if (CheckElementNodesDistinct()) {
        RedrawView();
        SetModelModified();
        TheUndoRedo().Commit(0);
        return 1;
    }
    if (snapshot.Restore() != 1) return KeepUnrestorableChange();
    const ViewOptions view = ThePageSettings().view;
    ThePageSettings() = before;
    ThePageSettings().view = view;
    if (grown) {
        // The mapping's observers learn the page as it was.
        UpdatePageMapping();
        ThePageSettings().mapping = before.mapping;
    }
    ComputeSelectionExtents(1);
    RedrawView();
    return 0;
}

// The table ends with its last used record (at least one record kept).
template <class Table>
void TrimTrailingFreeRecords(Table& table) {
    std::size_t last = table.Count();
    while (last > 0 && table[last - 1].number <= 0) --last;
    if (last == table.Count()) return;
    table.SetCount(last);
    table.ResizeAtLeastOne(last);
}

template <class Table>
void DeleteSelectedRows(Table& table) {
    for (auto& row : table) {
        if (row.number <= 0 || !row.spare) continue;
        FreeRecordBlock(row.segments);
        row = {};
    }
    TrimTrailingFreeRecords(table);
}

void ClearKeepMarks() {
    for (DefineNode& n : Model().nodes) n.workMark = 0;
}

// Deletes the selected elements and the nodes only they used; false when the edge table failed.
bool DeleteSelectedElements() {
    DefineModelStore& m = Model();
    for (DefineNode& n : m.nodes) n.workMark = 1;
    bool any = false;
    for (std::size_t i = 0; i < m.elements.Count(); ++i) {
        DefineElement& e = m.elements[i];
        if (e.number <= 0 || !e.selected) continue;
        if (DetachElementFromEdges(i) != 1) {  // it has said "Not enough memory available."
            ClearKeepMarks();
            return false;
        }
        for (std::int32_t slot : e.nodes)
            if (ValidNode(slot)) NodeOf(slot).workMark = 0;
        e = DefineElement{};
        any = true;
    }
    if (any) {
        for (const DefineElement& e : m.elements)
            if (e.number > 0)
                for (std::int32_t slot : e.nodes)
                    if (ValidNode(slot)) NodeOf(slot).workMark = 1;
        for (DefineNode& n : m.nodes)
            if (n.number > 0 && !n.workMark) n = DefineNode{};
    }
    ClearKeepMarks();
    if (any) UpdateInfiniteElementPole();
    return true;
}

}  // namespace

void RepositionMidsideNodes() {
    for (DefineElement& e : Model().elements) {
        if (e.number <= 0) continue;
        const int corners = CornerCount(e);
        const int sides = SideCount(corners);
        for (int k = 0; k < sides; ++k) {
            const std::int32_t a = e.nodes[k], b = e.nodes[(k + 1) % corners], mid = e.nodes[4 + k];
            if (!ValidNode(mid) || !(NodeOf(a).workMark || NodeOf(b).workMark)) continue;
            NodeOf(mid).x = (NodeOf(a).x + NodeOf(b).x) * 0.5f;
            NodeOf(mid).y = (NodeOf(a).y + NodeOf(b).y) * 0.5f;
        }
        const PageMapping& p = ThePageSettings().mapping;
        for (int k = 0; k < sides; ++k) {
            const std::int32_t a = e.nodes[k], b = e.nodes[(k + 1) % corners], mid = e.nodes[4 + k];
            if (!ValidNode(mid) || !NodeOf(mid).workMark) continue;
            const DefineNode& n = NodeOf(mid);
            if (std::fabs((NodeOf(a).x + NodeOf(b).x) * 0.5f - n.x) > p.toleranceX ||
                std::fabs((NodeOf(a).y + NodeOf(b).y) * 0.5f - n.y) > p.toleranceY)
                e.nodes[4 + k] = 0;
        }
    }
}

int CheckElementNodesDistinct() {
    const PageMapping& p = ThePageSettings().mapping;
    for (const DefineElement& e : Model().elements) {
        if (e.number <= 0) continue;
        bool close = false;
        for (int k = 1; k < kElementNodeSlots && e.nodes[k] != 0 && !close; ++k)
            close = PairTooClose(e.nodes[k], e.nodes[k - 1], p);
        const int corners = CornerCount(e);
        // The closing side, last corner to first, is no neighbour pair in the slots.
        if (corners >= 3) close = close || PairTooClose(e.nodes[corners - 1], e.nodes[0], p);
        // A quadrilateral folded onto its diagonal has distinct neighbours but no area.
        if (corners == 4)
            close =
                close || PairTooClose(e.nodes[0], e.nodes[2], p) || PairTooClose(e.nodes[1], e.nodes[3], p);
        if (close) {
            ShowFormattedMessage(OwnerId{}, kNodesTooCloseMessage, static_cast<double>(p.toleranceX),
                                 static_cast<double>(p.toleranceY));
            return 0;
        }
    }
    return 1;
}

void MoveSelection(float dx, float dy) {
    SaveModifyUndo();
    MapSelectedNodes([&](DefineNode& n) {
        n.x += dx;
        n.y += dy;
    });
    MoveSelectedSketchObjects(dx, dy);
    auto shift = [&](float& x, float& y) {
        x += dx;
        y += dy;
    };
    MapSelectedSectionsAndWaterTables(shift);
    MapSelectedPole(shift);
}

void ScaleSelection() {
    SaveModifyUndo();
    const SelectionState& s = TheSelection();
    const PagePoint low = WorldToPage(s.x1, s.y1, 1), high = WorldToPage(s.x2, s.y2, 1);
    const SelectionScale scale = SelectionScaleOf(SelectionFrameRect{low.x, low.y, high.x, high.y}, s.frame);
    auto map = [&](float& x, float& y) {
        x = static_cast<float>(scale.MapX(x));
        y = static_cast<float>(scale.MapY(y));
    };
    MapSelectedNodes([&](DefineNode& n) { map(n.x, n.y); });
    ScaleSelectedSketchObjects(scale);
    MapSelectedSectionsAndWaterTables(map);
    MapSelectedPole(map);
}

int MoveSelectionChecked(float dx, float dy, int redraw) {
    return RunChecked([&] { MoveSelection(dx, dy); }, redraw);
}

int ScaleSelectionChecked() {
    return RunChecked(ScaleSelection, 1);
}

void DeleteSelection() {
    SaveModifyUndo();
    DefineModelStore& m = Model();
    bool nodesWent = false;
    for (DefineNode& n : m.nodes)
        if (n.number > 0 && n.selected) {
            n = DefineNode{};
            nodesWent = true;
        }
    if (nodesWent) RebuildEdgeReferences();
    const bool elementsDone = DeleteSelectedElements();
    TrimTrailingFreeRecords(m.nodes);
    TrimTrailingFreeRecords(m.elements);
    if (!elementsDone) return;
    DeleteSelectedSketchObjects();
    DeleteSelectedRows(m.fluxSections);
    DeleteSelectedRows(m.waterTableLines);
}

void DeleteSelectionCommand() {
    if (!TheSelection().frameShown) return;
    DeleteSelection();
    ComputeSelectionExtents(1);
    RedrawView();
    SetModelModified();
    TheUndoRedo().Commit(0);
}
