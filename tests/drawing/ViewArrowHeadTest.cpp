// The arrowhead the flux-section tool draws straight into the view while the user clicks.

#include <gtest/gtest.h>

#include "drawing/DrawingPalette.h"
#include "drawing/ViewArrowHead.h"
#include "platform/core/RecordingDeviceContext.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

// Records what one arrowhead call sends to a device context, then compares the context's settings
// with those set beforehand. The drawing function finds its target through an installed callback,
// so the fixture computes the page mapping first and removes the callback afterwards.
class ViewArrowHead : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_EQ(UpdatePageMapping(), 1);
    }
    void TearDown() override {
        // The callback refers to a recorder local to the test body, which is gone by now; left
        // installed, it would dangle.
        InstallViewDrawingContext(nullptr);
        PageFixture::TearDown();
    }
};

TEST_F(ViewArrowHead, IsDrawnInBlueIntoTheViewAndLeavesItsSettingsAsTheyWere) {
    DrawArrowHeadInView(100, 100, 100, 200);  // no view: nothing happens

    pellora::RecordingDeviceContext view(1.0);
    InstallViewDrawingContext([&view] { return &view; });
    // Mode, raster operation and pen all differ from what the arrow is drawn with, so a setting
    // that was not put back would show below.
    view.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    view.SetRasterOp(pellora::RasterOp::Invert);
    const Pen pen{PenStyle::Dot, 1, DrawingColourTable[kColourRed]};
    view.SelectPen(pen);
    DrawArrowHeadInView(100, 100, 100, 200);
    ASSERT_EQ(view.Calls().size(), 1u);
    const pellora::DrawCall& arrow = view.Calls()[0];
    EXPECT_EQ(arrow.kind, pellora::DrawCallKind::Polygon);
    EXPECT_EQ(arrow.points[0], (PagePoint{100, 200})) << "the tip";
    EXPECT_GT(arrow.points[1].y, 100) << "pointing up, away from the tail";
    EXPECT_EQ(arrow.pen, DrawingPens[kPenBlue]);
    EXPECT_EQ(arrow.brush, DrawingBrushes[kColourBlue]);
    EXPECT_EQ(arrow.background, pellora::BackgroundMode::Opaque);
    EXPECT_EQ(arrow.rasterOp, pellora::RasterOp::Copy);
    EXPECT_EQ(view.CurrentPen(), pen);
    EXPECT_EQ(view.Background(), pellora::BackgroundMode::Transparent);
    EXPECT_EQ(view.CurrentRasterOp(), pellora::RasterOp::Invert);
}

}  // namespace
