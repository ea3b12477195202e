// Runs coupled with a fake transport partner on a thread of the test, through an in-process space of
// shared objects: the order of the hand-offs, the partner's stop word, saved steps without iterations,
// a partner that falls silent, blocks that no longer fit, unreadable partner files, and the physics of
// brine in a saturated column (hydrostatic brine does not flow; brine between equal heads sinks at the
// Darcy flux K (RelativeDensity - 1) c / c0).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "partners/FakeTransportPartner.h"
#include "platform/core/SharedChannel.h"
#include "solver/CouplingMessages.h"
#include "solver/HeadFileRows.h"
#include "solver/HeadlessRun.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"
#include "solver/TransportLink.h"
#include "support/DataFileColumns.h"

using namespace pellora::test;

namespace {

constexpr unsigned long long kWindow = 0x1a2b;
constexpr double kConductivity = 1e-5;
constexpr double kWidth = 0.5;

// A saturated column 1 m high of four elements, heads held at its top and bottom.
DataFileModel BrineColumn(double topHead, double bottomHead, double relativeDensity) {
    DataFileModel m;
    m.title = "Brine column";
    m.analysisType = 4;
    m.maxIterations = 20;
    m.tolerance = 1e-9;
    m.density[1] = relativeDensity;
    m.materials.push_back({1, 1, 1, 1});
    const double k = kConductivity;
    m.conductivity.push_back({"K", {{-100.0, k}, {0.0, k}, {100.0, k}}, k, 0.0});
    m.waterContent.push_back({"Stiff", {{-100.0, 0.399}, {0.0, 0.4}, {100.0, 0.401}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"Thermal K", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
    const std::vector<double> levels = EvenLevels(1.0, 4);
    AddColumn(m, levels, kWidth, [&](DataFileNode& node, int level) {
        if (level == 0 || level == 4) {
            node.hydraulicType = 1;
            node.hydraulicValue = level == 0 ? bottomHead : topHead;
            node.thermalType = 1;
            node.thermalValue = 10.0;
        }
    });
    m.steps.push_back({1.0e6, 1.0e6, 1});
    return m;
}

// The partner's data file: `steps` steps of a day-long increment with their save flags, and its
// iteration limit.
std::string PartnerFile(const std::vector<int>& saves, int iterationLimit = 20) {
    std::string text = "Transport model\r\nCTIME " + std::to_string(saves.size()) + "\r\n";
    for (std::size_t i = 0; i < saves.size(); ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "%d %g %g %d\r\n", static_cast<int>(i + 1), 1.0e6, 1.0e6 * (i + 1),
                      saves[i]);
        text += row;
    }
    text += "CONVERGE\r\n" + std::to_string(iterationLimit) + " 0.001\r\n";
    return text;
}

class TransportCoupledRunTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        pellora::channel::InstallSpace(space.get());
        SetTransportWindowNumber(kWindow);
        previousLimit = SetTransportAnswerLimit(5000);
    }
    void TearDown() override {
        CloseTransportSharedMemory();
        SetTransportAnswerLimit(previousLimit);
        pellora::channel::InstallSpace(nullptr);
        SolverRunTest::TearDown();
    }

    void WriteModel(const DataFileModel& m, const std::string& partnerFile) {
        folder.Write("model.qnd", DataFileText(m));
        if (!partnerFile.empty()) folder.Write("model.zkr", partnerFile);
    }

    // Runs model.qnd with a partner following `script` on its own thread; `during` runs on the test's
    // thread once the run has started (to press Stop, say). The run's result.
    int RunWithPartner(TransportPartnerScript script, const std::function<void()>& during = {}) {
        // The partner must find this run's objects, not those an earlier run left.
        CloseTransportSharedMemory();
        script.handle = kWindow;
        std::thread partner([this, script] { record = FakeTransportPartner(*space, script).Run(); });
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        std::thread helper;
        if (during) helper = std::thread(during);
        const int result = RunDataFileHeadless(folder.File("model.qnd"), bridge);
        if (helper.joinable()) helper.join();
        partner.join();
        log = lines.str();
        return result;
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.File(name)); }

    bool ShownContains(const std::string& text) const {
        for (const std::string& shown : Shown())
            if (shown.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<pellora::channel::SharedSpace> space = pellora::channel::MakeInProcessSpace();
    TransportPartnerRecord record;
    int previousLimit = 0;
};

TEST_F(TransportCoupledRunTest, HandOffsComeBeforeEachStepAfterEachIterationAndAfterTheLastStep) {
    WriteModel(BrineColumn(1.0, 1.0, 1.0), PartnerFile({1, 1, 1}));
    TransportPartnerScript script;
    script.steps = 3;
    script.iterations = {2, 2, 2};
    EXPECT_EQ(RunWithPartner(script), 1) << log;
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(record.order, "BIIBIIBIIB");
    // The sizes the partner reads: 32 bytes per integration point (four elements of four points) and
    // per node (ten).
    EXPECT_EQ(record.gaussBytes, 32 * 16);
    EXPECT_EQ(record.nodeBytes, 32 * 10);
    // The partner's three steps, not the data file's one, were run and saved.
    for (const char* file : {"model.qh01", "model.qh02", "model.qh03"}) EXPECT_TRUE(Exists(file)) << file;
}

TEST_F(TransportCoupledRunTest, ThePartnersStopWordEndsTheRunQuietly) {
    WriteModel(BrineColumn(1.0, 1.0, 1.0), PartnerFile({1, 1}));
    TransportPartnerScript script;
    script.steps = 2;
    script.iterations = {3, 3};
    script.stopAtTurn = 2;
    EXPECT_EQ(RunWithPartner(script), 0);
    EXPECT_EQ(record.order, "BI");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_FALSE(Exists("model.qh01"));
}

TEST_F(TransportCoupledRunTest, SavedStepsWriteTheirResultsWhenThePartnerAsksForNoIteration) {
    WriteModel(BrineColumn(1.0, 1.0, 1.0), PartnerFile({1, 0, 1}));
    TransportPartnerScript script;
    script.steps = 3;
    EXPECT_EQ(RunWithPartner(script), 1) << log;
    EXPECT_EQ(record.order, "BBBB");
    EXPECT_TRUE(Exists("model.qh01"));
    EXPECT_FALSE(Exists("model.qh02"));
    EXPECT_TRUE(Exists("model.qh03"));
    EXPECT_TRUE(Exists("model.qv03"));
}

TEST_F(TransportCoupledRunTest, ASilentPartnerIsLeftOnStopOrAfterTheTimeLimit) {
    struct Case {
        const char* label;
        int limitMs;
        bool pressStop;
        std::string message;
    } cases[] = {
        {"time limit", 300, false, "has not answered for 0 seconds"},
        {"Stop", 60000, true, "stopped while it waited for BRUNDO SOLVE"},
    };
    for (const Case& c : cases) {
        sink->Clear();
        WriteModel(BrineColumn(1.0, 1.0, 1.0), PartnerFile({1, 1}));
        SetTransportAnswerLimit(c.limitMs);
        TransportPartnerScript script;
        script.steps = 2;
        script.iterations = {2, 2};
        script.silentAfterTurn = 2;
        const auto start = std::chrono::steady_clock::now();
        const int result = RunWithPartner(script, [&c] {
            if (!c.pressStop) return;
            // Stop once the run is going and the partner has fallen silent.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!IsComputing() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            SetComputing(false);
        });
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        EXPECT_EQ(result, 0) << c.label;
        EXPECT_LT(spent, 10000) << c.label;
        EXPECT_TRUE(ShownContains(c.message)) << c.label << ": " << (Shown().empty() ? "" : Shown().front());
    }
}

TEST_F(TransportCoupledRunTest, ABlockOfTheWrongSizeEndsTheRunWithAMessage) {
    WriteModel(BrineColumn(1.0, 1.0, 1.0), PartnerFile({1}));
    TransportPartnerScript script;
    script.iterations = {2};
    script.wrongSizeAtTurn = 1;
    EXPECT_EQ(RunWithPartner(script), 0);
    EXPECT_TRUE(ShownContains("GaussData0x1a2b holds 544 bytes where this model needs 512"))
        << Shown().size();
}

TEST_F(TransportCoupledRunTest, AConcentrationThatIsNotANumberEndsTheRun) {
    WriteModel(BrineColumn(1.0, 1.0, 1.2), PartnerFile({1}));
    TransportPartnerScript script;
    script.iterations = {2};
    script.concentration = std::nan("");
    EXPECT_EQ(RunWithPartner(script), 0);
    EXPECT_TRUE(ShownContains("gave node 1 a concentration that is not a number"));
}

TEST_F(TransportCoupledRunTest, APartnerFileThatCannotBeReadEndsTheStartWithAMessage) {
    struct Case {
        const char* label;
        std::string partnerFile;
        std::string message;
    } cases[] = {
        {"missing", "", "Cannot open *.zkr file."},
        {"bad step line", "CTIME 2\r\n1 1e6 1e6 1\r\n2 oops\r\n",
         "Cannot read Data file, check line:\n2 oops"},
        {"bad count", "CTIME many\r\n", "Cannot read Data file, check line:\nCTIME many"},
        {"bad limit", "CTIME 1\r\n1 1e6 1e6 1\r\nCONVERGE\r\nnone\r\n", "check line:\nnone"},
    };
    for (const Case& c : cases) {
        sink->Clear();
        std::filesystem::remove(folder.File("model.zkr"));
        WriteModel(BrineColumn(1.0, 1.0, 1.0), c.partnerFile);
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        EXPECT_EQ(RunDataFileHeadless(folder.File("model.qnd"), bridge), 0) << c.label;
        EXPECT_TRUE(ShownContains(c.message)) << c.label << ": " << (Shown().empty() ? "" : Shown().front());
    }
}

// Brine of relative density 1.2 at c / c0 = 1 in a column whose fresh-water heads are those of
// hydrostatic brine (top 1 m, bottom 1.2 x 1 m above its base at 0): the heads are linear, and the buoyancy
// balances their gradient, so nothing flows.
TEST_F(TransportCoupledRunTest, HydrostaticBrineWithMatchingHeadsDoesNotFlow) {
    WriteModel(BrineColumn(1.0, 1.2, 1.2), PartnerFile({1, 1}));
    TransportPartnerScript script;
    script.steps = 2;
    script.iterations = {4, 4};
    script.concentration = 1.0;
    ASSERT_EQ(RunWithPartner(script), 1) << log;
    ASSERT_EQ(record.velocityY.size(), 16u);
    for (double v : record.velocityY) EXPECT_LT(std::fabs(v), 1e-9 * kConductivity);
    for (double q : record.nodeFlux) EXPECT_LT(std::fabs(q), 1e-9 * kConductivity * kWidth);
}

// Equal heads at top and bottom: the brine sinks at the Darcy flux K (RelativeDensity - 1) c / c0,
// entering at the top and leaving at the base; the heads stay at the boundary value.
TEST_F(TransportCoupledRunTest, BrineBetweenEqualHeadsSinksAtTheDarcyFlux) {
    DataFileModel m = BrineColumn(2.0, 2.0, 1.2);
    DataFileFluxSection across;
    across.segments.push_back({-0.01, 0.6, kWidth + 0.01, 0.6});
    m.fluxSections.push_back(across);
    WriteModel(m, PartnerFile({1, 1}));
    TransportPartnerScript script;
    script.steps = 2;
    script.iterations = {4, 4};
    script.concentration = 1.0;
    ASSERT_EQ(RunWithPartner(script), 1) << log;
    const double darcy = kConductivity * 0.2;
    ASSERT_EQ(record.velocityY.size(), 16u);
    for (double v : record.velocityY) EXPECT_NEAR(v, -darcy, 1e-8 * darcy);
    for (double h : record.nodeHead) EXPECT_NEAR(h, 2.0, 1e-9);
    // Nodes 1-2 are the base, 9-10 the top: the flow enters at the top and leaves at the base.
    const std::vector<double>& q = record.nodeFlux;
    ASSERT_EQ(q.size(), 10u);
    EXPECT_NEAR(q[8] + q[9], darcy * kWidth, 1e-8 * darcy * kWidth);
    EXPECT_NEAR(q[0] + q[1], -darcy * kWidth, 1e-8 * darcy * kWidth);
    // The head file holds heads, not pressures, and the temperatures the heat equation gave (10 degrees
    // held at both ends, from 0 inside).
    const std::string heads = folder.Read("model.qh02");
    const std::vector<double> head = HeadFileColumn(heads, 1), temperature = HeadFileColumn(heads, 4);
    ASSERT_EQ(head.size(), 10u);
    ASSERT_EQ(temperature.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(head[i], 2.0, 1e-6) << "node " << i + 1;
        EXPECT_NEAR(temperature[i], 10.0, 0.5) << "node " << i + 1;
    }
    // The section across the column carries the same flow, as the flux file of the last step shows it.
    const std::string flux = folder.Read("model.qf02");
    const std::size_t at = flux.find("Section     1 :");
    ASSERT_NE(at, std::string::npos) << flux;
    double total = 0.0;
    ASSERT_EQ(std::sscanf(flux.c_str() + at, "Section     1 : %lf", &total), 1);
    EXPECT_NEAR(total, darcy * kWidth, 1e-4 * darcy * kWidth);
}

}  // namespace
