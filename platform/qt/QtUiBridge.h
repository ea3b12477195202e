#pragma once
// The UI bridge on Qt: messages from worker threads are handled on the thread of a context object
// (a dialog, a main window). A send from that thread itself is handled at once, as a window handles a
// message sent to it by its own thread.

#include <QObject>

#include <functional>
#include <memory>

#include "platform/core/UiBridge.h"

namespace pellora {

class QtUiBridge : public UiBridge {
public:
    using Handler = std::function<long long(const UiMessage&)>;

    // Messages go to `handler` on the thread of `context`. The bridge closes itself when the context is
    // destroyed.
    QtUiBridge(QObject* context, Handler handler);
    ~QtUiBridge() override;

    using UiBridge::Post;
    using UiBridge::Send;
    long long Send(const UiMessage& message) override;
    void Post(const UiMessage& message) override;

    // Releases every sender still waiting (their Send returns 0) and drops what is queued. Call it on
    // the context's thread before waiting for a worker to end, so that the worker can never be stuck in
    // a send that nobody will handle.
    void Close();
    bool IsClosed() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace pellora
