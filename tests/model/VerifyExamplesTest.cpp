// The example models sort and verify without an error, and a sorted and verified model writes the
// same data file again after it is read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/DataFileOutput.h"
#include "model/ModelSort.h"
#include "model/ModelVerify.h"
#include "model/ReaderTestSupport.h"
#include "model/VerifyTestSupport.h"

using namespace pellora::test;

namespace {

// Reads models through ReaderFixture and supplies the one setting that sorting and verifying need
// besides the file.
class VerifyExamplesTest : public ReaderFixture {
protected:
    // The coincidence tolerances a page mapping of the model's extents gives.
    static void SetTolerancesFromNodes() {
        const NodeTable& nodes = Model().nodes;
        // The extents start from node 0, so a model without nodes has to stop here.
        ASSERT_GT(nodes.Count(), 0u);
        float xMin = nodes[0].x, xMax = nodes[0].x, yMin = nodes[0].y, yMax = nodes[0].y;
        for (const DefineNode& node : nodes) {
            xMin = std::min(xMin, node.x);
            xMax = std::max(xMax, node.x);
            yMin = std::min(yMin, node.y);
            yMax = std::max(yMax, node.y);
        }
        SetCoincidenceTolerances(xMin, xMax, yMin, yMax);
    }
};

TEST_F(VerifyExamplesTest, EveryExampleSortsVerifiesAndWritesTheSameFileAgain) {
    for (const char* name : {"embankment.qnd", "unsaturated-column.qnd", "draining-column.qnd",
                             "radon-cover.qnd", "soil-cover-year.qnd"}) {
        SCOPED_TRACE(name);
        // Starts from an empty model, so nothing of the previous example is left in this one.
        ASSERT_EQ(NewModel(1, 0), 1);
        Sink().Clear();
        ASSERT_EQ(ReadFixture(std::string("../../examples/") + name), 1);
        // The tolerances depend on the extents of the nodes just read, and they must be set before
        // the sort and the verification use them.
        SetTolerancesFromNodes();
        RecordingVerifyDialog dialog;
        // The stop request is program-wide; one left standing would end the sort early.
        VerifyStopRequested() = 0;
        ASSERT_EQ(SortModel(&dialog, 1), 1);
        ASSERT_EQ(VerifyModel(&dialog), 1);
        EXPECT_EQ(VerifyErrorCount(), 0);
        EXPECT_TRUE(dialog.Containing("ERROR").empty()) << dialog.Containing("ERROR")[0];
        EXPECT_TRUE(Shown().empty());

        // Sorting may renumber the model, so the comparison is between two files written after it,
        // not with the example. The new model in between makes sure that the second file comes
        // from what was read back.
        ASSERT_EQ(SaveModelDataFile(folder_.File("sorted.qnd")), 1);
        ASSERT_EQ(NewModel(1, 0), 1);
        ASSERT_EQ(ReadModelFile(folder_.File("sorted.qnd"), kImportDataFile), 1);
        ASSERT_EQ(SaveModelDataFile(folder_.File("again.qnd")), 1);
        EXPECT_EQ(folder_.Read("again.qnd"), folder_.Read("sorted.qnd"));
    }
}

}  // namespace
