// The Verify/Sort command records its result as one undo step; the SOLVE command's check leaves a
// saved model that it did not change unmodified and refuses a model with errors.

#include <gtest/gtest.h>

#include "model/UndoRedo.h"
#include "model/VerifySortCommand.h"
#include "model/VerifyTestSupport.h"

using namespace pellora::test;

namespace {

// Runs the commands on a small model whose numbering a sort is bound to change. The commands
// record in the program's own history, which TearDown empties for the tests that follow.
class VerifySortCommandTest : public MeshModelFixture {
protected:
    void SetUp() override {
        MeshModelFixture::SetUp();
        ResetSketchObjects(TheSketchObjects());
        BuildModel();
    }
    void TearDown() override {
        TheUndoRedo().Reset();
        MeshModelFixture::TearDown();
    }

    // A fresh model: two triangles of a unit square, entered out of order, with both water functions.
    static void BuildModel() {
        ASSERT_EQ(NewModel(1, 0), 1);
        AddNode(1, 1);
        AddNode(0, 0);
        AddNode(1, 0);
        AddNode(0, 1);
        AddElement({2, 3, 1});
        AddElement({2, 1, 4});
        for (DefineElement& element : Model().elements) element.integrationOrder = 3;
        Model().materials[0].conductivityFunction = 1;
        Model().materials[0].waterContentFunction = 1;
        BuildEdges();
        // These two values belong to the state the history starts from, so they are set before
        // ResetUndoHistory. Undoing a sort has to bring sortOrder back to 1.
        Model().analysis.sortOrder = 1;
        Model().modified = 0;
        ASSERT_EQ(ResetUndoHistory(), 1);
    }
};

// Sorting and verifying together leave one entry, so a single undo reverts the whole command. Node
// 1 is entered at (1, 1); after the sort number 1 belongs to a node at x = 0, and undo returns it
// to x = 1. The sort also sets sortOrder from 1 to 0.
TEST_F(VerifySortCommandTest, VerifySortIsOneUndoStep) {
    RecordingVerifyDialog dialog;
    EXPECT_EQ(RunVerifySort(&dialog), 1);
    EXPECT_EQ(dialog.lines.front(), "Sorting Data Vertically:");
    EXPECT_EQ(dialog.Containing("Verifying Data:").size(), 1u);
    EXPECT_EQ(dialog.lines.back(), "Verification completed -- 0 error(s) found.");
    EXPECT_EQ(Model().analysis.sortOrder, 0);
    EXPECT_EQ(NodeNo(1).x, 0.0f);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_EQ(NodeNo(1).x, 1.0f) << "undo brings back the numbering before";
    EXPECT_EQ(Model().analysis.sortOrder, 1);
}

TEST_F(VerifySortCommandTest, AStopDuringSortingSkipsVerification) {
    RecordingVerifyDialog dialog;
    // The dialog asks for a stop as soon as this line arrives, so the sort is under way when it
    // ends.
    dialog.stopAfter = "Sorting nodes...";
    EXPECT_EQ(RunVerifySort(&dialog), 0);
    EXPECT_TRUE(dialog.Containing("Verifying").empty());
    EXPECT_EQ(dialog.lines.back(), "Stopped.");
}

TEST_F(VerifySortCommandTest, CheckingBeforeASolveLeavesAnUnchangedSavedModelUnmodified) {
    // The flag may go from 0 to 1 when the sort really renumbers something, but a 1 from unsaved
    // changes stays.
    struct Case {
        const char* what;
        bool sortedBefore;
        int modifiedBefore;
        int modifiedAfter;
    } cases[] = {
        {"sorted and saved", true, 0, 0},
        {"saved but renumbered by the sort", false, 0, 1},
        {"with unsaved changes", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildModel();
        if (c.sortedBefore) {
            // This first check does the renumbering, so the second one below finds the model
            // already in order.
            ASSERT_EQ(SortAndVerifyForSolve(), 1);
        }
        // Set after the first check, because that check may itself have raised the flag.
        Model().modified = c.modifiedBefore;
        EXPECT_EQ(SortAndVerifyForSolve(), 1);
        EXPECT_EQ(Model().modified, c.modifiedAfter);
        EXPECT_TRUE(Sink().Shown().empty());
    }
}

TEST_F(VerifySortCommandTest, AModelWithErrorsIsNotSolved) {
    AddNode(5, 5);  // attached to no element
    // The result 0 keeps the solve from starting, and a single message sends the user to the
    // command that lists the errors.
    EXPECT_EQ(SortAndVerifyForSolve(), 0);
    ASSERT_EQ(Sink().Shown().size(), 1u);
    EXPECT_EQ(Sink().Shown()[0].text, "Failed to verify problem. Use Tools->Verify to see details.");
}

}  // namespace
