/*
 * Lets a test fill plain maps and vectors directly while the routines under test read them through
 * the installed model. Node numbers count from 1 and runoff indices from 0. A read that finds no
 * entry returns false before it touches its output. The fixture keeps the pointer its installation
 * returns and puts it back at the end.
 */
#pragma once
// The boundary routines' small model store with the vegetation of its nodes, the three vegetation
// function tables and the surface water of its climate nodes, installed for the life of a test.

#include <map>
#include <vector>

#include "TestBoundaryModel.h"
#include "numerics/vegetation/VegetationModel.h"

namespace pellora::test {

// The distribution is handed out with the points for each kind of function, and is 0 where a test
// sets the points alone.
struct TestVegetationFunction {
    std::vector<SolverCurvePoint> points;
    double distribution = 0.0;
};

class CTestVegetationModel : public CTestBoundaryModel, public CVegetationModel {
public:
    std::map<int, VegetationNode> vegetation;  // by node number; other nodes have none
    std::map<int, TestVegetationFunction> lai, rootDepth, pml;
    std::vector<RunoffNode> runoff;

    // Points with slope 0, as the vegetation functions carry them.
    static std::vector<SolverCurvePoint> Points(std::initializer_list<std::pair<double, double>> xy) {
        std::vector<SolverCurvePoint> points;
        for (const auto& [x, y] : xy) points.push_back({x, y, 0.0});
        return points;
    }

    bool ReadVegetationNode(long number, VegetationNode& node) const override {
        if (number < 1 || number > static_cast<long>(nodes.size())) return false;
        auto found = vegetation.find(static_cast<int>(number));
        // A node in the mesh without an entry still succeeds, with a default record: with two
        // nodes and an entry for 1 only, number 2 gives the default and number 3 fails.
        node = found != vegetation.end() ? found->second : VegetationNode{};
        return true;
    }
    bool ReadVegetationFunction(VegetationFunctionKind kind, int number,
                                std::vector<SolverCurvePoint>& points, double& distribution) const override {
        const auto& table = kind == VegetationFunctionKind::LeafAreaIndex ? lai
                            : kind == VegetationFunctionKind::RootDepth   ? rootDepth
                                                                          : pml;
        auto found = table.find(number);
        if (found == table.end()) return false;
        points = found->second.points;
        distribution = found->second.distribution;
        return true;
    }
    int RunoffNodeCount() const override { return static_cast<int>(runoff.size()); }
    bool ReadRunoffNode(int index, RunoffNode& node) const override {
        if (index < 0 || index >= RunoffNodeCount()) return false;
        node = runoff[static_cast<std::size_t>(index)];
        return true;
    }
    bool WriteRunoffNode(int index, const RunoffNode& node) override {
        if (index < 0 || index >= RunoffNodeCount()) return false;
        RunoffNode& stored = runoff[static_cast<std::size_t>(index)];
        // The assignment below replaces the whole record, so the stored position is kept aside: a
        // caller can change the water of a node but cannot move it.
        const double x = stored.x, y = stored.y;
        stored = node;
        stored.x = x;
        stored.y = y;
        return true;
    }
};

class VegetationTest : public InstalledBoundaryModelTest<CTestVegetationModel> {
protected:
    void SetUp() override {
        InstalledBoundaryModelTest::SetUp();
        previousVegetation_ = InstallVegetationModel(&model);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, while the base fixture's own installation still
        // stands.
        InstallVegetationModel(previousVegetation_);
        InstalledBoundaryModelTest::TearDown();
    }

private:
    CVegetationModel* previousVegetation_ = nullptr;
};

}  // namespace pellora::test
