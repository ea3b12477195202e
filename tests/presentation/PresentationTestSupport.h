#pragma once
// Small results models built in memory for the contour tests (nodes with their contour values,
// elements and materials), and measures of the computed geometry: polygon areas and the length of a
// level counted once per distinct piece.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <tuple>
#include <vector>

#include "results/ResultsModel.h"
#include "results/ResultsTestSupport.h"

namespace pellora::test {

class ContourModelTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        ResultsModel& m = TheResultsModel();
        ASSERT_TRUE(AllocGlobalArray(m.materials, 1));
        m.materials[0] = ContourMaterial{1.0f, 0.0f, 0, 1, 1, 1, pellora::PaletteRgb(255, 255, 128)};
    }

    // Adds node n (the next number) at (x, y) holding `value` as its contour value and total head.
    int AddNode(float x, float y, float value) {
        ResultsModel& m = TheResultsModel();
        const std::size_t n = m.nodes.Count() + 1;
        EXPECT_TRUE(ReallocGlobalArray(m.nodes, static_cast<long>(n)));
        EXPECT_TRUE(ReallocGlobalArray(m.nodeResults, static_cast<long>(n)));
        ContourNode& node = m.nodes[n - 1];
        node.number = static_cast<std::int32_t>(n);
        node.x = x;
        node.y = y;
        node.contourValue = node.totalHead = value;
        return static_cast<int>(n);
    }
    // Adds an element of `nodes` (corners counter-clockwise, then mid-side nodes) of `material`.
    int AddElement(std::initializer_list<int> nodes, int material = 1) {
        ResultsModel& m = TheResultsModel();
        const std::size_t e = m.elements.Count() + 1;
        EXPECT_TRUE(ReallocGlobalArray(m.elements, static_cast<long>(e)));
        ContourElement& element = m.elements[e - 1];
        element.number = static_cast<std::int32_t>(e);
        int slot = 0;
        for (int n : nodes) element.nodes[slot++] = n;
        element.material = static_cast<std::uint8_t>(material);
        element.pointCount = 4;
        return static_cast<int>(e);
    }
    // The square 0 <= x, y <= 1 as element 1 of nodes 1 to 4 (counter-clockwise from the upper right),
    // its top corners holding `top` and its bottom corners `bottom`.
    int UnitSquare(float top, float bottom, int material = 1) {
        AddNode(1, 1, top);
        AddNode(0, 1, top);
        AddNode(0, 0, bottom);
        AddNode(1, 0, bottom);
        return AddElement({1, 2, 3, 4}, material);
    }
    ContourMaterial& AddMaterial() {
        ResultsModel& m = TheResultsModel();
        const std::size_t k = m.materials.Count() + 1;
        EXPECT_TRUE(ReallocGlobalArray(m.materials, static_cast<long>(k)));
        m.materials[k - 1] = m.materials[0];
        m.materials[k - 1].number = static_cast<std::uint8_t>(k);
        return m.materials[k - 1];
    }
};

// The steady linear field solved by Pellora2 and opened, with its messages cleared.
class SolvedLinearFieldTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        const std::string path = LinearFieldProblem(folder, false);
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(OpenProblem(path), 1) << ::testing::PrintToString(Shown());
        Sink().Clear();
    }
};

inline double PolygonArea(const ShadingPolygon& p) {
    double twice = 0.0;
    for (int k = 0; k < p.count; ++k) {
        const int j = (k + 1) % p.count;
        twice += static_cast<double>(p.x[k]) * p.y[j] - static_cast<double>(p.x[j]) * p.y[k];
    }
    return std::fabs(twice) / 2.0;
}

inline double IntervalArea(const std::vector<ShadingPolygon>& interval) {
    double area = 0.0;
    for (const ShadingPolygon& p : interval) area += PolygonArea(p);
    return area;
}

// The length of a level with every piece counted once, however many triangles gave it (a level along
// the side shared by two elements comes from both), and how many pieces were given twice.
inline double DistinctLength(const pellora::RecordTable<ContourSegment>& level, int* repeated = nullptr) {
    std::set<std::tuple<long, long, long, long>> seen;
    double length = 0.0;
    int twice = 0;
    auto key = [](float v) { return std::lround(v * 1e4); };
    for (const ContourSegment& s : level) {
        auto a = std::make_pair(key(s.x1), key(s.y1)), b = std::make_pair(key(s.x2), key(s.y2));
        if (b < a) std::swap(a, b);
        if (!seen.insert({a.first, a.second, b.first, b.second}).second) {
            ++twice;
            continue;
        }
        length += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    }
    if (repeated != nullptr) *repeated = twice;
    return length;
}

}  // namespace pellora::test
