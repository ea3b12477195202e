/*
 * Checks how values at an element's integration points are carried out to its eight node slots.
 * Small meshes are built through the fixture, point values are fed to the extrapolation functions,
 * and the slots are compared with hand-derived weights or with a field that the rule can
 * represent. The first test looks at the point tables alone. The later ones go through element
 * numbers, so an element has to be added to the mesh before its number is used. Slots without a
 * node matter too: depending on the rule they receive zero or the common value.
 */
#include "numerics/elements/Extrapolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "TestMesh.h"

namespace {

// Adds unit squares to the mesh held by the kernel fixture, so a test needs to name only the rule
// and whether mid-side nodes exist.
class ExtrapolationTest : public ElementKernelTest {
protected:
    // A 1 x 1 square with the given mid-sides present (slots 5..8), numbered counter-clockwise.
    long AddSquare(int rule, bool midSides) {
        // The corners start at the upper right so that they match the signs in kSlotR and kSlotS:
        // slot 1 is (1, 1), slot 3 is (-1, -1). The remaining four entries start at 0, which
        // stands for an absent node.
        int n[8] = {mesh.AddNode(1, 1), mesh.AddNode(0, 1), mesh.AddNode(0, 0), mesh.AddNode(1, 0)};
        if (midSides) {
            n[4] = mesh.AddNode(0.5, 1);
            n[5] = mesh.AddNode(0, 0.5);
            n[6] = mesh.AddNode(0.5, 0);
            n[7] = mesh.AddNode(1, 0.5);
        }
        // The functions under test take element numbers counted from 1, hence the added one.
        return mesh.AddElement({n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]}, rule) + 1;
    }
};

// Natural positions of the quadrilateral slots.
constexpr double kSlotR[8] = {1, -1, -1, 1, 0, -1, 0, 1};
// Read together with kSlotR: slot 6 is (-1, 0), midway between corners 2 and 3. A zero coordinate
// occurs only at mid-sides.
constexpr double kSlotS[8] = {1, 1, -1, -1, 1, 0, -1, 0};

}  // namespace

TEST_F(ExtrapolationTest, FrameTablesOfTheQuadrilateralRules) {
    GaussPoint table[kMaxGaussPoints];
    // Clearing the table gives entry 8 a defined value for the zero check that follows the eight
    // rule 4 entries.
    std::memset(table, 0, sizeof table);
    FillExtrapolationPoints(table, 4);
    const double c4 = 1.7320507764816284;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(table[k].r, kSlotR[k] * c4);
        EXPECT_EQ(table[k].s, kSlotS[k] * c4);
        EXPECT_EQ(table[k].wr, 1.0);
        EXPECT_EQ(table[k].ws, 1.0);
    }
    EXPECT_EQ(table[8].r, 0.0);

    FillExtrapolationPoints(table, 9);
    const double c9 = 1.29099440574646;
    const double outer = 0.5555555820465088, centre = 0.8888888955116272;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(table[k].r, kSlotR[k] * c9);
        EXPECT_EQ(table[k].s, kSlotS[k] * c9);
        // The weight is chosen separately for each direction. Slot 5 at (0, 1) therefore expects
        // the centre weight in r and the outer weight in s.
        EXPECT_EQ(table[k].wr, kSlotR[k] != 0 ? outer : centre);
        EXPECT_EQ(table[k].ws, kSlotS[k] != 0 ? outer : centre);
    }
    EXPECT_EQ(table[8].r, 0.0);
    EXPECT_EQ(table[8].s, 0.0);
    EXPECT_EQ(table[8].wr, centre);
    EXPECT_EQ(table[8].ws, centre);

    for (int rule : {0, 1, 3, 8}) {
        GaussPoint untouched[kMaxGaussPoints];
        // A non-zero byte pattern makes even a write of zeros show up, so these point counts must
        // leave the whole table alone.
        std::memset(untouched, 0x3C, sizeof untouched);
        GaussPoint copy[kMaxGaussPoints];
        std::memcpy(copy, untouched, sizeof copy);
        FillExtrapolationPoints(untouched, rule);
        EXPECT_EQ(std::memcmp(copy, untouched, sizeof copy), 0) << rule;
    }
}

TEST_F(ExtrapolationTest, ExtrapolationConstants) {
    // Rule 4, a unit value at point 1 only; the mid-sides of an 8-node element lie on the bilinear
    // element's sides, a quarter of (1 + c) from the point.
    long eightNodes = AddSquare(4, true);
    std::vector<double> unit = {1, 0, 0, 0};  // exactly the rule's count: no reading past it
    double out[8];
    ExtrapolateQuadGaussValues(eightNodes, unit.data(), out);
    // Products of (1 + c) / 2 and (1 - c) / 2 with c = 1.73205: the near corner gets 1.36603
    // squared = 1.86603, its neighbours -0.5, and the opposite corner 0.36603 squared = 0.13397.
    const double rule4[8] = {1.8660253613184672, -0.499999973077653, 0.13397458483683877, -0.499999973077653,
                             (1 + 1.7320507764816284) / 4, (1 - 1.7320507764816284) / 4,
                             (1 - 1.7320507764816284) / 4, (1 + 1.7320507764816284) / 4};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(out[k], rule4[k], 1e-15) << "slot " << k + 1;

    // Rule 9: the weights with which slot 1 receives points 1 to 8.
    long nine = AddSquare(9, true);
    // These are the eight-node serendipity functions evaluated at r = s = c, with c = 1.29099.
    // Point 1 gives (1 + c)(1 + c)(2c - 1) / 4 = 2.07583 and point 5 gives (1 - c * c)(1 + c) / 2
    // = -0.76366. Equal pairs reflect the symmetry about the diagonal through slot 1.
    const double weights[8] = {2.075828516557969,   0.1666666389171638,  -0.07582868305498597, 0.1666666389171638,
                               -0.763664674767575, 0.09699811909891981, 0.09699811909891981,  -0.763664674767575};
    double sum = 0;
    for (int j = 0; j < 8; ++j) {
        double values[9] = {};
        // A single unit value isolates one weight, since the result is a weighted sum of the point
        // values.
        values[j] = 1.0;
        ExtrapolateQuadGaussValues(nine, values, out);
        EXPECT_NEAR(out[0], weights[j], 1e-15) << "point " << j + 1;
        sum += weights[j];
    }
    EXPECT_NEAR(sum, 1.0, 1e-7);
    // The ninth value is made huge so that even a tiny weight on the centre point would break the
    // exact zeros.
    double centreOnly[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1e6};
    ExtrapolateQuadGaussValues(nine, centreOnly, out);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(out[k], 0.0);
}

TEST_F(ExtrapolationTest, EqualPointValuesReproduceTheValueUnderEveryRule) {
    const double v = -3.25;
    long quad4 = AddSquare(4, false);
    long quad9 = AddSquare(9, true);
    int a = mesh.AddNode(0, 0), b = mesh.AddNode(2, 0), c = mesh.AddNode(0, 2);
    int ab = mesh.AddNode(1, 0), bc = mesh.AddNode(1, 1), ca = mesh.AddNode(0, 1);
    // Triangles leave slots 4 and 8 empty: corners use slots 1 to 3 and mid-sides use slots 5 to
    // 7.
    long tri3 = mesh.AddElement({a, b, c, 0, ab, bc, ca, 0}, 3) + 1;
    long tri1 = mesh.AddElement({a, b, c}, 1) + 1;
    double values[9] = {v, v, v, v, v, v, v, v, v};
    double out[8];

    ExtrapolateQuadGaussValues(quad4, values, out);
    // This square was added without mid-sides, so slots 5 to 8 must be zero rather than the common
    // value.
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(out[k], k < 4 ? v : 0.0, 1e-14) << "rule 4 slot " << k + 1;
    ExtrapolateQuadGaussValues(quad9, values, out);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(out[k], v, 1e-14) << "rule 9 slot " << k + 1;
    ExtrapolateGaussValues(tri3, values, out);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(out[k], k == 3 || k == 7 ? 0.0 : v, 1e-14) << "rule 3 slot " << k + 1;
    ExtrapolateGaussValues(tri1, values, out);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(out[k], v) << "rule 1 slot " << k + 1;  // absent slots too
}

TEST_F(ExtrapolationTest, QuadrilateralRulesRecoverFieldsOfTheirOwnElement) {
    GaussPoint points[kMaxGaussPoints];
    double out[8];
    // A bilinear field sampled at the 2 x 2 points comes back at the corners and mid-sides.
    auto bilinear = [](double r, double s) { return 1 + 2 * r - 3 * s + 4 * r * s; };
    long quad4 = AddSquare(4, true);
    FillGaussPoints(points, 4);
    double values[9] = {};
    for (int i = 0; i < 4; ++i) values[i] = bilinear(points[i].r, points[i].s);
    ExtrapolateQuadGaussValues(quad4, values, out);
    // Slot 1 expects 1 + 2 - 3 + 4 = 4. The tolerance is wider than in the weight checks because
    // the rule 4 factor matches the square root of 3 only to about 3e-8.
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(out[k], bilinear(kSlotR[k], kSlotS[k]), 1e-6) << "slot " << k + 1;

    // A full serendipity field sampled at the 3 x 3 points; the centre sample plays no part.
    auto serendipity = [](double r, double s) {
        // Eight terms, as many as the element has nodes. A term in r * r * s * s lies outside that
        // space and would not be recovered.
        return 1 + r - 2 * s + r * r + r * s - s * s + 0.5 * r * r * s - 0.7 * r * s * s;
    };
    long quad9 = AddSquare(9, true);
    FillGaussPoints(points, 9);
    for (int i = 0; i < 9; ++i) values[i] = serendipity(points[i].r, points[i].s);
    // Must follow the sampling loop, which also fills the centre value.
    values[8] = 1e6;
    ExtrapolateQuadGaussValues(quad9, values, out);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(out[k], serendipity(kSlotR[k], kSlotS[k]), 1e-6) << "slot " << k + 1;
}

TEST_F(ExtrapolationTest, ThreePointRuleReturnsTheLinearFieldAtEveryNode) {
    struct XY {
        double x, y;
    } corners[3] = {{1, 0.5}, {5, 1}, {2, 4}};
    auto field = [](double x, double y) { return 2 - x + 3 * y; };
    for (bool midSides : {false, true}) {
        int n[8] = {};
        for (int k = 0; k < 3; ++k) n[k] = mesh.AddNode(corners[k].x, corners[k].y);
        if (midSides) {
            for (int k = 0; k < 3; ++k) {
                const XY& p = corners[k];
                // The modulo closes the triangle, placing slot 7 between corners 3 and 1. Slot 5
                // lies at (3, 0.75), where the field is 2 - 3 + 2.25 = 1.25.
                const XY& q = corners[(k + 1) % 3];
                n[4 + k] = mesh.AddNode(0.5 * (p.x + q.x), 0.5 * (p.y + q.y));
            }
        }
        long number = mesh.AddElement({n[0], n[1], n[2], 0, n[4], n[5], n[6], 0}, 3) + 1;
        GaussPoint points[kMaxGaussPoints];
        FillGaussPoints(points, 3);
        double values[3];
        for (int j = 0; j < 3; ++j) {
            // The affine map of a straight-sided triangle.
            double x = corners[0].x + (corners[1].x - corners[0].x) * points[j].r + (corners[2].x - corners[0].x) * points[j].s;
            double y = corners[0].y + (corners[1].y - corners[0].y) * points[j].r + (corners[2].y - corners[0].y) * points[j].s;
            values[j] = field(x, y);
        }
        double out[8];
        ExtrapolateGaussValues(number, values, out);
        for (int k = 0; k < 8; ++k) {
            // Node numbers start at 1, so 0 marks an empty slot; skipping it also avoids indexing
            // the node list with -1.
            if (n[k] == 0) {
                EXPECT_EQ(out[k], 0.0);
                continue;
            }
            auto [x, y] = mesh.nodes[n[k] - 1];
            EXPECT_NEAR(out[k], field(x, y), 1e-12) << "slot " << k + 1 << " mid-sides " << midSides;
        }
    }
}

TEST_F(ExtrapolationTest, DegenerateAndUnknownInputLeavesFiniteValues) {
    // Collinear corners: the three points span no plane, the nodes get the mean.
    long flat = mesh.AddElement({mesh.AddNode(0, 0), mesh.AddNode(1, 1), mesh.AddNode(2, 2)}, 3) + 1;
    double values[9] = {1, 2, 6, 0, 0, 0, 0, 0, 0};
    double out[8];
    ExtrapolateGaussValues(flat, values, out);
    // The mean is (1 + 2 + 6) / 3 = 3, which is exact in floating point.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], 3.0);
    for (int k = 3; k < 8; ++k) EXPECT_EQ(out[k], 0.0);

    // Point counts without a rule, and elements that do not exist, give zeros.
    for (int count : {0, 2, 5, 8}) {
        long number = AddSquare(count, true);
        for (auto extrapolate : {ExtrapolateQuadGaussValues, ExtrapolateGaussValues}) {
            // Refilled before each call so that the zeros must come from that call and not from
            // the previous one.
            for (double& o : out) o = 99;
            extrapolate(number, values, out);
            for (int k = 0; k < 8; ++k) EXPECT_EQ(out[k], 0.0) << "count " << count;
        }
    }
    // An unsupported point count is silent, whereas the missing element below reports one message.
    // This check must come before that call.
    EXPECT_EQ(sink->Count(), 0u);
    for (double& o : out) o = 99;
    ExtrapolateQuadGaussValues(400, values, out);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(out[k], 0.0);
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Element #400 is not in the model."});
}
