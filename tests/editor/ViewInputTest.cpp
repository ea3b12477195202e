// The definition view's mouse and keys: the rubber band of each mode, the box modes, Cancel and the
// modes that outlive it, and the keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "editor/ViewInput.h"
#include "support/PageTestSupport.h"
#include "support/XorRecorder.h"

using namespace pellora::test;

namespace {

using M = InteractionMode;

// The view as the handlers see it: feedback drawn in exclusive-or, the capture, the tool dialog.
class FakeView : public DefineViewPort {
public:
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    void DrawRubberBand(int pen, RubberBandShape shape, bool final) override {
        DrawRubberBandShape(feedback, ViewRubberBand(), pen, shape, final);
    }
    void InvalidateView() override { ++invalidated; }
    void ShowPointerReadouts(const std::string& x, const std::string& y) override { readouts = {x, y}; }
    bool HasScrollBar(bool) const override { return bars; }
    void Scroll(bool vertical, ScrollRequest request) override { scrolls.emplace_back(vertical, request); }
    bool ToolDialogOpen() const override { return dialogOpen; }
    void CloseToolDialog() override { dialog.push_back("close"); }
    void SendToolDialogCommand(int id) override { dialog.push_back("send " + std::to_string(id)); }
    void PostToolDialogCommand(int id) override { dialog.push_back("post " + std::to_string(id)); }
    void FocusToolDialog() override { dialog.push_back("focus"); }

    XorRecorder feedback;
    bool captured = false;
    int invalidated = 0;
    std::pair<std::string, std::string> readouts;
    bool bars = true;
    std::vector<std::pair<bool, ScrollRequest>> scrolls;
    bool dialogOpen = false;
    std::vector<std::string> dialog;
};

ViewTool Releasing(std::function<int(double, double)> release) {
    ViewTool tool;
    tool.release = std::move(release);
    return tool;
}

ViewTool Pressing(std::function<int(double, double, bool)> press, std::function<int()> stage = {}) {
    ViewTool tool;
    tool.press = std::move(press);
    tool.stage = std::move(stage);
    return tool;
}

class ViewInputTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_EQ(UpdatePageMapping(), 1);
        ViewInteraction() = ViewInteractionState{};
        ViewMouse() = ViewMouseState{};
        ViewRubberBand() = RubberBand{};
        ClearViewTools();
        InstallDefineViewPort(&view_);
    }
    void TearDown() override {
        InstallDefineViewPort(nullptr);
        ClearViewTools();
        ViewInteraction() = ViewInteractionState{};
        PageFixture::TearDown();
    }
    // A pointer at view point (x, y).
    static ViewPointer At(int x, int y, bool shift = false) {
        ViewPointer pointer{PagePoint{x, y}, 0.0, 0.0, shift};
        PageToWorld(x, y, pointer.x, pointer.y, 1);
        return pointer;
    }
    static void Drag(PagePoint from, std::vector<PagePoint> moves) {
        ViewButtonDown(At(from.x, from.y));
        for (PagePoint p : moves) ViewMouseMove(At(p.x, p.y));
    }
    std::size_t Shown() const { return view_.feedback.Calls().size(); }

    FakeView view_;
};

TEST_F(ViewInputTest, ABoxModeActsOnlyOnABoxWithExtentInBothDirections) {
    struct Case {
        M mode;
        PagePoint release;
        bool acts;
    };
    const Case cases[] = {
        {M::ZoomIn, {100, 100}, false},  // pressed and released without moving
        {M::ZoomIn, {300, 100}, false},  // no height
        {M::ZoomIn, {300, 250}, true},
        // Each selection mode ignores a box without width or without height.
        {M::CopySelection, {100, 400}, false},
        {M::CopySelection, {300, 100}, false},
        {M::PrintSelection, {100, 400}, false},
        {M::PrintSelection, {300, 100}, false},
        {M::SelectExportArea, {100, 400}, false},
        {M::SelectExportArea, {300, 100}, false},
        {M::CopySelection, {300, 250}, true},
        {M::PrintSelection, {50, 20}, true},
        {M::SelectExportArea, {300, 250}, true},
    };
    for (const Case& c : cases) {
        ViewInteraction().currentMode = M::DrawNodes;
        PushInteractionMode(c.mode);
        int acted = 0;
        SetViewTool(c.mode, Releasing([&](double, double) { return ++acted; }));
        Drag({100, 100}, {c.release});
        ViewButtonUp(At(c.release.x, c.release.y));
        EXPECT_EQ(acted, c.acts ? 1 : 0) << static_cast<int>(c.mode);
        // Acting ends the box mode and brings back the mode it ran over; a box without extent is
        // erased and the mode stays for another try.
        EXPECT_EQ(CurrentInteractionMode(), c.acts ? M::DrawNodes : c.mode) << static_cast<int>(c.mode);
        // (Zooming paints the whole view again, which takes its box away.)
        if (c.mode != M::ZoomIn || !c.acts) {
            EXPECT_EQ(Shown(), 0u) << static_cast<int>(c.mode);
        }
        EXPECT_FALSE(view_.captured) << static_cast<int>(c.mode);
        CancelViewTool();
        view_.feedback.ClearCalls();
    }
}

TEST_F(ViewInputTest, ZoomInWidensItsBoxToThePressAndReleasePoints) {
    PushInteractionMode(M::ZoomIn);
    float box[4] = {};
    SetViewTool(M::ZoomIn, Releasing([&](double, double) {
                    std::copy(ViewMouse().zoomBox, ViewMouse().zoomBox + 4, box);
                    return 1;
                }));
    Drag({500, 100}, {{300, 200}, {200, 400}});
    EXPECT_EQ(Shown(), 1u);  // one box, following the pointer
    ViewButtonUp(At(200, 400));
    const ViewPointer low = At(200, 100), high = At(500, 400);
    EXPECT_FLOAT_EQ(box[0], static_cast<float>(low.x));
    EXPECT_FLOAT_EQ(box[1], static_cast<float>(low.y));
    EXPECT_FLOAT_EQ(box[2], static_cast<float>(high.x));
    EXPECT_FLOAT_EQ(box[3], static_cast<float>(high.y));
}

TEST_F(ViewInputTest, ElementBoxesShowOnlyBeyondTwentyUnitsOneMoveBehind) {
    struct Step {
        PagePoint to;
        std::size_t shown;  // figures after the move
    };
    const std::vector<Step> steps = {
        {{110, 110}, 0}, {{119, 81}, 0},   // within 20 units of the press at (100, 100)
        {{125, 100}, 0},                   // beyond: the box follows from the next move on
        {{140, 130}, 1}, {{105, 105}, 1},  // back within: the box still shows at this move
        {{106, 106}, 0},                   // and is gone at the next
    };
    for (M mode : {M::DrawElementProperties, M::DrawInfiniteElements}) {
        ViewInteraction().currentMode = mode;
        ViewButtonDown(At(100, 100));
        for (const Step& step : steps) {
            ViewMouseMove(At(step.to.x, step.to.y));
            EXPECT_EQ(Shown(), step.shown) << static_cast<int>(mode) << " " << step.to.x;
        }
        // A drag that stays within the threshold shows no box at all.
        ViewButtonUp(At(106, 106));
        EXPECT_EQ(Shown(), 0u);
        CancelViewTool();
    }
}

TEST_F(ViewInputTest, LettingGoOfShiftEndsABoundaryLinePick) {
    for (M mode : {M::DrawBoundaryConditions, M::DrawInitialConditions, M::DrawFluxBoundaryConditions}) {
        ViewInteraction().currentMode = mode;
        // The tool starts a line pick on a shifted click on a node.
        SetViewTool(mode, Pressing([](double, double, bool shift) {
                        ViewMouse().pickInProgress = shift ? 1 : 0;
                        return 1;
                    }));
        ViewButtonDown(At(100, 100));
        ViewButtonUp(At(100, 100));
        ViewButtonDown(At(100, 100, true));
        ViewButtonUp(At(100, 100, true));
        ASSERT_TRUE(view_.captured) << static_cast<int>(mode);
        ViewMouseMove(At(300, 200, true));
        EXPECT_EQ(Shown(), 1u) << static_cast<int>(mode);
        ViewMouseMove(At(320, 200, false));
        EXPECT_EQ(Shown(), 0u) << static_cast<int>(mode);
        EXPECT_EQ(ViewMouse().pickInProgress, 0);
        EXPECT_FALSE(view_.captured);
        EXPECT_EQ(CurrentInteractionMode(), mode);
        CancelViewTool();
    }
}

TEST_F(ViewInputTest, CancelEndsTheModeButThePictureScalingModesOutliveIt) {
    struct Case {
        M mode;
        bool dialogOpen;
        M after;
        std::vector<std::string> dialog;
    };
    const Case cases[] = {
        {M::DrawNodes, false, M::Idle, {}},
        {M::ViewNodeInfo, true, M::Idle, {"close"}},
        {M::SketchText, true, M::Idle, {"send 2"}},
        {M::ScalePicture, true, M::ScalePicture, {"send 2"}},
        {M::PictureReferencePoints, false, M::PictureReferencePoints, {}},
    };
    for (const Case& c : cases) {
        for (bool escape : {true, false}) {
            ViewInteraction().currentMode = c.mode;
            ViewInteraction().currentCursor = kCrossViewCursor;
            view_.dialogOpen = c.dialogOpen;
            view_.dialog.clear();
            if (escape) {
                ViewKeyDown(ViewKey::Escape, false);
            } else {  // a right click: Cancel on the press, the rest on the release
                CancelMouseOperation();
                ReleaseMouseAndRestoreMode();
            }
            EXPECT_EQ(CurrentInteractionMode(), c.after) << static_cast<int>(c.mode) << " " << escape;
            EXPECT_EQ(view_.dialog, c.dialog) << static_cast<int>(c.mode);
            EXPECT_FALSE(view_.captured);
            if (c.after == M::Idle) {
                EXPECT_EQ(ViewInteraction().currentCursor, kArrowViewCursor);
            }
        }
    }
    // A box mode pushed over a tool goes back to the tool, its drag's box erased.
    ViewInteraction().currentMode = M::SketchLines;
    PushInteractionMode(M::PrintSelection);
    Drag({100, 100}, {{200, 200}});
    ASSERT_EQ(Shown(), 1u);
    CancelMouseOperation();
    EXPECT_EQ(Shown(), 0u);
    ReleaseMouseAndRestoreMode();
    EXPECT_EQ(CurrentInteractionMode(), M::SketchLines);
}

TEST_F(ViewInputTest, ChoosingTheActiveToolAgainSwitchesItOff) {
    EnterInteractionMode(M::ModifyObjects);
    EXPECT_EQ(CurrentInteractionMode(), M::ModifyObjects);
    EXPECT_EQ(ViewInteraction().currentCursor, kSelectObjectViewCursor);
    EnterInteractionMode(M::ModifyObjects);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_EQ(ViewInteraction().currentCursor, kArrowViewCursor);
}

TEST_F(ViewInputTest, SketchToolsDrawTheirFiguresAndCancelErasesThem) {
    // A tool that takes every click and counts its points.
    int points = 0;
    auto counting = [&points] {
        return Pressing([&points](double, double, bool) { return ++points; }, [&points] { return points; });
    };
    const PagePoint centre = WorldToPage(1.0f, 1.0f, 1);
    const PagePoint first = WorldToPage(3.0f, 1.0f, 1);
    auto press = [](PagePoint p) {
        double x = 0, y = 0;
        PageToWorld(p.x, p.y, x, y, 1);
        ViewPointer pointer{p, x, y, false};
        ViewButtonDown(pointer);
        ViewButtonUp(pointer);
    };
    auto move = [](PagePoint p) {
        double x = 0, y = 0;
        PageToWorld(p.x, p.y, x, y, 1);
        ViewMouseMove(ViewPointer{p, x, y, false});
    };
    // Circles: the centre, then the circle follows; Cancel erases it.
    ViewInteraction().currentMode = M::SketchCircles;
    SetViewTool(M::SketchCircles, counting());
    press(centre);
    move(first);
    ASSERT_EQ(Shown(), 1u);
    EXPECT_EQ(view_.feedback.Calls()[0].kind, pellora::DrawCallKind::Ellipse);
    CancelViewTool();
    EXPECT_EQ(Shown(), 0u);

    // Arcs: centre, first end (the circle through it stays), then the pointer line; the third point
    // erases all that and draws the arc solid.
    points = 0;
    ViewInteraction().currentMode = M::SketchArcs;
    SetViewTool(M::SketchArcs, counting());
    press(centre);
    move(first);
    press(first);
    const PagePoint second = WorldToPage(1.0f, 3.0f, 1);
    move(second);
    EXPECT_EQ(Shown(), 3u);  // the circle, the line to the first end and the pointer line
    press(second);
    ASSERT_EQ(Shown(), 1u);
    const pellora::DrawCall& arc = view_.feedback.Calls()[0];
    EXPECT_EQ(arc.kind, pellora::DrawCallKind::Arc);
    EXPECT_EQ(arc.rasterOp, pellora::RasterOp::Copy);
    EXPECT_EQ(arc.points[2], first);
    EXPECT_EQ(arc.points[3], second);
}

TEST_F(ViewInputTest, KeysScrollAndReachTheModifyObjectsDialog) {
    struct Case {
        ViewKey key;
        bool control;
        bool vertical;
        ScrollRequest request;
    };
    const Case cases[] = {
        {ViewKey::Up, false, true, ScrollRequest::LineBack},
        {ViewKey::Right, false, false, ScrollRequest::LineForward},
        {ViewKey::PageDown, false, true, ScrollRequest::PageForward},
        {ViewKey::PageDown, true, false, ScrollRequest::PageForward},
        {ViewKey::Home, false, true, ScrollRequest::Start},
        {ViewKey::End, true, false, ScrollRequest::End},
    };
    for (const Case& c : cases) {
        view_.scrolls.clear();
        ViewKeyDown(c.key, c.control);
        ASSERT_EQ(view_.scrolls.size(), 1u) << static_cast<int>(c.key);
        EXPECT_EQ(view_.scrolls[0], std::make_pair(c.vertical, c.request)) << static_cast<int>(c.key);
    }
    // Without a scroll bar that way nothing scrolls.
    view_.bars = false;
    view_.scrolls.clear();
    ViewKeyDown(ViewKey::Down, false);
    EXPECT_TRUE(view_.scrolls.empty());

    ViewInteraction().currentMode = M::ModifyObjects;
    view_.dialogOpen = true;
    ViewKeyDown(ViewKey::Delete, false);
    ViewKeyDown(ViewKey::Z, false);
    ViewKeyDown(ViewKey::Z, true);
    EXPECT_EQ(view_.dialog, (std::vector<std::string>{"post 242", "post 1082"}));
}

TEST_F(ViewInputTest, ThePointerReadoutsShowTheSnappedPointWithItsUnit) {
    ThePageSettings().grid = GridSettings{1, 1, 0.5f, 0.5f};
    const PagePoint at = WorldToPage(1.24f, 2.6f, 1);
    ViewMouseMove(ViewPointer{at, 1.24, 2.6, false});
    EXPECT_DOUBLE_EQ(ViewMouse().rawX, 1.24);
    EXPECT_DOUBLE_EQ(ViewMouse().x, 1.0);
    EXPECT_DOUBLE_EQ(ViewMouse().y, 2.5);
    const auto& [x, y] = view_.readouts;
    EXPECT_EQ(x.substr(0, 3), "X: ");
    EXPECT_DOUBLE_EQ(std::stod(x.substr(3)), 1.0) << x;
    EXPECT_DOUBLE_EQ(std::stod(y.substr(3)), 2.5) << y;
    EXPECT_EQ(x.substr(x.size() - 1), "m") << x;
}

}  // namespace
