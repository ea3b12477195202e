#pragma once
// Problems with a known flow, solved by the real solver as transient runs (the solver writes the
// velocity files of transient steps only): a square of constant conductivity and a water content that
// does not change with pressure (no storage), so that every step holds the steady field of its
// boundary heads.

#include <cmath>
#include <string>

#include "results/ResultsTestSupport.h"
#include "solver/ExampleModels.h"

namespace pellora::test {

// A square `size` m wide of `cells` x `cells` four-node elements under heads held on its whole
// boundary at h = 10 - gx x - gy y: the flow q = Ks (gx, gy) everywhere. With `twoMaterials` the
// right half (x > 2) is material 2, of the same soil.
struct UniformFlowModel {
    static constexpr double ks = 1e-5, thetaS = 0.4, size = 4.0;
    static constexpr int cells = 4;

    static DataFileModel Build(double gx, double gy, bool twoMaterials = false) {
        DataFileModel m;
        m.title = "Uniform flow";
        m.comments = "Heads held on the boundary of a square under a uniform gradient";
        m.maxIterations = 50;
        m.tolerance = 1e-8;
        m.materials.push_back({1, 1, 1, 1});
        if (twoMaterials) m.materials.push_back({1, 1, 1, 1});
        m.conductivity.push_back({"Constant K", {{-1000.0, ks}, {-100.0, ks}, {0.0, ks}}, ks, 0.0});
        m.waterContent.push_back(
            {"Constant water content", {{-1000.0, thetaS}, {-100.0, thetaS}, {0.0, thetaS}}, thetaS, 0.0});
        m.thermalConductivity.push_back({"Thermal K", {}, 1.5, 0.0});
        m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
        const double h = size / cells;
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                const int n = m.AddNode(i * h, j * h);
                DataFileNode& node = m.Node(n);
                if (i == 0 || j == 0 || i == cells || j == cells) {
                    node.hydraulicType = 1;
                    node.hydraulicValue = 10.0 - gx * i * h - gy * j * h;
                }
                node.thermalType = 1;
                node.thermalValue = 10.0;
            }
        const int row = cells + 1;
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                const int n = row * j + i + 1;
                m.AddElement({n + row + 1, n + row, n, n + 1}, twoMaterials && 2 * i >= cells ? 2 : 1, 4);
            }
        m.analysisType = 2;
        m.steps = {{3600.0, 3600.0, 1}};
        m.startStep = 1;
        return m;
    }
};

// Solves `model` once for the test program under `name` and copies it into `target`: its data file.
inline std::string SolvedProblem(const TempFolder& target, const std::string& name, const DataFileModel& model) {
    if (SolvedFixtures::Instance().Solve(name, DataFileText(model)).empty()) return std::string();
    SolvedFixtures::Instance().CopyProblem(name, target);
    return target.File(name);
}

// Opens the problem with its last saved step alone chosen (a single step: arrows and contours).
inline int OpenLastStep(ResultsTest& test, const std::string& path) {
    TheResultsModel().dataFilePath = path;
    std::vector<std::string> available;
    if (!ReadTimeStepList() || !ListAvailableSteps(available) || available.empty()) return 0;
    return test.OpenProblem(path, {available.back()});
}

// The embankment example as a transient run of one long step, so that the solver writes its velocities.
inline DataFileModel TransientEmbankmentModel() {
    DataFileModel m = EmbankmentModel();
    m.title = "Earth embankment, transient";
    m.analysisType = 2;
    m.steps = {{1.0e8, 1.0e8, 1}};
    m.startStep = 1;
    return m;
}

}  // namespace pellora::test
