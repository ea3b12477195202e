/*
 * Delivers link messages over short-lived connections, one frame for each. Posts and sends first
 * pass IsSendable, then Deliver connects and writes the frame under a single deadline. A post
 * closes its connection at once, while a send keeps it open and polls it for the answer. During
 * that wait the send pings the receiver on a second connection and serves messages sent to the
 * calling thread's own endpoints, so two threads that send to each other do not block one another.
 * A broadcast is a series of posts to the ids found in the endpoint folder.
 */
#include "platform/core/LinkTransport.h"

#include <dirent.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

#include "platform/core/LinkEndpoint.h"
#include "platform/core/LinkWire.h"

namespace pellora {

using link::Clock;

namespace {

// Atomic because any thread may set it while others send. A send reads its silence limit once at
// the start, so a change does not alter the limit of a wait already under way.
std::atomic<long long> g_sendTimeoutMs{10000};

LinkStatus FromConnect(link::ConnectResult result) {
    switch (result) {
        case link::ConnectResult::Connected:
            return LinkStatus::Delivered;
        case link::ConnectResult::NoEndpoint:
            return LinkStatus::NoEndpoint;
        case link::ConnectResult::TimedOut:
            return LinkStatus::TimedOut;
        case link::ConnectResult::Failed:
            break;
    }
    return LinkStatus::Failed;
}

// Opens a connection and writes one frame on it.
LinkStatus Deliver(LinkEndpointId to, link::FrameKind kind, const LinkMessage& message, int& fd) {
    // One deadline covers connecting and writing together, so time spent on a full backlog is
    // taken from the time left to write.
    auto deadline = Clock::now() + LinkSendTimeout();
    LinkStatus status = FromConnect(link::ConnectToEndpoint(to, deadline, fd));
    if (status != LinkStatus::Delivered) return status;
    if (!link::WriteAll(fd, link::EncodeFrame(kind, message), deadline)) {
        // Closing resets fd to -1, so a caller that gets any status but Delivered has nothing to
        // close.
        link::CloseDescriptor(fd);
        return LinkStatus::Failed;
    }
    return LinkStatus::Delivered;
}

// A registered id must have its text in this process, since the frame carries the text and not the
// number. Message 0 is refused here; pings carry 0 but go straight to Deliver.
bool IsSendable(const LinkMessage& message) {
    if (message.data.size() > kLinkCopyDataMax) return false;
    if (message.message >= kFirstRegisteredMessage) return !LinkMessageText(message.message).empty();
    return message.message != 0;
}

// A message of numbers alone (no bytes).
LinkMessage NumberedMessage(unsigned message, long long wParam, long long lParam) {
    LinkMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

}  // namespace

void SetLinkSendTimeout(std::chrono::milliseconds timeout) {
    // At least 1 ms: with a limit of zero, SendLinkMessage would give up in its first round,
    // before it polled for the answer.
    g_sendTimeoutMs = std::max<long long>(1, timeout.count());
}

std::chrono::milliseconds LinkSendTimeout() {
    return std::chrono::milliseconds(g_sendTimeoutMs.load());
}

bool PostLinkMessage(LinkEndpointId to, const LinkMessage& message) {
    if (!IsSendable(message)) return false;
    int fd = -1;
    LinkStatus status = Deliver(to, link::FrameKind::Post, message, fd);
    // Runs after failures too, as CloseDescriptor accepts -1. Delivered means here that the frame
    // was written, not that a handler has run.
    link::CloseDescriptor(fd);
    return status == LinkStatus::Delivered;
}

bool PostLinkMessage(LinkEndpointId to, unsigned message, long long wParam, long long lParam) {
    return PostLinkMessage(to, NumberedMessage(message, wParam, lParam));
}

LinkSendResult SendLinkMessage(LinkEndpointId to, const LinkMessage& message) {
    LinkSendResult result;
    if (!IsSendable(message)) return result;
    int replyFd = -1;
    result.status = Deliver(to, link::FrameKind::Send, message, replyFd);
    if (result.status != LinkStatus::Delivered) return result;

    // Wait for the answer. Pings show whether the receiver's loop still takes messages; the messages
    // sent to this thread's own endpoints are handled meanwhile.
    const auto silence = LinkSendTimeout();
    // Four pings fit into one silence limit: 10 s gives a ping every 2.5 s. The floor keeps short
    // limits from flooding the receiver: 8 ms gives 5 ms, not 2.
    const auto pingEvery = std::max<Clock::duration>(silence / 4, std::chrono::milliseconds(5));
    Clock::time_point lastSign = Clock::now();
    Clock::time_point nextPing = lastSign + pingEvery;
    int pingFd = -1;
    const LinkMessage ping;  // its contents do not matter: the receiver's loop answers it

    // Stands unless the loop sets another status; the break on silence relies on it.
    result.status = LinkStatus::TimedOut;
    for (;;) {
        Clock::time_point now = Clock::now();
        // Measured from the last sign of life, not from the start, so a slow handler may take
        // longer than the limit as long as pings are answered.
        if (now - lastSign >= silence) break;
        // At most one ping is open at a time. A ping that cannot be delivered does not end the
        // send; it is tried again after the next interval.
        if (pingFd < 0 && now >= nextPing) {
            if (Deliver(to, link::FrameKind::Ping, ping, pingFd) != LinkStatus::Delivered) pingFd = -1;
            nextPing = now + pingEvery;
        }

        // Collected anew in each round, since handlers run below may change what waits. keepAlive
        // lasts until the end of the round and so covers the poll.
        std::vector<int> own;
        std::vector<std::shared_ptr<void>> keepAlive;
        link::CollectSentWaitingOfThisThread(own, keepAlive);
        std::vector<pollfd> fds{{replyFd, POLLIN, 0}};
        if (pingFd >= 0) fds.push_back({pingFd, POLLIN, 0});
        for (int fd : own) fds.push_back({fd, POLLIN, 0});
        // With a ping open there is no other to send, so only the silence limit can end the wait;
        // otherwise the poll also wakes for the next ping.
        Clock::time_point wake = std::min(lastSign + silence, pingFd < 0 ? nextPing : lastSign + silence);
        int ready = ::poll(fds.data(), fds.size(), link::MillisecondsUntil(wake));
        if (ready < 0 && errno != EINTR) {
            result.status = LinkStatus::Failed;
            break;
        }
        if (ready <= 0) continue;
        // Slot 0 is the reply, slot 1 the ping if one is open, and the rest are this thread's own.
        // A hang-up sets revents too, and ReadFrame then returns nothing.
        if (fds[0].revents) {
            auto answer = link::ReadFrame(replyFd, Clock::now() + silence);
            if (answer && answer->kind == link::FrameKind::Answer) {
                result.status = LinkStatus::Delivered;
                result.reply = answer->message.wParam;
            } else {
                result.status = LinkStatus::Failed;  // the receiver went away without answering
            }
            break;
        }
        std::size_t ownFrom = 1;
        // pingFd is unchanged since fds was built, so it still tells whether slot 1 is the ping.
        // ownFrom must be set before the descriptor is closed below.
        if (pingFd >= 0) {
            ownFrom = 2;
            if (fds[1].revents) {
                auto pong = link::ReadFrame(pingFd, Clock::now() + silence);
                if (pong && pong->kind == link::FrameKind::Answer) lastSign = Clock::now();
                link::CloseDescriptor(pingFd);
            }
        }
        bool ownWaiting = false;
        for (std::size_t i = ownFrom; i < fds.size(); ++i) ownWaiting |= fds[i].revents != 0;
        if (ownWaiting) {
            DispatchSentMessagesOfThisThread();
            lastSign =
                Clock::now();  // time spent in this thread's own handlers is not the receiver's silence
        }
    }
    link::CloseDescriptor(pingFd);
    link::CloseDescriptor(replyFd);
    if (!result.Answered()) result.reply = 0;
    return result;
}

LinkSendResult SendLinkMessage(LinkEndpointId to, unsigned message, long long wParam, long long lParam) {
    return SendLinkMessage(to, NumberedMessage(message, wParam, lParam));
}

LinkSendResult SendLinkCopyData(LinkEndpointId to, long long wParam, unsigned long long tag,
                                std::vector<unsigned char> bytes) {
    LinkMessage m;
    m.message = WM_COPYDATA;
    m.wParam = wParam;
    m.dataTag = tag;
    m.data = std::move(bytes);
    return SendLinkMessage(to, m);
}

int BroadcastLinkMessage(unsigned message, long long wParam, long long lParam) {
    std::string folder = link::EndpointFolder();
    if (folder.empty()) return 0;
    // The ids are gathered before anything is posted, because posting can remove dead sockets from
    // the folder being read.
    std::vector<LinkEndpointId> ids;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            // Eighteen digits, at most 999999999999999999, always fit a long long, so std::stoll
            // cannot throw.
            if (name.empty() || name.size() > 18 || name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            ids.push_back(std::stoll(name));
        }
        ::closedir(dir);
    }
    int delivered = 0;
    for (LinkEndpointId id : ids) {
        // Posts run one after another, each with its own deadline, so several receivers with full
        // backlogs add up their waits.
        if (PostLinkMessage(id, message, wParam, lParam)) ++delivered;
    }
    return delivered;
}

}  // namespace pellora
