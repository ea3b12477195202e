#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/PictureListEdit.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/PictureTestSupport.h"
#include "drawing/Pictures.h"
#include "editor/InteractionMode.h"
#include "editor/ModelViewTestSupport.h"
#include "editor/PictureTools.h"
#include "editor/ViewInput.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

using M = InteractionMode;

class PictureTools : public ModelViewFixture {
protected:
    void SetUp() override {
        ModelViewFixture::SetUp();
        ViewMouse() = ViewMouseState{};
        ClearViewTools();
        ClearReferencePoints();
        TheSketchObjects() = SketchObjects{};
        TheUndoRedo().Reset();
        TheUndoRedo().Commit(0);
    }
    void TearDown() override {
        ClearViewTools();
        ClearReferencePoints();
        TheSketchObjects() = SketchObjects{};
        TheUndoRedo().Reset();
        ModelViewFixture::TearDown();
    }
    // A 20 x 10 pixel bitmap at 1000 pixels a metre on paper, loaded as this program's picture.
    PictureNode Bitmap(const std::string& name) {
        const PictureBytes bytes =
            MakeBitmapFile(MakeImage(20, 10, [](int, int) { return 0x808080u; }), 1000, 1000);
        folder_.Write(name, std::string(bytes.begin(), bytes.end()));
        PictureNode node;
        node.path = folder_.File(name);
        EXPECT_EQ(LoadPictureFile(node, DxfFitPageOf(ThePageSettings().page)), 1);
        return node;
    }
    // A placed picture with the rectangle given, put at the front.
    void AddPicture(const std::string& name, float x1, float y1, float x2, float y2) {
        PictureNode node = Bitmap(name);
        node.x1 = x1, node.y1 = y1, node.x2 = x2, node.y2 = y2;
        node.placed = 1;
        TheSketchObjects().pictures.push_back(node);
    }
    // A press and release of the left button at the view point of a model point.
    static void Press(double x, double y) {
        const PagePoint at = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
        double wx = 0, wy = 0;
        PageToWorld(at.x, at.y, wx, wy, 1);
        const ViewPointer pointer{at, wx, wy, false};
        ViewButtonDown(pointer);
        ViewButtonUp(pointer);
    }

    TempFolder folder_;
};

TEST_F(PictureTools, APlacedPictureHasItsLowerLeftCornerOnTheGridWhenSnapping) {
    ViewTool place;
    place.press = [](double x, double y, bool) { return PlaceWaitingPicture(x, y) >= 0 ? 1 : 0; };
    SetViewTool(M::PlacePicture, place);
    ThePageSettings().view[ViewOption::Pictures] = 0;
    EXPECT_TRUE(AddWaitingPicture(Bitmap("a.bmp")));
    EXPECT_EQ(ThePageSettings().view[ViewOption::Pictures], 1);
    EXPECT_EQ(WaitingPictureIndex(TheSketchObjects()), 0);
    GridSettings& grid = ThePageSettings().grid;
    grid.snap = 1;
    ViewMouse().pictureReturnMode = M::Idle;
    ViewInteraction().currentMode = M::PlacePicture;
    Model().modified = 0;
    const int undo = TheUndoRedo().GetUndoCount();

    Press(3.3, 4.6);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    const PictureNode& p = TheSketchObjects().pictures.front();
    ASSERT_EQ(p.placed, 1);
    double gx = 0, gy = 0;
    SnapPointToGrid(grid, 3.3, 4.6, gx, gy);
    EXPECT_NE(gx, 3.3);  // the grid point differs from the press
    EXPECT_FLOAT_EQ(p.x1, static_cast<float>(gx));
    EXPECT_FLOAT_EQ(p.y1, static_cast<float>(gy));
    double w = 0, h = 0;
    ASSERT_TRUE(GetPictureNaturalSize(p, ThePageSettings().mapping, w, h));
    EXPECT_NEAR(p.x2 - p.x1, w, 1e-4);
    EXPECT_NEAR(p.y2 - p.y1, h, 1e-4);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_GT(TheUndoRedo().GetUndoCount(), undo);
    // Nothing waits any more: a further placing click changes nothing.
    EXPECT_EQ(PlaceWaitingPicture(1, 1), -1);

    // One imported from Modify Pictures is the dialog's step to record (at OK) or to drop (at Cancel).
    EXPECT_FALSE(AddWaitingPicture(Bitmap("b.bmp")));
    ViewMouse().pictureReturnMode = M::ModifyPictures;
    const int before = TheUndoRedo().GetUndoCount();
    ASSERT_GE(PlaceWaitingPicture(5, 5), 0);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), before);
    ViewMouse().pictureReturnMode = M::Idle;
}

TEST_F(PictureTools, TheListReadsFromTheFrontAndMovesBlocks) {
    AddPicture("q.bmp", 0, 0, 1, 1);
    AddPicture("p.bmp", 2, 0, 3, 1);
    EXPECT_EQ(PictureListRows(TheSketchObjects()),
              (std::vector<std::string>{folder_.File("p.bmp"), folder_.File("q.bmp"), "PELLORA Objects"}));
    AddPicture("r.bmp", 4, 0, 5, 1);
    AddPicture("s.bmp", 6, 0, 7, 1);
    // Five rows: s, r, p, q, objects. Up on rows 2 and 3 gives rows 1 and 2.
    EXPECT_EQ(MovePictureRowsUp(TheSketchObjects(), {2, 3}), (std::vector<int>{1, 2}));
    EXPECT_EQ(PictureListRows(TheSketchObjects())[1], folder_.File("p.bmp"));
    EXPECT_EQ(PictureListRows(TheSketchObjects())[3], folder_.File("r.bmp"));
}

TEST_F(PictureTools, ScalingMovesAndStretchesTheSelectedPictureInModelUnits) {
    AddPicture("p.bmp", 1, 1, 9, 7);
    EXPECT_EQ(ApplyPictureScale(0, 0, 10, 10), PictureScaleResult::NoPicture);  // nothing selected
    TheSketchObjects().pictures.back().selected = 2;
    EXPECT_EQ(CurrentScalePicture(), 1);
    EXPECT_EQ(ApplyPictureScale(0, 0, 10, 10), PictureScaleResult::NoPicture);  // no points yet
    const PageMapping& mapping = ThePageSettings().mapping;
    EXPECT_EQ(PictureReferencePointClick(0, 0, mapping), 1);
    // B on A's row of the page is refused, and B is wanted still.
    EXPECT_EQ(PictureReferencePointClick(4, 0, mapping), 1);
    EXPECT_EQ(ThePictureReferencePoints().count, 1);
    ASSERT_EQ(Sink().Texts().size(), 1u);
    EXPECT_EQ(Sink().Texts()[0], "Reference points cannot aligned with each other.\nPlease define point B again.");
    EXPECT_EQ(PictureReferencePointClick(5, 5, mapping), 0);
    Model().modified = 0;
    // Typed points on one row: refused, the picture as it was.
    EXPECT_EQ(ApplyPictureScale(0, 0, 10, 0), PictureScaleResult::NoSize);
    EXPECT_FLOAT_EQ(TheSketchObjects().pictures.back().x2, 9.0f);
    EXPECT_EQ(Model().modified, 0);
    // A = (0, 0) and B = (10, 10) on picks (0, 0) and (5, 5): the picture doubles about A, exactly in
    // model units whatever the zoom.
    EXPECT_EQ(ApplyPictureScale(0, 0, 10, 10), PictureScaleResult::Scaled);
    const PictureNode& p = TheSketchObjects().pictures.back();
    EXPECT_FLOAT_EQ(p.x1, 2.0f);
    EXPECT_FLOAT_EQ(p.y1, 2.0f);
    EXPECT_FLOAT_EQ(p.x2, 18.0f);
    EXPECT_FLOAT_EQ(p.y2, 14.0f);
    EXPECT_EQ(Model().modified, 1);
    // The marks now stand where the points were typed, so a second Apply starts from there.
    EXPECT_DOUBLE_EQ(ThePictureReferencePoints().bx, 10.0);
    EXPECT_EQ(ApplyPictureScale(0, 0, 5, 5), PictureScaleResult::Scaled);
    EXPECT_FLOAT_EQ(p.x2, 9.0f);
}

}  // namespace
