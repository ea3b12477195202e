#pragma once
// One QApplication for a whole test program, made before the first test runs (on the offscreen
// platform that ctest sets), and helpers that let queued work run.

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace pellora::test {

class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qgetenv("QT_QPA_PLATFORM").size()) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (QApplication::instance()) return;  // another environment of the same program made it
        static int argc = 1;
        static char name[] = "pellora-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

inline const bool kQtEnvironmentRegistered =
    (::testing::AddGlobalTestEnvironment(new QtTestEnvironment), true);

// Lets queued calls, timers and deferred deletions run for a while (or until `done` says so).
inline bool ProcessEventsUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

inline bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return ProcessEventsUntil(done, static_cast<int>(limit.count()));
}

inline void ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace pellora::test
