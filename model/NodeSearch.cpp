/*
 * Looks up nodes by position, either within the page's tolerances or by exact single-precision
 * coordinates, and adds a node when the exact search finds none. The tolerances are one shared
 * value that SetCoincidenceTolerances fills and FindCoincidentNode reads; FindOrAddNode does not
 * use them.
 */
#include "model/NodeSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/MessageBox.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/TableMemory.h"

CoincidenceTolerances& PageCoincidenceTolerances() {
    static CoincidenceTolerances tolerances{};
    return tolerances;
}

void SetCoincidenceTolerances(double xMinimum, double xMaximum, double yMinimum, double yMaximum) {
    CoincidenceTolerances& t = PageCoincidenceTolerances();
    // Each tolerance follows from the coordinate farthest from zero: an x range of -200 to 50 uses
    // 200.
    t.x = static_cast<float>(CoincidenceTolerance(std::max(std::fabs(xMinimum), std::fabs(xMaximum))));
    t.y = static_cast<float>(CoincidenceTolerance(std::max(std::fabs(yMinimum), std::fabs(yMaximum))));
}

long FindCoincidentNode(long first, long end, double x, double y) {
    const NodeTable& nodes = Model().nodes;
    const CoincidenceTolerances& t = PageCoincidenceTolerances();
    // The range is cut to the table, so a negative start or an end past the count is allowed.
    first = std::max(first, 0L);
    end = std::min(end, static_cast<long>(nodes.Count()));
    for (long i = first; i < end; ++i) {
        const DefineNode& node = nodes[i];
        if (node.number == 0) continue;
        if (std::fabs(node.x - x) <= t.x && std::fabs(node.y - y) <= t.y) return i;
    }
    return -1;
}

long FindOrAddNode(double x, double y) {
    DefineModelStore& m = Model();
    NodeTable& nodes = m.nodes;
    // Nodes are stored with these rounded values, so the search must compare the same ones to find
    // a node added earlier.
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const std::size_t count = nodes.Count();
    for (std::size_t i = 0; i < count; ++i)
        if (nodes[i].number > 0 && nodes[i].x == fx && nodes[i].y == fy) return static_cast<long>(i);

    std::size_t index = count;
    for (std::size_t i = 0; i < count; ++i)
        if (nodes[i].number == 0) {
            index = i;
            break;
        }
    if (index == count) {
        if (!ReserveRecords(nodes, count + 1)) {
            ShowStringMessage(0, kStringNotEnoughMemory);
            return -1;
        }
        nodes.SetCount(count + 1);
    }
    DefineNode& node = nodes[index];
    // A reused slot is cleared first, so nothing of its former node carries over.
    node = DefineNode{};
    node.number = static_cast<std::int32_t>(index + 1);
    node.x = fx;
    node.y = fy;  // its cached view position follows with the next drawing of the model
    SetModelModified();
    return static_cast<long>(index);
}
