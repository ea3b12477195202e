/*
 * Checks how fluxes given along element edges become loads at nodes. Matching looks up each edge's
 * midside node in its element, and distribution then spreads the flux over the end nodes and the
 * midside node by weights that depend on the view, so matching has to come first wherever a
 * midside share is expected. The same weights, without the flux, are collected as edge share and
 * contributing length, and the lengths are passed on to the climate records. Every distribution
 * starts by clearing what the previous one collected. The plan view is different: it ignores edges
 * and reads the contributing length as an area.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestBoundaryModel.h"
#include "numerics/boundary/EdgeFluxes.h"

using namespace pellora::test;

namespace {

// Boundary records hold their type as an int, hence the cast.
constexpr int kUnitFlux = static_cast<int>(HydraulicBoundaryType::UnitFlux);

// In a plane view a linear edge gives each end half of length times thickness, and a quadratic one
// gives 1/6, 1/6 and 4/6. In the axisymmetric view the linear ends take L (2 r1 + r2) / 6 and L
// (r1 + 2 r2) / 6, while the quadratic nodes take L r1 / 6, L r2 / 6 and L (r1 + r2) / 3. For L =
// 3 from r = 0 to 3 that is 1.5 and 3, or 0, 1.5 and 3.
TEST(EdgeWeightsTest, LinearAndQuadraticEdgesInBothViews) {
    struct Case {
        const char* name;
        AnalysisView view;
        // The plane cases carry radii too, 5 and 11 for example, which must not affect their
        // weights.
        double length, thickness, r1, r2;
        bool midside;
        EdgeWeights expected;
    };
    const Case cases[] = {
        {"plane linear", AnalysisView::TwoDimensional, 6.0, 1.0, 5.0, 11.0, false, {3.0, 3.0, 0.0}},
        {"plane quadratic", AnalysisView::TwoDimensional, 6.0, 1.0, 5.0, 11.0, true, {1.0, 1.0, 4.0}},
        {"plane quadratic, thickness 2",
         AnalysisView::TwoDimensional,
         6.0,
         2.0,
         0.0,
         0.0,
         true,
         {2.0, 2.0, 8.0}},
        {"axisymmetric linear on the axis",
         AnalysisView::Axisymmetric,
         3.0,
         1.0,
         0.0,
         3.0,
         false,
         {1.5, 3.0, 0.0}},
        {"axisymmetric quadratic on the axis",
         AnalysisView::Axisymmetric,
         3.0,
         1.0,
         0.0,
         3.0,
         true,
         {0.0, 1.5, 3.0}},
        {"axisymmetric linear off the axis",
         AnalysisView::Axisymmetric,
         2.0,
         1.0,
         4.0,
         6.0,
         false,
         {2.0 * 14.0 / 6.0, 2.0 * 16.0 / 6.0, 0.0}},
        {"axisymmetric quadratic off the axis",
         AnalysisView::Axisymmetric,
         2.0,
         1.0,
         4.0,
         6.0,
         true,
         {2.0 * 4.0 / 6.0, 2.0 * 6.0 / 6.0, 2.0 * 10.0 / 3.0}},
    };
    for (const Case& c : cases) {
        EdgeWeights w = ComputeEdgeWeights(c.view, c.length, c.thickness, c.r1, c.r2, c.midside);
        EXPECT_DOUBLE_EQ(w.first, c.expected.first) << c.name;
        EXPECT_DOUBLE_EQ(w.second, c.expected.second) << c.name;
        EXPECT_DOUBLE_EQ(w.midside, c.expected.midside) << c.name;
        // The weights integrate 1 (plane) or r (axisymmetric) along the edge.
        double integral = c.length * c.thickness;
        // The integral of r along a straight edge is its length times the mean of the end radii.
        if (c.view == AnalysisView::Axisymmetric) integral *= (c.r1 + c.r2) / 2.0;
        EXPECT_NEAR(w.first + w.second + w.midside, integral, 1e-12) << c.name;
    }
}

// An eight-node rectangle 6 wide and 4 high whose top side (slots 1, 5, 2) carries a flux edge.
class EdgeFluxesTest : public BoundaryTest {
protected:
    // The corners run counterclockwise from the top right, and n5 to n8 are the midsides of sides
    // 1-2, 2-3, 3-4 and 4-1. The top is therefore n1, n5, n2 with length 6, and the left side n2,
    // n6, n3 with length 4.
    void SetUp() override {
        BoundaryTest::SetUp();
        model.settings.analysisType = AnalysisType::Transient;
        model.AddMaterial(-5.0);
        const double x0 = 1.0;  // off the axis, for the axisymmetric cases
        n1 = model.AddNode(x0 + 6.0, 4.0);
        n2 = model.AddNode(x0, 4.0);
        n3 = model.AddNode(x0, 0.0);
        n4 = model.AddNode(x0 + 6.0, 0.0);
        n5 = model.AddNode(x0 + 3.0, 4.0);
        n6 = model.AddNode(x0, 2.0);
        n7 = model.AddNode(x0 + 3.0, 0.0);
        n8 = model.AddNode(x0 + 6.0, 2.0);
        element = model.AddElement({n1, n2, n3, n4, n5, n6, n7, n8}, 1, 9);
        model.AddTimeStep(1.0);
        // The current step supplies the time at which boundary functions are read, here t = 1
        // unless a test replaces the time steps.
        model.run.currentStepNumber = 1;
    }
    int n1 = 0, n2 = 0, n3 = 0, n4 = 0, n5 = 0, n6 = 0, n7 = 0, n8 = 0;
    long element = 0;
};

TEST_F(EdgeFluxesTest, QuadraticEdgeSharesOneFourOne) {
    // The top is 6 long, so a unit flux gives 6 * 1/6 = 1 at the ends and 6 * 4/6 = 4 in the
    // middle.
    model.AddEdge(EdgeList::Water, n2, n1, element, 1.0);  // end nodes in reverse corner order
    ASSERT_EQ(MatchEdgeBoundaries(), 1);
    EXPECT_EQ(model.Edges(EdgeList::Water)[0].midsideNode, n5);
    ASSERT_EQ(DistributeWaterEdgeFluxes(), 1);
    EXPECT_DOUBLE_EQ(model.Boundary(n2).edgeFlux, 1.0);
    EXPECT_DOUBLE_EQ(model.Boundary(n5).edgeFlux, 4.0);
    EXPECT_DOUBLE_EQ(model.Boundary(n1).edgeFlux, 1.0);
    // Share and length equal the flux here only because the flux is 1 and so is the thickness.
    for (int n : {n1, n2, n5}) {
        EXPECT_DOUBLE_EQ(model.Boundary(n).edgeShare, model.Boundary(n).edgeFlux);
        EXPECT_DOUBLE_EQ(model.Boundary(n).contributingLength, model.Boundary(n).edgeFlux);
    }
    EXPECT_EQ(model.Boundary(n3).edgeFlux, 0.0);
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(EdgeFluxesTest, AdjacentEdgesAddUpAndEachStepStartsAfresh) {
    // Corner n2 belongs to both edges: it collects 0.5 * 6/6 from the top and -0.25 * 4/6 from the
    // left side.
    model.AddEdge(EdgeList::Water, n1, n2, element, 0.5);    // top, length 6
    model.AddEdge(EdgeList::Water, n2, n3, element, -0.25);  // left, length 4
    model.Boundary(n3).contributingLength = 99.0;            // left over from an earlier step
    // And on a node no edge reaches now.
    model.Boundary(n4).edgeFlux = 3.0;
    model.Boundary(n4).edgeShare = 2.0;
    model.Boundary(n4).contributingLength = 7.0;
    ASSERT_EQ(MatchEdgeBoundaries(), 1);
    // A second pass with the same input must give the same numbers; without clearing first, the
    // sums would double.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(DistributeWaterEdgeFluxes(), 1);
        EXPECT_DOUBLE_EQ(model.Boundary(n2).edgeFlux, 0.5 * 1.0 - 0.25 * 4.0 / 6.0);
        // Shares add up without the flux, so the negative flux of the left side does not reduce
        // this one.
        EXPECT_DOUBLE_EQ(model.Boundary(n2).edgeShare, 1.0 + 4.0 / 6.0);
        EXPECT_DOUBLE_EQ(model.Boundary(n6).edgeFlux, -0.25 * 16.0 / 6.0);
        EXPECT_DOUBLE_EQ(model.Boundary(n3).contributingLength, 4.0 / 6.0);
        EXPECT_EQ(model.Boundary(n4).edgeFlux, 0.0);
        EXPECT_EQ(model.Boundary(n4).edgeShare, 0.0);
        EXPECT_EQ(model.Boundary(n4).contributingLength, 0.0);
    }
}

// Without edges the nodes are gone through a block at a time: nodes far past the first block are cleared
// as the first ones are, and the climate nodes, in node order, get no length.
TEST_F(EdgeFluxesTest, WithoutEdgesEveryStepClearsWhatWasCollectedBefore) {
    // The fixture has 8 nodes, so these become 309, 599 and 529, spread well apart in the node
    // table.
    int far = 0, farther = 0, climate = 0;
    for (int k = 0; k < 600; ++k) {
        const int n = model.AddNode(20.0 + k, 0.0);
        if (k == 300) far = n;
        if (k == 520) climate = n;
        if (k == 590) farther = n;
    }
    for (int n : {n4, far, farther}) {
        model.Boundary(n).edgeFlux = 3.0;
        model.Boundary(n).edgeShare = 2.0;
        model.Boundary(n).contributingLength = 7.0;
        model.Boundary(n).thermalEdgeFlux = -4.0;
    }
    model.Boundary(far).hydraulicValue = 2.5;  // not collected: it stays
    for (int n : {n2, climate})
        model.Boundary(n).thermalType = static_cast<int>(ThermalBoundaryCode::Climate);
    // This old length must be cleared before the climate records are filled, or 5 would be passed
    // on instead of 0.
    model.Boundary(climate).contributingLength = 5.0;
    // The negative start values show that the records are really written, even when the length is
    // 0.
    model.climateLengths = {-1.0, -1.0};
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(DistributeWaterEdgeFluxes(), 1);
        for (int n : {n4, far, farther}) {
            SCOPED_TRACE(n);
            EXPECT_EQ(model.Boundary(n).edgeFlux, 0.0);
            EXPECT_EQ(model.Boundary(n).edgeShare, 0.0);
            EXPECT_EQ(model.Boundary(n).contributingLength, 0.0);
            // The water distribution leaves thermal fluxes alone, so -4 survives it in the first
            // pass. The thermal distribution at the end of that pass clears it, and the second
            // pass finds 0.
            EXPECT_EQ(model.Boundary(n).thermalEdgeFlux, pass == 0 ? -4.0 : 0.0);
        }
        EXPECT_EQ(model.Boundary(far).hydraulicValue, 2.5);
        EXPECT_EQ(model.climateLengths, (std::vector<double>{0.0, 0.0}));
        ASSERT_EQ(DistributeThermalEdgeFluxes(), 1);
        for (int n : {n4, far, farther}) EXPECT_EQ(model.Boundary(n).thermalEdgeFlux, 0.0);
    }
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(EdgeFluxesTest, AxisymmetricEdgeIntegratesTheRadius) {
    model.settings.analysisView = AnalysisView::Axisymmetric;
    model.AddEdge(EdgeList::Water, n1, n2, element, 2.0);  // from r = 7 to r = 1
    ASSERT_EQ(MatchEdgeBoundaries(), 1);
    ASSERT_EQ(DistributeWaterEdgeFluxes(), 1);
    // The edge is quadratic, so each end takes q L r / 6, with its own radius: 14 at r = 7 and 2
    // at r = 1.
    EXPECT_DOUBLE_EQ(model.Boundary(n1).edgeFlux, 2.0 * 6.0 * 7.0 / 6.0);
    EXPECT_DOUBLE_EQ(model.Boundary(n2).edgeFlux, 2.0 * 6.0 * 1.0 / 6.0);
    // The midside takes q L (r1 + r2) / 3 = 2 * 6 * 8 / 3 = 32, which brings the sum to 48.
    EXPECT_DOUBLE_EQ(model.Boundary(n5).edgeFlux, 2.0 * 6.0 * 8.0 / 3.0);
    // q times the area of the annulus per radian, (7^2 - 1^2) / 2.
    EXPECT_DOUBLE_EQ(model.Boundary(n1).edgeFlux + model.Boundary(n2).edgeFlux + model.Boundary(n5).edgeFlux,
                     2.0 * 24.0);
}

TEST_F(EdgeFluxesTest, EdgeFunctionAndModifiersPerNode) {
    // The modifier works on pressure, found from the previous head as 10 * (head - y) with y = 4
    // along the top.
    model.settings.unitWeightOfWater = 10.0;
    model.functions[1] = {{0, 1, 5.0, 0.0},
                          {{0.0, 3.0, 0.0}, {5.0, 6.0, 0.0}}};  // steps from 3 to 6 at t = 5
    // The step ends exactly where the function jumps, and the later value, 6, is the one that
    // counts.
    model.timeSteps = {{5.0, 5.0}};
    // Between its two points the factor is (p + 40) / 40, so p = -10 gives 0.75.
    model.modifier[2] = {{-40.0, 0.0, 0.025}, {0.0, 1.0, 0.025}};  // linear in the pressure
    model.State(n1).previousHead = 4.0;                            // p = 0: factor 1
    model.State(n5).previousHead = 3.0;                            // p = -10: factor 0.75
    model.State(n2).previousHead = 0.0;                            // p = -40: factor 0
    // The edge names function 1 and modifier 2. The function's value replaces the constant 100,
    // which appears in none of the results.
    model.AddEdge(EdgeList::Water, n1, n2, element, 100.0, 1, 2);
    ASSERT_EQ(MatchEdgeBoundaries(), 1);
    ASSERT_EQ(DistributeWaterEdgeFluxes(), 1);
    EXPECT_DOUBLE_EQ(model.Boundary(n1).edgeFlux, 6.0 * 1.0);
    // Function value 6, midside weight 4 and the factor at this node's own pressure: each node is
    // modified separately, not the edge as a whole.
    EXPECT_DOUBLE_EQ(model.Boundary(n5).edgeFlux, 6.0 * 4.0 * 0.75);
    EXPECT_DOUBLE_EQ(model.Boundary(n2).edgeFlux, 0.0);
    EXPECT_DOUBLE_EQ(model.Boundary(n2).edgeShare, 1.0);  // the weights are not modified
}

TEST_F(EdgeFluxesTest, ClimateNodesReceiveTheirContributingLength) {
    model.Boundary(n2).thermalType = static_cast<int>(ThermalBoundaryCode::Climate);
    model.Boundary(n5).thermalType = static_cast<int>(ThermalBoundaryCode::Climate);
    model.Boundary(n1).thermalType = static_cast<int>(ThermalBoundaryCode::Climate);
    model.climateLengths = {-1.0, -1.0};  // one record fewer than climate nodes: the extra node is left out
    // A zero flux still collects lengths, 1, 4 and 1 along the top. Node n5 comes third in node
    // order, so its 4 finds no record.
    model.AddEdge(EdgeList::Water, n1, n2, element, 0.0);
    ASSERT_EQ(MatchEdgeBoundaries(), 1);
    ASSERT_EQ(DistributeWaterEdgeFluxes(), 1);
    EXPECT_EQ(model.climateLengths, (std::vector<double>{1.0, 1.0}));  // nodes n1 and n2 in node order
}

// A node the boundary view lacks stops a distribution with its message, with or without edges, and the
// climate nodes keep the lengths they had.
TEST_F(EdgeFluxesTest, AMissingNodeLeavesTheClimateLengthsAsTheyWere) {
    model.Boundary(n2).thermalType = static_cast<int>(ThermalBoundaryCode::Climate);
    model.climateLengths = {-1.0};
    // The fixture's 8 nodes and these 300 make 308, and the last one then loses its boundary
    // record.
    for (int k = 0; k < 300; ++k) model.AddNode(20.0 + k, 0.0);
    model.boundaryNodes.pop_back();  // node 308, in a later block than the climate node
    for (const bool edges : {false, true}) {
        SCOPED_TRACE(edges ? "with an edge" : "without edges");
        if (edges) {
            model.AddEdge(EdgeList::Water, n1, n2, element, 1.0);
            ASSERT_EQ(MatchEdgeBoundaries(), 1);
        }
        // Each pass is to find exactly one message, so those of the pass before are removed.
        sink->Clear();
        EXPECT_EQ(DistributeWaterEdgeFluxes(), 0);
        EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Node 308 is not in the model."});
        EXPECT_EQ(model.climateLengths, std::vector<double>{-1.0});
    }
}

TEST_F(EdgeFluxesTest, ThermalEdgesLoadOnlyTheThermalFlux) {
    model.AddEdge(EdgeList::Thermal, n1, n2, element, 3.0);
    // Thermal edges form a list of their own, which is matched by naming it.
    ASSERT_EQ(MatchEdgeList(EdgeList::Thermal), 1);
    ASSERT_EQ(DistributeThermalEdgeFluxes(), 1);
    // The midside weight of 4 times the flux of 3; the water flux and the contributing length of
    // the same node stay at zero.
    EXPECT_DOUBLE_EQ(model.Boundary(n5).thermalEdgeFlux, 12.0);
    EXPECT_DOUBLE_EQ(model.Boundary(n1).thermalEdgeFlux, 3.0);
    EXPECT_EQ(model.Boundary(n5).edgeFlux, 0.0);
    EXPECT_EQ(model.Boundary(n5).contributingLength, 0.0);
}

TEST_F(EdgeFluxesTest, PlanViewMultipliesUnitFluxByArea) {
    model.settings.analysisView = AnalysisView::Plan;
    model.Boundary(n1).hydraulicType = kUnitFlux;
    model.Boundary(n1).hydraulicValue = 0.5;
    // In this view the length field is an area set beforehand: 0.5 * 8 = 4.
    model.Boundary(n1).contributingLength = 8.0;
    model.Boundary(n2).hydraulicType = static_cast<int>(HydraulicBoundaryType::UnitFluxHeadAtElevation);
    model.Boundary(n2).hydraulicFunction = 1;
    model.Boundary(n2).contributingLength = 2.0;
    // The function is 1 at both of its points, so the unit flux at n2 is 1 and its load equals the
    // area of 2.
    model.functions[1] = {{0, 0, 10.0, 0.0}, {{0.0, 0.0, 1.0}, {10.0, 10.0, 1.0}}};
    // A total flux is not multiplied by the area, so this node gets no edge flux.
    model.Boundary(n3).hydraulicType = static_cast<int>(HydraulicBoundaryType::TotalFlux);
    model.Boundary(n3).hydraulicValue = 7.0;
    model.Boundary(n3).contributingLength = 3.0;
    model.Boundary(n4).thermalType = static_cast<int>(ThermalBoundaryCode::UnitFlux);
    model.Boundary(n4).thermalValue = -2.0;
    model.Boundary(n4).contributingLength = 1.5;
    model.AddEdge(EdgeList::Water, n1, n2, element, 100.0);  // edges are not used in the plan view
    ASSERT_EQ(DistributeWaterEdgeFluxes(), 1);
    // It follows the water distribution and still needs the area at n4, -2 * 1.5 = -3, so the
    // water pass must not clear the areas.
    ASSERT_EQ(DistributeThermalEdgeFluxes(), 1);
    EXPECT_DOUBLE_EQ(model.Boundary(n1).edgeFlux, 4.0);
    EXPECT_DOUBLE_EQ(model.Boundary(n2).edgeFlux, 2.0);  // function value 1 at t = 1
    EXPECT_EQ(model.Boundary(n3).edgeFlux, 0.0);
    EXPECT_DOUBLE_EQ(model.Boundary(n3).contributingLength, 3.0);  // the areas stay
    EXPECT_DOUBLE_EQ(model.Boundary(n4).thermalEdgeFlux, -3.0);
}

TEST_F(EdgeFluxesTest, MatchingFindsTheMidsideOfEverySideInEitherOrder) {
    const int corners[4] = {n1, n2, n3, n4};
    const int midsides[4] = {n5, n6, n7, n8};
    for (int j = 0; j < 4; ++j) {
        // Each side is added in both directions, so side j has the edges 2j and 2j + 1, and the
        // two unmatched edges after the loop get the indices 8 and 9.
        model.AddEdge(EdgeList::Water, corners[j], corners[(j + 1) % 4], element, 0.0);
        model.AddEdge(EdgeList::Water, corners[(j + 1) % 4], corners[j], element, 0.0);
    }
    model.AddEdge(EdgeList::Water, n5, n2, element, 0.0);  // first end node is no corner
    model.AddEdge(EdgeList::Water, n1, n3, element, 0.0);  // a diagonal is no side
    // An edge that fits no side is not an error: matching still succeeds and leaves its midside
    // node at 0.
    ASSERT_EQ(MatchEdgeBoundaries(), 1);
    const auto& edges = model.Edges(EdgeList::Water);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(edges[2 * j].midsideNode, midsides[j]) << j;
        EXPECT_EQ(edges[2 * j + 1].midsideNode, midsides[j]) << j;
    }
    EXPECT_EQ(edges[8].midsideNode, 0);
    EXPECT_EQ(edges[9].midsideNode, 0);
}

TEST_F(EdgeFluxesTest, MatchingOnTrianglesAndLinearSides) {
    int a = model.AddNode(0.0, 0.0), b = model.AddNode(2.0, 0.0), c = model.AddNode(0.0, 2.0);
    int ab = model.AddNode(1.0, 0.0), ca = model.AddNode(0.0, 1.0);
    // A triangle leaves slot 4 at 0 and keeps its midsides in slots 5, 6 and 7. Slot 7 belongs to
    // the closing side c-a, not to a side 3-4 as in a quadrilateral, and the 0 in slot 6 makes b-c
    // linear.
    long triangle = model.AddElement({a, b, c, 0, ab, 0, ca}, 1, 3);  // side b-c is linear
    model.AddEdge(EdgeList::Water, b, a, triangle, 0.0);
    model.AddEdge(EdgeList::Water, a, c, triangle, 0.0);
    model.AddEdge(EdgeList::Water, c, b, triangle, 0.0);
    model.Edges(EdgeList::Water)[2].midsideNode = 42;  // stale values are cleared
    ASSERT_EQ(MatchEdgeBoundaries(), 1);
    const auto& edges = model.Edges(EdgeList::Water);
    EXPECT_EQ(edges[0].midsideNode, ab);
    EXPECT_EQ(edges[1].midsideNode, ca);
    EXPECT_EQ(edges[2].midsideNode, 0);
    ASSERT_EQ(DistributeWaterEdgeFluxes(), 1);
    // Side a-b is quadratic and 2 long, which gives b 2/6 = 1/3. Side b-c is linear with length
    // sqrt(8), which gives it half of that.
    EXPECT_DOUBLE_EQ(model.Boundary(b).edgeShare, 1.0 / 3.0 + std::sqrt(8.0) / 2.0);
}

TEST_F(EdgeFluxesTest, EdgeWithoutElementStopsTheMatching) {
    model.AddEdge(EdgeList::Water, n1, n2, element, 0.0);
    model.AddEdge(EdgeList::Water, n2, n3, -1, 0.0);  // element 0
    model.AddEdge(EdgeList::Water, n3, n4, element, 0.0);
    // This edge comes after the faulty one. Its stale value must go although matching stops before
    // reaching it, so the clearing covers the whole list first; a match would have put n7 here.
    model.Edges(EdgeList::Water)[2].midsideNode = 42;
    EXPECT_EQ(MatchEdgeBoundaries(), 0);
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{"Flux boundary edge 2 (nodes 2 and 3) belongs to no element of "
                                       "the model.\nVerify data file with PELLORA DEFINE."});
    EXPECT_EQ(model.Edges(EdgeList::Water)[2].midsideNode, 0);
    model.Edges(EdgeList::Water)[1].element = 7;  // beyond the element table
    EXPECT_EQ(MatchEdgeBoundaries(), 0);
    // Distribution also refuses an edge whose element is not in the table, so it does not depend
    // on the caller heeding a failed matching.
    EXPECT_EQ(DistributeWaterEdgeFluxes(), 0);
    // One message from the first matching and two more from the two calls after it.
    EXPECT_EQ(sink->Count(), 3u);
}

TEST_F(EdgeFluxesTest, EdgeNamingAMissingNodeFailsWithoutWriting) {
    model.AddEdge(EdgeList::Water, n1, n2, element, 1.0);
    // The faulty edge is the second one, so a check made edge by edge during the adding would come
    // too late for the first.
    model.AddEdge(EdgeList::Water, n2, 40, element, 1.0);
    model.Boundary(n1).edgeFlux = 5.0;
    EXPECT_EQ(DistributeWaterEdgeFluxes(), 0);
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Node 40 is not in the model."});
    // Neither cleared to 0 nor added to: the nodes of the edges are checked before anything is
    // written, and a failed call leaves the old loads whole.
    EXPECT_EQ(model.Boundary(n1).edgeFlux, 5.0);
}

}  // namespace
