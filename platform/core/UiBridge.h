#pragma once
// How a worker thread talks to a window: by command ids, as the programs' windows number their commands.
// `Send` waits until the window has handled the message and returns its answer; `Post` queues it and
// returns at once. Messages are handled on the window's thread in the order they were sent or posted.

#include <string>

namespace pellora {

struct UiMessage {
    int command = 0;      // the command or code the window acts on
    long long value = 0;  // its number argument
    std::string text;     // its text argument (a line for a list, a path), copied with the message
};

class UiBridge {
public:
    virtual ~UiBridge() = default;
    // Handles the message on the window's thread and returns its result. Returns 0 without handling it
    // once the bridge is closed, so that a window that is going away never leaves a sender waiting.
    virtual long long Send(const UiMessage& message) = 0;
    // Queues the message; dropped once the bridge is closed.
    virtual void Post(const UiMessage& message) = 0;

    long long Send(int command, long long value = 0, std::string text = {}) {
        return Send(UiMessage{command, value, std::move(text)});
    }
    void Post(int command, long long value = 0, std::string text = {}) {
        Post(UiMessage{command, value, std::move(text)});
    }
};

}  // namespace pellora
