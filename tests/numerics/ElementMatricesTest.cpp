// Water and heat element matrices of single elements, checked against the closed-form matrices of the
// bilinear rectangle, and the element checks with their messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "numerics/assembly/ElementMatrices.h"
#include "numerics/assembly/NodalWaterStorage.h"
#include "numerics/assembly/PairConductance.h"
#include "support/NumericsFixture.h"

using namespace pellora::test;

namespace {

struct Matrices {
    double Kw[8][8], Sw[8][8], Vw[8][8], Gw[8][8], Kh[8][8], Sh[8][8], Vh[8][8];
};

// Conductance of a rectangle's bilinear element (sides a along x, b along y) between corners i and j,
// after the nodes' relation: the textbook matrix kx b / 6a [2, -2, 1, -1] + ky a / 6b [2, 1, -2, -1]
// for (same node, x-neighbour, y-neighbour, diagonal).
double RectangleConductance(const FixtureNode& p, const FixtureNode& q, double a, double b, double kx,
                            double ky) {
    const bool sameX = p.x == q.x, sameY = p.y == q.y;
    const double cx = kx * b / (6.0 * a), cy = ky * a / (6.0 * b);
    if (sameX && sameY) return 2.0 * cx + 2.0 * cy;
    if (sameY) return -2.0 * cx + cy;
    if (sameX) return cx - 2.0 * cy;
    return -cx - cy;
}

// The consistent mass of the same element for a unit coefficient: area / 36 x (4, 2, 2, 1).
double RectangleMass(const FixtureNode& p, const FixtureNode& q, double a, double b) {
    const int shared = (p.x == q.x) + (p.y == q.y);
    return a * b / 36.0 * (shared == 2 ? 4.0 : shared == 1 ? 2.0 : 1.0);
}

double MaxAbs(const double M[8][8]) {
    double m = 0.0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) m = std::max(m, std::fabs(M[r][c]));
    return m;
}

// Symmetric, and each row sums to zero, relative to the largest entry.
void ExpectSymmetricWithZeroRowSums(const double M[8][8], const char* name) {
    const double scale = MaxAbs(M);
    ASSERT_GT(scale, 0.0) << name;
    for (int r = 0; r < 8; ++r) {
        double sum = 0.0;
        for (int c = 0; c < 8; ++c) {
            sum += M[r][c];
            EXPECT_NEAR(M[r][c], M[c][r], 1e-13 * scale) << name << " (" << r << ", " << c << ")";
        }
        EXPECT_NEAR(sum, 0.0, 1e-13 * scale) << name << " row " << r;
    }
}

class ElementMatricesTest : public NumericsFixture {
protected:
    // A rectangle [x0, x0 + a] x [0, b] with the corners counter-clockwise from the top right, saturated
    // (head 5 above every node) at 10 degrees.
    long AddRectangle(double x0, double a, double b, int pointCount = 4, int material = 1,
                      double thickness = 1.0) {
        int tr = model.AddNode(x0 + a, b), tl = model.AddNode(x0, b);
        int bl = model.AddNode(x0, 0.0), br = model.AddNode(x0 + a, 0.0);
        return model.AddElement({tr, tl, bl, br}, material, pointCount, thickness);
    }
    void Prepare() {
        model.SetState(5.0, 10.0);
        ASSERT_TRUE(model.Start()) << (Texts().empty() ? "" : Texts().back());
    }
    bool Compute(long e, Matrices& m) {
        return ComputeWaterElementMatrices(e, m.Kw, m.Sw, m.Vw, m.Gw) == 1 &&
               ComputeHeatElementMatrices(e, m.Kh, m.Sh, m.Vh) == 1;
    }

    CFixtureModel model;
    ScopedFixtureModel installed{model};
};

TEST_F(ElementMatricesTest, RectangleMatricesMatchTheBilinearElement) {
    MaterialProperties props;
    props.conductivity = 2e-5;
    props.conductivityRatio = 0.5;
    props.thermalConductivity = 1.7;
    props.heatCapacity = 2.2e6;
    props.compressibility = 3e-6;
    model.AddMaterial(props);
    model.settings.analysisType = AnalysisType::Transient;
    const double a = 2.0, b = 0.5, thickness = 1.5;
    const long e = AddRectangle(1.0, a, b, 4, 1, thickness);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();

    Matrices m;
    ASSERT_TRUE(Compute(e, m));
    const double gammaW = model.settings.unitWeightOfWater;
    const double kx = props.conductivity, ky = kx * props.conductivityRatio;
    const double R = gammaW * props.compressibility;  // storage of saturated soil
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const FixtureNode& p = model.Node(r + 1);
            const FixtureNode& q = model.Node(c + 1);
            const double k = thickness * RectangleConductance(p, q, a, b, kx, ky);
            const double lambda = thickness * RectangleConductance(p, q, a, b, props.thermalConductivity,
                                                                   props.thermalConductivity);
            const double mass = thickness * RectangleMass(p, q, a, b);
            EXPECT_NEAR(m.Kw[r][c], k / gammaW, 1e-12 * std::fabs(kx / gammaW)) << r << c;
            EXPECT_NEAR(m.Gw[r][c], k, 1e-12 * kx) << r << c;
            EXPECT_NEAR(m.Kh[r][c], lambda, 1e-12 * props.thermalConductivity) << r << c;
            EXPECT_NEAR(m.Sw[r][c], R * mass, 1e-12 * R) << r << c;
            EXPECT_NEAR(m.Sh[r][c], props.heatCapacity * mass, 1e-12 * props.heatCapacity) << r << c;
        }
    // Empty slots stay empty.
    for (int r = 4; r < 8; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_EQ(m.Kw[r][c] + m.Kh[c][r] + m.Sw[r][c] + m.Gw[c][r], 0.0);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ElementMatricesTest, ConductanceMatricesAreSymmetricWithZeroRowSums) {
    // Rotated anisotropic conductivity on a unit square and on a distorted eight-node element.
    MaterialProperties props;
    props.conductivity = 1e-4;
    props.conductivityRatio = 0.2;
    props.anisotropyAngle = 30.0;
    model.AddMaterial(props);
    const long square = AddRectangle(0.0, 1.0, 1.0, 4);
    int n1 = model.AddNode(3.2, 1.1), n2 = model.AddNode(1.9, 1.4), n3 = model.AddNode(2.0, 0.1),
        n4 = model.AddNode(3.0, -0.2);
    int m5 = model.AddNode(2.55, 1.25), m6 = model.AddNode(1.95, 0.75), m7 = model.AddNode(2.5, -0.05),
        m8 = model.AddNode(3.1, 0.45);
    const long serendipity = model.AddElement({n1, n2, n3, n4, m5, m6, m7, m8}, 1, 9);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();

    for (long e : {square, serendipity}) {
        Matrices m;
        ASSERT_TRUE(Compute(e, m)) << e;
        ExpectSymmetricWithZeroRowSums(m.Kw, "Kw");
        ExpectSymmetricWithZeroRowSums(m.Gw, "Gw");
        ExpectSymmetricWithZeroRowSums(m.Kh, "Kh");
        ExpectSymmetricWithZeroRowSums(m.Vw, "Vw");
        ExpectSymmetricWithZeroRowSums(m.Vh, "Vh");
    }
}

// An element whose heat equations are all held needs no heat rows: Kh and Sh stay zero, while Vh (the
// thermal vapour flux, which the water rows take) and the state the heat storage records at the points
// are those of the full computation, on a four-node and on an eight-node element.
TEST_F(ElementMatricesTest, WithoutHeatRowsOnlyTheWaterRowsShareIsComputed) {
    MaterialProperties props;
    props.conductivity = 1e-4;
    model.AddMaterial(props);
    model.settings.analysisType = AnalysisType::Transient;
    const long square = AddRectangle(0.0, 1.0, 1.0, 4);
    int n1 = model.AddNode(3.2, 1.1), n2 = model.AddNode(1.9, 1.4), n3 = model.AddNode(2.0, 0.1),
        n4 = model.AddNode(3.0, -0.2);
    int m5 = model.AddNode(2.55, 1.25), m6 = model.AddNode(1.95, 0.75), m7 = model.AddNode(2.5, -0.05),
        m8 = model.AddNode(3.1, 0.45);
    const long serendipity = model.AddElement({n1, n2, n3, n4, m5, m6, m7, m8}, 1, 9);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();

    for (long e : {square, serendipity}) {
        Matrices full, held;
        ASSERT_EQ(ComputeHeatElementMatrices(e, full.Kh, full.Sh, full.Vh), 1);
        const std::vector<double> recorded(model.tables.heat.Data(),
                                           model.tables.heat.Data() + model.tables.heat.Count());
        std::fill(model.tables.heat.Data(), model.tables.heat.Data() + model.tables.heat.Count(), -7.0);
        ASSERT_EQ(ComputeHeatElementMatrices(e, held.Kh, held.Sh, held.Vh, false), 1);
        EXPECT_GT(MaxAbs(full.Vh), 0.0);
        EXPECT_GT(MaxAbs(full.Kh), 0.0);
        EXPECT_GT(MaxAbs(full.Sh), 0.0);
        EXPECT_EQ(MaxAbs(held.Kh), 0.0);
        EXPECT_EQ(MaxAbs(held.Sh), 0.0);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_EQ(held.Vh[r][c], full.Vh[r][c]) << e << " (" << r << ", " << c << ")";
        // The element's own points are recorded again, as they were.
        const int n = e == square ? 4 : 9;
        const long offset = model.tables.heatOffsets[static_cast<std::size_t>(e)];
        for (HeatBlock block : {HeatBlock::StepIceChange, HeatBlock::IceContent, HeatBlock::UnfrozenSlope,
                                HeatBlock::MeanTemperature})
            for (int k = 0; k < n; ++k) {
                const auto at = static_cast<std::size_t>(GaussEntry(offset, n, block, k));
                EXPECT_EQ(model.tables.heat[at], recorded[at]) << e << " block " << static_cast<int>(block);
            }
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ElementMatricesTest, StorageMatricesFollowTheAnalysisType) {
    model.AddMaterial({});
    const long e = AddRectangle(0.0, 1.0, 1.0);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();
    struct Case {
        AnalysisType type;
        bool water;
        bool heat;
    };
    for (Case c : {Case{AnalysisType::SteadyState, false, false}, Case{AnalysisType::Transient, true, true},
                   Case{AnalysisType::Consolidation, true, false},
                   Case{AnalysisType::DensityDependent, true, false}}) {
        model.settings.analysisType = c.type;
        Matrices m;
        ASSERT_TRUE(Compute(e, m));
        EXPECT_EQ(MaxAbs(m.Sw) > 0.0, c.water) << static_cast<int>(c.type);
        EXPECT_EQ(MaxAbs(m.Sh) > 0.0, c.heat) << static_cast<int>(c.type);
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ElementMatricesTest, AxisymmetricWeightIsTheRadius) {
    // Per radian the storage of a ring is R x (mean radius) x area, exactly integrated by the 2 x 2 rule;
    // an element whose side lies on the axis takes the same rule.
    model.AddMaterial({});
    model.settings.analysisView = AnalysisView::Axisymmetric;
    model.settings.analysisType = AnalysisType::Transient;
    const long ring = AddRectangle(2.0, 1.0, 0.5);
    const long core = AddRectangle(0.0, 1.0, 0.5);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();
    const double R = model.settings.unitWeightOfWater * MaterialProperties{}.compressibility;
    for (auto [e, meanRadius] : {std::pair{ring, 2.5}, std::pair{core, 0.5}}) {
        Matrices m;
        ASSERT_TRUE(Compute(e, m));
        double total = 0.0;
        for (auto& row : m.Sw)
            for (double v : row) total += v;
        EXPECT_NEAR(total, R * meanRadius * 0.5, 1e-13 * R) << e;
        ExpectSymmetricWithZeroRowSums(m.Kw, "Kw");
    }
}

TEST_F(ElementMatricesTest, ElementWithoutPointsGivesZeroMatrices) {
    model.AddMaterial({});
    AddRectangle(0.0, 1.0, 1.0);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();
    model.elements[0].kernel.pointCount = 0;
    Matrices m;
    ASSERT_TRUE(Compute(0, m));
    for (auto* M : {m.Kw, m.Sw, m.Vw, m.Gw, m.Kh, m.Sh, m.Vh}) EXPECT_EQ(MaxAbs(M), 0.0);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ElementMatricesTest, UnusableElementsAreRefusedWithTheirNumber) {
    model.AddMaterial({});
    AddRectangle(0.0, 1.0, 1.0);
    AddRectangle(1.0, 1.0, 1.0);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();
    struct Case {
        const char* name;
        int pointCount;
        double thickness;
        const char* text;
    };
    for (Case c :
         {Case{"five points", 5, 1.0, "Element #2 has 5 integration points; it can have 1, 3, 4 or 9."},
          Case{"zero thickness", 4, 0.0,
               "Element #2 has a thickness of 0; it must be above 0.\nVerify data file with PELLORA DEFINE."},
          Case{"negative thickness", 4, -1.0,
               "Element #2 has a thickness of -1; it must be above 0.\nVerify data file with PELLORA "
               "DEFINE."}}) {
        sink->Clear();
        model.elements[1].kernel.pointCount = c.pointCount;
        model.elements[1].thickness = c.thickness;
        Matrices m;
        EXPECT_EQ(ComputeWaterElementMatrices(1, m.Kw, m.Sw, m.Vw, m.Gw), 0) << c.name;
        EXPECT_EQ(ComputeHeatElementMatrices(1, m.Kh, m.Sh, m.Vh), 0) << c.name;
        ASSERT_EQ(Texts().size(), 2u) << c.name;
        EXPECT_EQ(Texts()[0], c.text);
        EXPECT_EQ(Texts()[1], c.text);
    }
}

TEST_F(ElementMatricesTest, ElementsWithoutPositiveAreaAreReportedWithTheirNumber) {
    model.AddMaterial({});
    AddRectangle(0.0, 1.0, 1.0);
    // Element 2 clockwise, element 3 flat (collinear corners), element 4 a bow-tie whose sides cross.
    int a = model.AddNode(2.0, 0.0), b = model.AddNode(3.0, 0.0), c = model.AddNode(3.0, 1.0),
        d = model.AddNode(2.0, 1.0);
    model.AddElement({c, b, a, d}, 1, 4);
    int e = model.AddNode(4.0, 0.0), f = model.AddNode(5.0, 0.0), g = model.AddNode(6.0, 0.0),
        h = model.AddNode(7.0, 0.0);
    model.AddElement({h, g, f, e}, 1, 4);
    int i = model.AddNode(8.0, 0.0), j = model.AddNode(9.0, 0.0), k = model.AddNode(9.0, 1.0),
        l = model.AddNode(8.0, 1.0);
    model.AddElement({k, l, j, i}, 1, 4);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();
    for (long element : {1L, 2L, 3L}) {
        sink->Clear();
        Matrices m;
        EXPECT_EQ(ComputeWaterElementMatrices(element, m.Kw, m.Sw, m.Vw, m.Gw), 0);
        EXPECT_EQ(ComputeHeatElementMatrices(element, m.Kh, m.Sh, m.Vh), 0);
        const std::string text = "Area of finite element #" + std::to_string(element + 1) +
                                 " is zero or negative.\nVerify data in PELLORA DEFINE.";
        ASSERT_EQ(sink->Count(), 2u) << element;
        for (const auto& shown : sink->Shown()) {
            EXPECT_EQ(shown.text, text);
            EXPECT_EQ(shown.caption, "Error");
            EXPECT_EQ(shown.owner, 77);
        }
    }
}

TEST_F(ElementMatricesTest, InfiniteElementWithThePoleOnTheWrongSideGivesTheInfiniteMessage) {
    model.AddMaterial({});
    AddRectangle(0.0, 1.0, 1.0);
    // Infinite along +x from the side x = 1; a pole beyond that side turns the mapping inside out.
    int far1 = model.AddNode(2.0, 1.0), far4 = model.AddNode(2.0, 0.0);
    model.AddElement({far1, 1, 4, far4}, 1, 4);
    model.elements[1].kernel.xInfinity = 1;
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();
    Matrices m;
    model.poleX = -1.0;  // pole on the finite side: a proper infinite element
    ASSERT_TRUE(Compute(1, m)) << (Texts().empty() ? "" : Texts().back());
    model.poleX = 5.0;
    EXPECT_EQ(ComputeWaterElementMatrices(1, m.Kw, m.Sw, m.Vw, m.Gw), 0);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(
        Texts()[0],
        "Area of infinite element #2 is zero or negative.\nCheck Position of Pole & Direction of Infinity in "
        "PELLORA DEFINE.");
}

TEST_F(ElementMatricesTest, SteadyAnalysisWithoutWaterContentFunctionShowsNoStorageMessage) {
    // The heat capacity is evaluated outside transient analyses only for the state it records; a material
    // without a water-content function has none to record and must not repeat 1156 at every point.
    model.AddMaterial({});
    model.materials[1].waterContentFunction = 0;
    AddRectangle(0.0, 1.0, 1.0);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();
    Matrices m;
    ASSERT_TRUE(Compute(0, m));
    EXPECT_TRUE(Texts().empty());
    // A transient analysis needs the function: the storage evaluation reports it and the element fails.
    model.settings.analysisType = AnalysisType::Transient;
    EXPECT_EQ(ComputeWaterElementMatrices(0, m.Kw, m.Sw, m.Vw, m.Gw), 0);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0],
              "Active element with no Vol. Water Content Function.\nVerify data file with PELLORA DEFINE.");
}

TEST_F(ElementMatricesTest, GravityTakesTheLimitedConductivityOfASteadyIteration) {
    // log10 K falls from -5 at p = 0 to -9 at p = -1000. Between iterations the pressure drops from -100
    // to -900, a change of log10 K of 3.2 that the limiter cuts to 1 (from -5.4 to -6.4). The gravity
    // matrix must take that same K: with another, the steady equations would no longer be in heads.
    model.AddMaterial({});
    model.conductivity[1] = {{-1000.0, -9.0, 0.004}, {0.0, -5.0, 0.004}};
    const long e = AddRectangle(0.0, 1.0, 1.0);
    model.PrescribeHead(1, 5.0);
    model.PrescribeTemperature(1, 10.0);
    Prepare();
    const double gammaW = model.settings.unitWeightOfWater;
    auto setPressure = [&](double p) {
        for (FixtureNode& n : model.nodes) n.head = n.previousHead = n.y + p / gammaW;
    };
    Matrices m;
    setPressure(-100.0);
    model.run.iterationNumber = 1;
    ASSERT_TRUE(Compute(e, m));
    setPressure(-900.0);
    model.run.iterationNumber = 2;
    ASSERT_TRUE(Compute(e, m));
    // Unit square: the diagonal of B'B integrates to 2/3.
    EXPECT_NEAR(std::log10(1.5 * m.Gw[0][0]), -6.4, 1e-9);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.Gw[r][c], (m.Kw[r][c] - m.Vw[r][c]) * gammaW, 1e-12 * std::fabs(m.Gw[0][0]))
                << r << c;
}

}  // namespace

// Newton's part of the conductivity: the derivatives the element matrices give are those of the liquid
// flux f(p) = (Kw - Vw) p + Gw y (K / gamma_w conduction and gravity) with respect to each nodal pressure,
// as central differences of the recomputed matrices show, on an anisotropic, rotated element whose four
// nodes lie at four different pressures on a sloping log10 K curve.
TEST_F(ElementMatricesTest, ConductivityDerivativesAreThoseOfTheLiquidFlux) {
    MaterialProperties props;
    props.conductivityRatio = 0.4;
    props.anisotropyAngle = 30.0;
    const int material = model.AddMaterial(props);
    const double slope = 4e-4;  // log10 K per kPa
    model.conductivity[material] = {{-10000.0, -9.0, slope}, {0.0, -5.0, slope}};
    model.settings.analysisType = AnalysisType::Transient;
    const long e = AddRectangle(0.0, 0.3, 0.2, 4, material);
    Prepare();
    model.run.iterationNumber = 4;
    const double gammaW = model.settings.unitWeightOfWater;
    const double pressureHeads[4] = {-0.5, -3.0, -8.0, -1.5};
    for (int k = 0; k < 4; ++k) model.Node(k + 1).head = model.Node(k + 1).y + pressureHeads[k];

    // The liquid flux into each slot at the current heads.
    auto flux = [&](double f[4]) {
        Matrices m;
        ASSERT_TRUE(Compute(e, m));
        for (int i = 0; i < 4; ++i) {
            f[i] = 0.0;
            for (int j = 0; j < 4; ++j) {
                const FixtureNode& n = model.Node(j + 1);
                f[i] += (m.Kw[i][j] - m.Vw[i][j]) * (n.head - n.y) * gammaW + m.Gw[i][j] * n.y;
            }
        }
    };
    Matrices m;
    ConductivityDerivatives d;
    ASSERT_EQ(ComputeWaterElementMatrices(e, m.Kw, m.Sw, m.Vw, m.Gw, &d), 1);
    double largest = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            largest = std::max(largest, std::fabs(d.conduction[i][j] + d.gravity[i][j]));
    ASSERT_GT(largest, 0.0);
    const double dp = 1e-3;  // kPa
    for (int j = 0; j < 4; ++j) {
        double up[4], down[4];
        FixtureNode& n = model.Node(j + 1);
        const double head = n.head;
        n.head = head + dp / gammaW;
        flux(up);
        n.head = head - dp / gammaW;
        flux(down);
        n.head = head;
        for (int i = 0; i < 4; ++i) {
            const double numeric = (up[i] - down[i]) / (2.0 * dp);
            const double analytic = m.Kw[i][j] - m.Vw[i][j] + d.conduction[i][j] + d.gravity[i][j];
            EXPECT_NEAR(analytic, numeric, 1e-6 * (std::fabs(numeric) + largest)) << i << ", " << j;
        }
    }
    // A steady analysis does not linearise K.
    model.settings.analysisType = AnalysisType::SteadyState;
    ASSERT_EQ(ComputeWaterElementMatrices(e, m.Kw, m.Sw, m.Vw, m.Gw, &d), 1);
    EXPECT_EQ(MaxAbs(d.conduction) + MaxAbs(d.gravity), 0.0);
    EXPECT_TRUE(Texts().empty());
}

namespace {

// Sets the conductivity mean of the time-stepping runs for one scope.
struct ScopedConductivityMean {
    explicit ScopedConductivityMean(ConductivityMean mean) : saved(CurrentConductivityMean()) {
        SetConductivityMean(mean);
    }
    ~ScopedConductivityMean() { SetConductivityMean(saved); }
    ConductivityMean saved;
};

}  // namespace

// Horizontal capillary flow through a rectangle whose left nodes share one pressure and right nodes
// another, on log10 K = -5 + 0.004 p (K = 1e-5 exp(c p), c = 0.004 ln 10). The steady flux through a
// strip of height b and length a is b (Phi(pl) - Phi(pr)) / (gamma_w a), Phi = K / c the integral of K:
// the Kirchhoff mean between the node pairs carries exactly that, however dry one side is; the
// arithmetic mean carries b (K(pl) + K(pr)) / 2 (pl - pr) / (gamma_w a).
// The assembly takes both sets and the nodal storage in one pass over the points; a point's terms, and
// what they record in the point tables, must not depend on whether its water and heat terms share the
// opened point.
TEST_F(ElementMatricesTest, OnePassGivesWhatSeparatePassesGive) {
    MaterialProperties props;
    props.conductivityRatio = 0.6;
    props.anisotropyAngle = 20.0;
    const int material = model.AddMaterial(props);
    model.conductivity[material] = {{-500.0, -11.0, 0.01}, {-20.0, -6.0, 0.002}, {0.0, -5.0, 0.0}};
    const long rectangle = AddRectangle(0.0, 0.4, 0.3, 4, material);
    int n1 = model.AddNode(3.2, 1.1), n2 = model.AddNode(1.9, 1.4), n3 = model.AddNode(2.0, 0.1),
        n4 = model.AddNode(3.0, -0.2);
    int m5 = model.AddNode(2.55, 1.25), m6 = model.AddNode(1.95, 0.75), m7 = model.AddNode(2.5, -0.05),
        m8 = model.AddNode(3.1, 0.45);
    const long serendipity = model.AddElement({n1, n2, n3, n4, m5, m6, m7, m8}, material, 9);
    auto snapshot = [&] {
        std::vector<double> all;
        for (const auto* t : {&model.tables.water, &model.tables.heat, &model.tables.gas,
                              &model.tables.previousLogConductivity})
            all.insert(all.end(), t->Data(), t->Data() + t->Count());
        return all;
    };
    auto restore = [&](const std::vector<double>& all) {
        std::size_t at = 0;
        for (auto* t : {&model.tables.water, &model.tables.heat, &model.tables.gas,
                        &model.tables.previousLogConductivity})
            for (std::size_t i = 0; i < t->Count(); ++i) (*t)[i] = all[at++];
    };
    for (AnalysisType type : {AnalysisType::Transient, AnalysisType::SteadyState}) {
        model.settings.analysisType = type;
        Prepare();
        // Unsaturated and warmer at the top, moving on since the last step: every vapour term counts.
        for (FixtureNode& n : model.nodes) {
            n.head = n.y - 0.5 - 3.0 * n.x;
            n.previousHead = n.head - 0.2;
            n.temperature = 4.0 + 3.0 * n.y;
            n.previousTemperature = n.temperature - 1.0;
        }
        model.run.iterationNumber = 2;
        for (long e : {rectangle, serendipity})
            for (bool heatRows : {true, false}) {
                const std::vector<double> before = snapshot();
                Matrices apart, together;
                ConductivityDerivatives dApart, dTogether;
                ASSERT_EQ(ComputeWaterElementMatrices(e, apart.Kw, apart.Sw, apart.Vw, apart.Gw, &dApart), 1);
                ASSERT_EQ(ComputeHeatElementMatrices(e, apart.Kh, apart.Sh, apart.Vh, heatRows), 1);
                const std::vector<double> recordedApart = snapshot();
                restore(before);
                NodalWaterStorage storageApart{}, storageTogether{};
                if (type == AnalysisType::Transient) {
                    ASSERT_EQ(ComputeNodalWaterStorage(e, storageApart), 1);
                    EXPECT_GT(StorageCapacity(storageApart, 0, 0), 0.0);
                }
                ASSERT_EQ(ComputeWaterHeatElementMatrices(
                              e, together.Kw, together.Sw, together.Vw, together.Gw, &dTogether, together.Kh,
                              together.Sh, together.Vh, heatRows,
                              type == AnalysisType::Transient ? &storageTogether : nullptr),
                          1);
                for (int k = 0; k < 8; ++k) {
                    EXPECT_EQ(storageTogether.volume[k], storageApart.volume[k]) << e << " slot " << k;
                    EXPECT_EQ(storageTogether.theta[k], storageApart.theta[k]) << e << " slot " << k;
                    EXPECT_EQ(storageTogether.previousTheta[k], storageApart.previousTheta[k]) << e << k;
                    EXPECT_EQ(storageTogether.slope[k], storageApart.slope[k]) << e << " slot " << k;
                    EXPECT_EQ(storageTogether.pressure[k], storageApart.pressure[k]) << e << " slot " << k;
                    EXPECT_EQ(storageTogether.water[k], storageApart.water[k]) << e << " slot " << k;
                    EXPECT_EQ(storageTogether.previousWater[k], storageApart.previousWater[k]) << e << k;
                    for (int c = 0; c < 8; ++c)
                        EXPECT_EQ(storageTogether.capacity[k][c], storageApart.capacity[k][c]) << e << k << c;
                }
                EXPECT_EQ(storageTogether.consistent, storageApart.consistent) << e;
                EXPECT_EQ(snapshot(), recordedApart) << e << heatRows;
                EXPECT_GT(MaxAbs(apart.Vw), 0.0);
                EXPECT_GT(MaxAbs(apart.Vh), 0.0);
                const std::pair<const double(*)[8], const double(*)[8]> pairs[] = {
                    {apart.Kw, together.Kw},
                    {apart.Sw, together.Sw},
                    {apart.Vw, together.Vw},
                    {apart.Gw, together.Gw},
                    {apart.Kh, together.Kh},
                    {apart.Sh, together.Sh},
                    {apart.Vh, together.Vh},
                    {dApart.conduction, dTogether.conduction},
                    {dApart.gravity, dTogether.gravity}};
                for (std::size_t m = 0; m < std::size(pairs); ++m)
                    for (int r = 0; r < 8; ++r)
                        for (int c = 0; c < 8; ++c)
                            ASSERT_EQ(pairs[m].first[r][c], pairs[m].second[r][c])
                                << "matrix " << m << " element " << e << " heat rows " << heatRows << " ("
                                << r << ", " << c << ")";
            }
    }
    EXPECT_TRUE(Texts().empty());
}

// An element whose K follows its nodes at its first points but not at its last (K read from an initial
// property file there) keeps K at all its points: the terms of the points before are taken after all,
// in their order, as an element that never takes pairs does.
TEST_F(ElementMatricesTest, AnElementThatLeavesPairsAtItsLastPointKeepsTheTermsOfAllItsPoints) {
    const int material = model.AddMaterial({});
    model.conductivity[material] = {{-1000.0, -9.0, 0.004}, {0.0, -5.0, 0.004}};
    model.settings.analysisType = AnalysisType::Transient;
    model.settings.initialConditionSource = 2;
    const long e = AddRectangle(0.0, 0.4, 0.1, 4, material);
    Prepare();
    const double pressureHeads[4] = {-0.5, -30.0, -80.0, -1.5};
    for (int k = 0; k < 4; ++k) model.Node(k + 1).head = model.Node(k + 1).y + pressureHeads[k];
    model.run.iterationNumber = 1;
    model.run.currentStepNumber = model.run.startStepNumber = 1;
    const long offset = model.tables.waterOffsets[static_cast<std::size_t>(e)];
    const std::size_t last = static_cast<std::size_t>(GaussEntry(offset, 4, WaterBlock::Conductivity, 3));
    auto compute = [&](ConductivityMean mean, Matrices& m, ConductivityDerivatives& d) {
        SetConductivityMean(mean);
        for (int p = 0; p < 4; ++p)
            model.tables.water[static_cast<std::size_t>(GaussEntry(offset, 4, WaterBlock::Conductivity, p))] =
                0.0;
        model.tables.water[last] = 3e-7;  // read from the file for the last point only
        const int done = ComputeWaterElementMatrices(e, m.Kw, m.Sw, m.Vw, m.Gw, &d);
        SetConductivityMean(ConductivityMean::Kirchhoff);
        return done;
    };
    Matrices kirchhoff, points;
    ConductivityDerivatives dKirchhoff, dPoints;
    ASSERT_EQ(compute(ConductivityMean::Kirchhoff, kirchhoff, dKirchhoff), 1);
    ASSERT_EQ(compute(ConductivityMean::Points, points, dPoints), 1);
    EXPECT_GT(MaxAbs(points.Gw), 0.0);
    EXPECT_GT(MaxAbs(dPoints.conduction), 0.0);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(kirchhoff.Kw[r][c], points.Kw[r][c]) << r << c;
            EXPECT_EQ(kirchhoff.Gw[r][c], points.Gw[r][c]) << r << c;
            EXPECT_EQ(dKirchhoff.conduction[r][c], dPoints.conduction[r][c]) << r << c;
            EXPECT_EQ(dKirchhoff.gravity[r][c], dPoints.gravity[r][c]) << r << c;
        }
    EXPECT_TRUE(Texts().empty());
}

// The pair conductances keep a table of each conductivity function's integral; a function changed where
// it lies (the same rows, the same place) must be seen by the next pass and outside passes.
TEST_F(ElementMatricesTest, PairConductancesFollowAFunctionChangedInPlace) {
    const int material = model.AddMaterial({});
    model.conductivity[material] = {{-1000.0, -9.0, 0.004}, {0.0, -5.0, 0.004}};
    model.settings.analysisType = AnalysisType::Transient;
    const long e = AddRectangle(0.0, 0.4, 0.1, 4, material);
    Prepare();
    const double pressureHeads[4] = {-0.5, -30.0, -80.0, -1.5};
    for (int k = 0; k < 4; ++k) model.Node(k + 1).head = model.Node(k + 1).y + pressureHeads[k];
    auto shift = [&](double decades) {
        for (SolverCurvePoint& row : model.conductivity[material]) row.y += decades;
    };
    Matrices first, tenfold, again;
    {
        const ConductivityPass pass;
        ASSERT_EQ(ComputeWaterElementMatrices(e, first.Kw, first.Sw, first.Vw, first.Gw), 1);
    }
    shift(1.0);
    {
        const ConductivityPass pass;
        ASSERT_EQ(ComputeWaterElementMatrices(e, tenfold.Kw, tenfold.Sw, tenfold.Vw, tenfold.Gw), 1);
    }
    shift(-1.0);
    ASSERT_EQ(ComputeWaterElementMatrices(e, again.Kw, again.Sw, again.Vw, again.Gw), 1);
    ASSERT_GT(MaxAbs(first.Gw), 0.0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(tenfold.Gw[r][c], 10.0 * first.Gw[r][c], 1e-9 * MaxAbs(tenfold.Gw)) << r << c;
            EXPECT_EQ(again.Gw[r][c], first.Gw[r][c]) << r << c;
        }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ElementMatricesTest, PairConductancesCarryTheSteadyCapillaryFlux) {
    const int material = model.AddMaterial({});
    const double slope = 0.004;
    model.conductivity[material] = {{-1000.0, -9.0, slope}, {0.0, -5.0, slope}};
    model.settings.analysisType = AnalysisType::Transient;
    const double a = 0.4, b = 0.1, thickness = 2.0;
    const long e = AddRectangle(0.0, a, b, 4, material, thickness);
    Prepare();
    model.run.iterationNumber = 3;
    const double gammaW = model.settings.unitWeightOfWater, c = slope * std::log(10.0);
    auto K = [&](double p) { return std::pow(10.0, -5.0 + slope * std::clamp(p, -1000.0, 0.0)); };
    // The integral of K from pr to pl, held beyond the curve's ends, exact where the two nearly agree.
    auto ascending = [&](double lo, double hi) {
        const double l = std::clamp(lo, -1000.0, 0.0), h = std::clamp(hi, -1000.0, 0.0);
        return K(l) * std::expm1(c * (h - l)) / c + (l - lo) * K(-1000.0) + (hi - h) * K(0.0);
    };
    auto integral = [&](double pl, double pr) { return pl >= pr ? ascending(pr, pl) : -ascending(pl, pr); };
    struct Case {
        double pl, pr;
        ConductivityMean mean;
        const char* what;
    };
    for (const Case& k : {Case{0.0, -1000.0, ConductivityMean::Kirchhoff, "wet into dry, four decades"},
                          Case{-300.0, -200.0, ConductivityMean::Kirchhoff, "drying"},
                          Case{-50.0, -50.001, ConductivityMean::Kirchhoff, "nearly equal"},
                          Case{20.0, -100.0, ConductivityMean::Kirchhoff, "from saturated soil"},
                          Case{0.0, -1000.0, ConductivityMean::Arithmetic, "arithmetic, wet into dry"},
                          Case{-300.0, -200.0, ConductivityMean::Arithmetic, "arithmetic, drying"}}) {
        SCOPED_TRACE(k.what);
        ScopedConductivityMean mean(k.mean);
        for (int n = 1; n <= 4; ++n) {
            FixtureNode& node = model.Node(n);
            node.head = node.y + (node.x > 0.0 ? k.pr : k.pl) / gammaW;
        }
        Matrices m;
        ASSERT_TRUE(Compute(e, m));
        // The flux the element carries from its left nodes into its right ones (slots 0 and 3).
        double flux = 0.0;
        for (int i : {0, 3})
            for (int j = 0; j < 4; ++j) flux -= m.Gw[i][j] * model.Node(j + 1).head;
        const double expected = k.mean == ConductivityMean::Kirchhoff
                                    ? thickness * b / a * integral(k.pl, k.pr) / gammaW
                                    : thickness * b / a * 0.5 * (K(k.pl) + K(k.pr)) * (k.pl - k.pr) / gammaW;
        EXPECT_NEAR(flux, expected, 1e-8 * std::fabs(expected));
        // Kw holds the same conductances over gamma_w, with the vapour.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(m.Kw[i][j] - m.Vw[i][j], m.Gw[i][j] / gammaW, 1e-12 * std::fabs(m.Gw[0][0]));
    }
    EXPECT_TRUE(Texts().empty());
}

// Newton's part between node pairs on a curved log10 K (a power law over six decades, K = Ks (1 + s /
// s0)^-3 in the suction s) and a distorted eight-node element with an anisotropic, rotated K: the
// derivatives are those of the liquid flux (central differences of the recomputed matrices), also for a
// node nearly at its neighbour's pressure and one in saturated soil beyond the curve's wet end.
TEST_F(ElementMatricesTest, PairConductanceDerivativesAreThoseOfTheLiquidFlux) {
    MaterialProperties props;
    props.conductivityRatio = 0.5;
    props.anisotropyAngle = 20.0;
    const int material = model.AddMaterial(props);
    const double ks = 1e-5, s0 = 5.0, power = 3.0, ln10 = std::log(10.0);
    std::vector<SolverCurvePoint> rows;
    for (int i = 60; i >= 0; --i) {
        const double s = std::pow(10.0, -2.0 + 5.0 * i / 60.0);
        rows.push_back({-s, std::log10(ks) - power * std::log10(1.0 + s / s0), power / (ln10 * (s0 + s))});
    }
    rows.push_back({0.0, std::log10(ks), power / (ln10 * s0)});
    model.conductivity[material] = rows;
    model.settings.analysisType = AnalysisType::Transient;
    const int tr = model.AddNode(0.5, 0.35), tl = model.AddNode(0.0, 0.3), bl = model.AddNode(0.05, 0.0),
              br = model.AddNode(0.45, 0.02);
    auto mid = [&](int a, int b) {
        return model.AddNode(0.5 * (model.Node(a).x + model.Node(b).x),
                             0.5 * (model.Node(a).y + model.Node(b).y));
    };
    const int s5 = mid(tr, tl), s6 = mid(tl, bl), s7 = mid(bl, br), s8 = mid(br, tr);
    const long e = model.AddElement({tr, tl, bl, br, s5, s6, s7, s8}, material, 9);
    Prepare();
    model.run.iterationNumber = 2;
    const double gammaW = model.settings.unitWeightOfWater;
    const double pressureHeads[8] = {-0.5, -3.0, -12.0, 0.4, -0.5 + 1e-7, -6.0, -1.0, -0.05};
    for (int k = 0; k < 8; ++k) model.Node(k + 1).head = model.Node(k + 1).y + pressureHeads[k];

    auto flux = [&](double f[8]) {
        Matrices m;
        ASSERT_TRUE(Compute(e, m));
        for (int i = 0; i < 8; ++i) {
            f[i] = 0.0;
            for (int j = 0; j < 8; ++j) f[i] += m.Gw[i][j] * model.Node(j + 1).head;
        }
    };
    Matrices m;
    ConductivityDerivatives d;
    ASSERT_EQ(ComputeWaterElementMatrices(e, m.Kw, m.Sw, m.Vw, m.Gw, &d), 1);
    double largest = 0.0;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) largest = std::max(largest, std::fabs(m.Gw[i][j] / gammaW));
    ASSERT_GT(MaxAbs(d.conduction) + MaxAbs(d.gravity), 0.0);
    const double dp = 1e-4;  // kPa
    for (int j = 0; j < 8; ++j) {
        double up[8], down[8];
        FixtureNode& n = model.Node(j + 1);
        const double head = n.head;
        n.head = head + dp / gammaW;
        flux(up);
        n.head = head - dp / gammaW;
        flux(down);
        n.head = head;
        for (int i = 0; i < 8; ++i) {
            const double numeric = (up[i] - down[i]) / (2.0 * dp);
            const double analytic = m.Gw[i][j] / gammaW + d.conduction[i][j] + d.gravity[i][j];
            EXPECT_NEAR(analytic, numeric, 1e-6 * largest) << i << ", " << j;
        }
    }
    EXPECT_TRUE(Texts().empty());
}
