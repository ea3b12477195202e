/*
 * Puts a filter in front of the installed message sink. A request is either held back, leaving
 * only a flag in the application state, or it raises the frame, beeps and goes on to the wrapped
 * sink, whose answer comes back unchanged.
 */
#include "results/ui/ContourMessages.h"

#include <QApplication>
#include <QWidget>

#include <memory>

#include "platform/core/MessageSink.h"
#include "results/ContourAppState.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourFrame.h"

namespace {

bool FrameIsForeground() {
    // An installed test replaces the window check altogether; a null pointer brings the check
    // back, and a missing frame then counts as not in front.
    if (bool (*isForeground)() = TheContourApplication().isForeground) return isForeground();
    CMainFrame* frame = TheContourFrame();
    return frame && frame->isActiveWindow();
}

class ContourMessageSink : public pellora::MessageSink {
public:
    explicit ContourMessageSink(std::shared_ptr<pellora::MessageSink> next) : next_(std::move(next)) {}

    int Show(const pellora::MessageBoxRequest& request) override {
        ContourAppState& app = ContourApp();
        if (app.reloadInProgress && !FrameIsForeground()) {
            app.pendingReload = true;
            // The caller gets 1 although no box was shown, and the request itself is not kept.
            return 1;
        }
        if (CMainFrame* frame = TheContourFrame()) {
            if (frame->isMinimized()) frame->showNormal();
            frame->raise();
            frame->activateWindow();
        }
        QApplication::beep();
        return next_ ? next_->Show(request) : 0;
    }

    const std::shared_ptr<pellora::MessageSink>& Next() const { return next_; }

private:
    std::shared_ptr<pellora::MessageSink> next_;
};

}  // namespace

void InstallContourMessageBoxes() {
    std::shared_ptr<pellora::MessageSink> current = pellora::CurrentMessageSink();
    // A null sink fails this cast too, so it gets wrapped and Show then answers 0.
    if (dynamic_cast<ContourMessageSink*>(current.get())) return;
    pellora::InstallMessageSink(std::make_shared<ContourMessageSink>(current));
}

void InstallForegroundTest(bool (*isForeground)()) {
    TheContourApplication().isForeground = isForeground;
}
