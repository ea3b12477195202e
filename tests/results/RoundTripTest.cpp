// Problems solved by the real solver and read back through the results core: every value the solver
// wrote reaches the results model within the precision of its print format, and the values carried to
// the nodes agree with the analytical solution of the linear field.

#include <cmath>

#include "results/ResultFiles.h"
#include "results/ResultQuantities.h"
#include "results/ResultsTestSupport.h"
#include "solver/ExampleModels.h"

using namespace pellora::test;

namespace {

// The path of a companion result file of a step's head file.
std::string Companion(const ResultStep& step, const char* extension) {
    std::string path = step.headFile;
    SetResultFileExtension(path, extension, true);
    return path;
}

std::string Existing(const std::string& path) {
    // The solver writes the water-balance file in capitals.
    if (std::filesystem::exists(path)) return path;
    const std::size_t dot = path.rfind('.');
    std::string upper = path;
    for (std::size_t k = dot; k < upper.size(); ++k) upper[k] = static_cast<char>(std::toupper(upper[k]));
    return std::filesystem::exists(upper) ? upper : std::string();
}

// Compares the loaded step with its files, as read here line by line.
void ExpectStepMatchesFiles(const ResultsModel& m, int stepIndex) {
    const ResultStep& step = m.steps[static_cast<std::size_t>(stepIndex)];
    SCOPED_TRACE(step.headFile);
    ExpectStored(step.elapsedTime, StepLineTime(step.headFile), "elapsed time");

    const auto heads = TableRows(step.headFile, 1);
    ASSERT_EQ(heads.size(), m.nodes.Count());
    for (const auto& row : heads) {
        const std::size_t i = static_cast<std::size_t>(row[0]) - 1;
        const std::string node = "node " + std::to_string(i + 1);
        ExpectStored(m.nodes[i].totalHead, row[1], node + " head");
        ExpectStored(m.nodeResults[i].words[kBoundaryFluxWord], row[2], node + " flux");
        if (row.size() > 4) ExpectStored(m.nodes[i].temperature, row[4], node + " temperature");
        if (row.size() > 5) ExpectStored(m.nodes[i].gasConcentration, row[5], node + " concentration");
        if (row.size() > 6) ExpectStored(m.nodeResults[i].words[kGasFluxWord], row[6], node + " gas flux");
    }

    const std::string flux = Existing(Companion(step, kFluxFileExtension));
    if (!flux.empty()) {
        const auto sections = TableRows(flux, 1, 3);  // after "Section", the number and ":"
        ASSERT_EQ(sections.size(), m.fluxSections.Count());
        for (std::size_t s = 0; s < sections.size(); ++s) {
            ExpectStored(m.fluxSections[s].totalFlux, sections[s][0], "section total");
            ExpectStored(m.fluxSections[s].cumulativeVolume, sections[s][4], "section volume");
        }
    }

    const std::string cover = Existing(Companion(step, kCoverFluxFileExtension));
    if (!cover.empty()) {
        const auto layers = TableRows(cover, 1, 3);
        ASSERT_EQ(layers.size(), m.coverNodes.Count() == 0 ? 1u : m.coverNodes.Count());
        for (std::size_t k = 0; k < m.coverNodes.Count(); ++k) {
            EXPECT_EQ(m.coverNodes[k].identifier,
                      k + 1 == m.coverNodes.Count() ? 99 : static_cast<int>(k + 1));
            for (int v = 0; v < kCoverNodeValues; ++v)
                ExpectStored(m.coverNodes[k].values[v], layers[k][v], "layer value " + std::to_string(v));
        }
        for (const auto& row : TableRows(cover, 2)) {
            const float* w = m.nodeResults[static_cast<std::size_t>(row[0]) - 1].words;
            for (int v = 0; v < 6; ++v)
                ExpectStored(w[kCoverLiquidFluxWord + v], row[1 + v], "cover node value");
            ExpectStored(w[kCoverCumulativeGasFluxWord], row[7], "cover node gas");
        }
    }

    const std::string balance = Existing(Companion(step, kWaterBalanceFileExtension));
    if (!balance.empty()) {
        const auto totals = TableRows(balance, 1);
        ASSERT_EQ(totals.size(), 1u);
        for (int v = 0; v < kMeshBalanceVolumes; ++v)
            ExpectStored(m.waterBalance.volumes[v], totals[0][v], "mesh volume " + std::to_string(v));
        for (int table : {2, 3})
            for (const auto& row : TableRows(balance, table)) {
                const float* w = m.nodeResults[static_cast<std::size_t>(row[0]) - 1].words;
                const int first = table == 2 ? kIntervalClimateWord : kCumulativeClimateWord;
                for (int v = 0; v < 8; ++v) ExpectStored(w[first + v], row[1 + v], "climate value");
            }
    }
}

// The integration-point values of every element, window by window, against the files' rows.
void ExpectPointValuesMatchFiles(ResultsModel& m) {
    const std::string velocity = Existing(Companion(m.steps[0], kVelocityFileExtension));
    const std::string material = Existing(Companion(m.steps[0], kMaterialPropertyFileExtension));
    struct PointColumn {
        int quantity, column;
        const char* name;
    };
    struct PointFile {
        std::vector<std::vector<double>> rows;
        std::vector<PointColumn> columns;
        std::size_t next = 0;
    };
    PointFile files[] = {
        {velocity.empty() ? std::vector<std::vector<double>>() : TableRows(velocity, 1),
         {{kInfoXVelocity, 2, "total x velocity"},
          {kInfoYVelocity, 3, "total y velocity"},
          {kInfoLiquidXVelocity, 4, "liquid x velocity"},
          {kInfoLiquidYVelocity, 5, "liquid y velocity"},
          {kInfoVapourXVelocity, 6, "vapour x velocity"},
          {kInfoVapourYVelocity, 7, "vapour y velocity"},
          {kInfoXGradient, 8, "x gradient"},
          {kInfoYGradient, 9, "y gradient"}}},
        {material.empty() ? std::vector<std::vector<double>>() : TableRows(material, 1),
         {{kInfoPressure, 2, "pore-water pressure"},
          {kInfoXConductivity, 3, "conductivity"},
          {kInfoWaterContentSlope, 4, "slope"},
          {kInfoWaterContent, 5, "water content"},
          {kInfoIceContent, 6, "ice content"},
          {kInfoVapourPressure, 7, "vapour pressure"},
          {kInfoGasDiffusion, 8, "diffusion"}}},
    };
    for (int slot = 0; slot < static_cast<int>(m.elements.Count()); ++slot) {
        ASSERT_EQ(LoadElementInfoWindow(slot), 1) << slot;
        const ContourElement& e = m.elements[static_cast<std::size_t>(slot)];
        const float* q = m.elementInfo[static_cast<std::size_t>(slot - m.infoFirst)].values;
        auto at = [q](int quantity, int point) { return q[quantity * kElementInfoPoints + point]; };
        for (int k = 0; k < e.pointCount; ++k) {
            for (PointFile& file : files) {
                if (file.rows.empty()) continue;
                const auto& r = file.rows.at(file.next++);
                ASSERT_EQ(r[0], e.number);
                for (const PointColumn& c : file.columns)
                    ExpectStored(at(c.quantity, k), r[c.column], c.name);
            }
        }
    }
    for (const PointFile& file : files) EXPECT_EQ(file.next, file.rows.size());
}

// Opens every step of the problem, then loads each step again and compares it with its files.
void ExpectEveryStepRoundTrips(ResultsTest& test, const std::string& path) {
    ResultsModel& m = TheResultsModel();
    ASSERT_EQ(test.OpenProblem(path), 1);
    for (int k = 0; k < static_cast<int>(m.steps.Count()); ++k) {
        m.loadedStep = -1;
        ASSERT_EQ(LoadStepResults(k, kAllResultFiles), 1);
        m.loadedStep = k;
        ExpectStepMatchesFiles(m, k);
    }
    // The information window reads the first chosen step; one step at a time.
    for (std::size_t k = 0; k < m.steps.Count(); ++k) {
        const std::string entry = StepEntryPrefix(m.steps[k]);
        std::vector<std::string> available;
        ASSERT_TRUE(ListAvailableSteps(available));
        for (const std::string& candidate : available)
            if (candidate.rfind(entry, 0) == 0) {
                ASSERT_EQ(test.OpenProblem(path, {candidate}), 1);
                ExpectPointValuesMatchFiles(m);
            }
    }
}

}  // namespace

class RoundTripTest : public ResultsTest {};

TEST_F(RoundTripTest, TheLinearFieldSolvedSteadyReadsBackAsTheSolverWroteIt) {
    const std::string path = LinearFieldProblem(folder, false);
    ASSERT_FALSE(path.empty());
    ExpectEveryStepRoundTrips(*this, path);
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(RoundTripTest, TheLinearFieldSolvedTransientReadsBackAsTheSolverWroteIt) {
    const std::string path = LinearFieldProblem(folder, true);
    ASSERT_FALSE(path.empty());
    ExpectEveryStepRoundTrips(*this, path);
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(RoundTripTest, EveryExampleReadsBackAsTheSolverWroteIt) {
    for (const auto& entry : std::filesystem::directory_iterator(PELLORA_EXAMPLES)) {
        if (entry.path().extension() != ".qnd") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(SolvedFixtures::Instance().Solve(name, text).empty());
        TempFolder copy;
        SolvedFixtures::Instance().CopyProblem(name, copy);
        ExpectEveryStepRoundTrips(*this, copy.File(name));
        EXPECT_TRUE(Complaints().empty()) << Complaints().front();
    }
}

// The linear field read back and carried to the nodes is the analytical one: heads and temperatures
// linear in x, pressure from the head less the elevation, a uniform Darcy velocity K i in +x with the
// gradient i = 1, the conductivity and water content of the soil, the flux K i times the height of the
// section, and the nodal boundary flows K i times each side node's share of the height.
TEST_F(RoundTripTest, TheLinearFieldAtTheNodesIsTheAnalyticalField) {
    using F = LinearFieldModel;
    const std::string path = LinearFieldProblem(folder, true);
    ASSERT_FALSE(path.empty());
    ResultsModel& m = TheResultsModel();
    m.dataFilePath = path;
    ASSERT_TRUE(ReadTimeStepList());
    std::vector<std::string> available;
    ASSERT_TRUE(ListAvailableSteps(available));
    EXPECT_EQ(available,
              (std::vector<std::string>{InitialStepEntry(), StepEntry(1, 3600.0f), StepEntry(3, 10800.0f)}));
    ASSERT_EQ(OpenProblem(path, {available.back()}), 1);
    EXPECT_TRUE(m.vectorsLoaded);
    EXPECT_TRUE(m.fluxesLoaded);
    const double q = F::ks * (F::headLeft - F::headRight) / F::width;  // 1e-5 m/s
    for (std::size_t i = 0; i < m.nodes.Count(); ++i) {
        const ContourNode& node = m.nodes[i];
        const float* w = m.nodeResults[i].words;
        SCOPED_TRACE("node " + std::to_string(node.number));
        EXPECT_NEAR(node.totalHead, F::Head(node.x), 1e-5);
        EXPECT_NEAR(node.temperature,
                    F::temperatureLeft + (F::temperatureRight - F::temperatureLeft) * node.x / F::width,
                    1e-4);
        EXPECT_NEAR(w[kPressureHeadWord], F::Head(node.x) - node.y, 1e-5);
        EXPECT_NEAR(w[kPoreWaterPressureWord], (F::Head(node.x) - node.y) * 9.807, 1e-4);
        EXPECT_NEAR(w[kXVelocityWord], q, 1e-6 * q);
        EXPECT_NEAR(w[kLiquidXVelocityWord], q, 1e-6 * q);
        EXPECT_NEAR(w[kSignedXVelocityWord], q, 1e-6 * q);
        EXPECT_NEAR(w[kXYVelocityWord], q, 1e-6 * q);
        // No vertical flow, to the rounding of the solve (1e-9 of the horizontal).
        EXPECT_LT(w[kYVelocityWord], 1e-9 * q);
        EXPECT_LT(std::fabs(w[kSignedYVelocityWord]), 1e-9 * q);
        EXPECT_NEAR(w[kXGradientWord], 1.0, 1e-6);
        EXPECT_LT(w[kYGradientWord], 1e-10);
        EXPECT_NEAR(w[kXYGradientWord], 1.0, 1e-6);
        EXPECT_NEAR(w[kXConductivityWord], F::ks, 1e-6 * F::ks);
        EXPECT_NEAR(w[kYConductivityWord], F::ks, 1e-6 * F::ks);  // K-ratio 1
        EXPECT_NEAR(w[kWaterContentWord], F::thetaS, 1e-7);
        // Side nodes pass K i over their share of the height: 1 m, or half of it at a corner.
        const double share = node.y == 1.0f ? 1.0 : 0.5;
        const double boundary = node.x == 0.0f ? q * share : node.x == 2.0f ? -q * share : 0.0;
        EXPECT_NEAR(w[kBoundaryFluxWord], boundary, 1e-6 * q);
        if (node.coverCode != 0) {
            EXPECT_NEAR(w[kCoverLiquidFluxWord], boundary, 1e-6 * q);
            EXPECT_NEAR(w[kCoverLiquidFluxWord + 3], boundary * 10800.0, 1e-6 * q * 10800.0);
        }
    }
    for (const ContourElement& e : m.elements) {
        EXPECT_NEAR(e.vectorMagnitude, q, 1e-6 * q);
        EXPECT_NEAR(e.vectorDirection, 0.0, 1e-6);
    }
    EXPECT_NEAR(m.vectorScale.maximumVelocity, q, 1e-6 * q);
    ASSERT_EQ(m.fluxSections.Count(), 1u);
    EXPECT_NEAR(m.fluxSections[0].totalFlux, q * 2.0, 1e-6 * q);
    EXPECT_NEAR(m.fluxSections[0].cumulativeVolume, q * 2.0 * 10800.0, 1e-5 * q * 10800.0);
    // Nothing is stored: the balance of the volumes that crossed the sides is nil.
    for (int v : {2, 5, 6}) EXPECT_LT(std::fabs(m.waterBalance.volumes[v]), 1e-9);
    ASSERT_EQ(m.coverNodes.Count(), 2u);
    EXPECT_EQ(m.coverNodes[1].identifier, 99);
}

// The draining column read back: the water that left through the flux section above its base and the
// storage the mesh lost are what the soil's water-content curve gives up between saturation and the
// equilibrium over the water table.
TEST_F(RoundTripTest, TheDrainingColumnLosesTheWaterItsCurveReleases) {
    const std::string name = "draining-column.qnd";
    std::ifstream in(std::string(PELLORA_EXAMPLES) + "/" + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(SolvedFixtures::Instance().Solve(name, text).empty());
    SolvedFixtures::Instance().CopyProblem(name, folder);
    ASSERT_EQ(OpenProblem(folder.File(name), {StepEntry(15, 864000.0f)}), 1);

    const double released = DrainingColumnReleasedWater();
    const ResultsModel& m = TheResultsModel();
    EXPECT_NEAR(-m.waterBalance.volumes[5], released, 0.003 * released);
    // The section lies 5 cm above the base: all but the water of that strip passed it.
    ASSERT_EQ(m.fluxSections.Count(), 1u);
    EXPECT_NEAR(std::fabs(m.fluxSections[0].cumulativeVolume), released, 0.02 * released);
    for (const ContourNode& node : m.nodes) EXPECT_NEAR(node.totalHead, 0.0, 2e-3) << node.number;
}
