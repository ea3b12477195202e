// The boundary review between passes: reviewed flux nodes under pressure become head nodes at their
// elevation, reviewed head nodes through which more water would enter than their flux allows become
// flux nodes again.

#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/properties/SoilModel.h"
#include "solver/AnalysisStart.h"
#include "solver/BoundaryReview.h"
#include "solver/ClimateNodeFields.h"
#include "solver/DataFileText.h"
#include "solver/InitialConditions.h"
#include "solver/MaterialFunctions.h"
#include "solver/RunBridge.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

class LineBridge : public pellora::UiBridge {
public:
    using UiBridge::Post;
    using UiBridge::Send;
    long long Send(const pellora::UiMessage& message) override {
        if (message.command == kAppendIterationLineCommand) lines.push_back(message.text);
        return 1;
    }
    void Post(const pellora::UiMessage&) override {}
    std::vector<std::string> lines;
};

constexpr double kK = 1e-5;
constexpr double kReviewFlux = 1e-6;  // the applied flux of each top node

}  // namespace

// A saturated column 1 x 4 m, head 6 m at its base; its two top nodes (9 and 10) are reviewed flux
// nodes that each take 1e-6 m3/s.
class BoundaryReviewTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        DataFileModel m;
        m.title = "Reviewed column";
        m.materials.push_back({1, 1, 1, 1});
        m.conductivity.push_back({"K", {{-100.0, 1e-7}, {0.0, kK}}, kK, 0.0});
        m.waterContent.push_back({"WC", {{-100.0, 0.2}, {-10.0, 0.35}, {0.0, 0.4}}, 0.4, 1e-5});
        m.thermalConductivity.push_back({"TK", {}, 2.0, 0.0});
        m.heatCapacity.push_back({"TS", {}, 2.0e6, 0.0});
        for (int j = 0; j <= 4; ++j) {
            const int left = m.AddNode(0.0, j), right = m.AddNode(1.0, j);
            for (int n : {left, right}) {
                m.Node(n).thermalType = j == 0 ? 1 : 0;
                if (j == 0) {
                    m.Node(n).hydraulicType = 1;
                    m.Node(n).hydraulicValue = 6.0;
                } else if (j == 4) {
                    m.Node(n).hydraulicType = 2;
                    m.Node(n).hydraulicValue = kReviewFlux;
                    m.Node(n).review = 1;
                }
            }
            if (j > 0) m.AddElement({left - 2, left - 1, right, left});
        }
        folder.Write("column.qnd", DataFileText(m));
        ASSERT_NO_FATAL_FAILURE(PrepareRun(folder.File("column.qnd")));
        ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
        ASSERT_EQ(SetUpThermalBoundaries(), 1);
        previous = InstallRunDialogBridge(BorrowedBridge(bridge));
    }
    void TearDown() override {
        InstallRunDialogBridge(previous);
        SolverRunTest::TearDown();
    }
    // Heads of a column through which a flux q per unit width flows down: H = 6 + q y / K.
    void Heads(double q) {
        SolverModelStore& s = Store();
        for (std::size_t i = 0; i < s.nodes.Count(); ++i)
            s.waterStates[i].head = s.waterStates[i].previousStepHead = 6.0 + q * s.nodes[i].y / kK;
    }
    EquationStatus Status(int node) { return Store().waterStatus[static_cast<std::size_t>(node - 1)]; }
    double Value(int node) { return Store().nodes[static_cast<std::size_t>(node - 1)].hydraulicValue; }

    LineBridge bridge;
    std::shared_ptr<pellora::UiBridge> previous;
};

TEST_F(BoundaryReviewTest, FluxNodeUnderPressureBecomesAHeadNodeAtItsElevation) {
    Heads(2e-6);  // 6.8 m at the top: the top nodes are under 2.8 m of water
    ASSERT_EQ(Status(9), EquationStatus::Free);
    EXPECT_EQ(ReviewBoundaryConditions(), ReviewResult::Switched);
    for (int node : {9, 10}) {
        EXPECT_EQ(Status(node), EquationStatus::Prescribed);
        EXPECT_EQ(Value(node), 4.0);
    }
    ASSERT_EQ(bridge.lines.size(), 2u);
    EXPECT_EQ(bridge.lines[0], " Node  9  adjusted to H =   4.0000E+00 ");
    EXPECT_EQ(bridge.lines[1], " Node  10  adjusted to H =   4.0000E+00 ");
}

TEST_F(BoundaryReviewTest, OutflowNodeUnderPressureStaysAFluxNode) {
    Heads(2e-6);
    for (std::size_t i : {8u, 9u}) Store().nodes[i].reviewFlux = -kReviewFlux;
    EXPECT_EQ(ReviewBoundaryConditions(), ReviewResult::NoneSwitched);
    EXPECT_EQ(Status(9), EquationStatus::Free);
    EXPECT_TRUE(bridge.lines.empty());
}

TEST_F(BoundaryReviewTest, HeadNodeTakingInMoreThanItsFluxBecomesAFluxNodeAgain) {
    for (int node : {9, 10})
        Store().waterStatus[static_cast<std::size_t>(node - 1)] = EquationStatus::Prescribed;
    // Half the column's inflow at each top node: 2e-6 against a review flux of 1e-6, then 0.5e-6.
    Heads(4e-6);
    EXPECT_EQ(ReviewBoundaryConditions(), ReviewResult::Switched);
    EXPECT_EQ(Status(9), EquationStatus::Free);
    EXPECT_EQ(Value(9), kReviewFlux);
    ASSERT_FALSE(bridge.lines.empty());
    EXPECT_EQ(bridge.lines[0], " Node  9  adjusted to Q =   1.0000E-06 ");

    for (int node : {9, 10})
        Store().waterStatus[static_cast<std::size_t>(node - 1)] = EquationStatus::Prescribed;
    Heads(1e-6);
    EXPECT_EQ(ReviewBoundaryConditions(), ReviewResult::NoneSwitched);
    EXPECT_EQ(Status(9), EquationStatus::Prescribed);
}

TEST_F(BoundaryReviewTest, WithoutReviewedNodesNothingIsComputed) {
    for (std::size_t i : {8u, 9u}) Store().nodes[i].reviewFlag = 0;
    Heads(2e-6);
    for (std::size_t i = 0; i < Store().nodalFlux.Count(); ++i) Store().nodalFlux[i] = 123.0;
    EXPECT_EQ(ReviewBoundaryConditions(), ReviewResult::NoneSwitched);
    EXPECT_EQ(Store().nodalFlux[0], 123.0);
}

// A climate node of a time-stepping run that comes under pressure is held at the level of the pond over
// it, as the surface boundary holds a ponded node; a steady run, a node without a pond or a pond below
// the ground leave it at the ground.
TEST_F(BoundaryReviewTest, PondedClimateNodeIsHeldAtItsPondLevel) {
    struct Case {
        const char* name;
        int analysisType;
        int thermalType;
        bool pondLevelSet;
        double expected9;  // node 9 under a pond at 4.3 m; node 10's pond is at 3.5 m, below its ground
    };
    const Case cases[] = {
        {"time steps, ponded", 2, kClimateThermalType, true, 4.3},
        {"time steps, no pond level yet", 2, kClimateThermalType, false, 4.0},
        {"steady state", 1, kClimateThermalType, true, 4.0},
        {"not a climate node", 2, 0, true, 4.0},
    };
    SolverModelStore& s = Store();
    ASSERT_TRUE(AllocateSolverTable(s.climateNodes, 2));
    s.climateNodeCount = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.analysis.analysisType = c.analysisType;
        const double ponds[] = {4.3, 3.5};
        for (int k = 0; k < 2; ++k) {
            ClimateNode& record = s.climateNodes[static_cast<std::size_t>(k)];
            record = ClimateNode{};
            record.node = 9 + k;
            record.surface[kPondingHead] = ponds[k];
            record.surface[kPondLevelSet] = c.pondLevelSet ? 1.0 : 0.0;
            s.nodes[static_cast<std::size_t>(8 + k)].thermalType = c.thermalType;
            s.waterStatus[static_cast<std::size_t>(8 + k)] = EquationStatus::Free;
        }
        Heads(2e-6);  // 6.8 m at the top: both top nodes under pressure
        EXPECT_EQ(ReviewBoundaryConditions(), ReviewResult::Switched);
        EXPECT_EQ(Value(9), c.expected9);
        EXPECT_EQ(Value(10), 4.0);
        EXPECT_EQ(Status(9), EquationStatus::Prescribed);
    }
}
