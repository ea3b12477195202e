// Sketch Lines, Circles and Arcs clicked on the results view of the solved linear field: each click
// does its part, finished objects are the program's own and mark the settings modified, the rubber
// band follows the pointer between clicks and is gone when the tool ends.

#include "results_ui/ContourWindowTestSupport.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

#include "drawing/GridSnap.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "results/ContourCommandIds.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// Feeds synthetic mouse and key events to the results view's viewport and compares the stored
// objects with the model points of the same view positions. Clicks go through the active tool into
// the program's shared sketch lists, while the band is read from the view's overlay figures.
// Because the lists are shared, the tests count from the size found at the start. A tool must be
// chosen by its command before any click, and is ended by Escape or a right click.
class SketchShapeTools : public ContourWindowTest {
protected:
    void SetUp() override {
        ContourWindowTest::SetUp();
        ASSERT_FALSE(OpenSolvedProblem(false).empty());
        ProcessEventsUntil([] { return !ContourApp().reloadInProgress; });
        ProcessEvents();
        // The line test compares with unsnapped points, so a grid left snapping by another test
        // would break it.
        ThePageSettings().grid = GridSettings{};
        // Cleared after loading, so that a flag found set later comes from the sketching.
        TheResultsModel().contourModified = false;
    }
    // Positions are fractions of the viewport, with y from the top, so the tests do not depend on
    // the window's size.
    QPointF At(double fx, double fy) {
        return QPointF(View().viewport()->width() * fx, View().viewport()->height() * fy);
    }
    void Mouse(QEvent::Type type, QPointF at) {
        QWidget* viewport = View().viewport();
        // Qt names no button as the cause of a move, and a release no longer lists its own button
        // among those held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        // sendEvent delivers at once, so the effect can be checked on the next line without
        // running the event loop.
        QApplication::sendEvent(viewport, &event);
    }
    void Click(QPointF at) {
        // The move comes first because a real pointer reaches the spot before it presses.
        Mouse(QEvent::MouseMove, at);
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }
    void Escape() {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(View().viewport(), &key);
        ProcessEvents();
    }
    // The model point of a view point, and its grid point.
    void Model(QPointF at, double& x, double& y) { View().ClientToModel(at.toPoint(), x, y); }
    // Starts from the same whole pixel as Model and uses the grid as it is at the moment of the
    // call, so the grid must be set before the clicks being compared.
    void Snapped(QPointF at, double& x, double& y) {
        double mx = 0, my = 0;
        Model(at, mx, my);
        SnapPointToGrid(ThePageSettings().grid, mx, my, x, y);
    }
    // The inverted figures of the rubber band on the view.
    std::vector<DrawCallKind> Band() {
        std::vector<DrawCallKind> kinds;
        // Only figures drawn by inversion belong to the band; other overlay figures are passed
        // over. An empty result means there is no band.
        for (const DrawCall& call : View().OverlayFigures().Figures())
            if (call.rasterOp == RasterOp::Invert) kinds.push_back(call.kind);
        return kinds;
    }
    static SketchObjects& Objects() { return TheSketchObjects(); }
};

TEST_F(SketchShapeTools, SketchLinesChainsItsClicksAndClosesItsPropertiesAtTheFirst) {
    const std::size_t before = Objects().lines.size();
    // Set before the tool starts; the 2 and the 1 are expected again below as the thickness and
    // arrowEnd2 of the finished line.
    ContourTools().lineStyle = SketchLineStyle{2, 1, 0};
    ASSERT_TRUE(Run(kSketchLinesCommand));
    ASSERT_EQ(ContourToolMode(), ContourTool::SketchLines);
    EXPECT_NE(ActiveToolDialog(), nullptr) << "Sketch Line Properties opens with the tool";
    Mouse(QEvent::MouseMove, At(0.2, 0.2));
    EXPECT_TRUE(Band().empty()) << "no band before the first point";
    // The first click only fixes the start point: it closes the properties but adds no line and
    // leaves the settings unmodified.
    Click(At(0.3, 0.6));
    EXPECT_EQ(ActiveToolDialog(), nullptr);
    EXPECT_EQ(Objects().lines.size(), before);
    EXPECT_FALSE(TheResultsModel().contourModified);
    Mouse(QEvent::MouseMove, At(0.5, 0.5));
    EXPECT_EQ(Band(), std::vector<DrawCallKind>{DrawCallKind::Line});
    Click(At(0.6, 0.6));
    Click(At(0.6, 0.3));
    // Each click after the first ends one line and starts the next, so three clicks make two
    // lines.
    ASSERT_EQ(Objects().lines.size(), before + 2);
    // Read these references before another line is added, since a growing list may move its
    // elements.
    const SketchLine& a = Objects().lines[before];
    const SketchLine& b = Objects().lines[before + 1];
    double x = 0, y = 0;
    Model(At(0.3, 0.6), x, y);
    // Objects store floats while the view gives doubles, so the expected value is narrowed before
    // comparing.
    EXPECT_FLOAT_EQ(a.x1, static_cast<float>(x));
    EXPECT_FLOAT_EQ(a.y1, static_cast<float>(y));
    // Exact equality is right here, as the second line starts from the very end point of the
    // first.
    EXPECT_EQ(b.x1, a.x2);
    EXPECT_EQ(b.y1, a.y2);
    Model(At(0.6, 0.3), x, y);
    EXPECT_FLOAT_EQ(b.x2, static_cast<float>(x));
    EXPECT_FLOAT_EQ(b.y2, static_cast<float>(y));
    EXPECT_EQ(b.thickness, 2);
    EXPECT_EQ(b.arrowEnd2, 1);
    EXPECT_EQ(b.owner, ObjectOwner::Define);
    // Numbers count from 1: with no lines before, the second one is number 2.
    EXPECT_EQ(b.number, static_cast<int>(before) + 2);
    EXPECT_TRUE(TheResultsModel().contourModified);
    // Escape ends the chain and takes its band away; the tool chosen again starts without a point.
    Mouse(QEvent::MouseMove, At(0.4, 0.4));
    // Seeing the band here gives meaning to its absence after Escape.
    EXPECT_FALSE(Band().empty());
    Escape();
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_TRUE(Band().empty());
    ASSERT_TRUE(Run(kSketchLinesCommand));
    Click(At(0.2, 0.2));
    // Had the old end point survived, this single click would have added a third line.
    EXPECT_EQ(Objects().lines.size(), before + 2);
    Escape();
}

TEST_F(SketchShapeTools, SketchCirclesAndArcsTakeTheirClicksOnTheGridButAnArcsDirection) {
    GridSettings& grid = ThePageSettings().grid;
    grid.snap = grid.display = 1;
    // A quarter is exact in binary, so a snapped coordinate leaves a remainder of exactly 0 in the
    // fmod check below.
    grid.spacingX = grid.spacingY = 0.25f;
    const std::size_t circles = Objects().circles.size(), arcs = Objects().arcs.size();
    ASSERT_TRUE(Run(kSketchCirclesCommand));
    Click(At(0.4, 0.5));
    // The first click sets the centre and the second a point on the circle, so nothing is stored
    // yet.
    EXPECT_EQ(Objects().circles.size(), circles);
    Mouse(QEvent::MouseMove, At(0.6, 0.5));
    EXPECT_EQ(Band(), std::vector<DrawCallKind>{DrawCallKind::Ellipse});
    Click(At(0.6, 0.5));
    ASSERT_EQ(Objects().circles.size(), circles + 1);
    EXPECT_TRUE(Band().empty()) << "a finished circle has no band";
    const SketchCircle& c = Objects().circles[circles];
    double x = 0, y = 0;
    Snapped(At(0.4, 0.5), x, y);
    EXPECT_FLOAT_EQ(c.cx, static_cast<float>(x));
    EXPECT_FLOAT_EQ(c.cy, static_cast<float>(y));
    Snapped(At(0.6, 0.5), x, y);
    EXPECT_FLOAT_EQ(c.px, static_cast<float>(x));
    // Checks the snapping without relying on SnapPointToGrid, which also produced the expected
    // value above.
    EXPECT_EQ(std::fmod(c.px, 0.25f), 0.0f);
    EXPECT_TRUE(TheResultsModel().contourModified);
    Escape();

    ASSERT_TRUE(Run(kSketchArcsCommand));
    Click(At(0.4, 0.5));
    Mouse(QEvent::MouseMove, At(0.55, 0.5));
    // An arc takes three clicks: centre, start point and direction. The band is a full ellipse
    // while the start point is open and becomes an arc once only the direction is left.
    EXPECT_EQ(Band(), std::vector<DrawCallKind>{DrawCallKind::Ellipse});
    Click(At(0.6, 0.5));
    Mouse(QEvent::MouseMove, At(0.47, 0.33));
    EXPECT_EQ(Band(), std::vector<DrawCallKind>{DrawCallKind::Arc});
    Click(At(0.47, 0.33));
    ASSERT_EQ(Objects().arcs.size(), arcs + 1);
    const SketchArc& a = Objects().arcs[arcs];
    Snapped(At(0.4, 0.5), x, y);
    EXPECT_FLOAT_EQ(a.cx, static_cast<float>(x));
    Snapped(At(0.6, 0.5), x, y);
    EXPECT_FLOAT_EQ(a.x1, static_cast<float>(x));
    EXPECT_FLOAT_EQ(a.y1, static_cast<float>(y));
    // Model is used instead of Snapped although the grid is on, because the third click is not
    // moved to a grid point.
    Model(At(0.47, 0.33), x, y);
    EXPECT_FLOAT_EQ(a.x2, static_cast<float>(x)) << "the direction is where the pointer was";
    EXPECT_FLOAT_EQ(a.y2, static_cast<float>(y));
    // A right click ends the tool in the middle of an arc, and takes its band away.
    Click(At(0.4, 0.5));
    Mouse(QEvent::MouseMove, At(0.5, 0.5));
    EXPECT_FALSE(Band().empty());
    QWidget* viewport = View().viewport();
    // For a press, the pressed button is also among the held ones, so the right button is given
    // twice.
    QMouseEvent right(QEvent::MouseButtonPress, At(0.5, 0.5), viewport->mapToGlobal(At(0.5, 0.5)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &right);
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_TRUE(Band().empty());
    // The count is still one more than at the start: the arc left after its centre click is not
    // stored.
    EXPECT_EQ(Objects().arcs.size(), arcs + 1);
}

}  // namespace
