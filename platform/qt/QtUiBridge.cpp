/*
 * Carries messages from any thread to a handler on the context object's thread. Send calls the
 * handler directly when already there; otherwise it queues the call and sleeps until a result or a
 * close arrives. Post queues and returns at once, even on the context's own thread. Closing, by
 * hand or through the context's destruction, wakes the senders and turns queued calls into no-ops.
 */
#include "platform/qt/QtUiBridge.h"

#include <QThread>

#include <cerrno>
#include <condition_variable>
#include <mutex>

namespace pellora {

// The context pointer is read by worker threads, so it lives under the mutex and is cleared (by the
// context's destroyed signal, on its own thread) before the object goes.
struct QtUiBridge::State {
    std::mutex mutex;
    std::condition_variable answered;
    bool closed = false;
    QObject* context = nullptr;
    Handler handler;
    QMetaObject::Connection destroyedConnection;

    bool Closed() {
        // The mutex is not recursive, so don't call this while holding it.
        std::lock_guard<std::mutex> lock(mutex);
        return closed;
    }
    void Close() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closed = true;
            context = nullptr;
        }
        answered.notify_all();
    }
};

namespace {
struct PendingSend {
    bool done = false;
    long long result = 0;
};
}  // namespace

QtUiBridge::QtUiBridge(QObject* context, Handler handler) : state_(std::make_shared<State>()) {
    state_->context = context;
    state_->handler = std::move(handler);
    // With a null context the bridge starts closed: Send returns 0 and Post drops the message.
    state_->closed = context == nullptr;
    if (context) {
        // A weak pointer keeps the connection from extending the state's life.
        std::weak_ptr<State> weak = state_;
        state_->destroyedConnection = QObject::connect(context, &QObject::destroyed, [weak] {
            if (auto state = weak.lock()) state->Close();
        });
    }
}

QtUiBridge::~QtUiBridge() {
    Close();
    QObject::disconnect(state_->destroyedConnection);
}

void QtUiBridge::Close() {
    state_->Close();
}

bool QtUiBridge::IsClosed() const {
    return state_->Closed();
}

long long QtUiBridge::Send(const UiMessage& message) {
    std::shared_ptr<State> state = state_;
    auto pending = std::make_shared<PendingSend>();
    // Held until the call is queued, so Close cannot clear the context between the check and its
    // use.
    std::unique_lock<std::mutex> lock(state->mutex);
    if (state->closed) return 0;
    if (QThread::currentThread() == state->context->thread()) {
        // The handler may itself send, post or close, each of which takes this mutex.
        lock.unlock();
        return state->handler(message);
    }
    bool queued = QMetaObject::invokeMethod(
        state->context,
        [state, pending, message] {
            if (state->Closed()) return;
            errno = 0;  // a box shown while handling it names only a system error the handling met
            long long result = state->handler(message);
            {
                std::lock_guard<std::mutex> done(state->mutex);
                pending->result = result;
                pending->done = true;
            }
            state->answered.notify_all();
        },
        Qt::QueuedConnection);
    if (!queued) return 0;
    // Waiting releases the mutex, which lets the queued call store its result.
    state->answered.wait(lock, [&] { return pending->done || state->closed; });
    // A result stored before the close is still returned.
    return pending->done ? pending->result : 0;
}

void QtUiBridge::Post(const UiMessage& message) {
    std::shared_ptr<State> state = state_;
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->closed) return;
    QMetaObject::invokeMethod(
        state->context,
        [state, message] {
            if (state->Closed()) return;
            errno = 0;
            state->handler(message);
        },
        Qt::QueuedConnection);
}

}  // namespace pellora
