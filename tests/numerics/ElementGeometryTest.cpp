/*
 * Checks the mapping from an element's local r, s coordinates to x, y against answers known in
 * closed form: areas, first moments, gradients of a linear field and the messages for bad input. A
 * test adds nodes and an element to the fixture's mesh, has GetElementCoordinates fill an 8 x 2
 * table from the element's index, then passes that table to ComputeElementPointGeometry at chosen
 * points. The table must be filled again for another element, since the point geometry is taken
 * from it. Messages gather in the fixture's sink, so their count and order are also part of the
 * checks.
 */
#include "numerics/elements/ElementGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "numerics/elements/ElementMessages.h"
#include "shapes/GaussPoints.h"
#include "TestMesh.h"

namespace {

struct Point {
    double x;
    double y;
};

Point Mid(Point a, Point b) { return {0.5 * (a.x + b.x), 0.5 * (a.y + b.y)}; }

// The middle of side a-b pushed outward (to the right of a -> b, the outside of a counter-clockwise
// element) by `bulge`.
Point Bulged(Point a, Point b, double bulge) {
    // (dy, -dx) / length is the unit normal to the right of the side, so a and b must differ. From
    // (0, 0) to (2, 0) with bulge 0.5 the result is (1, -0.5); a negative bulge moves the point
    // inward.
    double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    Point m = Mid(a, b);
    return {m.x + bulge * dy / length, m.y - bulge * dx / length};
}

double Length(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Shoelace area and centroid x of a polygon.
double PolygonArea(const std::vector<Point>& p) {
    // The modulo closes the polygon from the last corner to the first. The sum is positive for
    // counter-clockwise corners: kQuad gives 8.5 + 0 + 0 + 11.5 = 20, hence area 10.
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return 0.5 * sum;
}
double PolygonCentroidX(const std::vector<Point>& p) {
    // The orientation's sign cancels in the division by the signed area, but a polygon of zero
    // area has no result here.
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        sum += (a.x + b.x) * (a.x * b.y - b.x * a.y);
    }
    return sum / (6.0 * PolygonArea(p));
}

class ElementGeometryTest : public ElementKernelTest {
protected:
    // Adds an element with its corners and the mid-side slots given.
    long AddElement(const std::vector<Point>& corners, const std::vector<std::pair<int, Point>>& mids, int rule,
                    int xInf = 0, int yInf = 0) {
        // Slots hold node numbers counted from 1, and 0 marks an absent node. A triangle therefore
        // leaves the fourth slot at 0.
        std::vector<int> slots(8, 0);
        for (size_t k = 0; k < corners.size(); ++k) slots[k] = mesh.AddNode(corners[k].x, corners[k].y);
        // Mid-side slots are given as 5 to 8, one above their place in the array.
        for (const auto& [slot, p] : mids) slots[slot - 1] = mesh.AddNode(p.x, p.y);
        return mesh.AddElement({slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6], slots[7]}, rule,
                               xInf, yInf);
    }

    // Sum over the element's rule of f(point) * detJ * wr * ws; every point must be accepted.
    double Integrate(long index, const std::function<double(const PointGeometry&)>& f) {
        double X[8][2];
        // EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // returning double can't do.
        EXPECT_EQ(GetElementCoordinates(index, X), 1);
        const KernelElement& e = mesh.elements[index];
        GaussPoint points[kMaxGaussPoints];
        FillGaussPoints(points, e.pointCount);
        double sum = 0;
        for (int i = 0; i < e.pointCount; ++i) {
            PointGeometry g;
            EXPECT_EQ(ComputeElementPointGeometry(g, X, e, points[i].r, points[i].s), 1);
            // With f = 1 the sum is the element's area; with f = x it is the first moment about
            // the y axis.
            sum += f(g) * g.detJ * points[i].wr * points[i].ws;
        }
        return sum;
    }
};

const std::vector<Point> kQuad = {{4, 3}, {0.5, 2.5}, {0, 0}, {4.5, 0.5}};  // area 10, counter-clockwise
const std::vector<Point> kTriangle = {{1, 0.5}, {5, 1}, {2, 4}};            // area 6.75

// Slot k of the mid-side on the quadrilateral side it belongs to.
Point QuadSide(int slot, int end) { return kQuad[(slot - 5 + end) % 4]; }
// The modulo joins the last side to the first corner: slot 7 runs from kTriangle[2] to
// kTriangle[(2 + 1) % 3], which is kTriangle[0].
Point TriangleSide(int slot, int end) { return kTriangle[(slot - 5 + end) % 3]; }

}  // namespace

TEST_F(ElementGeometryTest, UnitSquareHasTheIdentityJacobianAndClockwiseIsRejected) {
    long ccw = AddElement({{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}, {}, 9);
    // Corners 2 and 4 trade places, which maps x to s and y to r; the determinant turns from 1 to
    // -1.
    long cw = AddElement({{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}, {}, 9);
    GaussPoint points[kMaxGaussPoints];
    FillGaussPoints(points, 9);
    double X[8][2];
    ASSERT_EQ(GetElementCoordinates(ccw, X), 1);
    for (int i = 0; i < 9; ++i) {
        PointGeometry g;
        EXPECT_EQ(ComputeElementPointGeometry(g, X, mesh.elements[ccw], points[i].r, points[i].s), 1);
        EXPECT_DOUBLE_EQ(g.detJ, 1.0);
        EXPECT_DOUBLE_EQ(g.J[0][0], 1.0);
        EXPECT_DOUBLE_EQ(g.J[1][1], 1.0);
        EXPECT_EQ(g.J[0][1], 0.0);
        EXPECT_EQ(g.J[1][0], 0.0);
    }
    ASSERT_EQ(GetElementCoordinates(cw, X), 1);
    for (int i = 0; i < 9; ++i) {
        PointGeometry g;
        EXPECT_EQ(ComputeElementPointGeometry(g, X, mesh.elements[cw], points[i].r, points[i].s), 0);
        // The determinant is filled in even when the point is refused.
        EXPECT_DOUBLE_EQ(g.detJ, -1.0);
    }
    // The message takes the element's number, one above its index: cw is index 1 and is shown as
    // #2.
    EXPECT_EQ(ShowElementAreaMessage(cw + 1, false), 0);
    auto shown = sink->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Area of finite element #2 is zero or negative.\nVerify data in PELLORA DEFINE.");
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].owner, 77);
}

TEST_F(ElementGeometryTest, WeightedDeterminantsSumToTheArea) {
    const double bulge = 0.4;
    struct Case {
        std::string name;
        std::vector<Point> corners;
        std::vector<std::pair<int, Point>> mids;
        int rule;
        double area;
    };
    // A side through a mid-node moved squarely off its centre is a parabola, and the area between
    // it and the chord is 2/3 x chord x bulge. Side 1-2 is about 3.536 long, so a bulge of 0.4
    // adds about 0.943 to the 10.
    std::vector<Case> cases = {
        {"4-node 2x2", kQuad, {}, 4, 10.0},
        {"4-node 3x3", kQuad, {}, 9, 10.0},
        {"5-node curved side 1-2", kQuad, {{5, Bulged(kQuad[0], kQuad[1], bulge)}}, 9,
         10.0 + 2.0 / 3.0 * Length(kQuad[0], kQuad[1]) * bulge},
        {"6-node curved side 2-3 inward", kQuad, {{6, Bulged(kQuad[1], kQuad[2], -bulge)}}, 4,
         10.0 - 2.0 / 3.0 * Length(kQuad[1], kQuad[2]) * bulge},
        {"7-node curved sides 3-4 and 4-1", kQuad,
         {{7, Bulged(kQuad[2], kQuad[3], bulge)}, {8, Bulged(kQuad[3], kQuad[0], bulge)}}, 9,
         10.0 + 2.0 / 3.0 * (Length(kQuad[2], kQuad[3]) + Length(kQuad[3], kQuad[0])) * bulge},
        {"3-node one point", kTriangle, {}, 1, 6.75},
        {"3-node three points", kTriangle, {}, 3, 6.75},
        {"6-node straight", kTriangle,
         {{5, Mid(kTriangle[0], kTriangle[1])}, {6, Mid(kTriangle[1], kTriangle[2])}, {7, Mid(kTriangle[2], kTriangle[0])}},
         1, 6.75},
        {"4-node triangle curved side 2-3", kTriangle, {{6, Bulged(kTriangle[1], kTriangle[2], bulge)}}, 3,
         6.75 + 2.0 / 3.0 * Length(kTriangle[1], kTriangle[2]) * bulge},
    };
    // Every combination of straight mid-sides keeps the area, under both quadrilateral rules.
    for (int mask = 1; mask < 16; ++mask) {
        // Bit m of the mask adds mid-side slot 5 + m, so mask 5 fills slots 5 and 7. Odd masks
        // take the 4-point rule and even ones the 9-point rule.
        Case c{"8-node mask " + std::to_string(mask), kQuad, {}, mask % 2 ? 4 : 9, 10.0};
        for (int m = 0; m < 4; ++m)
            if (mask & (1 << m)) c.mids.push_back({5 + m, Mid(QuadSide(5 + m, 0), QuadSide(5 + m, 1))});
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        long index = AddElement(c.corners, c.mids, c.rule);
        EXPECT_NEAR(Integrate(index, [](const PointGeometry&) { return 1.0; }), c.area, 1e-12) << c.name;
    }
    // Exact comparison holds because the coordinates and their products are exact binary
    // fractions.
    EXPECT_EQ(PolygonArea(kQuad), 10.0);
    EXPECT_EQ(PolygonArea(kTriangle), 6.75);
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(ElementGeometryTest, RadiusWeightedIntegralIsTheFirstMomentOfArea) {
    // An axisymmetric caller weights each point by its radius: the sum is area x centroid radius (Pappus).
    for (int rule : {4, 9}) {
        // On a straight-sided quadrilateral x times detJ is at most quadratic in r and in s, which
        // the 2 x 2 rule already integrates exactly. Both rules must give 136 / 6, about 22.667.
        long quad = AddElement(kQuad, {}, rule);
        EXPECT_NEAR(Integrate(quad, [](const PointGeometry& g) { return g.x; }),
                    PolygonArea(kQuad) * PolygonCentroidX(kQuad), 1e-12);
    }
    long triangle = AddElement(kTriangle, {}, 3);
    EXPECT_NEAR(Integrate(triangle, [](const PointGeometry& g) { return g.x; }),
                PolygonArea(kTriangle) * PolygonCentroidX(kTriangle), 1e-12);
}

TEST_F(ElementGeometryTest, PatchTestLinearFieldHasAConstantGradientInEveryElementType) {
    // phi = 3 + 2x - 5y at the nodes of distorted elements with curved, off-centre mid-sides.
    auto phi = [](Point p) { return 3.0 + 2.0 * p.x - 5.0 * p.y; };
    // These are arbitrary interior points rather than integration points: r and s lie within -1 to
    // 1 for the quadrilateral, and are positive with a sum below 1 for the triangle.
    const double quadSamples[4][2] = {{0.3, -0.7}, {-0.45, 0.2}, {0.1, 0.15}, {0.9, 0.95}};
    const double triangleSamples[4][2] = {{0.2, 0.2}, {0.6, 0.1}, {0.1, 0.7}, {0.05, 0.9}};
    for (int shape = 0; shape < 2; ++shape) {
        const bool quad = shape == 0;
        const int combos = quad ? 16 : 8;
        for (int mask = 0; mask < combos; ++mask) {
            std::vector<std::pair<int, Point>> mids;
            for (int m = 0; m < (quad ? 4 : 3); ++m) {
                if (!(mask & (1 << m))) continue;
                Point a = quad ? QuadSide(5 + m, 0) : TriangleSide(5 + m, 0);
                Point b = quad ? QuadSide(5 + m, 1) : TriangleSide(5 + m, 1);
                // Odd m bulges outward and even m inward, so combined mid-sides distort the
                // element both ways.
                Point p = Bulged(a, b, 0.15 * (m % 2 ? 1 : -1));
                // The node ends up 60% of the way from a to b, with its sideways bulge unchanged.
                p.x += 0.1 * (b.x - a.x);  // off the middle along the side too
                p.y += 0.1 * (b.y - a.y);
                mids.push_back({5 + m, p});
            }
            long index = AddElement(quad ? kQuad : kTriangle, mids, quad ? 9 : 3);
            const KernelElement& e = mesh.elements[index];
            // Absent slots keep the value 0, so the sums below can run over all eight slots.
            double values[8] = {};
            for (int k = 0; k < 8; ++k)
                if (e.nodes[k] > 0) {
                    auto [x, y] = mesh.nodes[e.nodes[k] - 1];
                    values[k] = phi({x, y});
                }
            double X[8][2];
            ASSERT_EQ(GetElementCoordinates(index, X), 1);
            // Both sample tables need the same number of rows: only then does the conditional
            // yield an array that the loop can walk.
            for (const auto& p : quad ? quadSamples : triangleSamples) {
                PointGeometry g;
                ASSERT_EQ(ComputeElementPointGeometry(g, X, e, p[0], p[1]), 1) << shape << " " << mask;
                double gx = 0, gy = 0, value = 0;
                for (int k = 0; k < 8; ++k) {
                    gx += g.B[0][k] * values[k];
                    gy += g.B[1][k] * values[k];
                    value += g.N[k] * values[k];
                }
                EXPECT_NEAR(gx, 2.0, 1e-12) << (quad ? "quad " : "triangle ") << mask;
                EXPECT_NEAR(gy, -5.0, 1e-12) << (quad ? "quad " : "triangle ") << mask;
                // The constant 3 in phi makes this depend on the shape functions summing to one,
                // which the gradients alone would not show.
                EXPECT_NEAR(value, phi({g.x, g.y}), 1e-12) << (quad ? "quad " : "triangle ") << mask;
            }
        }
    }
}

TEST_F(ElementGeometryTest, AbsentSlotsKeepZeroRows) {
    long index = AddElement(kQuad, {{6, Mid(kQuad[1], kQuad[2])}}, 4);
    double X[8][2];
    ASSERT_EQ(GetElementCoordinates(index, X), 1);
    EXPECT_EQ(X[0][0], 4.0);
    EXPECT_EQ(X[5][1], 1.25);
    // Slots 5, 7 and 8 are absent. X starts uninitialised, so these zeros have to be written by
    // the call.
    for (int k : {4, 6, 7}) {
        EXPECT_EQ(X[k][0], 0.0);
        EXPECT_EQ(X[k][1], 0.0);
    }
}

TEST_F(ElementGeometryTest, MissingElementsAndNodesAreReportedNotRead) {
    long index = AddElement(kQuad, {}, 4);
    // The mesh has only four nodes at this point, so number 50 is out of range.
    mesh.elements[index].nodes[2] = 50;
    double X[8][2];
    EXPECT_EQ(GetElementCoordinates(index, X), 0);
    EXPECT_EQ(GetElementCoordinates(5, X), 0);
    EXPECT_EQ(GetElementCoordinates(-1, X), 0);
    // An infinite element's finite corner must exist too.
    long infinite = AddElement(kQuad, {}, 4, 1, 0);
    // A 0 usually marks an absent slot, but in a corner the element needs it is reported as a
    // missing node.
    mesh.elements[infinite].nodes[1] = 0;
    EXPECT_EQ(GetElementCoordinates(infinite, X), 0);
    // Without a mesh even an index that was valid before counts as missing, which gives the last
    // of the five messages.
    InstallElementMesh(nullptr);
    EXPECT_EQ(GetElementCoordinates(index, X), 0);
    InstallElementMesh(&mesh);
    // One message per refused call, in call order. Indices 5 and -1 appear as #6 and #0 because
    // the text shows index + 1.
    EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Element #1 refers to node 50, which is not in the model.",
                                                        "Element #6 is not in the model.",
                                                        "Element #0 is not in the model.",
                                                        "Element #2 refers to node 0, which is not in the model.",
                                                        "Element #1 is not in the model."}));
}
