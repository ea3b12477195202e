#pragma once
// Small in-memory soil models for the property, integration-point and assembly tests, with the solver's
// string table and a recording message sink. CFakeSoilModel holds what every fake shares (materials,
// functions, settings, run values, integration-point tables) and reads it as CSoilModel does; the fakes
// built on it add their elements and nodes (CTestSoilModel here, the fixture model of NumericsFixture.h).

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "numerics/points/GaussPointTables.h"
#include "numerics/properties/SoilModel.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"
#include "shapes/GaussPoints.h"
#include "shapes/ShapeFunctions.h"

namespace pellora::test {

// A water-content function: given by its points, or in closed form with no points.
struct TestWaterContentFunction {
    std::vector<SolverCurvePoint> points;
    WaterContentFunctionView<SolverCurvePoint> header;  // its points pointer is set when read
};

class CFakeSoilModel : public CSoilModel {
public:
    std::map<int, SoilMaterial> materials;
    std::map<int, std::vector<SolverCurvePoint>> conductivity, thermalConductivity, heatCapacity, modifier;
    std::map<int, TestWaterContentFunction> waterContent;
    SoilSettings settings;
    SoilRunState run;
    GaussPointTables tables;
    bool computing = true;
    std::vector<std::string> lines;

    OwnerId MessageOwner() const override { return 77; }
    int MaterialCount() const override { return materials.empty() ? 0 : materials.rbegin()->first; }
    bool ReadMaterial(int number, SoilMaterial& material) const override {
        auto it = materials.find(number);
        if (it == materials.end()) return false;
        material = it->second;
        return true;
    }
    bool ViewFunctionPoints(SoilFunctionKind kind, int number, const SolverCurvePoint*& points,
                            int& count) const override {
        const auto& table = kind == SoilFunctionKind::Conductivity          ? conductivity
                            : kind == SoilFunctionKind::ThermalConductivity ? thermalConductivity
                            : kind == SoilFunctionKind::HeatCapacity        ? heatCapacity
                                                                            : modifier;
        auto it = table.find(number);
        if (it == table.end()) return false;
        points = it->second.data();
        count = static_cast<int>(it->second.size());
        return true;
    }
    bool ReadWaterContentFunction(int number, WaterContentFunctionView<SolverCurvePoint>& function,
                                  std::vector<SolverCurvePoint>& points) const override {
        auto it = waterContent.find(number);
        if (it == waterContent.end()) return false;
        points = it->second.points;
        function = it->second.header;
        function.points = points.data();
        function.pointCount = static_cast<int>(points.size());
        return true;
    }
    const SoilSettings& Settings() const override { return settings; }
    SoilRunState& RunState() override { return run; }
    GaussPointTables& GaussTables() override { return tables; }
    bool IsComputing() const override { return computing; }
    void AppendIterationLine(const char* text) override { lines.emplace_back(text); }
};

// Elements and nodes as plain records.
class CTestSoilModel : public CFakeSoilModel {
public:
    std::vector<SoilElement> elements;
    std::vector<SoilNode> nodes;

    int AddNode(double y, double head = 0.0, double temperature = 0.0) {
        SoilNode n{};
        n.y = y;
        n.head = n.previousHead = head;
        n.temperature = n.previousTemperature = temperature;
        n.waterFree = true;
        nodes.push_back(n);
        return static_cast<int>(nodes.size());
    }
    long AddElement(std::initializer_list<int> slots, int material, int pointCount, int coverLayer = 0) {
        SoilElement e{};
        int k = 0;
        for (int n : slots) e.nodes[k++] = n;
        e.material = material;
        e.pointCount = pointCount;
        e.coverLayer = coverLayer;
        elements.push_back(e);
        return static_cast<long>(elements.size()) - 1;
    }
    // A unit square of four nodes at elevation 0 and 1 with the given head and temperature, one element.
    long AddSquare(int material, int pointCount, double head = 0.0, double temperature = 0.0) {
        int a = AddNode(1.0, head, temperature);
        int b = AddNode(1.0, head, temperature);
        int c = AddNode(0.0, head, temperature);
        int d = AddNode(0.0, head, temperature);
        return AddElement({a, b, c, d}, material, pointCount);
    }
    void SetTemperatures(double now, double before) {
        for (SoilNode& n : nodes) {
            n.temperature = now;
            n.previousTemperature = before;
        }
    }
    // Pressure heads (head minus elevation) now and at the previous step, the same at every node.
    void SetPressureHeads(double now, double before) {
        for (SoilNode& n : nodes) {
            n.head = n.y + now;
            n.previousHead = n.y + before;
        }
    }

    long ElementCount() const override { return static_cast<long>(elements.size()); }
    bool ReadElement(long index, SoilElement& element) const override {
        if (index < 0 || index >= static_cast<long>(elements.size())) return false;
        element = elements[static_cast<std::size_t>(index)];
        return true;
    }
    bool ReadNode(long number, SoilNode& node) const override {
        if (number < 1 || number > static_cast<long>(nodes.size())) return false;
        node = nodes[static_cast<std::size_t>(number - 1)];
        return true;
    }
};

// A straight function through two points (its slopes those of the line).
inline std::vector<SolverCurvePoint> StraightFunction(double x0, double y0, double x1, double y1) {
    double slope = (y1 - y0) / (x1 - x0);
    return {{x0, y0, slope}, {x1, y1, slope}};
}

// A function with the same value everywhere.
inline std::vector<SolverCurvePoint> ConstantFunction(double y) {
    return {{0.0, y, 0.0}, {1.0, y, 0.0}};
}

// A water-content function given by its points: theta falls linearly from thetaS at p = 0 to 0 at
// p = -emptySuction and stays 0 below.
inline TestWaterContentFunction LinearWaterContent(double thetaS, double emptySuction, double mv = 0.0) {
    TestWaterContentFunction f;
    f.points = StraightFunction(-emptySuction, 0.0, 0.0, thetaS);
    f.header.saturatedWaterContent = thetaS;
    f.header.compressibility = mv;
    f.header.curveFit = 0;
    return f;
}

// Shape-function values at point i of an element's rule.
inline void ShapeAtPoint(double N[8], const SoilElement& element, int i) {
    GaussPoint rule[kMaxGaussPoints];
    FillGaussPoints(rule, element.pointCount);
    ComputeShapeFunctions(N, rule[i].r, rule[i].s, element.nodes);
}

class SoilModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSolveStrings();
        previous_ = InstallSoilModel(&model);
    }
    void TearDown() override { InstallSoilModel(previous_); }

    // Builds the offsets and allocates every table of the run.
    void AllocateTables() {
        ASSERT_EQ(BuildWaterGaussOffsets(), 1);
        ASSERT_EQ(BuildHeatGaussOffsets(), 1);
        ASSERT_EQ(BuildGasGaussOffsets(), 1);
        ASSERT_EQ(AllocateGaussPointState(), 1);
        ASSERT_EQ(AllocatePhaseChangeTables(), 1);
    }
    double& Water(long e, int block, int i) {
        return Entry(model.tables.water, model.tables.waterOffsets, e, block, i);
    }
    double& Heat(long e, int block, int i) {
        return Entry(model.tables.heat, model.tables.heatOffsets, e, block, i);
    }
    double& Gas(long e, int block, int i) {
        return Entry(model.tables.gas, model.tables.gasOffsets, e, block, i);
    }

    CTestSoilModel model;
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scope{sink};

private:
    double& Entry(pellora::RecordTable<double>& table, pellora::RecordTable<int>& offsets, long e, int block,
                  int i) {
        int n = model.elements[static_cast<std::size_t>(e)].pointCount;
        return table[static_cast<std::size_t>(GaussEntry(offsets[static_cast<std::size_t>(e)], n, block, i))];
    }
    CSoilModel* previous_ = nullptr;
};

}  // namespace pellora::test
