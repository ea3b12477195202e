#pragma once
// The receiving side of the link: what stands in for a program window that other programs can reach.
// An endpoint listens on a local socket named by its id in the user's runtime folder. A listener
// thread takes incoming messages off the socket and queues them; the program's handler sees them only
// when the thread that owns the endpoint dispatches (its program loop, or Pump in a headless run).
// The owning thread is the one that opened the endpoint; while it waits in a send of its own, the
// messages sent to its endpoints (those awaiting a reply) are dispatched, so two programs that send
// to each other never deadlock.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/LinkMessage.h"

namespace pellora {

class LinkEndpoint {
public:
    // Returns the handler's result, which a sent message's sender receives.
    using Handler = std::function<long long(const LinkMessage&)>;

    // Opens an endpoint with a fresh id. Nothing, with `error` filled, when the runtime folder or the
    // socket cannot be set up.
    static std::unique_ptr<LinkEndpoint> Open(Handler handler, std::string* error = nullptr);
    // Stops listening and removes the socket. Messages still queued are dropped; their senders get no reply.
    ~LinkEndpoint();
    LinkEndpoint(const LinkEndpoint&) = delete;
    LinkEndpoint& operator=(const LinkEndpoint&) = delete;

    LinkEndpointId Id() const;

    // A descriptor that is readable while messages wait: a program loop watches it and calls
    // DispatchPending when it becomes readable.
    int WaitingDescriptor() const;
    // Hands every waiting message to the handler on the calling thread; returns how many. May be called
    // again from inside the handler (a nested loop, such as a modal box, keeps messages flowing).
    int DispatchPending();
    // Waits up to `wait` for a message, then dispatches what waits. For headless runs and tests.
    int Pump(std::chrono::milliseconds wait);

    struct State;

private:
    explicit LinkEndpoint(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

// The process that opened endpoint `id` (ids are made from the process id); 0 for no endpoint.
long long LinkEndpointProcess(LinkEndpointId id);

// Dispatches, on the calling thread, the sent messages waiting for endpoints that this thread owns.
// Used while the thread waits for a reply of its own.
void DispatchSentMessagesOfThisThread();

}  // namespace pellora
