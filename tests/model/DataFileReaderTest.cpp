// The model data file reader: every field of the current format lands where it belongs, older versions
// get their defaults and conversions, and bad input fails with one message naming the line while the
// model stays exactly as it was.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "framework/LineFile.h"
#include "model/DataFileReader.h"
#include "model/ReaderTestSupport.h"
#include "model/TableMemory.h"

using namespace pellora::test;

namespace {

// Gives texts and fixture files to the data file reader and looks at what it leaves in the global
// model store, in the fixture's unit variables and in the message sink. The tests cover the place
// of fields, the layouts and notes of older versions, what is filled in or passed over, and
// failures. The failure tests compare the bytes of the whole model before and after. The store and
// the sink outlive a single read, so a test that reads more than once clears the sink or starts a
// new model where its checks depend on it.
const char* const kAnalysisSteady =
    "     1     1  +9.8070e+00     1     0  +0.0000e+00  +3.3400e+08 0 10 0 J/s/m/C     0";
// Differs from the steady-state line only in its first number, 2 instead of 1.
const char* const kAnalysisTransient =
    "     2     1  +9.8070e+00     1     0  +0.0000e+00  +3.3400e+08 0 10 0 J/s/m/C     0";

class DataFileReaderTest : public ReaderFixture {
protected:
    // Takes the number as the file counts it, from 1. An empty slot is returned like any other
    // record, and its number of 0 tells it apart.
    const FunctionCurve& Function(FunctionKind kind, int number) {
        return Model().Functions(kind)[number - 1];
    }
    const DefineNode& Node(int number) { return Model().nodes[static_cast<std::size_t>(number - 1)]; }
};

TEST_F(DataFileReaderTest, PutsEveryFieldOfTheCurrentFormatInItsPlace) {
    ASSERT_EQ(ReadFixture("reader/fields-5.20.qnd"), 1);
    EXPECT_TRUE(Shown().empty());
    const DefineModelStore& m = Model();
    // The version is not part of the model store; the reader keeps the one of the last file it
    // read to the end.
    EXPECT_FLOAT_EQ(LastReadFileVersion(), 5.20f);

    const AnalysisSettings& a = m.analysis;
    EXPECT_STREQ(a.title, "Field map");
    EXPECT_STREQ(a.comments, "Every value distinct");
    EXPECT_STREQ(a.dateStamp, "24/05/02");
    EXPECT_STREQ(a.timeStamp, "08:30:15");
    EXPECT_EQ(a.analysisType, kTransientAnalysis);
    EXPECT_EQ(a.analysisView, kAxisymmetricView);
    EXPECT_EQ(a.thirdIdentifier, 367);
    EXPECT_FLOAT_EQ(a.waterUnitWeight, 9.81f);
    EXPECT_EQ(a.sortOrder, 1);
    EXPECT_FLOAT_EQ(a.phaseChangeTemperature, -0.5f);
    EXPECT_FLOAT_EQ(a.latentHeat, 3.3e8f);
    EXPECT_EQ(a.groundFreezing, 1);
    EXPECT_EQ(a.gaussRegions, 7);
    EXPECT_EQ(a.vegetation, 1);
    EXPECT_EQ(a.gasDiffusion, 2);
    EXPECT_EQ(a.runoff, 1);
    EXPECT_FLOAT_EQ(a.density1, 1.1f);
    EXPECT_FLOAT_EQ(a.density2, 1.2f);
    EXPECT_EQ(a.startStep, 3);
    // The unit text of the ANALYSIS line sets two things, the unit system and the length unit, and
    // both go to the fixture's variables and not into the model.
    EXPECT_EQ(unitSystem_, kUnitsKilojoulesMetresDays);
    EXPECT_EQ(unit_, EngineeringUnit::Metres);

    const ConvergenceSettings& c = m.convergence;
    EXPECT_EQ(c.maxIterations, 31);
    EXPECT_FLOAT_EQ(c.tolerance, 0.02f);
    EXPECT_FLOAT_EQ(c.maxKChange, 2.0f);
    EXPECT_FLOAT_EQ(c.kChangeRate, 1.3f);
    EXPECT_FLOAT_EQ(c.minKChange, 0.001f);
    EXPECT_EQ(c.solverMaxIterations, 700);
    EXPECT_FLOAT_EQ(c.solverTolerance, 1e-8f);
    EXPECT_EQ(c.maxReviews, 12);
    EXPECT_EQ(c.iterativeSolver, 0);

    const TimeSettings& t = m.time;
    EXPECT_FLOAT_EQ(t.startTime, 10.0f);
    EXPECT_FLOAT_EQ(t.initialIncrement, 2.0f);
    EXPECT_FLOAT_EQ(t.maxIncrement, 50.0f);
    EXPECT_FLOAT_EQ(t.expansionFactor, 1.5f);
    EXPECT_EQ(t.generateCount, 4);
    EXPECT_EQ(t.saveStart, 2);
    EXPECT_EQ(t.saveMultiple, 3);
    EXPECT_EQ(t.adaptive, 1);
    EXPECT_FLOAT_EQ(t.maxHeadChange, 7.5f);
    EXPECT_EQ(t.adaptiveMethod, 1);
    EXPECT_FLOAT_EQ(t.minIncrement, 0.25f);
    // An ASSERT on the count comes before a table is indexed, here and below, so that a short
    // table ends the test and is not read beyond its end.
    ASSERT_EQ(t.steps.Count(), 2u);
    EXPECT_FLOAT_EQ(t.steps[1].increment, 3.0f);
    EXPECT_FLOAT_EQ(t.steps[1].elapsed, 15.0f);
    EXPECT_EQ(t.steps[0].save, 0);
    EXPECT_EQ(t.steps[1].save, 1);

    // Materials 1 and 3, 2 an empty slot; the colours of MATLCOLOR are palette colours.
    ASSERT_EQ(m.materials.Count(), 3u);
    const MaterialRecord& m1 = m.materials[0];
    EXPECT_EQ(m1.number, 1);
    EXPECT_EQ(m1.conductivityFunction, 2);
    EXPECT_EQ(m1.waterContentFunction, 3);
    EXPECT_EQ(m1.thermalConductivityFunction, 4);
    EXPECT_EQ(m1.specificHeatFunction, 5);
    EXPECT_FLOAT_EQ(m1.kRatio, 0.5f);
    EXPECT_FLOAT_EQ(m1.kDirection, 30.0f);
    EXPECT_FLOAT_EQ(m1.gasDecayTime, 2.5f);
    // The file gives red, green and blue as 10, 20 and 30. Red goes into the lowest byte (0x0A,
    // 0x14, 0x1E), and the 0x02 in the top byte marks a palette colour in Windows.
    EXPECT_EQ(m1.colour, 0x021E140Au);
    EXPECT_EQ(m.materials[1].number, 0);
    EXPECT_EQ(m.materials[2].colour, 0x023C3228u);

    const FunctionCurve& k = Function(FunctionKind::Conductivity, 1);
    EXPECT_EQ(k.pointCount, 2);
    EXPECT_FLOAT_EQ(k.curveFit, 0.1f);
    EXPECT_FLOAT_EQ(k.curveSegments, 1.25f);
    EXPECT_EQ(k.estimation.kindIntA, 20);
    EXPECT_FLOAT_EQ(k.estimation.kindRealA, -100.0f);
    EXPECT_FLOAT_EQ(k.estimation.kindRealB, -1.0f);
    EXPECT_EQ(k.estimation.kindByteA, 3);
    EXPECT_FLOAT_EQ(k.kindRealG, 2e-5f);
    EXPECT_EQ(k.kindIntF, 1);
    EXPECT_EQ(k.estimation.kindIntB, 1);
    EXPECT_STREQ(k.description, "K one");
    // The second point has the same y as kindRealG above, 2e-5.
    EXPECT_FLOAT_EQ(k.points[1].y, 2e-5f);

    // Water-content function 2 (slot 1 empty) with its closed-form curve.
    ASSERT_EQ(m.Functions(FunctionKind::WaterContent).Count(), 2u);
    // The section starts with function 2, so slot 1 exists with number 0 and the function keeps
    // its own number as its place.
    EXPECT_EQ(Function(FunctionKind::WaterContent, 1).number, 0);
    const FunctionCurve& s = Function(FunctionKind::WaterContent, 2);
    EXPECT_EQ(s.estimation.kindByteB, 4);
    EXPECT_FLOAT_EQ(s.kindRealG, 0.4f);
    EXPECT_FLOAT_EQ(s.kindRealH, 1e-4f);
    EXPECT_EQ(s.kindIntF, 1);
    EXPECT_EQ(s.estimation.kindIntC, 2);
    EXPECT_FLOAT_EQ(s.estimation.kindRealC, 3.0f);
    EXPECT_FLOAT_EQ(s.estimation.kindRealD, 4.0f);
    EXPECT_FLOAT_EQ(s.estimation.kindRealE, 5.0f);
    EXPECT_FLOAT_EQ(s.estimation.kindRealF, 33.0f);
    // Stops the test if no curve was made, since the next two lines go through the pointer.
    ASSERT_NE(s.curveModel, nullptr);
    EXPECT_EQ(s.curveModel->GetModelId(), 1);
    // The parameters are compared as text with six decimals, the form in which the file carries
    // them.
    EXPECT_EQ(s.curveModel->FormatParameters(), "12.000000 2.000000 0.500000");

    // Boundary types from the base type and option flag.
    EXPECT_EQ(Function(FunctionKind::Boundary, 1).boundaryType, BoundaryFunctionType::HeadNoOutflow);
    EXPECT_EQ(Function(FunctionKind::Boundary, 2).boundaryType,
              BoundaryFunctionType::UnitFluxHeadAtElevation);
    // The option that makes type 2 a combined one is absorbed into the boundary type, while this
    // flag is a field of its own and must not be mixed up with it.
    EXPECT_EQ(Function(FunctionKind::Boundary, 2).kindIntE, 1);
    EXPECT_EQ(Function(FunctionKind::Boundary, 3).boundaryType, BoundaryFunctionType::Temperature);
    EXPECT_EQ(Function(FunctionKind::Modifier, 1).kindIntF, 1);
    const FunctionCurve& tk = Function(FunctionKind::ThermalConductivity, 1);
    EXPECT_EQ(tk.estimation.kindIntA, 11);
    EXPECT_EQ(tk.estimation.kindByteA, 2);
    EXPECT_FLOAT_EQ(tk.kindRealG, 0.3f);
    EXPECT_FLOAT_EQ(tk.estimation.kindRealC, 2.8f);
    EXPECT_FLOAT_EQ(Function(FunctionKind::SpecificHeat, 1).estimation.kindRealC, 2.1e6f);
    const FunctionCurve& lai = Function(FunctionKind::LeafAreaIndex, 1);
    EXPECT_FLOAT_EQ(lai.estimation.kindRealC, 100.0f);
    EXPECT_FLOAT_EQ(lai.estimation.kindRealE, 250.0f);
    EXPECT_EQ(Function(FunctionKind::PlantMoistureLimiting, 1).estimation.kindIntA, 4);
    const FunctionCurve& rd = Function(FunctionKind::RootDepth, 1);
    EXPECT_FLOAT_EQ(rd.estimation.kindRealA, 0.2f);
    EXPECT_FLOAT_EQ(rd.estimation.kindRealB, 0.6f);
    EXPECT_EQ(rd.kindIntG, 1);
    EXPECT_STREQ(rd.description, "RD one");

    // The 28 node fields, in the file's order (review before modifier, root depth before plant
    // moisture limiting).
    ASSERT_EQ(m.nodes.Count(), 4u);
    // The values run from 1 to 20 along the line, apart from types and codes: x 1, y 2, z 3, value
    // 4, function 6, modifier 7 and so on to the gas initial value 20. Two columns that changed
    // places would show at once by their numbers.
    const DefineNode& n = Node(1);
    EXPECT_FLOAT_EQ(n.x, 1.0f);
    EXPECT_FLOAT_EQ(n.y, 2.0f);
    EXPECT_FLOAT_EQ(n.z, 3.0f);
    EXPECT_FLOAT_EQ(n.hydraulicValue, 4.0f);
    EXPECT_EQ(n.hydraulicType, HydraulicBoundaryType::UnitFluxHeadAtElevation);
    EXPECT_EQ(n.hydraulicFunction, 6);
    EXPECT_EQ(n.review, 2);
    EXPECT_EQ(n.hydraulicModifier, 7);
    // The cover column holds a code here and a negative layer at node 4, so it has to be read as a
    // signed number.
    EXPECT_EQ(n.coverLayer, SurfaceNodeCode);
    EXPECT_FLOAT_EQ(n.concentration, 8.0f);
    EXPECT_FLOAT_EQ(n.thermalValue, 9.0f);
    EXPECT_EQ(n.thermalType, ThermalBoundaryType::Temperature);
    EXPECT_EQ(n.thermalFunction, 10);
    EXPECT_EQ(n.thermalModifier, 11);
    EXPECT_EQ(n.climateDataSet, 1);
    EXPECT_EQ(n.laiFunction, 12);
    // The file has root depth before plant moisture limiting: 13 and then 14. Reading them the
    // other way round would still give valid function numbers, so only this check would notice.
    EXPECT_EQ(n.rdFunction, 13);
    EXPECT_EQ(n.pmlFunction, 14);
    EXPECT_EQ(n.initialType, InitialConditionType::Temperature);
    EXPECT_FLOAT_EQ(n.initialValue, 15.0f);
    EXPECT_FLOAT_EQ(n.laiScale, 16.0f);
    EXPECT_EQ(n.gasType, GasBoundaryType::UnitFlux);
    EXPECT_EQ(n.gasFunction, 17);
    EXPECT_EQ(n.gasModifier, 18);
    EXPECT_FLOAT_EQ(n.gasValue, 19.0f);
    EXPECT_EQ(n.gasInitialType, 1);
    EXPECT_FLOAT_EQ(n.gasInitialValue, 20.0f);
    EXPECT_EQ(Node(3).number, 0);
    EXPECT_EQ(Node(4).coverLayer, -2);

    // Element 2 (slot 1 empty), infinite: the pole exists.
    ASSERT_EQ(m.elements.Count(), 2u);
    EXPECT_EQ(m.elements[0].number, 0);
    const DefineElement& e = m.elements[1];
    EXPECT_EQ(e.nodes[0], 1);
    EXPECT_EQ(e.nodes[2], 4);
    // The 0 in the fourth corner makes the element a triangle, and the sides checked further down
    // follow from that.
    EXPECT_EQ(e.nodes[3], 0);
    EXPECT_EQ(e.material, 3);
    EXPECT_EQ(e.integrationOrder, 3);
    EXPECT_FLOAT_EQ(e.thickness, 0.75f);
    EXPECT_EQ(e.xInfinity, InfinityDirection::Positive);
    EXPECT_EQ(e.yInfinity, InfinityDirection::Negative);
    EXPECT_EQ(e.reserved, 5);
    EXPECT_EQ(m.pole.poleCount, 1);
    EXPECT_FLOAT_EQ(m.pole.x, 7.0f);
    EXPECT_FLOAT_EQ(m.pole.y, -8.0f);

    // The sides of the triangle, two of them with the conditions of qBOUNDARY.
    ASSERT_EQ(m.edges.Count(), 3u);
    // The edges stand in rising order of their node numbers: 1 to 2, 1 to 4, 2 to 4. They are
    // built from the element, and qBOUNDARY only adds conditions to them.
    const DefineEdge& q12 = m.edges[0];
    EXPECT_EQ(q12.node1, 1);
    EXPECT_EQ(q12.node2, 2);
    EXPECT_FLOAT_EQ(q12.waterFlux, 0.005f);
    EXPECT_EQ(q12.waterFunction, 2);
    EXPECT_EQ(q12.waterModifier, 1);
    EXPECT_EQ(q12.hasWaterFlux, 1);
    EXPECT_EQ(q12.hasGasFlux, 0);
    const DefineEdge& q14 = m.edges[1];
    // This side has no row in qBOUNDARY, so both flags must stay 0 and must not take over anything
    // from its neighbours.
    EXPECT_EQ(q14.hasWaterFlux, 0);
    EXPECT_EQ(q14.hasGasFlux, 0);
    const DefineEdge& q24 = m.edges[2];
    EXPECT_EQ(q24.node2, 4);
    // A row may give a gas condition alone. The two flags are read separately, so the water flag
    // stays 0 beside a gas flag of 1.
    EXPECT_EQ(q24.hasWaterFlux, 0);
    EXPECT_FLOAT_EQ(q24.gasFlux, 0.25f);
    EXPECT_EQ(q24.gasFunction, 3);
    EXPECT_EQ(q24.gasModifier, 1);
    EXPECT_EQ(q24.hasGasFlux, 1);

    ASSERT_EQ(m.fluxSections.Count(), 2u);
    // Section 1 is an empty slot, and section 2 keeps its number as its place, as in the other
    // tables.
    EXPECT_EQ(m.fluxSections[0].number, 0);
    EXPECT_EQ(m.fluxSections[1].segmentCount, 1);
    EXPECT_FLOAT_EQ(m.fluxSections[1].segments[0].y2, 0.4f);
    ASSERT_EQ(m.waterTableLines.Count(), 1u);
    EXPECT_FLOAT_EQ(m.waterTableLines[0].maxNegativePressureHead, -3.5f);
    EXPECT_EQ(m.waterTableLines[0].segmentCount, 2);
    EXPECT_FLOAT_EQ(m.waterTableLines[0].segments[1].y2, 0.5f);

    // The climate: the fifth value of day 126 is missing (presence digits 1111011).
    const ClimateDataSet& cl = m.climate;
    EXPECT_STREQ(cl.description, "Field climate");
    EXPECT_EQ(cl.setNumber, 1);
    EXPECT_FLOAT_EQ(cl.latitude, 49.5f);
    EXPECT_EQ(cl.energySource, 2);
    EXPECT_EQ(cl.distributionPattern, 3);
    EXPECT_EQ(cl.rainfallPeriod, 4);
    EXPECT_FLOAT_EQ(cl.maxSnowTemperature, 1.5f);
    EXPECT_FLOAT_EQ(cl.minRainTemperature, -0.5f);
    EXPECT_EQ(cl.startMonth, 5);
    EXPECT_EQ(cl.startDay, 6);
    EXPECT_EQ(cl.startYear, 7);
    EXPECT_FLOAT_EQ(cl.offsets[3], 4.0f);
    EXPECT_FLOAT_EQ(cl.scales[2], 70.0f);
    ASSERT_EQ(cl.days.Count(), 2u);
    EXPECT_EQ(cl.days[0].day, 126);
    EXPECT_FLOAT_EQ(cl.days[0].minHumidity, 40.0f);
    // Compared exactly, as FLT_MAX is a marker for a missing value and not the result of a
    // calculation.
    EXPECT_EQ(cl.days[0].windSpeed, FLT_MAX);
    // The value after the missing one still lands in its own field, so the presence digits blank
    // out a value without shifting those that follow.
    EXPECT_FLOAT_EQ(cl.days[0].precipitation, 1.5f);
    EXPECT_FLOAT_EQ(cl.days[1].windSpeed, 2.5f);
    EXPECT_FLOAT_EQ(cl.days[1].energy, 13.0f);
}

// Function numbers from 100 on fill the two-digit columns of a NODE line and more: each is read whole
// and the fields after it stay in place.
TEST_F(DataFileReaderTest, ReadsThreeDigitFunctionNumbersOfNodesWhole) {
    // A reader that took columns of two digits would split 100 into 10 and 0, and the fields after
    // it would all be one place off. That is why numbers from 100 to 255 fill the function and
    // modifier places while the last field of the line is checked as well.
    ASSERT_EQ(ReadBytes(Lines(
                  {" FILEINFO", " PELLORA 5.20", " ANALYSIS", kAnalysisSteady, " NODE              1",
                   "     1  +1.0000e+00  +2.0000e+00  +0.0000e+00  +5.0000e+00 1 100 2 255 0  +0.0000e+00"
                   "  +3.0000e+00 1 101 102 1 103 104 105 1  +4.0000e+00 80.000000 1 254 253 6.500000 1"
                   "  +7.0000e+00"})),
              1);
    const DefineNode& n = Node(1);
    EXPECT_EQ(n.hydraulicType, HydraulicBoundaryType::Head);
    EXPECT_EQ(n.hydraulicFunction, 100);
    EXPECT_EQ(n.review, 2);
    EXPECT_EQ(n.hydraulicModifier, 255);
    EXPECT_EQ(n.coverLayer, 0);
    EXPECT_FLOAT_EQ(n.thermalValue, 3.0f);
    EXPECT_EQ(n.thermalFunction, 101);
    EXPECT_EQ(n.thermalModifier, 102);
    EXPECT_EQ(n.laiFunction, 103);
    EXPECT_EQ(n.rdFunction, 104);
    EXPECT_EQ(n.pmlFunction, 105);
    EXPECT_FLOAT_EQ(n.initialValue, 4.0f);
    EXPECT_FLOAT_EQ(n.laiScale, 80.0f);
    EXPECT_EQ(n.gasFunction, 254);
    EXPECT_EQ(n.gasModifier, 253);
    EXPECT_FLOAT_EQ(n.gasValue, 6.5f);
    // The last field of the row: it is right only if no number before it was split.
    EXPECT_FLOAT_EQ(n.gasInitialValue, 7.0f);
}

// Files before version 4 pack the type, function, review and modifier of a node into six digits;
// before version 3 a node's type comes from its boundary function.
TEST_F(DataFileReaderTest, KeepsThePackedNodeFieldsOfFilesBeforeVersion4) {
    // The packed number 102103 reads as type 1, function 02, review 1 and modifier 03. In 014000
    // the type is 0 and the function 14, so the leading zero counts and the digits must be taken
    // by place.
    ASSERT_EQ(ReadBytes(Lines({" FILEINFO", " VORN 3.00", " NODE 2", "  1 0.0 1.0 0.0 5.5 0.0 102103",
                               "  2 1.0 1.0 0.0 0.0 0.0 014000"})),
              1);
    EXPECT_EQ(Node(1).hydraulicType, HydraulicBoundaryType::Head);
    EXPECT_EQ(Node(1).hydraulicFunction, 2);
    EXPECT_EQ(Node(1).review, 1);
    EXPECT_EQ(Node(1).hydraulicModifier, 3);
    EXPECT_FLOAT_EQ(Node(1).hydraulicValue, 5.5f);
    // The older row has no such field; the read fills in 100.
    EXPECT_FLOAT_EQ(Node(1).laiScale, 100.0f);
    EXPECT_EQ(Node(2).hydraulicFunction, 14);

    // Version 2: boundary function 2 is a head and volume function (type 6), which takes no modifier.
    NewModel(1, 0);
    Sink().Clear();
    // This text has no FILEINFO and is read the version 2 way. The row of the function is followed
    // directly by its point, without a description line between them, which the last check of this
    // test confirms.
    ASSERT_EQ(ReadBytes(Lines({" BFUNCTION 2", "  2 1 6 0 0.0 1.5 0 0", "  0.0 1.0", " NODE 2",
                               "  1 0.0 1.0 0.0 5.5 0.0 102103", "  2 1.0 1.0 0.0 0.0 0.0 007000"})),
              1);
    // The type digit in 102103 is 1, which alone would give a plain head. Here the type of
    // function 2 wins over it.
    EXPECT_EQ(Node(1).hydraulicType, HydraulicBoundaryType::HeadVolume);
    // The packed modifier 03 is dropped together with the change of type.
    EXPECT_EQ(Node(1).hydraulicModifier, 0);
    EXPECT_EQ(Node(2).hydraulicType, HydraulicBoundaryType::None);  // function 7 does not exist
    EXPECT_EQ(Model().Functions(FunctionKind::Boundary)[1].description[0], '\0');
}

// What each older version is told and how its starting step is adjusted.
TEST_F(DataFileReaderTest, OlderVersionsShowTheirNotesAndResetTheStartingStep) {
    const std::string functions =
        "This data file was created by an earlier\nversion of VORN.  Check all functions\n"
        "to ensure that they are defined correctly.";
    const std::string numbering =
        "This problem was created by an earlier version of VORN.\n"
        "The element numbering may change if you choose the Verify/Sort command.";
    // Each text asks for starting step 3, and the cases show when that is kept. The files of
    // versions 2 to 4 get 1 for a transient analysis and 0 for a steady one; those of 5.00 and
    // 5.20 keep 3. The note on functions needs both version 2 and a function in the file, while
    // the note on numbering appears for versions 2 and 3 with or without one.
    struct Case {
        const char* version;
        bool transient;
        bool withFunction;
        // The order counts too, as the whole list is compared: the note on functions comes before
        // the one on numbering.
        std::vector<std::string> boxes;
        int startStep;
    } cases[] = {
        {"2.00", true, true, {functions, numbering}, 1},
        {"2.00", true, false, {numbering}, 1},
        {"3.00", true, true, {numbering}, 1},
        {"4.00", true, false, {}, 1},
        {"4.00", false, false, {}, 0},
        {"5.00", true, false, {}, 3},
        {"5.20", true, true, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.transient ? " transient" : " steady"));
        NewModel(1, 0);
        Sink().Clear();
        std::string version = std::string(" PELLORA ") + c.version;
        std::string text = Lines({" FILEINFO", version.c_str(), " ANALYSIS",
                                  c.transient ? kAnalysisTransient : kAnalysisSteady, " SOLVEINFO", "     3",
                                  "   ", "   ", "   -1"});
        if (c.withFunction)  // before version 3 a function has no description line
            text += std::string(c.version)[0] < '3'
                        ? Lines({" KFUNCTION 1", "  1 1 0.0 1.5", "  0.0 1.0"})
                        : Lines({" KFUNCTION 1", "  1 1 0.0 1.5", " K", "  0.0 1.0"});
        ASSERT_EQ(ReadBytes(text), 1);
        std::vector<std::string> shown;
        for (const auto& box : Sink().Shown()) {
            shown.push_back(box.text);
            EXPECT_EQ(box.caption, "PELLORA DEFINE");
            // The style holds the buttons and the icon in one number, and the mask leaves only the
            // icon to compare.
            EXPECT_EQ(box.style & pellora::MB_ICONMASK, pellora::MB_ICONINFORMATION);
        }
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(Model().analysis.startStep, c.startStep);
    }
}

// Sections laid out the older ways: CONVERGE with its rate defaults, MATERIAL without the gas decay
// time, qBOUNDARY without gas, a climate header of two reals and days of six values.
TEST_F(DataFileReaderTest, ReadsTheOlderLayoutsOfSections) {
    // The row of qBOUNDARY holds the two end nodes, the elements on either side, the flux, the
    // function and the modifier. The day row has six values and six presence digits. MATERIAL has
    // one number more than this version reads, 9.9, which must not end up as the decay time.
    ASSERT_EQ(ReadBytes(Lines({" FILEINFO",
                               " PELLORA 4.50",
                               " CONVERGE",
                               "   40  0.5  3.0",
                               " MATERIAL 1",
                               "  1 1 0 0 0 0.5 10.0 9.9",
                               " NODE 3",
                               "  1 0.0 0.0 0 0 0 0 0 0 0",
                               "  2 1.0 0.0 0 0 0 0 0 0 0",
                               "  3 0.0 1.0 0 0 0 0 0 0 0",
                               " ELEMENT 1",
                               "  1 1 2 3 0 0 0 0 0 1 3 1.0 0 0 0",
                               " qBOUNDARY 1",
                               "  1 2 1 0 0.125 3 4",
                               " CLIMATE 1 Old",
                               "  52.0  7.5",
                               "  1.0 -1.0",
                               "  1 1 90 1",
                               "  0 0 0 0 100 100 100",
                               "    1 10.0 5.0 90.0 50.0 2.0 1.0 111111"})),
              1);
    const DefineModelStore& m = Model();
    EXPECT_EQ(m.convergence.maxIterations, 40);
    EXPECT_FLOAT_EQ(m.convergence.maxKChange, 3.0f);
    // CONVERGE gives only three numbers here, so this rate and the minimum after it are filled in
    // by the reader.
    EXPECT_FLOAT_EQ(m.convergence.kChangeRate, 1.1f);
    EXPECT_FLOAT_EQ(m.convergence.minKChange, 0.0001f);
    EXPECT_FLOAT_EQ(m.materials[0].kDirection, 10.0f);
    EXPECT_FLOAT_EQ(m.materials[0].gasDecayTime, 0.0f);
    EXPECT_EQ(m.materials[0].colour, DefaultColour(1));
    ASSERT_EQ(m.edges.Count(), 3u);
    // The old row has no flag to say that a condition is present, so a row as such counts as a
    // water condition.
    EXPECT_EQ(m.edges[0].hasWaterFlux, 1);
    EXPECT_EQ(m.edges[0].waterFunction, 3);
    EXPECT_EQ(m.edges[0].waterModifier, 4);
    EXPECT_EQ(m.edges[0].hasGasFlux, 0);
    const ClimateDataSet& c = m.climate;
    EXPECT_FLOAT_EQ(c.latitude, 52.0f);
    // The second real of the old header has a field of its own, so it does not get into the energy
    // source that stands in this place in the current format.
    EXPECT_FLOAT_EQ(c.legacyValue, 7.5f);
    EXPECT_EQ(c.energySource, 1);  // kept from the new model
    ASSERT_EQ(c.days.Count(), 1u);
    EXPECT_FLOAT_EQ(c.days[0].precipitation, 1.0f);
    // The old day has no energy value, and the reader marks it as missing, not as 0.
    EXPECT_EQ(c.days[0].energy, FLT_MAX);
    EXPECT_EQ(Shown().size(), 0u);  // version 4.5: no note
}

// Without a qBOUNDARY section the edges take the conditions of their end nodes.
TEST_F(DataFileReaderTest, BuildsTheEdgesFromTheNodesWithoutAQBoundarySection) {
    // Nodes 1 and 2 have a condition of type 3 with the values 0.002 and 0.004, and node 3 has
    // none.
    ASSERT_EQ(ReadBytes(Lines({" FILEINFO", " PELLORA 5.20", " NODE 3",
                               "  1 0 0 0 0.002 3 01 0 00 0 0 0 0 00 00 0 00 00 00 0 0 100 0 0 0 0 0 0",
                               "  2 1 0 0 0.004 3 01 0 00 0 0 0 0 00 00 0 00 00 00 0 0 100 0 0 0 0 0 0",
                               "  3 0 1 0 0 0 00 0 00 0 0 0 0 00 00 0 00 00 00 0 0 100 0 0 0 0 0 0",
                               " ELEMENT 1", "  1 1 2 3 0 0 0 0 0 1 3 1.0 0 0 0"})),
              1);
    ASSERT_EQ(Model().edges.Count(), 3u);
    EXPECT_EQ(Model().edges[0].hasWaterFlux, 1);
    // The edge gets the mean of its two ends: (0.002 + 0.004) / 2 = 0.003.
    EXPECT_FLOAT_EQ(Model().edges[0].waterFlux, 0.003f);
}

// Key In takes record numbers up to ten million and the file keeps the gaps: a small file may hold
// counts far above its size in bytes, and reads back whole.
TEST_F(DataFileReaderTest, KeyedInNumbersFarAboveTheFilesSizeReadBack) {
    // Three rows complete a section of 20000 nodes, because the row whose number equals the count
    // ends it. A limit on the count taken from the size of the file, or a demand for as many rows
    // as the count, would refuse this text.
    ASSERT_EQ(ReadBytes(Lines({" FILEINFO", " PELLORA 5.20", " NODE 20000",
                               "  1 0 0 0 0 0 00 0 00 0 0 0 0 00 00 0 00 00 00 0 0 100 0 0 0 0 0 0",
                               "  2 1 0 0 0 0 00 0 00 0 0 0 0 00 00 0 00 00 00 0 0 100 0 0 0 0 0 0",
                               "  20000 0 1 0 0 0 00 0 00 0 0 0 0 00 00 0 00 00 00 0 0 100 0 0 0 0 0 0",
                               " ELEMENT 9000", "  9000 1 2 20000 0 0 0 0 0 1 3 1.0 0 0 0"})),
              1);
    ASSERT_EQ(Model().nodes.Count(), 20000u);
    EXPECT_EQ(Node(20000).number, 20000);
    EXPECT_FLOAT_EQ(Node(20000).y, 1.0f);
    ASSERT_EQ(Model().elements.Count(), 9000u);
    // The only element row is number 9000, so the 8999 slots before it are empty and its index is
    // one less than its number.
    EXPECT_EQ(Model().elements[8999].number, 9000);
}

// An element that cannot form sides is named and passed by as the edges are built: the conditions that
// qBOUNDARY puts on the sides of the other elements are kept, not dropped with every side of the mesh.
TEST_F(DataFileReaderTest, AnElementThatCannotFormSidesLeavesTheOtherSidesTheirConditions) {
    // The three faults differ, but each leaves element 2 unable to form its sides while the read
    // as a whole still succeeds.
    struct Case {
        const char* name;
        const char* element;  // element 2's row
        const char* message;
    };
    const Case cases[] = {
        {"a node beyond the table", "  2 2 3 9 0 0 0 0 0 1 3 1.0 0 0 0", "Element 2 refers to node 9"},
        {"node 0 in corner 2", "  2 2 0 3 0 0 0 0 0 1 3 1.0 0 0 0", "Element 2 refers to node 0"},
        {"a corner twice", "  2 2 2 3 0 0 0 0 0 1 3 1.0 0 0 0", "Element 2 has a side whose two ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the messages are cleared between cases. The model is not reset, since a successful
        // read replaces the tables of the case before.
        Sink().Clear();
        ASSERT_EQ(
            ReadBytes(Lines({" FILEINFO", " PELLORA 5.20", " MATERIAL 1", "  1 1 0 0 0 0.5 10.0 9.9",
                             " NODE 3", "  1 0.0 0.0 0 0 0 0 0 0 0", "  2 1.0 0.0 0 0 0 0 0 0 0",
                             "  3 0.0 1.0 0 0 0 0 0 0 0", " ELEMENT 2", "  1 1 2 3 0 0 0 0 0 1 3 1.0 0 0 0",
                             c.element, " qBOUNDARY 1", "  1 2 1 0 0.125 3 4 1 0 0 0 0"})),
            1);
        const std::vector<std::string> shown = Shown();
        // One faulty element gives one message, even though the read returns 1.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(c.message), std::string::npos) << shown[0];
        const DefineModelStore& m = Model();
        // Element 1 has the sides 1 to 2, 1 to 3 and 2 to 3. Element 2 adds none of its own, not
        // even in the case where some of its corners are valid.
        ASSERT_EQ(m.edges.Count(), 3u) << "the sides of element 1";
        EXPECT_EQ(m.edges[0].node1, 1);
        EXPECT_EQ(m.edges[0].node2, 2);
        // In the current format the row carries a flag after the modifier, the 1 that follows the
        // 4.
        EXPECT_EQ(m.edges[0].hasWaterFlux, 1);
        EXPECT_FLOAT_EQ(m.edges[0].waterFlux, 0.125f);
        EXPECT_EQ(m.edges[0].waterFunction, 3);
    }
}

// Reads the same ANALYSIS and CLIMATE twice, once plain and once with foreign sections before,
// between and after them. Comparing the bytes of both models shows that nothing of the foreign
// rows got into a table.
TEST_F(DataFileReaderTest, PassesOverUnknownSectionsAndStrayLines) {
    std::string plain = Lines({" FILEINFO", " PELLORA 5.20", " ANALYSIS", kAnalysisSteady,
                               " CLIMATE  1 Plain", "  +5.0e+01 1 1 1", "  0 0", "  1 1 90 1",
                               "  0 0 0 0 100 100 100", "    1 1 2 3 4 5 6 7 1111111"});
    NewModel(1, 0);
    ASSERT_EQ(ReadBytes(plain), 1);
    std::string expected = ModelBytes();

    NewModel(1, 0);
    // The stray line follows the single day that the climate header announces, so the section is
    // already complete and the line must not be taken for a second day.
    std::string noisy = Lines({" FILEINFO",
                               " PELLORA 5.20",
                               " THERMOSYPHON     2",
                               "     1     4  +1.0e+00",
                               "     2     5  +2.0e+00",
                               " ANALYSIS",
                               kAnalysisSteady,
                               " PIPESURFACE    1",
                               "     3  0.5  0.5",
                               " SOMETHING ELSE",
                               "   12 13 14",
                               " CLIMATE  1 Plain",
                               "  +5.0e+01 1 1 1",
                               "  0 0",
                               "  1 1 90 1",
                               "  0 0 0 0 100 100 100",
                               "    1 1 2 3 4 5 6 7 1111111",
                               "  999 a stray line",
                               " THERMOSYPHON 1",
                               "  1 2 3"});
    ASSERT_EQ(ReadBytes(noisy), 1);
    EXPECT_EQ(ModelBytes(), expected);
}

TEST_F(DataFileReaderTest, AcceptsTheUnitTextsInAnyCaseAndRefusesOthers) {
    // The texts differ in case on purpose. The last two cases must leave both unit variables at
    // the values set in the loop.
    struct Case {
        const char* unit;
        int result;
        int system;
        EngineeringUnit engineering;
    } cases[] = {
        {"J/s/m/C", 1, kUnitsJoulesMetresSeconds, EngineeringUnit::Metres},
        {"KJ/DAY/M/C", 1, kUnitsKilojoulesMetresDays, EngineeringUnit::Metres},
        {"btu/hr/ft/f", 1, kUnitsBtuFeetHours, EngineeringUnit::Feet},
        {"W/m/K", 0, -1, EngineeringUnit::Inches},
        {"", 0, -1, EngineeringUnit::Inches},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        NewModel(1, 0);
        Sink().Clear();
        // Neither -1 nor inches is the result of a valid text here, so a variable that the reader
        // failed to set shows up in the good cases, and one that it touched shows up in the bad
        // ones.
        unitSystem_ = -1;
        unit_ = EngineeringUnit::Inches;
        std::string analysis = std::string("  1 1 9.807 1 0 0.0 3.34e8 0 10 0 ") + c.unit;
        EXPECT_EQ(ReadBytes(Lines({" FILEINFO", " PELLORA 5.20", " ANALYSIS", analysis.c_str()})), c.result);
        EXPECT_EQ(unitSystem_, c.system);
        EXPECT_EQ(unit_, c.engineering);
        if (c.result == 0) {
            ASSERT_EQ(Shown().size(), 1u);
            // The fault is on the fourth line, after FILEINFO, the version and the ANALYSIS
            // keyword.
            EXPECT_NE(Shown()[0].find("Line 4: The unit text is none of"), std::string::npos) << Shown()[0];
        }
    }
}

TEST_F(DataFileReaderTest, ATimeCountOfZeroGivesTheDefaultTimeSettings) {
    // The rest of the line is filled with 5 and 9 so that a value taken from it would differ from
    // the defaults.
    ASSERT_EQ(ReadBytes(Lines(
                  {" FILEINFO", " PELLORA 5.20", " ANALYSIS", kAnalysisSteady,
                   " TIME           0  +5.0e+00  +9.0e+00  +9.0e+00  +9.0e+00     9     9     9 1  +9.0e+00 1"
                   "  +9.0e+00"})),
              1);
    // The expected values come from the function that sets up the defaults, so the test follows a
    // change of them without being edited.
    TimeSettings defaults{};
    InitTimeSettings(defaults);
    const TimeSettings& t = Model().time;
    EXPECT_EQ(t.steps.Count(), 0u);
    EXPECT_FLOAT_EQ(t.startTime, defaults.startTime);
    EXPECT_FLOAT_EQ(t.initialIncrement, defaults.initialIncrement);
    EXPECT_EQ(t.generateCount, defaults.generateCount);
    EXPECT_EQ(t.adaptive, 0);
    EXPECT_FLOAT_EQ(t.minIncrement, defaults.minIncrement);
}

// A steady-state analysis never steps adaptively, whatever the TIME line says.
TEST_F(DataFileReaderTest, ASteadyStateAnalysisGetsNoAdaptiveStepping) {
    // The line asks for adaptive stepping with the 1 before +2.5e+00. The first number of the
    // ANALYSIS line says steady state, and that overrules it.
    ASSERT_EQ(ReadBytes(Lines(
                  {" FILEINFO", " PELLORA 5.20", " ANALYSIS", kAnalysisSteady,
                   " TIME           1  +0.0e+00  +1.0e+00  +0.0e+00  +1.0e+00     1     1     1 1  +2.5e+00 2"
                   "  +1.0e-02",
                   "     1  +1.0e+00  +1.0e+00     1"})),
              1);
    EXPECT_EQ(Model().time.adaptive, 0);
    // Only the adaptive flag is overruled: the step itself is still read.
    EXPECT_EQ(Model().time.steps.Count(), 1u);
}

// A MATLCOLOR count above the material count: the colours of the materials that exist are read and
// the sections after it still are.
TEST_F(DataFileReaderTest, ReadsOnAfterMoreColoursThanMaterials) {
    // The third colour row has no material to go to. It has to be read all the same, or it would
    // stand in the way of SOLVEINFO and CLIMATE, whose values are checked at the end.
    ASSERT_EQ(ReadBytes(Lines({" FILEINFO",
                               " PELLORA 5.20",
                               " ANALYSIS",
                               kAnalysisTransient,
                               " MATERIAL 2",
                               "  1 0 0 0 0 1.0 0.0 0.0",
                               "  2 0 0 0 0 1.0 0.0 0.0",
                               " MATLCOLOR 3",
                               "  1 1 2 3",
                               "  2 4 5 6",
                               "  3 7 8 9",
                               " SOLVEINFO",
                               "  4",
                               "   ",
                               "   ",
                               "   -1",
                               " CLIMATE  1 After",
                               "  +5.0e+01 1 1 1",
                               "  0 0",
                               "  1 1 90 0",
                               "  0 0 0 0 100 100 100"})),
              1);
    const DefineModelStore& m = Model();
    ASSERT_EQ(m.materials.Count(), 2u);
    // The row 1 2 3 becomes 0x02030201, with red in the lowest byte and the palette mark in the
    // top one.
    EXPECT_EQ(m.materials[0].colour, 0x02030201u);
    EXPECT_EQ(m.materials[1].colour, 0x02060504u);
    EXPECT_EQ(m.analysis.startStep, 4);
    EXPECT_STREQ(m.climate.description, "After");
}

TEST_F(DataFileReaderTest, AnEmptyFileOrAFileOfOnlyFileInfoGivesTheNewModel) {
    std::string fresh = ModelBytes();
    // An empty file is accepted, unlike a text that holds lines but no known section. The version
    // then comes out as 5.1, as there is nothing to read it from.
    ASSERT_EQ(ReadBytes(""), 1);
    EXPECT_FLOAT_EQ(LastReadFileVersion(), 5.1f);
    // Comparing the bytes shows that the read gives the defaults of a new model and not merely
    // empty tables.
    EXPECT_EQ(ModelBytes(), fresh);
    ASSERT_EQ(ReadBytes(Lines({" FILEINFO", " PELLORA 5.20"})), 1);
    EXPECT_FLOAT_EQ(LastReadFileVersion(), 5.20f);
    EXPECT_EQ(ModelBytes(), fresh);
    EXPECT_TRUE(Shown().empty());
}

// Only three conductivity estimation methods exist: another code is dropped with its saturated value.
TEST_F(DataFileReaderTest, AConductivityMethodAbove2OrBelow0BecomesTheFirst) {
    ASSERT_EQ(
        ReadBytes(Lines({" FILEINFO", " PELLORA 5.20", " KFUNCTION 3", "  1 1 0 1.5 20 -100 -1 1 1.0e-05 0 3",
                         " K", "  0 1", "  2 1 0 1.5 20 -100 -1 1 1.0e-05 0 -1", " K", "  0 1",
                         "  3 1 0 1.5 20 -100 -1 1 1.0e-05 0 2", " K", "  0 1"})),
        1);
    const FunctionTable& k = Model().Functions(FunctionKind::Conductivity);
    // The last number of a function's row is the method. Functions 1 and 2 have 3 and -1, which
    // lie just outside the range from 0 to 2; function 3 has 2, the highest one that is kept.
    EXPECT_EQ(k[0].estimation.kindIntB, 0);
    // Compared exactly, because the value is reset to 0 and not calculated. Function 3 keeps its
    // 1e-5, so the reset depends on the method.
    EXPECT_EQ(k[0].kindRealG, 0.0f);
    EXPECT_EQ(k[1].estimation.kindIntB, 0);
    EXPECT_EQ(k[1].kindRealG, 0.0f);
    EXPECT_EQ(k[2].estimation.kindIntB, 2);
    EXPECT_FLOAT_EQ(k[2].kindRealG, 1e-5f);
}

// A section that comes twice replaces the first; the first one's points and curves are released.
TEST_F(DataFileReaderTest, ASectionThatComesTwiceReplacesTheFirst) {
    // The row ends with the number of the curve model, 1, and its three parameters. Function 2
    // below ends with a model number of 0 and has no parameters.
    const char* s1 = "  1 1 0 1.5 0 0 0 0 0.4 1e-4 0 0 0 0 0 1.0 1 1.000000 2.000000 0.500000";
    ASSERT_EQ(ReadBytes(Lines({" FILEINFO", " PELLORA 5.20", " SFUNCTION 2", s1, " first", "  0 1",
                               "  2 2 0 1.5 0 0 0 0 0 0 0 0 0 0 0 1.0 0 ", " second", "  0 1", "  1 2",
                               " SFUNCTION 1", s1, " again", "  0 1"})),
              1);
    const FunctionTable& s = Model().Functions(FunctionKind::WaterContent);
    // The first section had two functions. A count of 1 shows that the table is replaced and not
    // written over, which would leave function 2 behind.
    ASSERT_EQ(s.Count(), 1u);
    EXPECT_STREQ(s[0].description, "again");
    // The curve of the second section must survive the release of the first one's.
    EXPECT_NE(s[0].curveModel, nullptr);
}

// Every kind of bad input: a failed read, one message naming the line and what is wrong with it, and
// the model exactly as it was before.
TEST_F(DataFileReaderTest, BadInputFailsWithTheLineAndLeavesTheModelAsItWas) {
    const std::string head = Lines({" FILEINFO", " PELLORA 5.20"});
    // A complete row of the current format, so that the cases that use it fail only at the line
    // after it or at the end of the text.
    const std::string node1 = "  1 0 0 0 0 0 00 0 00 0 0 0 0 00 00 0 00 00 00 0 0 100 0 0 0 0 0 0";
    struct Case {
        const char* name;
        std::string text;
        // The message shows the text of the line where reading stopped. Bytes that cannot be
        // printed appear as question marks, which is why the binary case expects PK and four of
        // them. That text is made with an explicit length, as it holds zero bytes that would end a
        // plain literal.
        std::string line;    // the line the message shows
        // A section cut off by the end of the text is reported at the last line there is. One cut
        // off by another section is reported at that section's line, which is then read as a row
        // and fails for its text.
        std::string reason;  // "Line N: ..."
    } cases[] = {
        {"truncated section", head + Lines({" NODE 3", node1.c_str()}), node1,
         "Line 4: The file ends before the section is complete."},
        {"count larger than the lines that follow", head + Lines({" NODE 3", node1.c_str(), " ELEMENT 0"}),
         " ELEMENT 0", "Line 5: A value is missing, or text stands where a number belongs."},
        {"number above the count", head + Lines({" NODE 1", "  2 0 0"}), "  2 0 0",
         "Line 4: A record number is greater than the count of its section."},
        {"negative number", head + Lines({" FLUX 2", "  -1 1"}), "  -1 1",
         "Line 4: A number is out of range."},
        {"function count above 255", head + Lines({" KFUNCTION 300"}), " KFUNCTION 300",
         "Line 3: A number is out of range."},
        {"function number above 255 in a node",
         head + Lines({" NODE 1", "  1 0 0 0 0 1 256 0 00 0 0 0 0 00 00 0 00 00 00 0 0 100 0 0 0 0 0 0"}),
         "  1 0 0 0 0 1 256 0 00 0 0 0 0 00 00 0 00 00 00 0 0 100 0 0 0 0 0 0",
         "Line 4: A number is out of range."},
        {"text where a number belongs", head + Lines({" NODE 1", "  1 abc 0"}), "  1 abc 0",
         "Line 4: A value is missing, or text stands where a number belongs."},
        // A scan would wrap the one to node 1 and carry the other into the drawing and the solver.
        {"node number beyond 32 bits", head + Lines({" NODE 1", "  4294967297 0 0"}), "  4294967297 0 0",
         "Line 4: A value is missing, or text stands where a number belongs."},
        {"coordinate that is no number", head + Lines({" NODE 1", "  1 nan 0"}), "  1 nan 0",
         "Line 4: A value is missing, or text stands where a number belongs."},
        {"version without a number", Lines({" FILEINFO", " PELLORA new"}), " PELLORA new",
         "Line 2: A value is missing, or text stands where a number belongs."},
        {"points beyond the file", head + Lines({" MFUNCTION 1", "  1 900 0 1.5 0", " M", "  0 1"}), "  0 1",
         "Line 6: The file ends before the section is complete."},
        {"climate day cut short",
         head + Lines({" CLIMATE  1 x", "  5.0e+01 1 1 1", "  0 0", "  1 1 90 2", "  0 0 0 0 100 100 100",
                       "    1 1 2 3 4 5 6 7 1111111", "    2 1 2"}),
         "    2 1 2", "Line 9: A value is missing, or text stands where a number belongs."},
        {"binary file", std::string("PK\x03\x04\x14\x00\x06\x00", 8) + "\x01\x02garbage\r\n", "PK????",
         "Line 1: This is not a text file."},
        {"text that is no data file", "Dear reader,\r\nthis is a letter.\r\n", "this is a letter.",
         "Line 2: The file holds no section of a model file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A model with something in every kind of table, so that half a read would show.
        NewModel(1, 0);
        ASSERT_EQ(ReadFixture("reader/fields-5.20.qnd"), 1);
        // Kept so that the end of the loop can show that a failed read does not replace the
        // version of the last good one.
        float version = LastReadFileVersion();
        // Sets the fixture's variable and the copy to -1 in one go. The read of the fixture file
        // has just given the variable a real unit system, so without this a failed read that set
        // the same system again would go unnoticed.
        int system = unitSystem_ = -1;
        // The messages are cleared after the good read, so the count of one below belongs to the
        // failed read alone.
        Sink().Clear();
        std::string before = ModelBytes();

        EXPECT_EQ(ReadBytes(c.text), 0);
        ASSERT_EQ(Shown().size(), 1u);
        const std::string text = Shown()[0];
        // Searching backwards from position 0 finds the text only at the very start, so this
        // checks how the message begins.
        EXPECT_EQ(text.rfind("Cannot read file.  Line:\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        // The bytes cover the whole model, so a table that was swapped in before the fault was
        // found would fail here, whichever section it belongs to.
        EXPECT_EQ(ModelBytes(), before);
        EXPECT_EQ(LastReadFileVersion(), version);
        EXPECT_EQ(unitSystem_, system);
    }
}

// Memory that runs out at any allocation of a read: the read fails and the model is as it was.
TEST_F(DataFileReaderTest, RunningOutOfMemoryAnywhereLeavesTheModelAsItWas) {
    // The first read runs with no failure injected and gives the bytes that the last read of the
    // loop has to reach.
    ASSERT_EQ(ReadFixture("reader/fields-5.20.qnd"), 1);
    std::string complete = ModelBytes();
    NewModel(1, 0);
    std::string before = ModelBytes();
    int result = 0;
    long successes = 0;
    // Each pass lets one more allocation succeed before the failure, so the failure moves through
    // the whole read until nothing is left to fail. The limit of 2000 ends the loop if the read
    // never succeeds.
    for (; successes < 2000 && result != 1; ++successes) {
        Sink().Clear();
        InjectAllocationFailure(successes);
        result = ReadFixture("reader/fields-5.20.qnd");
        // Lifted before the checks, so that taking the bytes of the model runs without an injected
        // failure.
        InjectAllocationFailure(-1);
        // Leaves before the counter goes up, so successes is the number with which the read got
        // through.
        if (result == 1) break;
        // Stops at the first difference, since later passes start from the same model and would
        // only repeat the failure. The number in the message says which allocation to look for.
        ASSERT_EQ(ModelBytes(), before) << "failing after " << successes << " allocations";
        ASSERT_FALSE(Shown().empty());
        // Looks at the last message only, so notes shown earlier in the same read do not disturb
        // the check.
        EXPECT_NE(Shown().back().find("Not enough memory available."), std::string::npos) << Shown().back();
    }
    EXPECT_EQ(result, 1);
    // Guards the test itself: if the injection did not reach the reader, the first pass would
    // succeed with 0 and the loop would have proved nothing.
    EXPECT_GT(successes, 10);
    EXPECT_EQ(ModelBytes(), complete);
}

// The initial-conditions reference is read into a pending one and becomes the model's only when the
// whole file has been read; the lines it took are counted in the message of a later failure.
TEST_F(DataFileReaderTest, TheInitialConditionsReferenceChangesOnlyWithASuccessfulRead) {
    // The two hooks stand in for the owner of the reference: one reads its lines into pending, the
    // other takes them over. Both capture the local vectors by reference, so they may only be
    // called while this test runs.
    std::vector<std::string> pending;
    std::vector<std::string> committed;
    ModelHooks().readInitialConditionsReference = [&](int file) {
        // Clearing first matters here because the test reads twice: without it the lines of the
        // failed read would still be there and the second read would commit six.
        pending.clear();
        for (int i = 0; i < 3; ++i) {
            std::string line;
            // The hook reads from the reader's own open file, so it must take just the lines of
            // the reference. One line too many would swallow the next section keyword.
            if (ReadLine(file, line) != 1) return false;
            pending.push_back(line);
        }
        return true;
    };
    ModelHooks().commitInitialConditionsReference = [&] { committed = pending; };
    std::string solveInfo = Lines({" FILEINFO", " PELLORA 5.20", " SOLVEINFO", "     2",
                                   "   C:\\runs\\first.qnd", "   first.qnd", "   5"});

    ASSERT_EQ(ReadBytes(solveInfo + Lines({" DENSITY", "abc"})), 0);
    // By now pending holds the three lines, as the fault comes after them. An empty committed list
    // shows that the second hook was not called.
    EXPECT_TRUE(committed.empty());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("Line 9: "), std::string::npos) << Shown()[0];

    ASSERT_EQ(ReadBytes(solveInfo), 1);
    // The leading blanks are still there: the lines reach the hook as they stand in the file.
    EXPECT_EQ(committed, (std::vector<std::string>{"   C:\\runs\\first.qnd", "   first.qnd", "   5"}));
    EXPECT_EQ(Model().analysis.startStep, 2);
}

}  // namespace
