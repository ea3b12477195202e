// The solver's reading of the mesh, boundary, water-table, climate and special-boundary sections.

#include <cmath>

#include "solver/SolverMessages.h"
#include "solver/StoreTestSupport.h"

using namespace pellora::test;

using MeshReaderTest = SolverStoreTest;

namespace {

// These four constants hold text copied from the fixtures, which tests pass to Variant as the text
// to find, paired with its replacement. They have to match the fixture character for character,
// padding included. In this line the first five numbers are node 4, x = 0, y = 10, z = 0 and the
// pressure head -2.5, followed by the hydraulic type 8.
const char kSteadyNode4[] =
    "     4  +0.0000e+00  +1.0000e+01  +0.0000e+00  -2.5000e+00 8 00 0 00 99  +0.0000e+00  +0.0000e+00 0 00 "
    "00 0 00 00 "
    "00 0  +0.0000e+00 100.000000 0  0  0 0.000000 0  +0.0000e+00";
// The second number is the analysis view, which the plan-view test changes to 3. The number after
// it, 9.807, serves there as the anchor for finding that field.
const char kSteadyAnalysis[] =
    "     1     1  +9.8070e+00     1     0  +0.0000e+00  +3.3400e+05 0 150 0 kJ/day/m/C     0";
// The unit text decides whether the climate data is taken as metric or imperial. The number after
// it picks the gas: with 1 the climate nodes get oxygen, with 2 they get the zero of radon.
const char kTransientUnits[] = "J/s/m/C     1";
// Fields in order: element number 2, eight node slots (6, 5, 2, 3 and four zeros), material 1, 9
// integration points, thickness 1. The refusal cases below each alter one of these fields.
const char kElement2[] =
    "     2     6     5     2     3     0     0     0     0     1     9  +1.0000e+00   0   0 0";

}  // namespace

TEST_F(MeshReaderTest, SteadyNodesGiveTheirBoundaries) {
    // A failed load ends the test here, because the checks below index tables that a refused file
    // leaves empty. Node numbers in the file start at 1 and table indexes at 0, so nodes[3] is
    // node 4.
    ASSERT_EQ(LoadFixture("steady_two_quads.qnd"), 1);
    const SolverModelStore& s = Store();
    ASSERT_EQ(s.nodes.Count(), 6u);
    // A head boundary keeps its value; without function the value is also the stored one.
    EXPECT_EQ(s.nodes[0].hydraulicType, 1);
    EXPECT_EQ(s.nodes[0].hydraulicValue, 5.0);
    EXPECT_EQ(s.nodes[0].storedHydraulicValue, 5.0);
    // A pressure head of -2.5 at y = 10 is the head 7.5.
    EXPECT_EQ(s.nodes[3].hydraulicType, kHeadHydraulicType);
    // The reader adds the elevation to the pressure head: 10 + (-2.5) = 7.5. The sum is expected
    // in both value fields, so neither may keep the raw -2.5.
    EXPECT_EQ(s.nodes[3].hydraulicValue, 7.5);
    EXPECT_EQ(s.nodes[3].storedHydraulicValue, 7.5);
    EXPECT_EQ(s.nodes[4].hydraulicType, 2);
    EXPECT_EQ(s.nodes[4].hydraulicValue, 1e-3);
    EXPECT_EQ(s.nodes[5].hydraulicType, 0);
    EXPECT_EQ(s.nodes[5].storedHydraulicValue, 0.0);
    // Cover-layer codes 3, 1, 2, 99: three layers.
    EXPECT_EQ(s.coverLayerCount, 3);
    // A temperature boundary; the node starts at its initial temperature, the others at the
    // phase-change temperature.
    EXPECT_EQ(s.nodes[2].thermalType, 1);
    // The boundary value 4 and the initial temperature 5 differ on purpose of the check: if the
    // reader started the node from its boundary value, the two heat-state checks below would fail.
    EXPECT_EQ(s.nodes[2].storedThermalValue, 4.0);
    EXPECT_EQ(s.heatStates[2].temperature, 5.0);
    EXPECT_EQ(s.heatStates[2].previousStepTemperature, 5.0);
    EXPECT_EQ(s.heatStates[0].temperature, 0.0);
    EXPECT_EQ(s.nodes[4].laiScale, 100.0);
    // The node states of the run, one per node.
    EXPECT_EQ(s.waterStates.Count(), 6u);
    EXPECT_EQ(s.waterStatesBackup.Count(), 6u);
    EXPECT_EQ(s.climateNodes.Count(), 0u);  // the climate section without climate nodes is passed over
}

TEST_F(MeshReaderTest, PressureHeadInPlanViewIsTakenFromZ) {
    std::string node4 = kSteadyNode4;
    // The line holds several zeros written alike, so the search includes the start of the pressure
    // head to land on z. Just the 11 characters of the z number are replaced, which keeps the
    // length and spacing of the line.
    node4.replace(node4.find("+0.0000e+00  -2.5"), 11, "+3.0000e+00");
    std::string analysis = kSteadyAnalysis;
    // Here too the search runs on into the next number, since the element of the line before it
    // also reads 1. Six characters go out and six come in, so the columns stay where they were.
    analysis.replace(analysis.find("     1  +9.8"), 6, "     3");
    ASSERT_EQ(Load(Variant("steady_two_quads.qnd", {{kSteadyAnalysis, analysis}, {kSteadyNode4, node4}})), 1);
    EXPECT_EQ(Store().analysis.analysisView, kPlanAnalysisView);
    // In plan view the elevation comes from z: 3 + (-2.5) = 0.5. Had y = 10 been used, as in the
    // other view, the result would be 7.5.
    EXPECT_EQ(Store().nodes[3].hydraulicValue, 0.5);
}

TEST_F(MeshReaderTest, ClimateNodesAndGasOfATransientCover) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    const SolverModelStore& s = Store();
    // Node 1: a head following boundary function 120 with modifier 101; no stored value.
    EXPECT_EQ(s.nodes[0].hydraulicFunction, 120);
    EXPECT_EQ(s.nodes[0].hydraulicModifier, 101);
    EXPECT_EQ(s.nodes[0].storedHydraulicValue, 0.0);
    // Node 2: a gas concentration boundary of 12.
    EXPECT_EQ(s.nodes[1].gasType, 1);
    EXPECT_EQ(s.nodes[1].storedGasValue, 12.0);
    // Node 3: a given initial concentration; node 6 has none, whatever its last field says.
    EXPECT_EQ(s.gasStates[2].concentration, 12.0);
    EXPECT_EQ(s.gasStates[2].previousStepConcentration, 12.0);
    EXPECT_EQ(s.gasStates[5].concentration, 0.0);
    // The top nodes are climate nodes: thermal type 4, reviewed, the atmosphere's oxygen as their gas.
    for (std::size_t i : {3u, 4u, 5u}) {
        // The trace prints the node number, one more than the index, so a failure inside the loop
        // names the node as the file does.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(s.nodes[i].thermalType, kClimateNodeThermalType);
        EXPECT_EQ(s.nodes[i].reviewFlag, 1);
        EXPECT_EQ(s.nodes[i].gasType, kConcentrationGasType);
        EXPECT_EQ(s.nodes[i].gasValue, 280.0);
        EXPECT_EQ(s.nodes[i].storedGasValue, 280.0);
    }
    // Node 4 came as thermal type 0: its thermal value, function and modifier are cleared.
    EXPECT_EQ(s.nodes[3].thermalValue, 0.0);
    EXPECT_EQ(s.nodes[3].thermalFunction, 0);
    EXPECT_EQ(s.nodes[3].thermalModifier, 0);
    EXPECT_EQ(s.nodes[4].laiFunction, 255);
    EXPECT_EQ(s.nodes[4].rootDepthFunction, 1);
    EXPECT_EQ(s.nodes[4].pmlFunction, 1);
    EXPECT_EQ(s.nodes[4].laiScale, 80.0);

    // The count and the table are separate members and have to agree. Both are asserted before the
    // records are indexed.
    ASSERT_EQ(s.climateNodeCount, 3);
    ASSERT_EQ(s.climateNodes.Count(), 3u);
    EXPECT_EQ(s.climateNodesBackup.Count(), 3u);
    // Climate records refer to nodes by their number in the file, not by table index: record 0
    // names node 4, which is nodes[3].
    EXPECT_EQ(s.climateNodes[0].node, 4);
    EXPECT_EQ(s.climateNodes[2].node, 6);
    // 10 above node 2 (y 0), the last node of cover code 1 before them.
    EXPECT_EQ(s.climateNodes[1].surface[kClimateReferenceElevation], 10.0);
}

TEST_F(MeshReaderTest, ClimateNodeGasIsOxygenInFeetAndZeroForRadon) {
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{kTransientUnits, "Btu/hr/ft/F     1"}})), 1);
    // The imperial value equals 280 x 6.24e-5, the metric oxygen value times a rounded factor. The
    // comparison is exact, so a factor with more digits would fail here.
    EXPECT_EQ(Store().nodes[3].gasValue, 0.017472);
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{kTransientUnits, "J/s/m/C     2"}})), 1);
    EXPECT_EQ(Store().nodes[3].gasValue, 0.0);
    // For radon the climate node still carries a concentration boundary, now fixed at 0. That
    // differs from gas type 0, which stands for no gas boundary.
    EXPECT_EQ(Store().nodes[3].gasType, kConcentrationGasType);
}

TEST_F(MeshReaderTest, OlderNodeLinesWithoutGasFieldsGiveNoGas) {
    // This is node 6 up to the point where its gas fields begin. Kept apart, it can be joined to
    // different gas fields or end the line by itself.
    std::string node6 =
        "     6  +2.0000e+00  +1.0000e+01  +0.0000e+00  +0.0000e+00 0 00 0 00 0  +0.0000e+00  +0.0000e+00 0 "
        "00 00 0 00 00 "
        "00 0  +0.0000e+00 100.000000 ";
    // Despite its name, this string is the full line with its gas fields, and serves as the text
    // to find. The line without gas fields is node6 alone, which replaces it in the first load.
    std::string older = node6 + "0  0  0 0.000000 0  +0.0000e+00";
    // The gas fields are type 2, function 0, modifier 3, value 1.5, a flag of 1 for a given
    // initial concentration, and that concentration, 4. The last load differs from this one just
    // in the modifier, 0 instead of 3, which ties the refusal to that field.
    std::string gassy = node6 + "2  0  3 1.500000 1  +4.0000e+00";
    ASSERT_EQ(Load(Variant("steady_two_quads.qnd", {{older, node6 + "\r\n"}})), 1);
    EXPECT_EQ(Store().nodes[5].gasType, 0);
    EXPECT_EQ(Store().gasStates[5].concentration, 0.0);
    // With its gas fields: a modifier the model does not have is refused; without it, a flux
    // boundary of 1.5 and an initial concentration of 4.
    EXPECT_EQ(Load(Variant("steady_two_quads.qnd", {{older, gassy}})), 0);
    ASSERT_EQ(Load(Variant("steady_two_quads.qnd", {{older, node6 + "2  0  0 1.500000 1  +4.0000e+00"}})), 1);
    EXPECT_EQ(Store().nodes[5].gasType, 2);
    EXPECT_EQ(Store().nodes[5].storedGasValue, 1.5);
    EXPECT_EQ(Store().gasStates[5].concentration, 4.0);
}

TEST_F(MeshReaderTest, ElementsPoleFluxDensityWaterTableAndEdges) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    const SolverModelStore& s = Store();
    ASSERT_EQ(s.elements.Count(), 2u);
    const SolverElement& e = s.elements[1];
    // Corners keep the order of the file, here from 6 to 3. Node slots that a quadrilateral does
    // not use stay 0, as slot 7 shows.
    EXPECT_EQ(e.nodes[0], 6);
    EXPECT_EQ(e.nodes[3], 3);
    EXPECT_EQ(e.nodes[7], 0);
    EXPECT_EQ(e.material, 1);
    EXPECT_EQ(e.pointCount, 4);
    EXPECT_EQ(e.thickness, 1.0);
    EXPECT_EQ(e.planValue, 2);
    EXPECT_EQ(e.coverLayer, 1);

    EXPECT_EQ(s.poleX, 5.0);
    EXPECT_EQ(s.poleY, -20.0);

    ASSERT_EQ(s.fluxSections.Count(), 1u);
    ASSERT_EQ(s.fluxSections[0].segmentCount, 2);
    EXPECT_EQ(s.fluxSections[0].segments[1].y1, 5.0);
    EXPECT_EQ(s.fluxSections[0].segments[1].y2, -0.5);
    ASSERT_EQ(s.fluxResults.Count(), 1u);
    // Reading a flux section also prepares its result record, including the storage for the
    // crossings, so that the pointer is already set after the load.
    EXPECT_NE(s.fluxResults[0].crossings, nullptr);

    EXPECT_EQ(s.density[0], 1.0);  // a first value of 0 means 1
    EXPECT_EQ(s.density[1], 1.2);

    // Segments (20,4)-(10,6) and (10,6)-(0,5), sorted by x; the maximum suction head stored negative.
    ASSERT_EQ(s.waterTablePointCount, 3);
    EXPECT_EQ(s.waterTableMaximumSuctionHead, -3.0);
    // The two segments have four end points, but (10,6) is shared and must appear once, which
    // leaves three. The file runs from x = 20 down to 0, so the expected order also proves the
    // sorting.
    const double expected[3][2] = {{0.0, 5.0}, {10.0, 6.0}, {20.0, 4.0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.waterTable[i].x, expected[i][0]);
        EXPECT_EQ(s.waterTable[i].y, expected[i][1]);
    }

    // Row 1 has both flags, row 2 neither, row 3 the hydraulic flag with element 2 = 0.
    ASSERT_EQ(s.waterEdges.Count(), 2u);
    ASSERT_EQ(s.gasEdges.Count(), 1u);
    EXPECT_EQ(s.spareEdges.Count(), 0u);
    // Rows are sorted into tables by their flags: row 1 goes into both the water and the gas
    // table, row 2 into neither, row 3 into the water table alone. An index is therefore not a row
    // number, and waterEdges[1] is row 3.
    const SolverEdgeFlux& w = s.waterEdges[0];
    EXPECT_EQ(w.node1, 4);
    EXPECT_EQ(w.node2, 5);
    EXPECT_EQ(w.element1, 1);
    EXPECT_EQ(w.element2, 0);
    EXPECT_EQ(w.function, 120);
    EXPECT_EQ(w.modifier, 101);
    EXPECT_EQ(w.unitFlux, 1e-8);
    EXPECT_EQ(s.waterEdges[1].node1, 3);
    EXPECT_EQ(s.waterEdges[1].unitFlux, -1e-9);
    // One row carries a separate flux for each table: row 1 gives 1e-8 for water and 2.5 for gas,
    // while both records take the same function 120.
    EXPECT_EQ(s.gasEdges[0].unitFlux, 2.5);
    EXPECT_EQ(s.gasEdges[0].function, 120);

    EXPECT_EQ(s.solveInfo.startStep, 1);
    EXPECT_EQ(s.solveInfo.namesEarlierRun, 0);
    EXPECT_TRUE(s.solveInfo.initialHeadFile.empty());
    EXPECT_EQ(s.solveInfo.initialConditionChoice, 0);
}

TEST_F(MeshReaderTest, ClimateDaysWithModifiersAndEndCopies) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    const SolverModelStore& s = Store();
    const SolverClimateSettings& c = s.climate;
    EXPECT_EQ(c.latitude, 52.0);
    EXPECT_EQ(c.energySource, 2);
    EXPECT_EQ(c.distributionPattern, 1);
    // The rainfall period is the last number of the line "+5.2000e+01 2 1 2", after latitude,
    // energy source and distribution pattern. The store keeps the start and duration derived from
    // it.
    EXPECT_EQ(c.rainfallStartHour, 0.0);  // period 2: the first eight hours
    EXPECT_EQ(c.rainfallDuration, 8.0);
    EXPECT_EQ(c.maximumSnowTemperature, 1.0);
    EXPECT_EQ(c.minimumRainTemperature, 3.0);
    EXPECT_EQ(c.startMonth, 4);
    EXPECT_EQ(c.startDay, 15);
    EXPECT_EQ(c.startYear, 26);
    EXPECT_EQ(c.dayCount, 3);
    EXPECT_EQ(c.bareGroundAlbedo, 0.23);
    EXPECT_EQ(c.snowConstant, 0.02);

    // Three days give five records: days 1 to 3 sit at indexes 1 to 3, with an extra record before
    // and after them. Day numbers can thus be used directly as indexes.
    ASSERT_EQ(s.climateDays.Count(), 5u);
    // Day 1: 20/10 deg C with offsets +1/-1, wind at 100 %, rain at 50 %, net radiation at 200 %.
    const SolverClimateDay& d1 = s.climateDays[1];
    // Temperature modifiers are added and the others multiply as percentages: 20 + 1 = 21 and 10 -
    // 1 = 9, while a rain of 4 at 50 % gives 2 and a net radiation of 10 at 200 % gives 20.
    EXPECT_EQ(d1.maximumTemperature, 21.0);
    EXPECT_EQ(d1.minimumTemperature, 9.0);
    EXPECT_EQ(d1.maximumHumidity, 90.0);
    EXPECT_EQ(d1.windSpeed, 2.0);
    EXPECT_EQ(d1.precipitation, 2.0);
    EXPECT_EQ(d1.energyValue, 20.0);
    // With energy source 2 the modified net radiation also appears as the long-wave value, and the
    // clear-sky value is zero.
    EXPECT_EQ(d1.longWaveRadiation, 20.0);
    EXPECT_EQ(d1.clearSkyRadiation, 0.0);
    // Record 0 is day 1 with its minimum raised to its maximum; the last record repeats day 3.
    EXPECT_EQ(s.climateDays[0].maximumTemperature, 21.0);
    EXPECT_EQ(s.climateDays[0].minimumTemperature, 21.0);
    EXPECT_EQ(s.climateDays[0].precipitation, 2.0);
    EXPECT_EQ(s.climateDays[4].maximumTemperature, s.climateDays[3].maximumTemperature);
    EXPECT_EQ(s.climateDays[4].precipitation, 5.0);
}

TEST_F(MeshReaderTest, ImperialClimateIsConvertedToMetricUnits) {
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{kTransientUnits, "Btu/hr/ft/F     1"}})), 1);
    const SolverModelStore& s = Store();
    // These two limits use the factor 0.5555, the day temperatures below 0.55555. EXPECT_DOUBLE_EQ
    // allows a difference of a few last bits, so exchanging the factors would fail.
    EXPECT_DOUBLE_EQ(s.climate.maximumSnowTemperature, (1.0 - 32.0) * 0.5555);
    EXPECT_DOUBLE_EQ(s.climate.minimumRainTemperature, (3.0 - 32.0) * 0.5555);
    const SolverClimateDay& d1 = s.climateDays[1];
    // The offset is applied before the conversion: 20 + 1 = 21 degrees F, then (21 - 32) x 0.55555
    // = -6.11. Converting first and adding 1 afterwards would give about -5.67.
    EXPECT_DOUBLE_EQ(d1.maximumTemperature, (21.0 - 32.0) * 0.55555);
    EXPECT_DOUBLE_EQ(d1.windSpeed, 2.0 * 0.3048);
    EXPECT_DOUBLE_EQ(d1.precipitation, 2.0 * 25.4);
    EXPECT_DOUBLE_EQ(d1.energyValue, 20.0 * 0.011356538527056953);
    // Potential evaporation is a depth, converted like the rain.
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{kTransientUnits, "Btu/hr/ft/F     1"},
                                                     {"  +5.2000e+01 2 1 2", "  +5.2000e+01 3 1 2"}})),
              1);
    // Energy source 3 turns the same field into potential evaporation, so its conversion has to
    // follow the source: 20 inches become 508 mm instead of taking the radiation factor.
    EXPECT_DOUBLE_EQ(Store().climateDays[1].energyValue, 20.0 * 25.4);
}

TEST_F(MeshReaderTest, ThermosyphonAndPipeRecords) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    const SolverModelStore& s = Store();
    ASSERT_EQ(s.thermosyphons.Count(), 2u);
    const ThermosyphonRecord& t = s.thermosyphons[0];
    EXPECT_EQ(t.number, 1);
    EXPECT_EQ(t.divisor, 2.0);
    EXPECT_EQ(t.activationTemperature, -2.0);
    EXPECT_EQ(t.deadBand, 0.5);
    EXPECT_EQ(t.conductance, 10.0);
    EXPECT_EQ(t.exchangeArea, 0.25);
    EXPECT_EQ(t.conductanceMode, 1);
    // The mode is the last of seven values on a thermosyphon line. Here it is a written 0, not a
    // default: a line that leaves it out is refused, as a case further down shows.
    EXPECT_EQ(s.thermosyphons[1].conductanceMode, 0);
    ASSERT_EQ(s.pipeSurfaces.Count(), 1u);
    const PipeSurfaceRecord& p = s.pipeSurfaces[0];
    EXPECT_EQ(p.diameter, 0.3);
    EXPECT_EQ(p.heatTransferCoefficient, 12.0);
    EXPECT_EQ(p.airTemperature, -5.0);
    EXPECT_EQ(p.spare, 7);
}

TEST_F(MeshReaderTest, GrainSizeSectionIsPassedOverWholeAndAWaterTableCountOfZeroReadsNothing) {
    // The grain-size description "NODE of a grain-size curve" is never taken for the node section.
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    EXPECT_EQ(Store().nodes.Count(), 6u);
    ASSERT_EQ(LoadFixture("steady_two_quads.qnd"), 1);
    // This second load replaces the first one's data: the transient file left three water-table
    // points, and the count must go back to 0.
    EXPECT_EQ(Store().waterTablePointCount, 0);
}

// The model program saves a water table keyed in as one point as a line without segments.
TEST_F(MeshReaderTest, AWaterTableLineWithoutSegmentsIsReadAsNoWaterTable) {
    // The text spans the count line and both segment lines with their line ends. All three have to
    // go together, since segment lines left behind would be read as part of the next section.
    const std::string segments =
        "     1     2  +3.0000e+00\r\n     1  +2.0000e+01  +4.0000e+00  +1.0000e+01  +6.0000e+00\r\n"
        "     1  +1.0000e+01  +6.0000e+00  +0.0000e+00  +5.0000e+00\r\n";
    // Clearing the sink first means that the check for no messages concerns this load alone.
    sink->Clear();
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{segments, "     1     0  +1.0000e+00\r\n"}})), 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Store().waterTablePointCount, 0);
    // The replaced line still gives a maximum suction head of 1, but without segments it is not
    // stored.
    EXPECT_EQ(Store().waterTableMaximumSuctionHead, 0.0);
    EXPECT_EQ(Store().waterEdges.Count(), 2u) << "the section after it is read";
}

TEST_F(MeshReaderTest, RefusedMeshesNameTheirReasonAndLeaveAnEmptyStore) {
    struct Case {
        const char* what;
        std::string path;
        int message;
        std::string line;  // shown with "Cannot read Data file" when not empty
    };
    // Pairs the fixture's element 2 with the line to put in its place, so each element case spells
    // out just the altered line.
    auto element2 = [](const std::string& text) { return std::make_pair(std::string(kElement2), text); };
    // Each Variant case changes one piece of text in a fixture that loads as it stands, which ties
    // the refusal to that change. The whole table is built before the first load, so the variant
    // files must exist side by side under different paths. An element with 0 in its fourth corner
    // is a triangle, while a 0 in an earlier corner is refused. The shortened climate day loses
    // two numbers from its middle, hence the expected line that still ends in 1111111.
    const Case cases[] = {
        {"node numbers out of sequence", SolverFixture("bad_node_sequence.qnd"), kNodesOutOfSequenceMessage,
         ""},
        {"every element null", SolverFixture("bad_all_null.qnd"), kAllElementsNullMessage, ""},
        {"element line cut short", SolverFixture("bad_short_line.qnd"), kCannotReadDataFileMessage,
         "     2     6     5     2"},
        {"element numbers out of sequence",
         Variant("steady_two_quads.qnd", {element2("     3     6     5     2     3     0     0     0     0   "
                                                   "  1     9  +1.0000e+00   0   0 0")}),
         kElementsOutOfSequenceMessage, ""},
        {"element of material 0",
         Variant("steady_two_quads.qnd", {element2("     2     6     5     2     3     0     0     0     0   "
                                                   "  0     9  +1.0000e+00   0   0 0")}),
         kCannotReadDataFileMessage, ""},
        {"element of a material not in the model",
         Variant("steady_two_quads.qnd", {element2("     2     6     5     2     3     0     0     0     0   "
                                                   "  3     9  +1.0000e+00   0   0 0")}),
         kCannotReadDataFileMessage, ""},
        {"element on a node not in the model",
         Variant("steady_two_quads.qnd", {element2("     2     6     5     2     7     0     0     0     0   "
                                                   "  1     9  +1.0000e+00   0   0 0")}),
         kCannotReadDataFileMessage, ""},
        {"quadrilateral with 3 points",
         Variant("steady_two_quads.qnd", {element2("     2     6     5     2     3     0     0     0     0   "
                                                   "  1     3  +1.0000e+00   0   0 0")}),
         kCannotReadDataFileMessage, ""},
        {"triangle with 4 points",
         Variant("steady_two_quads.qnd", {element2("     2     6     5     2     0     0     0     0     0   "
                                                   "  1     4  +1.0000e+00   0   0 0")}),
         kCannotReadDataFileMessage, ""},
        {"quadrilateral without its second corner",
         Variant("steady_two_quads.qnd", {element2("     2     6     0     2     3     0     0     0     0   "
                                                   "  1     9  +1.0000e+00   0   0 0")}),
         kCannotReadDataFileMessage,
         "     2     6     0     2     3     0     0     0     0     1     9  +1.0000e+00   0   0 0"},
        {"quadrilateral without its third corner",
         Variant("steady_two_quads.qnd", {element2("     2     6     5     0     3     0     0     0     0   "
                                                   "  1     9  +1.0000e+00   0   0 0")}),
         kCannotReadDataFileMessage, ""},
        {"triangle without its first corner",
         Variant("steady_two_quads.qnd", {element2("     2     0     5     2     0     0     0     0     0   "
                                                   "  1     3  +1.0000e+00   0   0 0")}),
         kCannotReadDataFileMessage, ""},
        {"edge on a node not in the model",
         Variant("steady_two_quads.qnd",
                 {{"     3     6     2     0  -1.0000e-03", "     3     9     2     0  -1.0000e-03"}}),
         kCannotReadDataFileMessage, ""},
        {"edge on an element not in the model",
         Variant("steady_two_quads.qnd",
                 {{"     3     6     2     0  -1.0000e-03", "     3     6     5     0  -1.0000e-03"}}),
         kCannotReadDataFileMessage, ""},
        {"edge with a function not in the model",
         Variant("steady_two_quads.qnd", {{"-1.0000e-03     0     0 1", "-1.0000e-03     4     0 1"}}),
         kCannotReadDataFileMessage, ""},
        {"node line of 20 values",
         Variant("steady_two_quads.qnd", {{kSteadyNode4, std::string(kSteadyNode4).substr(0, 110)}}),
         kCannotReadDataFileMessage, std::string(kSteadyNode4).substr(0, 110)},
        {"node with a boundary function not in the model",
         Variant("transient_climate.qnd", {{"+5.0000e+00 1 120 0 101", "+5.0000e+00 1 121 0 101"}}),
         kCannotReadDataFileMessage, ""},
        {"node with a boundary function the file does not list (an empty slot)",
         Variant("transient_climate.qnd", {{"+5.0000e+00 1 120 0 101", "+5.0000e+00 1 2 0 101"}}),
         kCannotReadDataFileMessage, ""},
        {"node with a modifier the file does not list (an empty slot)",
         Variant("transient_climate.qnd", {{"+5.0000e+00 1 120 0 101", "+5.0000e+00 1 120 0 100"}}),
         kCannotReadDataFileMessage, ""},
        {"node count the file cannot hold",
         Variant("steady_two_quads.qnd", {{" NODE           6", " NODE    99999999"}}),
         kCannotReadDataFileMessage, " NODE    99999999"},
        {"two water tables", Variant("transient_climate.qnd", {{" WATERTABLE     1", " WATERTABLE     2"}}),
         kSeveralWaterTablesMessage, ""},
        {"water table of -1 segments",
         Variant("transient_climate.qnd", {{"     1     2  +3.0000e+00", "     1    -1  +3.0000e+00"}}),
         kCannotReadDataFileMessage, "     1    -1  +3.0000e+00"},
        {"unreadable start step",
         Variant("steady_two_quads.qnd", {{" SOLVEINFO \r\n     0", " SOLVEINFO \r\n  abc"}}),
         kCannotReadDataFileMessage, "  abc"},
        {"climate without days", Variant("transient_climate.qnd", {{"  4 15 26     3", "  4 15 26     0"}}),
         kClimateWithoutDaysMessage, ""},
        {"climate day cut short",
         Variant("transient_climate.qnd",
                 {{"    2  +2.2000e+01  +1.2000e+01  +9.5000e+01", "    2  +2.2000e+01"}}),
         kCannotReadDataFileMessage,
         "    2  +2.2000e+01  +4.5000e+01  +3.0000e+00  +0.0000e+00  +1.2000e+01 1111111"},
        {"thermosyphon line of six values",
         Variant("transient_climate.qnd", {{" 2 1.000000 0.000000 0.100000 5.000000 0.000000 0",
                                            " 2 1.000000 0.000000 0.100000 5.000000 0.000000"}}),
         kCannotReadDataFileMessage, ""},
        {"flux segment cut short",
         Variant("transient_climate.qnd",
                 {{"     1  +5.0000e-01  +5.0000e+00  +5.0000e-01  -5.0000e-01", "     1  +5.0000e-01"}}),
         kCannotReadDataFileMessage, "     1  +5.0000e-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages of the previous case have to go first, or the count of exactly one below would
        // fail from the second case on.
        sink->Clear();
        EXPECT_EQ(Load(c.path), 0);
        std::vector<std::string> shown = Shown();
        // The assertion protects the access to shown[0]. When it fails it leaves the whole test,
        // so the remaining cases do not run.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(IsMessage(shown[0], c.message)) << shown[0];
        if (!c.line.empty()) {
            EXPECT_TRUE(IsLineMessage(shown[0], c.line)) << shown[0];
        }
        // Several cases fail late, after nodes and elements have been read. The store must still
        // end up empty, without the sections that were read before the refusal.
        ExpectEmptyStore();
    }
}

TEST_F(MeshReaderTest, RainfallPeriodGivesTheHoursOfRain) {
    struct Case {
        const char* period;
        double start, duration;
    };
    // Any period but the first three is the evening's eight hours.
    const Case cases[] = {{"1", 0.0, 24.0}, {"2", 0.0, 8.0},  {"3", 8.0, 8.0},
                          {"4", 16.0, 8.0}, {"0", 16.0, 8.0}, {"7", 16.0, 8.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        // The replacement changes the last number of the climate line and leaves latitude, source
        // and pattern alone. The fixture itself has period 2, so that row puts back the same text.
        ASSERT_EQ(Load(Variant("transient_climate.qnd",
                               {{"  +5.2000e+01 2 1 2", std::string("  +5.2000e+01 2 1 ") + c.period}})),
                  1);
        // In each row start plus duration stays within the day: period 3 runs from hour 8 to 16,
        // and period 7, like 4 and 0, from 16 to 24.
        EXPECT_EQ(Store().climate.rainfallStartHour, c.start);
        EXPECT_EQ(Store().climate.rainfallDuration, c.duration);
    }
}
