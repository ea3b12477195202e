#pragma once
// How a worker thread talks to a window: by command ids, as the programs' windows number their commands.
// `Send` waits until the window has handled the message and returns its answer; `Post` queues it and
// returns at once. Messages are handled on the window's thread in the order they were sent or posted.
//
// The rules every bridge and its workers keep:
// - A worker thread (std::thread) reaches a window only through its UI bridge: send waits, post queues.
//   Flags a worker polls (stop, halt, pause) are std::atomic.
// - A bridge is owned by shared pointers: the window holds one and every worker its own copy, so a
//   worker never sends through a bridge that is gone; once the window closes the bridge a send answers
//   0 at once.
// - No lock is held across a send, nor across anything else that runs an event loop (a message box, a
//   modal dialog): the loop may run a handler that takes the same lock on the user-interface thread.
// - A request a worker repeats faster than the window serves it (a redraw) is merged: the worker posts
//   one and waits for nothing; the window takes it, builds what it shows under the data's lock, and
//   paints after releasing it.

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
