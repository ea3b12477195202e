#pragma once
// A registered link message of this program: its text comes from the program's string table (each
// program numbers the same texts differently) and is registered the first time it is needed.

#include "platform/core/LinkMessage.h"

class RegisteredMessage {
public:
    explicit RegisteredMessage(int stringId) : stringId_(stringId) {}
    // A system message, whose id is known from the start.
    static RegisteredMessage System(unsigned id) {
        RegisteredMessage message(0);
        message.id_ = id;
        return message;
    }

    // The message id; 0 when the text is missing from the string table or cannot be registered (an
    // operation that needs the message then does nothing).
    unsigned Id();

private:
    int stringId_;
    unsigned id_ = 0;
};
