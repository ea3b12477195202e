#pragma once
// The Modify Objects tool on the built-in page (1 m is 50 view units): a fresh selection state and
// undo store, no window, and mouse gestures given in view points.

#include "drawing/PageMapping.h"
#include "drawing/SketchObjects.h"
#include "editor/DefineSelection.h"
#include "editor/ModelViewTestSupport.h"
#include "editor/ModifyObjectsTool.h"
#include "editor/ModifyUndo.h"
#include "mesh/EdgeTableConnection.h"

namespace pellora::test {

class ModifyObjectsFixture : public ModelViewFixture {
protected:
    void SetUp() override {
        ModelViewFixture::SetUp();
        ConnectEdgeTableToModel();  // deleted nodes take their elements' sides along
        TheSelection() = SelectionState{};
        TheDefineSelectionHooks() = DefineSelectionHooks{};
        TheSketchObjects() = SketchObjects{};
        ViewInteraction().currentMode = InteractionMode::ModifyObjects;
        AllocModifyUndo();
    }
    void TearDown() override {
        FreeModifyUndo();
        TheSelection() = SelectionState{};
        TheSketchObjects() = SketchObjects{};
        ModelViewFixture::TearDown();
    }

    static double WX(int px, int py) {
        double x = 0, y = 0;
        World(px, py, x, y);
        return x;
    }
    static double WY(int px, int py) {
        double x = 0, y = 0;
        World(px, py, x, y);
        return y;
    }
    static void Press(PagePoint p, int keys = 0) {
        DefineModifyObjectsButtonDown(WX(p.x, p.y), WY(p.x, p.y), keys);
    }
    static void Release(PagePoint p) { DefineModifyObjectsButtonUp(WX(p.x, p.y), WY(p.x, p.y)); }
    // `moves` pointer moves from the press point to `to` (the last one on it).
    static void MoveTo(PagePoint from, PagePoint to, int moves, int keys = 0) {
        for (int i = 1; i <= moves; ++i) {
            const int px = from.x + (to.x - from.x) * i / moves, py = from.y + (to.y - from.y) * i / moves;
            DefineModifyObjectsMouseMove(keys, WX(px, py), WY(px, py), WX(px, py), WY(px, py));
        }
    }
    static void Click(PagePoint p, int keys = 0) {
        Press(p, keys);
        Release(p);
    }
    static void Drag(PagePoint from, PagePoint to, int keys = 0, int moves = 8) {
        Press(from, keys);
        MoveTo(from, to, moves, keys);
        Release(to);
    }
    static PagePoint ViewOf(std::int32_t node) { return WorldToPage(NodeNo(node).x, NodeNo(node).y, 1); }
};

}  // namespace pellora::test
