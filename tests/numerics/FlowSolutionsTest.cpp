// Steady water and heat flow solved through the real assembly and the real sparse system, compared with
// analytical solutions: linear seepage through a column for every element shape, series conductance of
// two layers, confined radial flow to a well (Thiem 1906) and linear heat conduction.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/NumericsFixture.h"

using namespace pellora::test;

namespace {

const std::vector<double> kLeftLevels{0.0, 2.1, 3.9, 6.2, 8.0, 10.0};
const std::vector<double> kRightLevels{0.0, 1.8, 4.3, 5.9, 8.3, 10.0};

std::string LastText(const std::vector<std::string>& texts) {
    return texts.empty() ? "" : texts.back();
}

double Sum(const std::vector<double>& values, const std::vector<int>& nodes) {
    double s = 0.0;
    for (int n : nodes) s += values[static_cast<std::size_t>(n - 1)];
    return s;
}

class LinearColumnTest : public NumericsFixture, public ::testing::WithParamInterface<ShapeCase> {};

// Saturated seepage between heads 5 at y = 0 and 12 at y = 10: h is linear in y, and the water entering
// at the top (the reactions of the prescribed nodes) is K dh / L times the cross-section.
TEST_P(LinearColumnTest, HeadsAreLinearAndTheReactionIsDarcyFlux) {
    CFixtureModel model;
    ScopedFixtureModel installed(model);
    MaterialProperties props;
    props.conductivity = 3e-6;
    const int material = model.AddMaterial(props);
    const double width = 1.5, thickness = 2.0, L = 10.0, hBottom = 5.0, hTop = 12.0, T = 10.0;
    ColumnMesh mesh = BuildColumn(model, GetParam().shape, material, width, kLeftLevels, kRightLevels,
                                  GetParam().pointCount, thickness);
    for (int n : mesh.bottomNodes) model.PrescribeHead(n, hBottom);
    for (int n : mesh.topNodes) model.PrescribeHead(n, hTop);
    model.PrescribeTemperature(mesh.bottomNodes[0], T);
    model.SetState(hTop, T);
    ASSERT_TRUE(model.Start()) << LastText(Texts());
    ASSERT_TRUE(model.SolveSteady()) << LastText(Texts());

    for (const FixtureNode& n : model.nodes) {
        EXPECT_NEAR(n.head, hBottom + (hTop - hBottom) * n.y / L, 1e-10) << n.x << ", " << n.y;
        EXPECT_NEAR(n.temperature, T, 1e-10);
    }
    std::vector<double> water, heat;
    ASSERT_TRUE(model.NodalReactions(water, heat));
    const double darcy = props.conductivity * (hTop - hBottom) / L * width * thickness;
    EXPECT_NEAR(Sum(water, mesh.topNodes), darcy, 1e-9 * darcy);
    EXPECT_NEAR(Sum(water, mesh.bottomNodes), -darcy, 1e-9 * darcy);
    // Free nodes carry no load: their rows balance.
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.waterStatus[i] == EquationStatus::Free) {
            EXPECT_NEAR(water[i], 0.0, 1e-9 * darcy) << i + 1;
        }
    }
    EXPECT_TRUE(Texts().empty()) << LastText(Texts());
}

INSTANTIATE_TEST_SUITE_P(EveryElementShape, LinearColumnTest, ::testing::ValuesIn(kEveryElementShape),
                         ShapeCaseName);

class FlowSolutionsTest : public NumericsFixture {};

// Layers of K1 over L1 and K2 over L2 in series: q = dh / (L1 / K1 + L2 / K2), and the head falls
// linearly within each layer.
TEST_F(FlowSolutionsTest, TwoLayerColumnGivesTheSeriesConductance) {
    CFixtureModel model;
    ScopedFixtureModel installed(model);
    MaterialProperties lower, upper;
    lower.conductivity = 1e-5;
    upper.conductivity = 2e-7;
    const int m1 = model.AddMaterial(lower);
    const int m2 = model.AddMaterial(upper);
    const std::vector<double> levels{0.0, 2.0, 4.0, 6.0, 8.0, 10.0};
    const double L1 = 4.0, L2 = 6.0, hBottom = 5.0, hTop = 15.0, width = 1.0;
    ColumnMesh mesh = BuildColumn(model, ColumnShape::Quad8, m1, width, levels, levels, 9);
    for (std::size_t row = 2; row < mesh.elementsOfRow.size(); ++row)
        model.elements[static_cast<std::size_t>(mesh.elementsOfRow[row])].material = m2;
    for (int n : mesh.bottomNodes) model.PrescribeHead(n, hBottom);
    for (int n : mesh.topNodes) model.PrescribeHead(n, hTop);
    model.PrescribeTemperature(mesh.topNodes[0], 4.0);
    model.SetState(hTop, 4.0);
    ASSERT_TRUE(model.Start()) << LastText(Texts());
    ASSERT_TRUE(model.SolveSteady()) << LastText(Texts());

    const double q = (hTop - hBottom) / (L1 / lower.conductivity + L2 / upper.conductivity);
    const double hInterface = hBottom + q * L1 / lower.conductivity;
    for (const FixtureNode& n : model.nodes) {
        const double expected = n.y <= L1 ? hBottom + (hInterface - hBottom) * n.y / L1
                                          : hInterface + (hTop - hInterface) * (n.y - L1) / L2;
        EXPECT_NEAR(n.head, expected, 1e-9) << n.y;
    }
    std::vector<double> water, heat;
    ASSERT_TRUE(model.NodalReactions(water, heat));
    EXPECT_NEAR(Sum(water, mesh.topNodes), q * width, 1e-9 * q);
    EXPECT_NEAR(Sum(water, mesh.bottomNodes), -q * width, 1e-9 * q);
}

// Confined radial flow between r1 and r2 in the axisymmetric view, heads h1 and h2 on the two rims:
// h(r) = h1 + (h2 - h1) ln(r / r1) / ln(r2 / r1) (Thiem 1906); the flow per radian is
// K b (h2 - h1) / ln(r2 / r1). Bilinear elements of uniform size: once the steep head near the inner rim
// is resolved, the nodal error falls as h^2.
struct RadialResult {
    double maxError;
    double flow;  // into the outer rim, per radian
};

RadialResult SolveRadial(int elements, const std::shared_ptr<pellora::RecordingMessageSink>& sink) {
    CFixtureModel model;
    ScopedFixtureModel installed(model);
    model.settings.analysisView = AnalysisView::Axisymmetric;
    MaterialProperties props;
    props.conductivity = 4e-5;
    const int material = model.AddMaterial(props);
    const double r1 = 0.5, r2 = 5.0, b = 1.0, h1 = 10.0, h2 = 14.0;
    std::vector<int> bottom, top;
    for (int i = 0; i <= elements; ++i) {
        const double r = r1 + (r2 - r1) * i / elements;
        bottom.push_back(model.AddNode(r, 0.0));
        top.push_back(model.AddNode(r, b));
    }
    for (int i = 0; i < elements; ++i)
        model.AddElement({top[static_cast<std::size_t>(i + 1)], top[static_cast<std::size_t>(i)],
                          bottom[static_cast<std::size_t>(i)], bottom[static_cast<std::size_t>(i + 1)]},
                         material, 4);
    for (int n : {bottom.front(), top.front()}) model.PrescribeHead(n, h1);
    for (int n : {bottom.back(), top.back()}) model.PrescribeHead(n, h2);
    model.PrescribeTemperature(bottom.front(), 8.0);
    model.SetState(h2, 8.0);
    RadialResult result{-1.0, 0.0};
    if (!model.Start() || !model.SolveSteady()) return result;
    result.maxError = 0.0;
    for (const FixtureNode& n : model.nodes) {
        const double exact = h1 + (h2 - h1) * std::log(n.x / r1) / std::log(r2 / r1);
        result.maxError = std::max(result.maxError, std::fabs(n.head - exact));
    }
    std::vector<double> water, heat;
    if (!model.NodalReactions(water, heat)) return RadialResult{-1.0, 0.0};
    result.flow =
        water[static_cast<std::size_t>(bottom.back() - 1)] + water[static_cast<std::size_t>(top.back() - 1)];
    EXPECT_TRUE(sink->Texts().empty()) << LastText(sink->Texts());
    return result;
}

TEST_F(FlowSolutionsTest, RadialFlowMatchesThiemWithSecondOrderConvergence) {
    std::vector<RadialResult> results;
    for (int n : {16, 32, 64, 128}) {
        results.push_back(SolveRadial(n, sink));
        ASSERT_GE(results.back().maxError, 0.0) << n << ": " << LastText(Texts());
    }
    for (std::size_t i = 0; i + 1 < results.size(); ++i) {
        const double order = std::log2(results[i].maxError / results[i + 1].maxError);
        EXPECT_NEAR(order, 2.0, 0.1) << "refinement " << i;
    }
    EXPECT_LT(results.back().maxError, 5e-4);
    const double exactFlow = 4e-5 * 1.0 * (14.0 - 10.0) / std::log(5.0 / 0.5);
    EXPECT_NEAR(results.back().flow, exactFlow, 1e-3 * exactFlow);
}

// Heat conduction between 5 degrees at y = 0 and 25 at y = 10 in saturated ground: T is linear and the
// heat entering at the top is lambda dT / L times the cross-section.
TEST_F(FlowSolutionsTest, SteadyHeatConductionIsLinear) {
    for (ShapeCase c : {ShapeCase{ColumnShape::Tri3, 1}, ShapeCase{ColumnShape::Quad8, 9},
                        ShapeCase{ColumnShape::Tri6, 3}}) {
        CFixtureModel model;
        ScopedFixtureModel installed(model);
        MaterialProperties props;
        props.thermalConductivity = 1.8;
        const int material = model.AddMaterial(props);
        const double width = 1.5, L = 10.0, tBottom = 5.0, tTop = 25.0, head = 20.0;
        ColumnMesh mesh =
            BuildColumn(model, c.shape, material, width, kLeftLevels, kRightLevels, c.pointCount);
        for (int n : mesh.bottomNodes) model.PrescribeTemperature(n, tBottom);
        for (int n : mesh.topNodes) model.PrescribeTemperature(n, tTop);
        model.PrescribeHead(mesh.bottomNodes[0], head);
        model.SetState(head, tBottom);
        ASSERT_TRUE(model.Start()) << LastText(Texts());
        ASSERT_TRUE(model.SolveSteady(3)) << LastText(Texts());
        for (const FixtureNode& n : model.nodes) {
            EXPECT_NEAR(n.temperature, tBottom + (tTop - tBottom) * n.y / L, 1e-9)
                << ShapeName(c.shape) << " " << n.y;
            EXPECT_NEAR(n.head, head, 1e-9);  // no flow: hydrostatic
        }
        std::vector<double> water, heat;
        ASSERT_TRUE(model.NodalReactions(water, heat));
        const double conduction = props.thermalConductivity * (tTop - tBottom) / L * width;
        EXPECT_NEAR(Sum(heat, mesh.topNodes), conduction, 1e-9 * conduction) << ShapeName(c.shape);
        EXPECT_NEAR(Sum(heat, mesh.bottomNodes), -conduction, 1e-9 * conduction) << ShapeName(c.shape);
    }
    EXPECT_TRUE(Texts().empty()) << LastText(Texts());
}

// A column in which one element has no positive area: the run stops at that element with its number,
// leaves the state as it was, and runs once the element is mended.
TEST_F(FlowSolutionsTest, ZeroAreaAndInvertedElementsEndTheRunWithTheirNumbers) {
    // Element #2 spans levels 2.1 to 3.9 between nodes 3, 4 (bottom) and 5, 6 (top); its top goes down to
    // its bottom (no area) or below it (upside down).
    struct Case {
        const char* name;
        double topLevel;
    };
    for (Case c : {Case{"zero area", 2.1}, Case{"inverted", 1.0}}) {
        sink->Clear();
        CFixtureModel model;
        ScopedFixtureModel installed(model);
        const int material = model.AddMaterial({});
        ColumnMesh mesh = BuildColumn(model, ColumnShape::Quad4, material, 1.0, kLeftLevels, kLeftLevels, 4);
        for (int n : mesh.bottomNodes) model.PrescribeHead(n, 5.0);
        for (int n : mesh.topNodes) model.PrescribeHead(n, 12.0);
        model.PrescribeTemperature(1, 10.0);
        model.SetState(12.0, 10.0);
        ASSERT_TRUE(model.Start()) << LastText(Texts());
        const FixtureNode saved5 = model.Node(5), saved6 = model.Node(6);
        model.Node(5).y = c.topLevel;
        model.Node(6).y = c.topLevel;
        EXPECT_FALSE(model.SolveSteady()) << c.name;
        ASSERT_EQ(Texts().size(), 1u) << c.name;
        EXPECT_EQ(Texts()[0],
                  "Area of finite element #2 is zero or negative.\nVerify data in PELLORA DEFINE.");
        for (const FixtureNode& n : model.nodes) EXPECT_EQ(n.head, 12.0) << c.name;

        model.Node(5) = saved5;
        model.Node(6) = saved6;
        sink->Clear();
        ASSERT_TRUE(model.SolveSteady()) << LastText(Texts());
        for (const FixtureNode& n : model.nodes) EXPECT_NEAR(n.head, 5.0 + 0.7 * n.y, 1e-10);
        EXPECT_TRUE(Texts().empty());
    }
}

}  // namespace
