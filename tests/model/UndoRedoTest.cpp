// The undo history: what a recorded edit keeps, how the level bounds it, and that stepping back and
// forth restores the model with its modified flag.

#include <gtest/gtest.h>

#include <vector>

#include "model/SnapshotTestSupport.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

// Starts each test with a history that holds the filled model as its baseline, so there is nothing
// to undo until the first Edit.
class UndoRedoTest : public SnapshotFixture {
protected:
    void SetUp() override {
        SnapshotFixture::SetUp();
        undo_.SetLevel(10);
        undo_.Reset();
        // The first commit after Reset records the baseline that later edits return to. It is not
        // counted as an undo entry.
        ASSERT_EQ(undo_.Commit(0), 1);
    }
    // One recorded edit: node 1 moves to x.
    void Edit(float x) {
        NodeNo(1).x = x;
        // The flag belongs to the recorded state, so it is set before the commit; a redo then
        // brings it back together with the coordinate.
        SetModelModified();
        ASSERT_EQ(undo_.Commit(0), 1);
    }

    CVorn1UndoRedo undo_;
};

TEST_F(UndoRedoTest, TheLevelBoundsTheUndoEntries) {
    // Level 10 keeps 10 of the 12 edits, so undoing to the end stops at x = 2; level 3 stops at x
    // = 9. The levels 0 and -1 set no bound: the 12 edits stay and x gets back to 0.
    struct Case {
        int level;
        int kept;
    } cases[] = {{10, 10}, {0, 12}, {-1, 12}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        undo_.SetLevel(c.level);
        // The case before leaves x at its oldest kept state, so it goes back to 0 before the new
        // baseline is taken.
        NodeNo(1).x = 0;
        undo_.Reset();
        ASSERT_EQ(undo_.Commit(0), 1);
        for (int k = 1; k <= 12; ++k) Edit(static_cast<float>(k));
        EXPECT_EQ(undo_.GetUndoCount(), c.kept);
        // Undo returns 0 once no entry is left, which ends the loop.
        while (undo_.Undo()) {
        }
        EXPECT_EQ(NodeNo(1).x, static_cast<float>(12 - c.kept)) << "the oldest states are the ones gone";
    }
}

// Commit returns 1 here too, so its result does not tell whether an entry was made; the counts do.
// After an undo the model equals the current state of the history, and committing it must not drop
// the redo entry.
TEST_F(UndoRedoTest, ACommitWithoutAChangeRecordsNothing) {
    ASSERT_EQ(undo_.Commit(0), 1);
    EXPECT_EQ(undo_.GetUndoCount(), 0);
    Edit(5);
    ASSERT_TRUE(undo_.Undo());
    ASSERT_EQ(undo_.Commit(0), 1);
    EXPECT_EQ(undo_.GetRedoCount(), 1) << "an unchanged model keeps what can be redone";
}

// The new edit branches off from x = 0, so the state with x = 5 can no longer be reached. Redo
// then returns 0 and leaves the model at 6.
TEST_F(UndoRedoTest, AnEditAfterUndoEmptiesRedo) {
    Edit(5);
    ASSERT_TRUE(undo_.Undo());
    EXPECT_EQ(undo_.GetRedoCount(), 1);
    Edit(6);
    EXPECT_EQ(undo_.GetRedoCount(), 0);
    EXPECT_EQ(undo_.Redo(), 0);
    EXPECT_EQ(NodeNo(1).x, 6.0f);
}

TEST_F(UndoRedoTest, UndoAndRedoRestoreTheStateAndItsModifiedFlag) {
    Model().modified = 0;  // as after a save
    // Without the replacement, the undo below would return to the state SetUp recorded, not to one
    // that carries the cleared flag.
    ASSERT_EQ(undo_.Commit(1), 1) << "a new baseline in place of the current one";
    EXPECT_EQ(undo_.GetUndoCount(), 0);
    Edit(5);
    ASSERT_EQ(undo_.Undo(), 1);
    EXPECT_EQ(NodeNo(1).x, 0.0f);
    EXPECT_EQ(Model().modified, 0) << "back at the saved state";
    ASSERT_EQ(undo_.Redo(), 1);
    EXPECT_EQ(NodeNo(1).x, 5.0f);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(undo_.GetUndoCount(), 1);
    EXPECT_EQ(undo_.GetRedoCount(), 0);
}

// After a save only the saved state is unmodified: stepping back past it, or forward beyond it, gives a
// model that differs from the file. A change saved before it was recorded leaves no state unmodified.
TEST_F(UndoRedoTest, AfterASaveOnlyTheSavedStateIsUnmodified) {
    struct Step {
        // Undo and Redo are named through CUndoRedo, the base of undo_'s class, so the pointer has
        // that class's type.
        int (CUndoRedo::*step)();
        float x;
        int modified;
    };
    // Recorded: the states are x = 0, 5 and 6 and the save falls on 5, so 5 shows flag 0 on the
    // way back and forth while 0 and 6 show 1. Not recorded: the file holds x = 7, which no entry
    // has, so 5 shows 1 as well.
    struct Case {
        const char* name;
        bool recordedBeforeSave;
        std::vector<Step> steps;
    } cases[] = {
        {"recorded",
         true,
         {{&CUndoRedo::Undo, 5, 0},
          {&CUndoRedo::Undo, 0, 1},
          {&CUndoRedo::Redo, 5, 0},
          {&CUndoRedo::Redo, 6, 1}}},
        {"not recorded",
         false,
         {{&CUndoRedo::Undo, 5, 1}, {&CUndoRedo::Undo, 0, 1}, {&CUndoRedo::Redo, 5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeNo(1).x = 0;
        Model().modified = 0;  // as opened
        undo_.Reset();
        ASSERT_EQ(undo_.Commit(0), 1);
        Edit(5);
        if (!c.recordedBeforeSave) NodeNo(1).x = 7;
        Model().modified = 0;  // saved
        // MarkSaved ties the save to a recorded state, so it has to run after the save and before
        // the next edit is committed.
        undo_.MarkSaved();
        Edit(6);
        for (const Step& s : c.steps) {
            ASSERT_EQ((undo_.*s.step)(), 1);
            EXPECT_EQ(NodeNo(1).x, s.x);
            EXPECT_EQ(Model().modified, s.modified) << "at x = " << s.x;
        }
    }
}

TEST_F(UndoRedoTest, TheOpenToolDialogHearsOfUndoAndRedo) {
    std::vector<int> heard;
    undo_.notifyToolDialog = [&heard](int command) { heard.push_back(command); };
    Edit(5);
    // Nothing can be redone yet, so this call must not reach the dialog; the list below holds just
    // the two steps that succeeded.
    EXPECT_EQ(undo_.Redo(), 0);
    ASSERT_EQ(undo_.Undo(), 1);
    ASSERT_EQ(undo_.Redo(), 1);
    EXPECT_EQ(heard, (std::vector<int>{kUndoCommand, kRedoCommand}));
}

// SetLevel leaves the existing entries alone. The next edit makes a sixth entry, and the list is
// then cut to the newest 2.
TEST_F(UndoRedoTest, LoweringTheLevelDropsEntriesOnlyWithTheNextEdit) {
    for (int k = 1; k <= 5; ++k) Edit(static_cast<float>(k));
    undo_.SetLevel(2);
    EXPECT_EQ(undo_.GetUndoCount(), 5);
    Edit(6);
    EXPECT_EQ(undo_.GetUndoCount(), 2);
}

// A step that cannot get its memory changes nothing: neither the model nor the history.
TEST_F(UndoRedoTest, AStepWithoutMemoryFailsAndChangesNothing) {
    Edit(5);
    NodeNo(1).x = 6;
    // Fails the first allocation, then the second and so on until a commit gets through, so each
    // point of failure is tried once. The limit of 200 keeps the loop from running on if the
    // commit never succeeds.
    for (long successes = 0;; ++successes) {
        InjectAllocationFailure(successes);
        int committed = undo_.Commit(0);
        // Switched off before the checks, which may need memory themselves.
        InjectAllocationFailure(-1);
        if (committed) break;
        ASSERT_LT(successes, 200);
        EXPECT_EQ(undo_.GetUndoCount(), 1);
        EXPECT_EQ(NodeNo(1).x, 6.0f);
    }
    EXPECT_EQ(undo_.GetUndoCount(), 2);
    // The same walk through the allocations of Undo: a failed attempt must leave x at 6, two undo
    // entries and no redo entry.
    for (long successes = 0;; ++successes) {
        InjectAllocationFailure(successes);
        int undone = undo_.Undo();
        InjectAllocationFailure(-1);
        if (undone) break;
        ASSERT_LT(successes, 200);
        EXPECT_EQ(NodeNo(1).x, 6.0f);
        EXPECT_EQ(undo_.GetUndoCount(), 2);
        EXPECT_EQ(undo_.GetRedoCount(), 0);
    }
    EXPECT_EQ(NodeNo(1).x, 5.0f);
}

// NewModel records its empty model in the program's history by itself. The commit after AddNode is
// therefore the first entry, and undoing it leads back to no nodes and a cleared flag.
TEST_F(UndoRedoTest, ANewModelIsTheFirstStateOfTheProgramsHistory) {
    Edit(5);
    TheUndoRedo().Reset();
    ASSERT_EQ(NewModel(1, 0), 1);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0);
    AddNode(2, 2);
    SetModelModified();
    ASSERT_EQ(TheUndoRedo().Commit(0), 1);
    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_EQ(Model().nodes.Count(), 0u);
    EXPECT_EQ(Model().modified, 0);
    // This history outlives the test, so its states are dropped here.
    TheUndoRedo().Reset();
}

}  // namespace
