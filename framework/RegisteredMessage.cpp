/*
 * Registers a message's text on first need and keeps the id; while the id is still 0, each call
 * tries again.
 */
#include "framework/RegisteredMessage.h"

#include "framework/StringTable.h"

unsigned RegisteredMessage::Id() {
    if (id_ == 0 && stringId_ != 0) id_ = pellora::RegisterLinkMessage(LoadProgramString(stringId_));
    return id_;
}
