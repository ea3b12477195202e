/*
 * Takes framed messages off a local stream socket and runs the handler for them on whichever
 * thread dispatches. Listen, on its own thread, accepts connections, and ReadIncoming gathers each
 * frame and hands it to Enqueue. Dispatch takes the items out again and writes the handler's
 * result back on the connection the frame came by. Queue, count and closed flag are shared by
 * these threads under one mutex, and two pipes mirror the queue so that poll can wait for it. A
 * process-wide list of weak references lets a thread waiting in a send find the endpoints it owns.
 */
#include "platform/core/LinkEndpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/LinkWire.h"

namespace pellora {

using link::Clock;

namespace {

// A connection whose frame has not fully arrived. A client that stalls is dropped after this long.
constexpr auto kIncomingFrameTime = std::chrono::seconds(2);
// Counts only connections whose frame is incomplete; those already queued for an answer are not
// among them. Beyond it a new connection is closed at once.
constexpr std::size_t kMaxIncoming = 64;
// An endpoint id is its process id times this, plus 1 to 255.
constexpr LinkEndpointId kEndpointsPerProcess = 256;

// Owns replyFd until the answer is written or the item is dropped. A replyFd of 0 or more is also
// what counts an item into sentWaiting.
struct QueuedMessage {
    link::Frame frame;
    int replyFd = -1;  // a send or a ping: the connection that takes the answer
};

bool MakePipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) return true;
    fds[0] = fds[1] = -1;
    return false;
}

// Retried only when a system signal interrupts it. Callers write only when a queue count goes from
// 0 to 1, so a pipe holds at most one byte and one read empties it.
void Signal(int fd) {
    unsigned char byte = 1;
    while (::write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
}

void Unsignal(int fd) {
    unsigned char byte;
    while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
    }
}

// The result travels back in wParam. The deadline, one second ahead, is there so that a sender
// that does not read cannot hold up the dispatching thread for long.
void Answer(int& fd, long long result) {
    LinkMessage answer;
    answer.wParam = result;
    link::WriteAll(fd, link::EncodeFrame(link::FrameKind::Answer, answer),
                   Clock::now() + std::chrono::seconds(1));
    link::CloseDescriptor(fd);
}

}  // namespace

// Held by the endpoint and, for a while, by threads that poll or dispatch it. The pipes are closed
// only with the last reference, so a descriptor in use by such a thread is not closed under it.
struct LinkEndpoint::State {
    LinkEndpointId id = 0;
    std::string socketPath;
    std::thread::id owner;
    Handler handler;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    int anyPipe[2] = {-1, -1};   // holds one byte while any message waits
    int sentPipe[2] = {-1, -1};  // holds one byte while a message awaiting an answer waits
    std::thread listener;

    // Guards queue, sentWaiting and closed, and the pipe bytes that must agree with them. The id,
    // handler and descriptors need no lock: they are set before the listener starts.
    std::mutex mutex;
    std::deque<QueuedMessage> queue;
    std::size_t sentWaiting = 0;
    bool closed = false;

    ~State() {
        for (int* pipe : {stopPipe, anyPipe, sentPipe}) {
            link::CloseDescriptor(pipe[0]);
            link::CloseDescriptor(pipe[1]);
        }
    }

    // Takes over replyFd, closing it when the endpoint is closed. Example: a post into an empty
    // queue puts a byte in anyPipe; a send after it makes the size 2 and sentWaiting 1, so only
    // sentPipe gets a byte. Once that send is taken, sentPipe is empty while anyPipe stays
    // readable for the post.
    void Enqueue(link::Frame frame, int replyFd) {
        std::lock_guard<std::mutex> lock(mutex);
        if (closed) {
            link::CloseDescriptor(replyFd);
            return;
        }
        bool awaits = replyFd >= 0;
        queue.push_back(QueuedMessage{std::move(frame), replyFd});
        if (queue.size() == 1) Signal(anyPipe[1]);
        if (awaits && ++sentWaiting == 1) Signal(sentPipe[1]);
    }

    // With onlySent, takes the oldest item that awaits an answer and leaves the posts before it in
    // their order. The pipes are emptied under the same lock that fills them; otherwise a byte for
    // a new message could be swallowed.
    bool TakeNext(bool onlySent, QueuedMessage& taken) {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = onlySent ? std::find_if(queue.begin(), queue.end(),
                                             [](const QueuedMessage& m) { return m.replyFd >= 0; })
                              : queue.begin();
        if (found == queue.end()) return false;
        taken = std::move(*found);
        queue.erase(found);
        if (queue.empty()) Unsignal(anyPipe[0]);
        if (taken.replyFd >= 0 && --sentWaiting == 0) Unsignal(sentPipe[0]);
        return true;
    }

    // The lock is free while the handler runs, so the listener can go on queuing and the handler
    // may dispatch again. Messages that arrive meanwhile are taken in the same loop. A ping is
    // answered with 0 without reaching the handler, yet it is counted.
    int Dispatch(bool onlySent) {
        int count = 0;
        QueuedMessage item;
        while (TakeNext(onlySent, item)) {
            ++count;
            long long result = 0;
            if (item.frame.kind != link::FrameKind::Ping && handler) result = handler(item.frame.message);
            if (item.replyFd >= 0) Answer(item.replyFd, result);
        }
        return count;
    }

    void Listen();
};

namespace {

// The deadline is set when the connection is accepted and not moved by arriving bytes, so a client
// that trickles its frame is dropped too.
struct Incoming {
    int fd = -1;
    std::vector<unsigned char> bytes;
    Clock::time_point deadline;
};

// Endpoints by owning thread, for the sender's wait.
std::mutex g_endpointsMutex;
// Never deleted, so the list can still be used while static objects are destroyed at exit. Weak
// references keep no endpoint alive.
std::vector<std::weak_ptr<LinkEndpoint::State>>& Endpoints() {
    static auto* endpoints = new std::vector<std::weak_ptr<LinkEndpoint::State>>;
    return *endpoints;
}

// Reads what has arrived on an incoming connection. False when the connection is finished with
// (queued, refused or broken); the descriptor has then been handed on or closed.
bool ReadIncoming(LinkEndpoint::State& state, Incoming& incoming) {
    // While FrameSize gives 0 only the header is asked for, then exactly the rest of the frame, so
    // nothing past one frame is read. A negative size, an Answer frame or one that does not decode
    // ends the connection.
    for (;;) {
        std::size_t have = incoming.bytes.size();
        long long size = link::FrameSize(incoming.bytes.data(), have);
        if (size < 0) break;
        std::size_t wanted = size == 0 ? link::kFrameHeaderSize : static_cast<std::size_t>(size);
        if (have == wanted && size > 0) {
            auto frame = link::DecodeFrame(incoming.bytes);
            if (!frame || frame->kind == link::FrameKind::Answer) break;
            int replyFd = -1;
            // A post needs no answer, so its connection ends here. For a send or a ping the
            // descriptor moves to the queue, and -1 keeps this side from closing it.
            if (frame->kind == link::FrameKind::Post) {
                link::CloseDescriptor(incoming.fd);
            } else {
                replyFd = incoming.fd;
                incoming.fd = -1;
            }
            state.Enqueue(std::move(*frame), replyFd);
            return false;
        }
        // Grown to give recv room and cut back afterwards, because the size of bytes is the count
        // of what has arrived.
        incoming.bytes.resize(wanted);
        ssize_t got = ::recv(incoming.fd, incoming.bytes.data() + have, wanted - have, 0);
        if (got > 0) {
            incoming.bytes.resize(have + static_cast<std::size_t>(got));
            continue;
        }
        incoming.bytes.resize(have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        break;  // end of stream or an error before the frame was whole
    }
    link::CloseDescriptor(incoming.fd);
    return false;
}

}  // namespace

void LinkEndpoint::State::Listen() {
    std::vector<Incoming> incoming;
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({stopPipe[0], POLLIN, 0});
        fds.push_back({listenFd, POLLIN, 0});
        Clock::time_point nearest = Clock::time_point::max();
        // Connection i stands at fds[i + 2], after the stop pipe and the listening socket.
        for (const Incoming& in : incoming) {
            fds.push_back({in.fd, POLLIN, 0});
            nearest = std::min(nearest, in.deadline);
        }
        int timeout = nearest == Clock::time_point::max() ? -1 : link::MillisecondsUntil(nearest);
        int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        // Finished connections are only marked with -1 here: erasing them inside the loop would
        // shift the others away from their fds entries. Deadlines are checked after reading, so a
        // frame completed at the last moment still counts.
        for (std::size_t i = 0; i < incoming.size(); ++i) {
            if (fds[i + 2].revents && !ReadIncoming(*this, incoming[i])) incoming[i].fd = -1;
        }
        Clock::time_point now = Clock::now();
        for (Incoming& in : incoming) {
            if (in.fd >= 0 && now >= in.deadline) link::CloseDescriptor(in.fd);
        }
        std::erase_if(incoming, [](const Incoming& in) { return in.fd < 0; });
        if (fds[1].revents) {
            for (;;) {
                int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) {
                    // Out of descriptors or memory: the connection stays pending; let the system recover
                    // instead of spinning on it.
                    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    break;
                }
                if (incoming.size() >= kMaxIncoming) {
                    ::close(fd);
                    continue;
                }
                incoming.push_back(Incoming{fd, {}, Clock::now() + kIncomingFrameTime});
                // The frame may already be there; reading at once then spares a round of poll, and
                // only incomplete connections stay in the list.
                if (!ReadIncoming(*this, incoming.back())) incoming.pop_back();
            }
        }
    }
    for (Incoming& in : incoming) link::CloseDescriptor(in.fd);
}

// Undoes the numbering of Open: process 1234 has the ids 315905 to 316159, and each of them
// divided by 256 gives 1234 again.
long long LinkEndpointProcess(LinkEndpointId id) {
    return id > 0 ? id / kEndpointsPerProcess : 0;
}

// The calling thread becomes the owner. The socket is bound and listening before the listener
// thread starts and before the id is given to anyone.
std::unique_ptr<LinkEndpoint> LinkEndpoint::Open(Handler handler, std::string* error) {
    std::string folder = link::EndpointFolder(error);
    if (folder.empty()) return nullptr;

    auto state = std::make_shared<State>();
    state->handler = std::move(handler);
    state->owner = std::this_thread::get_id();
    if (!MakePipe(state->stopPipe) || !MakePipe(state->anyPipe) || !MakePipe(state->sentPipe)) {
        if (error) *error = std::string("Cannot open the program link: ") + std::strerror(errno);
        return nullptr;
    }

    // Ids are made from the process id, so that they stay unique across processes and fit a 32-bit
    // number on a command line.
    static std::atomic<unsigned> counter{0};
    const LinkEndpointId base = static_cast<LinkEndpointId>(::getpid()) * kEndpointsPerProcess;
    for (int attempt = 0; attempt < 255 && state->listenFd < 0; ++attempt) {
        // The counter is shared by all opens in this process. The remainder runs from 0 to 254, so
        // the ids are base + 1 to base + 255, after which they start over; an id still in use is
        // passed over by the bind below.
        LinkEndpointId id = base + 1 + counter++ % 255;
        std::string path = link::EndpointSocketPath(folder, id);
        if (path.empty()) {
            if (error) *error = "The link folder " + folder + " has too long a path for a socket.";
            return nullptr;
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        for (int bindTry = 0; bindTry < 2; ++bindTry) {
            int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) break;
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd, 64) == 0) {
                state->listenFd = fd;
                state->id = id;
                state->socketPath = path;
                break;
            }
            // Read before close, which may change errno.
            bool inUse = errno == EADDRINUSE;
            ::close(fd);
            if (!inUse) break;
            // Taken: by a live endpoint (try the next id) or by one of a dead process (removed here).
            int probe = -1;
            // The deadline is already now, so the probe is not meant to wait. Only NoEndpoint
            // leads to the second bind with the same id; any other result moves on to the next
            // one.
            auto result = link::ConnectToEndpoint(id, Clock::now(), probe);
            link::CloseDescriptor(probe);
            if (result != link::ConnectResult::NoEndpoint) break;
        }
    }
    if (state->listenFd < 0) {
        if (error) *error = "Cannot open the program link in " + folder + ": " + std::strerror(errno);
        return nullptr;
    }
    // A raw pointer is enough: the destructor joins the thread before it lets go of the state.
    state->listener = std::thread([raw = state.get()] { raw->Listen(); });
    {
        std::lock_guard<std::mutex> lock(g_endpointsMutex);
        auto& endpoints = Endpoints();
        std::erase_if(endpoints, [](const auto& weak) { return weak.expired(); });
        endpoints.push_back(state);
    }
    return std::unique_ptr<LinkEndpoint>(new LinkEndpoint(std::move(state)));
}

LinkEndpoint::LinkEndpoint(std::shared_ptr<State> state) : state_(std::move(state)) {}

// The order matters. The listener is stopped and joined first, so it never polls a closed socket
// and queues nothing after the queue is emptied. Closing the dropped reply descriptors ends the
// wait of their senders, and it is done outside the lock.
LinkEndpoint::~LinkEndpoint() {
    Signal(state_->stopPipe[1]);
    if (state_->listener.joinable()) state_->listener.join();
    ::unlink(state_->socketPath.c_str());
    link::CloseDescriptor(state_->listenFd);
    std::deque<QueuedMessage> dropped;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->closed = true;
        dropped.swap(state_->queue);
    }
    for (QueuedMessage& item : dropped) link::CloseDescriptor(item.replyFd);
}

LinkEndpointId LinkEndpoint::Id() const {
    return state_->id;
}

int LinkEndpoint::WaitingDescriptor() const {
    return state_->anyPipe[0];
}

int LinkEndpoint::DispatchPending() {
    return state_->Dispatch(false);
}

// The deadline is fixed once, so an interrupted poll waits only for the time left. Dispatches
// after a timeout too, and then returns 0 if nothing came.
int LinkEndpoint::Pump(std::chrono::milliseconds wait) {
    pollfd entry{state_->anyPipe[0], POLLIN, 0};
    auto deadline = Clock::now() + wait;
    while (::poll(&entry, 1, link::MillisecondsUntil(deadline)) < 0 && errno == EINTR) {
    }
    return DispatchPending();
}

// Each descriptor comes with a reference to its state, which the caller must hold for as long as
// it polls.
void link::CollectSentWaitingOfThisThread(std::vector<int>& descriptors,
                                          std::vector<std::shared_ptr<void>>& keepAlive) {
    std::lock_guard<std::mutex> lock(g_endpointsMutex);
    for (const auto& weak : Endpoints()) {
        auto state = weak.lock();
        if (!state || state->owner != std::this_thread::get_id()) continue;
        descriptors.push_back(state->sentPipe[0]);
        keepAlive.push_back(state);
    }
}

// The references are gathered first and the list's lock is released before any handler runs: a
// handler that opens an endpoint takes the same lock. Posts stay queued for the program's own
// loop.
void DispatchSentMessagesOfThisThread() {
    std::vector<std::shared_ptr<LinkEndpoint::State>> owned;
    {
        std::lock_guard<std::mutex> lock(g_endpointsMutex);
        for (const auto& weak : Endpoints()) {
            auto state = weak.lock();
            if (state && state->owner == std::this_thread::get_id()) owned.push_back(std::move(state));
        }
    }
    for (auto& state : owned) state->Dispatch(true);
}

}  // namespace pellora
