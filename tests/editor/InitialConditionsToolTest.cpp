// The Initial Conditions tool's mouse handlers on two elements side by side, clicked at view points of
// the built-in page (1 m is 50 view units, pick radius 20):
//   4 - 5 - 6      y = 400
//   | 1 | 2 |
//   1 - 2 - 3      y = 500, x = 1000, 1100, 1200

#include <gtest/gtest.h>

#include "editor/InitialConditionsTool.h"
#include "editor/ModelViewTestSupport.h"
#include "editor/ViewInput.h"
#include "mesh/EdgeTable.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

class InitialConditionsTool : public ModelViewFixture {
protected:
    void SetUp() override {
        ModelViewFixture::SetUp();
        SetMaterial(1, 1, pellora::PaletteRgb(0, 0, 255));
        for (int row : {500, 400})
            for (int column : {1000, 1100, 1200}) AddNodeAt(column, row);
        AddElement({1, 2, 5, 4});
        AddElement({2, 3, 6, 5});
        ASSERT_EQ(AddElementEdges(1, 0), 0);
        ResetInitialConditionTemplate();
        InitialConditionsDialogAccess access;
        access.readValue = [this](float& value) {
            value = value_;
            return true;
        };
        access.chosenKind = [] { return InitialConditionKind::Temperature; };
        InstallInitialConditionsDialog(access);
        ASSERT_EQ(ResetUndoHistory(), 1);
    }
    void TearDown() override {
        InstallInitialConditionsDialog({});
        TheUndoRedo().Reset();
        ModelViewFixture::TearDown();
    }
    float value_ = 0.0f;
};

TEST_F(InitialConditionsTool, ABoxIsAStepOfItsOwnForUndoAndRedo) {
    value_ = 5.0f;
    ASSERT_EQ(At(BeginInitialConditionPick, 1005, 505), 1);  // node 1
    ASSERT_EQ(NodeNo(1).initialValue, 5.0f);
    value_ = 7.0f;
    ASSERT_EQ(At(BeginInitialConditionPick, 1150, 550), 1);  // away from every node: a box
    ASSERT_EQ(At(EndInitialConditionBox, 1050, 450), 1);     // node 2 alone lies in it
    ASSERT_EQ(NodeNo(2).initialValue, 7.0f);

    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_EQ(NodeNo(2).initialValue, 0.0f);
    EXPECT_EQ(NodeNo(1).initialValue, 5.0f) << "the click before the box stays";
    ASSERT_EQ(TheUndoRedo().Redo(), 1);
    EXPECT_EQ(NodeNo(2).initialValue, 7.0f);
}

}  // namespace
