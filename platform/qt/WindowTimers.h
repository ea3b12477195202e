#pragma once
// Numbered timers of one window over QTimer, as a window's timers work: setting an id that is already
// running restarts it with the new period, and a timer ticks until it is killed. Set and Kill may be
// called from any thread; the ticks arrive on the owner's thread.

#include <QObject>

#include <functional>
#include <map>

class QTimer;

namespace pellora {

class WindowTimers {
public:
    using Tick = std::function<void(int timerId)>;

    explicit WindowTimers(QObject* owner);
    ~WindowTimers();
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    void Set(int timerId, int milliseconds, Tick onTick);
    void Kill(int timerId);
    void KillAll();
    bool IsRunning(int timerId) const;  // on the owner's thread

private:
    void SetHere(int timerId, int milliseconds, Tick onTick);
    void KillHere(int timerId);

    QObject* owner_;
    std::map<int, QTimer*> timers_;
};

}  // namespace pellora
