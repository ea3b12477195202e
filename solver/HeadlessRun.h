#pragma once
// Runs without windows (tests, batch runs): a bridge that stands for both the run dialog and the main
// window, writing the run's lines to a stream and keeping the finish message for the waiting caller.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>

#include "platform/core/UiBridge.h"

class CHeadlessRunBridge : public pellora::UiBridge {
public:
    // Lines (iteration, step and water-balance lines) go to `out`, one per line.
    explicit CHeadlessRunBridge(std::ostream& out);

    using UiBridge::Post;
    using UiBridge::Send;
    long long Send(const pellora::UiMessage& message) override;
    void Post(const pellora::UiMessage& message) override;

    // Called on the sending thread for every line, after it was written (tests use it to press Stop or
    // Halt Iteration at a chosen line).
    std::function<void(int command, const std::string& text)> onLine;

    // Waits for the finish message and returns its result.
    int WaitForFinish();

private:
    std::ostream& out_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    int result_ = 0;
};

// Runs the data file at `path` as the Start button does, with `bridge` installed for the run's
// messages, and returns the run's result: 1 when it ran to its end and wrote its results, 0 when it
// could not start (after the message of the failing step), failed or was stopped.
int RunDataFileHeadless(const std::string& path, CHeadlessRunBridge& bridge);
