// Cover layers meshed on top of a mesh: the surface chain, its segments, the layers and their marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mesh/CoverLayerRows.h"
#include "mesh/CoverLayers.h"
#include "mesh/EdgeTableConnection.h"
#include "mesh/RegionMesh.h"
#include "mesh/RegionMeshTestSupport.h"
#include "model/ElementSides.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

class CoverLayersTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ConnectEdgeTableToModel();
        SetCoincidenceTolerances(0, 10, 0, 10);  // 0.001
        CoverLayerTool() = {};
    }
    void TearDown() override {
        CoverLayerTool() = {};
        ModelFixture::TearDown();
    }
    // A quadrilateral region of the ground, joined to the model: e1 elements along its bottom.
    static void Ground(std::vector<Corner> corners, int e1, int e2, int secondaryNodes = 0) {
        RegionMeshSettings s;
        s.e1 = e1;
        s.e2 = e2;
        s.secondaryNodes = secondaryNodes;
        AddRegionCorners(s, corners);
        ASSERT_EQ(GenerateRegionMesh(s), 1);
        ASSERT_EQ(FinishRegionMesh(), 1);
    }
    static void Pick(CoverPoint a, CoverPoint b) { CoverLayerTool().points = {a, b}; }
    // An empty model and tool for the next case of a table.
    static void StartAgain() {
        FreeModel();
        Model() = DefineModelStore{};
        ASSERT_EQ(NewModel(0, 0), 1);
        ConnectEdgeTableToModel();
        CoverLayerTool() = {};
    }

    // Used nodes by their cover code, as (x, y) rounded to 1e-4.
    static std::map<int, std::set<std::pair<long, long>>> NodesByCode() {
        std::map<int, std::set<std::pair<long, long>>> codes;
        for (const DefineNode& n : Model().nodes)
            if (n.number != 0) codes[n.coverLayer].insert({std::lround(n.x * 1e4), std::lround(n.y * 1e4)});
        return codes;
    }
    static int ElementsOfLayer(int k) {
        int count = 0;
        for (const DefineElement& e : Model().elements) count += e.number != 0 && e.reserved == k;
        return count;
    }
};

std::set<std::pair<long, long>> Row(std::initializer_list<double> xs, std::function<double(double)> y) {
    std::set<std::pair<long, long>> points;
    for (double x : xs) points.insert({std::lround(x * 1e4), std::lround(y(x) * 1e4)});
    return points;
}

TEST(CoverLayerRules, PinchedDivisionsAreTheNearestDivisorOrMultipleOfTheSideCount) {
    // From {5, 2}: never 1, which a layer cannot have (without a divisor from 2 below, the one above);
    // from {1000, ...}: no multiple beyond the largest int.
    struct Case {
        int sides, y, expected;
    } cases[] = {{6, 4, 3},
                 {4, 6, 4},
                 {5, 12, 10},
                 {6, 3, 3},
                 {4, 8, 8},
                 {6, 6, 6},
                 {12, 5, 4},
                 {3, 7, 6},
                 {5, 2, 5},
                 {5, 3, 5},
                 {7, 3, 7},
                 {9, 2, 3},
                 {3, 2, 3},
                 {1000, 2147483600, 2147483000},
                 {3, 2147483647, 2147483646},
                 {2, 2147483647, 2147483646}};
    for (const Case& c : cases)
        EXPECT_EQ(AdjustPinchedDivisions(c.sides, c.y), c.expected) << c.sides << " sides, " << c.y;
}

TEST(CoverLayerRules, ASegmentIsOneRegionWithTheSmallerCountOnSideOne) {
    // Nodes: left 0, right 1, top-left 2, top-right 3 (-1 where the layer is 0 thick).
    struct Case {
        const char* what;
        long topLeft, topRight;
        int sides, y;
        MeshPattern pattern;
        std::array<std::int32_t, 4> corners;
        int e1, e2;
    } cases[] = {
        {"both ends thick", 2, 3, 5, 2, MeshPattern::Quadrilateral, {3, 1, 2, 4}, 2, 5},
        {"thin right, more sides", 2, -1, 6, 3, MeshPattern::MixedQuadTri, {3, 1, 2, 0}, 3, 6},
        {"thin right, more divisions", 2, -1, 2, 4, MeshPattern::MixedQuadTri, {2, 1, 3, 0}, 2, 4},
        {"thin left, more sides", -1, 3, 6, 3, MeshPattern::MixedQuadTri, {4, 2, 1, 0}, 3, 6},
        {"thin left, more divisions", -1, 3, 2, 4, MeshPattern::MixedQuadTri, {1, 2, 4, 0}, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RegionMeshSettings s = CoverSegmentRegion(0, 1, c.topLeft, c.topRight, 7, c.sides, c.y, 0);
        EXPECT_EQ(s.pattern, c.pattern);
        EXPECT_EQ(s.cornerCount, c.corners[3] ? 4 : 3);
        EXPECT_EQ((std::array<std::int32_t, 4>{s.cornerNodes[0], s.cornerNodes[1], s.cornerNodes[2],
                                               s.cornerNodes[3]}),
                  c.corners);
        EXPECT_EQ(s.e1, c.e1);
        EXPECT_EQ(s.e2, c.e2);
        EXPECT_EQ(s.material, 7);
    }
}

TEST(CoverLayerRules, ARowIsReadBackFromItsListTextOrRefused) {
    const CoverLayer row{3, 2, 4, 1.25, 0.0};
    const std::string text = FormatCoverLayerRow(row);
    EXPECT_EQ(text, "3\t2\t\t4\t1.25\t0");
    CoverLayer back;
    ASSERT_TRUE(ReadCoverLayerRow(text, back));
    EXPECT_EQ(back.layer, 3);
    EXPECT_EQ(back.material, 2);
    EXPECT_EQ(back.yDivisions, 4);
    EXPECT_DOUBLE_EQ(back.depthLeft, 1.25);
    EXPECT_DOUBLE_EQ(back.depthRight, 0.0);
    for (const char* bad : {"", "1 2 3 4", "1 2 x 4 5", "layer"})
        EXPECT_FALSE(ReadCoverLayerRow(bad, back)) << bad;
}

TEST_F(CoverLayersTest, TheSurfaceChainSplitsWhereTheGradientChangesAndStopsAtAStep) {
    // Five sides rising 0.1 per unit, then three rising 0.2.
    Ground({{0, 0}, {5, 0}, {5, 2.5f}, {0, 2}}, 5, 2);
    Ground({{5, 0}, {8, 0}, {8, 3.1f}, {5, 2.5f}}, 3, 2);
    const std::vector<std::size_t> chain = CollectSurfaceEdgesBetween({0, 2}, {8, 3.1});
    ASSERT_EQ(chain.size(), 8u);
    const auto [left, right] = GetCoverLayerEndNodes(chain.front(), chain.back());
    EXPECT_FLOAT_EQ(Model().nodes[left].x, 0);
    EXPECT_FLOAT_EQ(Model().nodes[right].x, 8);
    const std::vector<CoverLayerSegment> segments = SplitSurfaceIntoSegments(chain);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].sideCount, 5);
    EXPECT_EQ(segments[1].sideCount, 3);
    EXPECT_FLOAT_EQ(Model().nodes[segments[0].lastNode].x, 5);
    EXPECT_EQ(segments[0].lastNode, segments[1].firstNode);

    // A ground one unit higher beyond x = 8: the chain ends at the step.
    Ground({{8, 0}, {10, 0}, {10, 4.1f}, {8, 4.1f}}, 2, 2);
    EXPECT_EQ(CollectSurfaceEdgesBetween({0, 2}, {10, 4.1}).size(), 8u);
}

TEST_F(CoverLayersTest, TwoSegmentsOfTheSurfaceAreMeshedAsTwoRegions) {
    // Five sides rising 0.1 per unit, then three rising 0.2.
    Ground({{0, 0}, {5, 0}, {5, 2.5f}, {0, 2}}, 5, 2);
    Ground({{5, 0}, {8, 0}, {8, 3.1f}, {5, 2.5f}}, 3, 2);
    Pick({0, 2}, {8, 3.1});
    ASSERT_EQ(GenerateCoverLayers({"1\t1\t\t2\t0.5\t0.5"}), 1);
    EXPECT_TRUE(MeshFaults().empty());
    EXPECT_EQ(ElementsOfLayer(1), 5 * 2 + 3 * 2);
    // No element of the layer crosses x = 5, where the gradient changes: each lies in one region.
    int left = 0, right = 0;
    for (const DefineElement& e : Model().elements) {
        if (e.number == 0 || e.reserved != 1) continue;
        double low = 1e9, high = -1e9;
        for (int c = 0; c < 4 && e.nodes[c]; ++c) {
            low = std::min<double>(low, Model().nodes[e.nodes[c] - 1].x);
            high = std::max<double>(high, Model().nodes[e.nodes[c] - 1].x);
        }
        EXPECT_TRUE(high <= 5 + 1e-4 || low >= 5 - 1e-4) << e.number;
        (high <= 5 + 1e-4 ? left : right) += 1;
    }
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 6);
    // The two regions share the nodes of the line between them.
    EXPECT_EQ(NodesByCode()[SurfaceNodeCode].size(), 9u);
}

TEST_F(CoverLayersTest, TwoLayersAreBuiltOneOnTheOtherAndMarkedFromBaseToSurface) {
    Ground({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2);
    const std::size_t groundElements = 8;
    Pick({0, 2}, {4, 2});
    // Given in the wrong order on purpose: layer 2 is built on layer 1, whatever the list order.
    ASSERT_EQ(GenerateCoverLayers({"2\t1\t\t2\t0.3\t0.3", "1\t1\t\t2\t0.5\t0.5"}), 1);
    EXPECT_TRUE(MeshFaults().empty());
    EXPECT_EQ(ElementsOfLayer(0), static_cast<int>(groundElements));
    EXPECT_EQ(ElementsOfLayer(1), 8);
    EXPECT_EQ(ElementsOfLayer(2), 8);
    auto at = [](double level) { return [level](double) { return level; }; };
    const auto xs = {0.0, 1.0, 2.0, 3.0, 4.0};
    auto codes = NodesByCode();
    EXPECT_EQ(codes[1], Row(xs, at(2.0)));
    EXPECT_EQ(codes[-1], Row(xs, at(2.25)));
    EXPECT_EQ(codes[2], Row(xs, at(2.5)));
    EXPECT_EQ(codes[-2], Row(xs, at(2.65)));
    EXPECT_EQ(codes[SurfaceNodeCode], Row(xs, at(2.8)));
    for (const DefineElement& e : Model().elements) {
        if (e.number == 0 || e.reserved == 0) continue;
        for (int c = 0; c < 4 && e.nodes[c]; ++c) {
            const float y = Model().nodes[e.nodes[c] - 1].y;
            EXPECT_TRUE(e.reserved == 1 ? y >= 2 - 1e-4 && y <= 2.5 + 1e-4 : y >= 2.5 - 1e-4) << e.number;
        }
    }
    EXPECT_EQ(CoverLayerTool().surfaceEdges.size(), 4u) << "the ground's top is shown again";

    // Generating again with the same rows replaces the cover with the same one.
    const auto nodesBefore = NodesByCode();
    const std::size_t elementCount = Model().elements.Count();
    ASSERT_EQ(GenerateCoverLayers({"1\t1\t\t2\t0.5\t0.5", "2\t1\t\t2\t0.3\t0.3"}), 1);
    EXPECT_EQ(NodesByCode(), nodesBefore);
    EXPECT_EQ(Model().elements.Count(), elementCount);
    EXPECT_TRUE(MeshFaults().empty());
}

TEST_F(CoverLayersTest, LayerTenIsBuiltOnLayerNine) {
    Ground({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2);
    Pick({0, 2}, {4, 2});
    // The list order of the dialog, which sorts its rows as text.
    ASSERT_EQ(GenerateCoverLayers({"10\t1\t\t2\t0.3\t0.3", "9\t1\t\t2\t0.5\t0.5"}), 1);
    EXPECT_TRUE(MeshFaults().empty());
    auto at = [](double level) { return [level](double) { return level; }; };
    const auto xs = {0.0, 1.0, 2.0, 3.0, 4.0};
    auto codes = NodesByCode();
    EXPECT_EQ(codes[9], Row(xs, at(2.0)));
    EXPECT_EQ(codes[10], Row(xs, at(2.5)));
    EXPECT_EQ(codes[SurfaceNodeCode], Row(xs, at(2.8)));
    EXPECT_EQ(ElementsOfLayer(9), 8);
    EXPECT_EQ(ElementsOfLayer(10), 8);
}

TEST_F(CoverLayersTest, ALayerThinningToNothingUsesThePinchedDivisions) {
    Ground({{0, 0}, {6, 0}, {6, 1}, {0, 1}}, 6, 1);
    Pick({0, 1}, {6, 1});
    ASSERT_EQ(GenerateCoverLayers({"1\t1\t\t4\t2\t0"}), 1);
    EXPECT_TRUE(MeshFaults().empty());
    // Four divisions of six sides cannot pinch evenly: the left end is cut into three.
    std::set<long> levels;
    for (const DefineNode& n : Model().nodes)
        if (n.number != 0 && std::fabs(n.x) < 1e-6 && n.y > 1 - 1e-6) levels.insert(std::lround(n.y * 3e3));
    EXPECT_EQ(levels, (std::set<long>{3000, 5000, 7000, 9000}));
    // One three-corner region of 3 by 6: its elements are the layer's.
    const RegionMeshSettings region = CoverSegmentRegion(0, 1, 2, -1, 1, 6, 3, 0);
    EXPECT_EQ(region.pattern, MeshPattern::MixedQuadTri);
    EXPECT_EQ(ElementsOfLayer(1), CountRegionElements(region));
    for (const DefineNode& n : Model().nodes) {
        if (n.number != 0 && std::fabs(n.x - 6) < 1e-6) {
            EXPECT_LE(n.y, 1 + 1e-6) << "nothing above the right end";
        }
    }
}

// An end thinner than rounding is pinched when the divisions are chosen, as it is when the segments
// are meshed: the divisions fit the sides of the pinched segment and the layer is made.
TEST_F(CoverLayersTest, AnEndThinnerThanRoundingIsPinchedWhenTheDivisionsAreChosen) {
    for (const char* depth : {"0", "0.00001", "0.01"})
        for (const char* divisions : {"2", "3"}) {
            SCOPED_TRACE(std::string(depth) + " with " + divisions + " divisions");
            FreeModel();
            Model() = DefineModelStore{};
            ASSERT_EQ(NewModel(0, 0), 1);
            CoverLayerTool() = {};
            Ground({{0, 0}, {3, 0}, {3, 1}, {0, 1}}, 3, 1);
            Pick({0, 1}, {3, 1});
            const std::string row = std::string("1\t1\t\t") + divisions + "\t" + depth + "\t1";
            Sink().Clear();
            ASSERT_EQ(GenerateCoverLayers({row}), 1) << (Sink().Texts().empty() ? "" : Sink().Texts()[0]);
            EXPECT_TRUE(MeshFaults().empty());
            EXPECT_GT(ElementsOfLayer(1), 0);
        }
}

// The top of a layer that thins out is cut finer than its base; the next layer still covers the whole
// of it, wherever the thin end lies on a sloping ground.
TEST_F(CoverLayersTest, ALayerOnALayerThatThinsOutSpansThePicks) {
    struct Case {
        const char* what;
        float yLeft, yRight;
        const char* thinning;
    } cases[] = {
        {"falling, thin on the right", 3, 1, "1\t1\t\t4\t1\t0"},
        {"rising, thin on the left", 1, 3, "1\t1\t\t4\t0\t1"},
        {"flat, thin on the right", 3, 3, "1\t1\t\t4\t1\t0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAgain();
        Ground({{0, 0}, {4, 0}, {4, c.yRight}, {0, c.yLeft}}, 2, 2);
        Pick({0, c.yLeft}, {4, c.yRight});
        Sink().Clear();
        ASSERT_EQ(GenerateCoverLayers({c.thinning, "2\t1\t\t2\t0.5\t0.5"}), 1);
        EXPECT_TRUE(Sink().Texts().empty());
        EXPECT_TRUE(MeshFaults().empty());
        for (int k : {1, 2}) {
            double low = 1e9, high = -1e9;
            for (const DefineElement& e : Model().elements)
                if (e.number != 0 && e.reserved == k)
                    for (int corner = 0; corner < 4 && e.nodes[corner]; ++corner) {
                        low = std::min<double>(low, Model().nodes[e.nodes[corner] - 1].x);
                        high = std::max<double>(high, Model().nodes[e.nodes[corner] - 1].x);
                    }
            EXPECT_NEAR(low, 0, 1e-4) << "layer " << k;
            EXPECT_NEAR(high, 4, 1e-4) << "layer " << k;
        }
    }
}

// Layers built on sides with mid-side nodes share those nodes: none is left hanging, the base's are
// marked as the base, the top's as the surface, and the rows read back with the divisions given.
TEST_F(CoverLayersTest, ALayerOnSidesWithMidSideNodesSharesThemAndIsReadBackAsBuilt) {
    struct Case {
        const char* what;
        int secondaryNodes;
        std::vector<std::string> rows;
    } cases[] = {
        {"plain ground", 0, {"1\t1\t\t2\t0.5\t0.5"}},
        {"ground with mid-side nodes", 1, {"1\t1\t\t2\t0.5\t0.5"}},
        {"two layers", 1, {"1\t1\t\t2\t0.5\t0.5", "2\t1\t\t3\t0.3\t0.3"}},
        {"a layer thinning out", 1, {"1\t1\t\t4\t0.5\t0"}},
    };
    auto midNodeOf = [](const DefineEdge& row) {
        ElementSide sides[4];
        const int count = GetElementSides(Model().elements[row.element1 - 1], sides);
        for (int k = 0; k < count; ++k)
            if (std::min(sides[k].first, sides[k].second) == row.node1 &&
                std::max(sides[k].first, sides[k].second) == row.node2)
                return sides[k].midNode;
        return 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAgain();
        Ground({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2, c.secondaryNodes);
        Pick({0, 2}, {4, 2});
        ASSERT_EQ(GenerateCoverLayers(c.rows), 1);
        EXPECT_EQ(MeshFaults(), std::vector<std::string>{});

        for (const DefineElement& e : Model().elements)
            if (e.number != 0 && e.reserved != 0) {
                EXPECT_EQ(e.nodes[4] != 0, c.secondaryNodes != 0) << "element " << e.number;
            }
        // The ground's top, its mid-side nodes included, is the base of layer 1 (the right end of a
        // layer thinning out is on the surface).
        for (const DefineNode& n : Model().nodes)
            if (n.number != 0 && std::fabs(n.y - 2) < 1e-4 && n.x < 3.9f) {
                EXPECT_EQ(n.coverLayer, 1) << "node at x " << n.x;
            }
        for (std::size_t r : CollectTopSurfaceEdges({0, 2}, {4, 2})) {
            const DefineEdge& row = Model().edges[r];
            EXPECT_EQ(NodeNo(row.node1).coverLayer, SurfaceNodeCode) << "node " << row.node1;
            EXPECT_EQ(NodeNo(row.node2).coverLayer, SurfaceNodeCode) << "node " << row.node2;
            const std::int32_t mid = midNodeOf(row);
            EXPECT_EQ(mid != 0, c.secondaryNodes != 0) << "side " << row.node1 << "-" << row.node2;
            if (mid != 0) {
                EXPECT_EQ(NodeNo(mid).coverLayer, SurfaceNodeCode) << "node " << mid;
            }
        }

        Pick({0, 2}, {4, 2});
        std::vector<CoverLayer> back;
        ASSERT_TRUE(LoadCoverLayerRows(back));
        std::vector<std::string> texts;
        for (const CoverLayer& row : back) texts.push_back(FormatCoverLayerRow(row));
        EXPECT_EQ(texts, c.rows);
    }
}

TEST_F(CoverLayersTest, AGenerationThatFailsLeavesTheModelAsItWas) {
    Ground({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2);
    Pick({0, 2}, {4, 2});
    ASSERT_EQ(GenerateCoverLayers({"1\t1\t\t2\t0.5\t0.5"}), 1);
    const auto nodes = NodesByCode();
    const std::size_t elements = Model().elements.Count(), edges = Model().edges.Count();
    Sink().Clear();
    // The second layer's elements would be far thinner than the coincidence tolerance.
    EXPECT_EQ(GenerateCoverLayers({"1\t1\t\t2\t0.5\t0.5", "2\t1\t\t100000\t0.5\t0.5"}), 0);
    EXPECT_FALSE(Sink().Texts().empty());
    EXPECT_EQ(NodesByCode(), nodes);
    EXPECT_EQ(Model().elements.Count(), elements);
    EXPECT_EQ(Model().edges.Count(), edges);
    EXPECT_EQ(GenerateCoverLayers({"1\t1\t\t2\t0.5\t0.5", "not a row"}), 0);
    EXPECT_EQ(NodesByCode(), nodes);
}

TEST_F(CoverLayersTest, RemovingTheCoverKeepsNodesThatBelongToNoElement) {
    Ground({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2);
    Pick({0, 2}, {4, 2});
    ASSERT_EQ(GenerateCoverLayers({"1\t1\t\t2\t0.5\t0.5"}), 1);
    NodeTable& nodes = Model().nodes;
    const std::size_t n = nodes.Count();
    nodes.SetCount(n + 1);
    nodes[n] = DefineNode{};
    nodes[n].number = static_cast<std::int32_t>(n + 1);
    nodes[n].x = 2;
    nodes[n].y = 9;  // a node the user keyed in, above the cover
    ASSERT_EQ(DeleteCoverLayerElements(), 1);
    EXPECT_EQ(ElementsOfLayer(1), 0);
    EXPECT_EQ(ElementsOfLayer(0), 8);
    bool kept = false;
    for (const DefineNode& node : Model().nodes) kept = kept || (node.number != 0 && node.y == 9);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(MeshFaults().empty());
}

TEST_F(CoverLayersTest, ACoverElementNamingANodeTheTableDoesNotHoldIsPassedBy) {
    for (const std::int32_t missing : {0, 1000000}) {  // 0: the slot after the last node
        SCOPED_TRACE(missing);
        FreeModel();
        Model() = DefineModelStore{};
        ASSERT_EQ(NewModel(0, 0), 1);
        ConnectEdgeTableToModel();
        Ground({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2);
        Pick({0, 2}, {4, 2});
        ASSERT_EQ(GenerateCoverLayers({"1\t1\t\t2\t0.5\t0.5"}), 1);
        const std::int32_t beyond =
            missing != 0 ? missing : static_cast<std::int32_t>(Model().nodes.Count() + 1);
        const std::int32_t bad = AddElement({1, 2, beyond, 0});  // as a file may hold it
        ElementNo(bad).reserved = 1;

        Pick({0, 2}, {4, 2});
        std::vector<CoverLayer> rows;
        ASSERT_TRUE(LoadCoverLayerRows(rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].material, 1);

        const std::size_t nodes = Model().nodes.Count();
        ASSERT_EQ(DeleteCoverLayerElements(), 1);
        EXPECT_EQ(ElementsOfLayer(0), 8);
        EXPECT_EQ(ElementsOfLayer(1), 1) << "the element the file holds stays for the user to mend";
        EXPECT_LE(Model().nodes.Count(), nodes);
    }
}

// The fields of the row being edited, as a dialog holds them.
class RowFields : public CDialogFieldHost {
public:
    std::map<int, std::string> fields;
    std::vector<int> focused;
    bool HasItem(int id) const override { return fields.count(id) != 0; }
    std::string ItemText(int id, std::size_t maxLength) const override {
        return fields.at(id).substr(0, maxLength);
    }
    void FocusAndSelectAll(int id) override { focused.push_back(id); }
    pellora::OwnerId Owner() const override { return 0; }
};

TEST_F(CoverLayersTest, TheCoverInTheModelIsReadBackAsItsRows) {
    Ground({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2);
    Pick({0, 2}, {4, 2});
    std::vector<CoverLayer> rows;
    ASSERT_TRUE(LoadCoverLayerRows(rows));
    EXPECT_TRUE(rows.empty()) << "no cover yet";

    ASSERT_EQ(GenerateCoverLayers({"1\t1\t\t2\t0.5\t0.25", "2\t2\t\t3\t0.3\t0.6"}), 1);
    Pick({0, 2}, {4, 2});
    ASSERT_TRUE(LoadCoverLayerRows(rows));
    ASSERT_EQ(rows.size(), 2u);
    const CoverLayer expected[] = {{1, 1, 2, 0.5, 0.25}, {2, 2, 3, 0.3, 0.6}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows[k].layer, expected[k].layer);
        EXPECT_EQ(rows[k].material, expected[k].material);
        EXPECT_EQ(rows[k].yDivisions, expected[k].yDivisions);
        EXPECT_NEAR(rows[k].depthLeft, expected[k].depthLeft, 1e-5);
        EXPECT_NEAR(rows[k].depthRight, expected[k].depthRight, 1e-5);
    }
}

// Generating removes all the cover between the picks and builds the rows it is given, so every layer
// number a row may hold must come back as a row.
TEST_F(CoverLayersTest, LayersNumberedTenAndAboveAreReadBackAndKeptByTheNextGeneration) {
    const std::vector<std::vector<std::string>> cases = {
        {"1\t1\t\t2\t0.5\t0.5", "12\t1\t\t2\t0.3\t0.3"},
        {"10\t1\t\t2\t0.5\t0.5"},
    };
    for (const std::vector<std::string>& given : cases) {
        SCOPED_TRACE(given.back());
        StartAgain();
        Ground({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2);
        Pick({0, 2}, {4, 2});
        ASSERT_EQ(GenerateCoverLayers(given), 1);
        std::map<int, int> counts;
        for (int k : {1, 10, 12}) counts[k] = ElementsOfLayer(k);

        Pick({0, 2}, {4, 2});
        std::vector<CoverLayer> rows;
        ASSERT_TRUE(LoadCoverLayerRows(rows));
        std::vector<std::string> texts;
        for (const CoverLayer& row : rows) texts.push_back(FormatCoverLayerRow(row));
        EXPECT_EQ(texts, given);

        ASSERT_EQ(GenerateCoverLayers(texts), 1);
        for (int k : {1, 10, 12}) EXPECT_EQ(ElementsOfLayer(k), counts[k]) << "layer " << k;
        EXPECT_TRUE(MeshFaults().empty());
    }
}

TEST_F(CoverLayersTest, ARowsFieldsAreCheckedInOrderAndAPinchedRowGetsFittingDivisions) {
    Ground({{0, 0}, {6, 0}, {6, 1}, {0, 1}}, 6, 1);
    Pick({0, 1}, {6, 1});
    const CoverLayerFieldIds ids{1, 3, 4, 5};
    struct Case {
        const char *layer, *y, *left, *right;
        int result, adjusted, focused;
        const char* message;
    } cases[] = {
        {"1", "2", "1", "1", 1, 0, 0, nullptr},
        {"0", "2", "1", "1", 0, 0, 1, "Data value must be an integer > 0."},
        {"98", "2", "1", "1", 1, 0, 0, nullptr},
        {"99", "2", "1", "1", 0, 0, 1, "Cover layer numbers run from 1 to 98."},
        {"100", "2", "1", "1", 0, 0, 1, "Cover layer numbers run from 1 to 98."},
        {"1", "1", "1", "1", 0, 0, 3, "You must specify at least 2 Y-divisions per layer."},
        {"1", "2", "-1", "1", 0, 0, 4, "Data value must be a valid floating point number >= 0."},
        {"1", "2", "1", "x", 0, 0, 5, "Data value must be a valid floating point number >= 0."},
        {"1", "2", "0", "0", 0, 0, 4, "You cannot pinch out both ends of a cover layer."},
        {"1", "4", "2", "0", 0, 3, 0, "segment is 6, so the closest calculated Y-divisions is 3."},
        {"1", "3", "2", "0", 1, 0, 0, nullptr},
        {"1", "12", "0", "2", 1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + c.y + " " + c.left + " " + c.right);
        RowFields dialog;
        dialog.fields = {{1, c.layer}, {3, c.y}, {4, c.left}, {5, c.right}};
        Sink().Clear();
        int adjusted = -1;
        EXPECT_EQ(CheckCoverLayerRow(dialog, ids, adjusted), c.result);
        EXPECT_EQ(adjusted, c.adjusted);
        if (c.message) {
            ASSERT_EQ(Sink().Texts().size(), 1u);
            EXPECT_NE(Sink().Texts()[0].find(c.message), std::string::npos) << Sink().Texts()[0];
        } else {
            EXPECT_TRUE(Sink().Texts().empty());
        }
        if (c.focused) {
            EXPECT_EQ(dialog.focused, std::vector<int>{c.focused});
        }
    }
}

// A pinched row whose Y-divisions have no divisor of the side count below them is offered the one
// above, which the next Copy takes: never 1, which the Y-divisions field refuses.
TEST_F(CoverLayersTest, APinchedRowOverAPrimeSideCountIsOfferedDivisionsItCanTake) {
    Ground({{0, 0}, {5, 0}, {5, 1}, {0, 1}}, 5, 1);
    Pick({0, 1}, {5, 1});
    const CoverLayerFieldIds ids{1, 3, 4, 5};
    for (const char* y : {"2", "3"}) {
        SCOPED_TRACE(y);
        RowFields dialog;
        dialog.fields = {{1, "1"}, {3, y}, {4, "0"}, {5, "1"}};
        Sink().Clear();
        int adjusted = -1;
        EXPECT_EQ(CheckCoverLayerRow(dialog, ids, adjusted), 0);
        EXPECT_EQ(adjusted, 5);
        ASSERT_EQ(Sink().Texts().size(), 1u);
        EXPECT_NE(Sink().Texts()[0].find("segment is 5, so the closest calculated Y-divisions is 5."),
                  std::string::npos)
            << Sink().Texts()[0];
        // The field now holds the value offered: the next Copy takes it.
        dialog.fields[3] = std::to_string(adjusted);
        Sink().Clear();
        EXPECT_EQ(CheckCoverLayerRow(dialog, ids, adjusted), 1);
        EXPECT_TRUE(Sink().Texts().empty());
    }
}

}  // namespace
