// The interaction mode around the temporary box modes, and the status-bar prompt of each mode.

#include <gtest/gtest.h>

#include <vector>

#include "editor/InteractionMode.h"
#include "framework/StringTable.h"
#include "resources/StringResources.h"

namespace {

// Checks the one-level save and restore of the interaction mode and cursor, and the choice of a
// prompt for each mode. Tests write the shared ViewInteraction state directly through Enter, then
// push, pop or ask for a prompt. The fixture resets that state before each test and records in
// shown_ the cursors that the code under test displays. Prompt texts need InstallDefineStrings
// first, so the tests that load them call it themselves.
class InteractionModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ViewInteraction() = ViewInteractionState{};
        InstallCursorDisplay([this](ViewCursor cursor) { shown_.push_back(cursor); });
    }
    // The installed function captures this fixture, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { InstallCursorDisplay(nullptr); }

    // Writes mode and cursor without a push, so nothing is saved and no cursor is shown.
    static void Enter(InteractionMode mode, ViewCursor cursor) {
        ViewInteraction().currentMode = mode;
        ViewInteraction().currentCursor = cursor;
    }
    std::vector<ViewCursor> shown_;
};

TEST_F(InteractionModeTest, PopReturnsToTheModeBeforeTheTemporaryModes) {
    Enter(InteractionMode::DrawNodes, 11);
    // Saves DrawNodes together with its cursor 11.
    PushInteractionMode(InteractionMode::ZoomIn);
    ViewInteraction().currentCursor = 31;
    // A second box mode over the first keeps the mode saved before them.
    PushInteractionMode(InteractionMode::PrintSelection);
    // Differs from 31 and 11, so the result of the pop tells which cursor it hands back.
    ViewInteraction().currentCursor = 33;
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::PrintSelection);

    // The pop returns the cursor that was current before it, 33, and puts the saved 11 back in the
    // state.
    EXPECT_EQ(PopInteractionMode(), 33u);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawNodes);
    EXPECT_EQ(ViewInteraction().currentCursor, 11u);
    // A single entry: the pop showed the restored cursor and the two pushes showed none.
    EXPECT_EQ(shown_, (std::vector<ViewCursor>{11}));

    // Nothing saved any more: nothing changes.
    EXPECT_EQ(PopInteractionMode(), 0u);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawNodes);
    EXPECT_EQ(shown_.size(), 1u);
}

// ModifyObjects is not a temporary box mode, so pushing from it replaces the saved DrawNodes. The
// pop therefore goes back one mode, not to the first.
TEST_F(InteractionModeTest, PushFromNormalModesKeepsTheLastOne) {
    Enter(InteractionMode::DrawNodes, 1);
    PushInteractionMode(InteractionMode::ModifyObjects);
    ViewInteraction().currentCursor = 2;
    PushInteractionMode(InteractionMode::CopySelection);
    EXPECT_EQ(PopInteractionMode(), 2u);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::ModifyObjects);
}

// An id of -1 means that the mode has no prompt of its own; those rows have a null text and skip
// the lookup. The numbers 15 and 112 are cast to the enum to cover values that give no prompt.
TEST_F(InteractionModeTest, EveryModeShowsItsPrompt) {
    InstallDefineStrings();
    struct Case {
        InteractionMode mode;
        int id;
        const char* text;
    } cases[] = {
        {InteractionMode::Idle, -1, nullptr},
        {InteractionMode::DrawNodes, 1180,
         "Draw Nodes:  Click to create a node at the specified coordinates"},
        {InteractionMode::ModifyObjects, 1200, "Modify Objects:  Select objects to move, scale, or delete"},
        {InteractionMode::ScalePicture, 1478,
         "Click \"Define\" to locate reference points. Click \"Apply\" to scale picture."},
        {InteractionMode::ZoomIn, 3021, "Zoom In:  Drag a rectangle around the area to view"},
        {InteractionMode::CopySelection, 3023,
         "Copy Selection:  Drag a rectangle around the area to copy to the clipboard"},
        {InteractionMode::PrintSelection, 3022,
         "Print Selection:  Drag a rectangle around the area to print"},
        {InteractionMode::SelectExportArea, 1250,
         "Select Export Area:  Drag a rectangle around the area to export"},
        {InteractionMode::DrawSingleElements, 1181,
         "Draw Single Elements:  Click on each corner of the element"},
        {InteractionMode::MultipleElementsRegion, 1182,
         "Draw Multiple Elements:  Click on each corner of the quadrilateral or triangular region"},
        {InteractionMode::ModifyPictures, 1476, "Modify Pictures:  Select the picture to modify"},
        {static_cast<InteractionMode>(15), -1, nullptr},
        {static_cast<InteractionMode>(112), -1, nullptr},
    };
    for (const Case& c : cases) {
        Enter(c.mode, 0);
        EXPECT_EQ(GetModePromptId(), c.id) << static_cast<int>(c.mode);
        if (c.text) {
            EXPECT_EQ(LoadProgramString(c.id), c.text);
        }
    }
    EXPECT_EQ(LoadProgramString(kIdlePromptId), "For Help, press F1");

    // Draw Single Elements tells why it refused the last element.
    Enter(InteractionMode::DrawSingleElements, 0);
    // The flag changes the prompt of the same mode from 1181 to 1863. It is set after the loop
    // because Enter does not clear it.
    ViewInteraction().elementRefused = 1;
    EXPECT_EQ(GetModePromptId(), 1863);
    EXPECT_EQ(LoadProgramString(1863), "Error : Cannot share an edge among more than two elements.");
}

TEST_F(InteractionModeTest, EveryPromptIdHasItsText) {
    InstallDefineStrings();
    // Runs over plain numbers rather than named modes, so a mode in this range that returns an id
    // without a string is caught even if the table above lacks it.
    for (int mode = 0; mode <= 120; ++mode) {
        Enter(static_cast<InteractionMode>(mode), 0);
        int id = GetModePromptId();
        if (id != -1) {
            EXPECT_FALSE(LoadProgramString(id).empty()) << "mode " << mode << " prompt " << id;
        }
    }
}

}  // namespace
