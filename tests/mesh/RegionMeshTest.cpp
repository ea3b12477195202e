#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mesh/EdgeTableConnection.h"
#include "mesh/RegionLayout.h"
#include "mesh/RegionMesh.h"
#include "mesh/RegionMeshTestSupport.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

class RegionMeshTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ConnectEdgeTableToModel();
        SetCoincidenceTolerances(0, 10, 0, 10);  // 0.001
    }
    // An empty model and no messages, for the next case of a table.
    void FreshModel() {
        FreeModel();
        Model() = DefineModelStore{};
        ASSERT_EQ(NewModel(0, 0), 1);
        Sink().Clear();
    }
};

RegionMeshSettings Structured(MeshPattern pattern, int e1, int e2, int secondary = 0) {
    RegionMeshSettings s;
    s.pattern = pattern;
    s.e1 = e1;
    s.e2 = e2;
    s.secondaryNodes = secondary;
    return s;
}

// The new nodes on the segment from a to b, ordered from a: the lengths of the elements along it
// divided by their mean.
std::vector<double> RelativeLengthsAlong(Corner a, Corner b, std::size_t firstNode) {
    const double lx = b.x - a.x, ly = b.y - a.y, length = std::hypot(lx, ly);
    std::vector<double> at;
    const NodeTable& nodes = Model().nodes;
    for (std::size_t i = firstNode; i < nodes.Count(); ++i) {
        const double dx = nodes[i].x - a.x, dy = nodes[i].y - a.y;
        if (std::fabs(dx * ly - dy * lx) / length > 1e-4) continue;
        const double t = (dx * lx + dy * ly) / (length * length);
        if (t > -1e-6 && t < 1 + 1e-6) at.push_back(t);
    }
    std::sort(at.begin(), at.end());
    std::vector<double> lengths;
    for (std::size_t i = 1; i < at.size(); ++i) lengths.push_back((at[i] - at[i - 1]) * (at.size() - 1));
    return lengths;
}

std::vector<std::uint8_t> Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(p, p + size);
}

// The three tables as they stand: counts, capacities and every record's bytes.
struct TablesImage {
    std::size_t counts[3], capacities[3];
    std::vector<std::uint8_t> nodes, elements, edges;
    bool operator==(const TablesImage&) const = default;
};

TablesImage ImageOfTables() {
    const DefineModelStore& m = Model();
    return {{m.nodes.Count(), m.elements.Count(), m.edges.Count()},
            {m.nodes.Capacity(), m.elements.Capacity(), m.edges.Capacity()},
            Bytes(m.nodes.Data(), m.nodes.Capacity() * sizeof(DefineNode)),
            Bytes(m.elements.Data(), m.elements.Capacity() * sizeof(DefineElement)),
            Bytes(m.edges.Data(), m.edges.Capacity() * sizeof(DefineEdge))};
}

// The same counts and records in blocks that may differ in size (a table compacted by a finish grows
// again for the next region's corners), each holding nothing beyond its count.
bool SameRecords(const TablesImage& a, const TablesImage& b) {
    const std::size_t sizes[3] = {sizeof(DefineNode), sizeof(DefineElement), sizeof(DefineEdge)};
    const std::vector<std::uint8_t>* blocks[2][3] = {{&a.nodes, &a.elements, &a.edges},
                                                     {&b.nodes, &b.elements, &b.edges}};
    for (int t = 0; t < 3; ++t) {
        if (a.counts[t] != b.counts[t]) return false;
        const std::size_t used = a.counts[t] * sizes[t];
        if (!std::equal(blocks[0][t]->begin(), blocks[0][t]->begin() + used, blocks[1][t]->begin()))
            return false;
        for (const auto* block : {blocks[0][t], blocks[1][t]})
            if (std::any_of(block->begin() + used, block->end(), [](std::uint8_t byte) { return byte != 0; }))
                return false;
    }
    return true;
}

// The model's own verification finds no error in the tables and nothing in them to repair (the pick
// marks it leaves on the nodes aside). The elements' material gets both water functions, so that only
// the mesh is judged.
void ExpectVerifiedAsTheyAre() {
    Model().materials[0].conductivityFunction = 1;
    Model().materials[0].waterContentFunction = 1;
    auto clearMarks = [] {
        for (DefineNode& node : Model().nodes) node.workMark = 0;
    };
    clearMarks();
    const TablesImage before = ImageOfTables();
    EXPECT_EQ(VerifyErrors(), std::vector<std::string>{});
    clearMarks();
    EXPECT_TRUE(ImageOfTables() == before) << "the verification repaired the mesh";
}

// A region generated, counted, then joined to the model and checked as a mesh.
TEST_F(RegionMeshTest, EveryPatternMakesItsNodesElementsAndSidesAndASoundMesh) {
    struct Case {
        const char* name;
        MeshPattern pattern;
        std::vector<Corner> corners;
        int e1, e2;
        std::size_t nodes, quadrilaterals, triangles;
    } cases[] = {
        {"quadrilateral 2 x 3", MeshPattern::Quadrilateral, {{0, 0}, {2, 0}, {2, 3}, {0, 3}}, 2, 3, 12, 6, 0},
        {"quadrilateral on a skew region",
         MeshPattern::Quadrilateral,
         {{0, 0}, {5, 1}, {4, 4}, {-1, 3}},
         7,
         4,
         40,
         28,
         0},
        {"quadrilateral given clockwise",
         MeshPattern::Quadrilateral,
         {{0, 0}, {0, 3}, {2, 3}, {2, 0}},
         3,
         2,
         12,
         6,
         0},
        {"triangular 1 x 1", MeshPattern::Triangular, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1, 5, 0, 4},
        {"triangular 3 x 2", MeshPattern::Triangular, {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, 3, 2, 18, 0, 24},
        {"transition 1, 2 levels", MeshPattern::Transition, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 1, 2, 10, 0, 9},
        {"transition 3, 3 levels",
         MeshPattern::Transition,
         {{0, 0}, {4, 0}, {5, 3}, {-1, 3}},
         3,
         3,
         4 + 7 + 13 + 25,
         0,
         63},
        {"mixed 2, 4", MeshPattern::MixedQuadTri, {{0, 0}, {2, 0}, {1, 4}}, 2, 4, 11, 4, 2},
        {"mixed 3, 3", MeshPattern::MixedQuadTri, {{0, 0}, {3, 0}, {0, 3}}, 3, 3, 10, 3, 3},
        {"mixed 4, 2 (corners exchanged)",
         MeshPattern::MixedQuadTri,
         {{0, 0}, {4, 0}, {4, 2}},
         4,
         2,
         11,
         4,
         2},
        {"three-corner triangular 1, 1", MeshPattern::Triangular, {{0, 0}, {1, 0}, {0, 1}}, 1, 1, 3, 0, 1},
        {"three-corner triangular 1, 2", MeshPattern::Triangular, {{0, 0}, {1, 0}, {0.5f, 2}}, 1, 2, 6, 0, 5},
        {"three-corner triangular 6, 3",
         MeshPattern::Triangular,
         {{0, 0}, {6, 0}, {6, 3}},
         6,
         3,
         19 + 9,
         0,
         39},
    };
    for (int secondary = 0; secondary <= 1; ++secondary)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (secondary ? " with secondary nodes" : ""));
            FreshModel();
            RegionMeshSettings s = Structured(c.pattern, c.e1, c.e2, secondary);
            NodeTable& nodes = Model().nodes;
            AddRegionCorners(s, c.corners);
            const std::size_t before = nodes.Count();
            ASSERT_EQ(GenerateRegionMesh(s), 1);
            const std::size_t elements = c.quadrilaterals + c.triangles;
            // A mesh of a region without holes has one side fewer than nodes and elements together.
            const std::size_t sides = c.nodes + elements - 1;
            EXPECT_EQ(Model().elements.Count(), elements);
            EXPECT_EQ(CountRegionElements(s), static_cast<std::int64_t>(elements));
            EXPECT_EQ(CountElements(4), c.quadrilaterals);
            EXPECT_EQ(CountElements(3), c.triangles);
            EXPECT_EQ(Model().edges.Count(), sides);
            EXPECT_EQ(nodes.Count() - before, c.nodes + (secondary ? sides : 0));
            for (const DefineElement& e : Model().elements) {
                EXPECT_EQ(e.integrationOrder, CornerCount(e) == 4 ? 4 : 3);
                EXPECT_EQ(e.material, 1);
                EXPECT_EQ(e.thickness, 1.0f);
            }
            ASSERT_EQ(FinishRegionMesh(), 1);
            EXPECT_EQ(nodes.Count(), c.nodes + (secondary ? sides : 0)) << "the corners join the mesh";
            EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
            ExpectVerifiedAsTheyAre();
            EXPECT_EQ(Sink().Count(), 0u);
        }
}

TEST_F(RegionMeshTest, PatternsPlaceTheirNodesWhereTheLayoutPutsThem) {
    struct Case {
        const char* name;
        MeshPattern pattern;
        std::vector<Corner> corners;
        int e1, e2;
        std::vector<std::pair<int, Corner>> localNodes;  // local number and its point
    } cases[] = {
        {"quadrilateral: rows from side 1, interior nodes where the lines cross",
         MeshPattern::Quadrilateral,
         {{0, 0}, {2, 0}, {3, 3}, {-1, 3}},
         2,
         3,
         {{1, {0, 0}}, {3, {2, 0}}, {5, {1, 1}}, {8, {1, 2}}, {10, {-1, 3}}, {12, {3, 3}}}},
        {"triangular: the centre numbered between the rows",
         MeshPattern::Triangular,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}},
         1,
         1,
         {{1, {0, 0}}, {2, {2, 0}}, {3, {1, 1}}, {4, {0, 2}}, {5, {2, 2}}}},
        {"transition: levels of 2, 3 and 5 nodes",
         MeshPattern::Transition,
         {{0, 0}, {4, 0}, {4, 2}, {0, 2}},
         1,
         2,
         {{2, {4, 0}}, {3, {0, 1}}, {4, {2, 1}}, {5, {4, 1}}, {6, {0, 2}}, {7, {1, 2}}, {10, {4, 2}}}},
        {"mixed: levels numbered from the A-C end",
         MeshPattern::MixedQuadTri,
         {{0, 0}, {2, 0}, {0, 4}},
         2,
         4,
         {{3, {2, 0}}, {4, {0, 1}}, {6, {1.5f, 1}}, {7, {0, 2}}, {8, {1, 2}}, {11, {0, 4}}}},
        {"three corners, side 1 longer: corners 1 and 3 exchanged",
         MeshPattern::MixedQuadTri,
         {{0, 0}, {4, 0}, {4, 2}},
         4,
         2,
         {{1, {4, 2}}, {2, {4, 1}}, {3, {4, 0}}, {4, {3, 1.5f}}, {11, {0, 0}}}},
        {"three-corner triangular: levels from the B-C end, centres last",
         MeshPattern::Triangular,
         {{0, 0}, {2, 0}, {0, 2}},
         1,
         2,
         {{1, {2, 0}}, {2, {0, 0}}, {3, {1, 1}}, {4, {0, 1}}, {5, {0, 2}}, {6, {2.0f / 3, 2.0f / 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshModel();
        RegionMeshSettings s = Structured(c.pattern, c.e1, c.e2);
        AddRegionCorners(s, c.corners);
        const std::size_t base = Model().nodes.Count();
        ASSERT_EQ(GenerateRegionMesh(s), 1);
        for (const auto& [local, at] : c.localNodes) {
            const DefineNode& node = Model().nodes[base + local - 1];
            EXPECT_NEAR(node.x, at.x, 1e-5) << "local node " << local;
            EXPECT_NEAR(node.y, at.y, 1e-5) << "local node " << local;
        }
    }
}

TEST_F(RegionMeshTest, MixedPatternPutsItsTrianglesAtTheEndOfTheLevelsThatLoseAColumn) {
    RegionMeshSettings s = Structured(MeshPattern::MixedQuadTri, 2, 4);
    AddRegionCorners(s, {{0, 0}, {2, 0}, {0, 4}});
    ASSERT_EQ(GenerateRegionMesh(s), 1);
    std::vector<int> corners;
    for (const DefineElement& e : Model().elements) corners.push_back(CornerCount(e));
    EXPECT_EQ(corners, (std::vector<int>{4, 4, 3, 4, 4, 3}));
    for (int number : {3, 6}) {  // levels 1 and 3; side A-C is x = 0
        const DefineElement& e = Model().elements[number - 1];
        int onAC = 0;
        for (int k = 0; k < 3; ++k) onAC += Model().nodes[e.nodes[k] - 1].x == 0.0f;
        EXPECT_EQ(onAC, 2) << "element " << number << " has a side on A-C";
    }
}

// Element lengths along a side form an arithmetic progression whose last-to-first ratio is the side's
// size ratio, measured in the direction the ratio is given for.
TEST_F(RegionMeshTest, SizeRatiosGradeEachSideFromItsStartingCorner) {
    const std::vector<double> evenThree{1, 1, 1}, ratioTwoOfThree{2.0 / 3, 1, 4.0 / 3};
    const std::vector<double> ratioTwoOfFour{2.0 / 3, 8.0 / 9, 10.0 / 9, 4.0 / 3},
        ratioTwoOfTwo{2.0 / 3, 4.0 / 3};
    struct Case {
        const char* name;
        MeshPattern pattern;
        std::vector<Corner> corners;
        int e1, e2;
        float r1, r2;
        Corner from, to;
        std::vector<double> lengths;
    } cases[] = {
        {"side 1, R1 = 2",
         MeshPattern::Quadrilateral,
         {{0, 0}, {6, 0}, {6, 3}, {0, 3}},
         3,
         3,
         2,
         1,
         {0, 0},
         {6, 0},
         ratioTwoOfThree},
        {"side 3 grades as side 1",
         MeshPattern::Quadrilateral,
         {{0, 0}, {6, 0}, {6, 3}, {0, 3}},
         3,
         3,
         2,
         1,
         {0, 3},
         {6, 3},
         ratioTwoOfThree},
        {"side 2 unaffected by R1",
         MeshPattern::Quadrilateral,
         {{0, 0}, {6, 0}, {6, 3}, {0, 3}},
         3,
         3,
         2,
         1,
         {6, 0},
         {6, 3},
         evenThree},
        {"side 2, R2 = 2",
         MeshPattern::Quadrilateral,
         {{0, 0}, {6, 0}, {6, 3}, {0, 3}},
         3,
         3,
         1,
         2,
         {6, 0},
         {6, 3},
         ratioTwoOfThree},
        {"side 4 grades as side 2",
         MeshPattern::Triangular,
         {{0, 0}, {6, 0}, {6, 3}, {0, 3}},
         3,
         3,
         1,
         2,
         {0, 0},
         {0, 3},
         ratioTwoOfThree},
        {"transition sides 2 and 4",
         MeshPattern::Transition,
         {{0, 0}, {6, 0}, {6, 3}, {0, 3}},
         1,
         3,
         1,
         2,
         {0, 0},
         {0, 3},
         ratioTwoOfThree},
        {"three corners: side 1",
         MeshPattern::MixedQuadTri,
         {{0, 0}, {4, 0}, {0, 4}},
         2,
         4,
         2,
         1,
         {0, 0},
         {4, 0},
         ratioTwoOfTwo},
        {"three corners: side 3 takes R1 from corner 1",
         MeshPattern::MixedQuadTri,
         {{0, 0}, {4, 0}, {0, 4}},
         2,
         4,
         2,
         1,
         {0, 0},
         {0, 4},
         ratioTwoOfFour},
        {"exchanged corners: side 2, R2 = 2",
         MeshPattern::MixedQuadTri,
         {{0, 0}, {4, 0}, {2, 3}},
         4,
         2,
         1,
         2,
         {4, 0},
         {2, 3},
         ratioTwoOfTwo},
        {"exchanged corners: side 3 takes R2 from corner 1",
         MeshPattern::Triangular,
         {{0, 0}, {4, 0}, {2, 3}},
         4,
         2,
         1,
         2,
         {0, 0},
         {2, 3},
         ratioTwoOfFour},
        {"exchanged corners: side 1 keeps R1",
         MeshPattern::MixedQuadTri,
         {{0, 0}, {4, 0}, {2, 3}},
         4,
         2,
         2,
         1,
         {0, 0},
         {4, 0},
         ratioTwoOfFour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshModel();
        RegionMeshSettings s = Structured(c.pattern, c.e1, c.e2);
        s.r1 = c.r1;
        s.r2 = c.r2;
        AddRegionCorners(s, c.corners);
        const std::size_t base = Model().nodes.Count();
        ASSERT_EQ(GenerateRegionMesh(s), 1);
        const std::vector<double> lengths = RelativeLengthsAlong(c.from, c.to, base);
        ASSERT_EQ(lengths.size(), c.lengths.size());
        for (std::size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], c.lengths[i], 1e-5) << i;
    }
}

RegionMeshSettings OpeningSettings(MeshPattern pattern, int e1, int e2, int rings, float liner, int fill) {
    RegionMeshSettings s;
    s.pattern = pattern;
    s.e1 = e1;
    s.e2 = e2;
    s.radialCount = rings;
    s.radius = 1;
    s.linerThickness = liner;
    s.fillOpening = fill;
    return s;
}

TEST_F(RegionMeshTest, OpeningPatternsMakeRingsAroundTheOpeningAndFillItOnRequest) {
    const std::vector<Corner> square{{-4, -4}, {4, -4}, {4, 4}, {-4, 4}}, triangle{{-4, -3}, {4, -3}, {0, 5}};
    const std::vector<Corner> halfSquare{{-4, 0}, {4, 0}, {4, 4}, {-4, 4}},
        halfTriangle{{-4, 0}, {4, 0}, {0, 4}};
    struct Case {
        const char* name;
        MeshPattern pattern;
        std::vector<Corner> corners;
        int e1, e2, rings, fill;
        float liner;
        std::size_t nodes, quadrilaterals, triangles;
        bool hole;  // the mesh surrounds the opening
    } cases[] = {
        {"opening 2, 2, three rings", MeshPattern::Opening, square, 2, 2, 3, 0, 0, 32, 24, 0, true},
        {"with a liner", MeshPattern::Opening, square, 2, 2, 3, 0, 0.5f, 32, 24, 0, true},
        {"filled", MeshPattern::Opening, square, 2, 2, 3, 1, 0, 35, 28, 4, false},
        {"filled, 3 by 4", MeshPattern::Opening, square, 3, 4, 2, 1, 0, 42 + 10, 28 + 12 + 2, 4, false},
        {"filled with one element across", MeshPattern::Opening, square, 1, 2, 2, 1, 0, 18, 14, 0, false},
        {"half opening", MeshPattern::HalfOpening, halfSquare, 2, 2, 2, 0, 0, 21, 12, 0, false},
        {"half opening filled", MeshPattern::HalfOpening, halfSquare, 2, 2, 2, 1, 0.25f, 24, 16, 2, false},
        {"half opening filled, 1 across", MeshPattern::HalfOpening, halfSquare, 1, 3, 2, 1, 0, 24, 17, 0,
         false},
        {"three corners", MeshPattern::Opening, triangle, 2, 2, 2, 0, 0, 18, 12, 0, true},
        {"three corners, fill ignored", MeshPattern::Opening, triangle, 2, 3, 1, 1, 0, 16, 8, 0, true},
        {"three-corner half opening", MeshPattern::HalfOpening, halfTriangle, 1, 2, 2, 0, 0, 15, 8, 0, false},
    };
    for (int secondary = 0; secondary <= 1; ++secondary)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (secondary ? " with secondary nodes" : ""));
            FreshModel();
            RegionMeshSettings s = OpeningSettings(c.pattern, c.e1, c.e2, c.rings, c.liner, c.fill);
            s.secondaryNodes = secondary;
            AddRegionCorners(s, c.corners);
            const std::size_t before = Model().nodes.Count();
            ASSERT_EQ(GenerateRegionMesh(s), 1);
            const std::size_t elements = c.quadrilaterals + c.triangles;
            const std::size_t sides = c.nodes + elements - (c.hole ? 0 : 1);  // Euler
            EXPECT_EQ(CountRegionElements(s), static_cast<std::int64_t>(elements));
            EXPECT_EQ(CountElements(4), c.quadrilaterals);
            EXPECT_EQ(CountElements(3), c.triangles);
            EXPECT_EQ(Model().edges.Count(), sides);
            EXPECT_EQ(Model().nodes.Count() - before, c.nodes + (secondary ? sides : 0));
            ASSERT_EQ(FinishRegionMesh(), 1);
            EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
            ExpectVerifiedAsTheyAre();
        }
}

TEST_F(RegionMeshTest, RingsLieOnTheBoundaryBetweenItAndTheLinerOnTheLinerAndOnTheOpening) {
    const double boundary = 4 * std::sqrt(2.0);
    struct Case {
        int rings;
        float liner;
        std::vector<double> radii;  // along the ray through corner 1, from the outside
    } cases[] = {
        {3, 0.5f, {boundary, (boundary + 1.5) / 2, 1.5, 1}},
        {3, 0, {boundary, boundary - (boundary - 1) / 3, 1 + (boundary - 1) / 3, 1}},
        {1, 0.5f, {boundary, 1}},
        {2, 0.5f, {boundary, 1.5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rings << " rings, liner " << c.liner);
        FreshModel();
        RegionMeshSettings s = OpeningSettings(MeshPattern::Opening, 2, 2, c.rings, c.liner, 0);
        AddRegionCorners(s, {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
        const std::size_t base = Model().nodes.Count();
        ASSERT_EQ(GenerateRegionMesh(s), 1);
        std::vector<double> radii;
        for (std::size_t i = base; i < Model().nodes.Count(); ++i) {
            const DefineNode& n = Model().nodes[i];
            if (n.x < 0 && std::fabs(n.x - n.y) < 1e-5) radii.push_back(std::hypot(n.x, n.y));
        }
        std::sort(radii.rbegin(), radii.rend());
        ASSERT_EQ(radii.size(), c.radii.size());
        for (std::size_t i = 0; i < radii.size(); ++i) EXPECT_NEAR(radii[i], c.radii[i], 1e-5) << i;
    }
}

TEST_F(RegionMeshTest, RegionsThatCannotBeMeshedAreRefusedBeforeAnythingIsAdded) {
    const std::string tooSmall =
        "Failed to generate mesh because elements in the generated\nmesh would be too small. The coordinates "
        "of "
        "each node in the\nmesh must be at least (%s,%s) apart from each other.";
    auto small = [&](const char* value) {
        std::string text = tooSmall;
        for (int i = 0; i < 2; ++i) text.replace(text.find("%s"), 2, value);
        return text;
    };
    const std::string notConvex =
        "The corners of the region must be given in turn around it and make a convex figure: every inside "
        "angle "
        "below 180 degrees.";
    const std::string outside = "The opening, with its liner, must lie inside the region.";
    const std::string radius = "The radius of the opening must be greater than 0.";
    const std::string distorted =
        "The region is too distorted for this pattern: some of its elements would be flat or would not join "
        "into one "
        "mesh.";
    struct Case {
        const char* name;
        RegionMeshSettings settings;
        std::vector<Corner> corners;
        std::string message;
    } cases[] = {
        {"steps below the coincidence tolerance",
         Structured(MeshPattern::Quadrilateral, 10, 10),
         {{0, 0}, {0.005f, 0}, {0.005f, 0.005f}, {0, 0.005f}},
         small("0.001000")},
        {"steps within 2^-16 of the coordinates",
         Structured(MeshPattern::Quadrilateral, 10, 10),
         {{1e6f, 1e6f}, {1e6f + 10, 1e6f}, {1e6f + 10, 1e6f + 10}, {1e6f, 1e6f + 10}},
         small("16.000000")},
        {"the fine far side of a transition",
         Structured(MeshPattern::Transition, 2, 6),
         {{0, 0}, {0.1f, 0}, {0.1f, 1}, {0, 1}},
         small("0.001000")},
        {"the first element of a graded side",
         [] {
             RegionMeshSettings s = Structured(MeshPattern::Quadrilateral, 10, 2);
             s.r1 = 3;  // the mean step 0.0011, the first 0.00055
             return s;
         }(),
         {{0, 0}, {0.011f, 0}, {0.011f, 0.011f}, {0, 0.011f}},
         small("0.001000")},
        {"the long third side of three corners",
         Structured(MeshPattern::MixedQuadTri, 1, 200),
         {{0, 0}, {0.01f, 0}, {0, 0.1f}},
         small("0.001000")},
        {"a reflex corner",
         Structured(MeshPattern::Quadrilateral, 2, 2),
         {{0, 0}, {4, 0}, {1, 1}, {0, 4}},
         notConvex},
        {"crossed sides",
         Structured(MeshPattern::Quadrilateral, 2, 2),
         {{0, 0}, {4, 4}, {4, 0}, {0, 4}},
         notConvex},
        {"three corners on a line",
         Structured(MeshPattern::Triangular, 2, 2),
         {{0, 0}, {1, 1}, {3, 3}},
         notConvex},
        {"a radius of 0",
         OpeningSettings(MeshPattern::Opening, 2, 2, 2, 0, 0),
         {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}},
         radius},
        {"a negative radius",
         OpeningSettings(MeshPattern::HalfOpening, 2, 2, 2, 0, 0),
         {{-4, 0}, {4, 0}, {4, 4}, {-4, 4}},
         radius},
        {"an opening wider than the region",
         OpeningSettings(MeshPattern::Opening, 2, 2, 2, 0, 0),
         {{-0.5f, -4}, {0.5f, -4}, {0.5f, 4}, {-0.5f, 4}},
         outside},
        {"a liner reaching the boundary",
         OpeningSettings(MeshPattern::Opening, 2, 2, 2, 3.5f, 0),
         {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}},
         outside},
        {"a filled opening whose first side it sees under a tiny angle: its segment's elements would be flat",
         [] {
             RegionMeshSettings s = OpeningSettings(MeshPattern::Opening, 2, 3, 2, 0, 1);
             s.centreX = -200;
             s.centreY = 100;
             s.radius = 50;
             return s;
         }(),
         {{-400, -400}, {-399.9f, -400}, {400, 400}, {-400, 400}},
         distorted},
        {"an opening without rings: nothing to make, nothing to say",
         OpeningSettings(MeshPattern::Opening, 2, 2, 0, 0, 1),
         {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}},
         ""},
        {"a centre outside the region",
         OpeningSettings(MeshPattern::Opening, 2, 2, 2, 0, 0),
         {{2, 2}, {8, 2}, {8, 8}, {2, 8}},
         outside},
        {"mid-side nodes half a step from the corners",
         Structured(MeshPattern::Quadrilateral, 10, 10, 1),
         {{0, 0}, {0.015f, 0}, {0.015f, 0.015f}, {0, 0.015f}},
         small("0.001000")},
        {"a region that six significant digits flatten: its nodes all come to y = 1000000",
         Structured(MeshPattern::Quadrilateral, 3, 1),
         {{0, 1e6f}, {10, 1e6f}, {12, 1e6f + 4}, {2, 1e6f + 4}},
         distorted},
    };
    cases[8].settings.radius = 0;
    cases[9].settings.radius = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshModel();
        RegionMeshSettings s = c.settings;
        AddRegionCorners(s, c.corners);
        const TablesImage before = ImageOfTables();
        EXPECT_EQ(GenerateRegionMesh(s), 0);
        EXPECT_EQ(Sink().Texts(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_TRUE(ImageOfTables() == before);
    }
}

TEST_F(RegionMeshTest, RunningOutOfMemoryWhileAppendingLeavesTheTablesAsTheyWere) {
    for (long successes : {0L, 1L, 2L}) {  // the node, the element or the edge table cannot grow
        SCOPED_TRACE(successes);
        FreshModel();
        RegionMeshSettings s = Structured(MeshPattern::Quadrilateral, 20, 20, 1);
        AddRegionCorners(s, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        const TablesImage before = ImageOfTables();
        InjectAllocationFailure(successes);
        EXPECT_EQ(GenerateRegionMesh(s), 0);
        InjectAllocationFailure(-1);
        EXPECT_EQ(Sink().Texts(), std::vector<std::string>{"Not enough memory available."});
        EXPECT_TRUE(ImageOfTables() == before);
    }
}

// A region generated next to an existing mesh and taken back again, as a preview is.
TEST_F(RegionMeshTest, RollingBackAPreviewRestoresTheTablesExactly) {
    RegionMeshSettings first = Structured(MeshPattern::Quadrilateral, 3, 2, 1);
    AddRegionCorners(first, {{0, 0}, {3, 0}, {3, 2}, {0, 2}});
    ASSERT_EQ(GenerateRegionMesh(first), 1);
    ASSERT_EQ(FinishRegionMesh(), 1);
    const TablesImage beforeCorners = ImageOfTables();

    RegionMeshSettings preview = OpeningSettings(MeshPattern::Opening, 2, 3, 2, 0.2f, 1);
    preview.secondaryNodes = 1;
    AddRegionCorners(preview, {{3, 0}, {9, 0}, {9, 6}, {3, 6}});
    preview.centreX = 6;
    preview.centreY = 3;
    SaveRegionMeshCounts();
    const TablesImage withCorners = ImageOfTables();
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_EQ(GenerateRegionMesh(preview), 1);
        EXPECT_FALSE(ImageOfTables() == withCorners);
        RollBackRegionMesh();
        EXPECT_TRUE(ImageOfTables() == withCorners) << "attempt " << attempt;
    }
    ASSERT_EQ(GenerateRegionMesh(preview), 1);
    DiscardRegionMesh();
    EXPECT_TRUE(SameRecords(ImageOfTables(), beforeCorners));
}

TEST_F(RegionMeshTest, AdjacentRegionsShareTheirCommonSideAfterFinishing) {
    RegionMeshSettings left = Structured(MeshPattern::Quadrilateral, 2, 2, 1);
    AddRegionCorners(left, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    ASSERT_EQ(GenerateRegionMesh(left), 1);
    ASSERT_EQ(FinishRegionMesh(), 1);
    RegionMeshSettings right = Structured(MeshPattern::Triangular, 2, 2, 1);
    AddRegionCorners(right, {{2, 0}, {4, 0}, {4, 2}, {2, 2}});
    ASSERT_EQ(GenerateRegionMesh(right), 1);
    ASSERT_EQ(FinishRegionMesh(), 1);

    EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
    // Left: 9 corner and 12 mid-side nodes. Right: 9 grid nodes and 4 centres, 3 of the grid nodes on
    // the common side; 6 + 6 + 16 sides, 2 of them on the common side.
    EXPECT_EQ(Model().nodes.Count(), 21u + 10u + 26u);
    int shared = 0;
    for (const DefineEdge& row : Model().edges) {
        const float x1 = NodeNo(row.node1).x, x2 = NodeNo(row.node2).x;
        if (x1 == 2.0f && x2 == 2.0f) {
            ++shared;
            EXPECT_LE(row.element1, 4);
            EXPECT_GT(row.element2, 4);
        }
    }
    EXPECT_EQ(shared, 2);
    EXPECT_EQ(Model().modified, 1);
    ExpectVerifiedAsTheyAre();
}

// A new region next to a finished one, its corners picked exactly on the common side or a little off
// it (within the coincidence tolerances, up and to the left), in either sort direction of the model.
TEST_F(RegionMeshTest, AdjacentRegionsJoinAndAreNumberedAlongTheModelsSortDirection) {
    struct Case {
        const char* name;
        int sortOrder;  // 0 vertical (x, then y), 1 horizontal (y, then x)
        float offset;
        int secondary;
    } cases[] = {
        {"vertical, exact", 0, 0, 0},
        {"vertical, off the side", 0, 0.0004f, 1},
        {"horizontal, exact", 1, 0, 1},
        {"horizontal, off the side", 1, 0.0004f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshModel();
        Model().analysis.sortOrder = c.sortOrder;
        RegionMeshSettings right = Structured(MeshPattern::Quadrilateral, 2, 2, c.secondary);
        AddRegionCorners(right, {{2, 0}, {4, 0}, {4, 2}, {2, 2}});
        ASSERT_EQ(GenerateRegionMesh(right), 1);
        ASSERT_EQ(FinishRegionMesh(), 1);
        const float dx = -c.offset, dy = c.offset;
        RegionMeshSettings left = Structured(MeshPattern::Quadrilateral, 2, 2, c.secondary);
        AddRegionCorners(left, {{dx, dy}, {2 + dx, dy}, {2 + dx, 2 + dy}, {dx, 2 + dy}});
        ASSERT_EQ(GenerateRegionMesh(left), 1);
        ASSERT_EQ(FinishRegionMesh(), 1);

        EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
        ExpectVerifiedAsTheyAre();
        // 9 corner nodes each (12 mid-side nodes each), 3 (and 2) of them on the common side.
        const DefineModelStore& m = Model();
        EXPECT_EQ(m.nodes.Count(), c.secondary ? 37u : 15u);
        EXPECT_EQ(m.elements.Count(), 8u);
        EXPECT_EQ(m.edges.Count(), 22u);
        auto key = [&](float x, float y) {
            return c.sortOrder == 0 ? std::pair<float, float>{x, y} : std::pair<float, float>{y, x};
        };
        for (std::size_t i = 0; i < m.nodes.Count(); ++i) {
            EXPECT_EQ(m.nodes[i].number, static_cast<std::int32_t>(i + 1));
            if (i == 0) continue;
            EXPECT_LT(key(m.nodes[i - 1].x, m.nodes[i - 1].y), key(m.nodes[i].x, m.nodes[i].y)) << "node " << i + 1;
        }
        std::pair<float, float> previous{-1e9f, -1e9f};
        for (std::size_t i = 0; i < m.elements.Count(); ++i) {
            const DefineElement& e = m.elements[i];
            EXPECT_EQ(e.number, static_cast<std::int32_t>(i + 1));
            float xs[4], ys[4];
            for (int k = 0; k < 4; ++k) {
                xs[k] = NodeNo(e.nodes[k]).x;
                ys[k] = NodeNo(e.nodes[k]).y;
            }
            const auto centre = key((*std::min_element(xs, xs + 4) + *std::max_element(xs, xs + 4)) / 2,
                                    (*std::min_element(ys, ys + 4) + *std::max_element(ys, ys + 4)) / 2);
            EXPECT_LT(previous, centre) << "element " << i + 1;
            previous = centre;
        }
    }
}

// A finished 2 x 2 square region and, next to it, a second one generated but not finished; the
// tables as they were before the second region's corners were picked.
TablesImage FinishedRegionAndTheNextGenerated(int secondary) {
    RegionMeshSettings s = Structured(MeshPattern::Quadrilateral, 2, 2, secondary);
    AddRegionCorners(s, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(GenerateRegionMesh(s), 1);
    EXPECT_EQ(FinishRegionMesh(), 1);
    const TablesImage beforeCorners = ImageOfTables();
    AddRegionCorners(s, {{2, 0}, {4, 0}, {4, 2}, {2, 2}});
    SaveRegionMeshCounts();
    EXPECT_EQ(GenerateRegionMesh(s), 1);
    return beforeCorners;
}

TEST_F(RegionMeshTest, AFinishThatFailsDiscardsTheRegionWithItsCorners) {
    const TablesImage beforeCorners = FinishedRegionAndTheNextGenerated(0);
    InjectAllocationFailure(0);  // the edge table cannot be sorted
    EXPECT_EQ(FinishRegionMesh(), 0);
    InjectAllocationFailure(-1);
    EXPECT_EQ(Sink().Texts(), std::vector<std::string>{"Not enough memory available."});
    EXPECT_TRUE(SameRecords(ImageOfTables(), beforeCorners));
}

// Memory running out at each allocation of the finish in turn, until the finish gets through.
TEST_F(RegionMeshTest, AFinishThatRunsOutOfMemoryAtAnyStepRestoresTheModel) {
    long successes = 0;
    for (;; ++successes) {
        SCOPED_TRACE(successes);
        FreshModel();
        const TablesImage beforeCorners = FinishedRegionAndTheNextGenerated(1);
        InjectAllocationFailure(successes);
        const int finished = FinishRegionMesh();
        InjectAllocationFailure(-1);
        if (finished == 1) {
            EXPECT_EQ(Sink().Count(), 0u);
            EXPECT_EQ(MeshFaults(), std::vector<std::string>{});
            break;
        }
        // The element sort goes on when it cannot sort the edge table, and the next step says so again.
        const std::vector<std::string> texts = Sink().Texts();
        EXPECT_GE(texts.size(), 1u);
        EXPECT_LE(texts.size(), 2u);
        for (const std::string& text : texts) EXPECT_EQ(text, "Not enough memory available.");
        EXPECT_TRUE(SameRecords(ImageOfTables(), beforeCorners));
        ASSERT_LT(successes, 100) << "the finish never got through";
    }
    EXPECT_GE(successes, 6) << "each step of the finish allocates";
}

// Two corners of a new element both within the tolerances of an existing node between them would
// become that one node.
TEST_F(RegionMeshTest, AFinishThatWouldCollapseASideOfANewElementIsRefused) {
    AddNode(-0.0001f, 0.00075f);
    const TablesImage beforeCorners = ImageOfTables();
    RegionMeshSettings s = Structured(MeshPattern::Quadrilateral, 1, 1);
    AddRegionCorners(s, {{0, 0}, {0.0005f, 0.0015f}, {-1, 1}, {-1, -1}});
    SaveRegionMeshCounts();
    ASSERT_EQ(GenerateRegionMesh(s), 1);
    EXPECT_EQ(FinishRegionMesh(), 0);
    ASSERT_EQ(Sink().Count(), 1u);
    EXPECT_NE(Sink().Texts()[0].find("Element 1"), std::string::npos) << Sink().Texts()[0];
    EXPECT_TRUE(SameRecords(ImageOfTables(), beforeCorners));
}

// Slender regions whose mid-side nodes lie within the tolerances (0.1) of a corner: merged into it, an
// element would name that node twice, or a node would be a corner of one element and the middle of a
// side of the other.
TEST_F(RegionMeshTest, AFinishThatWouldMergeAMidSideNodeIntoACornerIsRefused) {
    const std::string distorted =
        "The region is too distorted for this pattern: some of its elements would be flat or would not join "
        "into one mesh.";
    struct Case {
        const char* name;
        RegionMeshSettings settings;
        std::vector<Corner> corners;
    } cases[] = {
        {"a corner of the same element",
         [] {
             RegionMeshSettings s = Structured(MeshPattern::MixedQuadTri, 3, 3, 1);
             s.r1 = 8.94f;
             s.r2 = 8.0f;
             return s;
         }(),
         {{1000, 1000}, {1007.08661f, 1000.59125f}, {1004.12878f, 1002.98859f}}},
        {"a corner of the other element: side 1's middle next to corner 4",
         Structured(MeshPattern::Quadrilateral, 1, 2, 1),
         {{0.1f, 1}, {0.04f, 9}, {0.03f, 7}, {0.05f, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshModel();
        SetCoincidenceTolerances(0, 1000, 0, 1000);
        const TablesImage beforeCorners = ImageOfTables();
        RegionMeshSettings s = c.settings;
        AddRegionCorners(s, c.corners);
        SaveRegionMeshCounts();
        ASSERT_EQ(GenerateRegionMesh(s), 1);
        EXPECT_EQ(FinishRegionMesh(), 0);
        EXPECT_EQ(Sink().Texts(), std::vector<std::string>{distorted});
        EXPECT_TRUE(SameRecords(ImageOfTables(), beforeCorners));
    }
}

TEST_F(RegionMeshTest, InteriorLinesMeetWhereTheyCrossAndParallelLinesDoNot) {
    struct Case {
        LayoutPoint p1, p2, p3, p4;
        bool meet;
        LayoutPoint at;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {{1, -5}, {1, 5}, {0, 0}, {4, 2}, true, {1, 0.5f}},                // the first line vertical
        {{0, 3}, {4, 1}, {2, 7}, {2, -7}, true, {2, 2}},                   // the second line vertical
        {{0, 0}, {1, 1}, {0, 1}, {2, 3}, false, {}},                       // parallel
        {{1, 0}, {1, 1}, {3, 0}, {3, 5}, false, {}},                       // both vertical
        {{0, 0}, {1000, 1}, {500, -1}, {500.001f, 1}, true, {500, 0.5f}},  // nearly vertical
    };
    for (const Case& c : cases) {
        LayoutPoint at{};
        ASSERT_EQ(IntersectLines(c.p1, c.p2, c.p3, c.p4, at), c.meet);
        if (!c.meet) continue;
        EXPECT_NEAR(at.x, c.at.x, 1e-3);
        EXPECT_NEAR(at.y, c.at.y, 1e-3);
    }
}

}  // namespace
