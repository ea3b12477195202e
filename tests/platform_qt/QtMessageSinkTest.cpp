/*
 * Shows message boxes through the sink and checks the button id that comes back, from the UI
 * thread and from a worker. Show blocks until it has an answer, so each test must arrange the
 * answer beforehand with a timer that fires inside the box's own event loop, or else make the sink
 * unanswerable. In that last state the text goes to stderr and the style's default button is
 * returned.
 */
#include "platform/qt/QtMessageSink.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>

#include "platform/qt/WindowIds.h"
#include "support/QtTestApplication.h"

using namespace pellora;
using pellora::test::ProcessEventsUntil;

namespace {

// Null when no modal widget is up or when the active one is not a message box.
QMessageBox* OpenBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// What a box looked like when it came up, and which button the test pressed.
struct SeenBox {
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;
    bool onUiThread = false;
};

// Copies what the tests need while the box still exists; it must be called before the click that
// closes it.
SeenBox Inspect(QMessageBox* box) {
    SeenBox seen;
    seen.text = box->text();
    seen.caption = box->windowTitle();
    seen.icon = box->icon();
    for (QAbstractButton* b : box->buttons()) seen.buttons.push_back(box->standardButton(b));
    // Platforms lay buttons out in different orders, so the list is sorted here and the expected
    // one is sorted before comparing.
    std::sort(seen.buttons.begin(), seen.buttons.end());
    seen.defaultButton =
        box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
    seen.parent = box->parentWidget();
    // A widget belongs to the thread that created it, so this tells where the box was made.
    seen.onUiThread = box->thread() == QApplication::instance()->thread();
    return seen;
}

// Presses `button` on the next box that comes up on the UI thread.
void AnswerNextBox(QMessageBox::StandardButton button, SeenBox* seen) {
    // Must be called before Show, which does not return until the box is closed. The timer then
    // fires in the box's loop, and sets itself again for as long as no box is up. `seen` has to
    // outlive it.
    QTimer::singleShot(0, [button, seen] {
        QMessageBox* box = OpenBox();
        if (!box) {
            AnswerNextBox(button, seen);  // not up yet
            return;
        }
        *seen = Inspect(box);
        box->button(button)->click();
    });
}

}  // namespace

TEST(QtMessageSink, ShowsTheBoxWithTheStyleAndReturnsTheButtonPressed) {
    QtMessageSink sink;
    QWidget owner;
    struct Case {
        unsigned style;
        QMessageBox::StandardButton press;
        int expected;
        std::vector<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
    };
    // Without a default-button flag the first button is the default, as Yes is for the third case;
    // MB_DEFBUTTON2 with Yes and No makes it No. The second and third cases press a button other
    // than the default, which shows that the result comes from the click.
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION,
         QMessageBox::Ok,
         IDOK,
         {QMessageBox::Ok},
         QMessageBox::Ok,
         QMessageBox::Warning},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION,
         QMessageBox::Yes,
         IDYES,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::No,
         QMessageBox::Question},
        {MB_YESNOCANCEL | MB_ICONINFORMATION,
         QMessageBox::Cancel,
         IDCANCEL,
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::Yes,
         QMessageBox::Information},
        {MB_RETRYCANCEL | MB_ICONERROR,
         QMessageBox::Retry,
         IDRETRY,
         {QMessageBox::Retry, QMessageBox::Cancel},
         QMessageBox::Retry,
         QMessageBox::Critical},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
         QMessageBox::Ignore,
         IDIGNORE,
         {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
         QMessageBox::Ignore,
         QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        AnswerNextBox(c.press, &seen);
        // The "%s" and the double space must reach the box unchanged, so the text may not be
        // treated as a format.
        int result = sink.Show({WindowId(&owner), "Cannot open this file:  50%s.qnd", "Error 2", c.style});
        auto expectedButtons = c.buttons;
        std::sort(expectedButtons.begin(), expectedButtons.end());
        EXPECT_EQ(result, c.expected) << c.style;
        EXPECT_EQ(seen.buttons, expectedButtons) << c.style;
        EXPECT_EQ(seen.defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(seen.icon, c.icon) << c.style;
        EXPECT_EQ(seen.text, QStringLiteral("Cannot open this file:  50%s.qnd"));
        EXPECT_EQ(seen.caption, QStringLiteral("Error 2"));
        EXPECT_EQ(seen.parent, &owner);
    }
}

TEST(QtMessageSink, AWorkerThreadWaitsUntilTheBoxIsAnsweredOnTheUiThread) {
    QtMessageSink sink;
    // -1 stands for "not answered yet"; it is atomic because the worker writes it while the UI
    // thread reads it.
    std::atomic<int> result{-1};
    int whileUp = 0;
    SeenBox seen;
    // The box runs its own loop on the UI thread; answer it from there once the worker has waited a while.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QMessageBox* box = OpenBox();
        if (!box) return;
        // Stopped before the click so that it cannot fire again for the same box.
        answerer.stop();
        // Gives a worker that had wrongly returned early time to store its result, which `whileUp`
        // would then pick up.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        whileUp = result.load();
        seen = Inspect(box);
        box->button(QMessageBox::No)->click();
    });
    answerer.start(5);
    std::thread worker([&] { result = sink.Show({0, "Halt the run?", "Error", MB_YESNO}); });
    // Events must be handled here before joining: the worker waits for the box, and the box needs
    // this thread.
    ASSERT_TRUE(ProcessEventsUntil([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(whileUp, -1);  // the worker was still waiting while the box was up
    EXPECT_TRUE(seen.onUiThread);
    EXPECT_EQ(seen.text, QStringLiteral("Halt the run?"));
    EXPECT_EQ(result.load(), IDNO);
}

TEST(QtMessageSink, WhenNobodyCanAnswerBoxesGoToStderrWithTheirDefault) {
    QtMessageSink sink(false);
    ::testing::internal::CaptureStderr();
    int result = sink.Show({0, "Data file not found.", "Error", MB_YESNO | MB_DEFBUTTON2});
    int worker = 0;
    // No events are handled while this thread waits in join, so the worker's call has to finish
    // without the UI thread. OK is expected as the first button, since the style names no default.
    std::thread t([&] { worker = sink.Show({0, "From the worker.", "Error", MB_OKCANCEL}); });
    t.join();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(worker, IDOK);
    EXPECT_NE(err.find("Error: Data file not found."), std::string::npos);
    EXPECT_NE(err.find("Error: From the worker."), std::string::npos);
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST(QtMessageSink, StoppingAnswersReleasesAWaitingWorkerWithTheDefault) {
    QtMessageSink sink;
    std::atomic<int> result{-1};
    std::thread worker([&] { result = sink.Show({0, "Still running?", "Error", MB_YESNO | MB_DEFBUTTON2}); });
    // The UI thread is busy shutting down and handles no events: the worker must not hang.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ::testing::internal::CaptureStderr();
    // Called with the worker's request still queued and no events handled since. It has to release
    // the worker itself, or the join would never return.
    sink.SetAnswerable(false);
    worker.join();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.load(), IDNO);
    EXPECT_NE(err.find("Still running?"), std::string::npos);
    // Gives a request left in the queue its chance to open a box, so that the check after it means
    // something.
    pellora::test::ProcessEvents();
    EXPECT_EQ(OpenBox(), nullptr);  // the queued box was dropped
}
