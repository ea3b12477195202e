/*
 * Checks how infinite elements are mapped from local coordinates to positions that run to infinity
 * away from a pole. A table of cases gives a mesh element, its pole, its directions and the rows
 * expected from GetElementCoordinates; the fixture puts a case into the mesh and returns the
 * element's index. The mapping tests pass those rows to ComputeElementPointGeometry and check its
 * status, its mapped positions or its gradient matrix. Two of them pick cases by their place in
 * the table, so its order matters. The last test checks only the message for a rejected element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "numerics/elements/ElementGeometry.h"
#include "numerics/elements/ElementMessages.h"
#include "shapes/GaussPoints.h"
#include "TestMesh.h"

namespace {

struct XY {
    double x;
    double y;
};

struct InfiniteCase {
    std::string name;
    std::map<int, XY> slots;  // mesh nodes by slot
    // In the accepted cases a direction is 1 or -1, the end of the axis the element runs to, or 0
    // where it stays finite.
    int xInfinity;
    int yInfinity;
    XY pole;
    std::map<int, XY> rows;   // the expected non-zero rows of X
    bool accepted;
};

// A full 8-node element on each side of a pole, its far nodes anywhere (the mapping ignores them).
std::vector<InfiniteCase> Cases() {
    // In all four elements the slots run counterclockwise and 2, 6 and 3 form the side facing the
    // pole, so the Jacobian determinant is positive when pole and direction agree.
    const std::map<int, XY> right = {{1, {9, 1}}, {2, {3, 1}}, {3, {3, -1}}, {4, {9, -1}},
                                     {5, {6, 1}}, {6, {3, 0}}, {7, {6, -1}}, {8, {9, 0}}};
    const std::map<int, XY> left = {{1, {-9, -1}}, {2, {-3, -1}}, {3, {-3, 1}}, {4, {-9, 1}},
                                    {5, {-6, -1}}, {6, {-3, 0}}, {7, {-6, 1}}, {8, {-9, 0}}};
    const std::map<int, XY> up = {{1, {-1, 9}}, {2, {-1, 3}}, {3, {1, 3}}, {4, {1, 9}},
                                  {5, {-1, 6}}, {6, {0, 3}}, {7, {1, 6}}, {8, {0, 9}}};
    const std::map<int, XY> down = {{1, {1, -9}}, {2, {1, -3}}, {3, {-1, -3}}, {4, {-1, -9}},
                                    {5, {1, -6}}, {6, {0, -3}}, {7, {-1, -6}}, {8, {0, -9}}};
    // With slot 6 empty, its row is still expected, midway between slots 2 and 3: (2, 1) and (2,
    // -1) give (2, 0).
    std::map<int, XY> noSix = right;
    noSix.erase(6);
    // Only the corner in slot 3 matters with two directions; slots 1, 2 and 4 are put far off so
    // that any use of them would show in the rows.
    auto corner = [](XY c3) {
        return std::map<int, XY>{{1, {50, 50}}, {2, {40, 50}}, {3, c3}, {4, {50, 40}}};
    };
    // With one direction, rows 5 and 7 double the finite side's distance from the pole: pole x 1
    // and node x 3 give 2 and then 4, although the slot 5 node lies at x 6. With two directions,
    // rows 6 and 7 each double one offset of the corner, and which one swaps when the signs
    // differ. Add new cases at the end, as tests index this list.
    return {
        {"x, pole on the left", right, 1, 0, {1, 0}, {{2, {2, 1}}, {6, {2, 0}}, {3, {2, -1}}, {5, {4, 1}}, {7, {4, -1}}},
         true},
        {"x, pole on the wrong side", right, 1, 0, {5, 0},
         {{2, {-2, 1}}, {6, {-2, 0}}, {3, {-2, -1}}, {5, {-4, 1}}, {7, {-4, -1}}}, false},
        {"-x", left, -1, 0, {-1, 0},
         {{2, {-2, -1}}, {6, {-2, 0}}, {3, {-2, 1}}, {5, {-4, -1}}, {7, {-4, 1}}}, true},
        {"-x, pole on the wrong side", left, -1, 0, {-5, 0},
         {{2, {2, -1}}, {6, {2, 0}}, {3, {2, 1}}, {5, {4, -1}}, {7, {4, 1}}}, false},
        {"y", up, 0, 1, {0, 1}, {{2, {-1, 2}}, {6, {0, 2}}, {3, {1, 2}}, {5, {-1, 4}}, {7, {1, 4}}}, true},
        {"-y", down, 0, -1, {0, -1}, {{2, {1, -2}}, {6, {0, -2}}, {3, {-1, -2}}, {5, {1, -4}}, {7, {-1, -4}}}, true},
        {"y, pole on the wrong side", up, 0, 1, {0, 5},
         {{2, {-1, -2}}, {6, {0, -2}}, {3, {1, -2}}, {5, {-1, -4}}, {7, {1, -4}}}, false},
        {"x without a slot 6 node", noSix, 1, 0, {1, 0},
         {{2, {2, 1}}, {6, {2, 0}}, {3, {2, -1}}, {5, {4, 1}}, {7, {4, -1}}}, true},
        {"x and y", corner({3, 2}), 1, 1, {1, 1}, {{3, {2, 1}}, {6, {2, 2}}, {7, {4, 1}}}, true},
        {"-x and -y", corner({-1, 0}), -1, -1, {1, 1}, {{3, {-2, -1}}, {6, {-2, -2}}, {7, {-4, -1}}}, true},
        {"x and -y", corner({3, 0}), 1, -1, {1, 1}, {{3, {2, -1}}, {6, {4, -1}}, {7, {2, -2}}}, true},
        {"-x and y", corner({-1, 2}), -1, 1, {1, 1}, {{3, {-2, 1}}, {6, {-4, 1}}, {7, {-2, 2}}}, true},
        {"x and y, pole on the wrong side", corner({-1, 2}), 1, 1, {1, 1},
         {{3, {-2, 1}}, {6, {-2, 2}}, {7, {-4, 1}}}, false},
        {"directions 2 and 2", corner({3, 2}), 2, 2, {1, 1}, {{3, {2, 1}}}, false},
    };
}

class InfiniteElementTest : public ElementKernelTest {
protected:
    // Slots the case leaves out stay 0. The pole is stored on the mesh, not passed with the
    // element, so each call overwrites the one before.
    long Add(const InfiniteCase& c) {
        int slots[8] = {};
        for (const auto& [slot, p] : c.slots) slots[slot - 1] = mesh.AddNode(p.x, p.y);
        mesh.poleX = c.pole.x;
        mesh.poleY = c.pole.y;
        return mesh.AddElement({slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6], slots[7]}, 9,
                               c.xInfinity, c.yInfinity);
    }
};

}  // namespace

TEST_F(InfiniteElementTest, CoordinatesAndAcceptanceByPoleAndDirection) {
    for (const InfiniteCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        long index = Add(c);
        double X[8][2];
        ASSERT_EQ(GetElementCoordinates(index, X), 1);
        for (int slot = 1; slot <= 8; ++slot) {
            auto row = c.rows.find(slot);
            // Exact comparison works because the inputs are small integers, whose differences,
            // doublings and midpoints do not round.
            EXPECT_EQ(X[slot - 1][0], row == c.rows.end() ? 0.0 : row->second.x) << "slot " << slot;
            EXPECT_EQ(X[slot - 1][1], row == c.rows.end() ? 0.0 : row->second.y) << "slot " << slot;
        }
        GaussPoint points[kMaxGaussPoints];
        for (int rule : {4, 9}) {
            FillGaussPoints(points, rule);
            for (int i = 0; i < rule; ++i) {
                PointGeometry g;
                // The status must be the same at every point: a pole on the wrong side turns x
                // into -4 / (1 - r), which mirrors the element and makes the determinant negative
                // throughout.
                EXPECT_EQ(ComputeElementPointGeometry(g, X, mesh.elements[index], points[i].r, points[i].s),
                          c.accepted ? 1 : 0)
                    << "rule " << rule << " point " << i << " detJ " << g.detJ;
            }
        }
    }
}

TEST_F(InfiniteElementTest, MappedPositionsRunToInfinityAwayFromThePole) {
    std::vector<InfiniteCase> cases = Cases();
    long oneDirection = Add(cases[0]);    // finite side 2 from the pole, unit half-height
    long sameSigns = Add(cases[8]);       // u = 2, v = 1
    long oppositeSigns = Add(cases[10]);  // u = 2, v = -1
    double X1[8][2], X2[8][2], X3[8][2];
    ASSERT_EQ(GetElementCoordinates(oneDirection, X1), 1);
    ASSERT_EQ(GetElementCoordinates(sameSigns, X2), 1);
    ASSERT_EQ(GetElementCoordinates(oppositeSigns, X3), 1);
    // Both coordinates stop short of 1, where the mapped positions become infinite.
    for (double r : {-1.0, -0.5, 0.0, 0.5, 0.9}) {
        for (double s : {-1.0, -0.3, 0.0, 0.6, 0.8}) {
            // The mapped positions are what is checked here; the status concerns the Jacobian.
            PointGeometry g;
            static_cast<void>(ComputeElementPointGeometry(g, X1, mesh.elements[oneDirection], r, s));
            // r = -1 gives 2, the finite side; r = 0 gives 4, the offset in row 5; r = 0.9 already
            // gives 40.
            EXPECT_NEAR(g.x, 4.0 / (1 - r), 1e-12);
            EXPECT_NEAR(g.y, s, 1e-12);
            static_cast<void>(ComputeElementPointGeometry(g, X2, mesh.elements[sameSigns], r, s));
            EXPECT_NEAR(g.x, 4.0 / (1 - r), 1e-12);
            EXPECT_NEAR(g.y, 2.0 / (1 - s), 1e-12);
            static_cast<void>(ComputeElementPointGeometry(g, X3, mesh.elements[oppositeSigns], r, s));
            // With differing signs x grows with s and y with r, yet r = s = -1 still gives the
            // corner (2, -1).
            EXPECT_NEAR(g.x, 4.0 / (1 - s), 1e-12);
            EXPECT_NEAR(g.y, -2.0 / (1 - r), 1e-12);
        }
    }
}

TEST_F(InfiniteElementTest, FieldLinearAlongTheFiniteSideHasItsExactGradient) {
    // The field keeps the ordinary shape functions; a field that varies only across the infinite
    // direction is still reproduced exactly.
    std::vector<InfiniteCase> cases = Cases();
    struct Check {
        int caseIndex;
        double a, b;  // phi = 7 + a x + b y at the mesh nodes
    } checks[] = {{0, 0.0, -3.0}, {2, 0.0, 2.5}, {4, 4.0, 0.0}, {5, -1.5, 0.0}};
    for (const Check& check : checks) {
        const InfiniteCase& c = cases[check.caseIndex];
        SCOPED_TRACE(c.name);
        long index = Add(c);
        double values[8] = {};
        // Far nodes count here, with their mesh coordinates. In case 0 phi is 7 - 3y and y equals
        // s, so the y gradient is -3 at every point; the constant 7 must drop out.
        for (const auto& [slot, p] : c.slots) values[slot - 1] = 7.0 + check.a * p.x + check.b * p.y;
        double X[8][2];
        ASSERT_EQ(GetElementCoordinates(index, X), 1);
        GaussPoint points[kMaxGaussPoints];
        FillGaussPoints(points, 9);
        for (int i = 0; i < 9; ++i) {
            PointGeometry g;
            ASSERT_EQ(ComputeElementPointGeometry(g, X, mesh.elements[index], points[i].r, points[i].s), 1);
            double gx = 0, gy = 0;
            for (int k = 0; k < 8; ++k) {
                gx += g.B[0][k] * values[k];
                gy += g.B[1][k] * values[k];
            }
            EXPECT_NEAR(gx, check.a, 1e-12);
            EXPECT_NEAR(gy, check.b, 1e-12);
        }
    }
}

TEST_F(InfiniteElementTest, RejectionMessageNamesThePoleAndDirection) {
    ShowElementAreaMessage(12, true);
    auto shown = sink->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "Area of infinite element #12 is zero or negative.\n"
              "Check Position of Pole & Direction of Infinity in PELLORA DEFINE.");
    EXPECT_EQ(shown[0].caption, "Error");
}
