// The result files of a step: their names, the readers and the rules by which integration-point values
// reach the nodes, and what a step whose files cannot be read leaves behind.

#include <fcntl.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>

#include "framework/ResultFileNames.h"
#include "results/ElementGeometry.h"
#include "results/ResultFiles.h"
#include "results/ResultsTestSupport.h"

using namespace pellora::test;

namespace {

// Builds the head that the sample result files share: four lines of title, comments and stamps,
// the line of step number and elapsed time, a nearly blank line, the column titles and a rule of
// 60 equals signs. The step line is the fifth, and a case further down replaces its text by exact
// characters, so a change to its format has to be carried over there.
std::string Header(int step, double elapsed, const char* titles) {
    return std::string("title\r\ncomments\r\n DATESTAMP x\r\n TIMESTAMP y\r\n") +
           DataFileLine("%d   %+12.6E  = Step Number, Elapsed time", step, elapsed) + "   \r\n" + titles +
           "\r\n" + std::string(60, '=') + "\r\n";
}

// One row of a velocity file: total, liquid and vapour velocity and gradient, x and y. The totals are
// the liquid plus the vapour values, as the solver writes them.
struct PointVelocity {
    // The liquid velocities have no default, so a caller names them or writes empty braces, which
    // set the whole row to zero. Vapour and gradient may be left off and are then zero.
    double liquidX, liquidY, vapourX = 0.0, vapourY = 0.0, gradientX = 0.0, gradientY = 0.0;
};
// The two total columns are computed here rather than passed in, so a test cannot write totals
// that disagree with the liquid and vapour columns. With the default vapour of zero the totals
// equal the liquid values.
std::string VelocityRow(int element, int point, const PointVelocity& v) {
    return DataFileLine("%5d%5d%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E", element, point,
                        v.liquidX + v.vapourX, v.liquidY + v.vapourY, v.liquidX, v.liquidY, v.vapourX,
                        v.vapourY, v.gradientX, v.gradientY);
}
// Pressure, water-content slope, vapour pressure and gas diffusion are the same in every row: -1,
// 1e-4, 2.3 and 1e-6. Tests below expect these numbers back, so changing one here means changing
// those expectations too.
std::string MaterialRow(int element, int point, double conductivity, double water, double ice = 0.0) {
    return DataFileLine(" %5d %5d %+15.6E %+15.6E %+15.6E %+15.6E %+15.6E %15.6E %15.6E", element, point,
                        -1.0, conductivity, 1e-4, water, ice, 2.3, 1e-6);
}

// Gives each test a small mesh whose expected nodal values can be worked out by hand. Nodes 1 and
// 4 see element 1 only, nodes 3 and 6 element 2 only, and nodes 2 and 5 the mean of both, so one
// file shows the rule inside an element and the rule between elements.
class ResultFilesTest : public ResultsTest {
protected:
    // Two quadrilaterals of 4 points side by side: nodes 1, 2, 3 at the bottom, 4, 5, 6 on top; element 1
    // of material 1, element 2 of material 2 (K-ratio 0.1); nodes 2 and 5 shared. One chosen step, 1.
    void SetUp() override {
        ResultsTest::SetUp();
        ResultsModel& m = TheResultsModel();
        m.dataFilePath = folder.File("model.qnd");
        // Steps are addressed by index from here on, not by number: index 0 is step 1 with files
        // ending in 01, index 1 is step 2 with files ending in 02.
        ASSERT_EQ(BuildResultSteps({StepEntry(1, 60.0f), StepEntry(2, 120.0f)}), 1);
        m.nodes.SetCount(6);
        m.nodeResults.SetCount(6);
        for (int n = 0; n < 6; ++n) {
            m.nodes[n] = ContourNode{};
            m.nodes[n].number = n + 1;
            m.nodes[n].x = static_cast<float>(n % 3);
            m.nodes[n].y = static_cast<float>(n / 3);
            // The z of 10 is far from any y, which is 0 or 1, so a pressure head measured from the
            // wrong coordinate misses by about 10.
            m.nodes[n].z = 10.0f;
        }
        m.elements.SetCount(2);
        // Corners run counter-clockwise from the top right. Element 1 goes (1,1), (0,1), (0,0),
        // (1,0), which are nodes 5, 4, 1, 2. Both elements use the same order, so their rows can
        // be compared point by point.
        const std::int32_t corners[2][4] = {{5, 4, 1, 2}, {6, 5, 2, 3}};
        for (int e = 0; e < 2; ++e) {
            m.elements[e] = ContourElement{};
            m.elements[e].number = e + 1;
            std::copy(corners[e], corners[e] + 4, m.elements[e].nodes);
            m.elements[e].material = static_cast<std::uint8_t>(e + 1);
            m.elements[e].pointCount = 4;
        }
        m.materials.SetCount(2);
        for (int k = 0; k < 2; ++k) {
            m.materials[k] = ContourMaterial{};
            m.materials[k].number = static_cast<std::uint8_t>(k + 1);
            // A function other than 0 makes the elements of the material active. The pressure-head
            // test sets it to 0 to switch element 2 off.
            m.materials[k].conductivityFunction = 1;
            m.materials[k].kRatio = k == 0 ? 1.0f : 0.1f;
        }
    }
    // Takes the node number as the files write it, from 1, and turns it into the slot from 0.
    static float Word(int node, int word) { return TheResultsModel().nodeResults[node - 1u].words[word]; }
    // Takes a step index. LoadStepResults answers from memory when the step asked for is already
    // the loaded one, so loadedStep is set to -1 first to force the files to be read. Tests that
    // need loadedStep kept call LoadStepResults directly.
    int Load(int step, unsigned flags = kAllResultFiles) {
        TheResultsModel().loadedStep = -1;
        return LoadStepResults(step, flags);
    }
};

}  // namespace

// The path is changed in place. The extension may come with or without its dot, and what follows
// the two letters of the head extension is carried over unchanged, whatever its length or case.
TEST_F(ResultFilesTest, FilesOfAStepAreNamedByItsHeadFile) {
    struct Case {
        const char* path;
        const char* extension;
        bool keepSuffix;
        int result;
        const char* changed;
    };
    // The suffix is text, not a number: 05, 123 and IN are all kept as written, and keepSuffix
    // false drops it. In /p.d/m the only dot belongs to the directory, so there is no extension to
    // replace: the result is 0 and the path stays as it was.
    const Case cases[] = {
        {"/p/m.qh05", ".qv", true, 1, "/p/m.qv05"},
        {"/p/m.qhin", "qf", true, 1, "/p/m.qfin"},
        {"/p/m.qh123", ".qcf", true, 1, "/p/m.qcf123"},
        {"/p/m.QHIN", ".qef", true, 1, "/p/m.qefIN"},
        {"/p/m.qh00", ".qm", false, 1, "/p/m.qm"},
        {"/p.d/m", ".qv", true, 0, "/p.d/m"},
        {"/p/m.qh07", kCoverFluxFileExtension, true, 1, "/p/m.qcf07"},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(SetResultFileExtension(path, c.extension, c.keepSuffix), c.result) << c.path;
        EXPECT_EQ(path, c.changed) << c.path;
    }
    std::string path = "/p/m.qh02";
    ASSERT_EQ(SetResultFileExtensionById(path, 4003, true), 1);
    EXPECT_EQ(path, "/p/m.qef02");
}

// The plain velocity words hold magnitudes averaged on a logarithmic scale, the signed words an
// ordinary mean that keeps direction. Both come from the same rows, so opposite flows in
// neighbouring elements give quite different numbers in the two.
TEST_F(ResultFilesTest, VelocitiesMeetAtTheNodesAsGeometricMeansAndSignedValuesAsArithmeticOnes) {
    // Element 1: liquid x 1e-4, liquid y 1e-3 but zero at point 1, gradient 0.5; element 2: liquid x -1e-6,
    // liquid y zero everywhere, gradient -1.5. No vapour flow anywhere.
    std::string text = Header(1, 60.0, "Elem# Pnt# ...");
    for (int k = 1; k <= 4; ++k) text += VelocityRow(1, k, {1e-4, k == 1 ? 0.0 : 1e-3, 0, 0, 0.5, 0});
    for (int k = 1; k <= 4; ++k) text += VelocityRow(2, k, {-1e-6, 0.0, 0, 0, -1.5, 0});
    folder.Write("model.qv01", text);
    // The text after the assertion is evaluated only when it fails, so Shown() may be empty on the
    // passing path, although front() is called on it here and in the tests below.
    ASSERT_EQ(Load(0, kVelocityFileFlag), 1) << Shown().front();

    struct Case {
        int node;
        double x, y, signedX, gradientX;
    };
    // At shared node 2 the x velocity is the root of 1e-4 times 1e-6, so 1e-5, and y is halfway
    // between the exponents -3 and -30, so 10 to the -16.5. The signed mean is 4.95e-5. The
    // gradient is averaged with its sign and then made positive: 0.5 and -1.5 give -0.5, stored as
    // 0.5, where a mean of magnitudes would give 1.
    const Case cases[] = {
        {1, 1e-4, 1e-3, 1e-4, 0.5},  // element 1 only: the zero at point 1 took the other points' mean
        {4, 1e-4, 1e-3, 1e-4, 0.5},
        {3, 1e-6, 1e-30, -1e-6, 1.5},                              // element 2 only: -30 stands for zero
        {2, 1e-5, std::pow(10.0, -16.5), (1e-4 - 1e-6) / 2, 0.5},  // shared
        {5, 1e-5, std::pow(10.0, -16.5), (1e-4 - 1e-6) / 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("node " + std::to_string(c.node));
        EXPECT_NEAR(Word(c.node, kXVelocityWord), c.x, 1e-6 * c.x);
        EXPECT_NEAR(Word(c.node, kLiquidXVelocityWord), c.x, 1e-6 * c.x);
        EXPECT_NEAR(Word(c.node, kYVelocityWord), c.y, 1e-5 * c.y);
        EXPECT_NEAR(Word(c.node, kLiquidYVelocityWord), c.y, 1e-5 * c.y);
        // The resultant is formed from the two nodal means, not averaged from the resultants at
        // the points.
        EXPECT_NEAR(Word(c.node, kXYVelocityWord), std::hypot(c.x, c.y), 1e-6 * std::hypot(c.x, c.y));
        EXPECT_NEAR(Word(c.node, kSignedXVelocityWord), c.signedX, 1e-6 * std::fabs(c.signedX));
        EXPECT_NEAR(Word(c.node, kXGradientWord), c.gradientX, 1e-6);
        EXPECT_NEAR(Word(c.node, kXYGradientWord), c.gradientX, 1e-6);
        // The vapour rows are all zero, and a zero flow is stored as 1e-30 so that its logarithm
        // exists.
        EXPECT_NEAR(Word(c.node, kVapourXVelocityWord), 1e-30, 1e-35);
    }

    // A material that is hidden gives no values: its nodes keep 0, shared ones the other element's.
    TheResultsModel().materials[1].hidden = 1;
    // Node 2 now holds element 1's 1e-4 instead of the shared mean of 1e-5. Node 3 has no visible
    // element left and holds a true 0, which sets it apart from a node whose flow is zero and
    // reads 1e-30.
    ASSERT_EQ(Load(0, kVelocityFileFlag), 1);
    EXPECT_NEAR(Word(2, kXVelocityWord), 1e-4, 1e-10);
    EXPECT_EQ(Word(3, kXVelocityWord), 0.0f);
    EXPECT_EQ(Word(3, kXGradientWord), 0.0f);
}

// The ninth row still has to be read, since the rows of element 2 follow it, but its value must
// not reach any node.
TEST_F(ResultFilesTest, NinePointElementsGiveTheNodesTheirFirstEightPoints) {
    TheResultsModel().elements[0].pointCount = 9;
    std::string text = Header(1, 60.0, "Elem# Pnt# ...");
    // Point 9 carries 1e10 while all others carry 2e-5, so any use of it in an average would push
    // a node far outside the tolerance.
    for (int k = 1; k <= 9; ++k) text += VelocityRow(1, k, {k == 9 ? 1e10 : 2e-5, 2e-5, 0, 0, 1, 1});
    for (int k = 1; k <= 4; ++k) text += VelocityRow(2, k, {2e-5, 2e-5, 0, 0, 1, 1});
    folder.Write("model.qv01", text);
    // Here all kinds of file are asked for and only the velocity file exists. An absent file is
    // not a failure; the load still returns 1.
    ASSERT_EQ(Load(0), 1) << Shown().front();
    for (int node = 1; node <= 6; ++node) EXPECT_NEAR(Word(node, kXVelocityWord), 2e-5, 1e-11) << node;
}

// The file itself agrees with the mesh, with 12 rows for 12 points, so the refusal comes from the
// point count alone. It is reported as a mismatch with the mesh, in a single message.
TEST_F(ResultFilesTest, AnElementOfMorePointsThanAnyRuleReadsNoRowsPastTheRule) {
    // The mesh reader refuses such an element; one made otherwise is refused here, not overrun.
    TheResultsModel().elements[0].pointCount = 12;
    std::string text = Header(1, 60.0, "Elem# Pnt# ...");
    for (int k = 1; k <= 12; ++k) text += VelocityRow(1, k, {1e-5, 1e-5});
    folder.Write("model.qv01", text);
    EXPECT_EQ(Load(0, kVelocityFileFlag), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("do not match the mesh"), std::string::npos) << Shown()[0];
}

// The y conductivity is not in the file; it is the x value times the K-ratio of the element's
// material, so element 2 gives 1e-7 times 0.1, which is 1e-8. The zero at point 2 of element 1 is
// left out of the mean, as with velocities.
TEST_F(ResultFilesTest, ConductivitiesMeetAsGeometricMeansAndWaterContentsAsArithmeticOnes) {
    // Element 1: K 1e-5 (0 at point 2), water content 0.3; element 2: K 1e-7 with a K-ratio of 0.1, 0.4.
    std::string text = Header(1, 60.0, " Elem#  Pnt# ...");
    for (int k = 1; k <= 4; ++k) text += MaterialRow(1, k, k == 2 ? 0.0 : 1e-5, 0.3, 0.01);
    for (int k = 1; k <= 4; ++k) text += MaterialRow(2, k, 1e-7, 0.4, 0.03);
    folder.Write("model.qm01", text);
    ASSERT_EQ(Load(0, kMaterialPropertyFileFlag), 1) << Shown().front();
    struct Case {
        int node;
        double kx, ky, water, ice;
    };
    // At nodes 2 and 5 the exponents -5 and -7 meet at 1e-6 for x, and -5 and -8 at 10 to the -6.5
    // for y. Water contents 0.3 and 0.4 meet at 0.35, and ice contents 0.01 and 0.03 at 0.02.
    const Case cases[] = {{1, 1e-5, 1e-5, 0.3, 0.01},
                          {3, 1e-7, 1e-8, 0.4, 0.03},
                          {2, 1e-6, std::pow(10.0, -6.5), 0.35, 0.02},
                          {5, 1e-6, std::pow(10.0, -6.5), 0.35, 0.02}};
    for (const Case& c : cases) {
        SCOPED_TRACE("node " + std::to_string(c.node));
        EXPECT_NEAR(Word(c.node, kXConductivityWord), c.kx, 1e-6 * c.kx);
        EXPECT_NEAR(Word(c.node, kYConductivityWord), c.ky, 1e-6 * c.ky);
        EXPECT_NEAR(Word(c.node, kWaterContentWord), c.water, 1e-7);
        EXPECT_NEAR(Word(c.node, kIceContentWord), c.ice, 1e-8);
        EXPECT_NEAR(Word(c.node, kVapourPressureWord), 2.3, 1e-6);
        EXPECT_NEAR(Word(c.node, kGasDiffusionWord), 1e-6, 1e-12);
        EXPECT_NEAR(Word(c.node, kWaterContentSlopeWord), 1e-4, 1e-10);
    }
}

// Pressure head is total head less elevation, where elevation is z in plan geometry and y in the
// two-dimensional one. Node 4 has a total head of 16 and y of 1, so 15 in section and, with z of
// 10, 6 in plan.
TEST_F(ResultFilesTest, PressureHeadsAreMeasuredFromTheElevationOfActiveElements) {
    std::string text = Header(1, 60.0, "Node#    Head");
    for (int n = 1; n <= 6; ++n)
        text += DataFileLine("%5d %+14.6E %+14.6E %+14.6E", n, 12.0 + n, 0.1 * n, 0.0);
    folder.Write("model.qh01", text);
    ResultsModel& m = TheResultsModel();
    m.materials[1].conductivityFunction = 0;  // element 2 is inactive
    for (std::int32_t geometry : {kTwoDimensionalGeometry, kPlanGeometry}) {
        m.geometry = geometry;
        ASSERT_EQ(Load(0), 1) << Shown().front();
        for (int n = 1; n <= 6; ++n) {
            const ContourNode& node = m.nodes[n - 1u];
            // Nodes 3 and 6 belong to the inactive element alone and get a pressure head of 0.
            // Nodes 2 and 5 touch it too but stay active through element 1.
            const bool active = n != 3 && n != 6;
            const double head = active ? 12.0 + n - (geometry == kPlanGeometry ? node.z : node.y) : 0.0;
            EXPECT_NEAR(Word(n, kPressureHeadWord), head, 1e-5) << n;
            // The pressure is the head times 9.807, so node 4 in section holds 15 times 9.807,
            // about 147.1.
            EXPECT_NEAR(Word(n, kPoreWaterPressureWord), head * 9.807, 1e-4) << n;
            EXPECT_NEAR(Word(n, kBoundaryFluxWord), 0.1 * n, 1e-7) << n;
            // The total head is stored on the node itself and for inactive nodes too. Whole
            // numbers this small are exact in a float, which allows the exact comparison.
            EXPECT_EQ(node.totalHead, static_cast<float>(12.0 + n));
        }
    }
    // The time comes from the file's step line, not from building the step list: a step that has
    // not loaded keeps 0, as the test of unreadable steps checks.
    EXPECT_EQ(m.steps[0].elapsedTime, 60.0f);
}

// Two forms of line are accepted. With a colon, the first number is the total flux and the last
// the cumulative volume; with an equals sign, the single number after the label is the total flux.
// Reading stops at the line of equals signs.
TEST_F(ResultFilesTest, FluxSectionsTakeTheirTotalsFromTheSummary) {
    ResultsModel& m = TheResultsModel();
    m.fluxSections.SetCount(4);
    m.fluxSegments.resize(4);
    std::string old = "Section     2 =", olderBeyond = "Section     4 =";
    // The label is padded to 28 characters so that the value stands in the column where the older
    // form has it.
    old.resize(28, ' ');
    olderBeyond.resize(28, ' ');
    // Sections 3 and 4 hold values beyond the range of a float, as a run of extreme conductivities writes.
    folder.Write("model.qf01", Header(1, 60.0, "Flux Summary Data:") + "  \r\n" +
                                   "Section     1 :    2.0000E-05    1.0000E-05    3.0000E-05    0.0000E+00  "
                                   " +2.1600E-01\r\n  \r\n" +
                                   old + "  -3.5000E-04\r\n" +
                                   "Section     3 :    1.2500E+36    1.2500E+36    0.0000E+00    0.0000E+00  "
                                   " +1.0800E+42\r\n" +
                                   olderBeyond + "  -1.0800E+42\r\n" + std::string(20, '=') +
                                   "\r\nSection     9 : later table\r\n");
    // Section 9 stands after the rule and the mesh has four sections. If reading went on past the
    // rule, the load would be refused as a mismatch instead of returning 1.
    ASSERT_EQ(Load(0, kFluxFileFlag), 1) << Shown().front();
    EXPECT_FLOAT_EQ(m.fluxSections[0].totalFlux, 2e-5f);
    EXPECT_FLOAT_EQ(m.fluxSections[0].cumulativeVolume, 0.216f);
    EXPECT_FLOAT_EQ(m.fluxSections[1].totalFlux, -3.5e-4f);
    EXPECT_FLOAT_EQ(m.fluxSections[2].totalFlux, 1.25e36f);
    // Section 3 mixes both cases: its flux of 1.25e36 fits a float and is kept, while its volume
    // of 1.08e42 does not and becomes the largest float. The sign survives, as section 4 shows.
    EXPECT_EQ(m.fluxSections[2].cumulativeVolume, FLT_MAX);
    EXPECT_EQ(m.fluxSections[3].totalFlux, -FLT_MAX);
}

// One extension is written in small letters and the other in capitals, and both files must be
// found. The test goes on to the rules for a step already loaded, for files that have gone and for
// an index out of range.
TEST_F(ResultFilesTest, CoverAndBalanceFilesAreFoundWhateverTheCaseOfTheirNames) {
    ResultsModel& m = TheResultsModel();
    // The layer row is stored under its layer number and the ground surface under 99, so the count
    // must cover the layers plus one.
    m.coverNodes.SetCount(2);  // the base of layer 1 and the ground surface
    folder.Write("model.qcf01",
                 Header(1, 60.0, "Layer# ...") +
                     "Layer     1 base:  +1.0E-06 +2.0E-06 +3.0E-06 +4.0E-01 +5.0E-01 +6.0E-01 +7.0E-01\r\n" +
                     "Ground Surface 0:  +1.5E-06 +2.5E-06 +3.5E-06 +4.5E-01 +5.5E-01 +6.5E-01\r\n   "
                     "\r\nNode# ...\r\n" +
                     std::string(30, '=') +
                     "\r\n    5  +1.0E+00 +2.0E+00 +3.0E+00 +4.0E+00 +5.0E+00 +6.0E+00 +7.0E+00\r\n");
    folder.Write("model.QEF01",
                 Header(1, 60.0, "Precip ...") +
                     " +1.0E+00 +2.0E+00 +3.0E+00 +4.0E+00 +5.0E+00 +6.0E+00 -1.0E-03\r\n" +
                     "    \r\nINTERVAL ...\r\nNode# ...\r\n" + std::string(30, '=') + "\r\n" +
                     "    2 +1 +2 +3 +4 +5 +6 +7 +8 +9 +10\r\n    \r\nCUMULATIVE ...\r\nNode# ...\r\n" +
                     std::string(30, '=') + "\r\n    2 +11 +12 +13 +14 +15 +16 +17 +18 +19 +20\r\n");
    ASSERT_EQ(Load(0), 1) << Shown().front();
    EXPECT_EQ(m.coverNodes[0].identifier, 1);
    EXPECT_EQ(m.coverNodes[1].identifier, 99);
    EXPECT_FLOAT_EQ(m.coverNodes[0].values[6], 0.7f);
    EXPECT_FLOAT_EQ(m.coverNodes[1].values[2], 3.5e-6f);
    EXPECT_EQ(m.coverNodes[1].values[6], 0.0f);  // no gas column
    for (int v = 0; v < 6; ++v) EXPECT_EQ(Word(5, kCoverLiquidFluxWord + v), v + 1.0f);
    EXPECT_EQ(Word(5, kCoverCumulativeGasFluxWord), 7.0f);
    EXPECT_FLOAT_EQ(m.waterBalance.volumes[6], -1e-3f);
    // The rows hold ten numbers and the first eight are checked. Rows of only eight also load, as
    // the balance files of the next test show.
    for (int v = 0; v < 8; ++v) {
        EXPECT_EQ(Word(2, kIntervalClimateWord + v), v + 1.0f);
        EXPECT_EQ(Word(2, kCumulativeClimateWord + v), v + 11.0f);
    }
    // With step 0 marked as loaded, the next LoadStepResults must return the values in memory even
    // though both files are deleted first.
    m.loadedStep = 0;

    // The loaded step is not read again; loaded again after its files went, its values are all 0.
    std::filesystem::remove(folder.File("model.qcf01"));
    std::filesystem::remove(folder.File("model.QEF01"));
    ASSERT_EQ(LoadStepResults(0, kAllResultFiles), 1);
    EXPECT_EQ(Word(5, kCoverCumulativeGasFluxWord), 7.0f);
    // Load clears the mark, so this time the files are looked for. Their absence is still a
    // success, and the words, balance and cover values are reset rather than left over from the
    // first load.
    ASSERT_EQ(Load(0), 1);
    EXPECT_EQ(Word(5, kCoverCumulativeGasFluxWord), 0.0f);
    EXPECT_EQ(m.waterBalance.volumes[6], 0.0f);
    EXPECT_EQ(m.coverNodes[0].values[6], 0.0f);
    // Two steps exist, so 2 is one past the end. An index outside the list returns 0 without
    // showing a message.
    EXPECT_EQ(LoadStepResults(2, kAllResultFiles), 0);
    EXPECT_EQ(LoadStepResults(-1, kAllResultFiles), 0);
    EXPECT_TRUE(Shown().empty());
}

// Each case puts one oversized number in one kind of row and leaves the rest ordinary, so every
// reader is shown to limit the value itself instead of refusing the file.
TEST_F(ResultFilesTest, ValuesBeyondTheRangeOfAFloatLoadAsTheLargestFloat) {
    // The solver writes doubles; a step of extreme conductivities reaches values no float holds.
    ResultsModel& m = TheResultsModel();
    m.coverNodes.SetCount(2);
    // Only node 2 takes the given head; the other rows stay at 12.
    const auto headFile = [](double elapsed, double head) {
        std::string text = Header(1, elapsed, "Node#    Head");
        for (int n = 1; n <= 6; ++n)
            text += DataFileLine("%5d %+14.6E %+14.6E %+14.6E", n, n == 2 ? head : 12.0, 0.1, 0.0);
        return text;
    };
    const auto coverFile = [](double layer, double node) {
        return Header(1, 60.0, "Layer# ...") +
               DataFileLine("Layer     1 base:  %+.1E +2.0E-06 +3.0E-06 +4.0E-01 +5.0E-01 +6.0E-01", layer) +
               "Ground Surface 0:  +1.5E-06 +2.5E-06 +3.5E-06 +4.5E-01 +5.5E-01 +6.5E-01\r\n   \r\n" +
               "Node# ...\r\n" + std::string(30, '=') + "\r\n" +
               DataFileLine("    5  +1.0E+00 +2.0E+00 %+.1E +4.0E+00 +5.0E+00 +6.0E+00 +7.0E+00", node);
    };
    const auto balanceFile = [](double total, double interval, double cumulative) {
        return Header(1, 60.0, "Precip ...") +
               DataFileLine(" +1.0E+00 +2.0E+00 +3.0E+00 +4.0E+00 +5.0E+00 %+.1E -1.0E-03", total) +
               "    \r\nINTERVAL ...\r\nNode# ...\r\n" + std::string(30, '=') + "\r\n" +
               DataFileLine("    2 +1 +2 +3 +4 %+.1E +6 +7 +8", interval) +
               "    \r\nCUMULATIVE ...\r\nNode# ...\r\n" + std::string(30, '=') + "\r\n" +
               DataFileLine("    2 +11 +12 +13 +14 +15 +16 +17 %+.1E", cumulative);
    };
    struct Case {
        const char* name;
        const char* file;
        // The functions capture the local builders and the model by reference, so the table must
        // not outlive this test body.
        std::function<std::string(double)> text;
        std::function<float()> loaded;
    };
    const Case cases[] = {
        {"a head row", "model.qh01", [&](double v) { return headFile(60.0, v); },
         [&] { return m.nodes[1].totalHead; }},
        {"the elapsed time of a head file", "model.qh01", [&](double v) { return headFile(v, 12.0); },
         [&] { return m.steps[0].elapsedTime; }},
        {"a cover layer", "model.qcf01", [&](double v) { return coverFile(v, 3.0); },
         [&] { return m.coverNodes[0].values[0]; }},
        {"a cover node", "model.qcf01", [&](double v) { return coverFile(1e-6, v); },
         [] { return Word(5, kCoverLiquidFluxWord + 2); }},
        {"the balance totals", "model.qef01", [&](double v) { return balanceFile(v, 5.0, 18.0); },
         [&] { return m.waterBalance.volumes[5]; }},
        {"an interval balance row", "model.qef01", [&](double v) { return balanceFile(6.0, v, 18.0); },
         [] { return Word(2, kIntervalClimateWord + 4); }},
        {"a cumulative balance row", "model.qef01", [&](double v) { return balanceFile(6.0, 5.0, v); },
         [] { return Word(2, kCumulativeClimateWord + 7); }},
    };
    // 1e39 lies just beyond the largest float, about 3.4e38. 1e120 adds a three-digit exponent,
    // which makes the written number one character wider.
    const std::pair<double, float> values[] = {{1e39, FLT_MAX}, {-1e39, -FLT_MAX}, {1e120, FLT_MAX}};
    for (const Case& c : cases)
        for (const auto& [written, kept] : values) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << written);
            // All three files go before each case because Load asks for every kind, and a file
            // from the case before would be read along with the new one.
            for (const char* file : {"model.qh01", "model.qcf01", "model.qef01"})
                std::filesystem::remove(folder.File(file));
            folder.Write(c.file, c.text(written));
            Sink().Clear();
            EXPECT_EQ(Load(0), 1) << Shown().front();
            EXPECT_EQ(c.loaded(), kept);
        }
}

// A step is taken over whole or not at all. Step 1 is loaded and copied, then each case spoils one
// file of step 2 and checks that heads, node words, loadedStep and elapsed time are as before.
TEST_F(ResultFilesTest, AStepThatCannotBeReadLeavesTheValuesOfTheStepBefore) {
    ResultsModel& m = TheResultsModel();
    m.fluxSections.SetCount(1);
    m.fluxSegments.resize(1);
    m.coverNodes.SetCount(1);
    // Heads depend on the step, 11 to 16 for step 1 and 21 to 26 for step 2, so a value that
    // slipped through from the failed step is visible.
    const auto headText = [](int step, double elapsed, int rows) {
        std::string text = Header(step, elapsed, "Node#    Head");
        for (int n = 1; n <= rows; ++n)
            text += DataFileLine("%5d %+14.6E %+14.6E %+14.6E", n, step * 10.0 + n, 0.5, 0.0);
        return text;
    };
    std::string velocity = Header(1, 60.0, "Elem# Pnt#");
    for (int e = 1; e <= 2; ++e)
        for (int k = 1; k <= 4; ++k) velocity += VelocityRow(e, k, {1e-5, 1e-6, 0, 0, 1, 0});
    folder.Write("model.qh01", headText(1, 60.0, 6));
    folder.Write("model.qv01", velocity);
    ASSERT_EQ(Load(0), 1);
    m.loadedStep = 0;
    const std::vector<ContourNode> nodes(m.nodes.begin(), m.nodes.end());
    const std::vector<NodeResults> results(m.nodeResults.begin(), m.nodeResults.end());

    const std::string goodHead = headText(2, 120.0, 6);
    std::string goodVelocity = velocity;
    // Turns the step line of the copy into that of step 2. Both texts are 17 characters, and the
    // first match is the step line because the header comes before any row.
    goodVelocity.replace(goodVelocity.find("1   +6.000000E+01"), 17, "2   +1.200000E+02");
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        const char* message;
        const char* reason;
        const char* line;
    };
    // Element and point make this row unique, so searching for it finds the place to cut the file
    // just before its last row.
    const std::string lastRow = VelocityRow(2, 4, {1e-5, 1e-6, 0, 0, 1, 0});
    // Each case gives the start of the message, the reason and part of the line reported. For a
    // file that ends early that is the last line read: four head rows name node 4. The word nan is
    // refused as text, although the C number parser would accept it.
    const Case cases[] = {
        {"a head file of a larger mesh", "model.qh02", headText(2, 120.0, 7),
         "Cannot read head file.  Line:\n", "do not match the mesh", "    7"},
        {"a head file that ends early", "model.qh02", headText(2, 120.0, 4),
         "Cannot read head file.  Line:\n", "ends before", "    4"},
        {"a head file without its step line", "model.qh02", "t\r\nc\r\nd\r\nt\r\nstep\r\n",
         "Cannot read head file.  Line:\n", "text stands where", "step"},
        {"a velocity row of an element the mesh does not have", "model.qv02",
         goodVelocity.substr(0, goodVelocity.find(lastRow)) + VelocityRow(3, 4, {}),
         "Cannot read velocity vector file.  Line:\n", "do not match the mesh", "    3    4"},
        {"a velocity file with rows after the last element", "model.qv02",
         goodVelocity + VelocityRow(3, 1, {}), "Cannot read velocity vector file.  Line:\n",
         "do not match the mesh", "    3    1"},
        {"a velocity file that ends early", "model.qv02", goodVelocity.substr(0, goodVelocity.find(lastRow)),
         "Cannot read velocity vector file.  Line:\n", "ends before", "    2    3"},
        {"a velocity that is no number", "model.qv02",
         goodVelocity.substr(0, goodVelocity.find(lastRow)) + "    2    4  nan 1 1 1 1 1 1 1\r\n",
         "Cannot read velocity vector file.  Line:\n", "text stands where", "nan"},
        {"a material row of another point", "model.qm02",
         Header(2, 120.0, "Elem#") + MaterialRow(1, 2, 1e-5, 0.3), "Cannot read file.  Line:\n",
         "do not match the mesh", "     1     2"},
        {"a flux summary of a section the mesh does not have", "model.qf02",
         Header(2, 120.0, "Flux") + "Section     2 :  1.0E-05 1 1 1 +1.0E+00\r\n====\r\n",
         "Cannot read flux file.  Line:\n", "do not match the mesh", "Section     2"},
        {"a cover-flux file of a node the mesh does not have", "model.qcf02",
         Header(2, 120.0, "Layer") + "Ground Surface 0: 1 2 3 4 5 6 7\r\n====\r\n    9 1 2 3 4 5 6 7\r\n",
         "Cannot read file.  Line:\n", "do not match the mesh", "    9 1 2"},
        {"a cover-flux file of fewer layers", "model.qcf02",
         Header(2, 120.0, "Layer") + "====\r\n    5 1 2 3 4 5 6 7\r\n", "Cannot read file.  Line:\n",
         "do not match the mesh", "===="},
        {"a water-balance file without its totals", "model.qef02", Header(2, 120.0, "Precip") + " 1 2 3\r\n",
         "Cannot read file.  Line:\n", "text stands where", " 1 2 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"model.qv02", "model.qm02", "model.qf02", "model.qcf02", "model.qef02"})
            std::filesystem::remove(folder.File(file));
        // A good head file is written first, and a head case then overwrites it. In the other
        // cases step 2 has readable heads beside the spoiled file, and these must not reach the
        // nodes either.
        folder.Write("model.qh02", goodHead);
        folder.Write(c.file, c.text);
        Sink().Clear();
        // Called directly, because Load would set loadedStep to -1 and the check that it is still
        // 0 would mean nothing.
        EXPECT_EQ(LoadStepResults(1, kAllResultFiles), 0);
        ASSERT_EQ(Shown().size(), 1u);
        const std::string message = Shown()[0];
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find(c.line), std::string::npos) << message;
        EXPECT_NE(message.find(folder.File(c.file)), std::string::npos) << message;
        EXPECT_EQ(m.loadedStep, 0);
        EXPECT_EQ(m.steps[1].elapsedTime, 0.0f);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(m.nodes[i].totalHead, nodes[i].totalHead) << i;
            // Comparing the bytes covers all words of the node, including those the spoiled file
            // does not supply.
            EXPECT_EQ(std::memcmp(&m.nodeResults[i], &results[i], sizeof(NodeResults)), 0) << i;
        }
    }
}

// The window spans up to 150 elements, starts 75 before the picked slot and is shifted to stay
// inside the mesh. A smaller mesh is held whole.
TEST_F(ResultFilesTest, TheInformationWindowHoldsTheElementsAroundThePickedOne) {
    struct Case {
        int elements;
        std::vector<std::pair<int, std::pair<int, int>>> picks;  // slot, then the window it gives
    };
    // Slot 500 gives 425 to 574. Slot 990 would run past the end and is moved back to 850 to 999.
    // The order of picks matters: 574 comes after 500, lies in the window already held and leaves
    // it alone, where a fresh window would be 499 to 648.
    const Case cases[] = {
        {1000, {{10, {0, 149}}, {990, {850, 999}}, {500, {425, 574}}, {574, {425, 574}}}},
        {120, {{100, {0, 119}}, {0, {0, 119}}}},
    };
    for (const Case& c : cases) {
        ResultsModel& m = TheResultsModel();
        m.dataFilePath = folder.File("model.qnd");
        ASSERT_EQ(BuildResultSteps({StepEntry(1, 60.0f)}), 1);
        m.materials.SetCount(1);
        m.materials[0].kRatio = 0.5f;
        m.elements.SetCount(static_cast<std::size_t>(c.elements));
        std::string velocity = Header(1, 60.0, "Elem# Pnt#"), material = Header(1, 60.0, " Elem#  Pnt#");
        for (int e = 1; e <= c.elements; ++e) {
            m.elements[e - 1u] = ContourElement{};
            m.elements[e - 1u].number = e;
            m.elements[e - 1u].material = 1;
            m.elements[e - 1u].pointCount = 1;
            // Velocities of 3 and 4 times the element number give a resultant of 5 times it, so a
            // value read from the wrong element shows at once.
            velocity += VelocityRow(e, 1, {3.0 * e, 4.0 * e, 0, 0, 1, 0});
            material += MaterialRow(e, 1, 1e-6 * e, 0.3);
        }
        folder.Write("model.qv01", velocity);
        folder.Write("model.qm01", material);
        for (const auto& [slot, window] : c.picks) {
            SCOPED_TRACE(std::to_string(c.elements) + " elements, slot " + std::to_string(slot));
            ASSERT_EQ(LoadElementInfoWindow(slot), 1) << (Shown().empty() ? "" : Shown().back());
            EXPECT_EQ(m.infoFirst, window.first);
            EXPECT_EQ(m.infoLast, window.second);
            ASSERT_EQ(m.elementInfo.Count(), static_cast<std::size_t>(window.second - window.first + 1));
            // The array is laid out quantity by quantity with kElementInfoPoints floats for each,
            // so the product of the two is the first point of a quantity. The entry is found by
            // the slot's distance from the start of the window.
            const float* q = m.elementInfo[static_cast<std::size_t>(slot - window.first)].values;
            const double e = slot + 1.0;
            EXPECT_FLOAT_EQ(q[kInfoXVelocity * kElementInfoPoints], 3.0f * e);
            EXPECT_FLOAT_EQ(q[kInfoXYVelocity * kElementInfoPoints], 5.0f * e);
            EXPECT_FLOAT_EQ(q[kInfoXConductivity * kElementInfoPoints], 1e-6f * e);
            EXPECT_FLOAT_EQ(q[kInfoYConductivity * kElementInfoPoints], 0.5e-6f * e);
            EXPECT_FLOAT_EQ(q[kInfoPressure * kElementInfoPoints], -1.0f);
        }
        EXPECT_EQ(LoadElementInfoWindow(c.elements), 0);
        EXPECT_EQ(LoadElementInfoWindow(-1), 0);
    }
    // A slot inside the window needs no file; one outside with a garbled file leaves the window empty.
    ResultsModel& m = TheResultsModel();
    folder.Write("model.qv01", Header(1, 60.0, "Elem#") + "    1    1 garbled\r\n");
    // The window still holds slots 0 to 119 from the last mesh, so both picks succeed without
    // touching the garbled file.
    EXPECT_EQ(LoadElementInfoWindow(50), 1);
    EXPECT_EQ(LoadElementInfoWindow(5), 1);
    // A first slot of -1 means that no window is held, which forces the next call to read. After
    // the failure it is still -1, so no half-read window can be taken for a good one.
    m.infoFirst = m.infoLast = -1;
    EXPECT_EQ(LoadElementInfoWindow(5), 0);
    EXPECT_EQ(m.infoFirst, -1);
    EXPECT_NE(Shown().back().find("Cannot read velocity vector file."), std::string::npos);
}

// Direction follows the page, where the two axes have different scales, while magnitude stays the
// true velocity. The scales are therefore set and the mapping updated before the vectors are read.
TEST_F(ResultFilesTest, ArrowsPointAsTheyLookOnThePageAndTheLargestTakesTheArrowLength) {
    PageSettings& page = ThePageSettings();
    page.scale.unit = EngineeringUnit::Metres;
    page.scale.horizontalScale = 200.0f;
    page.scale.verticalScale = 100.0f;
    ASSERT_EQ(UpdatePageMapping(page), 1);
    // Element 1 flows up and right at (3e-5, 4e-5); element 2 to the left.
    std::string text = Header(1, 60.0, "Elem# Pnt#");
    // The x values alternate between 2e-5 and 4e-5, so an arithmetic mean gives 3e-5 and a
    // geometric one would give about 2.83e-5. The expected magnitude of 5e-5 needs the arithmetic
    // one.
    for (int k = 1; k <= 4; ++k) text += VelocityRow(1, k, {k % 2 ? 2e-5 : 4e-5, 4e-5});
    for (int k = 1; k <= 4; ++k) text += VelocityRow(2, k, {-1e-5, 0.0});
    folder.Write("model.qv01", text);
    const int file = ::open(folder.File("model.qv01").c_str(), O_RDONLY);
    LineReaderState state;
    DataFileLineSource lines(file, state);
    // ReadVelocityVectors is driven here on an open file of its own, without LoadStepResults, and
    // leaves its results in the elements and the vector scale.
    ASSERT_EQ(ReadVelocityVectors(lines), 1);
    ReadLine(file, "clearbuf", 0, state);
    ::close(file);
    const ResultsModel& m = TheResultsModel();
    // Twice as much x on the page as y: the arrow of (3, 4) points at atan(8 / 3).
    EXPECT_NEAR(m.elements[0].vectorDirection, std::atan2(8.0, 3.0) * 180.0 / M_PI, 1e-4);
    EXPECT_NEAR(m.elements[0].vectorMagnitude, 5e-5, 1e-11);
    EXPECT_NEAR(m.elements[1].vectorDirection, 180.0, 1e-6);
    EXPECT_NEAR(m.vectorScale.maximumVelocity, 5e-5, 1e-11);
    // (3e-5, 4e-5) m at 1:200 and 1:100 is (1.5e-5, 4e-5) cm on paper; the 10 mm arrow magnifies that.
    EXPECT_NEAR(m.vectorScale.magnification, 10.0 / (10.0 * std::hypot(1.5e-5, 4e-5)), 1.0);
}
