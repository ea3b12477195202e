#pragma once
// Builders of regions for the region mesh tests, and an independent check of a mesh in the model's
// tables: the geometry of its elements, the spacing of its nodes, and an edge table that lists every
// side of every element once with exactly the elements on it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mesh/RegionMesh.h"
#include "model/ModelVerify.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "model/VerifyProgress.h"

namespace pellora::test {

struct Corner {
    float x, y;
};

// Appends the corner nodes of a region and points `settings` at them.
inline void AddRegionCorners(RegionMeshSettings& settings, const std::vector<Corner>& corners) {
    settings.cornerCount = static_cast<int>(corners.size());
    int i = 0;
    for (const Corner& c : corners) {
        NodeTable& nodes = Model().nodes;
        const std::size_t n = nodes.Count();
        nodes.SetCount(n + 1);
        nodes[n] = DefineNode{};
        nodes[n].number = static_cast<std::int32_t>(n + 1);
        nodes[n].x = c.x;
        nodes[n].y = c.y;
        settings.cornerNodes[i++] = nodes[n].number;
    }
    for (; i < 4; ++i) settings.cornerNodes[i] = 0;
}

inline int CornerCount(const DefineElement& e) {
    return e.nodes[3] != 0 ? 4 : 3;
}

inline double ElementArea(const DefineElement& e) {
    const NodeTable& nodes = Model().nodes;
    const int n = CornerCount(e);
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const DefineNode& a = nodes[e.nodes[i] - 1];
        const DefineNode& b = nodes[e.nodes[(i + 1) % n] - 1];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area / 2;
}

// The faults of the mesh in the tables, each as one line; empty when the mesh is sound: every element
// counter-clockwise with positive area and distinct corners that are used nodes, mid-side nodes at the
// middle of their sides and shared by the two elements of a side, no two used nodes within the
// coincidence tolerances, and one edge row per side with its one or two elements (a third is a fault).
inline std::vector<std::string> MeshFaults() {
    std::vector<std::string> faults;
    char line[200];
    const DefineModelStore& m = Model();
    const CoincidenceTolerances& t = PageCoincidenceTolerances();
    struct SideUse {
        std::vector<std::int32_t> elements;
        std::int32_t midNode = -1;
    };
    std::map<std::pair<std::int32_t, std::int32_t>, SideUse> sides;
    auto used = [&](std::int32_t n) {
        return n >= 1 && static_cast<std::size_t>(n) <= m.nodes.Count() && m.nodes[n - 1].number == n;
    };
    for (std::size_t i = 0; i < m.elements.Count(); ++i) {
        const DefineElement& e = m.elements[i];
        if (e.number == 0) continue;
        const int n = CornerCount(e);
        bool nodesOk = true;
        for (int k = 0; k < n; ++k) nodesOk = nodesOk && used(e.nodes[k]);
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) nodesOk = nodesOk && e.nodes[a] != e.nodes[b];
        if (!nodesOk) {
            std::snprintf(line, sizeof line, "element %d: corners not distinct used nodes", e.number);
            faults.push_back(line);
            continue;
        }
        if (!(ElementArea(e) > 0)) {
            std::snprintf(line, sizeof line, "element %d: area %g", e.number, ElementArea(e));
            faults.push_back(line);
        }
        for (int s = 0; s < n; ++s) {
            const std::int32_t a = e.nodes[s], b = e.nodes[(s + 1) % n];
            SideUse& use = sides[{std::min(a, b), std::max(a, b)}];
            use.elements.push_back(e.number);
            const std::int32_t mid = e.nodes[4 + s];
            if (use.midNode >= 0 && use.midNode != mid) {
                std::snprintf(line, sizeof line, "side %d-%d: mid-side nodes %d and %d", a, b, use.midNode,
                              mid);
                faults.push_back(line);
            }
            use.midNode = mid;
            if (mid != 0) {
                const DefineNode &na = m.nodes[a - 1], &nb = m.nodes[b - 1];
                const bool atMiddle = used(mid) && std::fabs(m.nodes[mid - 1].x - (na.x + nb.x) / 2) <= t.x &&
                                      std::fabs(m.nodes[mid - 1].y - (na.y + nb.y) / 2) <= t.y;
                if (!atMiddle) {
                    std::snprintf(line, sizeof line, "element %d: mid-side node %d off side %d", e.number,
                                  mid, s + 1);
                    faults.push_back(line);
                }
            }
        }
    }
    std::vector<std::pair<float, std::int32_t>> byX;
    for (const DefineNode& node : m.nodes)
        if (node.number != 0) byX.push_back({node.x, node.number});
    std::sort(byX.begin(), byX.end());
    for (std::size_t i = 0; i < byX.size(); ++i)
        for (std::size_t j = i + 1; j < byX.size() && byX[j].first - byX[i].first <= t.x; ++j)
            if (std::fabs(m.nodes[byX[i].second - 1].y - m.nodes[byX[j].second - 1].y) <= t.y) {
                std::snprintf(line, sizeof line, "nodes %d and %d coincide", byX[i].second, byX[j].second);
                faults.push_back(line);
            }
    std::map<std::pair<std::int32_t, std::int32_t>, int> rows;
    for (const DefineEdge& row : m.edges) {
        ++rows[{row.node1, row.node2}];
        auto it = sides.find({row.node1, row.node2});
        std::vector<std::int32_t> owners =
            it != sides.end() ? it->second.elements : std::vector<std::int32_t>{};
        std::sort(owners.begin(), owners.end());
        const bool rowOk = row.node1 < row.node2 && !owners.empty() && owners.size() <= 2 &&
                           row.element1 == owners[0] && row.element2 == (owners.size() == 2 ? owners[1] : 0);
        if (!rowOk) {
            std::snprintf(line, sizeof line, "row %d-%d (%d, %d) does not match its side's %zu elements",
                          row.node1, row.node2, row.element1, row.element2, owners.size());
            faults.push_back(line);
        }
    }
    for (const auto& [pair, use] : sides)
        if (rows[pair] != 1 || use.elements.size() > 2) {
            std::snprintf(line, sizeof line, "side %d-%d: %d rows, %zu elements", pair.first, pair.second,
                          rows[pair], use.elements.size());
            faults.push_back(line);
        }
    return faults;
}

// The error lines of the model's own verification of the tables; empty when it finds none.
inline std::vector<std::string> VerifyErrors() {
    struct ErrorLines : VerifyListener {
        void AppendLine(const std::string& line) override {
            if (line.find("ERROR") != std::string::npos) lines.push_back(line);
        }
        std::vector<std::string> lines;
    } dialog;
    VerifyStopRequested() = 0;
    if (VerifyModel(&dialog) != 1) dialog.lines.push_back("the verification stopped");
    if (VerifyErrorCount() != 0 && dialog.lines.empty())
        dialog.lines.push_back(std::to_string(VerifyErrorCount()) + " errors without a line");
    return dialog.lines;
}

inline std::size_t CountElements(int corners) {
    std::size_t n = 0;
    for (const DefineElement& e : Model().elements)
        if (e.number != 0 && CornerCount(e) == corners) ++n;
    return n;
}

}  // namespace pellora::test
