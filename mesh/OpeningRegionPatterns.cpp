/*
 * Lays out rings of quadrilaterals between the boundary of a three- or four-cornered region and a
 * circular opening, and can fill the circle of a four-cornered one. BuildOpeningLayout checks the
 * region, splits its sides into boundary points and projects them towards the centre. For four
 * corners the elements are made with loose corner points, which JoinCorners merges into nodes; for
 * three the ring positions number the nodes directly. The Count functions work out the sizes by
 * formula and must stay in step with the building code.
 */
#include "mesh/OpeningRegionPatterns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Assert.h"

namespace {

// One element of a four-corner layout, made with its own corner points before the corners are joined
// into nodes.
struct OpeningElement {
    int cornerCount = 0;
    LayoutPoint corners[4] = {};
    std::int32_t node[4] = {-1, -1, -1, -1};  // 0-based node of each corner, -1 while not joined
};

bool IsClosed(const OpeningRegion& region) {
    return !region.half;
}

// Elements per ring: the count of boundary segments.
std::int64_t RingLength(const OpeningRegion& region) {
    // A half opening leaves out the side from corner 1 to corner 2: four corners with e1 = 3 and
    // e2 = 2 give 10 segments closed and 3 + 4 = 7 open.
    const std::int64_t e1 = region.e1, e2 = region.e2;
    if (region.cornerCount == 4) return region.half ? e1 + 2 * e2 : 2 * (e1 + e2);
    return region.half ? 2 * e2 : e1 + 2 * e2;
}

LayoutPoint Along(LayoutPoint a, LayoutPoint b, int i, int n) {
    // The end point is returned as it is, not interpolated, so rounding cannot shift it.
    if (i >= n) return b;
    const float t = static_cast<float>(i) / static_cast<float>(n);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double Distance(LayoutPoint a, LayoutPoint b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

// The point in p's direction from the centre at `distance` from it.
LayoutPoint OnRay(const OpeningRegion& region, LayoutPoint p, double distance) {
    // p must not be the centre, or d is 0. With a radius of 0 or more, the distance test in
    // BuildOpeningLayout rules that out.
    const double d = Distance(p, region.centre);
    const double f = distance / d;
    return {static_cast<float>(region.centre.x + (p.x - region.centre.x) * f),
            static_cast<float>(region.centre.y + (p.y - region.centre.y) * f)};
}

// The points of the outer ring along the region's sides, each side evenly split and its last corner
// left to the next side; an open line (HalfOpening) ends at corner 1.
std::vector<LayoutPoint> BoundaryPoints(const OpeningRegion& region) {
    const LayoutPoint* c = region.corners;
    struct Side {
        int from, to, count;
    };
    std::vector<Side> sides;
    if (region.cornerCount == 4) {
        if (!region.half) sides.push_back({0, 1, region.e1});
        // Opposite sides get equal counts, which lets AddFill draw chords straight across the
        // opening.
        sides.insert(sides.end(), {{1, 2, region.e2}, {2, 3, region.e1}, {3, 0, region.e2}});
    } else {
        if (!region.half) sides.push_back({0, 1, region.e1});
        sides.insert(sides.end(), {{1, 2, region.e2}, {2, 0, region.e2}});
    }
    std::vector<LayoutPoint> points;
    points.reserve(static_cast<std::size_t>(RingLength(region) + 1));
    for (const Side& s : sides)
        for (int i = 0; i < s.count; ++i) points.push_back(Along(c[s.from], c[s.to], i, s.count));
    // An open line needs its end point too, RingLength + 1 in all; a closed one returns to its
    // first point instead.
    if (region.half) points.push_back(c[0]);
    return points;
}

// The liner takes one of the radialCount element rings, so at least one more is needed to reach
// the boundary.
bool UsesLiner(const OpeningRegion& region) {
    return region.linerThickness > 0.0f && region.radialCount >= 2;
}

// Ring j (1 = the boundary, M + 1 = the opening's circle) at boundary point b.
LayoutPoint RingPoint(const OpeningRegion& region, LayoutPoint b, int j) {
    const int m = region.radialCount;
    if (j == m + 1) return OnRay(region, b, region.radius);
    const bool liner = UsesLiner(region);
    const LayoutPoint inner = OnRay(region, b,
                                    liner ? static_cast<double>(region.radius) + region.linerThickness
                                          : static_cast<double>(region.radius));
    if (liner && j == m) return inner;
    // With radialCount 3 and a liner, rings 1 and 2 stand at t = 0 and 1/2, ring 3 on the liner's
    // outer circle and ring 4 on the opening. Without a liner rings 1 to 3 stand at 0, 1/3 and
    // 2/3.
    const float t = static_cast<float>(j - 1) / static_cast<float>(liner ? m - 1 : m);
    return {b.x + (inner.x - b.x) * t, b.y + (inner.y - b.y) * t};
}

// rings[(j - 1) * width + (k - 1)] for ring j and boundary position k.
std::vector<LayoutPoint> RingPoints(const OpeningRegion& region, const std::vector<LayoutPoint>& boundary) {
    std::vector<LayoutPoint> rings;
    rings.reserve(boundary.size() * (region.radialCount + 1));
    for (int j = 1; j <= region.radialCount + 1; ++j)
        for (LayoutPoint b : boundary) rings.push_back(RingPoint(region, b, j));
    return rings;
}

// Calls add(j, k, k + 1) for every ring element, rings from the outside, along the boundary; positions
// are 1-based and wrap on a closed boundary.
template <class Add>
void ForEachRingElement(const OpeningRegion& region, Add&& add) {
    const int p = static_cast<int>(RingLength(region));
    // An open line has p + 1 positions, so k + 1 exists even for the last element.
    for (int j = 1; j <= region.radialCount; ++j)
        for (int k = 1; k <= p; ++k) add(j, k, IsClosed(region) && k == p ? 1 : k + 1);
}

void AddQuad(std::vector<OpeningElement>& elements, LayoutPoint a, LayoutPoint b, LayoutPoint c,
             LayoutPoint d) {
    OpeningElement e;
    e.cornerCount = 4;
    e.corners[0] = a, e.corners[1] = b, e.corners[2] = c, e.corners[3] = d;
    elements.push_back(e);
}

void AddTriangle(std::vector<OpeningElement>& elements, LayoutPoint a, LayoutPoint b, LayoutPoint c) {
    OpeningElement e;
    e.cornerCount = 3;
    e.corners[0] = a, e.corners[1] = b, e.corners[2] = c;
    elements.push_back(e);
}

// The elements between a chord of the circle and its arc: triangles at both ends, quadrilaterals
// between. `arc` holds the arc's points, the chord runs from its first to its last.
void AddSegment(std::vector<OpeningElement>& elements, const std::vector<LayoutPoint>& arc) {
    // Needs n of 2 or more, since with n = 1 chord and arc share both points. n = 2 gives two
    // triangles, n = 4 a triangle, two quadrilaterals and a triangle.
    const int n = static_cast<int>(arc.size()) - 1;
    // Split like the grid row it borders, so that both yield the same points for JoinCorners.
    auto chord = [&](int i) { return Along(arc[0], arc[n], i, n); };
    for (int c = 1; c <= n; ++c) {
        if (c == 1)
            AddTriangle(elements, chord(0), chord(1), arc[1]);
        else if (c == n)
            AddTriangle(elements, chord(n - 1), chord(n), arc[n - 1]);
        else
            AddQuad(elements, chord(c - 1), chord(c), arc[c], arc[c - 1]);
    }
}

// The opening's own elements: a grid of chords between the left and right arcs, then the segments
// beyond its last chord (far) and, for a full opening, before its first (near).
void AddFill(const OpeningRegion& region, std::vector<OpeningElement>& elements) {
    const LayoutPoint* c = region.corners;
    const int e1 = region.e1, e2 = region.e2;
    // Projects a region side onto the circle as the innermost ring does, so these points meet the
    // ring's nodes up to rounding.
    auto projected = [&](LayoutPoint a, LayoutPoint b, int n) {
        std::vector<LayoutPoint> arc;
        for (int i = 0; i <= n; ++i) arc.push_back(OnRay(region, Along(a, b, i, n), region.radius));
        return arc;
    };
    const std::vector<LayoutPoint> left = projected(c[0], c[3], e2), right = projected(c[1], c[2], e2);
    // Row r is the chord from left[r] to right[r]. Its ends lie on the circle; the e1 - 1 points
    // between them are nodes of the fill alone.
    auto grid = [&](int r, int col) { return Along(left[r], right[r], col, e1); };
    for (int r = 0; r < e2; ++r)
        for (int col = 0; col < e1; ++col)
            AddQuad(elements, grid(r, col), grid(r, col + 1), grid(r + 1, col + 1), grid(r + 1, col));
    // With e1 = 1 the last chord, and the first of a full opening, is itself a side of the
    // innermost ring, leaving nothing beyond it.
    if (e1 < 2) return;
    AddSegment(elements, projected(c[3], c[2], e1));
    if (!region.half) AddSegment(elements, projected(c[0], c[1], e1));
}

// A corner filed under its grid cell. Sorting by cell and then id puts the corners of one cell
// side by side, in element order.
struct CellCorner {
    std::int64_t cx, cy;
    std::int32_t id;  // element * 4 + corner
    bool operator<(const CellCorner& o) const {
        return cx != o.cx ? cx < o.cx : cy != o.cy ? cy < o.cy : id < o.id;
    }
};

// Joins corners of later elements that lie closer than half the shortest length to each corner in
// turn. Returns the number of nodes, or -1 when the shortest length leaves nothing to join by.
std::int64_t JoinCorners(const OpeningRegion& region, std::vector<OpeningElement>& elements) {
    double shortest = Distance(region.corners[0], region.corners[1]);
    for (const OpeningElement& e : elements)
        for (int s = 0; s < e.cornerCount; ++s)
            shortest = std::min(shortest, Distance(e.corners[s], e.corners[(s + 1) % e.cornerCount]));
    // The cell is as wide as the join distance, so corners that may join lie in the same or a
    // neighbouring cell. A shortest side of 0.5 gives cells of 0.25; a corner at x = 1.1 falls in
    // cell 4 and looks in cells 3 to 5.
    const double cell = shortest / 2;
    // Negated so that NaN fails too, as in the test of the cell numbers below.
    if (!(cell > 0.0)) return -1;
    std::vector<CellCorner> cells;
    cells.reserve(elements.size() * 4);
    // Keeps the conversion to 64-bit integers defined and the cell numbers exact in a double.
    constexpr double kLargestCell = 1e15;
    for (std::size_t e = 0; e < elements.size(); ++e)
        for (int i = 0; i < elements[e].cornerCount; ++i) {
            const double gx = std::floor(elements[e].corners[i].x / cell);
            const double gy = std::floor(elements[e].corners[i].y / cell);
            if (!(std::fabs(gx) < kLargestCell && std::fabs(gy) < kLargestCell)) return -1;
            cells.push_back({static_cast<std::int64_t>(gx), static_cast<std::int64_t>(gy),
                             static_cast<std::int32_t>(e * 4 + i)});
        }
    std::sort(cells.begin(), cells.end());
    const double joinSquared = shortest * shortest / 4;
    std::int32_t next = 0;
    for (std::size_t e = 0; e < elements.size(); ++e)
        for (int i = 0; i < elements[e].cornerCount; ++i) {
            if (elements[e].node[i] >= 0) continue;
            const std::int32_t number = next++;
            elements[e].node[i] = number;
            // A corner without a number has not been moved yet, so this gives the same cell it was
            // filed under.
            const LayoutPoint at = elements[e].corners[i];
            const std::int64_t cx = static_cast<std::int64_t>(std::floor(at.x / cell));
            const std::int64_t cy = static_cast<std::int64_t>(std::floor(at.y / cell));
            for (std::int64_t dx = -1; dx <= 1; ++dx)
                for (std::int64_t dy = -1; dy <= 1; ++dy) {
                    // An id of -1 sorts before every real corner, so the search lands on the first
                    // corner of the cell.
                    auto it = std::lower_bound(cells.begin(), cells.end(), CellCorner{cx + dx, cy + dy, -1});
                    for (; it != cells.end() && it->cx == cx + dx && it->cy == cy + dy; ++it) {
                        const std::size_t other = static_cast<std::size_t>(it->id / 4);
                        const int corner = it->id % 4;
                        OpeningElement& o = elements[other];
                        // Earlier elements have all their numbers by now, and corners of the same
                        // element are not joined to each other.
                        if (other <= e || o.node[corner] >= 0) continue;
                        // Without this, two corners of one element could take the same node and
                        // the element would collapse.
                        if (std::find(o.node, o.node + 4, number) != o.node + 4) continue;
                        const double ddx = static_cast<double>(o.corners[corner].x) - at.x;
                        const double ddy = static_cast<double>(o.corners[corner].y) - at.y;
                        if (ddx * ddx + ddy * ddy >= joinSquared) continue;
                        o.node[corner] = number;
                        // All corners of a node end up with its first corner's position, so
                        // BuildFourCorners may store the point from each of them in turn.
                        o.corners[corner] = at;
                    }
                }
        }
    return next;
}

OpeningLayoutResult BuildFourCorners(const OpeningRegion& region, const std::vector<LayoutPoint>& boundary,
                                     RegionLayout& layout) {
    const std::vector<LayoutPoint> rings = RingPoints(region, boundary);
    const std::size_t width = boundary.size();
    auto ring = [&](int j, int k) { return rings[(j - 1) * width + (k - 1)]; };
    std::vector<OpeningElement> elements;
    elements.reserve(static_cast<std::size_t>(CountOpeningElements(region)));
    ForEachRingElement(region, [&](int j, int k, int next) {
        AddQuad(elements, ring(j, k), ring(j, next), ring(j + 1, next), ring(j + 1, k));
    });
    if (region.fill) AddFill(region, elements);
    PELLORA_ASSERT(static_cast<std::int64_t>(elements.size()) == CountOpeningElements(region),
                   "opening element count");
    // A different count means that corners merged which belong apart, or stayed apart where they
    // should meet. The -1 of JoinCorners fails here too, and the layout is still empty then.
    if (JoinCorners(region, elements) != CountOpeningNodes(region)) return OpeningLayoutResult::Distorted;

    layout.nodes.assign(static_cast<std::size_t>(CountOpeningNodes(region)), LayoutPoint{});
    layout.elements.reserve(elements.size());
    for (const OpeningElement& e : elements) {
        // Layout corners are 1-based node numbers, so a triangle keeps 0 in the fourth place.
        LayoutElement out{{0, 0, 0, 0}};
        for (int i = 0; i < e.cornerCount; ++i) {
            layout.nodes[e.node[i]] = e.corners[i];
            out.corners[i] = e.node[i] + 1;
        }
        layout.elements.push_back(out);
    }
    return OpeningLayoutResult::Built;
}

OpeningLayoutResult BuildThreeCorners(const OpeningRegion& region, const std::vector<LayoutPoint>& boundary,
                                      RegionLayout& layout) {
    // Each ring position is already one node, so nothing needs joining. region.fill has no effect
    // with three corners, here or in the counts.
    layout.nodes = RingPoints(region, boundary);
    const auto width = static_cast<std::int32_t>(boundary.size());
    // With 7 positions per ring, local(2, 1) is 8, the first node of the second ring.
    auto local = [width](int j, int k) { return (j - 1) * width + k; };
    layout.elements.reserve(static_cast<std::size_t>(CountOpeningElements(region)));
    ForEachRingElement(region, [&](int j, int k, int next) {
        layout.elements.push_back({{local(j, k), local(j, next), local(j + 1, next), local(j + 1, k)}});
    });
    return OpeningLayoutResult::Built;
}

// The centre lies inside the region; a half opening's centre may lie on the region's boundary (side 1),
// allowing for the rounding of a point placed on it.
bool CentreInside(const OpeningRegion& region) {
    const int n = region.cornerCount;
    const LayoutPoint* c = region.corners;
    // Becomes twice the signed area; only its sign is used, so that corners may run either way
    // round.
    double area = 0;
    for (int i = 0; i < n; ++i)
        area +=
            static_cast<double>(c[i].x) * c[(i + 1) % n].y - static_cast<double>(c[(i + 1) % n].x) * c[i].y;
    const double sign = area > 0 ? 1.0 : -1.0;
    for (int i = 0; i < n; ++i) {
        const LayoutPoint a = c[i], b = c[(i + 1) % n];
        const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
        const double cross = sign * (ex * (static_cast<double>(region.centre.y) - a.y) -
                                     ey * (static_cast<double>(region.centre.x) - a.x));
        // cross is the side's length times the centre's distance from it, positive inwards. A
        // slack in the square of the length therefore allows 1e-5 of the length, or 1e-4 for a
        // side of 10. A half opening gets it on every side; a full one must have its centre
        // strictly inside.
        const double slack = region.half ? 1e-5 * (ex * ex + ey * ey) : 0.0;
        if (!(cross > -slack)) return false;
    }
    return true;
}

}  // namespace

std::int64_t CountOpeningElements(const OpeningRegion& region) {
    // 0 tells that the region has no layout; the other two counts return 0 for it as well.
    if ((region.cornerCount != 3 && region.cornerCount != 4) || region.e1 < 1 || region.e2 < 1 ||
        region.radialCount < 1)
        return 0;
    const std::int64_t e1 = region.e1, e2 = region.e2;
    std::int64_t count = region.radialCount * RingLength(region);
    // The grid, then e1 elements for each segment. Four corners, e1 = 3, e2 = 2, radialCount 2 and
    // fill give 20 + 6 + 6 = 32, or 14 + 6 + 3 = 23 for a half opening.
    if (region.cornerCount == 4 && region.fill) count += e1 * e2 + (e1 > 1 ? (region.half ? e1 : 2 * e1) : 0);
    return count;
}

std::int64_t CountOpeningSides(const OpeningRegion& region) {
    if (CountOpeningElements(region) == 0) return 0;
    const std::int64_t p = RingLength(region), m = region.radialCount, e1 = region.e1, e2 = region.e2;
    // Sides along the m + 1 rings plus those across the m element rings; an open line has p + 1 of
    // the latter per ring.
    std::int64_t count = region.half ? (m + 1) * p + m * (p + 1) : p * (2 * m + 1);
    if (region.cornerCount == 4 && region.fill) {
        if (region.half)
            count += e2 * (2 * e1 - 1) + (e1 >= 2 ? 2 * e1 - 1 : 0);
        else
            count += e1 >= 2 ? e1 * (e2 + 1) + (e1 - 1) * (e2 + 2) : e2 - 1;
    }
    return count;
}

std::int64_t CountOpeningNodes(const OpeningRegion& region) {
    if (CountOpeningElements(region) == 0) return 0;
    const std::int64_t p = RingLength(region), m = region.radialCount;
    std::int64_t count = (region.half ? p + 1 : p) * (m + 1);
    // Adds the inner points of the e2 + 1 chords. The region with 32 elements above has 30 + 2 * 3
    // = 36 nodes.
    if (region.cornerCount == 4 && region.fill) count += (std::int64_t{region.e1} - 1) * (region.e2 + 1);
    return count;
}

// Needs a region for which CountOpeningElements is not 0, as the counts are not tested here. The
// layout is emptied first, so a refused region leaves nothing in it.
OpeningLayoutResult BuildOpeningLayout(const OpeningRegion& region, RegionLayout& layout) {
    layout.nodes.clear();
    layout.elements.clear();
    if (!CentreInside(region)) return OpeningLayoutResult::OutsideRegion;
    const std::vector<LayoutPoint> boundary = BoundaryPoints(region);
    const double innermost =
        static_cast<double>(region.radius) + (UsesLiner(region) ? region.linerThickness : 0.0f);
    // Each boundary point must lie strictly beyond the innermost ring outside the opening, which
    // keeps the rings in order from the outside in.
    for (LayoutPoint b : boundary)
        if (!(Distance(b, region.centre) > innermost)) return OpeningLayoutResult::OutsideRegion;
    if (region.cornerCount == 4) return BuildFourCorners(region, boundary, layout);
    return BuildThreeCorners(region, boundary, layout);
}
