/*
 * Maps timer ids to QTimer objects that are children of the owner. Set and Kill do their work at
 * once on the owner's thread and otherwise queue it there, so the map needs no lock as long as
 * KillAll and IsRunning are called on that thread too.
 */
#include "platform/qt/WindowTimers.h"

#include <QThread>
#include <QTimer>

namespace pellora {

WindowTimers::WindowTimers(QObject* owner) : owner_(owner) {}

WindowTimers::~WindowTimers() {
    KillAll();
}

void WindowTimers::Set(int timerId, int milliseconds, Tick onTick) {
    if (QThread::currentThread() == owner_->thread()) {
        SetHere(timerId, milliseconds, std::move(onTick));
        return;
    }
    // Queued work runs when the owner's event loop reaches it, so the timer is not yet running
    // when this call returns.
    QMetaObject::invokeMethod(
        owner_, [this, timerId, milliseconds, onTick] { SetHere(timerId, milliseconds, onTick); },
        Qt::QueuedConnection);
}

void WindowTimers::Kill(int timerId) {
    if (QThread::currentThread() == owner_->thread()) {
        KillHere(timerId);
        return;
    }
    QMetaObject::invokeMethod(
        owner_, [this, timerId] { KillHere(timerId); }, Qt::QueuedConnection);
}

void WindowTimers::KillAll() {
    for (auto& [id, timer] : timers_) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.clear();
}

bool WindowTimers::IsRunning(int timerId) const {
    return timers_.count(timerId) != 0;
}

void WindowTimers::SetHere(int timerId, int milliseconds, Tick onTick) {
    KillHere(timerId);
    auto* timer = new QTimer(owner_);
    // A negative period becomes 0, which ticks whenever the event loop has nothing else to do.
    timer->setInterval(milliseconds < 0 ? 0 : milliseconds);
    QObject::connect(timer, &QTimer::timeout, owner_, [onTick, timerId] { onTick(timerId); });
    timers_[timerId] = timer;
    timer->start();
}

void WindowTimers::KillHere(int timerId) {
    auto it = timers_.find(timerId);
    if (it == timers_.end()) return;
    // The tick that is running may kill its own timer: let Qt delete it once the tick is over.
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

}  // namespace pellora
