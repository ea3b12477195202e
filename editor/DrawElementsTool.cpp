/*
 * Turns clicks and typed points into single elements or region corners, with all progress kept in
 * the shared g_tool. ApplyDrawKind chooses the path. Corners of a single element gather as node
 * numbers in nodeSlots until MakeSingleElement builds the element and its edges. Region corners
 * are written into four extra rows at the end of the node table, which BeginRegionCorners must
 * have added first, until CompleteRegion changes the mode and calls regionComplete. Slots and
 * cornerNodes hold 1-based node numbers with 0 for none, while table indexes are 0-based.
 */
#include "editor/DrawElementsTool.h"

#include <cstddef>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/InteractionMode.h"
#include "editor/ModelPicking.h"
#include "framework/GlobalArray.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "mesh/EdgeTable.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "model/UndoRedo.h"
#include "platform/core/Assert.h"

namespace {

constexpr std::size_t kPlaceholders = 4;
// "Two of the typed points are the same point."
constexpr int kRepeatedTypedPointMessage = 61397;

DrawElementsToolState g_tool;
// The node count right after the placeholders were added.
std::size_t g_placeholderEnd = 0;

int SingleCornerCount() {
    return g_tool.singleShape == ElementShape::Triangular ? 3 : 4;
}

// Nodes store their coordinates as float, so points are compared as they would be stored: 1.0 and
// 1.00000001 are the same point here.
bool SamePoint(const double a[2], const double b[2]) {
    return static_cast<float>(a[0]) == static_cast<float>(b[0]) &&
           static_cast<float>(a[1]) == static_cast<float>(b[1]);
}

// Whether two of the first `count` points are the same single-precision point; tells the user.
bool RepeatsAPoint(const double points[][2], int count) {
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < i; ++j)
            if (SamePoint(points[i], points[j])) {
                ShowStringMessage(ViewWindowOwner(), kRepeatedTypedPointMessage);
                return true;
            }
    return false;
}

// A node made here is picked by the next click before the view has drawn it.
void CachePagePosition(std::size_t index) {
    DefineNode& node = Model().nodes[index];
    const pellora::PagePoint at = WorldToPage(node.x, node.y, 1);
    node.pagePosition[0] = at.x;
    node.pagePosition[1] = at.y;
}

// Whether the last four nodes are still the placeholders, each empty or a picked corner under its own
// number: a sort run while the tool was open drops the empty ones, and the nodes then last are real.
bool PlaceholdersInTable() {
    const NodeTable& nodes = Model().nodes;
    // A count other than the one BeginRegionCorners recorded means that rows were added or removed
    // since, so the last four cannot be taken for placeholders.
    if (!g_tool.placeholders || nodes.Count() < kPlaceholders || nodes.Count() != g_placeholderEnd)
        return false;
    const std::size_t first = nodes.Count() - kPlaceholders;
    // With 10 real nodes the placeholders have indexes 10 to 13, so each must carry number 0 or
    // its own number, 11 to 14.
    for (std::size_t i = first; i < nodes.Count(); ++i)
        if (nodes[i].number != 0 && nodes[i].number != static_cast<std::int32_t>(i + 1)) return false;
    return true;
}

// Callers have checked PlaceholdersInTable().
std::size_t FirstPlaceholder() {
    PELLORA_ASSERT(PlaceholdersInTable(), "the placeholders end the node table");
    return Model().nodes.Count() - kPlaceholders;
}

// The node of a single element's side midpoint: a node there already, else a new one. -1 when the
// table cannot grow.
long MidSideNode(std::int32_t a, std::int32_t b) {
    const NodeTable& nodes = Model().nodes;
    const DefineNode& p = nodes[a - 1];
    const DefineNode& q = nodes[b - 1];
    // p and q refer into the node table, so the midpoint is worked out before FindOrAddNode, which
    // may grow that table.
    const double mx = (static_cast<double>(p.x) + q.x) / 2;
    const double my = (static_cast<double>(p.y) + q.y) / 2;
    const long found = FindCoincidentNode(0, static_cast<long>(nodes.Count()), mx, my);
    if (found >= 0) return found;
    const long added = FindOrAddNode(mx, my);
    if (added >= 0) CachePagePosition(static_cast<std::size_t>(added));
    return added;
}

// Whether node `number` is one of the filled corner slots.
bool IsCorner(std::int32_t number, int corners) {
    for (int i = 0; i < corners; ++i)
        if (g_tool.nodeSlots[i] == number) return true;
    return false;
}

// Makes the element of the filled corner slots. 1; 0 when memory ran out or the corners lie on one
// line so that a side's midpoint is a corner (refused with the message of a repeated point).
int MakeSingleElement(pellora::PageRect* redraw) {
    DefineModelStore& m = Model();
    const int corners = SingleCornerCount();
    // The copies are taken before this function changes a table, so a later failure can put the
    // old contents back.
    NodeTable nodeCopy;
    ElementTable elementCopy;
    EdgeTable edgeCopy;
    if (!DuplicateGlobalArray(m.nodes, static_cast<long>(m.nodes.Count()), nodeCopy)) return 0;
    if (!DuplicateGlobalArray(m.elements, static_cast<long>(m.elements.Count()), elementCopy)) return 0;
    if (!DuplicateGlobalArray(m.edges, static_cast<long>(m.edges.Count()), edgeCopy)) return 0;
    // The first row with number 0 is reused before the table grows: with numbers 1, 0, 3 the new
    // element takes slot 1 and becomes number 2.
    std::size_t slot = 0;
    while (slot < m.elements.Count() && m.elements[slot].number != 0) ++slot;
    if (slot == m.elements.Count() && !ResizeGlobalArray(m.elements, static_cast<long>(slot + 1))) return 0;
    for (int s = 0; s < corners; ++s) {
        if (!g_tool.single.midSide[s]) continue;
        // The remainder closes the outline: on a triangle, side s = 2 runs from slot 2 back to
        // slot 0.
        const long mid = MidSideNode(g_tool.nodeSlots[s], g_tool.nodeSlots[(s + 1) % corners]);
        // The edges have not been touched at this point, so restoring nodes and elements is
        // enough.
        if (mid < 0) {
            m.nodes = std::move(nodeCopy);
            m.elements = std::move(elementCopy);
            return 0;
        }
        // A corner serving as a mid-side node as well leaves an element of no area.
        if (IsCorner(static_cast<std::int32_t>(mid + 1), corners)) {
            m.nodes = std::move(nodeCopy);
            m.elements = std::move(elementCopy);
            for (int i = 4; i < 8; ++i) g_tool.nodeSlots[i] = 0;
            ShowStringMessage(ViewWindowOwner(), kRepeatedTypedPointMessage);
            return 0;
        }
        g_tool.nodeSlots[4 + s] = static_cast<std::int32_t>(mid + 1);
    }
    DefineElement& e = m.elements[slot];
    // Clears whatever a reused row still held before the new values go in.
    e = DefineElement{};
    e.number = static_cast<std::int32_t>(slot + 1);
    for (int i = 0; i < 8; ++i) e.nodes[i] = g_tool.nodeSlots[i];
    e.material = g_tool.single.material;
    e.integrationOrder = g_tool.single.integrationOrder;
    e.thickness = g_tool.single.thickness;
    const DefineElement made = e;
    if (redraw != nullptr) *redraw = NodeLabelsRect(made.nodes, 8);
    for (std::int32_t& n : g_tool.nodeSlots) n = 0;
    // Index 0 tells DrawSingleElementClick that the element is finished. Callers must set it back
    // to 1 before the next corner, since AddSingleElementCorner asserts an index of at least 1.
    g_tool.cornerIndex = 0;
    const int added = AddElementEdges(0, 0, &made, 1);
    if (added != 0) {
        // A third element on a side, or a fault already reported: the tables go back as they were.
        m.elements = std::move(elementCopy);
        m.edges = std::move(edgeCopy);
        // elementRefused stays set until the next click in DrawSingleElementClick clears it.
        if (added == 1) {
            ViewInteraction().elementRefused = 1;
            if (g_tool.beep) g_tool.beep();
        }
    }
    SetModelModified();
    return 1;
}

// Places region corner k (1-based) at (x, y) in its placeholder.
void PlaceRegionCorner(int k, double x, double y) {
    // With 10 real nodes, corner 3 goes to index 12 and gets number 13, the numbering
    // PlaceholdersInTable expects.
    const std::size_t index = FirstPlaceholder() + static_cast<std::size_t>(k - 1);
    SetNodePoint(index, static_cast<std::int32_t>(index + 1), x, y);
    g_tool.region.cornerNodes[k - 1] = static_cast<std::int32_t>(index + 1);
}

// The row is emptied but stays in the table, so the count still matches g_placeholderEnd.
void EmptyFourthCorner() {
    SetNodePoint(FirstPlaceholder() + 3, 0, 0, 0);
    g_tool.region.cornerNodes[3] = 0;
}

void CompleteRegion(int cornerCount) {
    g_tool.region.cornerCount = cornerCount;
    g_tool.cornersPicked = cornerCount;
    // The mode and corner counts are set before the callback, so regionComplete already finds the
    // finished state.
    ViewInteraction().currentMode = InteractionMode::MultipleElementsRegion;
    if (g_tool.regionComplete) g_tool.regionComplete();
}

}  // namespace

DrawElementsToolState& TheDrawElementsTool() {
    return g_tool;
}

void ResetDrawElementsTool() {
    g_tool.singleShape = ElementShape::Quadrilateral;
    for (std::int32_t& n : g_tool.nodeSlots) n = 0;
    g_tool.cornerIndex = 1;
    g_tool.single = SingleElementSettings{};
    g_tool.placeholders = 0;
    g_tool.cornersPicked = 0;
    g_tool.regionKind = 3;
    const int secondary = g_tool.region.secondaryNodes;
    // The old settings are saved before the overwrite; a region field not copied back below
    // returns to its default.
    const RegionMeshSettings old = g_tool.region;
    g_tool.region = RegionMeshSettings{};
    g_tool.region.cornerCount = 0;
    g_tool.region.secondaryNodes = secondary;
    g_tool.region.radius = old.radius;
    g_tool.region.radialCount = old.radialCount;
    g_tool.region.centreX = old.centreX;
    g_tool.region.centreY = old.centreY;
    g_tool.region.linerThickness = old.linerThickness;
    g_tool.region.fillOpening = old.fillOpening;
}

void RemoveCornerPlaceholders() {
    if (!g_tool.placeholders) return;
    NodeTable& nodes = Model().nodes;
    // When the last rows are no longer the placeholders they may be real nodes, so the table is
    // left alone and just the tool's state is cleared.
    if (PlaceholdersInTable()) nodes.SetCount(nodes.Count() - kPlaceholders);
    g_tool.placeholders = 0;
    g_tool.cornersPicked = 0;
}

int BeginRegionCorners(int regionKind) {
    NodeTable& nodes = Model().nodes;
    // Existing placeholders are reused: 14 rows with 4 placeholders give real = 10 and a table of
    // 14 again, not 18.
    const std::size_t real = PlaceholdersInTable() ? nodes.Count() - kPlaceholders : nodes.Count();
    if (!ResizeGlobalArray(nodes, static_cast<long>(real + kPlaceholders))) return 0;
    for (std::size_t i = real; i < real + kPlaceholders; ++i) nodes[i] = DefineNode{};
    g_tool.placeholders = 1;
    g_placeholderEnd = real + kPlaceholders;
    for (std::int32_t& n : g_tool.region.cornerNodes) n = 0;
    g_tool.regionKind = regionKind;
    g_tool.cornersPicked = 0;
    ViewInteraction().currentMode = InteractionMode::DrawMultipleElements;
    return 1;
}

void BeginSingleElements(int cornerCount) {
    RemoveCornerPlaceholders();
    const ElementShape shape = cornerCount == 3 ? ElementShape::Triangular : ElementShape::Quadrilateral;
    // Choosing the same shape again keeps the order already set. After a change the old order
    // would not fit: SingleElementOrders offers 1 and 3 for triangles, 4 and 9 for quadrilaterals.
    if (shape != g_tool.singleShape) {
        g_tool.singleShape = shape;
        g_tool.single.integrationOrder = cornerCount == 3 ? 3 : 4;
    }
    g_tool.cornerIndex = 1;
    for (std::int32_t& n : g_tool.nodeSlots) n = 0;
    ViewInteraction().currentMode = InteractionMode::DrawSingleElements;
}

int ApplyDrawKind(int kind) {
    g_tool.drawKind = kind;
    switch (kind) {
        case kDrawSingleQuadrilaterals:
            BeginSingleElements(4);
            return 1;
        case kDrawSingleTriangles:
            BeginSingleElements(3);
            return 1;
        case kDrawTriangularRegion:
            return BeginRegionCorners(3);
        // Any kind not named above, the quadrilateral region included, starts a four-corner
        // region.
        default:
            return BeginRegionCorners(4);
    }
}

void SetNodePoint(std::size_t index, std::int32_t number, double x, double y) {
    DefineNode& node = Model().nodes[index];
    node.number = number;
    node.x = static_cast<float>(x);
    node.y = static_cast<float>(y);
    CachePagePosition(index);
}

int AddSingleElementCorner(double x, double y, pellora::PagePoint* pagePosition, pellora::PageRect* redraw,
                           int typed) {
    PELLORA_ASSERT(g_tool.cornerIndex >= 1 && g_tool.cornerIndex <= SingleCornerCount(),
                   "the view places corners 1 to the shape's count");
    // A typed point skips the nearest-node search, so it is not pulled onto a neighbour within the
    // pick radius.
    long index = typed ? -1 : FindNearestNode(x, y);
    if (index < 0) {
        if (!typed && ThePageSettings().grid.snap) SnapToGrid(x, y, 0);
        index = FindOrAddNode(x, y);
        if (index < 0) return 0;
        CachePagePosition(static_cast<std::size_t>(index));
        if (!typed && redraw != nullptr) *redraw = NodeLabelRect(static_cast<std::int32_t>(index + 1));
    }
    const std::int32_t number = static_cast<std::int32_t>(index + 1);
    // Just the slots before the current corner are compared. A refusal leaves cornerIndex alone,
    // so the same corner can be given again.
    for (int i = 0; i < g_tool.cornerIndex - 1; ++i)
        if (g_tool.nodeSlots[i] == number) return 0;
    g_tool.nodeSlots[g_tool.cornerIndex - 1] = number;
    if (pagePosition != nullptr) {
        const DefineNode& node = Model().nodes[static_cast<std::size_t>(index)];
        *pagePosition = {node.pagePosition[0], node.pagePosition[1]};
    }
    // If the element is not made, cornerIndex stays on the last corner, and the next click
    // overwrites that slot.
    if (g_tool.cornerIndex == SingleCornerCount()) return MakeSingleElement(redraw);
    return 1;
}

int DrawSingleElementClick(double x, double y) {
    ViewInteraction().elementRefused = 0;
    const int taken = AddSingleElementCorner(x, y, nullptr, nullptr, 0);
    if (taken != 1) return taken;
    if (g_tool.cornerIndex == 0) {
        g_tool.cornerIndex = 1;
        TheUndoRedo().Commit(0);
    } else {
        ++g_tool.cornerIndex;
    }
    return 1;
}

int SubmitSingleElementCorners(const double points[][2], int count) {
    PELLORA_ASSERT(count == SingleCornerCount(), "the dialog submits the shape's corners");
    if (RepeatsAPoint(points, count)) return 0;
    DefineModelStore& m = Model();
    // An element not made takes its new corner nodes with it: the dialog records no undo step for it.
    NodeTable nodeCopy;
    if (!DuplicateGlobalArray(m.nodes, static_cast<long>(m.nodes.Count()), nodeCopy)) return 0;
    // The modified mark is saved with the nodes, so a refused submission puts back both.
    const int modified = m.modified;
    for (int i = 0; i < count; ++i) {
        // AddSingleElementCorner does not advance the index itself; for clicks
        // DrawSingleElementClick does that.
        g_tool.cornerIndex = i + 1;
        if (AddSingleElementCorner(points[i][0], points[i][1], nullptr, nullptr, 1) != 1) {
            m.nodes = std::move(nodeCopy);
            m.modified = modified;
            for (std::int32_t& n : g_tool.nodeSlots) n = 0;
            g_tool.cornerIndex = 1;
            return 0;
        }
    }
    g_tool.cornerIndex = 1;
    return 1;
}

int AddRegionCornerClick(double x, double y) {
    if (!PlaceholdersInTable() || g_tool.cornersPicked >= 4) return 0;
    const long near = FindNearestNode(x, y);
    // Only the coordinates of the near node are taken; the region corner remains a placeholder row
    // of its own at the same point.
    if (near >= 0) {
        x = Model().nodes[static_cast<std::size_t>(near)].x;
        y = Model().nodes[static_cast<std::size_t>(near)].y;
    } else if (ThePageSettings().grid.snap) {
        SnapToGrid(x, y, 0);
    }
    const double point[2] = {x, y};
    const int k = g_tool.cornersPicked + 1;
    // The comparison uses the point after picking and snapping, so a click beside a corner that
    // snaps onto it counts as a repeat.
    for (int i = 0; i < g_tool.cornersPicked; ++i) {
        const DefineNode& corner = Model().nodes[FirstPlaceholder() + static_cast<std::size_t>(i)];
        const double at[2] = {corner.x, corner.y};
        if (!SamePoint(point, at)) continue;
        // After three corners k is 4, and a repeat of corner 1 (i = 0) closes the region as a
        // triangle; other repeats place nothing.
        if (k != 4 || i != 0) return 0;
        EmptyFourthCorner();
        CompleteRegion(3);
        return 1;
    }
    PlaceRegionCorner(k, x, y);
    g_tool.cornersPicked = k;
    if (k == 4 || (k == 3 && g_tool.regionKind == 3)) {
        if (k == 3) EmptyFourthCorner();
        CompleteRegion(k);
    }
    return 1;
}

int SubmitRegionCorners(const double points[][2], int count) {
    PELLORA_ASSERT(count == 3 || count == 4, "a region has three or four corners");
    // Both checks come before the first write, so a refusal leaves earlier corners intact. The
    // placeholder check must hold because PlaceRegionCorner asserts it.
    if (!PlaceholdersInTable() || RepeatsAPoint(points, count)) return 0;
    for (int k = 1; k <= count; ++k) PlaceRegionCorner(k, points[k - 1][0], points[k - 1][1]);
    if (count == 3) EmptyFourthCorner();
    CompleteRegion(count);
    return 1;
}
