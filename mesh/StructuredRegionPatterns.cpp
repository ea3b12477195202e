/*
 * Turns a region's corners, side counts and size ratios into a list of points and the elements
 * that join them by 1-based number. BuildStructuredLayout empties the layout and chooses a
 * builder. A builder sizes the node table once, fills the sides, gets interior points by crossing
 * lines (Transition grades each level instead) and appends elements to nodes already placed.
 * Placement and element loops share the same numbering, so a change to one must be made in both.
 * CountStructuredElements reaches the element totals by arithmetic alone and has to follow any
 * change to the element loops.
 */
#include "mesh/StructuredRegionPatterns.h"

#include <algorithm>
#include <utility>

#include "platform/core/Assert.h"

namespace {

std::int64_t Power2(int k) {
    // The clamp keeps the shift defined for a negative or very large k; from 40 on the result
    // stays at 2^40.
    return std::int64_t{1} << std::clamp(k, 0, 40);
}

// The three-corner patterns have a base of e0 elements and two sides of e1 = q * e0.
struct ThreeCornerCounts {
    int e0, e1, q;
};

ThreeCornerCounts CountsOfThreeCorners(int e1, int e2) {
    // For counts 6 and 2 this gives e0 = 2, e1 = 6 and q = 3, whichever side has which. An e0 of 0
    // leaves q at 1 instead of dividing by it.
    ThreeCornerCounts c{std::min(e1, e2), std::max(e1, e2), 1};
    c.q = c.e0 > 0 ? c.e1 / c.e0 : 1;
    return c;
}

// Node count of level k of a three-corner layout: columns floor(k / q) to e0.
int LevelSize(const ThreeCornerCounts& c, int k) {
    // The division drops the remainder, so a level loses a node only at each q-th step: with e0 =
    // 2 and q = 3, levels 0 to 2 have 3 nodes, levels 3 to 5 have 2, and level 6 is the apex
    // alone.
    return c.e0 + 1 - k / c.q;
}

// A triangle leaves d at 0, which cannot be mistaken for a node because local numbers start at 1.
void AddElement(RegionLayout& layout, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d = 0) {
    layout.elements.push_back({{a, b, c, d}});
}

// The reference points into the node vector, so it holds only while that vector is not resized;
// the builders therefore give it its full size before they place the first point.
LayoutPoint& NodeAt(RegionLayout& layout, std::int32_t local) {
    PELLORA_ASSERT(local >= 1 && static_cast<std::size_t>(local) <= layout.nodes.size(),
                   "local node in layout");
    return layout.nodes[local - 1];
}

// Places the nodes of a grid of E1 columns by E2 rows over four corners, `local(r, c)` numbering them:
// row 0 on side 1, row E2 on side 3, column 0 on side 4 and column E1 on side 2, each side graded, and
// every interior node where the line of its row meets the line of its column.
template <class Local>
bool PlaceGridNodes(const StructuredRegion& region, RegionLayout& layout, Local&& local) {
    const int e1 = region.e1, e2 = region.e2;
    const LayoutPoint* c = region.corners;
    // Side 3 is walked from corner 3 to corner 2, the same way as side 1, so that one ratio serves
    // both and column col starts and ends at matching points.
    for (int col = 0; col <= e1; ++col) {
        NodeAt(layout, local(0, col)) = GradedSidePoint(c[0], c[1], col, e1, region.r1);
        NodeAt(layout, local(e2, col)) = GradedSidePoint(c[3], c[2], col, e1, region.r1);
    }
    // The four corners are written a second time here, so their final values come from sides 2 and
    // 4.
    for (int r = 0; r <= e2; ++r) {
        NodeAt(layout, local(r, e1)) = GradedSidePoint(c[1], c[2], r, e2, region.r2);
        NodeAt(layout, local(r, 0)) = GradedSidePoint(c[0], c[3], r, e2, region.r2);
    }
    // The side nodes must be in place by now, since each interior node is computed from the two
    // ends of its row and the two ends of its column. The first pair of lines without a crossing
    // ends the work.
    for (int r = 1; r < e2; ++r)
        for (int col = 1; col < e1; ++col)
            if (!IntersectLines(NodeAt(layout, local(r, 0)), NodeAt(layout, local(r, e1)),
                                NodeAt(layout, local(0, col)), NodeAt(layout, local(e2, col)),
                                NodeAt(layout, local(r, col))))
                return false;
    return true;
}

bool BuildQuadrilateral(const StructuredRegion& region, RegionLayout& layout) {
    const int e1 = region.e1, e2 = region.e2, n0 = e1 + 1;
    // Numbers run along a row and then up: with e1 = 2 a row has 3 nodes, so row 1 starts at node
    // 4.
    auto local = [n0](int r, int col) { return static_cast<std::int32_t>(r * n0 + col + 1); };
    layout.nodes.assign(static_cast<std::size_t>(n0) * (e2 + 1), LayoutPoint{});
    if (!PlaceGridNodes(region, layout, local)) return false;
    layout.elements.reserve(static_cast<std::size_t>(e1) * e2);
    for (int r = 0; r < e2; ++r)
        for (int col = 0; col < e1; ++col)
            AddElement(layout, local(r, col), local(r, col + 1), local(r + 1, col + 1), local(r + 1, col));
    return true;
}

// Each grid cell cut into four triangles around the crossing of its diagonals; the centres of a row of
// cells are numbered between the two rows of grid nodes.
bool BuildTriangularFourCorners(const StructuredRegion& region, RegionLayout& layout) {
    // A stride covers one row of grid nodes and the centres of the cells above it. With e1 = 2 the
    // grid row takes 1 to 3, the centres 4 and 5, and the next grid row starts at 6.
    const int e1 = region.e1, e2 = region.e2, n0 = e1 + 1, stride = 2 * e1 + 1;
    auto grid = [stride](int r, int col) { return static_cast<std::int32_t>(r * stride + col + 1); };
    auto centre = [stride, n0](int r, int col) {
        return static_cast<std::int32_t>(r * stride + n0 + col + 1);
    };
    // The last grid row has no centres after it, so its last node carries the highest number,
    // which is also the node count: 8 for e1 = 2 and e2 = 1.
    layout.nodes.assign(static_cast<std::size_t>(grid(e2, e1)), LayoutPoint{});
    if (!PlaceGridNodes(region, layout, grid)) return false;
    for (int r = 0; r < e2; ++r)
        for (int col = 0; col < e1; ++col)
            if (!IntersectLines(NodeAt(layout, grid(r, col)), NodeAt(layout, grid(r + 1, col + 1)),
                                NodeAt(layout, grid(r, col + 1)), NodeAt(layout, grid(r + 1, col)),
                                NodeAt(layout, centre(r, col))))
                return false;
    layout.elements.reserve(static_cast<std::size_t>(4) * e1 * e2);
    for (int r = 0; r < e2; ++r)
        for (int col = 0; col < e1; ++col) {
            const std::int32_t b0 = grid(r, col), b1 = grid(r, col + 1), t1 = grid(r + 1, col + 1),
                               t0 = grid(r + 1, col), mid = centre(r, col);
            // Each triangle takes one side of the cell, in turn around it, and the centre, so
            // neighbouring cells share whole sides.
            AddElement(layout, b0, b1, mid);
            AddElement(layout, b1, t1, mid);
            AddElement(layout, t1, t0, mid);
            AddElement(layout, t0, b0, mid);
        }
    return true;
}

// Levels of nodes from side 1 to side 3, each with twice the elements of the one below.
bool BuildTransition(const StructuredRegion& region, RegionLayout& layout) {
    const int e1 = region.e1, levels = region.e2;
    const LayoutPoint* c = region.corners;
    // The extra last entry is one past the final node, which gives the node count. With e1 = 2 and
    // two levels, the rows hold 3, 5 and 9 nodes, first is 1, 4, 9, 18, and there are 17 nodes.
    std::vector<std::int32_t> first(levels + 2);  // local number of the first node of each level
    first[0] = 1;
    for (int k = 0; k <= levels; ++k) first[k + 1] = first[k] + static_cast<std::int32_t>(e1 * Power2(k) + 1);
    layout.nodes.assign(static_cast<std::size_t>(first[levels + 1] - 1), LayoutPoint{});
    auto elementsOf = [e1](int k) { return static_cast<int>(e1 * Power2(k)); };
    for (int k = 0; k <= levels; ++k) {
        const int n = elementsOf(k);
        LayoutPoint from = GradedSidePoint(c[0], c[3], k, levels, region.r2);
        LayoutPoint to = GradedSidePoint(c[1], c[2], k, levels, region.r2);
        // The outermost levels take the given corners unchanged, whatever rounding the graded
        // points carry.
        if (k == 0) from = c[0], to = c[1];
        if (k == levels) from = c[3], to = c[2];
        for (int j = 0; j <= n; ++j)
            NodeAt(layout, first[k] + j) = GradedSidePoint(from, to, j, n, region.r1);
    }
    // Level k makes 3 * e1 * 2^k triangles, and the powers below 2^levels add up to 2^levels - 1:
    // 18 triangles for e1 = 2 and two levels.
    layout.elements.reserve(static_cast<std::size_t>(3) * e1 * (Power2(levels) - 1));
    for (int k = 0; k < levels; ++k)
        for (int j = 1; j <= elementsOf(k); ++j) {
            const std::int32_t left = first[k] + j - 1, right = first[k] + j;
            // Element j of the lower level faces elements 2j - 1 and 2j of the upper one, with u1
            // between them. In the example above, j = 2 on level 0 joins nodes 2 and 3 to nodes 6,
            // 7 and 8.
            const std::int32_t u0 = first[k + 1] + 2 * j - 2, u1 = u0 + 1, u2 = u0 + 2;
            AddElement(layout, left, u1, u0);
            AddElement(layout, left, right, u1);
            AddElement(layout, u1, right, u2);
        }
    return true;
}

// Three corners: the base A-B of e0 elements (the user's side with fewer elements), apex C. Level k
// runs from node k of A-C to node k of B-C; column j from base node j to node j*q of A-C.
bool BuildThreeCorners(MeshPattern pattern, const StructuredRegion& region, RegionLayout& layout) {
    const ThreeCornerCounts n = CountsOfThreeCorners(region.e1, region.e2);
    const bool swapped = region.e1 > region.e2;
    // When side 1 has more elements, side 2 becomes the base and is walked backwards: A is the
    // third corner, B stays the second and the apex is the first.
    const LayoutPoint a = swapped ? region.corners[2] : region.corners[0];
    const LayoutPoint b = region.corners[1];
    const LayoutPoint apex = swapped ? region.corners[0] : region.corners[2];
    // Last-to-first ratios in the direction of the internal sides A-B, B-C and A-C.
    const float baseRatio = swapped ? 1.0f / region.r2 : region.r1;
    const float bcRatio = swapped ? 1.0f / region.r1 : region.r2;
    // The region carries no ratio for its third side, so A-C is graded like the base.
    const float acRatio = baseRatio;
    const bool mixed = pattern == MeshPattern::MixedQuadTri;

    std::vector<std::int32_t> first(n.e1 + 2);
    first[0] = 1;
    for (int k = 0; k <= n.e1; ++k) first[k + 1] = first[k] + LevelSize(n, k);
    const std::int32_t levelNodes = first[n.e1 + 1] - 1;
    // MixedQuadTri numbers a level from its A-C end, Triangular from its B-C end.
    auto local = [&](int k, int j) {
        // On level 1 with e0 = 2 and q = 1 the columns are 1 and 2; the mixed pattern numbers
        // column 1 first, the triangular one column 2. Everything below goes through this function
        // and need not know the direction.
        const int offset = mixed ? j - k / n.q : n.e0 - j;
        return first[k] + offset;
    };
    // Centres are numbered after all level nodes, one for each four-sided cell; between levels k
    // and k + 1 there are as many cells as the upper level has elements.
    std::int64_t centres = 0;
    if (!mixed)
        for (int k = 0; k < n.e1; ++k) centres += LevelSize(n, k + 1) - 1;
    layout.nodes.assign(static_cast<std::size_t>(levelNodes + centres), LayoutPoint{});

    auto baseNode = [&](int j) { return GradedSidePoint(a, b, j, n.e0, baseRatio); };
    auto acNode = [&](int k) { return GradedSidePoint(a, apex, k, n.e1, acRatio); };
    auto bcNode = [&](int k) { return GradedSidePoint(b, apex, k, n.e1, bcRatio); };
    for (int j = 0; j <= n.e0; ++j) NodeAt(layout, local(0, j)) = baseNode(j);
    for (int k = 1; k <= n.e1; ++k) {
        const int j0 = k / n.q;
        const LayoutPoint levelFrom = acNode(k), levelTo = bcNode(k);
        NodeAt(layout, local(k, j0)) = levelFrom;
        // Only the top level has j0 equal to e0. It is the single apex node, already placed, and
        // has no other end or interior.
        if (j0 == n.e0) continue;
        NodeAt(layout, local(k, n.e0)) = levelTo;
        // Column j meets A-C at level j * q, so only columns to the right of j0 still cross level
        // k.
        for (int j = j0 + 1; j < n.e0; ++j)
            if (!IntersectLines(levelFrom, levelTo, baseNode(j), acNode(j * n.q),
                                NodeAt(layout, local(k, j))))
                return false;
    }

    if (mixed) {
        layout.elements.reserve(static_cast<std::size_t>(CountStructuredElements(pattern, 3, n.e0, n.e1)));
        for (int k = 0; k < n.e1; ++k)
            for (int j = k / n.q; j < n.e0; ++j) {
                // The first cell of a level shrinks to a triangle when the next level starts one
                // column further right, because the node at (k + 1, j) does not exist then.
                if (j == k / n.q && (k + 1) % n.q == 0)
                    AddElement(layout, local(k, j), local(k, j + 1), local(k + 1, j + 1));
                else
                    AddElement(layout, local(k, j), local(k, j + 1), local(k + 1, j + 1), local(k + 1, j));
            }
        return true;
    }
    std::int32_t nextCentre = levelNodes + 1;
    for (int k = 0; k < n.e1; ++k) {
        const int j0 = k / n.q, upperFirst = (k + 1) / n.q;
        // Cells are taken from the B-C end towards A-C, as the nodes are numbered; the centre
        // numbers follow this order.
        for (int cellRight = n.e0; cellRight >= upperFirst + 1; --cellRight) {
            const std::int32_t o0 = local(k, cellRight), o1 = local(k, cellRight - 1);
            const std::int32_t o2 = local(k + 1, cellRight), o3 = local(k + 1, cellRight - 1);
            const std::int32_t mid = nextCentre++;
            if (!IntersectLines(NodeAt(layout, o0), NodeAt(layout, o3), NodeAt(layout, o1),
                                NodeAt(layout, o2), NodeAt(layout, mid)))
                return false;
            AddElement(layout, o0, o1, mid);
            AddElement(layout, o1, o3, mid);
            AddElement(layout, o3, o2, mid);
            AddElement(layout, o2, o0, mid);
        }
        // When the next level has one node fewer, the column beside A-C has no upper left node and
        // is closed by a single triangle without a centre.
        if (LevelSize(n, k + 1) < LevelSize(n, k))
            AddElement(layout, local(k, j0 + 1), local(k, j0), local(k + 1, j0 + 1));
    }
    return true;
}

}  // namespace

std::int64_t CountStructuredElements(MeshPattern pattern, int cornerCount, int e1, int e2) {
    if (e1 < 1 || e2 < (pattern == MeshPattern::Transition ? 0 : 1)) return 0;
    if (cornerCount == 4) {
        switch (pattern) {
            case MeshPattern::Quadrilateral:
                return std::int64_t{e1} * e2;
            case MeshPattern::Transition:
                return 3 * std::int64_t{e1} * (Power2(e2) - 1);
            case MeshPattern::Triangular:
                return 4 * std::int64_t{e1} * e2;
            default:
                return 0;
        }
    }
    if (cornerCount != 3) return 0;
    const ThreeCornerCounts n = CountsOfThreeCorners(e1, e2);
    // Each of the e0 columns' widths, from e0 down to 1, lasts for q levels: e0 = 2 and q = 2 give
    // 2 + 2 + 1 + 1 = 6 elements.
    if (pattern == MeshPattern::MixedQuadTri) return std::int64_t{n.q} * n.e0 * (n.e0 + 1) / 2;
    if (pattern != MeshPattern::Triangular) return 0;
    std::int64_t count = 0;
    // This is four triangles per cell, 4 * (upper size - 1), plus one where the level shrinks. For
    // counts 2 and 2 the sizes are 3, 2 and 1, giving 5 + 1 = 6.
    for (int k = 0; k < n.e1; ++k) count += LevelSize(n, k) + 3 * LevelSize(n, k + 1) - 4;
    return count;
}

bool BuildStructuredLayout(MeshPattern pattern, const StructuredRegion& region, RegionLayout& layout) {
    // Elements are appended by the builders, so those of an earlier layout would otherwise stay in
    // front.
    layout.nodes.clear();
    layout.elements.clear();
    if (region.cornerCount == 3) {
        // Both counts must be at least 1, as the remainder divides by the smaller. With 2 and 5, q
        // would be 2 and the last column would end at node 4 of A-C, short of the apex at node 5.
        PELLORA_ASSERT(std::max(region.e1, region.e2) % std::min(region.e1, region.e2) == 0,
                       "the larger count of a three-corner region is a multiple of the smaller");
        return BuildThreeCorners(pattern, region, layout);
    }
    switch (pattern) {
        case MeshPattern::Quadrilateral:
            return BuildQuadrilateral(region, layout);
        case MeshPattern::Triangular:
            return BuildTriangularFourCorners(region, layout);
        case MeshPattern::Transition:
            return BuildTransition(region, layout);
        default:
            PELLORA_ASSERT(false, "a structured pattern");
            return false;
    }
}
