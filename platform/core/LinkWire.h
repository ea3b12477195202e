#pragma once
// The link's plumbing, shared by the endpoint and the sending side: where the sockets live, the frame
// that carries one message over a local stream socket, and socket I/O bounded by a deadline.
// Each message uses its own connection: the sender connects to the receiver's socket, writes one
// frame and, for a send or a ping, reads one answer frame before both sides close.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LinkMessage.h"

namespace pellora::link {

using Clock = std::chrono::steady_clock;

// The private folder that holds the endpoints' sockets: $XDG_RUNTIME_DIR/pellora-link, else
// /tmp/pellora-link-<uid>. It is created when missing (mode 0700) and refused when it is not a folder
// of this user that only this user can enter. Empty with `error` filled on failure.
std::string EndpointFolder(std::string* error = nullptr);
// The socket path of an endpoint in `folder`; empty when the path would not fit a socket address.
std::string EndpointSocketPath(const std::string& folder, LinkEndpointId id);

enum class FrameKind : std::uint8_t { Post = 1, Send = 2, Ping = 3, Answer = 4 };

struct Frame {
    FrameKind kind = FrameKind::Post;
    LinkMessage message;  // for an answer, wParam holds the result
    std::string text;     // the text of a registered message; empty for a system message
};

// Encodes a frame; a registered message is put on the wire by its text.
std::vector<unsigned char> EncodeFrame(FrameKind kind, const LinkMessage& message);
// Decodes one whole frame. Nothing when the bytes are not a well-formed frame.
std::optional<Frame> DecodeFrame(const std::vector<unsigned char>& bytes);
// How many bytes the frame starting with `header` has in all: 0 while fewer than a header's bytes are
// given, -1 when the header is malformed.
long long FrameSize(const unsigned char* header, std::size_t available);
constexpr std::size_t kFrameHeaderSize = 48;

enum class ConnectResult { Connected, NoEndpoint, TimedOut, Failed };

// Connects to an endpoint's socket (non-blocking, close-on-exec). A socket file left by a dead
// process is removed. Waits up to `deadline` while the receiver's backlog is full.
ConnectResult ConnectToEndpoint(LinkEndpointId id, Clock::time_point deadline, int& fd);

// Writes all bytes before the deadline. False on failure or time-out.
bool WriteAll(int fd, const std::vector<unsigned char>& bytes, Clock::time_point deadline);
// Reads one whole frame before the deadline. Nothing on end of stream, a malformed frame or time-out.
std::optional<Frame> ReadFrame(int fd, Clock::time_point deadline);

// Milliseconds from now to the deadline, for poll(): 0 when it has passed.
int MillisecondsUntil(Clock::time_point deadline);

void CloseDescriptor(int& fd);

}  // namespace pellora::link

namespace pellora::link {

// The descriptors that are readable while a sent message waits for an endpoint owned by the calling
// thread. `keepAlive` holds those endpoints' state so that the descriptors stay open while in use.
void CollectSentWaitingOfThisThread(std::vector<int>& descriptors,
                                    std::vector<std::shared_ptr<void>>& keepAlive);

}  // namespace pellora::link
