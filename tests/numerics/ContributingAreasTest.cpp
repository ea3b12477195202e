/*
 * Checks how much plan area ComputeNodeContributingAreas assigns to each node. A test builds nodes
 * and elements in the fixture's model, marks nodes with a hydraulic boundary type, runs the
 * computation and reads the result back from the boundary records. Types must be set after the
 * nodes exist, because they are addressed by the numbers AddNode returns. A return of 1 means
 * success; 0 comes with a message in the sink.
 */
#include <gtest/gtest.h>

#include "TestBoundaryModel.h"
#include "numerics/boundary/ContributingAreas.h"

using namespace pellora::test;

namespace {

constexpr int kUnitFlux = static_cast<int>(HydraulicBoundaryType::UnitFlux);
constexpr int kHeadAtElevation = static_cast<int>(HydraulicBoundaryType::UnitFluxHeadAtElevation);

class ContributingAreasTest : public BoundaryTest {
protected:
    void SetUp() override {
        BoundaryTest::SetUp();
        model.settings.analysisView = AnalysisView::Plan;
        model.AddMaterial(-5.0);
    }
    // A 4 x 3 rectangle with corners counter-clockwise from the top right, optionally with mid-side nodes.
    long AddRectangle(bool midsides, int rule) {
        // Mid-side node m[k] lies between c[k] and c[k+1], the last one between c[3] and c[0];
        // elements list the corners first, then the mid-sides in that order.
        c[0] = model.AddNode(4.0, 3.0);
        c[1] = model.AddNode(0.0, 3.0);
        c[2] = model.AddNode(0.0, 0.0);
        c[3] = model.AddNode(4.0, 0.0);
        if (!midsides) return model.AddElement({c[0], c[1], c[2], c[3]}, 1, rule);
        m[0] = model.AddNode(2.0, 3.0);
        m[1] = model.AddNode(0.0, 1.5);
        m[2] = model.AddNode(2.0, 0.0);
        m[3] = model.AddNode(4.0, 1.5);
        return model.AddElement({c[0], c[1], c[2], c[3], m[0], m[1], m[2], m[3]}, 1, rule);
    }
    void SetType(std::initializer_list<int> nodes, int type) {
        for (int n : nodes) model.Boundary(n).hydraulicType = type;
    }
    // In plan view the field named for a length holds an area.
    double Area(int n) { return model.Boundary(n).contributingLength; }
    int c[4] = {};
    int m[4] = {};
};

TEST_F(ContributingAreasTest, FourNodeRectangleSharesItsAreaEqually) {
    AddRectangle(false, 4);
    SetType({c[0], c[1], c[2]}, kUnitFlux);
    // The head-at-elevation variant must receive its share just like plain unit flux: 12 / 4 = 3.
    SetType({c[3]}, kHeadAtElevation);
    ASSERT_EQ(ComputeNodeContributingAreas(), 1);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(Area(c[k]), 3.0, 1e-12) << k;
}

TEST_F(ContributingAreasTest, EightNodeRectangleLumpsByItsDiagonal) {
    // The consistent diagonal of the unit square [-1, 1]^2 is 2/15 at a corner and 32/45 at a mid-side
    // node; scaled to the area A = 12 the corners get 3A/76 and the mid-side nodes 16A/76.
    AddRectangle(true, 9);
    // All eight nodes need the type, or the shares would not add up to 12 below: 4 (3 + 16) / 76 =
    // 1.
    SetType({c[0], c[1], c[2], c[3], m[0], m[1], m[2], m[3]}, kUnitFlux);
    ASSERT_EQ(ComputeNodeContributingAreas(), 1);
    double total = 0.0;
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(Area(c[k]), 12.0 * 3.0 / 76.0, 1e-12) << k;
        EXPECT_NEAR(Area(m[k]), 12.0 * 16.0 / 76.0, 1e-12) << k;
        total += Area(c[k]) + Area(m[k]);
    }
    EXPECT_NEAR(total, 12.0, 1e-12);
}

TEST_F(ContributingAreasTest, OnlyUnitFluxNodesOfActiveElementsReceiveArea) {
    AddRectangle(false, 4);
    SetType({c[0]}, kUnitFlux);
    SetType({c[1]}, static_cast<int>(HydraulicBoundaryType::TotalFlux));
    // Counter-clockwise with area 2, so only the null material can keep its nodes at 0.
    int a = model.AddNode(10.0, 0.0), b = model.AddNode(12.0, 0.0), d = model.AddNode(10.0, 2.0);
    model.materials[2] = SoilMaterial{};  // null material
    model.AddElement({a, b, d}, 2, 3);
    SetType({a, b, d}, kUnitFlux);
    int e = model.AddNode(20.0, 0.0), f = model.AddNode(23.0, 0.0), g = model.AddNode(20.0, 3.0);
    model.AddElement({e, f, g}, 1, 3);
    SetType({e}, kUnitFlux);
    model.Boundary(c[1]).contributingLength = 5.0;  // every node starts from 0
    ASSERT_EQ(ComputeNodeContributingAreas(), 1);
    // Shares of unmarked nodes are not redistributed: c[0] keeps 3, not 12.
    EXPECT_NEAR(Area(c[0]), 3.0, 1e-12);
    EXPECT_EQ(Area(c[1]), 0.0);
    EXPECT_EQ(Area(c[2]), 0.0);
    EXPECT_EQ(Area(a), 0.0);
    EXPECT_NEAR(Area(e), 4.5 / 3.0, 1e-12);  // a linear triangle gives each corner a third
    EXPECT_EQ(Area(f), 0.0);
}

TEST_F(ContributingAreasTest, ClockwiseElementIsRejected) {
    // Going up first and then right makes the signed area -2.
    int a = model.AddNode(0.0, 0.0), b = model.AddNode(0.0, 2.0), d = model.AddNode(2.0, 0.0);
    model.AddElement({a, b, d}, 1, 3);
    SetType({a}, kUnitFlux);
    EXPECT_EQ(ComputeNodeContributingAreas(), 0);
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{
                  "Area of finite element #1 is zero or negative.\nVerify data in PELLORA DEFINE."});
}

}  // namespace
