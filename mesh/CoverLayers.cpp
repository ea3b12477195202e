/*
 * Builds stacked layers of elements on the top outline of a mesh and can take them away again.
 * GenerateCoverLayers drives the work: it deletes the old cover in the span, then for each layer
 * collects the current top chain of sides, cuts it into even runs, meshes one region per run and
 * stamps the layer number on nodes and elements. Those stamps are what later calls use to tell
 * cover from plain mesh, so they must be written before the next layer or a new chain is looked
 * up. The picks and the resulting chain live in one shared tool state.
 */
#include "mesh/CoverLayers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "framework/RealValue.h"
#include "framework/TextScan.h"
#include "mesh/EdgeTable.h"
#include "mesh/InfiniteElements.h"
#include "mesh/RegionMesh.h"
#include "model/ElementSides.h"
#include "model/ModelSnapshot.h"
#include "model/ModelSort.h"
#include "model/ModelStore.h"

namespace {

// Negative, 0 or positive, with 0 for values equal within the tolerance, so `Compare(a, b) <= 0`
// also accepts an `a` that lies a rounding error above `b`.
int Compare(double a, double b) {
    return CompareWithTolerance(a, b, kRealTolerance);
}
bool Same(double a, double b) {
    return Compare(a, b) == 0;
}

// Takes the 1-based number as an edge row stores it. An empty owner slot (0) or a number beyond
// the table gives 0, the same as a plain element, so callers need no check of their own.
int CoverOfElement(std::int32_t number) {
    if (number <= 0 || static_cast<std::size_t>(number) > Model().elements.Count()) return 0;
    return Model().elements[static_cast<std::size_t>(number - 1)].reserved;
}

// A side's two ends ordered by x: (left, right) as 0-based nodes.
std::pair<long, long> EndsByX(const DefineEdge& row) {
    // The node numbers are used as indexes unchecked, so a row must have passed the range test in
    // CollectSurfaceEdges or come from a chain it returned.
    const long a = row.node1 - 1, b = row.node2 - 1;
    const DefineNode &na = Model().nodes[static_cast<std::size_t>(a)],
                     &nb = Model().nodes[static_cast<std::size_t>(b)];
    return na.x <= nb.x ? std::pair{a, b} : std::pair{b, a};
}

double X(long node) {
    return Model().nodes[static_cast<std::size_t>(node)].x;
}
double Y(long node) {
    return Model().nodes[static_cast<std::size_t>(node)].y;
}

// Compares positions and not indexes, because separate nodes can lie on one point until the layers
// are joined to the model.
bool SamePoint(long a, long b) {
    return Same(X(a), X(b)) && Same(Y(a), Y(b));
}

// The height at `x` of the side from `left` to `right`, which is not vertical.
double YAt(long left, long right, double x) {
    // Linear interpolation: from (0, 2) to (4, 4) the height at x = 1 is 2 + 2 * 1 / 4 = 2.5.
    return Y(left) + (Y(right) - Y(left)) * (x - X(left)) / (X(right) - X(left));
}

// With SurfaceNodeCode a side fits when a single element owns it, whatever that element is.
// Otherwise the cover is thought away: an outer side fits when its owner is plain, and a shared
// side fits when just one of its two owners is a cover element, since it becomes an outer side
// once the cover is gone.
bool FitsMode(const DefineEdge& row, int mode) {
    const int owners = (row.element1 != 0) + (row.element2 != 0);
    if (mode == SurfaceNodeCode) return owners == 1;
    if (owners == 1) return CoverOfElement(row.element1 != 0 ? row.element1 : row.element2) == 0;
    return owners == 2 && ((CoverOfElement(row.element1) != 0) != (CoverOfElement(row.element2) != 0));
}

// Gives `code` to every node at the position of one of `nodes` (0-based), those included.
void MarkNodesAt(const std::set<long>& nodes, std::int32_t code) {
    NodeTable& table = Model().nodes;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        if (table[i].number == 0) continue;
        // Matching by position gives coincident nodes the same code, so it does not matter which
        // of them is kept when they are merged.
        for (long n : nodes)
            if (SamePoint(static_cast<long>(i), n)) {
                table[i].coverLayer = code;
                break;
            }
    }
}

// The mid-side node (0-based) that the element of chain side `row` has on that side; -1 when none.
long SideMidNode(const DefineEdge& row) {
    const ElementTable& elements = Model().elements;
    // An edge row names only the two ends of its side, so the mid-side node has to be looked up in
    // an owning element. The first owner that has one there decides.
    for (const std::int32_t owner : {row.element1, row.element2}) {
        if (owner <= 0 || static_cast<std::size_t>(owner) > elements.Count()) continue;
        ElementSide sides[4];
        const int count = GetElementSides(elements[static_cast<std::size_t>(owner - 1)], sides);
        for (int k = 0; k < count; ++k) {
            const ElementSide& side = sides[k];
            // An element may run along the side in the opposite direction to the row, so both
            // orders of the ends count.
            const bool same = (side.first == row.node1 && side.second == row.node2) ||
                              (side.first == row.node2 && side.second == row.node1);
            if (same && ExistingNode(Model().nodes, side.midNode) != nullptr) return side.midNode - 1;
        }
    }
    return -1;
}

// Appends a node at (x, y); its 0-based index.
long AddNode(double x, double y) {
    // MeshCoverSegment reserves room for two more nodes before it calls this.
    NodeTable& nodes = Model().nodes;
    const std::size_t n = nodes.Count();
    nodes.SetCount(n + 1);
    // Start from a default record, so that no cover code or boundary value is left in the slot
    // from earlier use.
    nodes[n] = DefineNode{};
    nodes[n].number = static_cast<std::int32_t>(n + 1);
    // Nodes hold single precision, so a coordinate read back can differ slightly from the double
    // computed here; comparisons therefore need the tolerance.
    nodes[n].x = static_cast<float>(x);
    nodes[n].y = static_cast<float>(y);
    return static_cast<long>(n);
}

// A thickness of the row at or below this is 0 but for rounding: the layer thins out to the surface there.
double PinchedThickness(const CoverLayer& row) {
    // The limit scales with the larger depth of the row: for depths 2 and 0 it is 2 * 2^-16, about
    // 0.00003.
    return kRealTolerance * std::max(std::fabs(row.depthLeft), std::fabs(row.depthRight));
}

// Evaluates the straight thickness line through (x0, t0) at both ends of the segment. With x0 = 0,
// t0 = 1 and a gradient of 0.5, a segment from x = 2 to x = 4 is 2 thick on the left and 3 on the
// right.
int InterpolateCoverSegment(const CoverLayerSegment& segment, const CoverLayer& row, double x0, double t0,
                            double gradient, int secondaryNodes) {
    const double zero = PinchedThickness(row);
    // MeshCoverSegment tests for more than 0 exactly, so a rounding remainder has to become a true
    // 0 here; otherwise the thin end would get a top node practically on its base node.
    auto thickness = [zero](double t) { return t > zero ? t : 0.0; };
    const double left = thickness(t0 + (X(segment.firstNode) - x0) * gradient);
    const double right = thickness(t0 + (X(segment.lastNode) - x0) * gradient);
    return MeshCoverSegment(segment.firstNode, segment.lastNode, row.material, segment.sideCount,
                            row.yDivisions, left, right, secondaryNodes);
}

}  // namespace

// Created on the first call and kept until the program ends, so the picks outlast each run of the
// generator.
CoverLayerToolState& CoverLayerTool() {
    static CoverLayerToolState state;
    return state;
}

std::string FormatCoverLayerRow(const CoverLayer& row) {
    char text[160];
    // Five significant digits are kept, so a depth that goes through the list text can change:
    // 1.234567 comes back as 1.2346.
    std::snprintf(text, sizeof text, "%d\t%d\t\t%d\t%.5g\t%.5g", row.layer, row.material, row.yDivisions,
                  row.depthLeft, row.depthRight);
    return text;
}

bool ReadCoverLayerRow(const std::string& text, CoverLayer& row) {
    RealValue left{}, right{};
    // Read into a local record, so that `row` keeps its old contents when the text is incomplete.
    CoverLayer read;
    if (ScanText(text.c_str(), "%d %d %d %lr %lr", &read.layer, &read.material, &read.yDivisions, &left,
                 &right) != 5)
        return false;
    read.depthLeft = left.value;
    read.depthRight = right.value;
    row = read;
    return true;
}

// Filters the edge table to candidates, drops those lying under another candidate, sorts the rest
// by left x and cuts the list at the first gap. Only the x of `a` and `b` counts, and they may
// come in either order. The result holds row indexes, which go stale as soon as the edge table is
// sorted or rows are removed.
std::vector<std::size_t> CollectSurfaceEdges(CoverPoint a, CoverPoint b, int mode) {
    const double xmin = std::min(a.x, b.x), xmax = std::max(a.x, b.x);
    const EdgeTable& edges = Model().edges;
    const std::size_t nodeCount = Model().nodes.Count();
    std::vector<std::size_t> candidates;
    for (std::size_t r = 0; r < edges.Count(); ++r) {
        const DefineEdge& row = edges[r];
        // Rows naming a node outside the table must go first, because EndsByX and X index the
        // nodes without a check.
        if (row.node1 <= 0 || row.node2 <= 0 || static_cast<std::size_t>(row.node1) > nodeCount ||
            static_cast<std::size_t>(row.node2) > nodeCount)
            continue;
        if ((row.element1 == 0 && row.element2 == 0) || !FitsMode(row, mode)) continue;
        const auto [l, rr] = EndsByX(row);
        // YAt and the gradients in SplitSurfaceIntoSegments divide by the x-length of a side, so a
        // vertical one may not enter the chain.
        if (Same(X(l), X(rr))) continue;  // vertical
        if (Compare(X(rr), xmin) < 0 || Compare(X(l), xmax) > 0) continue;
        // A side must lie wholly within the span: for a span from 2 to 8 a side from 1 to 3 is
        // left out, so the chain can start to the right of the picked point.
        if (Compare(X(l), xmin) < 0 || Compare(X(rr), xmax) > 0) continue;
        candidates.push_back(r);
    }
    // A side that another covers from above is inside the mesh's outline, not on its top. The two are
    // compared where both lie: the top of a layer that thins out is cut finer than its base, so their
    // ends are at different x.
    std::vector<std::size_t> kept;
    for (std::size_t i : candidates) {
        const auto [li, ri] = EndsByX(edges[i]);
        bool covered = false;
        for (std::size_t j : candidates) {
            if (j == i) continue;
            const auto [lj, rj] = EndsByX(edges[j]);
            // Sides that merely meet at an x, such as 0 to 2 and 2 to 4, have no common stretch
            // and cannot cover each other.
            if (Compare(X(li), X(rj)) >= 0 || Compare(X(ri), X(lj)) <= 0) continue;
            const double from = std::max(X(li), X(lj)), to = std::min(X(ri), X(rj));
            // Both sides are straight, so being no higher at the two ends of the common stretch
            // means being no higher anywhere on it. Sides over 0 to 4 and 2 to 6 are compared at x
            // = 2 and x = 4.
            if (Compare(YAt(li, ri, from), YAt(lj, rj, from)) <= 0 &&
                Compare(YAt(li, ri, to), YAt(lj, rj, to)) <= 0) {
                covered = true;
                break;
            }
        }
        if (!covered) kept.push_back(i);
    }
    std::stable_sort(kept.begin(), kept.end(), [&](std::size_t p, std::size_t q) {
        return X(EndsByX(edges[p]).first) < X(EndsByX(edges[q]).first);
    });
    // Neighbours are linked by position at any pair of ends. After the first gap everything is
    // dropped, even sides that are connected among themselves: of 0-1, 1-2 and 3-4 the first two
    // stay.
    for (std::size_t k = 1; k < kept.size(); ++k) {
        const auto [lp, rp] = EndsByX(edges[kept[k - 1]]);
        const auto [lk, rk] = EndsByX(edges[kept[k]]);
        if (!SamePoint(lp, lk) && !SamePoint(lp, rk) && !SamePoint(rp, lk) && !SamePoint(rp, rk)) {
            kept.resize(k);
            break;
        }
    }
    return kept;
}

std::vector<std::size_t> CollectSurfaceEdgesBetween(CoverPoint a, CoverPoint b) {
    return CollectSurfaceEdges(a, b, 0);
}

std::vector<std::size_t> CollectTopSurfaceEdges(CoverPoint a, CoverPoint b) {
    return CollectSurfaceEdges(a, b, SurfaceNodeCode);
}

// Indexes the edge table directly, so the caller must have ruled out an empty chain first, as
// GenerateCoverLayers does.
std::pair<long, long> GetCoverLayerEndNodes(std::size_t firstRow, std::size_t lastRow) {
    const DefineEdge& first = Model().edges[firstRow];
    const DefineEdge& last = Model().edges[lastRow];
    const long f1 = first.node1 - 1, f2 = first.node2 - 1, l1 = last.node1 - 1, l2 = last.node2 - 1;
    const long left = X(f1) < X(f2) ? f1 : f2;    // the second node when both x are equal
    const long right = X(l1) >= X(l2) ? l1 : l2;  // the first node when equal
    return {left, right};
}

std::vector<CoverLayerSegment> SplitSurfaceIntoSegments(const std::vector<std::size_t>& chain) {
    std::vector<CoverLayerSegment> segments;
    const EdgeTable& edges = Model().edges;
    CoverLayerSegment open;
    bool isOpen = false;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const auto [l, r] = EndsByX(edges[chain[k]]);
        const double length = X(r) - X(l);
        const double gradient = (Y(r) - Y(l)) / length;
        // After the last side these stay 0, which no real x-length equals, so the last run is
        // closed as well.
        double nextLength = 0.0, nextGradient = 0.0;
        if (k + 1 < chain.size()) {
            const auto [nl, nr] = EndsByX(edges[chain[k + 1]]);
            nextLength = X(nr) - X(nl);
            nextGradient = (Y(nr) - Y(nl)) / nextLength;
        }
        if (!isOpen) {
            open = CoverLayerSegment{l, l, 0};
            isOpen = true;
        }
        ++open.sideCount;
        // Each side is compared with the one after it. Sides of x-length 1, 1 and 2 on one slope
        // give a run of two sides and a run of one.
        if (!Same(nextLength, length) || !Same(nextGradient, gradient)) {
            open.lastNode = r;
            segments.push_back(open);
            isOpen = false;
        }
    }
    return segments;
}

// With 10 sides, 4 divisions become 5, as 5 is nearer than 2. With 12 sides, 5 lies midway between
// 4 and 6 and becomes 4. With 4 sides, 6 lies midway between 4 and 8 and becomes 4. With 7 sides,
// 3 becomes 7, there being no smaller divisor from 2 up.
int AdjustPinchedDivisions(int sides, int yDivisions) {
    const int x = sides, y = yDivisions;
    if (x <= 0 || y <= 0) return y;
    // A layer needs two divisions at least, so 1 is no candidate; a multiple past INT_MAX is none either.
    long long above = 0, below = 0;
    if (y < x && x % y != 0) {
        // The search upwards ends at `x` at the latest, since a number divides itself.
        above = y + 1;
        while (x % above != 0) ++above;
        below = y - 1;
        while (below >= 2 && x % below != 0) --below;
        if (below < 2) return static_cast<int>(above);
    } else if (y >= x && y % x != 0) {
        // Worked out in long long, because the next multiple above can exceed the range of int.
        above = (static_cast<long long>(y) / x + 1) * x;
        below = (static_cast<long long>(y) / x) * x;
        if (above > std::numeric_limits<int>::max()) return static_cast<int>(below);
    } else {
        return y;
    }
    return static_cast<int>(above - y < y - below ? above : below);
}

// Works in a fixed order: choose the elements, detach them from the edges, empty their records,
// empty the nodes nobody uses any more, then close the gaps. A failure part way leaves the model
// half changed; GenerateCoverLayers covers that with its snapshot.
int DeleteCoverLayerElements() {
    const CoverLayerToolState& tool = CoverLayerTool();
    if (tool.points.empty()) return 1;
    const double xmin = std::min(tool.points.front().x, tool.points.back().x);
    const double xmax = std::max(tool.points.front().x, tool.points.back().x);
    DefineModelStore& m = Model();
    std::vector<std::size_t> doomed;
    std::set<std::int32_t> theirNodes;
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        const DefineElement& element = m.elements[e];
        if (element.number == 0 || element.reserved == 0) continue;
        // An element naming a node the table does not hold lies nowhere, and is left for the user.
        bool inside = true;
        // Corners end at the first empty slot, so a triangle is tested on three.
        for (int c = 0; c < 4 && element.nodes[c] != 0; ++c) {
            const DefineNode* corner = ExistingNode(m.nodes, element.nodes[c]);
            inside =
                inside && corner != nullptr && Compare(corner->x, xmin) >= 0 && Compare(corner->x, xmax) <= 0;
        }
        if (!inside) continue;
        doomed.push_back(e);
        for (std::int32_t n : element.nodes)
            if (ExistingNode(m.nodes, n) != nullptr) theirNodes.insert(n);
    }
    if (doomed.empty()) return 1;
    // Must come before the records are emptied, because the sides to detach are read from the
    // elements' node lists.
    if (!DetachElementsFromEdges(doomed.data(), doomed.size())) return 0;
    for (std::size_t e : doomed) m.elements[e] = DefineElement{};
    // Only nodes of the removed elements go; a node the user made without an element stays.
    std::set<std::int32_t> stillUsed;
    // Collected after the cover elements are emptied, so a node shared with the remaining mesh,
    // such as one on the ground line, is found here and survives.
    for (const DefineElement& element : m.elements)
        if (element.number != 0)
            for (std::int32_t n : element.nodes)
                if (n != 0) stillUsed.insert(n);
    for (std::int32_t n : theirNodes)
        if (!stillUsed.count(n)) m.nodes[static_cast<std::size_t>(n - 1)] = DefineNode{};
    // SortEdgeTable also returns a positive count when it had to empty duplicate elements; that is
    // refused here just like its -1.
    if (!CompactElementTable(nullptr) || !CompactNodeTable(nullptr) || SortEdgeTable() != 0) return 0;
    UpdateInfiniteElementPole();
    SetModelModified();
    return 1;
}

RegionMeshSettings CoverSegmentRegion(long left, long right, long topLeft, long topRight, int material,
                                      int sides, int yDivisions, int secondaryNodes) {
    RegionMeshSettings s;
    // The region holds the material in one byte, so the number must be 0 to 255 to arrive
    // unchanged.
    s.material = static_cast<std::uint8_t>(material);
    s.shape = ElementShape::Quadrilateral;
    s.quadrilateralOrder = 4;
    s.triangleOrder = 3;
    s.thickness = 1.0f;
    s.r1 = s.r2 = 1.0f;
    s.secondaryNodes = secondaryNodes;
    // Turns 0-based nodes into 1-based corner numbers and sets unused corners to 0. `e1` is the
    // count along the side from the first to the second corner, `e2` along the side from the
    // second to the third.
    auto corners = [&s](std::initializer_list<long> nodes, int e1, int e2) {
        s.cornerCount = static_cast<int>(nodes.size());
        int i = 0;
        for (long n : nodes) s.cornerNodes[i++] = static_cast<std::int32_t>(n + 1);
        for (; i < 4; ++i) s.cornerNodes[i] = 0;
        s.e1 = e1;
        s.e2 = e2;
    };
    const int x = sides, y = yDivisions;
    if (topLeft >= 0 && topRight >= 0) {
        s.pattern = MeshPattern::Quadrilateral;
        corners({topLeft, left, right, topRight}, y, x);
    } else {
        // Side 1 carries the smaller count.
        s.pattern = MeshPattern::MixedQuadTri;
        // The middle corner is the base node at the thick end, where the upright side and the base
        // meet; swapping the outer two corners decides which of these is side 1. Thick on the
        // left, 3 sides and 5 divisions give right, left, topLeft with counts 3 and 5, while 6
        // sides and 2 divisions give topLeft, left, right with 2 and 6.
        if (topLeft >= 0) {
            if (x <= y)
                corners({right, left, topLeft}, x, y);
            else
                corners({topLeft, left, right}, y, x);
        } else {
            if (x <= y)
                corners({left, right, topRight}, x, y);
            else
                corners({topRight, right, left}, y, x);
        }
    }
    return s;
}

int MeshCoverSegment(long left, long right, int material, int sides, int yDivisions, double thicknessLeft,
                     double thicknessRight, int secondaryNodes) {
    const bool thickLeft = thicknessLeft > 0, thickRight = thicknessRight > 0;
    // No thickness at either end returns 0 like a failed region, and GenerateCoverLayers then
    // restores the model.
    if (!thickLeft && !thickRight) return 0;
    Model().nodes.Reserve(Model().nodes.Count() + 2);
    // Each segment makes its own top nodes, so neighbouring segments both add one at the x they
    // share. Their connection depends on the later merging of coincident nodes.
    const long topLeft = thickLeft ? AddNode(X(left), Y(left) + thicknessLeft) : -1;
    const long topRight = thickRight ? AddNode(X(right), Y(right) + thicknessRight) : -1;
    return GenerateRegionMesh(
        CoverSegmentRegion(left, right, topLeft, topRight, material, sides, yDivisions, secondaryNodes));
}

int FinishCoverLayers() {
    return FinishRegionMesh();
}

std::vector<long> CoverNodesAtX(double x) {
    // A layer's divisions are counted on the corners of its end sides, not on their mid-side nodes.
    std::set<std::int32_t> midNodes;
    for (const DefineElement& element : Model().elements) {
        ElementSide sides[4];
        const int count = GetElementSides(element, sides);
        for (int k = 0; k < count; ++k)
            if (sides[k].midNode != 0) midNodes.insert(sides[k].midNode);
    }
    std::vector<long> found;
    const NodeTable& nodes = Model().nodes;
    for (std::size_t i = 0; i < nodes.Count(); ++i)
        if (nodes[i].number != 0 && nodes[i].coverLayer != 0 && Same(nodes[i].x, x) &&
            !midNodes.count(static_cast<std::int32_t>(i + 1)))
            found.push_back(static_cast<long>(i));
    // Sorting by height puts the topmost node at back(), which GenerateCoverLayers relies on.
    std::stable_sort(found.begin(), found.end(), [](long a, long b) { return Compare(Y(a), Y(b)) < 0; });
    return found;
}

int GenerateCoverLayers(const std::vector<std::string>& rows) {
    CoverLayerToolState& tool = CoverLayerTool();
    if (tool.points.size() < 2) return 0;
    std::vector<CoverLayer> layers;
    // All rows are read before the model is touched, so an unreadable one needs no restoring.
    for (const std::string& text : rows) {
        CoverLayer row;
        if (!ReadCoverLayerRow(text, row)) return 0;
        layers.push_back(row);
    }
    // Layers are built from the bottom up, in the order of their numbers.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const CoverLayer& a, const CoverLayer& b) { return a.layer < b.layer; });

    // Taken before the first change; from here on each failure has to leave through `fail`, which
    // puts the model back.
    CVorn1Snapshot before;
    if (!before.Take()) return 0;
    auto fail = [&before] {
        before.Restore();
        return 0;
    };
    // The old cover in the span has to go first, or its top would be collected as the base of the
    // new first layer.
    if (!DeleteCoverLayerElements()) return fail();
    SaveRegionMeshCounts();
    const CoverPoint first = tool.points.front(), last = tool.points.back();
    const bool firstIsLeft = first.x <= last.x;
    const CoverPoint xL = firstIsLeft ? first : last, xR = firstIsLeft ? last : first;

    for (const CoverLayer& row : layers) {
        // depthLeft belongs to the first point of the tool. If that point is the right one, the
        // depths change places: depthLeft 2 and depthRight 1 then give tL = 1 and tR = 2.
        const double tL = firstIsLeft ? row.depthLeft : row.depthRight;
        const double tR = firstIsLeft ? row.depthRight : row.depthLeft;
        const double gradient = (tR - tL) / (xR.x - xL.x);
        // Collected anew for every layer, because the layer before it has become the top.
        const std::vector<std::size_t> chain = CollectTopSurfaceEdges(xL, xR);
        if (chain.empty()) continue;
        const std::vector<CoverLayerSegment> segments = SplitSurfaceIntoSegments(chain);
        CoverLayer use = row;
        // Pinched by the same rule as the segments are meshed by, so that their divisions fit.
        const double zero = PinchedThickness(row);
        // Only the segment at the thin end is three-cornered, so its side count decides. The
        // adjusted number is used for all segments of the layer, which keeps the division of
        // neighbouring upright sides equal. With 6 sides there, 4 divisions become 3.
        if (tL <= zero)
            use.yDivisions = AdjustPinchedDivisions(segments.front().sideCount, row.yDivisions);
        else if (tR <= zero)
            use.yDivisions = AdjustPinchedDivisions(segments.back().sideCount, row.yDivisions);

        // The layer takes mid-side nodes when the sides it is built on have them, so that its elements
        // share those nodes instead of leaving them hanging.
        std::set<long> base;
        int secondaryNodes = 0;
        for (std::size_t r : chain) {
            const DefineEdge& side = Model().edges[r];
            base.insert(side.node1 - 1);
            base.insert(side.node2 - 1);
            const long mid = SideMidNode(side);
            if (mid >= 0) {
                base.insert(mid);
                secondaryNodes = 1;
            }
        }
        // Records beyond these counts after the meshing are taken as made by this layer.
        const std::size_t nodesBefore = Model().nodes.Count(), elementsBefore = Model().elements.Count();
        // The chain may begin to the right of the picked point, so the thickness is moved along
        // the gradient to its real start: tL = 1 at x = 0 with a gradient of 0.1 gives 1.2 at x0 =
        // 2.
        const double x0 = X(GetCoverLayerEndNodes(chain.front(), chain.back()).first);
        for (const CoverLayerSegment& segment : segments)
            if (!InterpolateCoverSegment(segment, use, x0, tL + (x0 - xL.x) * gradient, gradient,
                                         secondaryNodes))
                return fail();
        std::set<long> made;
        for (std::size_t n = nodesBefore; n < Model().nodes.Count(); ++n)
            if (Model().nodes[n].number != 0) made.insert(static_cast<long>(n));
        // The base is marked second, so that a node the layer made on top of a base node ends up
        // with the base code and not the negative one.
        MarkNodesAt(made, -row.layer);
        MarkNodesAt(base, row.layer);
        for (std::size_t e = elementsBefore; e < Model().elements.Count(); ++e)
            if (Model().elements[e].number != 0) Model().elements[e].reserved = row.layer;
    }
    // The rows are remembered by index, and joining the layers sorts the edge table.
    tool.surfaceEdges.clear();
    if (!FinishCoverLayers()) return fail();

    // The top of the cover: each end of a side of the top whose element is a cover element is a
    // surface node, unless a coded node lies above it.
    for (std::size_t r : CollectTopSurfaceEdges(xL, xR)) {
        const DefineEdge& row = Model().edges[r];
        const int code =
            CoverOfElement(row.element1 != 0 ? row.element1 : row.element2) != 0 ? SurfaceNodeCode : 0;
        for (const long node : {static_cast<long>(row.node1 - 1), static_cast<long>(row.node2 - 1)}) {
            const std::vector<long> column = CoverNodesAtX(X(node));
            if (column.empty() || column.back() == node)
                Model().nodes[static_cast<std::size_t>(node)].coverLayer = code;
        }
        // Nothing lies above a side of the top, so its mid-side node is on the surface as its ends are.
        const long mid = SideMidNode(row);
        if (mid >= 0) Model().nodes[static_cast<std::size_t>(mid)].coverLayer = code;
    }
    // Mode 0 looks beneath the new cover, so the tool again holds the ground line on which the
    // cover can be rebuilt.
    tool.surfaceEdges = CollectSurfaceEdgesBetween(first, last);
    SetModelModified();
    return 1;
}
