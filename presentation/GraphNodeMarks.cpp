/*
 * Keeps the graph selection flag of the contour nodes and the marks drawn for it in step.
 * SelectGraphNode and ClearGraphNodeMarks change the flag and then call the installed drawer;
 * picking by rectangle or line goes through SelectGraphNode too. Node arguments are 0-based
 * indexes, while the graph's items hold numbers one higher.
 */
#include "presentation/GraphNodeMarks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "presentation/GraphSeries.h"
#include "results/ResultsModel.h"

namespace {

std::function<void(int)>& MarkDrawer() {
    static std::function<void(int)> drawer;
    return drawer;
}

bool Occupied(const ContourNode& node) {
    return node.number > 0;
}

}  // namespace

void InstallGraphNodeMarkDrawer(std::function<void(int node)> drawer) {
    MarkDrawer() = std::move(drawer);
}

// Does nothing for an index out of range, an unoccupied node or while no drawer is installed, so
// the flags can change without a view.
void DrawGraphNodeMark(int node) {
    const ResultsModel& m = TheResultsModel();
    if (node < 0 || static_cast<std::size_t>(node) >= m.nodes.Count() || !Occupied(m.nodes[node])) return;
    if (MarkDrawer()) MarkDrawer()(node);
}

void ClearGraphNodeMarks() {
    ResultsModel& m = TheResultsModel();
    for (std::size_t k = 0; k < m.nodes.Count(); ++k) {
        if (!m.nodes[k].graphSelected) continue;
        // Cleared before the drawing call, so a drawer that looks at the flag finds the new state.
        m.nodes[k].graphSelected = 0;
        DrawGraphNodeMark(static_cast<int>(k));
    }
}

bool SelectGraphNode(int node) {
    ResultsModel& m = TheResultsModel();
    if (node < 0 || static_cast<std::size_t>(node) >= m.nodes.Count() || !Occupied(m.nodes[node])) return false;
    // An already selected node is refused, which avoids a second drawing call and lets the callers
    // count only new selections.
    if (m.nodes[node].graphSelected) return false;
    m.nodes[node].graphSelected = 1;
    DrawGraphNodeMark(node);
    return true;
}

void RedrawGraphNodeMarks() {
    ClearGraphNodeMarks();
    if (IsCoverLayerCode(TheGraphData().yCode)) return;  // the items are layers
    // Duplicate items and numbers without an occupied node are refused by SelectGraphNode.
    for (int number : TheGraphData().items) SelectGraphNode(number - 1);
}

int& GraphNodeFilter() {
    static int filter = 0;
    return filter;
}

// With filter 0 the view settings decide. Otherwise code 0 is a mesh node, a negative code cover
// detail, and a positive one a cover node. Code 99 passes with either the surface or the cover
// flag, code 3 only with the cover flag.
bool NodePassesGraphFilter(int coverCode) {
    const ResultsModel& m = TheResultsModel();
    const int filter = GraphNodeFilter();
    if (filter == 0) return m.view[kShowNodes] && (coverCode >= 0 || m.view[kShowCoverDetail]);
    if (coverCode == 0) return (filter & kFilterMeshNodes) != 0;
    if (coverCode < 0) return (filter & kFilterCoverDetail) != 0;
    if (coverCode == 99 && (filter & kFilterSurfaceNodes)) return true;
    return (filter & kFilterCoverNodes) != 0;
}

// Compares squared page distances, so the stored page positions must belong to the same mapping.
// With a radius of 10 the limit starts at 100: an offset of (6, 7) gives 85 and is found, (6, 8)
// gives 100 and is not. On a tie the lower index stays.
int FindNearestContourNode(const PageMapping& mapping, double x, double y) {
    const ResultsModel& m = TheResultsModel();
    if (m.nodes.Count() == 0) return -1;
    const PagePoint p = WorldToPage(mapping, static_cast<float>(x), static_cast<float>(y), 1);
    const double radius = mapping.pickRadius;
    double best = radius * radius;
    int found = -1;
    for (std::size_t k = 0; k < m.nodes.Count(); ++k) {
        const ContourNode& node = m.nodes[k];
        if (!Occupied(node) || !NodePassesGraphFilter(node.coverCode)) continue;
        const double dx = static_cast<double>(node.pageX) - p.x, dy = static_cast<double>(node.pageY) - p.y;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            found = static_cast<int>(k);
        }
    }
    return found;
}

// The corners may come in any order and the borders count as inside. Earlier selections stay and
// are not counted.
int SelectGraphNodesInRectangle(PagePoint a, PagePoint b) {
    ResultsModel& m = TheResultsModel();
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    int selected = 0;
    for (std::size_t k = 0; k < m.nodes.Count(); ++k) {
        const ContourNode& node = m.nodes[k];
        if (!Occupied(node) || node.graphSelected || !NodePassesGraphFilter(node.coverCode)) continue;
        if (node.pageX < left || node.pageX > right || node.pageY < bottom || node.pageY > top) continue;
        if (SelectGraphNode(static_cast<int>(k))) ++selected;
    }
    return selected;
}

int MarkNodesNearLine(const PageMapping& mapping, float ax, float ay, float bx, float by) {
    ResultsModel& m = TheResultsModel();
    const double tx = mapping.toleranceX, ty = mapping.toleranceY;
    const double left = std::min(ax, bx) - tx, right = std::max(ax, bx) + tx;
    const double bottom = std::min(ay, by) - ty, top = std::max(ay, by) + ty;
    const bool vertical = ax == bx;
    const double slope = vertical ? 0.0 : (static_cast<double>(by) - ay) / (static_cast<double>(bx) - ax);
    int count = 0;
    for (std::size_t k = 0; k < m.nodes.Count(); ++k) {
        ContourNode& node = m.nodes[k];
        node.onPage = 0;
        if (!Occupied(node)) continue;
        if (node.x < left || node.x > right || node.y < bottom || node.y > top) continue;
        const double lineY = ay + slope * (static_cast<double>(node.x) - ax);
        if (vertical || std::fabs(node.y - lineY) <= ty) {
            node.onPage = 1;
            ++count;
        }
    }
    return count;
}

// Relies on the onPage marks just set. Unlike the rectangle selection it does not apply the node
// filter.
int SelectNodesNearLine(const PageMapping& mapping, float ax, float ay, float bx, float by) {
    MarkNodesNearLine(mapping, ax, ay, bx, by);
    ResultsModel& m = TheResultsModel();
    int selected = 0;
    for (std::size_t k = 0; k < m.nodes.Count(); ++k)
        if (m.nodes[k].onPage && SelectGraphNode(static_cast<int>(k))) ++selected;
    return selected;
}
