#pragma once
// A fresh model on the built-in page with the Draw Elements tool as a new model has it and an undo
// history that holds only the starting state.

#include "editor/DrawElementsTool.h"
#include "editor/ModelViewTestSupport.h"
#include "model/UndoRedo.h"

namespace pellora::test {

class DrawElementsFixture : public ModelViewFixture {
protected:
    void SetUp() override {
        ModelViewFixture::SetUp();
        TheDrawElementsTool() = DrawElementsToolState{};
        ResetDrawElementsTool();
        TheUndoRedo().Reset();
        TheUndoRedo().Commit(0);
    }
    void TearDown() override {
        TheDrawElementsTool() = DrawElementsToolState{};
        TheUndoRedo().Reset();
        ModelViewFixture::TearDown();
    }
};

}  // namespace pellora::test
