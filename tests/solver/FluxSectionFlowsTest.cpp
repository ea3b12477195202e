// The flows across flux sections after a step: a section drawn along element sides through their
// corners reports the same flow as one through the element interiors.

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "numerics/properties/SoilModel.h"
#include "solver/AnalysisStart.h"
#include "solver/DataFileText.h"
#include "solver/FluxSections.h"
#include "solver/InitialConditions.h"
#include "solver/MaterialFunctions.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

class FluxSectionFlowsTest : public SolverRunTest {
protected:
    void TearDown() override {
        ReleaseFluxSections(Store().fluxSections);
        ReleaseFluxResults(Store().fluxResults);
        SolverRunTest::TearDown();
    }
    // Prepares the model's run with H = 20 - x at every node, now and at the step before.
    void PrepareUniformFlow(const DataFileModel& m) {
        folder.Write("sections.qnd", DataFileText(m));
        ASSERT_NO_FATAL_FAILURE(PrepareRun(folder.File("sections.qnd")));
        SolverModelStore& s = Store();
        s.currentStep = 1;
        for (std::size_t i = 0; i < s.nodes.Count(); ++i)
            s.waterStates[i].head = s.waterStates[i].previousStepHead = 20.0 - s.nodes[i].x;
    }
};

namespace {

// The saturated material of conductivity K that the flow tests use.
void AddSaturatedMaterial(DataFileModel& m, double K) {
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {{-100.0, K}, {0.0, K}, {100.0, K}}, K, 0.0});
    m.waterContent.push_back({"WC", {{-100.0, 0.399}, {0.0, 0.4}, {100.0, 0.401}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"TK", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"TS", {}, 2.0e6, 0.0});
}

enum class MeshKind {
    Quadrilaterals,
    EightNodeQuadrilaterals,
    Triangles,
    TrianglesAroundCentres,
    SixNodeTriangles
};

// The rectangle 0 <= x <= 4, 0 <= y <= 2 in unit cells, meshed as the kind says. Triangles are cut by
// the diagonals (i, j)-(i+1, j+1) or fanned around the cell centres; nodes are shared by position.
void AddRectangleMesh(DataFileModel& m, MeshKind kind) {
    std::map<std::pair<int, int>, int> numbers;  // by position in quarter metres
    auto node = [&](double x, double y) {
        const std::pair<int, int> key{static_cast<int>(std::lround(4 * x)),
                                      static_cast<int>(std::lround(4 * y))};
        auto found = numbers.find(key);
        return found != numbers.end() ? found->second : numbers[key] = m.AddNode(x, y);
    };
    // An element of the given corners, counter-clockwise, with mid-side nodes when asked.
    auto element = [&](std::vector<std::pair<double, double>> corners, bool midside, int points) {
        DataFileElement e;
        e.points = points;
        const std::size_t n = corners.size();
        for (std::size_t k = 0; k < n; ++k) {
            e.nodes[k] = node(corners[k].first, corners[k].second);
            if (midside) {
                const auto& next = corners[(k + 1) % n];
                e.nodes[4 + k] =
                    node((corners[k].first + next.first) / 2, (corners[k].second + next.second) / 2);
            }
        }
        m.elements.push_back(e);
    };
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i) {
            const std::pair<double, double> bl{i, j}, br{i + 1, j}, tr{i + 1, j + 1}, tl{i, j + 1},
                c{i + 0.5, j + 0.5};
            switch (kind) {
                case MeshKind::Quadrilaterals:
                    element({tr, tl, bl, br}, false, 4);
                    break;
                case MeshKind::EightNodeQuadrilaterals:
                    element({tr, tl, bl, br}, true, 9);
                    break;
                case MeshKind::Triangles:
                    element({bl, br, tr}, false, 3);
                    element({bl, tr, tl}, false, 3);
                    break;
                case MeshKind::TrianglesAroundCentres:
                case MeshKind::SixNodeTriangles:
                    for (const auto& [a, b] : {std::pair{bl, br}, {br, tr}, {tr, tl}, {tl, bl}})
                        element({a, b, c}, kind == MeshKind::SixNodeTriangles, 3);
                    break;
            }
        }
}

}  // namespace

// Uniform flow q = K in +x through meshes of every element kind (H = 20 - x, set directly): each section
// spans the 2 m high mesh from bottom to top, so whatever its path, along element sides through their
// corners, along the cells' diagonals, through element interiors or turning at a node, it carries 2 q,
// with its sign by the way the section is drawn.
TEST_F(FluxSectionFlowsTest, EverySectionAcrossUniformFlowCarriesTheFlowOfItsHeight) {
    const double K = 1e-5;
    const struct {
        const char* name;
        std::vector<DataFileFluxSection::Segment> segments;
        double flow;  // in units of K
    } sections[] = {
        {"down x = 2 along sides through corners", {{2, 2.5, 2, -0.5}}, 2},
        {"up x = 2: the other way round", {{2, -0.5, 2, 2.5}}, -2},
        {"down x = 1.3 through interiors", {{1.3, 2.5, 1.3, -0.5}}, 2},
        {"down x = 4 along the outflow side", {{4, 2.5, 4, -0.5}}, 2},
        {"down the diagonal y = x - 1 through corners", {{3.5, 2.5, 0.5, -0.5}}, 2},
        {"down the diagonal y = 3 - x through corners", {{0.5, 2.5, 3.5, -0.5}}, 2},
        {"oblique through interiors", {{0.7, 2.5, 3.01, -0.5}}, 2},
        {"turning left at the node (1, 1)", {{1, 2.5, 1, 1}, {1, 1, 2, -0.5}}, 2},
        {"turning right at the node (3, 1)", {{3, 2.5, 3, 1}, {3, 1, 2, -0.5}}, 2},
    };
    const struct {
        const char* name;
        MeshKind kind;
    } meshes[] = {
        {"four-node quadrilaterals", MeshKind::Quadrilaterals},
        {"eight-node quadrilaterals", MeshKind::EightNodeQuadrilaterals},
        {"three-node triangles on the diagonals", MeshKind::Triangles},
        {"three-node triangles around cell centres", MeshKind::TrianglesAroundCentres},
        {"six-node triangles around cell centres", MeshKind::SixNodeTriangles},
    };
    for (const auto& mesh : meshes) {
        SCOPED_TRACE(mesh.name);
        DataFileModel m;
        m.title = "Flux sections";
        m.analysisType = 2;
        m.steps = {{1.0, 1.0, 1}};
        AddSaturatedMaterial(m, K);
        AddRectangleMesh(m, mesh.kind);
        for (const auto& section : sections) m.fluxSections.push_back({section.segments});
        ASSERT_NO_FATAL_FAILURE(PrepareUniformFlow(m));
        const SolverModelStore& s = Store();
        ASSERT_EQ(BuildFluxSections(), 1);
        ASSERT_EQ(ComputeFluxSectionFluxes(), 1);
        ASSERT_EQ(s.fluxResults.Count(), std::size(sections));
        for (std::size_t k = 0; k < std::size(sections); ++k)
            EXPECT_NEAR(s.fluxResults[k].flow, sections[k].flow * K, 1e-9 * K) << sections[k].name;
        EXPECT_TRUE(Shown().empty());
    }
}

// Two by two saturated squares with H = 20 - x: a flow of K per metre of height in +x everywhere.
TEST_F(FluxSectionFlowsTest, SectionAlongElementCornersCarriesTheFlowOfOneThroughTheInteriors) {
    const double K = 1e-5;
    DataFileModel m;
    m.title = "Flux sections";
    m.analysisType = 2;
    m.steps = {{1.0, 1.0, 1}};
    AddSaturatedMaterial(m, K);
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) m.AddNode(i, j);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int bl = j * 3 + i + 1;
            m.AddElement({bl + 4, bl + 3, bl, bl + 1});
        }
    ASSERT_NO_FATAL_FAILURE(PrepareUniformFlow(m));
    SolverModelStore& s = Store();

    // Along x = 1 through the corners (1, 0), (1, 1), (1, 2); through the interiors at x = 0.5 and 1.5.
    const double xs[] = {1.0, 0.5, 1.5};
    ReleaseFluxSections(s.fluxSections);
    ReleaseFluxResults(s.fluxResults);
    ASSERT_TRUE(AllocateSolverTable(s.fluxSections, 3));
    ASSERT_TRUE(AllocateSolverTable(s.fluxResults, 3));
    for (std::size_t k = 0; k < 3; ++k) {
        s.fluxSections[k].segmentCount = 1;
        s.fluxSections[k].segments = new SolverFluxSegment[1]{{xs[k], 3.0, xs[k], -1.0}};
        s.fluxResults[k].crossings = new FluxSectionCrossing[1]();
    }
    ASSERT_EQ(BuildFluxSections(), 1);
    ASSERT_EQ(ComputeFluxSectionFluxes(), 1);
    for (std::size_t k = 0; k < 3; ++k) {
        // Drawn downwards, the flow in +x runs from the left of the line to its right.
        EXPECT_NEAR(s.fluxResults[k].flow, 2.0 * K, 1e-9 * K) << "x = " << xs[k];
        EXPECT_NEAR(s.fluxResults[k].storage, 0.0, 1e-15) << "x = " << xs[k];
        EXPECT_NEAR(s.fluxResults[k].cumulativeVolume, 2.0 * K, 1e-9 * K) << "x = " << xs[k];
    }
    EXPECT_EQ(s.fluxResults[1].crossingCount, 2);
    EXPECT_TRUE(Shown().empty());
}
