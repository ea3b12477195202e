/*
 * Checks where a window lands over a view, first as plain arithmetic on rectangles, then with real
 * Qt widgets whose position is read back. The widget test depends on a remembered view id that
 * outlasts a single call, so it sets and clears that id around the placements that use it.
 */
#include "framework/ui/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "framework/RunningProgram.h"
#include "platform/qt/WindowIds.h"
#include "support/QtTestApplication.h"

using namespace pellora;

TEST(WindowPositionOverView, CentresOrTopRightAndStaysOnTheScreens) {
    const QRect screens(0, 0, 1024, 768);
    struct Case {
        QRect view;
        QSize window;
        int mode;
        QPoint expected;
    } cases[] = {
        {{100, 100, 600, 400}, {200, 100}, 0, {300, 250}},
        {{100, 100, 601, 401}, {201, 101}, 0, {100 + 300 - 100, 100 + 200 - 50}},  // halves toward zero
        {{100, 100, 600, 400}, {200, 100}, 1, {500, 100}},                         // top-right corner
        {{100, 100, 600, 400}, {200, 100}, 7, {300, 250}},                         // any other mode centres
        {{800, 600, 400, 300}, {300, 200}, 0, {724, 568}},  // kept inside right and bottom
        {{10, 10, 200, 100}, {900, 700}, 0, {0, 0}},        // larger than the view
        {{10, 10, 200, 100}, {1500, 900}, 0, {0, 0}},       // larger than the screens
    };
    // In the fifth case the centred position is 850, 650, and the screen edges pull it back to
    // 1024 - 300 = 724 and 768 - 200 = 568. In the sixth it would be -340, -290, so it stops at
    // the screens' origin.
    for (const Case& c : cases)
        EXPECT_EQ(WindowPositionOverView(c.view, c.window, c.mode, screens), c.expected)
            << c.view.x() << " " << c.mode;
}

TEST(PlaceWindowOverView, MovesTheWindowOverTheReferenceOrTheProgramsView) {
    QWidget frame;
    frame.setGeometry(50, 40, 700, 500);
    auto* view = new QWidget(&frame);
    view->setGeometry(20, 30, 600, 400);
    frame.show();
    QWidget dialog;
    dialog.resize(200, 100);
    QPoint viewOrigin = view->mapToGlobal(QPoint(0, 0));

    CenterWindowOnView(&dialog, view);
    EXPECT_EQ(dialog.pos(), viewOrigin + QPoint(300 - 100, 200 - 50));

    QPoint before = dialog.pos();
    SetViewWindowOwner(0);
    PlaceWindowAtViewTopRight(&dialog);  // no view window known: stays
    EXPECT_EQ(dialog.pos(), before);

    SetViewWindowOwner(WindowId(view));
    PlaceWindowAtViewTopRight(&dialog);
    EXPECT_EQ(dialog.pos(), viewOrigin + QPoint(600 - 200, 0));
    CenterWindowOnView(&dialog);
    EXPECT_EQ(dialog.pos(), viewOrigin + QPoint(200, 150));
    // The view dies with `frame` at the end of the test, so its id must not stay behind for later
    // placements.
    SetViewWindowOwner(0);
}
