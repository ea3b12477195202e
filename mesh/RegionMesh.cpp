#include "mesh/RegionMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/RealValue.h"
#include "framework/Rounding.h"
#include "mesh/EdgeTable.h"
#include "mesh/OpeningRegionPatterns.h"
#include "mesh/RegionMeshMessages.h"
#include "mesh/StructuredRegionPatterns.h"
#include "model/ModelSort.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/NodeSearch.h"
#include "model/TableMemory.h"
#include "platform/core/Assert.h"

namespace {

// Counts and capacities of the three tables a roll-back returns to.
struct SavedTables {
    std::size_t nodes = 0, elements = 0, edges = 0;
    std::size_t nodeCapacity = 0, elementCapacity = 0, edgeCapacity = 0;
};
SavedTables g_saved;

constexpr int kCoordinateDigits = 6;
constexpr std::int64_t kLargestTable = std::numeric_limits<std::int32_t>::max() / 2;

// One distinct side of the new elements, by local numbers; element2 is 0 on the region's boundary.
struct RegionEdgeRecord {
    std::int32_t nodeA, nodeB;
    std::int32_t element1, element2;
    std::int32_t side1, side2;  // 1-based side of each element, 0 without element 2
};

bool IsOpening(MeshPattern pattern) {
    return pattern == MeshPattern::Opening || pattern == MeshPattern::HalfOpening;
}

OpeningRegion OpeningOf(const RegionMeshSettings& s, const LayoutPoint* corners) {
    OpeningRegion r{};
    r.cornerCount = s.cornerCount;
    std::copy(corners, corners + 4, r.corners);
    r.e1 = s.e1;
    r.e2 = s.e2;
    r.centre = {s.centreX, s.centreY};
    r.radius = s.radius;
    r.radialCount = s.radialCount;
    r.linerThickness = s.linerThickness;
    r.fill = s.cornerCount == 4 && s.fillOpening != 0;
    r.half = s.pattern == MeshPattern::HalfOpening;
    return r;
}

// The element counts of the region's sides 1 to 3 (or 4), in the user's order.
void SideElementCounts(const RegionMeshSettings& s, int counts[4]) {
    counts[0] = s.e1;
    counts[1] = s.e2;
    counts[3] = s.e2;
    if (s.cornerCount == 3)
        counts[2] = IsOpening(s.pattern) ? s.e2 : std::max(s.e1, s.e2);
    else if (s.pattern == MeshPattern::Transition)
        counts[2] = static_cast<int>(std::min<std::int64_t>(std::int64_t{s.e1} << std::clamp(s.e2, 0, 30),
                                                            std::numeric_limits<int>::max()));
    else
        counts[2] = s.e1;
}

// The size ratio of each of the region's sides (last element over first, either way round): the
// opening patterns space their sides evenly.
void SideRatios(const RegionMeshSettings& s, float ratios[4]) {
    const bool even = IsOpening(s.pattern);
    ratios[0] = even ? 1.0f : s.r1;
    ratios[1] = even ? 1.0f : s.r2;
    ratios[2] = even ? 1.0f : s.cornerCount == 3 && s.e1 > s.e2 ? s.r2 : s.r1;
    ratios[3] = even ? 1.0f : s.r2;
}

// Refuses a region whose sides would be split into steps two nodes cannot be told apart by: below the
// coincidence tolerances in both x and y, or within 2^-16 of the corner's own coordinates. Every side is
// checked with its own element count, so the fine far side of a Transition counts too, and with its
// smallest element, which a size ratio makes shorter than the mean by 2 min(1, r) / (1 + r). Mid-side
// nodes halve the step: closer, the finish would merge them into the corners.
bool CheckRegionMeshSpacing(const RegionMeshSettings& s, const LayoutPoint* c) {
    const CoincidenceTolerances& t = PageCoincidenceTolerances();
    int counts[4];
    float ratios[4];
    SideElementCounts(s, counts);
    SideRatios(s, ratios);
    for (int i = 0; i < s.cornerCount; ++i) {
        const LayoutPoint a = c[i], b = c[(i + 1) % s.cornerCount];
        const float r = counts[i] > 1 ? ratios[i] : 1.0f;
        const float nodesPerElement = s.secondaryNodes ? 2.0f : 1.0f;
        const float shortest =
            2.0f * std::min(1.0f, r) / (1.0f + r) / (static_cast<float>(counts[i]) * nodesPerElement);
        const float stepX = (a.x - b.x) * shortest;
        const float stepY = (a.y - b.y) * shortest;
        const bool belowTolerance = std::fabs(stepX) < t.x && std::fabs(stepY) < t.y;
        const bool belowRelative =
            CompareWithTolerance(static_cast<double>(a.x) + stepX, a.x, kRealTolerance) == 0 &&
            CompareWithTolerance(static_cast<double>(a.y) + stepY, a.y, kRealTolerance) == 0;
        if (belowTolerance || belowRelative) {
            int ex = 0, ey = 0;
            std::frexp(static_cast<double>(a.x), &ex);
            std::frexp(static_cast<double>(a.y), &ey);
            ShowFormattedMessage(0, kStringRegionElementsTooSmall,
                                 std::max<double>(t.x, std::ldexp(kRealTolerance, ex)),
                                 std::max<double>(t.y, std::ldexp(kRealTolerance, ey)));
            return false;
        }
    }
    return true;
}

// Three corners not on one line, or four that turn the same way at every corner.
bool IsConvex(int cornerCount, const LayoutPoint* c) {
    int positive = 0, negative = 0;
    for (int i = 0; i < cornerCount; ++i) {
        const LayoutPoint a = c[i], b = c[(i + 1) % cornerCount], d = c[(i + 2) % cornerCount];
        const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(d.y) - b.y) -
                             (static_cast<double>(b.y) - a.y) * (static_cast<double>(d.x) - b.x);
        if (cross > 0)
            ++positive;
        else if (cross < 0)
            ++negative;
    }
    return positive == cornerCount || negative == cornerCount;
}

double SignedArea(const RegionLayout& layout, const LayoutElement& e) {
    const int n = e.corners[3] != 0 ? 4 : 3;
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const LayoutPoint a = layout.nodes[e.corners[i] - 1], b = layout.nodes[e.corners[(i + 1) % n] - 1];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area / 2;
}

// The patterns number their corners in one turning sense for a region given counter-clockwise; a
// region given the other way round, and the segments of a filled opening, would make clockwise
// elements, which have negative area in the solver. Such elements are turned round.
void MakeCounterClockwise(RegionLayout& layout) {
    for (LayoutElement& e : layout.elements)
        if (SignedArea(layout, e) < 0) {
            if (e.corners[3] != 0)
                std::swap(e.corners[1], e.corners[3]);
            else
                std::swap(e.corners[1], e.corners[2]);
        }
}

// The finish rounds the new nodes to six significant digits. The layout is judged where its nodes will
// lie: near large coordinates the rounding can flatten elements that are sound before it.
void RoundLayoutCoordinates(RegionLayout& layout) {
    for (LayoutPoint& p : layout.nodes) {
        p.x = RoundFloatToSignificant(p.x, kCoordinateDigits);
        p.y = RoundFloatToSignificant(p.y, kCoordinateDigits);
    }
}

// An element with two corners within the coincidence tolerances of each other (they would become one
// node when the mesh joins the model), or with no area.
bool HasFlatElement(const RegionLayout& layout) {
    const CoincidenceTolerances& t = PageCoincidenceTolerances();
    for (const LayoutElement& e : layout.elements) {
        const int n = e.corners[3] != 0 ? 4 : 3;
        for (int i = 0; i < n; ++i) {
            const LayoutPoint a = layout.nodes[e.corners[i] - 1],
                              b = layout.nodes[e.corners[(i + 1) % n] - 1];
            if (std::fabs(a.x - b.x) <= t.x && std::fabs(a.y - b.y) <= t.y) return true;
        }
        if (!(SignedArea(layout, e) > 0)) return true;
    }
    return false;
}

// One record per distinct side of the layout's elements, with the one or two elements on it. False
// when a side has more than two elements (the layout does not hold together).
bool BuildEdgeRecords(const RegionLayout& layout, std::vector<RegionEdgeRecord>& records) {
    struct SideEntry {
        std::uint64_t key;
        std::int32_t element;  // local, 1-based
        std::int32_t side;
        bool operator<(const SideEntry& o) const { return key != o.key ? key < o.key : element < o.element; }
    };
    std::vector<SideEntry> sides;
    sides.reserve(layout.elements.size() * 4);
    for (std::size_t e = 0; e < layout.elements.size(); ++e) {
        const LayoutElement& element = layout.elements[e];
        const int n = element.corners[3] != 0 ? 4 : 3;
        for (int s = 0; s < n; ++s) {
            const auto a = static_cast<std::uint32_t>(element.corners[s]);
            const auto b = static_cast<std::uint32_t>(element.corners[(s + 1) % n]);
            const std::uint64_t key = (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
            sides.push_back({key, static_cast<std::int32_t>(e + 1), s + 1});
        }
    }
    std::sort(sides.begin(), sides.end());
    records.clear();
    for (std::size_t i = 0; i < sides.size();) {
        std::size_t j = i + 1;
        while (j < sides.size() && sides[j].key == sides[i].key) ++j;
        if (j - i > 2) return false;
        RegionEdgeRecord r{};
        r.nodeA = static_cast<std::int32_t>(sides[i].key >> 32);
        r.nodeB = static_cast<std::int32_t>(sides[i].key & 0xffffffffu);
        r.element1 = sides[i].element;
        r.side1 = sides[i].side;
        if (j - i == 2) {
            r.element2 = sides[i + 1].element;
            r.side2 = sides[i + 1].side;
        }
        records.push_back(r);
        i = j;
    }
    return true;
}

// Builds the layout of the settings' pattern. False after a message.
bool BuildLayout(const RegionMeshSettings& s, const LayoutPoint* corners, RegionLayout& layout) {
    if (IsOpening(s.pattern)) {
        if (!(s.radius > 0.0f)) {
            ShowStringMessage(0, kStringOpeningRadiusNotPositive);
            return false;
        }
        switch (BuildOpeningLayout(OpeningOf(s, corners), layout)) {
            case OpeningLayoutResult::Built:
                return true;
            case OpeningLayoutResult::OutsideRegion:
                ShowStringMessage(0, kStringOpeningOutsideRegion);
                return false;
            case OpeningLayoutResult::Distorted:
                ShowStringMessage(0, kStringRegionTooDistorted);
                return false;
        }
        return false;
    }
    StructuredRegion region{};
    region.cornerCount = s.cornerCount;
    std::copy(corners, corners + 4, region.corners);
    region.e1 = s.e1;
    region.e2 = s.e2;
    region.r1 = s.r1;
    region.r2 = s.r2;
    if (!BuildStructuredLayout(s.pattern, region, layout)) {
        ShowStringMessage(0, kStringParallelLines);
        return false;
    }
    return true;
}

template <class T>
void RollBackTable(pellora::RecordTable<T>& table, std::size_t count, std::size_t capacity) {
    table.SetCount(std::min(count, table.Capacity()));
    if (table.Capacity() > capacity) (void)ResizeTable(table, capacity);
    // Records beyond the count were zero when the tables grew for the generation; keep them so.
    if (table.Capacity() > count)
        std::memset(static_cast<void*>(table.Data() + count), 0, (table.Capacity() - count) * sizeof(T));
}

// Appends the layout with its sides (and their mid-side nodes) to the tables. False after "Not enough
// memory available.", with nothing appended.
bool AppendLayout(const RegionMeshSettings& s, const RegionLayout& layout,
                  const std::vector<RegionEdgeRecord>& records) {
    DefineModelStore& m = Model();
    const std::size_t nodeBase = m.nodes.Count(), elementBase = m.elements.Count(),
                      edgeBase = m.edges.Count();
    const std::size_t primary = layout.nodes.size();
    const std::size_t secondary = s.secondaryNodes ? records.size() : 0;
    if (!ReserveRecords(m.nodes, nodeBase + primary + secondary) ||
        !ReserveRecords(m.elements, elementBase + layout.elements.size()) ||
        !ReserveRecords(m.edges, edgeBase + records.size())) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return false;
    }
    m.nodes.SetCount(nodeBase + primary + secondary);
    m.elements.SetCount(elementBase + layout.elements.size());
    m.edges.SetCount(edgeBase + records.size());

    auto global = [nodeBase](std::int32_t local) { return static_cast<std::int32_t>(nodeBase + local); };
    for (std::size_t i = 0; i < primary; ++i) {
        DefineNode& node = m.nodes[nodeBase + i];
        node = DefineNode{};
        node.number = static_cast<std::int32_t>(nodeBase + i + 1);
        node.x = layout.nodes[i].x;
        node.y = layout.nodes[i].y;
    }
    for (std::size_t i = 0; i < layout.elements.size(); ++i) {
        DefineElement& element = m.elements[elementBase + i];
        element = DefineElement{};
        element.number = static_cast<std::int32_t>(elementBase + i + 1);
        for (int k = 0; k < 4; ++k)
            element.nodes[k] = layout.elements[i].corners[k] != 0 ? global(layout.elements[i].corners[k]) : 0;
        element.material = s.material;
        element.integrationOrder = element.nodes[3] != 0 ? s.quadrilateralOrder : s.triangleOrder;
        element.thickness = s.thickness;
    }
    for (std::size_t i = 0; i < secondary; ++i) {
        const RegionEdgeRecord& r = records[i];
        const LayoutPoint a = layout.nodes[r.nodeA - 1], b = layout.nodes[r.nodeB - 1];
        const std::size_t index = nodeBase + primary + i;
        DefineNode& node = m.nodes[index];
        node = DefineNode{};
        node.number = static_cast<std::int32_t>(index + 1);
        node.x = (a.x + b.x) * 0.5f;
        node.y = (a.y + b.y) * 0.5f;
        m.elements[elementBase + r.element1 - 1].nodes[3 + r.side1] = node.number;
        if (r.element2 != 0) m.elements[elementBase + r.element2 - 1].nodes[3 + r.side2] = node.number;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RegionEdgeRecord& r = records[i];
        DefineEdge& row = m.edges[edgeBase + i];
        row = DefineEdge{};
        row.node1 = global(std::min(r.nodeA, r.nodeB));
        row.node2 = global(std::max(r.nodeA, r.nodeB));
        const auto e1 = static_cast<std::int32_t>(elementBase + r.element1);
        const auto e2 = r.element2 != 0 ? static_cast<std::int32_t>(elementBase + r.element2) : 0;
        row.element1 = e2 != 0 ? std::min(e1, e2) : e1;
        row.element2 = e2 != 0 ? std::max(e1, e2) : 0;
    }
    return true;
}

// False after a message when merging left a new element with two corners at one node, with any node
// twice, or made a node a corner of one new element and a mid-side node of another: the elements would
// no longer join.
bool NewElementsKeepDistinctNodes() {
    const DefineModelStore& m = Model();
    const ElementTable& elements = m.elements;
    for (std::size_t e = g_saved.elements; e < elements.Count(); ++e) {
        const DefineElement& element = elements[e];
        const int corners = element.nodes[3] != 0 ? 4 : 3;
        for (int a = 0; a < corners; ++a)
            for (int b = a + 1; b < corners; ++b)
                if (element.nodes[a] == element.nodes[b]) {
                    ShowFormattedMessage(0, kStringElementDegenerateSide, static_cast<int>(element.number),
                                         static_cast<int>(element.nodes[a]));
                    return false;
                }
    }
    // By node number: 1 a corner, 2 a mid-side node of the new elements.
    std::vector<std::uint8_t> role;
    if (AllocationShouldFail() || !pellora::GrowsWithinMemory([&] { role.assign(m.nodes.Count() + 1, 0); })) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return false;
    }
    for (std::size_t e = g_saved.elements; e < elements.Count(); ++e) {
        const DefineElement& element = elements[e];
        for (int a = 0; a < kElementNodeSlots; ++a) {
            const std::int32_t node = element.nodes[a];
            if (node <= 0 || static_cast<std::size_t>(node) >= role.size()) continue;
            const std::uint8_t is = a < 4 ? 1 : 2;
            bool sound = role[node] == 0 || role[node] == is;
            for (int b = a + 1; sound && b < kElementNodeSlots; ++b) sound = element.nodes[b] != node;
            if (!sound) {
                ShowStringMessage(0, kStringRegionTooDistorted);
                return false;
            }
            role[node] = is;
        }
    }
    return true;
}

}  // namespace

void SaveRegionMeshCounts() {
    const DefineModelStore& m = Model();
    g_saved = {m.nodes.Count(),    m.elements.Count(),    m.edges.Count(),
               m.nodes.Capacity(), m.elements.Capacity(), m.edges.Capacity()};
}

void RollBackRegionMesh() {
    DefineModelStore& m = Model();
    RollBackTable(m.nodes, g_saved.nodes, g_saved.nodeCapacity);
    RollBackTable(m.elements, g_saved.elements, g_saved.elementCapacity);
    RollBackTable(m.edges, g_saved.edges, g_saved.edgeCapacity);
}

void DiscardRegionMesh() {
    constexpr std::size_t kCornerNodes = 4;
    g_saved.nodes = g_saved.nodes > kCornerNodes ? g_saved.nodes - kCornerNodes : 0;
    RollBackRegionMesh();
}

std::int64_t CountRegionElements(const RegionMeshSettings& s) {
    if (s.cornerCount != 3 && s.cornerCount != 4) return 0;
    LayoutPoint none[4] = {};
    if (IsOpening(s.pattern)) return CountOpeningElements(OpeningOf(s, none));
    if (s.cornerCount == 3 && (s.e1 < 1 || s.e2 < 1 || std::max(s.e1, s.e2) % std::min(s.e1, s.e2) != 0))
        return 0;
    return CountStructuredElements(s.pattern, s.cornerCount, s.e1, s.e2);
}

int GenerateRegionMesh(const RegionMeshSettings& s) {
    SaveRegionMeshCounts();
    DefineModelStore& m = Model();
    PELLORA_ASSERT(s.cornerCount == 3 || s.cornerCount == 4, "a region has three or four corners");
    PELLORA_ASSERT(s.r1 > 0 && s.r2 > 0, "size ratios are positive");
    PELLORA_ASSERT(IsOpening(s.pattern) || CountRegionElements(s) > 0,
                   "the dialog asks only for a structured mesh the pattern can make");
    LayoutPoint corners[4] = {};
    for (int i = 0; i < s.cornerCount; ++i) {
        const DefineNode* node = m.nodes.ByNumber(s.cornerNodes[i]);
        PELLORA_ASSERT(node != nullptr && static_cast<std::size_t>(s.cornerNodes[i]) <= m.nodes.Count(),
                       "corner nodes are nodes of the table");
        if (node == nullptr) return 0;
        corners[i] = {node->x, node->y};
    }
    if (CountRegionElements(s) <= 0) return 0;  // an opening without rings: nothing to make
    if (!IsConvex(s.cornerCount, corners)) {
        ShowStringMessage(0, kStringRegionNotConvex);
        return 0;
    }
    if (!CheckRegionMeshSpacing(s, corners)) return 0;
    if (CountRegionElements(s) > kLargestTable) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }

    RegionLayout layout;
    std::vector<RegionEdgeRecord> records;
    bool built = false, sound = false;
    const bool enoughMemory = pellora::GrowsWithinMemory([&] {
        built = BuildLayout(s, corners, layout);
        if (!built) return;
        RoundLayoutCoordinates(layout);
        MakeCounterClockwise(layout);
        sound = !HasFlatElement(layout) && BuildEdgeRecords(layout, records);
    });
    if (!enoughMemory) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
    if (!built) return 0;
    if (!sound) {
        ShowStringMessage(0, kStringRegionTooDistorted);
        return 0;
    }
    if (static_cast<std::int64_t>(layout.nodes.size() + records.size()) > kLargestTable) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
    if (!AppendLayout(s, layout, records)) {
        RollBackRegionMesh();
        return 0;
    }
    return 1;
}

void RoundNewNodeCoordinates() {
    NodeTable& nodes = Model().nodes;
    for (std::size_t i = g_saved.nodes; i < nodes.Count(); ++i) {
        nodes[i].x = RoundFloatToSignificant(nodes[i].x, kCoordinateDigits);
        nodes[i].y = RoundFloatToSignificant(nodes[i].y, kCoordinateDigits);
    }
}

int FinishRegionMesh() {
    DefineModelStore& m = Model();
    NodeTable nodes;
    ElementTable elements;
    EdgeTable edges;
    if (!pellora::GrowsWithinMemory([&] {
            nodes = m.nodes;
            elements = m.elements;
            edges = m.edges;
        })) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        DiscardRegionMesh();
        return 0;
    }
    auto restore = [&] {
        m.nodes = std::move(nodes);
        m.elements = std::move(elements);
        m.edges = std::move(edges);
        DiscardRegionMesh();
        return 0;
    };
    RoundNewNodeCoordinates();
    // The merge finds every coincident pair only in vertical order; the nodes then take the model's
    // own order before they are numbered. A sort that fails fails the finish, since the merge would
    // then miss nodes.
    const int vertical = m.analysis.sortOrder == 0 ? 1 : 0;
    const bool joined =
        SortNodes(nullptr, 1) && MergeCoincidentNodes(nullptr) && NewElementsKeepDistinctNodes() &&
        (vertical || SortNodes(nullptr, 0)) && CompactNodeTable(nullptr) && SortEdgeTable() != -1 &&
        SortElements(nullptr, vertical) && CompactElementTable(nullptr) && SortEdgeTable() != -1;
    if (!joined) return restore();
    SetModelModified();
    return 1;
}
