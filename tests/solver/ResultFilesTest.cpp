// The head and material-property files: names, the header every result file opens with, the rows.

#include <sys/stat.h>

#include "solver/HeadFile.h"
#include "solver/ResultFiles.h"
#include "solver/RunMessages.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

// Node values of the two-quad fixture (6 nodes), chosen to exercise signs, zeros and exponents.
struct NodeValues {
    // Filled by position from the rows of kNodes, so a field moved here must be moved in every row
    // too.
    double head, flux, volume, temperature, concentration, gasFlux;
};
// One row per node, in node order. The head file test compares the output with a stored file, so a
// value changed here changes what that file must hold.
const NodeValues kNodes[] = {
    {4.75, -1.5e-6, 0.0, 20.0, 0.0, 0.0},       {5.0, 0.0, 1e-9, 19.5, 0.0, 0.0},
    {-1.25e-3, 2.25e-5, 0.0, -2.0, 280.0, 0.0}, {12.5, 0.0, 0.0, 0.0, 0.0, 0.0},
    {7.0625, 0.0, 0.0, 1000.0, 0.0, 0.0},       {0.0, 3.0, -4.5, 5.5, 1.2345678, -7.5e-8},
};

}  // namespace

class ResultFilesTest : public SolverRunTest {
protected:
    // The model must be loaded before its nodal tables are allocated, since SetNodeValues writes
    // into those tables without sizing them. A failed assertion here makes GoogleTest skip the
    // test body.
    void SetUp() override {
        SolverRunTest::SetUp();
        ASSERT_EQ(LoadCopy("steady_two_quads.qnd"), 1);
        AllocateNodalTables();
    }
    void SetNodeValues() {
        SolverModelStore& s = Store();
        const std::size_t n = s.nodes.Count();
        // Guards the indexing below: kNodes has six rows, and a larger model would read past them.
        ASSERT_EQ(n, 6u);
        for (std::size_t i = 0; i < n; ++i) {
            s.waterStates[i].head = kNodes[i].head;
            s.waterStates[i].cumulativeVolume = kNodes[i].volume;
            s.heatStates[i].temperature = kNodes[i].temperature;
            s.gasStates[i].concentration = kNodes[i].concentration;
            s.nodalFlux[i] = kNodes[i].flux;
            // nodalFlux holds three blocks of n values: water, heat, gas. With n = 6, node index 5
            // has its water flux at 5, heat at 11 and gas at 17. The 99.0 would stand out in the
            // output if the writer took the wrong block.
            s.nodalFlux[n + i] = 99.0;  // the heat block is not written
            s.nodalFlux[2 * n + i] = kNodes[i].gasFlux;
        }
    }
};

// Two digits are a minimum width, not a limit: step 7 gives 07 and step 100 keeps its three
// digits. The extension's case is kept.
TEST_F(ResultFilesTest, NamesCarryTheStepInAtLeastTwoDigits) {
    const struct {
        int step;
        const char* name;
    } cases[] = {{0, "/m.qh00"},  {7, "/m.qh07"},  {9, "/m.qh09"},
                 {10, "/m.qh10"}, {12, "/m.qh12"}, {100, "/m.qh100"}};
    for (const auto& c : cases) EXPECT_EQ(ResultFileName("/m", ".qh", c.step), c.name);
    EXPECT_EQ(ResultFileName("/m", ".QEF", 3), "/m.QEF03");
}

TEST_F(ResultFilesTest, HeadFileOfASteadyRun) {
    SetNodeValues();
    ASSERT_EQ(WriteHeadFile(), 1);
    ExpectGolden("model.qh00", "two-quads.qh00");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ResultFilesTest, StepLineCarriesTheStepAndItsElapsedTime) {
    SolverModelStore& s = Store();
    ASSERT_TRUE(AllocateSolverTable(s.timeSteps, 12));
    // Steps count from 1 and the table from 0: step 3 reads entry 2, 86400 * 3 / 3 = 86400 s, and
    // step 12 reads the last entry, 345600 s. Step 0 has no entry and shows a time of zero.
    for (std::size_t i = 0; i < 12; ++i) s.timeSteps[i].elapsedTime = 86400.0 * (i + 1) / 3.0;
    const struct {
        int step;
        const char* file;
        const char* line;
    } cases[] = {
        {3, "model.qh03", "3   +8.640000E+04  = Step Number, Elapsed time"},
        {12, "model.qh12", "12   +3.456000E+05  = Step Number, Elapsed time"},
        {0, "model.qh00", "0   +0.000000E+00  = Step Number, Elapsed time"},
    };
    for (const auto& c : cases) {
        s.currentStep = c.step;
        ASSERT_EQ(WriteHeadFile(), 1);
        std::vector<std::string> lines = Lines(c.file);
        // Eight header lines, then one row for each of the six nodes.
        ASSERT_EQ(lines.size(), 8u + 6u);
        EXPECT_EQ(lines[4], c.line);
    }
}

TEST_F(ResultFilesTest, ModelWithoutNodesGivesTheHeaderOnly) {
    Store().nodes.SetCount(0);
    ASSERT_EQ(WriteHeadFile(), 1);
    std::vector<std::string> lines = Lines("model.qh00");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[5], "   ");
    EXPECT_EQ(lines[6].size(), 88u);
    EXPECT_EQ(lines[7], std::string(89, '='));
    EXPECT_EQ(lines[2].size(), 35u);  // the date stamp padded to 24 characters
}

TEST_F(ResultFilesTest, ExistingFileIsReplacedNotAppendedTo) {
    // Longer than the new file, so tildes would survive at its end if it were overwritten without
    // being truncated; appending would give 15 lines instead of 14.
    folder.Write("model.qh00", std::string(5000, '~') + "\r\n");
    ASSERT_EQ(WriteHeadFile(), 1);
    EXPECT_EQ(Lines("model.qh00").size(), 14u);
    EXPECT_EQ(folder.Read("model.qh00").find('~'), std::string::npos);
}

TEST_F(ResultFilesTest, FileThatCannotBeCreatedIsReported) {
    // The folder "missing" does not exist and the writers do not make it. Each returns 0 and shows
    // its own message, in the order of the calls.
    Store().resultBase = folder.File("missing/model");
    EXPECT_EQ(WriteHeadFile(), 0);
    EXPECT_EQ(WriteMaterialPropertyFile(), 0);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(IsMessage(Shown()[0], kCannotOpenHeadFileMessage));
    EXPECT_TRUE(IsMessage(Shown()[1], kCannotOpenMaterialFileMessage));
}

TEST_F(ResultFilesTest, MaterialPropertyFileOfASteadyRun) {
    // Element 1 has four points, element 2 nine; each table has its own offsets, the water count
    // places the values of all three.
    SolverModelStore& s = Store();
    GaussPointTables& t = s.gaussTables;
    // The offsets 0 and 4 and the loop's counts of 4 and 9 are fixed below, so the fixture must
    // have these point counts.
    ASSERT_EQ(s.elements[0].pointCount, 4);
    ASSERT_EQ(s.elements[1].pointCount, 9);
    for (pellora::RecordTable<int>* offsets : {&t.waterOffsets, &t.heatOffsets, &t.gasOffsets}) {
        offsets->SetCount(2);
        (*offsets)[0] = 0;
        (*offsets)[1] = 4;
    }
    // Five quantities for each of the 4 + 9 = 13 points, 65 values a table.
    for (pellora::RecordTable<double>* table : {&t.water, &t.heat, &t.gas}) table->SetCount(5 * 13);
    for (int e = 0; e < 2; ++e) {
        const int n = e == 0 ? 4 : 9;
        const int offset = e == 0 ? 0 : 4;
        for (int k = 0; k < n; ++k) {
            // Element 1 gets 10 to 13 and element 2 gets 20 to 28, so a value from the wrong
            // element or point shows. Point k = 3 of element 2 has base 23: conductivity 2.3e-4,
            // pressure -225.561, water content 0.23.
            const double base = (e + 1) * 10 + k;                       // a different value in every slot
            t.water[GaussEntry(offset, n, 0, k)] = 1e-5 * base;         // conductivity
            t.water[GaussEntry(offset, n, 1, k)] = -9.807 * base;       // pore-water pressure
            t.water[GaussEntry(offset, n, 2, k)] = 0.01 * base;         // water content
            t.water[GaussEntry(offset, n, 3, k)] = 1e-7 * base;         // slope
            t.water[GaussEntry(offset, n, 4, k)] = 2.3 + 0.001 * base;  // vapour pressure
            // The first point of both elements has no ice, so a zero is written beside nonzero
            // values.
            t.heat[GaussEntry(offset, n, 2, k)] = k == 0 ? 0.0 : 0.001 * base;  // ice content
            t.gas[GaussEntry(offset, n, 4, k)] = -1e-9 * base;  // unsigned column: shows its minus
        }
    }
    ASSERT_EQ(WriteMaterialPropertyFile(), 1);
    ExpectGolden("model.qm00", "two-quads.qm00");
    EXPECT_TRUE(Shown().empty());
}
