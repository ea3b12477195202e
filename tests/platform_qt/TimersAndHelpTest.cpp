/*
 * Runs timers and the help window against a live Qt event queue, so ticks and closings show up as
 * the tests process events. The timer tests count ticks in callbacks that capture the test's
 * locals by reference. The help tests write small pages into a temporary folder and look at the
 * window and page path the viewer reports. That window is shared by the whole program: the last
 * test expects none to be open, so a test that opens it has to close it again.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>

#include <atomic>
#include <thread>

#include "platform/qt/HelpViewer.h"
#include "platform/qt/WindowTimers.h"
#include "support/QtTestApplication.h"

using namespace pellora;
using pellora::test::ProcessEventsUntil;

TEST(WindowTimers, TicksUntilKilledAndSettingARunningIdRestartsIt) {
    QObject owner;
    WindowTimers timers(&owner);
    int ticks209 = 0, ticks210 = 0;
    timers.Set(209, 5, [&](int id) {
        EXPECT_EQ(id, 209);
        if (++ticks209 == 3) timers.Kill(209);  // a tick may kill its own timer
    });
    timers.Set(210, 5, [&](int) { ++ticks210; });
    // The new interval is far longer than the test runs, so a tick counted for 210 could come only
    // from the replaced timer.
    timers.Set(210, 100000, [&](int) { ++ticks210; });  // replaces the 5 ms timer
    EXPECT_TRUE(timers.IsRunning(209));
    ASSERT_TRUE(ProcessEventsUntil([&] { return ticks209 == 3; }));
    // The condition never holds, so this just processes events up to the limit: 60 / 5 = 12
    // periods in which a fourth tick would show.
    ProcessEventsUntil([] { return false; }, 60);
    EXPECT_EQ(ticks209, 3);
    EXPECT_FALSE(timers.IsRunning(209));
    EXPECT_EQ(ticks210, 0);
    EXPECT_TRUE(timers.IsRunning(210));
}

TEST(WindowTimers, AWorkerThreadStartsAndStopsTimersThatTickOnTheOwnersThread) {
    QObject owner;
    WindowTimers timers(&owner);
    std::atomic<int> ticks{0};
    bool onOwnerThread = true;
    // Joined at once, so the worker has ended before events are processed and the ticks cannot
    // depend on it.
    std::thread([&] {
        timers.Set(209, 5, [&](int) {
            onOwnerThread = onOwnerThread && QThread::currentThread() == owner.thread();
            ++ticks;
        });
    }).join();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ticks >= 2; }));
    std::thread([&] { timers.Kill(209); }).join();
    // Events left over from the kill run before the count is taken; a tick after that breaks the
    // equality.
    pellora::test::ProcessEvents();
    int after = ticks;
    ProcessEventsUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, after);
    EXPECT_TRUE(onOwnerThread);
}

namespace {
// The title is repeated in the body so that the visible text identifies the page. A failed
// ASSERT_TRUE leaves this helper but not the test that called it.
void WritePage(const QString& path, const char* title) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("<html><head><title>") + title + "</title></head><body><p>" + title +
            "</p></body></html>");
}
}  // namespace

TEST(HelpViewer, ShowsTheTopicPageAndTheContentsForAnUnknownTopic) {
    QTemporaryDir folder;
    WritePage(folder.filePath(QStringLiteral("index.html")), "Contents");
    WritePage(folder.filePath(QStringLiteral("21102.html")), "Open Initial Conditions");
    std::string dir = folder.path().toStdString();

    ASSERT_TRUE(ShowHelpPage(dir, 21102));
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->isVisible());
    EXPECT_EQ(HelpWindow()->parentWidget(), nullptr);  // belongs to no dialog
    EXPECT_EQ(HelpWindowPage(), dir + "/21102.html");
    EXPECT_TRUE(HelpWindow()->toPlainText().contains(QStringLiteral("Open Initial Conditions")));
    QTextBrowser* first = HelpWindow();

    // No 40000.html was written, so the viewer falls back to index.html and still reports success.
    ASSERT_TRUE(ShowHelpPage(dir, 40000));
    EXPECT_EQ(HelpWindow(), first);  // one help window per program
    EXPECT_EQ(HelpWindowPage(), dir + "/index.html");
    ASSERT_TRUE(ShowHelpContentsPage(dir));
    EXPECT_EQ(HelpWindowPage(), dir + "/index.html");

    CloseHelpWindow();
    pellora::test::ProcessEvents();
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindowPage(), "");
}

// Escape closes the help window; other keys leave it open.
TEST(HelpViewer, EscapeClosesTheHelpWindow) {
    QTemporaryDir folder;
    WritePage(folder.filePath(QStringLiteral("index.html")), "Contents");
    ASSERT_TRUE(ShowHelpContentsPage(folder.path().toStdString()));
    QTextBrowser* window = HelpWindow();
    ASSERT_NE(window, nullptr);
    const struct {
        Qt::Key key;
        bool closes;
    } keys[] = {{Qt::Key_Down, false}, {Qt::Key_A, false}, {Qt::Key_Escape, true}};
    // Escape has to come last: it closes the window, and the pointer must not be sent events after
    // that.
    for (const auto& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        pellora::test::ProcessEvents();
        EXPECT_EQ(HelpWindow() == nullptr, k.closes) << k.key;
    }
}

TEST(HelpViewer, AFolderWithoutPagesOpensNothing) {
    QTemporaryDir folder;
    // The folder exists but holds neither 104.html nor index.html, so the fallback fails as well.
    EXPECT_FALSE(ShowHelpPage(folder.path().toStdString(), 104));
    EXPECT_FALSE(ShowHelpContentsPage(folder.filePath(QStringLiteral("missing")).toStdString()));
    EXPECT_EQ(HelpWindow(), nullptr);
}
