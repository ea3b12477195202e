#pragma once
// The sending side of the link: post (queued, no reply), send (waits for the receiver's result) and
// broadcast (posted to every live endpoint), between endpoints of any processes of this user.
//
// A send never hangs its caller: while it waits, it checks now and then that the receiver's program
// loop still takes messages. When that loop stays silent for the send time-out (it is stuck, or its
// process is stopped) the send gives up with TimedOut. A receiver that shows a box or does other work
// while it keeps its loop running is not silent, however long the user takes.

#include <chrono>
#include <vector>

#include "platform/core/LinkMessage.h"

namespace pellora {

enum class LinkStatus {
    Delivered,   // posted, or sent and answered
    NoEndpoint,  // no program listens under that id (never did, or has ended)
    TimedOut,    // the receiver stayed silent for the send time-out
    Failed,      // the connection broke, or the receiver ended before it answered
};

struct LinkSendResult {
    LinkStatus status = LinkStatus::Failed;
    long long reply = 0;  // the receiver's result; 0 unless Delivered
    bool Answered() const { return status == LinkStatus::Delivered; }
};

bool PostLinkMessage(LinkEndpointId to, const LinkMessage& message);
bool PostLinkMessage(LinkEndpointId to, unsigned message, long long wParam, long long lParam);

LinkSendResult SendLinkMessage(LinkEndpointId to, const LinkMessage& message);
LinkSendResult SendLinkMessage(LinkEndpointId to, unsigned message, long long wParam, long long lParam);

// Sends copy-data: `bytes` with the sender's tag (dwData) and wParam; the receiver sees WM_COPYDATA.
// Fails without sending when there are more than kLinkCopyDataMax bytes.
LinkSendResult SendLinkCopyData(LinkEndpointId to, long long wParam, unsigned long long tag,
                                std::vector<unsigned char> bytes);

// Posts the message to every live endpoint of this user, the caller's own included. Sockets left by
// programs that have died are removed on the way. Returns how many endpoints took the message.
int BroadcastLinkMessage(unsigned message, long long wParam, long long lParam);

// How long a receiver may stay silent before a send gives up (and the longest a post waits for a
// receiver whose backlog is full). Process-wide; 10 s unless set.
void SetLinkSendTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds LinkSendTimeout();

}  // namespace pellora
