/*
 * Follows the solver's model store through its life: empty at start-up, filled by reading a data
 * file, reset, freed and filled again. The tests share one store, reached through Store(), and
 * look at table counts, allocation and the messages shown. An empty table still holds one zeroed
 * record, while a freed table holds no storage until a reset allocates it again. The element mesh
 * reads from the same store, so it is available only while the tables exist.
 */
#include <cmath>

#include "numerics/elements/ElementMesh.h"
#include "solver/StoreTestSupport.h"

using namespace pellora::test;

namespace {

// Tells an empty table from a freed one: the count is 0, yet there is room for one record and
// every byte of that record is zero.
template <class T>
void ExpectEmptyTable(const RecordTable<T>& table, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(table.Count(), 0u);
    // Fatal, because the byte loop reads a whole record from Data() and needs storage for at least
    // one.
    ASSERT_EQ(table.Capacity(), 1u);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(table.Data());
    // Going byte by byte covers any record type without knowing its fields, padding included.
    // ASSERT ends the helper at the first non-zero byte instead of reporting each one.
    for (std::size_t i = 0; i < sizeof(T); ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

}  // namespace

using SolverModelStoreTest = SolverStoreTest;

TEST_F(SolverModelStoreTest, StartUpLeavesEveryTableWithOneZeroRecord) {
    const SolverModelStore& s = Store();
    ExpectEmptyTable(s.materials, "materials");
    ExpectEmptyTable(s.kFunctions, "K");
    ExpectEmptyTable(s.sFunctions, "S");
    ExpectEmptyTable(s.tkFunctions, "TK");
    ExpectEmptyTable(s.tsFunctions, "TS");
    ExpectEmptyTable(s.laiFunctions, "LAI");
    ExpectEmptyTable(s.rdFunctions, "RD");
    ExpectEmptyTable(s.pmlFunctions, "PML");
    ExpectEmptyTable(s.mFunctions, "M");
    ExpectEmptyTable(s.bFunctions, "B");
    ExpectEmptyTable(s.fluxSections, "flux sections");
    ExpectEmptyTable(s.fluxResults, "flux results");
    ExpectEmptyTable(s.timeSteps, "time steps");
    ExpectEmptyTable(s.nodes, "nodes");
    ExpectEmptyTable(s.elements, "elements");
    ExpectEmptyTable(s.waterEdges, "water edges");
    ExpectEmptyTable(s.gasEdges, "gas edges");
    ExpectEmptyTable(s.spareEdges, "spare edges");
    ExpectEmptyTable(s.waterStates, "water states");
    ExpectEmptyTable(s.waterStatesBackup, "water state backup");
    ExpectEmptyTable(s.heatStates, "heat states");
    ExpectEmptyTable(s.gasStates, "gas states");
    ExpectEmptyTable(s.climateNodes, "climate nodes");
    ExpectEmptyTable(s.climateNodesBackup, "climate node backup");
    ExpectEmptyTable(s.thermosyphons, "thermosyphons");
    ExpectEmptyTable(s.pipeSurfaces, "pipes");
    ExpectEmptyTable(s.waterStatus, "water status");
    ExpectEmptyTable(s.heatStatus, "heat status");
    ExpectEmptyTable(s.gasStatus, "gas status");
    ExpectEmptyTable(s.nodeEquations, "node equations");
    ExpectEmptyTable(s.waterTable, "water table");
    ExpectEmptyTable(s.graph.iterations, "graph iterations");
    ExpectEmptyTable(s.graph.conductivities, "graph conductivities");
    EXPECT_EQ(s.defaultFilePattern, "*.qnd");
    EXPECT_EQ(s.density[0], 1.0);
    EXPECT_EQ(s.density[1], 1.0);
    EXPECT_EQ(s.density[2], 0.0);
    EXPECT_EQ(s.fileLoaded, 0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SolverModelStoreTest, ResetSetsTheCurrentStepFromTheStartStep) {
    // The current step is the one before the start step, held at 0 from below: 5 gives 4, 1 gives
    // 0, and both 0 and -3 give 0 rather than a negative step.
    const std::pair<int, int> cases[] = {{1, 0}, {5, 4}, {0, 0}, {-3, 0}};
    for (auto [start, current] : cases) {
        Store().solveInfo.startStep = start;
        // Set afresh on each pass, so that the zeros checked after the reset are its own work and
        // not left from the pass before.
        Store().computing = 1;
        Store().waterBalance.values[3] = 2.0;
        ResetSolverModelStore(static_cast<StoreReset>(7));  // only the steps of every mode
        EXPECT_EQ(Store().currentStep, current) << "start step " << start;
        EXPECT_EQ(Store().computing, 0);
        EXPECT_EQ(Store().waterBalance.values[3], 0.0);
    }
}

TEST_F(SolverModelStoreTest, FreeingTwiceIsHarmlessAndResetMakesTheStoreUsableAgain) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    // Shows that the loaded functions hold point blocks of their own, even at index 119, so the
    // free has more to release than the tables themselves.
    ASSERT_NE(Store().bFunctions[119].points, nullptr);
    EXPECT_EQ(FreeSolverModelStore(), 1);
    EXPECT_FALSE(Store().nodes.IsAllocated());
    EXPECT_FALSE(Store().bFunctions.IsAllocated());
    EXPECT_FALSE(Store().climateDays.IsAllocated());
    // With no table left the second call still reports success and shows no message, so callers
    // need not track whether the store was freed.
    EXPECT_EQ(FreeSolverModelStore(), 1);
    EXPECT_FALSE(Store().kFunctions.IsAllocated());
    EXPECT_TRUE(Shown().empty());
    // The settings read stay; only the tables went.
    EXPECT_EQ(Store().analysis.analysisType, 2);

    ResetSolverModelStore(StoreReset::EmptyTables);
    EXPECT_TRUE(Store().nodes.IsAllocated());
    EXPECT_EQ(LoadFixture("transient_climate.qnd"), 1);
    EXPECT_EQ(Store().nodes.Count(), 6u);
}

TEST_F(SolverModelStoreTest, ReadingAgainReplacesEveryFunctionBlock) {
    // A second read over a loaded store releases the old point blocks (the sanitiser sees a leak if not).
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    // Calls the reader directly on the store that the load has just filled.
    ASSERT_EQ(ReadSolverModelDataFile(), 1);
    EXPECT_EQ(Store().kFunctions[0].pointCount, 3);
    EXPECT_EQ(Store().fluxSections[0].segmentCount, 2);
}

TEST_F(SolverModelStoreTest, ElementKernelReadsTheLoadedMesh) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    KernelElement element{};
    // Elements and nodes are counted differently. Index 1 is the last element that can be read,
    // since 2 is refused below, while nodes go by number from 1, so 6 is the last of the six.
    ASSERT_EQ(ReadKernelElement(1, element), 1);
    EXPECT_EQ(element.nodes[0], 6);
    EXPECT_EQ(element.nodes[3], 3);
    // A four-node element leaves the entry after its corners at 0, which can't be mistaken for a
    // node because node numbers start at 1.
    EXPECT_EQ(element.nodes[4], 0);
    EXPECT_EQ(element.pointCount, 4);
    double x = 0.0, y = 0.0;
    ASSERT_EQ(ReadElementNodeXY(1, 6, x, y), 1);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 10.0);
    double px = 0.0, py = 0.0;
    CurrentElementMesh()->ReadPole(px, py);
    EXPECT_EQ(px, 5.0);
    EXPECT_EQ(py, -20.0);
    // Past the ends of the tables the kernel is told so, with its message.
    EXPECT_EQ(ReadKernelElement(2, element), 0);
    EXPECT_EQ(ReadElementNodeXY(0, 7, x, y), 0);
    EXPECT_EQ(Shown().size(), 2u);

    // Freeing the tables takes the mesh away too, so code that asks for it must be ready for a
    // null pointer.
    FreeSolverModelStore();
    EXPECT_EQ(CurrentElementMesh(), nullptr);
}

// The pipe perimeter is checked with the convective flux (tests/numerics/HeatExchangeBoundariesTest.cpp).
TEST(SolverRecords, RecordsKeepTheirSizes) {
    // A field added, removed or reordered so that the padding changes alters these byte counts,
    // and the change shows up here.
    EXPECT_EQ(sizeof(ClimateNode), 584u);
    EXPECT_EQ(sizeof(FluxSectionCrossing), 128u);
    EXPECT_EQ(sizeof(SolverClimateDay), 80u);
}
