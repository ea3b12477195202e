#pragma once
// The desktop message sink: each box is a QMessageBox shown on the UI thread. A worker thread that
// raises a box waits until it has been answered. When nobody can answer (a batch run without a
// display) the program says so, and boxes go to stderr with their default answer.

#include <memory>

#include "platform/core/MessageSink.h"

namespace pellora {

class QtMessageSink : public MessageSink {
public:
    explicit QtMessageSink(bool answerable = true);
    ~QtMessageSink() override;

    int Show(const MessageBoxRequest& request) override;

    // Whether a person can answer the boxes. Turning it off also answers every box a worker is
    // still waiting for with its default, so a program that is shutting down can wait for its
    // workers without a box holding one of them.
    void SetAnswerable(bool answerable);
    bool IsAnswerable() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Shows one box on the calling (UI) thread and returns its result: the QMessageBox for a request.
int ShowQtMessageBox(const MessageBoxRequest& request);

}  // namespace pellora
