/*
 * Shows message boxes on the UI thread and hands the answers back to whichever thread asked. Show
 * runs the box directly on the UI thread; from a worker it queues the box there and waits on a
 * shared condition variable. Without a QApplication, or once boxes are not answerable, requests go
 * to the stderr sink instead. The queued call and the waiting worker share ownership of the state,
 * so either may outlast the sink.
 */
#include "platform/qt/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/qt/WindowIds.h"

namespace pellora {

namespace {

// Ties a Qt button to the result code it returns; the same list adds the buttons and translates
// the click.
struct BoxButton {
    QMessageBox::StandardButton button;
    int result;
};

std::vector<BoxButton> ButtonsOf(unsigned style) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT},
                    {QMessageBox::Retry, IDRETRY},
                    {QMessageBox::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        default:
            return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(unsigned style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

struct PendingBox {
    bool done = false;
    int result = 0;
};

}  // namespace

// Call it on the UI thread only: exec runs a nested event loop there until the box closes.
int ShowQtMessageBox(const MessageBoxRequest& request) {
    QWidget* owner = WindowFromId(request.owner);
    if (owner) {
        QWidget* window = owner->window();
        if (window->isMinimized()) window->showNormal();
        window->raise();
        window->activateWindow();
    }
    QApplication::beep();

    QMessageBox box(IconOf(request.style), QString::fromStdString(request.caption),
                    QString::fromStdString(request.text), QMessageBox::NoButton, owner);
    // Otherwise Qt may take text that looks like markup for rich text.
    box.setTextFormat(Qt::PlainText);
    std::vector<BoxButton> buttons = ButtonsOf(request.style);
    for (const BoxButton& b : buttons) box.addButton(b.button);
    int defaultAnswer = DefaultMessageBoxAnswer(request.style);
    for (const BoxButton& b : buttons) {
        if (b.result == defaultAnswer) box.setDefaultButton(b.button);
        // Escape answers Cancel where there is one, and OK on a box with only OK.
        if (b.result == IDCANCEL || buttons.size() == 1) box.setEscapeButton(b.button);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const BoxButton& b : buttons)
        if (clicked && box.standardButton(clicked) == b.button) return b.result;
    // When no clicked button matches, a box with one button counts as OK and the others as
    // cancelled.
    return buttons.size() == 1 ? IDOK : IDCANCEL;
}

// One condition variable serves all waiting workers, so each also needs its own PendingBox to tell
// whose answer came.
struct QtMessageSink::State {
    std::mutex mutex;
    std::condition_variable answered;
    bool answerable = true;
};

QtMessageSink::QtMessageSink(bool answerable) : state_(std::make_shared<State>()) {
    state_->answerable = answerable;
}

QtMessageSink::~QtMessageSink() {
    SetAnswerable(false);
}

void QtMessageSink::SetAnswerable(bool answerable) {
    {
        // Changing the flag under the mutex keeps a worker from testing it and then missing the
        // wake-up. Turning it on needs no wake-up.
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->answerable = answerable;
        if (answerable) return;
    }
    state_->answered.notify_all();
}

bool QtMessageSink::IsAnswerable() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->answerable;
}

int QtMessageSink::Show(const MessageBoxRequest& request) {
    // This copy keeps the state alive if the sink is destroyed during the wait.
    std::shared_ptr<State> state = state_;
    QCoreApplication* app = QCoreApplication::instance();
    bool gui = app && qobject_cast<QApplication*>(app);
    if (!gui || !IsAnswerable()) return StderrMessageSink().Show(request);
    // Queuing from the UI thread and then waiting would block the very thread that has to show the
    // box.
    if (QThread::currentThread() == app->thread()) return ShowQtMessageBox(request);

    auto pending = std::make_shared<PendingBox>();
    bool queued = QMetaObject::invokeMethod(
        app,
        [state, pending, request] {
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                // The worker has already been released with the default answer, so a late box is
                // dropped.
                if (!state->answerable) return;
            }
            int result = ShowQtMessageBox(request);
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                pending->result = result;
                pending->done = true;
            }
            state->answered.notify_all();
        },
        Qt::QueuedConnection);
    if (!queued) return StderrMessageSink().Show(request);
    std::unique_lock<std::mutex> lock(state->mutex);
    // The condition is tested before sleeping, so an answer that arrives early is not missed.
    state->answered.wait(lock, [&] { return pending->done || !state->answerable; });
    // Tested first, so an answer already given wins over a release.
    if (pending->done) return pending->result;
    // Other threads need not wait for the mutex while stderr is written.
    lock.unlock();
    return StderrMessageSink().Show(request);  // released unanswered: say it and take the default
}

}  // namespace pellora
