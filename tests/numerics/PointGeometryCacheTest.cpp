/*
 * Checks that point geometry kept for an element is handed back only while its inputs are
 * unchanged. A sample element is built, its geometry and weight are computed at each integration
 * point, kept, and taken back for an exact comparison. The kept entries outlive the calls, so the
 * later checks rely on the points stored by the first loop.
 */
#include "numerics/assembly/PointGeometryCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A skewed four-node quadrilateral with its four-point rule.
ElementIntegration Quadrilateral(long index) {
    ElementIntegration e;
    e.index = index;
    e.element = KernelElement{{1, 2, 3, 4, 0, 0, 0, 0}, 4, 0, 0};
    const double corners[4][2] = {{0.0, 0.0}, {2.0, 0.1}, {2.2, 1.5}, {-0.1, 1.2}};
    for (int k = 0; k < 4; ++k) {
        e.X[k][0] = corners[k][0];
        e.X[k][1] = corners[k][1];
    }
    e.thickness = 1.0;
    e.count = 4;
    FillGaussPoints(e.rule, e.count);
    return e;
}

struct Computed {
    PointGeometry g{};
    double w = 0.0;
};

Computed Compute(const ElementIntegration& e, int i) {
    Computed c;
    const GaussPoint& p = e.rule[i];
    EXPECT_EQ(ComputeElementPointGeometry(c.g, e.X, e.element, p.r, p.s), 1);
    // The weight depends on thickness and, in the axisymmetric view, on the radius x too, so a
    // change of either makes a kept weight wrong.
    c.w = c.g.detJ * p.wr * p.ws * (e.axisymmetric ? c.g.x * e.thickness : e.thickness);
    return c;
}

// No tolerance: the arrays must match byte for byte, where even 0.0 and -0.0 differ.
void ExpectSame(const PointGeometry& a, double wa, const PointGeometry& b, double wb) {
    EXPECT_EQ(std::memcmp(a.N, b.N, sizeof a.N), 0);
    EXPECT_EQ(std::memcmp(a.B, b.B, sizeof a.B), 0);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.detJ, b.detJ);
    EXPECT_EQ(wa, wb);
}

}  // namespace

// A kept point comes back as it was computed, to the bit; one whose inputs differ in anything the
// geometry follows from is not taken, nor is the point of another element that shares its slot.
TEST(PointGeometryCacheTest, AKeptPointIsTakenOnlyForTheSameInputs) {
    const ElementIntegration e = Quadrilateral(7);
    for (int i = 0; i < e.count; ++i) {
        const Computed c = Compute(e, i);
        KeepPointGeometry(e, i, c.g, c.w);
        PointGeometry g{};
        double w = 0.0;
        ASSERT_TRUE(TakeKeptPointGeometry(e, i, g, w)) << i;
        ExpectSame(g, w, c.g, c.w);
    }

    struct Change {
        const char* what;
        void (*apply)(ElementIntegration&);
    } const changes[] = {
        {"a corner moved by its last bit",
         [](ElementIntegration& e) { e.X[2][0] = std::nextafter(e.X[2][0], 9.0); }},
        {"the thickness", [](ElementIntegration& e) { e.thickness = 0.5; }},
        {"the axisymmetric view", [](ElementIntegration& e) { e.axisymmetric = true; }},
        {"an infinite direction", [](ElementIntegration& e) { e.element.xInfinity = 1; }},
        {"a node of another number", [](ElementIntegration& e) { e.element.nodes[3] = 9; }},
        {"another rule", [](ElementIntegration& e) { FillGaussPoints(e.rule, 9); }},
        {"the element sharing its slot", [](ElementIntegration& e) { e.index += 4096; }},
    };
    for (const Change& change : changes) {
        // Each change starts from a new copy, so a refusal can be traced to that one input. Point
        // 0 was kept above, so the refusal is not for want of an entry. In the last row index 7
        // becomes 4103 with all else equal, leaving only the index to tell the elements apart.
        ElementIntegration other = e;
        change.apply(other);
        PointGeometry g{};
        double w = 0.0;
        EXPECT_FALSE(TakeKeptPointGeometry(other, 0, g, w)) << change.what;
    }
    PointGeometry g{};
    double w = 0.0;
    // The first index past the largest rule is refused.
    EXPECT_FALSE(TakeKeptPointGeometry(e, kMaxGaussPoints, g, w));
    EXPECT_FALSE(TakeKeptPointGeometry(Quadrilateral(8), 0, g, w));  // never kept
}
