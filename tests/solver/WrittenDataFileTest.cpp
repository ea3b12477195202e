// The data files the definition program writes, read by the solver.

#include <cmath>

#include "solver/MaterialFunctions.h"
#include "solver/SolverMessages.h"
#include "solver/StoreTestSupport.h"

using namespace pellora::test;

namespace {

// Fixtures are only read through this path. A test that needs other content goes through Written,
// which edits a copy.
std::string WrittenFile(const std::string& name) {
    return std::string(PELLORA_FIXTURES) + "/datafile/" + name;
}

// The definition program numbers its nodes without gaps before it starts the solver; its mixed-mesh file
// keeps node slot 16 empty.
const char kNodeSeventeen[] = "    17  +3.0000e+00";
// Both constants are matched byte for byte, padding included. MixedTransientMeshLoadsWhole changes
// them together, so that the node count and the last node's number are both 16 and no slot is left
// empty.
const char kNodeCount17[] = " NODE          17";

}  // namespace

class WrittenDataFileTest : public SolverStoreTest {
protected:
    // Puts an edited copy of a fixture in the test's folder and returns its path. The changes
    // apply in list order, each to the first match in the text as edited so far. Listing one pair
    // three times therefore edits three successive matches, as long as the replacement does not
    // itself contain the text searched for.
    std::string Written(const std::string& name,
                        std::initializer_list<std::pair<std::string, std::string>> changes) {
        // The name depends on the fixture alone, so two calls for one fixture within a test use
        // the same path.
        std::string copy = "written-" + name;
        {
            // Binary mode keeps the file's line ends as they are; the replacement texts bring
            // their own \r\n.
            std::ifstream in(WrittenFile(name), std::ios::binary);
            std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
            for (const auto& [from, to] : changes) {
                std::size_t at = text.find(from);
                EXPECT_NE(at, std::string::npos) << from;
                // The EXPECT above records a failure but does not stop, and replace at npos would
                // throw.
                if (at != std::string::npos) text.replace(at, from.size(), to);
            }
            folder.Write(copy, text);
        }
        return folder.File(copy);
    }
};

// A refused load has three parts, all checked here: it returns 0, shows one message with the
// reason, and leaves the store empty.
TEST_F(WrittenDataFileTest, ModelsTheSolverCannotRunAreRefusedWithTheirReason) {
    struct Case {
        const char* file;
        int message;
    };
    const Case cases[] = {
        {"new-model.qnd", kAllElementsNullMessage},                 // no element at all
        {"function-numbers-100-255.qnd", kAllElementsNullMessage},  // its one material is null
        {"transient-mesh.qnd", kNodesOutOfSequenceMessage},         // node 16 missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Drops the previous file's message, so that the count below is of this load's alone.
        sink->Clear();
        EXPECT_EQ(Load(WrittenFile(c.file)), 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(IsMessage(Shown()[0], c.message)) << Shown()[0];
        ExpectEmptyStore();
    }
}

// The two changes close the gap at node 16, for which the test above sees the unedited file
// refused. The rest of the fixture is read as written.
TEST_F(WrittenDataFileTest, MixedTransientMeshLoadsWhole) {
    ASSERT_EQ(Load(Written("transient-mesh.qnd",
                           {{kNodeCount17, " NODE          16"}, {kNodeSeventeen, "    16  +3.0000e+00"}})),
              1);
    EXPECT_TRUE(Shown().empty());
    const SolverModelStore& s = Store();

    EXPECT_EQ(s.units.lengthUnit, kMetresLengthUnit);  // "J/s/m/C"
    EXPECT_EQ(s.units.timeUnit, kSecondsTimeUnit);
    EXPECT_EQ(s.analysis.analysisType, 2);
    EXPECT_EQ(s.analysis.includeGroundFreezing, 1);
    EXPECT_EQ(s.analysis.gaussRegionsPerIteration, 12);
    EXPECT_EQ(s.gas.oxygen, 1);
    EXPECT_EQ(s.convergence.maximumIterations, 25);
    EXPECT_EQ(s.convergence.iterativeSolver, 1);
    EXPECT_EQ(s.time.adaptive, 1);
    EXPECT_DOUBLE_EQ(s.time.maximumChange, 0.05);
    EXPECT_EQ(s.time.minimumIncrement, 60.0);
    ASSERT_EQ(s.timeSteps.Count(), 3u);
    EXPECT_EQ(s.timeSteps[0].save, 0);
    EXPECT_EQ(s.timeSteps[2].elapsedTime, 604800.0);

    ASSERT_EQ(s.materials.Count(), 2u);
    EXPECT_EQ(s.materials[1].conductivityFunction, 2);
    EXPECT_EQ(s.materials[1].thermalConductivityFunction, 0);
    // A decay constant is ln 2 divided by the half-life. Here 31536000 is 365 days of 86400
    // seconds, in step with the seconds time unit above, so 3.8 of them make 119836800 and the
    // constant is about 5.78e-9.
    EXPECT_DOUBLE_EQ(s.materials[1].gasDecayConstant, std::log(2.0) / (3.8 * 31536000.0));

    EXPECT_EQ(s.kFunctions[1].pointCount, 2);  // no saturated value, but points
    const SolverFunction& sand = s.sFunctions[0];
    EXPECT_EQ(sand.curveModel, 1);
    EXPECT_EQ(sand.fitWeight, 0.25);
    EXPECT_EQ(sand.fredlundXingA, 10.0);
    EXPECT_EQ(sand.fredlundXingN, 1.5);
    EXPECT_EQ(sand.fredlundXingM, 0.8);
    ASSERT_EQ(sand.pointCount, 5);
    // The expected value is a sum, 0.35 + 0.00002 = 0.35002, so it is compared to within rounding
    // rather than exactly.
    EXPECT_DOUBLE_EQ(sand.points[4].y, 0.35 + 2.0 * 1e-5);
    EXPECT_EQ(s.sFunctions[1].pointCount, 2);
    // A function sits at its number less one. The unused number 3 keeps its slot, so that function
    // 4 is still found at index 3.
    ASSERT_EQ(s.bFunctions.Count(), 4u);
    EXPECT_EQ(s.bFunctions[2].pointCount, 0);  // an empty slot
    EXPECT_EQ(s.bFunctions[3].boundaryType, 6);
    EXPECT_EQ(s.bFunctions[3].optionFlag, 1);
    EXPECT_EQ(s.bFunctions[3].period, 5.0);
    EXPECT_EQ(s.bFunctions[1].curveType, 1);
    EXPECT_EQ(s.rdFunctions[0].saturatedValue, 1.0);

    ASSERT_EQ(s.nodes.Count(), 16u);
    // The file numbers nodes from 1 and the table from 0, so index 2 is node 3.
    const SolverNode& drain = s.nodes[2];
    EXPECT_EQ(drain.hydraulicType, 2);
    EXPECT_EQ(drain.hydraulicFunction, 2);
    EXPECT_EQ(drain.reviewFlag, 1);
    EXPECT_EQ(drain.hydraulicModifier, 1);
    EXPECT_EQ(drain.storedHydraulicValue, 0.0);  // the function gives the value
    EXPECT_EQ(s.nodes[1].z, 0.25);
    EXPECT_EQ(s.heatStates[4].temperature, 5.5);
    EXPECT_EQ(s.nodes[9].thermalType, 1);
    EXPECT_EQ(s.nodes[9].storedThermalValue, -2.0);
    EXPECT_EQ(s.nodes[9].thermalModifier, 1);
    // Node 11 is the climate node.
    const SolverNode& surface = s.nodes[10];
    EXPECT_EQ(surface.thermalType, kClimateNodeThermalType);
    EXPECT_EQ(surface.reviewFlag, 1);
    EXPECT_EQ(surface.gasType, kConcentrationGasType);
    EXPECT_EQ(surface.gasValue, 280.0);
    EXPECT_EQ(surface.laiScale, 80.0);
    EXPECT_EQ(s.gasStates[5].concentration, 250.0);
    // A gas unit flux that follows function 4 keeps its type; its value comes from the function.
    EXPECT_EQ(s.nodes[11].gasType, 3);
    EXPECT_EQ(s.nodes[11].gasFunction, 4);
    EXPECT_EQ(s.nodes[11].storedGasValue, 0.0);
    EXPECT_EQ(s.coverLayerCount, 1);  // codes 1, 99 and -1

    ASSERT_EQ(s.elements.Count(), 4u);
    EXPECT_EQ(s.elements[1].nodes[7], 10);
    EXPECT_EQ(s.elements[1].pointCount, 9);
    EXPECT_EQ(s.elements[1].thickness, 0.5);
    EXPECT_EQ(s.elements[1].coverLayer, 3);
    EXPECT_EQ(s.elements[3].xInfinity, 1);
    EXPECT_EQ(s.elements[3].yInfinity, -1);
    EXPECT_EQ(s.poleX, 5.0);
    EXPECT_EQ(s.poleY, -3.0);
    EXPECT_EQ(s.density[1], 1.025);
    ASSERT_EQ(s.waterTablePointCount, 2);
    EXPECT_EQ(s.waterTableMaximumSuctionHead, -2.5);
    EXPECT_EQ(s.waterTable[1].x, 3.0);
    ASSERT_EQ(s.waterEdges.Count(), 1u);
    EXPECT_EQ(s.waterEdges[0].function, 2);
    ASSERT_EQ(s.gasEdges.Count(), 1u);  // the edge with only a gas condition
    EXPECT_EQ(s.gasEdges[0].function, 4);
    EXPECT_EQ(s.gasEdges[0].unitFlux, 0.5);
    EXPECT_EQ(s.solveInfo.startStep, 2);

    ASSERT_EQ(s.climateNodes.Count(), 1u);
    // This is the node's number in the file, not its index: the same node is nodes[10] above.
    EXPECT_EQ(s.climateNodes[0].node, 11);
    EXPECT_DOUBLE_EQ(s.climateNodes[0].surface[kClimateReferenceElevation], 0.5);  // above node 4
    EXPECT_EQ(s.climate.rainfallStartHour, 8.0);
    EXPECT_EQ(s.climate.dayCount, 3);
    // Unlike nodes, days are looked up by their own number: with a day count of 3, the last day is
    // at index 3.
    EXPECT_EQ(s.climateDays[1].maximumTemperature, 13.0);
    EXPECT_EQ(s.climateDays[1].minimumTemperature, 1.0);
    // A missing value is marked for the run's start to refuse, and held as 0 meanwhile.
    EXPECT_EQ(s.climateDays[2].windSpeed, 0.0);
    // One bit per field, at the position of its enum value. Equality with a single bit also shows
    // that no other field of this day is marked missing.
    EXPECT_EQ(s.climateDayMissing[2], 1u << static_cast<int>(ClimateDayField::WindSpeed));
    // 12.0 times 0.9, so 10.8 is held.
    EXPECT_DOUBLE_EQ(s.climateDays[3].precipitation, 12.0 * 0.9);

    // Material 2 is in use by element 2 and has no thermal functions: the run cannot start.
    sink->Clear();
    // Loading accepted this model; the missing function only comes out in this later step, which
    // returns 0.
    EXPECT_EQ(PrepareMaterialFunctions(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    // Compares the first line only. Without a line break, find gives npos and substr returns the
    // whole text.
    EXPECT_EQ(Shown()[0].substr(0, Shown()[0].find('\n')),
              "Material 2 has no Thermal Conductivity Function.");
}

// Numbers from 128 up would turn negative in a signed byte, and 255 would become -1. Nodes, edges
// and the function table are each checked with numbers from this range.
TEST_F(WrittenDataFileTest, FunctionNumbersFrom100To255AreReadWhole) {
    // Give the one material a conductivity function, and take the nodes off the climate, which has no days.
    const char node[] = " 1 200 150 1 120 140 130 0 ";
    // Only the fourth figure differs, 1 becoming 0. The pair is listed three times below because
    // each change edits one match, and an edited line no longer matches.
    const char nodeOff[] = " 1 200 150 0 120 140 130 0 ";
    std::string path = Written(
        "function-numbers-100-255.qnd",
        {{"     1     0     0     0     0  +1.0000e+00", "     1     1     0     0     0  +1.0000e+00"},
         {" KFUNCTION      0",
          " KFUNCTION      1\r\n     1     0  +0.0000e+00  +1.5000e+00     0  +0.0000e+00  "
          "+0.0000e+00     0   1.0000e-05     0     0\r\n K"},
         {node, nodeOff},
         {node, nodeOff},
         {node, nodeOff}});
    ASSERT_EQ(Load(path), 1);
    const SolverModelStore& s = Store();
    EXPECT_EQ(s.analysis.analysisView, 2);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const SolverNode& n = s.nodes[i];
        EXPECT_EQ(n.hydraulicFunction, 100);
        EXPECT_EQ(n.hydraulicModifier, 150);
        EXPECT_EQ(n.thermalFunction, 200);
        EXPECT_EQ(n.thermalModifier, 150);
        EXPECT_EQ(n.laiFunction, 120);
        EXPECT_EQ(n.rootDepthFunction, 140);
        EXPECT_EQ(n.pmlFunction, 130);
        EXPECT_EQ(n.gasType, 3);
        EXPECT_EQ(n.gasFunction, 255);
        EXPECT_EQ(n.gasModifier, 150);
    }
    ASSERT_EQ(s.waterEdges.Count(), 1u);
    EXPECT_EQ(s.waterEdges[0].function, 100);
    EXPECT_EQ(s.waterEdges[0].modifier, 150);
    ASSERT_EQ(s.gasEdges.Count(), 1u);
    EXPECT_EQ(s.gasEdges[0].function, 255);
    // The table reaches up to the highest number, so function 255 is at index 254.
    EXPECT_EQ(s.bFunctions.Count(), 255u);
    EXPECT_EQ(s.bFunctions[254].boundaryType, 12);

    // With their climate data set the nodes are climate nodes, and a climate without days cannot drive them.
    sink->Clear();
    // The same material and function edits, but the nodes keep their climate setting. The refusal
    // thus comes from the climate and not from the null material that stops the unedited file.
    EXPECT_EQ(
        Load(Written(
            "function-numbers-100-255.qnd",
            {{"     1     0     0     0     0  +1.0000e+00", "     1     1     0     0     0  +1.0000e+00"},
             {" KFUNCTION      0",
              " KFUNCTION      1\r\n     1     0  +0.0000e+00  +1.5000e+00     0  +0.0000e+00  "
              "+0.0000e+00     0   1.0000e-05     0     0\r\n K"}})),
        0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsMessage(Shown()[0], kClimateWithoutDaysMessage));
}
