/*
 * Turns link messages into frames and moves them over local stream sockets. A sender goes from
 * ConnectToEndpoint, which finds the socket file through EndpointFolder and EndpointSocketPath, to
 * EncodeFrame and WriteAll; ReadFrame collects the bytes at the other end and hands them to
 * DecodeFrame. FrameSize is the common gate: it checks the header and bounds the lengths before
 * ReadFrame allocates the body or DecodeFrame reads it. The sockets do not block, so waiting is
 * done by poll or short sleeps against a deadline fixed by the caller.
 */
#include "platform/core/LinkWire.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace pellora::link {

namespace {

constexpr std::uint32_t kMagic = 0x314B4C50;  // "PLK1"

// A folder that exists already is not an error, but it must pass the same checks as a new one.
bool EnsurePrivateFolder(const std::string& folder, std::string* error) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = "Cannot create the link folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the directory
    // test.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        if (error) *error = "The link folder " + folder + " is not a folder of this user.";
        return false;
    }
    // Tightens a folder that group or others can use: 0755 leaves 055 under the mask and is
    // changed to 0700.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        if (error) *error = "The link folder " + folder + " cannot be made private.";
        return false;
    }
    return true;
}

// These helpers copy bytes because a field in a buffer need not be aligned for its type. Numbers
// keep the host's byte order, which suffices since both ends of a local socket run on one machine.
void PutU32(unsigned char* at, std::uint32_t value) {
    std::memcpy(at, &value, 4);
}
void PutU64(unsigned char* at, std::uint64_t value) {
    std::memcpy(at, &value, 8);
}
std::uint32_t GetU32(const unsigned char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}
std::uint64_t GetU64(const unsigned char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}

// True also when poll reports an error or hang-up; the caller's next send or recv then returns the
// cause. The remaining time is worked out again after a signal, so interruptions do not lengthen
// the wait.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        int ready = ::poll(&entry, 1, MillisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

std::string EndpointFolder(std::string* error) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder;
    // Only an absolute path is taken: a relative one would lead programs with different working
    // directories to different folders.
    if (runtime && runtime[0] == '/') {
        folder = std::string(runtime) + "/pellora-link";
    } else {
        folder = "/tmp/pellora-link-" + std::to_string(::geteuid());
    }
    if (!EnsurePrivateFolder(folder, error)) return {};
    return folder;
}

std::string EndpointSocketPath(const std::string& folder, LinkEndpointId id) {
    std::string path = folder + "/" + std::to_string(id);
    // The terminating zero needs a place too. Where sun_path has 108 bytes, as on Linux, 107
    // characters fit and 108 do not.
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return {};
    return path;
}

// Lays out a 48-byte header, then the text, then the data: a 5-byte text with 10 data bytes makes
// 63. The buffer starts zeroed, so the unused header bytes 5 to 7 and 20 to 23 go out as zero.
std::vector<unsigned char> EncodeFrame(FrameKind kind, const LinkMessage& message) {
    std::string text = message.message >= kFirstRegisteredMessage ? LinkMessageText(message.message) : "";
    std::vector<unsigned char> bytes(kFrameHeaderSize + text.size() + message.data.size(), 0);
    unsigned char* header = bytes.data();
    PutU32(header + 0, kMagic);
    header[4] = static_cast<unsigned char>(kind);
    // The number is 0 when a text follows, because the same text can have another id in the
    // receiving process.
    PutU32(header + 8, text.empty() ? message.message : 0);
    PutU32(header + 12, static_cast<std::uint32_t>(text.size()));
    PutU32(header + 16, static_cast<std::uint32_t>(message.data.size()));
    PutU64(header + 24, static_cast<std::uint64_t>(message.wParam));
    PutU64(header + 32, static_cast<std::uint64_t>(message.lParam));
    PutU64(header + 40, message.dataTag);
    std::memcpy(header + kFrameHeaderSize, text.data(), text.size());
    // An empty vector may return a null pointer from data(), which memcpy must not be given.
    if (!message.data.empty())
        std::memcpy(header + kFrameHeaderSize + text.size(), message.data.data(), message.data.size());
    return bytes;
}

long long FrameSize(const unsigned char* header, std::size_t available) {
    if (available < kFrameHeaderSize) return 0;
    if (GetU32(header) != kMagic) return -1;
    unsigned kind = header[4];
    if (kind < 1 || kind > 4) return -1;
    std::uint32_t textLength = GetU32(header + 12);
    std::uint32_t dataLength = GetU32(header + 16);
    // Checked before the sum, so a frame is at most 48 + 255 + 65536 = 65839 bytes and a bad
    // length cannot make ReadFrame allocate more.
    if (textLength > kLinkMessageTextMax || dataLength > kLinkCopyDataMax) return -1;
    return static_cast<long long>(kFrameHeaderSize + textLength + dataLength);
}

std::optional<Frame> DecodeFrame(const std::vector<unsigned char>& bytes) {
    long long size = FrameSize(bytes.data(), bytes.size());
    // The size must match exactly. This also turns away input shorter than a header, so the reads
    // below stay inside the buffer.
    if (size <= 0 || static_cast<std::size_t>(size) != bytes.size()) return std::nullopt;
    const unsigned char* header = bytes.data();
    Frame frame;
    frame.kind = static_cast<FrameKind>(header[4]);
    std::uint32_t number = GetU32(header + 8);
    std::uint32_t textLength = GetU32(header + 12);
    std::uint32_t dataLength = GetU32(header + 16);
    frame.text.assign(reinterpret_cast<const char*>(header + kFrameHeaderSize), textLength);
    if (!frame.text.empty()) {
        // Gives the text this process's own id, which may differ from the sender's.
        frame.message.message = RegisterLinkMessage(frame.text);
        if (frame.message.message == 0) return std::nullopt;
    } else {
        // A registered id means nothing to another process without its text.
        if (number >= kFirstRegisteredMessage && frame.kind != FrameKind::Answer) return std::nullopt;
        frame.message.message = number;
    }
    frame.message.wParam = static_cast<long long>(GetU64(header + 24));
    frame.message.lParam = static_cast<long long>(GetU64(header + 32));
    frame.message.dataTag = GetU64(header + 40);
    const unsigned char* data = header + kFrameHeaderSize + textLength;
    frame.message.data.assign(data, data + dataLength);
    // Not carried as a field of its own; the frame kind decides it.
    frame.message.awaitsReply = frame.kind == FrameKind::Send;
    return frame;
}

ConnectResult ConnectToEndpoint(LinkEndpointId id, Clock::time_point deadline, int& fd) {
    // Set first, so that every result but Connected leaves the caller with -1.
    fd = -1;
    if (id <= 0) return ConnectResult::NoEndpoint;
    std::string folder = EndpointFolder();
    if (folder.empty()) return ConnectResult::Failed;
    std::string path = EndpointSocketPath(folder, id);
    if (path.empty()) return ConnectResult::NoEndpoint;

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    for (;;) {
        // Taken afresh in each round, so that the check before unlink compares against the file
        // this attempt tried to reach.
        struct stat before {};
        if (::lstat(path.c_str(), &before) != 0 || !S_ISSOCK(before.st_mode))
            return ConnectResult::NoEndpoint;
        int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socketFd < 0) return ConnectResult::Failed;
        if (::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            fd = socketFd;
            return ConnectResult::Connected;
        }
        // Saved before close, which may overwrite errno.
        int failure = errno;
        ::close(socketFd);
        if (failure == ECONNREFUSED) {
            // Nobody listens: the socket of a process that died. Remove it unless it was replaced meanwhile.
            struct stat now {};
            if (::lstat(path.c_str(), &now) == 0 && now.st_ino == before.st_ino &&
                now.st_dev == before.st_dev)
                ::unlink(path.c_str());
            return ConnectResult::NoEndpoint;
        }
        // The file went away between lstat and connect, as when an endpoint closes.
        if (failure == ENOENT) return ConnectResult::NoEndpoint;
        if (failure != EAGAIN && failure != EINTR) return ConnectResult::Failed;
        // The receiver's backlog is full: try again shortly.
        if (Clock::now() >= deadline) return ConnectResult::TimedOut;
        // A connect turned away by a full backlog leaves nothing pending to poll for, so the
        // retries, each with a new socket, are paced by sleeping.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer show up as an error here; otherwise SIGPIPE would by
        // default end the process.
        ssize_t written = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
            continue;
        }
        return false;
    }
    return true;
}

// Reads the header first, then as much as it announces: a header with a 5-byte text raises wanted
// from 48 to 53. A frame without text or data is complete after the first pass. No byte beyond the
// frame is requested.
std::optional<Frame> ReadFrame(int fd, Clock::time_point deadline) {
    std::vector<unsigned char> bytes;
    std::size_t wanted = kFrameHeaderSize;
    bytes.resize(wanted);
    std::size_t have = 0;
    for (;;) {
        while (have < wanted) {
            ssize_t got = ::recv(fd, bytes.data() + have, wanted - have, 0);
            if (got > 0) {
                have += static_cast<std::size_t>(got);
                continue;
            }
            // The peer closed before the frame was whole; a partial frame is dropped.
            if (got == 0) return std::nullopt;
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return std::nullopt;
            if (!WaitFor(fd, POLLIN, deadline)) return std::nullopt;
        }
        long long size = FrameSize(bytes.data(), have);
        if (size < 0) return std::nullopt;
        if (static_cast<std::size_t>(size) == have) return DecodeFrame(bytes);
        wanted = static_cast<std::size_t>(size);
        bytes.resize(wanted);
    }
}

// The cap of 2^30 ms, about 12 days, keeps a distant deadline within an int. With 2500.7 ms left
// the result is 2501.
int MillisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    // Round up so that a wait never ends just before its deadline and spins.
    return static_cast<int>(std::min<long long>(left + 1, 1 << 30));
}

// Resetting the caller's variable makes a second call harmless and prevents closing a number the
// system has since given to another file.
void CloseDescriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace pellora::link
