// The side table, element centres, integration-region outlines, the extrapolation of point values to
// the nodes, and the plane geometry of points in elements.

#include <algorithm>
#include <cmath>
#include <random>

#include "results/ElementGeometry.h"
#include "results/ResultsTestSupport.h"
#include "shapes/GaussPoints.h"
#include "shapes/PlaneGeometry.h"
#include "shapes/PointExtrapolation.h"
#include "shapes/ShapeFunctions.h"
#include "shapes/VectorBasics.h"

using namespace pellora::test;

namespace {

// Builds small meshes by hand in the shared results model and checks the geometry derived from
// them against values worked out independently. The helpers append nodes and elements numbered
// from 1 in table order, and the functions under test then find them by number. Side tests fill
// the side table from the elements and look rows up by node pair; others check centres, region
// outlines and the spreading of point values to nodes. The last tests use plain coordinate arrays
// and need no mesh. Tests that loop over meshes reset the model each time, so numbering starts
// again at 1.
class ElementGeometryTest : public ResultsTest {
protected:
    // Appends node number count + 1 and returns it.
    static std::int32_t AddNode(float x, float y) {
        // The number is the index plus one, which NodeNo relies on to find the node again. The
        // node results grow along with the nodes, so both tables keep the same length.
        auto& nodes = TheResultsModel().nodes;
        const std::size_t n = nodes.Count();
        nodes.SetCount(n + 1);
        nodes[n] = ContourNode{};
        nodes[n].number = static_cast<std::int32_t>(n + 1);
        nodes[n].x = x;
        nodes[n].y = y;
        TheResultsModel().nodeResults.SetCount(n + 1);
        return nodes[n].number;
    }
    // Fills the node slots in the order given, at most eight; slots not named stay 0, which means
    // empty. The order matters, since it fixes the direction in which the sides run and which node
    // counts as the first corner.
    static std::int32_t AddElement(std::initializer_list<std::int32_t> slots, int points = 4) {
        auto& elements = TheResultsModel().elements;
        const std::size_t n = elements.Count();
        elements.SetCount(n + 1);
        ContourElement& e = elements[n];
        e = ContourElement{};
        e.number = static_cast<std::int32_t>(n + 1);
        int k = 0;
        for (std::int32_t node : slots) e.nodes[k++] = node;
        e.material = 1;
        e.pointCount = static_cast<std::uint8_t>(points);
        return e.number;
    }
    static ContourNode& NodeNo(std::int32_t n) {
        return TheResultsModel().nodes[static_cast<std::size_t>(n - 1)];
    }
    // Returns a copy, so a test can keep the rows while the model's own table is emptied and built
    // again.
    static std::vector<ContourEdge> Edges() {
        const auto& edges = TheResultsModel().edges;
        return std::vector<ContourEdge>(edges.begin(), edges.end());
    }
};

// A linear field of the plane.
double Field(double x, double y) {
    // Shape functions that sum to one reproduce a linear field, so its value at a mapped point is
    // known exactly and any error comes from the extrapolation.
    return 2.5 - 0.75 * x + 1.25 * y;
}

}  // namespace

TEST_F(ElementGeometryTest, EverySideIsOneRowWithItsElementsInOrder) {
    // Two quadrilaterals side by side and a triangle on top of the right one, numbered so that the
    // element listed first is not the smaller number on every side.
    const int a = AddNode(0, 0), b = AddNode(1, 0), c = AddNode(2, 0), d = AddNode(0, 1), e = AddNode(1, 1),
              f = AddNode(2, 1), g = AddNode(1.5f, 2);
    AddElement({e, d, a, b});
    AddElement({f, e, b, c});
    AddElement({e, f, g}, 3);
    EXPECT_EQ(ContourAddElementEdges(0), 0);
    const std::vector<ContourEdge> edges = Edges();
    // The elements have 4 + 4 + 3 = 11 sides, and two of them, b-e and e-f, are shared, which
    // leaves 9 rows.
    ASSERT_EQ(edges.size(), 9u);
    for (std::size_t k = 0; k < edges.size(); ++k) {
        // Each row holds its smaller node first and the rows ascend by node1, then node2. The
        // lookup by node pair depends on this order.
        EXPECT_LT(edges[k].node1, edges[k].node2);
        if (k > 0) {
            EXPECT_TRUE(edges[k - 1].node1 < edges[k].node1 ||
                        (edges[k - 1].node1 == edges[k].node1 && edges[k - 1].node2 < edges[k].node2));
        }
        // A second element of 0 marks a side that belongs to one element, such as a-d on the outer
        // edge.
        if (edges[k].element2 != 0) {
            EXPECT_LT(edges[k].element1, edges[k].element2);
        }
    }
    std::size_t index = 0;
    ASSERT_EQ(ContourFindEdge(e, b, edges.data(), edges.size(), index), 1);
    EXPECT_EQ(edges[index].element1, 1);
    EXPECT_EQ(edges[index].element2, 2);
    ASSERT_EQ(ContourFindEdge(f, e, edges.data(), edges.size(), index), 1);  // either order
    EXPECT_EQ(edges[index].element1, 2);
    EXPECT_EQ(edges[index].element2, 3);
    ASSERT_EQ(ContourFindEdge(a, d, edges.data(), edges.size(), index), 1);
    EXPECT_EQ(edges[index].element2, 0);

    // A third element on a side keeps the smaller and the larger of its first element and the new one.
    AllocGlobalArray(TheResultsModel().edges, 0);
    // The new element repeats four node pairs already in use, so no row is added. Both b-e and e-f
    // now have three elements, yet the result is 1, so it signals the condition and does not count
    // such sides. On b-e the first element is 1 and the new one 4, so element 2 drops out of the
    // row.
    AddElement({e, b, c, f});  // over element 2
    EXPECT_EQ(ContourAddElementEdges(0), 1);
    const std::vector<ContourEdge> again = Edges();
    ASSERT_EQ(ContourFindEdge(e, b, again.data(), again.size(), index), 1);
    EXPECT_EQ(again[index].element1, 1);
    EXPECT_EQ(again[index].element2, 4);
    EXPECT_EQ(again.size(), 9u);
}

TEST_F(ElementGeometryTest, FindEdgeGivesTheRowOrWhereItWouldBeInserted) {
    std::vector<ContourEdge> rows;
    // Starts at a value that cannot be right, to show that the index is written even for an empty
    // table.
    std::size_t index = 9;
    EXPECT_EQ(ContourFindEdge(3, 7, rows.data(), 0, index), 0);
    EXPECT_EQ(index, 0u);

    // Sorted tables of several shapes: dense, sparse, with runs of one node1; every key is found where
    // a binary search finds it, or gets the insertion index a binary search gives.
    std::mt19937 random(36);
    // Sizes go from an empty table over 3 nodes to up to 195 pairs over 276 nodes. The generator
    // has a fixed seed, so a failing table can be produced again.
    for (int table = 0; table < 40; ++table) {
        std::vector<std::pair<int, int>> pairs;
        const int nodes = 3 + table * 7;
        std::uniform_int_distribution<int> node(1, nodes);
        for (int k = 0; k < table * 5; ++k) {
            int p = node(random), q = node(random);
            // A side needs two different nodes, so equal draws are dropped and a table may hold
            // fewer pairs than were drawn.
            if (p != q) pairs.push_back({std::min(p, q), std::max(p, q)});
        }
        // Sorting comes first because unique removes only neighbouring duplicates.
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        rows.assign(pairs.size(), ContourEdge{});
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            rows[k].node1 = pairs[k].first;
            rows[k].node2 = pairs[k].second;
        }
        // Keys run from node 0 to two past the highest node, so insertion places before the first
        // row and after the last one are covered too.
        for (int p = 0; p <= nodes + 1; ++p)
            for (int q = p + 1; q <= nodes + 2; ++q) {
                const auto at = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(p, q));
                const bool present = at != pairs.end() && *at == std::make_pair(p, q);
                // The larger node is passed first on purpose: the lookup has to order the pair
                // itself.
                ASSERT_EQ(ContourFindEdge(q, p, rows.data(), rows.size(), index), present ? 1 : 0)
                    << table << ": " << p << "-" << q;
                ASSERT_EQ(index, static_cast<std::size_t>(at - pairs.begin()))
                    << table << ": " << p << "-" << q;
            }
    }
}

TEST_F(ElementGeometryTest, InsertEdgeKeepsTheOrder) {
    pellora::RecordTable<ContourEdge> table;
    // The order of arrival covers each kind of place: 5-9 into an empty table, 1-2 at the front,
    // 5-6 and 1-3 in between, and 7-8 at the end.
    for (auto [p, q] : {std::pair{5, 9}, {1, 2}, {5, 6}, {7, 8}, {1, 3}}) {
        ContourEdge row{};
        row.node1 = p;
        row.node2 = q;
        std::size_t index = 0;
        // The insertion takes its position from this lookup, so the lookup must be repeated for
        // each row, on the table as it then stands.
        ASSERT_EQ(ContourFindEdge(p, q, table.Data(), table.Count(), index), 0);
        ASSERT_EQ(ContourInsertEdge(table, row, index), 1);
    }
    std::vector<std::pair<int, int>> order;
    for (const ContourEdge& row : table) order.push_back({row.node1, row.node2});
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {5, 6}, {5, 9}, {7, 8}}));
}

TEST_F(ElementGeometryTest, SidesTakeTheUnitFluxOfTheirNodesOutsideThePlanView) {
    // fromNodes is handed to ContourAddElementEdges and says whether sides take their boundary
    // data from the nodes; sideTakes is whether side a-b should then carry a flux.
    struct Case {
        const char* name;
        std::int32_t geometry;
        int fromNodes;
        std::uint8_t typeA, typeB;
        bool sideTakes;
    };
    const Case cases[] = {
        {"both unit flux", kTwoDimensionalGeometry, 1, 3, 3, true},
        {"unit flux with the head at the elevation", kAxisymmetricGeometry, 1, 5, 3, true},
        {"one node only", kTwoDimensionalGeometry, 1, 3, 1, false},
        {"plan view", kPlanGeometry, 1, 3, 3, false},
        {"boundary data from qBOUNDARY instead", kTwoDimensionalGeometry, 0, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ResetResultsModel(1, 0), 1);
        TheResultsModel().geometry = c.geometry;
        const int a = AddNode(0, 0), b = AddNode(1, 0), n3 = AddNode(1, 1), n4 = AddNode(0, 1);
        // Nodes a and b fill slots 3 and 4, so the element runs from a to b and a is the side's
        // first node. That is why function 4 of a is expected on the side and not 6 of b.
        AddElement({n3, n4, a, b});
        NodeNo(a).hydraulicType = c.typeA;
        NodeNo(a).hydraulicValue = 2e-6f;
        NodeNo(a).hydraulicFunction = 4;
        NodeNo(a).hydraulicModifier = 5;
        NodeNo(b).hydraulicType = c.typeB;
        NodeNo(b).hydraulicValue = 4e-6f;
        NodeNo(b).hydraulicFunction = 6;
        ASSERT_EQ(ContourAddElementEdges(c.fromNodes), 0);
        const std::vector<ContourEdge> edges = Edges();
        ASSERT_EQ(edges.size(), 4u);
        std::size_t index = 0;
        ASSERT_EQ(ContourFindEdge(a, b, edges.data(), edges.size(), index), 1);
        const ContourEdge& side = edges[index];
        EXPECT_EQ(side.hydraulicFlag, c.sideTakes ? 1 : 0);
        if (c.sideTakes) {
            // The side gets the mean of its two nodes: (2e-6 + 4e-6) / 2 = 3e-6.
            EXPECT_FLOAT_EQ(side.hydraulicValue, 3e-6f);
            // The function and modifier of the side's first node as the element runs.
            EXPECT_EQ(side.hydraulicFunction, 4);
            EXPECT_EQ(side.hydraulicModifier, 5);
        }
        // Clearing does not depend on the side taking the flux: with one flux node only, the
        // node's value and function are still set to 0. In plan view, or when the data does not
        // come from the nodes, they stay.
        const bool cleared = c.fromNodes && c.geometry != kPlanGeometry;
        EXPECT_EQ(NodeNo(a).hydraulicValue, cleared ? 0.0f : 2e-6f);
        EXPECT_EQ(NodeNo(a).hydraulicFunction, cleared ? 0 : 4);
        EXPECT_EQ(NodeNo(a).hydraulicType, c.typeA);  // the type stays
        for (std::size_t k = 0; k < edges.size(); ++k)
            if (k != index) {
                EXPECT_EQ(edges[k].hydraulicFlag, 0);
            }
    }
}

TEST_F(ElementGeometryTest, CentresAreTheMeansOfTheCorners) {
    const int a = AddNode(0, 0), b = AddNode(4, 0), c = AddNode(4, 2), d = AddNode(0, 2);
    AddElement({c, d, a, b});
    AddElement({a, b, c}, 3);
    // Two filled slots are averaged over two: (0 + 4) / 2 = 2 and (0 + 2) / 2 = 1. The divisor is
    // thus the number of nodes present, whatever the point count.
    AddElement({a, c}, 1);
    float x = -1, y = -1;
    ComputeElementCentre(1, x, y);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    ComputeElementCentre(2, x, y);
    EXPECT_FLOAT_EQ(x, 8.0f / 3.0f);
    EXPECT_FLOAT_EQ(y, 2.0f / 3.0f);
    ComputeElementCentre(3, x, y);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    // An unknown element number sets the centre to 0, so the result of the previous call does not
    // linger.
    ComputeElementCentre(4, x, y);  // no such element
    EXPECT_EQ(x, 0.0f);
}

TEST_F(ElementGeometryTest, RegionOutlinesFollowTheIntegrationPoints) {
    // A 3 x 3 square with a curved mid-side node on its top side.
    const int c1 = AddNode(3, 3), c2 = AddNode(0, 3), c3 = AddNode(0, 0), c4 = AddNode(3, 0);
    // Slot 5 is the middle of the side between slots 1 and 2. It is raised from 3 to 3.6 so that
    // an outline which uses the node differs from one that takes the straight side.
    const int m1 = AddNode(1.5f, 3.6f);
    AddElement({c1, c2, c3, c4, m1}, 4);
    AddElement({c1, c2, c3, c4, m1}, 9);
    AddElement({c1, c2, c3}, 3);
    AddElement({c1, c2, c3}, 1);
    ASSERT_EQ(BuildGaussRegionOutlines(), 1);
    const ResultsModel& m = TheResultsModel();
    ASSERT_EQ(m.outlines.Count(), 4u);
    ASSERT_EQ(m.regionMarks.Count(), 4u);

    // Nine outline points in three rows. The first row passes through the raised node, while sides
    // without a node use their midpoint; the centre stays at 1.5, 1.5 and does not follow the
    // curve.
    const GaussRegionOutline& four = m.outlines[0];  // c1, m1, c2 / m4, centre, m2 / c4, m3, c3
    const float fourX[9] = {3, 1.5f, 0, 3, 1.5f, 0, 3, 1.5f, 0};
    const float fourY[9] = {3, 3.6f, 3, 1.5f, 1.5f, 1.5f, 0, 0, 0};
    for (int k = 0; k < 9; ++k) {
        EXPECT_FLOAT_EQ(four.x[k], fourX[k]) << k;
        EXPECT_FLOAT_EQ(four.y[k], fourY[k]) << k;
    }
    // Sixteen points in four rows of four. The raised node has no effect here: the first row stays
    // at y = 3. The thirds are rounded, hence the tolerance.
    const GaussRegionOutline& nine = m.outlines[1];  // the straight sides, in thirds
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(nine.x[4 * row + column], 3.0f - column, 1e-6) << row << "," << column;
            EXPECT_NEAR(nine.y[4 * row + column], 3.0f - row, 1e-6) << row << "," << column;
        }
    // The centre is the mean of the corners, (3 + 0 + 0) / 3 = 1 and (3 + 3 + 0) / 3 = 2. The
    // midpoints follow in the order c1-c2, c2-c3, c3-c1.
    const GaussRegionOutline& three = m.outlines[2];  // c1, c2, c3, centre, the side midpoints
    const float threeX[7] = {3, 0, 0, 1, 1.5f, 0, 1.5f};
    const float threeY[7] = {3, 3, 0, 2, 3, 1.5f, 1.5f};
    for (int k = 0; k < 7; ++k) {
        EXPECT_FLOAT_EQ(three.x[k], threeX[k]) << k;
        EXPECT_FLOAT_EQ(three.y[k], threeY[k]) << k;
    }
    // An element with one point has no inner division, and its outline is left at zero.
    for (float v : m.outlines[3].x) EXPECT_EQ(v, 0.0f);

    struct Case {
        long element;
        std::vector<int> points;  // of regions 1, 2, ...
    };
    // Regions are counted in rows, points by corners first. For nine points the rows read 1 5 2, 8
    // 9 6 and 4 7 3: corners 1 to 4, sides 5 to 8, middle 9. The closing 0 in each list is the
    // answer for a region past the last one.
    const Case cases[] = {
        {1, {1, 2, 4, 3, 0}}, {2, {1, 5, 2, 8, 9, 6, 4, 7, 3, 0}}, {3, {1, 2, 3, 0}}, {4, {1, 0}}};
    for (const Case& c : cases)
        for (std::size_t r = 0; r < c.points.size(); ++r)
            EXPECT_EQ(RegionToIntegrationPoint(c.element, static_cast<int>(r + 1)), c.points[r])
                << c.element << " region " << r + 1;
    EXPECT_EQ(RegionToIntegrationPoint(9, 1), 0);
}

TEST_F(ElementGeometryTest, ALinearFieldExtrapolatesExactlyToTheNodesOfEveryElementShape) {
    struct Shape {
        const char* name;
        std::vector<std::pair<float, float>> nodes;  // slots 1 to 8 in order, (nan, nan) for an empty slot
        int points;
    };
    const float e = std::nanf("");
    // The 8-node shape with 4 points has its mid-side nodes at exact midpoints, for example (3.2 -
    // 0.4) / 2 = 1.4, because four values carry no more than a bilinear variation. Curved sides
    // appear only with 9 points or with the triangle.
    const Shape shapes[] = {
        {"4-node quadrilateral, 4 points", {{3.2f, 2.9f}, {-0.4f, 2.1f}, {0.1f, -0.3f}, {2.7f, 0.2f}}, 4},
        {"4-node quadrilateral, 9 points", {{3.2f, 2.9f}, {-0.4f, 2.1f}, {0.1f, -0.3f}, {2.7f, 0.2f}}, 9},
        {"8-node quadrilateral, 4 points",
         {{3.2f, 2.9f},
          {-0.4f, 2.1f},
          {0.1f, -0.3f},
          {2.7f, 0.2f},
          {1.4f, 2.5f},
          {-0.15f, 0.9f},
          {1.4f, -0.05f},
          {2.95f, 1.55f}},
         4},
        {"8-node quadrilateral with curved sides, 9 points",
         {{3.2f, 2.9f},
          {-0.4f, 2.1f},
          {0.1f, -0.3f},
          {2.7f, 0.2f},
          {1.5f, 2.9f},
          {-0.5f, 0.7f},
          {1.3f, 0.2f},
          {3.1f, 1.4f}},
         9},
        {"quadrilateral with one mid-side node, 9 points",
         {{2, 2}, {0, 2}, {0, 0}, {2, 0}, {1, 2.3f}, {e, e}, {e, e}, {e, e}},
         9},
        {"3-node triangle, 3 points", {{0.2f, 0.1f}, {2.9f, 0.6f}, {1.1f, 2.4f}}, 3},
        {"6-node triangle with a curved side, 3 points",
         {{0.2f, 0.1f}, {2.9f, 0.6f}, {1.1f, 2.4f}, {e, e}, {1.6f, 0.1f}, {2.2f, 1.7f}, {0.5f, 1.3f}},
         3},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(ResetResultsModel(1, 0), 1);
        int slots[8] = {};
        double X[8] = {}, Y[8] = {};
        for (std::size_t k = 0; k < s.nodes.size(); ++k) {
            // NaN compares unequal even to itself, so it needs isnan. A skipped slot keeps node 0,
            // which tells the shape functions that the node is absent.
            if (std::isnan(s.nodes[k].first)) continue;
            slots[k] = AddNode(s.nodes[k].first, s.nodes[k].second);
            X[k] = s.nodes[k].first;
            Y[k] = s.nodes[k].second;
        }
        auto& elements = TheResultsModel().elements;
        elements.SetCount(1);
        elements[0] = ContourElement{};
        elements[0].number = 1;
        // All eight slots are copied with their gaps, so the 6-node triangle keeps slot 4 empty
        // and its side nodes in 5 to 7.
        std::copy(slots, slots + 8, elements[0].nodes);
        elements[0].pointCount = static_cast<std::uint8_t>(s.points);

        // The field at the integration points, which lie where the element's shape functions put them.
        GaussPoint gauss[kMaxGaussPoints];
        FillGaussPoints(gauss, s.points);
        // Zeroed so that, with 4 points, the products over eight entries below pick up nothing
        // from the unused places.
        double values[kMaxGaussPoints] = {};
        for (int j = 0; j < s.points; ++j) {
            double N[8];
            ComputeShapeFunctions(N, gauss[j].r, gauss[j].s, slots);
            values[j] = Field(DotProduct(N, X, 8), DotProduct(N, Y, 8));
        }
        double atNodes[8] = {};
        // Triangles go through the element, because the plane through three values depends on
        // where the points lie. Quadrilaterals need only weights fixed by point count and slot.
        if (s.points < 4) {
            ExtrapolatePointValuesToNodes(1, values, atNodes);
        } else {
            for (int k = 0; k < 8; ++k) {
                double weights[8];
                NodeExtrapolationWeights(s.points, k, weights);
                // Eight values enter even with 9 points, so the middle one, the ninth, plays no
                // part in the node values.
                atNodes[k] = DotProduct(weights, values, 8);
            }
        }
        for (int k = 0; k < 8; ++k)
            if (slots[k] != 0) {
                EXPECT_NEAR(atNodes[k], Field(X[k], Y[k]), 1e-6) << "slot " << k + 1;
            }
    }
}

// Covers the two cases in which no plane can be laid through the values. One point fills all eight
// slots, empty ones included; the flat triangle gives its three nodes the mean, (1 + 2 + 6) / 3 =
// 3, and the other slots 0.
TEST_F(ElementGeometryTest, OnePointGivesEverySlotItsValueAndAFlatTriangleTheMean) {
    const int a = AddNode(0, 0), b = AddNode(1, 0), c = AddNode(2, 0);
    AddElement({a, b, c}, 1);
    AddElement({a, b, c}, 3);  // no area: the points lie on one line
    const double one[1] = {4.5};
    double out[8];
    ExtrapolatePointValuesToNodes(1, one, out);
    for (double v : out) EXPECT_EQ(v, 4.5);
    const double three[3] = {1.0, 2.0, 6.0};
    ExtrapolatePointValuesToNodes(2, three, out);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(out[k], 3.0);
    for (int k = 3; k < 8; ++k) EXPECT_EQ(out[k], 0.0);
}

TEST_F(ElementGeometryTest, NaturalCoordinatesInvertTheElementMaps) {
    const double quad[8] = {3.2, 2.9, -0.4, 2.1, 0.1, -0.3, 2.7, 0.2};
    double r = 5, s = 5;
    // The mean of the four corners is the image of the natural origin, so exactly 0, 0 is
    // expected, not a near value.
    ASSERT_EQ(
        LocalCoordinatesInElement(r, s, (3.2 - 0.4 + 0.1 + 2.7) / 4, (2.9 + 2.1 - 0.3 + 0.2) / 4, quad, 4),
        1);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(s, 0.0);

    // Points of a distorted quadrilateral, of a parallelogram and of a rectangle (where the cases with
    // vanishing terms apply), mapped by the bilinear functions and found again.
    const double parallelogram[8] = {3, 1, 1, 1, 0, 0, 2, 0};
    const double rectangle[8] = {2, 1, 0, 1, 0, 0, 2, 0};
    const double rotated[8] = {0, 2, -1, 1, 0, 0, 1, 1};
    for (const double* corners : {quad, parallelogram, rectangle, rotated})
        for (double rr : {-0.9, -0.3, 0.0, 0.4, 1.0})
            for (double ss : {-1.0, -0.5, 0.2, 0.7}) {
                // Corner 1 lies at r = s = 1, and the others follow through (-1, 1), (-1, -1) and
                // (1, -1). On the rectangle r = 0.4 and s = 0.2 give x = 1.4 and y = 0.6, which
                // must lead back to 0.4 and 0.2.
                const double n[4] = {(1 + rr) * (1 + ss) / 4, (1 - rr) * (1 + ss) / 4,
                                     (1 - rr) * (1 - ss) / 4, (1 + rr) * (1 - ss) / 4};
                double x = 0, y = 0;
                for (int k = 0; k < 4; ++k) {
                    x += n[k] * corners[2 * k];
                    y += n[k] * corners[2 * k + 1];
                }
                ASSERT_EQ(LocalCoordinatesInElement(r, s, x, y, corners, 4), 1) << rr << "," << ss;
                EXPECT_NEAR(r, rr, 1e-9) << corners[0] << ": " << rr << "," << ss;
                EXPECT_NEAR(s, ss, 1e-9) << corners[0] << ": " << rr << "," << ss;
            }

    const double triangle[6] = {1, 1, 4, 2, 2, 5};
    // In a triangle r and s are the shares of the sides from corner 1 to corners 2 and 3, here (3,
    // 1) and (1, 4), so the point is 2.25, 3.25.
    ASSERT_EQ(LocalCoordinatesInElement(r, s, 1 + 0.25 * 3 + 0.5 * 1, 1 + 0.25 * 1 + 0.5 * 4, triangle, 3),
              1);
    EXPECT_NEAR(r, 0.25, 1e-12);
    EXPECT_NEAR(s, 0.5, 1e-12);
    const double flat[6] = {0, 0, 1, 1, 2, 2};
    // Corners on one line or all at one point have no inverse map, and the result is 0 instead of
    // coordinates.
    EXPECT_EQ(LocalCoordinatesInElement(r, s, 0.5, 0.2, flat, 3), 0);
    const double collapsed[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(LocalCoordinatesInElement(r, s, 2, 0, collapsed, 4), 0);
}

TEST_F(ElementGeometryTest, PointsOnTheBoundaryAreInside) {
    const float square[8] = {0, 0, 2, 0, 2, 2, 0, 2};
    const float triangle[6] = {0, 0, 2, 0, 0, 2};
    struct Case {
        float x, y;
        const float* corners;
        int type;
        int inside;
    };
    // The sloping side of the triangle is x + y = 2: the point 1, 1 lies on it and counts as
    // inside, while 1.2, 1.2 sums to 2.4 and is outside.
    const Case cases[] = {
        {1, 1, square, 4, 1},     {0, 0, square, 4, 1},         {2, 1, square, 4, 1},
        {2.01f, 1, square, 4, 0}, {1, -0.01f, square, 4, 0},    {0.5f, 0.5f, triangle, 3, 1},
        {1, 1, triangle, 3, 1},   {1.2f, 1.2f, triangle, 3, 0}, {0, 2, triangle, 3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PointInElement(c.x, c.y, c.corners, c.type), c.inside)
            << c.x << "," << c.y << " of " << c.type;
}

TEST_F(ElementGeometryTest, SegmentsMeetAtTheirCrossingOrACommonEnd) {
    struct Case {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int meets;
        double x, y;
    };
    // The collinear pair shares the stretch from 1 to 2 but has no single meeting point, so the
    // answer is 0. In the last row the lines would cross at 2.5, 2.5, beyond the first segment's
    // end at 1, 1. For the steep one, y = 5x reaches 2 at x = 0.4.
    const Case cases[] = {
        {0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},        // crossing
        {0, 0, 1, 1, 1, 1, 2, 0, 1, 1, 1},        // touching at an end
        {0, 0, 2, 0, 1, 0, 3, 0, 0, 0, 0},        // collinear horizontal
        {0, 0, 0, 2, 1, 0, 1, 2, 0, 0, 0},        // both vertical
        {1, -1, 1, 3, 0, 0, 4, 2, 1, 1, 0.5},     // first vertical
        {0, 1, 4, 1, 2, 0, 3, 4, 1, 2.25, 1},     // first horizontal
        {0, 0, 1, 5, 0, 2, 3, 2, 1, 0.4, 2},      // steep first segment
        {0, 0, 1, -5, 0, -2, 3, -2, 1, 0.4, -2},  // steep with a negative gradient
        {0, 0, 1, 1, 2, 0, 3, 1, 0, 0, 0},        // parallel
        {0, 0, 1, 1, 5, 0, 0, 5, 0, 0, 0},        // apart
    };
    for (const Case& c : cases) {
        double x = -9, y = -9;
        ASSERT_EQ(IntersectSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y), c.meets)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // Without a meeting point the coordinates are not compared, so the zeros in those rows
        // carry no expectation.
        if (!c.meets) continue;
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}
