/*
 * Checks ComputeShapeFunctions on quadrilaterals, triangles and lines with every combination of
 * mid-side nodes. AllElements builds the node lists with matching natural coordinates, and IsNode
 * states independently which of the eight slots count. Two tests run through all those cases for
 * the general properties: one at the own node and zero at the others, and sums that give back one
 * and the evaluated point. The last test compares single values with hand-written formulas.
 */
#include "shapes/ShapeFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A node list with its natural node positions, for every combination of mid-side nodes.
struct ElementCase {
    std::string name;
    // A zero marks an absent node. Slot 4 empty with slot 3 filled makes a triangle, and both
    // empty make a line.
    int nodes[8];
    double r[8];
    double s[8];
};

constexpr double kQuadR[8] = {1, -1, -1, 1, 0, -1, 0, 1};
constexpr double kQuadS[8] = {1, 1, -1, -1, 1, 0, -1, 0};
constexpr double kTriR[8] = {0, 1, 0, 0, 0.5, 0.5, 0, 0};
constexpr double kTriS[8] = {0, 0, 1, 0, 0, 0.5, 0.5, 0};

std::vector<ElementCase> AllElements() {
    std::vector<ElementCase> cases;
    for (int mask = 0; mask < 16; ++mask) {
        ElementCase c{"quad mid-sides " + std::to_string(mask), {11, 12, 13, 14, 0, 0, 0, 0}, {}, {}};
        // Bit m fills slot 5 + m: mask 5 puts nodes 21 and 23 in slots 5 and 7 and leaves slots 6
        // and 8 empty.
        for (int m = 0; m < 4; ++m)
            if (mask & (1 << m)) c.nodes[4 + m] = 21 + m;
        for (int k = 0; k < 8; ++k) c.r[k] = kQuadR[k], c.s[k] = kQuadS[k];
        cases.push_back(c);
    }
    for (int mask = 0; mask < 8; ++mask) {
        // Slot 8 holds a number in half the cases: a triangle ignores it.
        ElementCase c{"triangle mid-sides " + std::to_string(mask), {11, 12, 13, 0, 0, 0, 0, mask & 1 ? 99 : 0},
                      {}, {}};
        for (int m = 0; m < 3; ++m)
            if (mask & (1 << m)) c.nodes[4 + m] = 21 + m;
        for (int k = 0; k < 8; ++k) c.r[k] = kTriR[k], c.s[k] = kTriS[k];
        cases.push_back(c);
    }
    for (int mid = 0; mid < 2; ++mid) {
        // The 99 in slot 6 does not belong to a line and must have no influence.
        ElementCase c{"line mid-side " + std::to_string(mid), {11, 12, 0, 0, mid ? 21 : 0, 99, 0, 0}, {}, {}};
        c.r[0] = 1, c.r[1] = -1, c.r[4] = 0;
        cases.push_back(c);
    }
    return cases;
}

bool IsNode(const ElementCase& c, int k) {
    bool triangle = c.nodes[3] == 0 && c.nodes[2] > 0;
    bool line = c.nodes[3] == 0 && c.nodes[2] == 0;
    if (triangle && k == 7) return false;
    if (line && (k == 2 || k == 3 || k > 4)) return false;
    return c.nodes[k] > 0;
}

// The points with a negative coordinate lie outside the reference triangle, but the sums hold
// there too because they are polynomial identities.
const double kInteriorPoints[][2] = {{0.3, -0.7}, {-0.45, 0.2}, {0.1, 0.15}, {0.6, 0.25}, {0.0, 0.0}};

}  // namespace

TEST(ShapeFunctions, OneAtTheirOwnNodeAndZeroAtEveryOther) {
    for (const ElementCase& c : AllElements()) {
        SCOPED_TRACE(c.name);
        for (int j = 0; j < 8; ++j) {
            if (!IsNode(c, j)) continue;
            double N[8];
            ComputeShapeFunctions(N, c.r[j], c.s[j], c.nodes);
            for (int k = 0; k < 8; ++k) EXPECT_NEAR(N[k], IsNode(c, k) && k == j ? 1.0 : 0.0, 1e-15) << j << " " << k;
        }
    }
}

TEST(ShapeFunctions, SumToOneAndReproduceTheNaturalCoordinates) {
    for (const ElementCase& c : AllElements()) {
        SCOPED_TRACE(c.name);
        for (const auto& p : kInteriorPoints) {
            double N[8];
            ComputeShapeFunctions(N, p[0], p[1], c.nodes);
            double sum = 0, r = 0, s = 0;
            for (int k = 0; k < 8; ++k) {
                if (!IsNode(c, k)) {
                    EXPECT_EQ(N[k], 0.0) << "absent slot " << k + 1;
                }
                sum += N[k];
                r += N[k] * c.r[k];
                s += N[k] * c.s[k];
            }
            EXPECT_NEAR(sum, 1.0, 1e-15);
            EXPECT_NEAR(r, p[0], 1e-15);
            if (c.nodes[2] > 0) {
                EXPECT_NEAR(s, p[1], 1e-15);  // a line uses only r
            }
        }
    }
}

TEST(ShapeFunctions, KnownValues) {
    double N[8];
    const int eightNodes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ComputeShapeFunctions(N, 0.0, 0.0, eightNodes);
    // A corner starts at 1/4 and loses half of each adjacent mid-side function: 1/4 - 2 x 1/2 x
    // 1/2 = -1/4. The eight values still add up to 1.
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(N[k], -0.25);
    for (int k = 4; k < 8; ++k) EXPECT_DOUBLE_EQ(N[k], 0.5);

    // Only the mid-side of side 2-3: corners 2 and 3 each give up half of it.
    const int sixOnly[8] = {1, 2, 3, 4, 0, 6, 0, 0};
    // At this point the mid-side value is 0.5 x 0.7 x 0.64 = 0.224, so corner 2 drops from 0.07 to
    // -0.042 and corner 3 from 0.28 to 0.168.
    const double r = 0.3, s = -0.6;
    ComputeShapeFunctions(N, r, s, sixOnly);
    EXPECT_DOUBLE_EQ(N[0], 0.25 * (1 + r) * (1 + s));
    EXPECT_DOUBLE_EQ(N[1], 0.25 * (1 - r) * (1 + s) - 0.25 * (1 - r) * (1 - s * s));
    EXPECT_DOUBLE_EQ(N[2], 0.25 * (1 - r) * (1 - s) - 0.25 * (1 - r) * (1 - s * s));
    EXPECT_DOUBLE_EQ(N[3], 0.25 * (1 + r) * (1 - s));
    EXPECT_DOUBLE_EQ(N[5], 0.5 * (1 - r) * (1 - s * s));

    const int line[8] = {1, 2, 0, 0, 5, 0, 0, 0};
    ComputeShapeFunctions(N, 0.0, 0.7, line);
    EXPECT_EQ(N[0], 0.0);
    EXPECT_EQ(N[1], 0.0);
    EXPECT_EQ(N[4], 1.0);
}
