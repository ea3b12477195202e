/*
 * Traces flow paths through the velocities of the loaded step, stores them in the results model,
 * and finds, removes, draws and exports them. TraceFlowPath steps downstream from the start point,
 * then upstream from the same point, and FinishFlowPath sorts the points by time and joins them
 * into segments. In flowPathTraces number 0 marks a free record and a used one holds its index
 * plus 1; flowPaths mirrors the start points. Element numbers count from 1, with 0 for no usable
 * element, while the searches work with indices from 0.
 */
#include "presentation/FlowPaths.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "framework/MessageBox.h"
#include "presentation/ContourComputation.h"
#include "presentation/PagePicking.h"
#include "presentation/PresentationMessages.h"
#include "results/ContourToolMode.h"
#include "results/ElementGeometry.h"
#include "results/ResultsModel.h"
#include "shapes/PlaneGeometry.h"
#include "shapes/ShapeFunctions.h"
#include "shapes/VectorBasics.h"

namespace {

// A step covers this fraction of the element's size; the limit on repeated elements in
// TraceFlowPath is built on it as well.
constexpr int kStepsPerElement = 8;
constexpr int kHistoryLength = 10;
// A speed below this counts as no flow. The time step divides by the speed, so the test has to
// come first.
constexpr double kNoFlow = 1e-30;
// The part of a step by which a point is moved past a crossed side, so that it lies in the next
// element and not on the side itself.
constexpr double kInsideFraction = 0.001;
// A path longer than this many points is ended: a field that never lets it leave must not hang.
constexpr std::size_t kMostPathPoints = 200000;

// Takes an element number, not an index. Null stands for a number outside the table and for a
// record whose own number is 0.
const ContourElement* ElementAt(int element) {
    const ResultsModel& m = TheResultsModel();
    if (element < 1 || static_cast<std::size_t>(element) > m.elements.Count()) return nullptr;
    const ContourElement& e = m.elements[static_cast<std::size_t>(element) - 1];
    return e.number != 0 ? &e : nullptr;
}

int CornerCount(const ContourElement& e) {
    return e.nodes[3] > 0 ? 4 : 3;
}

const ContourNode* NodeAt(std::int32_t number) {
    const ResultsModel& m = TheResultsModel();
    if (number < 1 || static_cast<std::size_t>(number) > m.nodes.Count()) return nullptr;
    return &m.nodes[static_cast<std::size_t>(number) - 1];
}

// For a triangle only the first six values are written, so callers start from a zeroed array.
// False when a corner's node number lies outside the node table.
bool CornersOf(const ContourElement& e, float corners[8]) {
    const int n = CornerCount(e);
    for (int k = 0; k < n; ++k) {
        const ContourNode* node = NodeAt(e.nodes[k]);
        if (node == nullptr) return false;
        corners[2 * k] = node->x;
        corners[2 * k + 1] = node->y;
    }
    return true;
}

bool ContainsPoint(long index, float x, float y) {
    const ContourElement* e = ElementAt(static_cast<int>(index) + 1);
    float corners[8] = {};
    return e != nullptr && CornersOf(*e, corners) && PointInElement(x, y, corners, CornerCount(*e)) != 0;
}

// The first element, searched outward from index `from` (from, from - 1, from + 1, ...), that
// contains the point; -1 for none.
long SearchOutward(long from, float x, float y, long firstStep) {
    const long count = static_cast<long>(TheResultsModel().elements.Count());
    if (count == 0) return -1;
    // The clamp lets callers pass a rough starting place. With 8 elements and `from` 5 the order
    // is 5, 4, 6, 3, 7, 2, 1, 0: indices past either end are skipped, and the distance runs far
    // enough to reach the whole table.
    from = std::clamp(from, 0L, count - 1);
    for (long d = firstStep; d <= count; ++d) {
        for (const long i : {from - d, from + d}) {
            if (d == 0 && i != from) continue;
            if (i >= 0 && i < count && ContainsPoint(i, x, y)) return i;
            if (d == 0) break;
        }
    }
    return -1;
}

bool IsInfinite(const ContourElement& e) {
    return e.xInfinity != 0 || e.yInfinity != 0;
}

// Material 0 means none. A material without a conductivity function carries no flow, so no path
// starts in its elements.
bool MaterialActive(int element) {
    const ContourElement* e = ElementAt(element);
    const ResultsModel& m = TheResultsModel();
    return e != nullptr && e->material != 0 && e->material <= m.materials.Count() &&
           m.materials[e->material - 1u].conductivityFunction != 0;
}

// Everything one trace works with.
struct Trace {
    // The position is kept in double precision although the mesh is in single, so that many small
    // steps add up well. `element` 0 means the path has left the mesh; `stopped` marks a trace
    // that ended early and survives the turn upstream.
    double x = 0.0, y = 0.0;
    double previousX = 0.0, previousY = 0.0;
    int element = 0;
    bool upstream = false;
    double time = 0.0;
    bool stopped = false;
};

// One step from the current position: 1, or 0 when there is no flow to follow (after the message).
int StepThroughElement(Trace& t, FlowPathPoints& points) {
    const int a = t.element;
    const ContourElement* e = ElementAt(a);
    if (e == nullptr) return 0;
    float corners[8] = {};
    if (!CornersOf(*e, corners)) return 0;
    const int n = CornerCount(*e);
    double sizeX = 0.0, sizeY = 0.0;
    for (int k = 0; k + 1 < n; ++k) {
        sizeX = std::max(sizeX, std::fabs(static_cast<double>(corners[2 * k + 2]) - corners[2 * k]));
        sizeY = std::max(sizeY, std::fabs(static_cast<double>(corners[2 * k + 3]) - corners[2 * k + 1]));
    }
    double vx = 0.0, vy = 0.0;
    // A velocity that cannot be worked out is treated as no flow and ends in the message below.
    if (!ElementVelocityAt(a, t.x, t.y, vx, vy)) vx = vy = 0.0;
    if (t.upstream) {
        vx = -vx;
        vy = -vy;
    }
    // A flow along x or y has one component of exactly 0; only no flow at all stops the trace.
    const double speed = std::hypot(vx, vy);
    // Written as a negated comparison so that a speed that is not a number stops the trace too.
    if (!(speed >= kNoFlow)) {
        ShowStringMessage(ViewWindowOwner(), kFlowPathIncompleteMessage);
        return 0;
    }
    t.previousX = t.x;
    t.previousY = t.y;
    // The time needed to cross the element's diagonal, divided by 8. An element 4 by 3 has the
    // diagonal 5; at speed 2 that gives 2.5 / 8 = 0.3125, a step of length 0.625.
    const double dt = std::fabs(std::hypot(sizeX, sizeY) / speed) / kStepsPerElement;
    const double stepX = vx * dt, stepY = vy * dt;
    t.x += stepX;
    t.y += stepY;
    // The search starts at the current element (number a, index a - 1), the likeliest place for
    // the new point. A point in an element that is not contoured gives 0, just like one off the
    // mesh.
    t.element = FindUsableElementAt(t.x, t.y, a - 1);
    if (t.element != a) {
        const ResultsModel& m = TheResultsModel();
        bool crossed = false;
        double ix = 0.0, iy = 0.0;
        int sideA = 0, sideB = 0;
        // A step out of the mesh that only touches a side at its end node has not crossed that side: it
        // leaves through the corner, and the neighbour across the side is not the element beyond. Inside
        // the mesh the neighbour takes the step on, and the next point search puts it right.
        const bool outside = t.element == 0;
        int corner = 0;
        double cornerX = 0.0, cornerY = 0.0;
        // Each side runs from corner k to corner j, the last one back to corner 0. The step is cut
        // with the sides to find where it left the element and what lies beyond.
        for (int k = 0; k < n; ++k) {
            const int j = (k + 1) % n;
            double px = 0.0, py = 0.0;
            if (!IntersectSegments(corners[2 * k], corners[2 * k + 1], corners[2 * j], corners[2 * j + 1],
                                   t.previousX, t.previousY, t.x, t.y, px, py))
                continue;
            // The corner that the intersection falls on, or -1 when it lies within the side. It is
            // an index into `corners`, while `corner` below keeps the node number, with 0 for
            // none.
            const int touched = PointsCoincide(px, py, corners[2 * k], corners[2 * k + 1])   ? k
                                : PointsCoincide(px, py, corners[2 * j], corners[2 * j + 1]) ? j
                                                                                             : -1;
            if (touched >= 0 && outside) {
                // The farthest corner along the step is where it leaves (a step along a side touches two).
                const double cx = corners[2 * touched], cy = corners[2 * touched + 1];
                if (corner == 0 || std::hypot(cx - t.previousX, cy - t.previousY) >
                                       std::hypot(cornerX - t.previousX, cornerY - t.previousY)) {
                    corner = e->nodes[touched];
                    cornerX = cx;
                    cornerY = cy;
                }
                continue;
            }
            std::size_t row = 0;
            if (!ContourFindEdge(e->nodes[k], e->nodes[j], m.edges.Data(), m.edges.Count(), row)) continue;
            const ContourEdge& edge = m.edges[row];
            crossed = true;
            ix = px;
            iy = py;
            sideA = e->nodes[k];
            sideB = e->nodes[j];
            // An edge without a second element is on the rim of the mesh, so the path ends here.
            if (edge.element2 == 0) {
                t.element = 0;
                break;
            }
            // The edge knows the elements on both its sides; the one that is not the current
            // element takes over, whatever the point search said.
            if (edge.element1 == a) {
                t.element = edge.element2;
                break;
            }
            if (edge.element2 == a) {
                t.element = edge.element1;
                break;
            }
            // The edge names neither side as the current element, so the mesh just past the
            // crossing is probed instead. Nothing there, a material without flow, or an infinite
            // element that is not shown ends the path.
            const int beyond = FindUsableElementAt(px + kInsideFraction * stepX, py + kInsideFraction * stepY, a - 1);
            const ContourElement* b = ElementAt(beyond);
            if (b == nullptr || !MaterialActive(beyond) ||
                (IsInfinite(*b) && m.view[kShowInfiniteElements] == 0)) {
                t.element = 0;
                break;
            }
        }
        if (crossed) {
            if (t.element == 0) {
                // The last point is pulled back from beyond the mesh to the crossing, so the path
                // ends exactly on the side.
                t.x = ix;
                t.y = iy;
                const ContourNode* na = NodeAt(sideA);
                const ContourNode* nb = NodeAt(sideB);
                const auto flux = [&](std::int32_t number) {
                    return m.nodeResults[static_cast<std::size_t>(number) - 1].words[kBoundaryFluxWord];
                };
                // Leaving through a side whose two end nodes both have no boundary flux marks the
                // trace as stopped. The null tests must come first, since `flux` indexes the
                // results unchecked.
                if (na != nullptr && nb != nullptr && flux(sideA) == 0.0f && flux(sideB) == 0.0f) t.stopped = true;
            } else {
                // Only the crossing and a thousandth of the step are kept, so the path does not
                // skip over a thin neighbour. A crossing at x = 10 with stepX 0.5 puts the point
                // at 10.0005.
                t.x = ix + kInsideFraction * stepX;
                t.y = iy + kInsideFraction * stepY;
            }
        }
        // Without a crossed side the step ran through a corner: the point search's answer stands while an
        // element holds the new point; otherwise the path left the mesh there and ends on the corner.
        if (!crossed && corner != 0 && t.element == 0) {
            t.x = cornerX;
            t.y = cornerY;
            if (NodeAt(corner) != nullptr &&
                m.nodeResults[static_cast<std::size_t>(corner) - 1].words[kBoundaryFluxWord] == 0.0f)
                t.stopped = true;
        }
    }
    // The length is measured after the point may have been moved to a side or corner, so the time
    // fits the piece really covered. Upstream times are negative: sorting then puts the upstream
    // half, reversed, before the start at time 0.
    const double d = std::hypot(t.x - t.previousX, t.y - t.previousY);
    t.time += t.upstream ? -d / speed : d / speed;
    points.push_back({t.time, t.x, t.y, t.element});
    TheResultsModel().contourModified = true;
    return 1;
}

// Names the element a piece belongs to, for its visibility. Equal ends settle it; where one end is
// 0 the other wins, so 7 and 0 give 7. Two different elements are decided by the piece's midpoint.
int SegmentElement(const FlowPathPoint& p, const FlowPathPoint& q) {
    if (p.element == q.element) return p.element;
    if (p.element == 0 || q.element == 0) return std::max(p.element, q.element);
    const float mx = static_cast<float>((p.x + q.x) / 2.0), my = static_cast<float>((p.y + q.y) / 2.0);
    const long found = SearchOutward(p.element, mx, my, 0);
    // No element holds the midpoint (it lies on a side): the piece belongs to where it ends.
    return found >= 0 ? static_cast<int>(found) + 1 : q.element;
}

// A piece without a known element is shown. Hidden materials come before the infinite-element
// switch, so an infinite element of a hidden material stays hidden even with the switch on.
bool SegmentVisible(int element) {
    const ContourElement* e = ElementAt(element);
    if (e == nullptr) return true;
    const ResultsModel& m = TheResultsModel();
    if (e->material != 0 && e->material <= m.materials.Count() && m.materials[e->material - 1u].hidden != 0)
        return false;
    if (IsInfinite(*e)) return m.view[kShowInfiniteElements] != 0;
    return true;
}

// The settings file keeps only the start points: they follow the traces after every change.
void KeepFlowPathStarts() {
    ResultsModel& m = TheResultsModel();
    const std::vector<FlowPath>& paths = m.flowPathTraces;
    // Free records are copied too, marked inactive, so that both tables keep the same indices.
    m.flowPaths.SetCount(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        m.flowPaths[i] = {paths[i].startX, paths[i].startY, paths[i].number != 0 ? 1 : 0};
}

// Only free records at the end are removed. One in the middle stays, because a path's number is
// its index plus 1 and must not shift: numbers 1, 0, 3, 0 become 1, 0, 3.
void DropTrailingFreeRecords() {
    std::vector<FlowPath>& paths = TheResultsModel().flowPathTraces;
    while (!paths.empty() && paths.back().number == 0) paths.pop_back();
    KeepFlowPathStarts();
}

int FinishFlowPath(FlowPathPoints& points, double startX, double startY, int retrace) {
    if (points.size() < 2) return 0;
    // Downstream times 0, 2, 5 followed by upstream times -1, -3 become -3, -1, 0, 2, 5, one run
    // in the direction of flow. The stable sort keeps points of equal time in the order they were
    // traced.
    std::stable_sort(points.begin(), points.end(),
                     [](const FlowPathPoint& a, const FlowPathPoint& b) { return a.time < b.time; });
    ResultsModel& m = TheResultsModel();
    std::size_t record = 0;
    // A retrace writes over its own record. A new path takes the first free record, so with
    // numbers 1, 0, 3 it becomes path 2, and the list grows only when none is free.
    if (retrace >= 0) {
        record = static_cast<std::size_t>(retrace);
        if (record >= m.flowPathTraces.size()) m.flowPathTraces.resize(record + 1);
    } else {
        while (record < m.flowPathTraces.size() && m.flowPathTraces[record].number != 0) ++record;
        if (record == m.flowPathTraces.size()) m.flowPathTraces.emplace_back();
    }
    // The reference is taken after the list has grown, because growing can move the records.
    FlowPath& path = m.flowPathTraces[record];
    path.number = static_cast<std::int32_t>(record) + 1;
    path.startX = static_cast<float>(startX);
    path.startY = static_cast<float>(startY);
    path.segments.clear();
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const FlowPathPoint& p = points[k];
        const FlowPathPoint& q = points[k + 1];
        const int element = SegmentElement(p, q);
        path.segments.push_back({p.x, p.y, q.x, q.y, element, SegmentVisible(element) ? 1 : 0});
    }
    KeepFlowPathStarts();
    m.contourModified = true;
    return 1;
}

}  // namespace

// Interpolates the node velocities: the point is turned into local coordinates, whose shape
// functions weight the values at up to eight nodes. Weights of 0.25 at four corners with x
// velocities 1, 2, 3, 4 give 2.5. On 0 the two outputs are left as they were.
int ElementVelocityAt(int element, double x, double y, double& vx, double& vy) {
    const ContourElement* e = ElementAt(element);
    if (e == nullptr) return 0;
    float corners[8] = {};
    if (!CornersOf(*e, corners)) return 0;
    double cornersD[8] = {};
    for (int k = 0; k < 8; ++k) cornersD[k] = corners[k];
    double r = 0.0, s = 0.0;
    if (!LocalCoordinatesInElement(r, s, x, y, cornersD, CornerCount(*e))) return 0;
    double N[8] = {};
    ComputeShapeFunctions(N, r, s, e->nodes);
    const ResultsModel& m = TheResultsModel();
    double xs[8] = {}, ys[8] = {};
    for (int k = 0; k < 8; ++k) {
        const std::int32_t node = e->nodes[k];
        // A node that is absent or has no results leaves its velocity at 0 and so adds nothing to
        // the sum.
        if (node < 1 || static_cast<std::size_t>(node) > m.nodeResults.Count()) continue;
        xs[k] = m.nodeResults[static_cast<std::size_t>(node) - 1].words[kSignedXVelocityWord];
        ys[k] = m.nodeResults[static_cast<std::size_t>(node) - 1].words[kSignedYVelocityWord];
    }
    vx = DotProduct(N, xs, 8);
    vy = DotProduct(N, ys, 8);
    return 1;
}

// The first element holding the point decides; if that one is not contoured the answer is 0 and no
// other is tried. The index found is turned into a number by adding 1.
int FindUsableElementAt(double x, double y, long from) {
    const long found = SearchOutward(from, static_cast<float>(x), static_cast<float>(y), 0);
    if (found < 0) return 0;
    return IsElementContoured(found) ? static_cast<int>(found) + 1 : 0;
}

int TraceFlowPath(double x, double y, int retrace) {
    FlowPathPoints points;
    return TraceFlowPath(points, x, y, retrace);
}

int TraceFlowPath(FlowPathPoints& points, double x, double y, int retrace) {
    points.clear();
    const ResultsModel& m = TheResultsModel();
    // The middle of the table is only where the search begins; it still reaches every element.
    const int start = FindUsableElementAt(x, y, static_cast<long>(m.elements.Count() / 2));
    if (start == 0 || !MaterialActive(start)) return 0;
    points.push_back({0.0, x, y, start});
    Trace t;
    t.x = x;
    t.y = y;
    t.element = start;
    // The last ten elements visited, oldest first, filled with 0 at the start.
    std::array<int, kHistoryLength> history{};
    int repeats = 0;
    // Goes back to the start point for the upstream half. The points gathered so far stay, and so
    // does the stopped mark.
    const auto restartUpstream = [&] {
        t.x = x;
        t.y = y;
        t.element = start;
        t.upstream = true;
        t.time = 0.0;
    };
    while (true) {
        // The limit counts both halves together: if the downstream half reaches it, the trace
        // turns upstream and the next pass ends the loop at once.
        if (points.size() >= kMostPathPoints) {
            t.stopped = true;
            if (t.upstream) break;
            restartUpstream();
            history.fill(0);
            repeats = 0;
            continue;
        }
        // Without flow the whole trace is given up, including a downstream half already finished,
        // and no record is written.
        if (!StepThroughElement(t, points)) {
            points.clear();
            return 0;
        }
        int element = t.element;
        if (element == 0) {
            if (t.upstream) break;
            restartUpstream();
            // The turn counts as a visit to the start element, so 0 never gets into the history or
            // matches its empty places.
            element = start;
        }
        // Compares with the elements of ten and nine steps ago, which catches paths that circle or
        // hardly move. A path that stays in one element scores from its 10th step on and is ended
        // at the 21st, when the count reaches 12.
        if (element == history[0] || element == history[1]) ++repeats;
        std::rotate(history.begin(), history.begin() + 1, history.end());
        history.back() = element;
        if (repeats > kStepsPerElement + 3) {
            t.stopped = true;
            if (t.upstream) break;
            restartUpstream();
            history.fill(0);
            repeats = 0;
        }
    }
    // Shown only while the flow path tool is active, so retracing after other changes does not
    // raise it.
    if (t.stopped && ContourToolMode() == ContourTool::FlowPaths)
        ShowStringMessage(ViewWindowOwner(), kFlowPathIncompleteMessage);
    return FinishFlowPath(points, x, y, retrace);
}

// Distances are compared on the page, so nearness is what the user sees at the current zoom. Gives
// -1 when there are no records, 0 when no piece was found, and 1 with x and y moved onto the
// nearest piece. `path` is an index, not the path's number.
int FindNearestFlowPathSegment(double& x, double& y, int& path, int& segment) {
    const std::vector<FlowPath>& paths = TheResultsModel().flowPathTraces;
    if (paths.empty()) return -1;
    const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 0);
    NearestPiece nearest;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].number == 0) continue;
        for (std::size_t k = 0; k < paths[i].segments.size(); ++k) {
            const FlowPathSegment& s = paths[i].segments[k];
            nearest.Offer(p, WorldToPage(static_cast<float>(s.x1), static_cast<float>(s.y1), 0),
                          WorldToPage(static_cast<float>(s.x2), static_cast<float>(s.y2), 0), static_cast<int>(i),
                          static_cast<int>(k));
        }
    }
    if (!nearest.Found()) return 0;
    PageToWorld(static_cast<std::int32_t>(nearest.fx), static_cast<std::int32_t>(nearest.fy), x, y, 0);
    path = nearest.first;
    segment = nearest.second;
    return 1;
}

// Takes the index of the record, not its number. The record is freed in place, so the other paths
// keep their numbers.
int DeleteFlowPath(int path) {
    std::vector<FlowPath>& paths = TheResultsModel().flowPathTraces;
    if (path < 0 || static_cast<std::size_t>(path) >= paths.size() || paths[path].number == 0) return 0;
    paths[path] = FlowPath{};
    DropTrailingFreeRecords();
    TheResultsModel().contourModified = true;
    return 1;
}

int RemoveFlowPathsInRectangle(double x1, double y1, double x2, double y2) {
    std::vector<FlowPath>& paths = TheResultsModel().flowPathTraces;
    const float left = static_cast<float>(std::min(x1, x2)), right = static_cast<float>(std::max(x1, x2));
    const float bottom = static_cast<float>(std::min(y1, y2)), top = static_cast<float>(std::max(y1, y2));
    // Points and rectangle are both rounded to single precision, so a point that equals an edge
    // after rounding counts as inside. One segment end outside keeps the whole path.
    const auto inside = [&](double x, double y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        return fx >= left && fx <= right && fy >= bottom && fy <= top;
    };
    int removed = 0;
    for (FlowPath& path : paths) {
        if (path.number == 0) continue;
        const bool all = std::all_of(path.segments.begin(), path.segments.end(), [&](const FlowPathSegment& s) {
            return inside(s.x1, s.y1) && inside(s.x2, s.y2);
        });
        if (!all) continue;
        path = FlowPath{};
        ++removed;
    }
    if (removed > 0) {
        DropTrailingFreeRecords();
        TheResultsModel().contourModified = true;
    }
    return removed;
}

// Brings back only the start points; the segments stay empty until TraceAllFlowPaths runs.
// Inactive entries are left out and the rest numbered anew: active, inactive, active become paths
// 1 and 2.
void LoadFlowPathStarts() {
    ResultsModel& m = TheResultsModel();
    m.flowPathTraces.clear();
    for (std::size_t i = 0; i < m.flowPaths.Count(); ++i) {
        if (m.flowPaths[i].active == 0) continue;
        FlowPath path;
        path.number = static_cast<std::int32_t>(m.flowPathTraces.size()) + 1;
        path.startX = m.flowPaths[i].x;
        path.startY = m.flowPaths[i].y;
        m.flowPathTraces.push_back(std::move(path));
    }
}

// Traces each record without a look at its number, so it belongs after LoadFlowPathStarts, which
// leaves no free records.
void TraceAllFlowPaths() {
    std::vector<FlowPath>& paths = TheResultsModel().flowPathTraces;
    const long middle = static_cast<long>(TheResultsModel().elements.Count() / 2);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const double x = paths[i].startX, y = paths[i].startY;
        if (TraceFlowPath(x, y, static_cast<int>(i))) continue;
        // A path that cannot be traced now (its start in a hidden material, a step without flow) is still
        // the user's: its start is kept for the save and the next retrace. Only one off the mesh is dropped.
        if (SearchOutward(middle, static_cast<float>(x), static_cast<float>(y), 0) < 0)
            paths[i] = FlowPath{};
        else
            paths[i].segments.clear();
    }
    DropTrailingFreeRecords();
}

// All pieces are hidden first, so a path that cannot be traced any more keeps its record and its
// old segments but is not drawn. A successful trace replaces them with new ones.
void RetraceFlowPaths() {
    std::vector<FlowPath>& paths = TheResultsModel().flowPathTraces;
    for (FlowPath& path : paths) {
        if (path.number == 0) continue;
        for (FlowPathSegment& s : path.segments) s.visible = 0;
        TheResultsModel().contourModified = true;
    }
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (paths[i].number != 0) TraceFlowPath(paths[i].startX, paths[i].startY, static_cast<int>(i));
}

void DrawFlowPaths(pellora::DeviceContext& dc, const pellora::PageRect& clip, int scroll, bool monochrome) {
    const ResultsModel& m = TheResultsModel();
    if (m.view[kShowFlowPaths] == 0 || m.flowPathTraces.empty()) return;
    const int slot = monochrome ? kColourBlack : kColourDarkGreen;
    const pellora::Pen pen = dc.SelectPen(monochrome ? DrawingPens[kPenBlack] : DrawingPens[kPenDarkGreen]);
    const pellora::Brush brush = dc.SelectBrush(DrawingBrushes[slot]);
    // The sides of the clip rectangle are put in order first, as either may be the larger in page
    // coordinates.
    const int cl = std::min(clip.left, clip.right), cr = std::max(clip.left, clip.right);
    const int cb = std::min(clip.top, clip.bottom), ct = std::max(clip.top, clip.bottom);
    for (const FlowPath& path : m.flowPathTraces) {
        if (path.number == 0) continue;
        for (const FlowPathSegment& s : path.segments) {
            if (s.visible != 1) continue;
            const PagePoint a = WorldToPage(static_cast<float>(s.x1), static_cast<float>(s.y1), scroll);
            const PagePoint b = WorldToPage(static_cast<float>(s.x2), static_cast<float>(s.y2), scroll);
            // Pieces wholly outside the clip are skipped, with one unit to spare on each side for
            // the width of the pen.
            if (std::max(a.x, b.x) + 1 < cl || std::min(a.x, b.x) - 1 > cr || std::max(a.y, b.y) + 1 < cb ||
                std::min(a.y, b.y) - 1 > ct)
                continue;
            dc.MoveTo(a.x, a.y);
            dc.LineTo(b.x, b.y);
        }
    }
    // The previous pen and brush are put back, so the caller's context is as it was.
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
}

// Writes the visible pieces in model coordinates, without the page mapping or clipping of the
// screen. Does nothing without an output or with the flow paths switched off.
void WriteFlowPathsDxf(DxfOutput* out) {
    const ResultsModel& m = TheResultsModel();
    if (out == nullptr || m.view[kShowFlowPaths] == 0) return;
    const int colour = DxfColourOfRgb(DrawingColourTable[kColourDarkGreen]);
    for (const FlowPath& path : m.flowPathTraces) {
        if (path.number == 0) continue;
        for (const FlowPathSegment& s : path.segments)
            if (s.visible == 1) WriteDxfLine(out, colour, s.x1, s.y1, s.x2, s.y2);
    }
}
