// The results model: its reset values, the tables that always own a block, and freeing.

#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "results/ResultsTestSupport.h"

using namespace pellora::test;

namespace {

// The inherited SetUp has already reset the model, so each test starts with one that is allocated.
class ResultsModelTest : public ResultsTest {};

// Empty means no records but still a block with room for at least one. The name tells in a failure
// which table it was.
template <class T>
void ExpectEmptyTable(const pellora::RecordTable<T>& table, const char* name) {
    EXPECT_EQ(table.Count(), 0u) << name;
    EXPECT_GE(table.Capacity(), 1u) << name;
}

}  // namespace

TEST_F(ResultsModelTest, AResetEmptiesEveryTableAndGivesTheSettingsTheirResetValues) {
    ResultsModel& m = TheResultsModel();
    // Moves tables, indices, path, flags and zoom away from their reset values first; without this
    // the checks could pass on what SetUp left behind.
    m.nodes.SetCount(5);
    m.steps.SetCount(2);
    m.loadedStep = 1;
    m.infoFirst = 3;
    m.dataFilePath = "/p/model.qnd";
    m.view[kShowNodes] = 0;
    ThePageSettings().mapping.zoom = 3.0f;
    // The first argument is 1 because the model is already allocated, the same choice SetUp makes
    // from the allocated flag.
    ASSERT_EQ(ResetResultsModel(1, 0), 1);

    ExpectEmptyTable(m.nodes, "nodes");
    ExpectEmptyTable(m.nodeResults, "node results");
    ExpectEmptyTable(m.elements, "elements");
    ExpectEmptyTable(m.materials, "materials");
    ExpectEmptyTable(m.fluxSections, "flux sections");
    ExpectEmptyTable(m.coverNodes, "cover nodes");
    ExpectEmptyTable(m.edges, "edges");
    ExpectEmptyTable(m.outlines, "outlines");
    ExpectEmptyTable(m.regionMarks, "region marks");
    ExpectEmptyTable(m.timeSteps, "time steps");
    ExpectEmptyTable(m.steps, "steps");
    ExpectEmptyTable(m.elementInfo, "element information");
    ExpectEmptyTable(m.fluxLabels, "flux labels");
    EXPECT_TRUE(m.fluxSegments.empty());
    // Steps and element slots count from 0, so -1 is what can stand for nothing loaded.
    EXPECT_EQ(m.loadedStep, -1);
    EXPECT_EQ(m.infoFirst, -1);
    EXPECT_EQ(m.infoLast, -1);
    EXPECT_TRUE(m.dataFilePath.empty());
    EXPECT_FALSE(m.contourModified);

    for (ContourViewFlag on : {kShowNodes, kShowElements, kShowContourLines, kShowIsoline, kShowVectors,
                               kShowSketchObjects, kShowAxes, kShowContourShading, kShowFluxSections,
                               kShowFlowPaths, kShowBoundaryConditions, kShowPictures, kShowCoverDetail})
        EXPECT_EQ(m.view[on], 1) << on;
    for (ContourViewFlag off : {kShowNodeNumbers, kShowElementNumbers, kShowMaterialColours})
        EXPECT_EQ(m.view[off], 0) << off;
    // The view array also holds this quantity code, so not every entry is an on or off flag.
    EXPECT_EQ(m.view[kIsolineParameter], 7);
    EXPECT_EQ(m.contour.parameter, 22);  // the first contour quantity, the temperature
    EXPECT_EQ(m.contour.coloursPerInterval, 1);
    EXPECT_EQ(m.contour.startColour, pellora::PaletteRgb(128, 192, 255));
    EXPECT_EQ(m.contour.endColour, pellora::PaletteRgb(255, 128, 128));
    EXPECT_EQ(m.vectorScale.unit, 3);
    EXPECT_EQ(m.vectorScale.maximumArrowLength, 10.0f);
    EXPECT_EQ(m.contourLabelSize, 10.0f);
    EXPECT_EQ(m.graph.yParameter, 22);
    // Code 20 is the first entry of the graph X list.
    EXPECT_EQ(m.graph.xParameter, 20);
    EXPECT_EQ(m.graph.delimiter, '\t');
    EXPECT_EQ(m.graph.fontFace, "Arial");
    EXPECT_EQ(m.fileTexts, (std::array<std::string, 7>{"*.qnd", ".qn2", ".qn3", ".qh", ".qv", ".qf", ".qm"}));

    const PageSettings& page = ThePageSettings();
    // The page settings and sketch objects live outside the results model, yet the same reset
    // restores them.
    EXPECT_EQ(page.mapping.zoom, 1.0f);
    EXPECT_EQ(page.page.unit, EngineeringUnit::Inches);
    EXPECT_EQ(page.page.width, 10.0);
    EXPECT_EQ(page.page.height, 8.0);
    EXPECT_EQ(page.scale.horizontalScale, 1.0f);
    EXPECT_EQ(page.font.nodeNumberSize, 6.0f);
    ASSERT_EQ(TheSketchObjects().pictures.size(), 1u);  // the objects layer alone
}

TEST_F(ResultsModelTest, AModelThatWasNeverAllocatedCannotBeFreed) {
    // The first call succeeds because SetUp allocated the model; the second finds nothing to free.
    EXPECT_EQ(FreeResultsModel(), 1);
    EXPECT_EQ(FreeResultsModel(), 0);
    // Claiming an allocated model after the free is refused, and the model stays unallocated.
    // Passing 0 allocates it anew.
    EXPECT_EQ(ResetResultsModel(1, 0), 0);
    EXPECT_FALSE(TheResultsModel().allocated);
    EXPECT_EQ(ResetResultsModel(0, 0), 1);
    EXPECT_TRUE(TheResultsModel().allocated);
}

TEST_F(ResultsModelTest, TablesKeepABlockOfOneRecordAtLeast) {
    pellora::RecordTable<ContourNode> table;
    // A request for no records still gives a block of one, while the count stays 0.
    ASSERT_EQ(ReallocGlobalArray(table, 0), 1);
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.Capacity(), 1u);
    ASSERT_EQ(ReallocGlobalArray(table, 3), 1);
    table[2].number = 3;
    // Growing from 3 to 4 carries the old records over and clears only the added one.
    ASSERT_EQ(ReallocGlobalArray(table, 4), 1);
    EXPECT_EQ(table[2].number, 3);  // kept
    EXPECT_EQ(table[3].number, 0);  // zero-filled
    // Unlike reallocation, this discards the contents even though the size stays 4.
    ASSERT_EQ(AllocGlobalArray(table, 4), 1);
    EXPECT_EQ(table[2].number, 0);  // fresh
    // A negative size is refused and the existing block of 4 is left in place.
    EXPECT_EQ(ReallocGlobalArray(table, -1), 0);
    EXPECT_EQ(table.Capacity(), 4u);
    EXPECT_EQ(FreeGlobalArray(table), 1);
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_FALSE(table.IsAllocated());
    // Freeing a table twice succeeds, whereas a second free of the whole model returns 0.
    EXPECT_EQ(FreeGlobalArray(table), 1);
    // Not even the refused size put a message in the recording sink.
    EXPECT_TRUE(Shown().empty());
}
