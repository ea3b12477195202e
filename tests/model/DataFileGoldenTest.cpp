// The data file of three models, byte for byte against golden files whose every line was checked
// against the format of its section. The files in tests/fixtures/datafile/ are also the input of the
// data-file readers' tests.

#include <gtest/gtest.h>

#include "curves/CFuncFredXing.h"
#include "model/DataFileOutput.h"
#include "model/DataFileTestSupport.h"
#include "model/ModelDataFile.h"

using namespace pellora::test;

namespace {

// Fills the global model store, saves it through SaveModelDataFile and compares the bytes written
// with a stored golden file. Save is the path the tests share: it writes into the fixture's
// folder, expects a result of 1 and no message, and hands back the bytes. The two larger models
// come from free functions that fill the store directly and must run before Save; the new-model
// test saves the store as the fixture left it. Since the comparison is byte for byte, a changed
// value in a builder needs its golden file changed with it if the save writes that value.
class DataFileGoldenTest : public DataFileFixture {
protected:
    // The checks are EXPECT and not ASSERT because the function returns a string, and ASSERT
    // macros only compile in functions that return void. After a failed save the read and the
    // comparison therefore still run, and the first reported failure is the one to look at.
    std::string Save() {
        std::string path = folder_.File("model.qnd");
        EXPECT_EQ(SaveModelDataFile(path), 1);
        EXPECT_TRUE(Sink().Texts().empty());
        return ReadBytes(path);
    }
};

// The new model of program start: every table empty but material 1, the default settings.
TEST_F(DataFileGoldenTest, NewModel) {
    // Nothing is filled in before the save, so this test also fails if the fixture starts from
    // anything but a new model.
    ExpectSameFile(Save(), Fixture("new-model.qnd"));
}

// A transient model on a small mixed mesh: quadrilaterals and triangles with and without mid-side
// nodes, every kind of function, node conditions of each kind, edge conditions (one with only a gas
// condition, one with none), a pole, a flux section, a water-table line, and three climate days of
// which one lacks its wind speed.
void BuildTransientMesh() {
    // The references taken below point into tables of this store. Each one is finished with before
    // the next record of the same table is added, because a table that grows may move its records.
    // Keep to that order when adding fields.
    DefineModelStore& m = Model();
    AnalysisSettings& a = m.analysis;
    a.analysisType = kTransientAnalysis;
    a.analysisView = kTwoDimensionalView;
    a.sortOrder = 1;
    a.groundFreezing = 1;
    a.vegetation = 1;
    a.runoff = 0;
    a.gaussRegions = 12;
    a.gasDiffusion = 1;
    a.startStep = 2;
    a.density1 = 1.0f;
    a.density2 = 1.025f;
    SetText(a.title, "Cover trial");
    SetText(a.comments, "Two layers over a drain");

    ConvergenceSettings& c = m.convergence;
    c.maxIterations = 25;
    c.tolerance = 0.01f;
    c.solverMaxIterations = 500;
    c.solverTolerance = 1e-9f;
    c.iterativeSolver = 1;

    TimeSettings& t = m.time;
    t.startTime = 0.0f;
    t.initialIncrement = 86400.0f;
    t.maxIncrement = 604800.0f;
    t.expansionFactor = 2.0f;
    t.generateCount = 3;
    t.saveStart = 2;
    t.saveMultiple = 1;
    t.adaptive = 1;
    t.maxHeadChange = 5.0f;
    t.adaptiveMethod = 1;
    t.minIncrement = 60.0f;
    // The increments double, in step with the expansion factor of 2. The running sum gives elapsed
    // times of 86400, 259200 and 604800, whole numbers small enough for a float to hold exactly,
    // so no rounding reaches the golden file.
    const float increments[3] = {86400.0f, 172800.0f, 345600.0f};
    float elapsed = 0.0f;
    for (int i = 1; i <= 3; ++i) {
        // Slot is given the record number, counted from 1, while the increments array is indexed
        // from 0.
        TimeStep& step = Slot(t.steps, static_cast<std::size_t>(i));
        step.increment = increments[i - 1];
        elapsed += step.increment;
        step.elapsed = elapsed;
        // Step 1 gets 0 and steps 2 and 3 get 7, which agrees with the saveStart of 2 and
        // saveMultiple of 1 set above.
        step.save = i == 1 ? 0 : 7;  // any non-zero flag saves
    }

    // Material 1 is already there in a new model, so it is reached by index; material 2 has to be
    // made with Slot.
    MaterialRecord& sand = m.materials[0];
    sand.conductivityFunction = 1;
    sand.waterContentFunction = 1;
    sand.thermalConductivityFunction = 1;
    sand.specificHeatFunction = 1;
    sand.colour = Rgb(255, 0, 0);
    MaterialRecord& clay = Slot(m.materials, 2);
    // A record with number 0 counts as an empty slot, so a record made through Slot needs its
    // number set before it is a material of the model.
    clay.number = 2;
    clay.conductivityFunction = 2;
    clay.waterContentFunction = 2;
    clay.kRatio = 0.5f;
    clay.kDirection = 30.0f;
    clay.gasDecayTime = 3.8f;
    clay.colour = Rgb(0, 128, 255);

    FunctionCurve& k1 = AddFunction(FunctionKind::Conductivity, 1, "Sand K",
                                    {{-1000.0f, 1e-9f}, {-10.0f, 2.5e-6f}, {0.0f, 1e-5f}});
    // The estimation fields are shared by the kinds of function, and what they hold goes with the
    // kind. For example, kindRealC is 10 in the water-content function below, equal to the first
    // parameter of its curve, but 120 in the leaf-area function, equal to the x of its first
    // point.
    k1.estimation.kindIntA = 20;
    k1.estimation.kindRealA = -1000.0f;
    k1.estimation.kindRealB = 0.0f;
    k1.estimation.kindByteA = 1;
    // Repeats the y of the curve's last point, 1e-5 at x 0.
    k1.kindRealG = 1e-5f;
    k1.kindIntF = 1;
    k1.estimation.kindIntB = 2;
    AddFunction(FunctionKind::Conductivity, 2, "Clay K", {{-100.0f, 1e-10f}, {0.0f, 1e-8f}});

    FunctionCurve& s1 = AddFunction(FunctionKind::WaterContent, 1, "Sand water content",
                                    {{-1000.0f, 0.05f}, {-1.0f, 0.3f}, {0.0f, 0.35f}});
    s1.curveFit = 0.25f;
    s1.estimation.kindIntA = 20;
    s1.estimation.kindRealA = -1000.0f;
    s1.estimation.kindByteB = 1;
    s1.kindRealG = 0.35f;
    s1.kindRealH = 1e-5f;
    s1.estimation.kindIntC = 1;
    // This value and the next two, 10, 1.5 and 0.8, are the same numbers that the closed-form
    // curve below is built from. Change them together to keep the function consistent.
    s1.estimation.kindRealC = 10.0f;
    s1.estimation.kindRealD = 1.5f;
    s1.estimation.kindRealE = 0.8f;
    s1.estimation.kindRealF = 25.0f;
    // Nothing here deletes the curve object: the function record keeps the raw pointer from this
    // line on.
    s1.curveModel = new CFuncFredXing(RealValue(10.0), RealValue(1.5), RealValue(0.8));
    AddFunction(FunctionKind::WaterContent, 2, "Clay water content", {{-100.0f, 0.3f}, {0.0f, 0.45f}});

    AddFunction(FunctionKind::GrainSize, 1, "Sand grading", {{0.075f, 5.0f}, {2.0f, 100.0f}});

    FunctionCurve& b1 = AddFunction(FunctionKind::Boundary, 1, "Seepage face", {{0.0f, 0.0f}, {10.0f, 0.0f}});
    // In the file a boundary type is a base type with an option flag, so a combined type such as
    // this one tests that the save splits it rightly.
    b1.boundaryType = BoundaryFunctionType::UnitFluxHeadAtElevation;
    b1.kindIntD = 1;
    FunctionCurve& b2 = AddFunction(FunctionKind::Boundary, 2, "Drain flux", {{0.0f, -1e-3f}, {10.0f, 0.0f}});
    b2.boundaryType = BoundaryFunctionType::TotalFlux;
    b2.kindIntE = 1;
    FunctionCurve& b4 = AddFunction(FunctionKind::Boundary, 4, "Pond", {{0.0f, 2.0f}, {5.0f, 1.5f}});
    b4.boundaryType = BoundaryFunctionType::HeadVolumeNoOutflow;  // slot 3 stays empty

    FunctionCurve& m1 = AddFunction(FunctionKind::Modifier, 1, "Seasonal", {{0.0f, 1.0f}, {365.0f, 0.5f}});
    m1.kindIntF = 1;

    FunctionCurve& tk =
        AddFunction(FunctionKind::ThermalConductivity, 1, "Sand thermal K", {{0.0f, 0.5f}, {0.35f, 2.2f}});
    tk.estimation.kindIntA = 10;
    tk.estimation.kindRealA = 0.0f;
    tk.estimation.kindRealB = 0.35f;
    tk.estimation.kindByteA = 1;
    tk.kindRealG = 0.25f;
    tk.estimation.kindRealC = 2.9f;
    FunctionCurve& ts =
        AddFunction(FunctionKind::SpecificHeat, 1, "Sand heat capacity", {{0.0f, 1.9e6f}, {0.35f, 3.3e6f}});
    ts.estimation.kindIntA = 10;
    ts.estimation.kindRealB = 0.35f;
    ts.estimation.kindByteA = 1;
    ts.kindRealG = 1.9e6f;
    ts.estimation.kindRealC = 2.0e6f;

    FunctionCurve& lai =
        AddFunction(FunctionKind::LeafAreaIndex, 1, "Grass", {{120.0f, 0.0f}, {200.0f, 2.5f}});
    lai.estimation.kindIntA = 2;
    lai.estimation.kindRealC = 120.0f;
    lai.estimation.kindRealE = 270.0f;
    FunctionCurve& pml = AddFunction(FunctionKind::PlantMoistureLimiting, 1, "Grass limit",
                                     {{-1500.0f, 0.0f}, {-100.0f, 1.0f}});
    pml.estimation.kindIntA = 2;
    FunctionCurve& rd =
        AddFunction(FunctionKind::RootDepth, 1, "Grass roots", {{120.0f, 0.1f}, {200.0f, 0.5f}});
    rd.estimation.kindIntA = 2;
    rd.estimation.kindRealA = 0.1f;
    rd.estimation.kindRealB = 0.5f;
    rd.kindIntG = 1;

    // Mesh: quadrilateral 1 (4 nodes), quadrilateral 2 (8 nodes), triangle 3 (3 nodes), triangle 4
    // (6 nodes). Node 16 is an empty slot.
    PutNode(1, 0.0f, 0.0f).hydraulicType = HydraulicBoundaryType::Head;
    // Node 1 stands at index 0: the tables are indexed by the record number less one.
    m.nodes[0].hydraulicValue = 10.0f;
    DefineNode& n2 = PutNode(2, 1.0f, 0.0f);
    n2.z = 0.25f;
    DefineNode& n3 = PutNode(3, 2.0f, 0.0f);
    n3.hydraulicType = HydraulicBoundaryType::TotalFlux;
    // Function 2 is the drain flux, whose first y is the same -1e-3 that the node holds as its own
    // value.
    n3.hydraulicFunction = 2;
    n3.review = 1;
    n3.hydraulicModifier = 1;
    n3.hydraulicValue = -1e-3f;
    PutNode(4, 0.0f, 1.0f).coverLayer = 1;
    DefineNode& n5 = PutNode(5, 1.0f, 1.0f);
    n5.initialType = InitialConditionType::Temperature;
    n5.initialValue = 5.5f;
    DefineNode& n6 = PutNode(6, 2.0f, 1.0f);
    n6.gasType = GasBoundaryType::Concentration;
    n6.gasValue = 280.0f;
    n6.gasInitialType = 1;
    n6.gasInitialValue = 250.0f;
    DefineNode& n7 = PutNode(7, 1.5f, 0.0f);
    n7.hydraulicType = HydraulicBoundaryType::Head;
    n7.hydraulicValue = 9.5f;
    n7.concentration = 0.3f;  // only a density-dependent run writes it
    PutNode(8, 2.0f, 0.5f);
    PutNode(9, 1.5f, 1.0f);
    DefineNode& n10 = PutNode(10, 1.0f, 0.5f);
    n10.thermalType = ThermalBoundaryType::Temperature;
    n10.thermalValue = -2.0f;
    n10.thermalModifier = 1;
    DefineNode& n11 = PutNode(11, 0.5f, 1.5f);
    // The cover column takes a layer number or a code. This node has the surface code, node 4 has
    // layer 1 and node 12 has -1, so positive, special and negative values all reach the file.
    n11.coverLayer = SurfaceNodeCode;
    n11.climateDataSet = 1;
    n11.laiFunction = 1;
    n11.rdFunction = 1;
    n11.pmlFunction = 1;
    n11.laiScale = 80.0f;
    DefineNode& n12 = PutNode(12, 1.5f, 1.5f);
    n12.coverLayer = -1;
    n12.gasType = GasBoundaryType::UnitFlux;
    // Function 4 is the one that follows the empty slot 3, so the reference shows that numbers are
    // written as they are and not closed up over the gap.
    n12.gasFunction = 4;
    n12.gasModifier = 1;
    n12.gasValue = 0.125f;
    PutNode(13, 1.75f, 1.25f);
    PutNode(14, 1.25f, 1.25f);
    PutNode(15, 2.5f, 0.0f);
    PutNode(17, 3.0f, 0.0f);
    // The numbering jumps from 15 to 17, so the growth of the table brings slot 16 into being.
    // Assigning a fresh node clears it, whatever the growth left there.
    m.nodes[15] = DefineNode{};  // slot 16 is empty

    // The corners go round the element: (0,0), (1,0), (1,1), (0,1). The last argument is the
    // integration order.
    PutElement(1, {1, 2, 5, 4}, 4);
    // The corners 2, 3, 6, 5 come first, then the mid-side nodes in the order of the sides: 7
    // between 2 and 3, 8 between 3 and 6, 9 between 6 and 5, and 10 between 5 and 2.
    DefineElement& e2 = PutElement(2, {2, 3, 6, 5, 7, 8, 9, 10}, 9);
    e2.material = 2;
    e2.thickness = 0.5f;
    e2.reserved = 3;
    PutElement(3, {4, 5, 11}, 3);
    // A triangle keeps 0 in the fourth corner, so its mid-side nodes still start at the fifth
    // place: 9 between 5 and 6, 13 between 6 and 12, 14 between 12 and 5.
    DefineElement& e4 = PutElement(4, {5, 6, 12, 0, 9, 13, 14}, 3);
    e4.xInfinity = InfinityDirection::Positive;
    e4.yInfinity = InfinityDirection::Negative;

    // The last two arguments are the elements on either side of the edge, with 0 for none. The
    // edge from 2 to 5 below lies between elements 1 and 2 and names both.
    DefineEdge& bottom = AppendEdge(1, 2, 1, 0);
    bottom.waterFlux = 1e-3f;
    bottom.waterFunction = 2;
    bottom.waterModifier = 1;
    bottom.hasWaterFlux = 1;
    AppendEdge(1, 4, 1, 0);  // no condition: not written
    DefineEdge& gasOnly = AppendEdge(2, 3, 2, 0);
    gasOnly.gasFlux = 0.5f;
    gasOnly.gasFunction = 4;
    // The water flag stays 0 here, so the edge has to be written on the strength of its gas flag
    // alone.
    gasOnly.hasGasFlux = 1;
    AppendEdge(2, 5, 1, 2);

    m.pole.poleCount = 2;
    m.pole.x = 5.0f;
    m.pole.y = -3.0f;

    FluxSection& section = Slot(m.fluxSections, 1);
    section.number = 1;
    // The count and the size of the block allocated below must agree, since the count is what
    // tells how many segments the block holds.
    section.segmentCount = 2;
    EXPECT_TRUE(AllocateRecordBlock(section.segments, 2));
    // The line starts below the mesh at y -0.1, crosses element 1 and goes on into triangle 3. The
    // second segment starts where the first ends, at (0.5, 1.1).
    section.segments[0] = FluxSegment{0.5f, -0.1f, 0.5f, 1.1f};
    section.segments[1] = FluxSegment{0.5f, 1.1f, 0.75f, 1.6f};

    WaterTableLine& water = Slot(m.waterTableLines, 1);
    water.number = 1;
    water.segmentCount = 1;
    water.maxNegativePressureHead = -2.5f;
    EXPECT_TRUE(AllocateRecordBlock(water.segments, 1));
    // One segment from x 0 to x 3, the full width of the mesh.
    water.segments[0] = WaterTableSegment{0.0f, 0.4f, 3.0f, 0.2f};

    ClimateDataSet& climate = m.climate;
    SetText(climate.description, "Prairie 1994");
    climate.latitude = 52.1f;
    climate.energySource = 2;
    climate.distributionPattern = 1;
    climate.rainfallPeriod = 3;
    climate.maxSnowTemperature = 1.0f;
    climate.minRainTemperature = -1.0f;
    // April 15 is day 105 of a year that is no leap year (31 + 28 + 31 + 15), which is the day
    // number of the first climate record below.
    climate.startMonth = 4;
    climate.startDay = 15;
    climate.startYear = 94;
    climate.offsets[0] = 0.5f;
    climate.offsets[1] = -0.5f;
    climate.scales[1] = 90.0f;
    // After the day number come the daily values; the sixth member is the wind speed, which is the
    // one that day 106 lacks.
    const ClimateDay days[3] = {
        {105, 12.5f, 1.5f, 95.0f, 40.0f, 3.5f, 0.0f, 4.25f},
        {106, 14.0f, 2.0f, 90.0f, 35.0f, kMissingClimateValue, 2.5f, 4.5f},
        {107, 9.0f, -1.0f, 100.0f, 60.0f, 6.0f, 12.0f, 2.0f},
    };
    for (int i = 0; i < 3; ++i) Slot(climate.days, static_cast<std::size_t>(i + 1)) = days[i];
}

TEST_F(DataFileGoldenTest, TransientMesh) {
    BuildTransientMesh();
    ExpectSameFile(Save(), Fixture("transient-mesh.qnd"));
}

// A steady-state model whose nodes and edges refer to function numbers from 100 to 255, so that the
// three-digit numbers widen their columns; the function tables hold empty slots below them.
void BuildHighFunctionNumbers() {
    DefineModelStore& m = Model();
    m.analysis.analysisView = kAxisymmetricView;
    SetText(m.analysis.title, "Function numbers 100 to 255");

    // Adding number 100 to a table that holds nothing else leaves slots 1 to 99 empty, and the
    // save has to pass over them.
    FunctionCurve& head = AddFunction(FunctionKind::Boundary, 100, "Head 100", {{0.0f, 5.0f}, {10.0f, 6.0f}});
    head.boundaryType = BoundaryFunctionType::Head;
    FunctionCurve& temperature =
        AddFunction(FunctionKind::Boundary, 200, "Temperature 200", {{0.0f, -5.0f}, {10.0f, 5.0f}});
    temperature.boundaryType = BoundaryFunctionType::Temperature;
    // 255 is the top of the range: the reader refuses 256 as a function number.
    FunctionCurve& gas =
        AddFunction(FunctionKind::Boundary, 255, "Gas flux 255", {{0.0f, 0.0f}, {10.0f, 1.0f}});
    gas.boundaryType = BoundaryFunctionType::GasUnitFlux;
    AddFunction(FunctionKind::Modifier, 150, "Modifier 150", {{0.0f, 1.0f}, {10.0f, 2.0f}});
    AddFunction(FunctionKind::LeafAreaIndex, 120, "LAI 120", {{100.0f, 0.0f}, {200.0f, 3.0f}});
    AddFunction(FunctionKind::PlantMoistureLimiting, 130, "PML 130", {{-1500.0f, 0.0f}, {-100.0f, 1.0f}});
    AddFunction(FunctionKind::RootDepth, 140, "Root depth 140", {{100.0f, 0.2f}, {200.0f, 0.6f}});

    for (int i = 1; i <= 3; ++i) {
        // The nodes are (0,0), (1,0) and (2,1). Raising the third one keeps them off a single
        // line, so that the triangle has an area.
        DefineNode& n = PutNode(i, static_cast<float>(i - 1), i == 3 ? 1.0f : 0.0f);
        n.hydraulicType = HydraulicBoundaryType::Head;
        // All three nodes get the same references, so the function and modifier columns of a node
        // line are three digits wide in the whole section.
        n.hydraulicFunction = 100;
        n.hydraulicModifier = 150;
        n.thermalType = ThermalBoundaryType::Temperature;
        n.thermalFunction = 200;
        n.thermalModifier = 150;
        n.climateDataSet = 1;
        n.laiFunction = 120;
        n.rdFunction = 140;
        n.pmlFunction = 130;
        n.gasType = GasBoundaryType::UnitFlux;
        n.gasFunction = 255;
        n.gasModifier = 150;
    }
    PutElement(1, {1, 2, 3}, 3);

    DefineEdge& side = AppendEdge(1, 2, 1, 0);
    // This edge carries a water and a gas condition together, which no edge of the transient mesh
    // does, so both groups of columns hold wide numbers on one line.
    side.waterFunction = 100;
    side.waterModifier = 150;
    side.hasWaterFlux = 1;
    side.gasFunction = 255;
    side.gasModifier = 150;
    side.hasGasFlux = 1;
}

TEST_F(DataFileGoldenTest, FunctionNumbersUpTo255) {
    BuildHighFunctionNumbers();
    ExpectSameFile(Save(), Fixture("function-numbers-100-255.qnd"));
}

}  // namespace
