/*
 * Checks the splash window, which ShowSplash opens and closes according to a step number and
 * SplashWindow returns while it exists. Step 2 shows it during start-up, step 1 shows it with a
 * closing timer, step 0 waits until it is closed, and step 5 closes it. The window and the
 * command-line flag are shared by the process, so the fixture resets the flag before each test and
 * waits for the window to go afterwards.
 */
#include "framework/ui/Splash.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "framework/RunningProgram.h"
#include "platform/qt/ImageResources.h"
#include "platform/qt/WindowIds.h"
#include "support/QtTestApplication.h"

using namespace pellora;
using pellora::test::ProcessEvents;
using pellora::test::ProcessEventsUntil;

namespace {
constexpr int kSolverSplash = 4505;

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        QImage picture(120, 80, QImage::Format_RGB32);  // 24-bit colour: no palette involved
        picture.fill(QColor(20, 90, 160));
        // The picture is registered under the splash id written as text, so this name must agree
        // with kSolverSplash.
        RegisterImageResource(QStringLiteral("4505"), picture);
        SetSplashCommandLineHasArguments(false);
        main.setGeometry(100, 80, 400, 300);
        main.show();
    }
    void TearDown() override {
        // Step 5 may only mark a window whose timer has not ticked yet, so events are run until it
        // has really gone. It must not outlast its owner, which is destroyed with the fixture.
        ShowSplash(&main, kSolverSplash, 5);
        ProcessEventsUntil([] { return SplashWindow() == nullptr; });
        ProcessEvents();
    }
    QWidget main;
};
}  // namespace

// The first case works out as x = 100 + 200 - 61 = 239 and y = 80 + 150 - 41 = 189. In the third,
// centring gives x = 10 + 50 - 150 = -90, which is raised to 0.
TEST(SplashPosition, CentredOverTheOwnerPushedInsideItsRightEdgeAndNeverNegative) {
    struct Case {
        QRect owner;
        QSize splash;
        QPoint expected;
    } cases[] = {
        {{100, 80, 400, 300}, {122, 82}, {100 + 200 - 61, 80 + 150 - 41}},
        {{100, 80, 401, 301}, {121, 81}, {100 + 200 - 60, 80 + 150 - 40}},  // halves toward zero
        {{10, 10, 100, 60}, {300, 200}, {0, 0}},                            // larger than the owner
        {{-50, -40, 100, 80}, {20, 20}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplashPositionOverOwner(c.owner, c.splash), c.expected) << c.owner.x();
}

TEST_F(SplashTest, ShowsThePictureInAThinBorderCentredOverTheOwner) {
    EXPECT_EQ(ShowSplash(&main, kSolverSplash, 2), -1);
    QWidget* splash = SplashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    // The picture is 120 by 80, and a border of one pixel on each side makes it 122 by 82.
    EXPECT_EQ(splash->size(), QSize(122, 82));
    // The frame geometry is used, so the splash is centred over the whole window, title bar
    // included.
    EXPECT_EQ(splash->pos(), SplashPositionOverOwner(main.frameGeometry(), splash->size()));
    QImage shown = splash->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(60, 40)), QColor(20, 90, 160));
    ShowSplash(&main, kSolverSplash, 3);
    EXPECT_EQ(SplashWindow(), splash);  // later steps show the same window again
    ShowSplash(&main, kSolverSplash, 5);
    EXPECT_EQ(SplashWindow(), nullptr);
}

TEST_F(SplashTest, AProgramStartedWithADataFileShowsNoSplashDuringStartUp) {
    SetSplashCommandLineHasArguments(true);
    for (int step : {2, 3, 4, 1}) ShowSplash(&main, kSolverSplash, step);
    EXPECT_EQ(SplashWindow(), nullptr);
    // Step 0 still shows it and waits until it is closed.
    QTimer::singleShot(20, [this] {
        EXPECT_NE(SplashWindow(), nullptr);
        EXPECT_FALSE(main.isEnabled());  // the main window takes no input meanwhile
        ShowSplash(&main, kSolverSplash, 5);
    });
    // This call runs events until the splash is closed, so the timer set above fires inside it and
    // its step 5 lets the call return.
    ShowSplash(&main, kSolverSplash, 0);
    EXPECT_EQ(SplashWindow(), nullptr);
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(SplashTest, AfterStartUpAKeyOrClickClosesItAtOnce) {
    ShowSplash(&main, kSolverSplash, 1);
    ASSERT_NE(SplashWindow(), nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // The event is delivered directly and no events are run afterwards, so the window has to be
    // gone as soon as the key is handled.
    QCoreApplication::sendEvent(SplashWindow(), &key);
    EXPECT_EQ(SplashWindow(), nullptr);

    ShowSplash(&main, kSolverSplash, 2);  // during start-up input does not close it
    QCoreApplication::sendEvent(SplashWindow(), &key);
    EXPECT_NE(SplashWindow(), nullptr);
}

TEST_F(SplashTest, CloseBeforeTheTimerWaitsForItsTickAndAfterItClosesAtOnce) {
    QElapsedTimer clock;
    clock.start();
    ShowSplash(&main, kSolverSplash, 1);
    ShowSplash(&main, kSolverSplash, 5);
    EXPECT_NE(SplashWindow(), nullptr);  // only marked
    ASSERT_TRUE(ProcessEventsUntil([] { return SplashWindow() == nullptr; }, 3000));
    // The 50 ms of slack allow for a Qt timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), kSplashCloseMilliseconds - 50);

    ShowSplash(&main, kSolverSplash, 1);
    // The condition is never true, so this just runs events until the closing tick has passed,
    // with 200 ms to spare.
    ProcessEventsUntil([] { return false; }, kSplashCloseMilliseconds + 200);
    ASSERT_NE(SplashWindow(), nullptr);  // the tick alone does not close it
    ShowSplash(&main, kSolverSplash, 5);
    EXPECT_EQ(SplashWindow(), nullptr);
}
