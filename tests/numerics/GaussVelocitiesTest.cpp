// The conductivity tensor of an integration point and the velocities and gradients at every point.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "numerics/points/ConductivityTensor.h"
#include "numerics/points/GaussVelocities.h"
#include "support/NumericsFixture.h"

using namespace pellora::test;

namespace {

const std::vector<double> kLevels{0.0, 2.1, 3.9, 6.2, 8.0, 10.0};

std::string LastText(const std::vector<std::string>& texts) {
    return texts.empty() ? "" : texts.back();
}

class GaussVelocitiesTest : public NumericsFixture {
protected:
    // Holds the column at 12 on top and 5 at the bottom and solves it steadily.
    void SolveHeldColumn(const ColumnMesh& mesh) {
        for (int n : mesh.bottomNodes) model.PrescribeHead(n, 5.0);
        for (int n : mesh.topNodes) model.PrescribeHead(n, 12.0);
        model.PrescribeTemperature(1, 10.0);
        model.SetState(12.0, 10.0);
        ASSERT_TRUE(model.Start()) << LastText(Texts());
        ASSERT_TRUE(model.SolveSteady()) << LastText(Texts());
    }

    CFixtureModel model;
    ScopedFixtureModel installed{model};
};

TEST_F(GaussVelocitiesTest, TensorRotatesByWholeDegreesOnly) {
    struct Case {
        double angle;
        double xx, xy, yy;
    };
    const double s15 = std::sin(1.5 / 180.0 * 3.141593), c15 = std::cos(1.5 / 180.0 * 3.141593);
    const Case cases[] = {
        {0.0, 1.0, 0.0, 0.5},
        {0.9, 1.0, 0.0, 0.5},  // under one degree: no rotation
        {1.5, c15 * c15 + 0.5 * s15 * s15, 0.5 * s15 * c15, 0.5 * c15 * c15 + s15 * s15},
        {45.0, 0.75, 0.25, 0.75},
        {90.0, 0.5, 0.0, 1.0},  // the roles swap
    };
    for (const Case& c : cases) {
        CFixtureModel m;
        ScopedFixtureModel scoped(m);
        MaterialProperties props;
        props.conductivityRatio = 0.5;
        props.anisotropyAngle = c.angle;
        const int material = m.AddMaterial(props);
        BuildColumn(m, ColumnShape::Quad4, material, 1.0, {0.0, 1.0}, {0.0, 1.0}, 4);
        ASSERT_TRUE(m.Start()) << LastText(Texts());
        for (int k = 0; k < 4; ++k) m.tables.water[static_cast<std::size_t>(GaussEntry(0, 4, 0, k))] = 1.0;
        double K[2][2];
        ASSERT_EQ(ComputeConductivityTensor(K, 0, 2), 1);
        EXPECT_NEAR(K[0][0], c.xx, 1e-6) << c.angle;
        EXPECT_NEAR(K[0][1], c.xy, 1e-6) << c.angle;
        EXPECT_NEAR(K[1][0], c.xy, 1e-6) << c.angle;
        EXPECT_NEAR(K[1][1], c.yy, 1e-6) << c.angle;
    }
}

// Steady flow down a column held at 12 on top and 5 at the bottom: -grad H = (0, -0.7) at every point
// and the liquid velocity is Darcy's, whatever the element shape; the null-material element has zeros.
TEST_F(GaussVelocitiesTest, SteadyColumnGivesDarcyVelocitiesAndZerosForInactiveElements) {
    MaterialProperties props;
    props.conductivity = 2e-5;
    const int material = model.AddMaterial(props);
    ColumnMesh mesh = BuildColumn(model, ColumnShape::Quad8, material, 1.5, kLevels,
                                  {0.0, 1.8, 4.3, 5.9, 8.3, 10.0}, 9);
    const int none = model.AddNullMaterial();
    const int a = model.AddNode(1.5, 0.0), b = model.AddNode(2.5, 0.0), c = model.AddNode(2.5, 1.0);
    model.AddElement({a, b, c, 0, 0, 0, 0, 0}, none, 3);
    ASSERT_NO_FATAL_FAILURE(SolveHeldColumn(mesh));

    std::vector<PointVelocity> points;
    ASSERT_EQ(ComputeGaussVelocities(points), 1) << LastText(Texts());
    ASSERT_EQ(points.size(), 5u * 9u + 3u);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const PointVelocity& p = points[k];
        EXPECT_EQ(p.element, static_cast<int>(k / 9) + 1);
        EXPECT_EQ(p.point, static_cast<int>(k % 9) + 1);
        if (p.element == 6) {
            for (double v : p.values) EXPECT_EQ(v, 0.0);
            continue;
        }
        EXPECT_NEAR(p.values[2], 0.0, 1e-9);
        EXPECT_NEAR(p.values[3], -0.7, 1e-9);
        EXPECT_NEAR(p.values[0], 0.0, 1e-14);
        EXPECT_NEAR(p.values[1], -0.7 * 2e-5, 1e-14);
        // -grad p = -gamma_w (grad H - (0, 1)).
        EXPECT_NEAR(p.values[7], -model.settings.unitWeightOfWater * (0.7 - 1.0), 1e-7);
        EXPECT_NEAR(p.values[9], 0.0, 1e-9);
    }
    EXPECT_TRUE(Texts().empty()) << LastText(Texts());
}

// The elements' records in parts, one range after another, are the records of all of them at once, to the
// bit; ranges past the mesh or empty give none.
TEST_F(GaussVelocitiesTest, RangesOfElementsGiveTheirPartOfTheWholeRecords) {
    MaterialProperties props;
    props.conductivity = 3e-6;
    const int material = model.AddMaterial(props);
    ASSERT_NO_FATAL_FAILURE(
        SolveHeldColumn(BuildColumn(model, ColumnShape::Quad4, material, 1.0, kLevels, kLevels, 4)));
    std::vector<PointVelocity> whole;
    ASSERT_EQ(ComputeGaussVelocities(whole), 1) << LastText(Texts());
    const long elements = static_cast<long>(whole.size() / 4);
    ASSERT_GE(elements, 3);
    for (long part : {1L, 2L, elements - 1}) {
        std::vector<PointVelocity> joined, some;
        for (long from = 0; from < elements; from += part) {
            ASSERT_EQ(ComputeGaussVelocities(some, from, from + part), 1);
            joined.insert(joined.end(), some.begin(), some.end());
        }
        ASSERT_EQ(joined.size(), whole.size()) << part;
        EXPECT_EQ(std::memcmp(joined.data(), whole.data(), whole.size() * sizeof(PointVelocity)), 0) << part;
    }
    std::vector<PointVelocity> none{PointVelocity{}};
    EXPECT_EQ(ComputeGaussVelocities(none, elements, elements + 5), 1);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(ComputeGaussVelocities(none, 2, 2), 1);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(Texts().empty()) << LastText(Texts());
}

// Velocities need a valid Jacobian as much as the element matrices do.
TEST_F(GaussVelocitiesTest, InvertedElementIsReportedWithItsNumber) {
    const int material = model.AddMaterial({});
    BuildColumn(model, ColumnShape::Quad4, material, 1.0, kLevels, kLevels, 4);
    model.SetState(12.0, 10.0);
    ASSERT_TRUE(model.Start()) << LastText(Texts());
    model.Node(5).y = 1.0;
    model.Node(6).y = 1.0;
    std::vector<PointVelocity> points;
    EXPECT_EQ(ComputeGaussVelocities(points), 0);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "Area of finite element #2 is zero or negative.\nVerify data in PELLORA DEFINE.");
    EXPECT_EQ(points.size(), 8u);  // the records made so far stay
}

}  // namespace
