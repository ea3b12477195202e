/*
 * Holds in plain vectors and maps the data the boundary routines read and write, and answers for
 * it through several model interfaces at once. A test fills the store with the Add functions, and
 * the fixture installs that one object behind five interfaces, so what a routine writes through
 * one of them can be read back directly or through another. Per-node and per-element data lie in
 * parallel vectors that have to grow together. Node numbers count from 1 in the table reads and
 * the test helpers, but from 0 in the equation status and thermal step calls. The fixture puts the
 * earlier models back when a test ends.
 */
#pragma once
// A small in-memory model store for the boundary routines: the soil model's tables plus node coordinates,
// boundary fields, boundary functions, edge lists, the water table, climate nodes and time steps, seen
// and equation statuses, seen through all the views the routines read, installed for the life of a test.

#include <array>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "numerics/assembly/AssemblyModel.h"
#include "numerics/boundary/BoundaryModel.h"
#include "numerics/elements/ElementMesh.h"
#include "support/TestSoilModel.h"

namespace pellora::test {

struct TestBoundaryFunction {
    BoundaryFunctionHeader header{};
    std::vector<SolverCurvePoint> points;
};

// The boundary functions and edge lists of a test model, read and written as the boundary model's.
class CTestBoundaryTables : public CBoundaryModel {
public:
    // Keyed by function number, and gaps are allowed. BoundaryFunctionCount relies on the map's
    // ordering to find the highest number.
    std::map<int, TestBoundaryFunction> functions;
    // One list per EdgeList value, whose numeric value is the index; it is not checked, so it must
    // stay within 0 to 2.
    std::array<std::vector<BoundaryEdge>, 3> edges;

    std::vector<BoundaryEdge>& Edges(EdgeList list) { return edges[static_cast<std::size_t>(list)]; }

    // Gives the highest number rather than the number of entries: with functions 1 and 4 it
    // returns 4, so a loop from 1 up to the count still reaches function 4, while 2 and 3 read as
    // false.
    int BoundaryFunctionCount() const override { return functions.empty() ? 0 : functions.rbegin()->first; }
    // Header and points are copied out, so a caller's changes do not reach the table. For an
    // unknown number both outputs keep their old contents.
    bool ReadBoundaryFunction(int number, BoundaryFunctionHeader& header,
                              std::vector<SolverCurvePoint>& points) const override {
        auto it = functions.find(number);
        if (it == functions.end()) return false;
        header = it->second.header;
        points = it->second.points;
        return true;
    }
    // Writes into the stored header, so the next ReadBoundaryFunction of this number returns the
    // new volume.
    bool SetAccumulatedVolume(int number, double volume) override {
        auto it = functions.find(number);
        if (it == functions.end()) return false;
        it->second.header.accumulatedVolume = volume;
        return true;
    }
    long EdgeCount(EdgeList list) const override {
        return static_cast<long>(edges[static_cast<std::size_t>(list)].size());
    }
    bool ReadEdge(EdgeList list, long index, BoundaryEdge& edge) const override {
        const auto& rows = edges[static_cast<std::size_t>(list)];
        if (index < 0 || index >= static_cast<long>(rows.size())) return false;
        edge = rows[static_cast<std::size_t>(index)];
        return true;
    }
    // Changes the stored row in place; the index counts from 0, and an index outside the list
    // changes nothing.
    bool SetEdgeMidsideNode(EdgeList list, long index, int node) override {
        auto& rows = edges[static_cast<std::size_t>(list)];
        if (index < 0 || index >= static_cast<long>(rows.size())) return false;
        rows[static_cast<std::size_t>(index)].midsideNode = node;
        return true;
    }
};

class CTestBoundaryModel : public CTestSoilModel,
                           public CElementMesh,
                           public CEquationModel,
                           public CAssemblyModel,
                           public CTestBoundaryTables {
public:
    std::array<std::vector<EquationStatus>, 3> statuses;  // water, heat, gas per node
    // Parallel to nodes, boundaryNodes, cumulativeVolumes and each vector in statuses: node n sits
    // at position n - 1 in all of them. Adding nodes through this class's AddNode keeps them the
    // same length.
    std::vector<double> xs;                               // x of each node
    std::vector<BoundaryNode> boundaryNodes;
    std::vector<double> cumulativeVolumes;
    std::vector<double> thicknesses;            // per element
    std::vector<std::pair<int, int>> infinity;  // per element: x and y directions
    std::vector<std::pair<double, double>> waterTable;
    std::vector<double> climateLengths;
    std::vector<std::pair<double, double>> timeSteps;  // increment, elapsed time
    BoundaryOptions options;

    // A node at (x, y), elevation y in every view; returns its number.
    int AddNode(double x, double y, double head = 0.0) {
        // The base gets y, and z is then set to the same value, so code reading either one sees
        // the same elevation. The rows appended below have to keep step with this node, because
        // the lookups use its number minus one in every vector.
        int number = CTestSoilModel::AddNode(y, head);
        nodes.back().z = y;
        xs.push_back(x);
        boundaryNodes.push_back(BoundaryNode{});
        cumulativeVolumes.push_back(0.0);
        for (auto& field : statuses) field.push_back(EquationStatus::Free);
        return number;
    }
    // Returns the index counted from 0, as AddEdge expects it. Thickness and infinity flags are
    // appended in step with the base's element, and ReadElement depends on that.
    long AddElement(std::initializer_list<int> slots, int material, int pointCount, double thickness = 1.0) {
        long index = CTestSoilModel::AddElement(slots, material, pointCount);
        thicknesses.push_back(thickness);
        infinity.emplace_back(0, 0);
        return index;
    }
    // Takes a number from 1 up, without a range check. The reference may dangle after another
    // AddNode, since the vector can reallocate. Changes made here are not copied to the soil node
    // as WriteBoundaryNode does.
    BoundaryNode& Boundary(int number) { return boundaryNodes[static_cast<std::size_t>(number - 1)]; }
    SoilNode& State(int number) { return nodes[static_cast<std::size_t>(number - 1)]; }
    // Takes the element as AddElement returned it and stores it plus one: element 0 is kept as 1.
    // Node numbers are stored as given.
    void AddEdge(EdgeList list, int node1, int node2, long element, double unitFlux, int function = 0,
                 int modifier = 0) {
        Edges(list).push_back(
            BoundaryEdge{node1, 0, node2, static_cast<int>(element) + 1, 0, function, modifier, unitFlux});
    }
    // A material (number 1 unless given) with a constant log10 K.
    void AddMaterial(double logK, int number = 1) {
        // The conductivity curve is filed under the material's own number, so each material has
        // its own curve, and adding the same number again replaces both.
        SoilMaterial m{};
        m.conductivityFunction = number;
        m.waterContentFunction = 0;
        m.conductivityRatio = 1.0;
        materials[number] = m;
        conductivity[number] = ConstantFunction(logK);
    }
    // Elapsed time is the running sum: increments 1, 2 and 4 are stored with elapsed times 1, 3
    // and 7.
    void AddTimeStep(double increment) {
        double elapsed = timeSteps.empty() ? 0.0 : timeSteps.back().second;
        timeSteps.emplace_back(increment, elapsed + increment);
    }

    // CSoilModel and CElementMesh both ask for the owner.
    OwnerId MessageOwner() const override { return 77; }

    // CElementMesh
    using CTestSoilModel::ReadElement;
    // The using declaration keeps the SoilElement overload visible, which this one would otherwise
    // hide.
    bool ReadElement(long index, KernelElement& element) const override {
        SoilElement e{};
        // The base's verdict on the index comes first, because the infinity lookups below have no
        // range check of their own.
        if (!CTestSoilModel::ReadElement(index, e)) return false;
        for (int k = 0; k < 8; ++k) element.nodes[k] = e.nodes[k];
        element.pointCount = e.pointCount;
        element.xInfinity = infinity[static_cast<std::size_t>(index)].first;
        element.yInfinity = infinity[static_cast<std::size_t>(index)].second;
        return true;
    }
    bool ReadNodeXY(long number, double& x, double& y) const override {
        if (number < 1 || number > static_cast<long>(xs.size())) return false;
        x = xs[static_cast<std::size_t>(number - 1)];
        y = nodes[static_cast<std::size_t>(number - 1)].y;
        return true;
    }
    void ReadPole(double& px, double& py) const override { px = py = 0.0; }

    // Node numbers count from 1 here, while GetEquationStatus counts from 0 and adds one: its node
    // 0 becomes number 1 and reads row 0.
    EquationStatus Status(int number, EquationField field) const {
        return statuses[static_cast<std::size_t>(field)][static_cast<std::size_t>(number - 1)];
    }
    // Sets all three fields of a node numbered from 1, whereas SetEquationStatus sets a single
    // field of a node counted from 0.
    void SetStatus(int number, EquationStatus status) {
        for (auto& field : statuses) field[static_cast<std::size_t>(number - 1)] = status;
    }

    // CEquationModel
    int NodeCount() const override { return static_cast<int>(nodes.size()); }
    EquationStatus GetEquationStatus(int node, EquationField field) const override {
        return Status(node + 1, field);
    }
    // No equation table is kept: callers get null here, zero fluxes below, and element equation
    // counts are dropped.
    NodeEquations* NodeEquationTable() override { return nullptr; }
    double NodalFlux(int, EquationField) const override { return 0.0; }
    void SetElementEquationCount(int, int) override {}

    // CAssemblyModel
    bool ReadElementThickness(long index, double& thickness) const override {
        if (index < 0 || index >= static_cast<long>(thicknesses.size())) return false;
        thickness = thicknesses[static_cast<std::size_t>(index)];
        return true;
    }
    // Counts nodes from 0 and reads the same row WriteBoundaryNode fills, so a newly written value
    // shows up at once.
    double ThermalStepValue(int node) const override {
        return boundaryNodes[static_cast<std::size_t>(node)].thermalStepValue;
    }
    double* NodalFluxBlock(EquationField) override { return nullptr; }
    double PreviousNodalFlux(int, EquationField) const override { return 0.0; }
    // Steps count from 1: step 1 is the first AddTimeStep, and step 0 is refused with the output
    // untouched.
    bool ReadTimeIncrement(int step, double& increment) const override {
        if (step < 1 || step > static_cast<int>(timeSteps.size())) return false;
        increment = timeSteps[static_cast<std::size_t>(step - 1)].first;
        return true;
    }
    double TimeWeightingFactor() const override { return 1.0; }

    // CBoundaryModel
    void SetEquationStatus(int node, EquationField field, EquationStatus status) override {
        statuses[static_cast<std::size_t>(field)][static_cast<std::size_t>(node)] = status;
    }
    bool ReadBoundaryNode(long number, BoundaryNode& node) const override {
        if (number < 1 || number > static_cast<long>(boundaryNodes.size())) return false;
        node = boundaryNodes[static_cast<std::size_t>(number - 1)];
        return true;
    }
    bool WriteBoundaryNode(long number, const BoundaryNode& node) override {
        if (number < 1 || number > static_cast<long>(boundaryNodes.size())) return false;
        boundaryNodes[static_cast<std::size_t>(number - 1)] = node;
        // The soil view keeps its own copy of these two fields, so they are copied across;
        // otherwise the soil and boundary views of the node would disagree after a write.
        nodes[static_cast<std::size_t>(number - 1)].hydraulicStepValue = node.hydraulicStepValue;
        nodes[static_cast<std::size_t>(number - 1)].thermalType = node.thermalType;
        return true;
    }
    bool ReadCumulativeVolume(long number, double& volume) const override {
        if (number < 1 || number > static_cast<long>(cumulativeVolumes.size())) return false;
        volume = cumulativeVolumes[static_cast<std::size_t>(number - 1)];
        return true;
    }
    int WaterTablePointCount() const override { return static_cast<int>(waterTable.size()); }
    bool ReadWaterTablePoint(int index, double& x, double& elevation) const override {
        if (index < 0 || index >= static_cast<int>(waterTable.size())) return false;
        x = waterTable[static_cast<std::size_t>(index)].first;
        elevation = waterTable[static_cast<std::size_t>(index)].second;
        return true;
    }
    int ClimateNodeCount() const override { return static_cast<int>(climateLengths.size()); }
    // Stores only into existing entries, so a test must size climateLengths beforehand; that size
    // is also the climate node count.
    bool SetClimateContributingLength(int index, double length) override {
        if (index < 0 || index >= static_cast<int>(climateLengths.size())) return false;
        climateLengths[static_cast<std::size_t>(index)] = length;
        return true;
    }
    bool ReadElapsedTime(int step, double& elapsedTime) const override {
        if (step < 1 || step > static_cast<int>(timeSteps.size())) return false;
        elapsedTime = timeSteps[static_cast<std::size_t>(step - 1)].second;
        return true;
    }
    // Returned by reference, so options changed by a test during its run are seen at the next
    // call.
    const BoundaryOptions& Options() const override { return options; }
};

// A test with `model` installed as every view the boundary routines read; Model derives from
// CTestBoundaryModel.
template <class Model>
class InstalledBoundaryModelTest : public ::testing::Test {
protected:
    // Each call receives the same object as a different base class and hands back the model it
    // displaced, which is kept for TearDown.
    void SetUp() override {
        InstallSolveStrings();
        previousSoil_ = InstallSoilModel(&model);
        previousMesh_ = InstallElementMesh(&model);
        previousBoundary_ = InstallBoundaryModel(&model);
        previousEquations_ = InstallEquationModel(&model);
        previousAssembly_ = InstallAssemblyModel(&model);
    }
    // Restores in the reverse order of SetUp. GoogleTest runs this before destroying the fixture,
    // so the installed pointers are replaced while the model still exists.
    void TearDown() override {
        InstallAssemblyModel(previousAssembly_);
        InstallEquationModel(previousEquations_);
        InstallBoundaryModel(previousBoundary_);
        InstallElementMesh(previousMesh_);
        InstallSoilModel(previousSoil_);
    }
    Model model;
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    // Must stay declared after sink: members are initialised in declaration order, and this one is
    // built from it.
    pellora::ScopedMessageSink scope{sink};

private:
    CSoilModel* previousSoil_ = nullptr;
    CElementMesh* previousMesh_ = nullptr;
    CBoundaryModel* previousBoundary_ = nullptr;
    CEquationModel* previousEquations_ = nullptr;
    CAssemblyModel* previousAssembly_ = nullptr;
};

using BoundaryTest = InstalledBoundaryModelTest<CTestBoundaryModel>;

}  // namespace pellora::test
