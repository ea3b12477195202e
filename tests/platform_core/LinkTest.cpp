#include "platform/core/LinkEndpoint.h"
#include "platform/core/LinkMessage.h"
#include "platform/core/LinkTransport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "support/LinkTestFolder.h"

using namespace pellora;
using pellora::test::PumpUntil;
using pellora::test::ScopedLinkFolder;
using pellora::test::ServedEndpoint;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

long long Milliseconds(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

// Messages a handler has seen, safe across threads.
struct Seen {
    std::mutex mutex;
    std::vector<LinkMessage> messages;
    void Add(const LinkMessage& m) {
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(m);
    }
    std::size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return messages.size();
    }
    std::vector<LinkMessage> All() {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
};

// A child process with an endpoint of its own that answers every sent message with wParam + 1 and
// ends on the posted message "quit". Its id comes back through a pipe.
pid_t ForkAnsweringPeer(LinkEndpointId& id) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        bool quit = false;
        unsigned quitId = RegisterLinkMessage("quit");
        auto endpoint = LinkEndpoint::Open([&](const LinkMessage& m) -> long long {
            if (m.message == quitId) quit = true;
            return m.wParam + 1;
        });
        LinkEndpointId mine = endpoint ? endpoint->Id() : 0;
        (void)!::write(fds[1], &mine, sizeof mine);
        for (int i = 0; i < 1000 && !quit && endpoint; ++i) endpoint->Pump(10ms);
        ::_exit(0);
    }
    ::close(fds[1]);
    id = 0;
    (void)!::read(fds[0], &id, sizeof id);
    ::close(fds[0]);
    return pid;
}

}  // namespace

TEST(LinkMessages, RegistryGivesEachTextOneStableId) {
    unsigned a = RegisterLinkMessage("Application closed.");
    unsigned b = RegisterLinkMessage("A new file is opened.");
    EXPECT_GE(a, kFirstRegisteredMessage);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterLinkMessage("Application closed."), a);
    EXPECT_EQ(LinkMessageText(b), "A new file is opened.");
    EXPECT_EQ(RegisterLinkMessage("application closed."), RegisterLinkMessage("application closed."));
    EXPECT_NE(RegisterLinkMessage("application closed."), a);  // texts are compared exactly
    EXPECT_EQ(RegisterLinkMessage(""), 0u);
    EXPECT_EQ(RegisterLinkMessage(std::string(kLinkMessageTextMax + 1, 'x')), 0u);
    EXPECT_EQ(LinkMessageText(WM_COPYDATA), "");
    EXPECT_EQ(LinkMessageText(0xFFFF), "");
}

TEST(LinkMessages, CopyDataPathRecordsAreChecked) {
    LinkMessage m;
    m.data = MakeCopyDataPath("/home/ana/dam 1.qnd");
    std::string path;
    ASSERT_TRUE(ReadCopyDataPath(m, path));
    EXPECT_EQ(path, "/home/ana/dam 1.qnd");
    EXPECT_EQ(m.data.size(), std::string("/home/ana/dam 1.qnd").size() + 1);

    m.data = MakeCopyDataPath("");
    EXPECT_TRUE(ReadCopyDataPath(m, path));
    EXPECT_EQ(path, "");
    EXPECT_EQ(MakeCopyDataPath(std::string(kLinkPathMax, 'p')).size(), kLinkPathMax + 1);
    EXPECT_TRUE(MakeCopyDataPath(std::string(kLinkPathMax + 1, 'p')).empty());
    EXPECT_TRUE(MakeCopyDataPath(std::string("a\0b", 3)).empty());

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } bad[] = {
        {"no bytes", {}},
        {"no terminating zero", {'/', 'a'}},
        {"a zero inside", {'/', 0, 'a', 0}},
        {"longer than a path may be", std::vector<unsigned char>(kLinkPathMax + 2, 'p')},
    };
    bad[3].bytes.back() = 0;
    for (auto& c : bad) {
        m.data = c.bytes;
        path = "stale";
        EXPECT_FALSE(ReadCopyDataPath(m, path)) << c.what;
        EXPECT_EQ(path, "") << c.what;
    }
}

TEST(LinkTransport, PostsAndSendsReachAnotherThreadInOrder) {
    ScopedLinkFolder folder;
    Seen seen;
    ServedEndpoint peer([&](const LinkMessage& m) {
        seen.Add(m);
        return m.awaitsReply ? m.wParam * 2 : 0;
    });
    ASSERT_GT(peer.Id(), 0);
    unsigned refresh = RegisterLinkMessage("PELLORA SOLVE-CONTOUR Problem Refresh Message");
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(PostLinkMessage(peer.Id(), refresh, i, -i));
    LinkSendResult result = SendLinkMessage(peer.Id(), refresh, 1LL << 40, -7);
    ASSERT_TRUE(result.Answered());
    EXPECT_EQ(result.reply, 1LL << 41);

    auto all = seen.All();
    ASSERT_EQ(all.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(all[i].message, refresh);
        EXPECT_EQ(all[i].wParam, i + 1);
        EXPECT_EQ(all[i].lParam, -(i + 1));
        EXPECT_FALSE(all[i].awaitsReply);
    }
    EXPECT_TRUE(all[5].awaitsReply);
    EXPECT_EQ(all[5].lParam, -7);
}

TEST(LinkTransport, CopyDataCarriesBytesAndIsBounded) {
    ScopedLinkFolder folder;
    Seen seen;
    ServedEndpoint peer([&](const LinkMessage& m) {
        seen.Add(m);
        return 3;
    });
    auto bytes = MakeCopyDataPath("/data/cover.qnd");
    LinkSendResult result = SendLinkCopyData(peer.Id(), 4242, 0, bytes);
    ASSERT_TRUE(result.Answered());
    EXPECT_EQ(result.reply, 3);
    auto all = seen.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].message, WM_COPYDATA);
    EXPECT_EQ(all[0].wParam, 4242);
    std::string path;
    ASSERT_TRUE(ReadCopyDataPath(all[0], path));
    EXPECT_EQ(path, "/data/cover.qnd");

    EXPECT_EQ(SendLinkCopyData(peer.Id(), 1, 0, std::vector<unsigned char>(kLinkCopyDataMax + 1)).status,
              LinkStatus::Failed);
    EXPECT_EQ(seen.Count(), 1u);
}

TEST(LinkTransport, MissingEndpointsFailAtOnce) {
    ScopedLinkFolder folder;
    auto start = Clock::now();
    EXPECT_FALSE(PostLinkMessage(0, RegisterLinkMessage("Application closed."), 0, 0));
    EXPECT_FALSE(PostLinkMessage(123456789, RegisterLinkMessage("Application closed."), 0, 0));
    EXPECT_EQ(SendLinkMessage(123456789, RegisterLinkMessage("A new file is opened."), 0, 0).status,
              LinkStatus::NoEndpoint);
    EXPECT_LT(Milliseconds(Clock::now() - start), 200);

    // A registered id this process never registered cannot be put on the wire.
    auto endpoint = LinkEndpoint::Open([](const LinkMessage&) { return 1; });
    ASSERT_TRUE(endpoint);
    EXPECT_FALSE(PostLinkMessage(endpoint->Id(), 0xFFF0, 0, 0));
    EXPECT_FALSE(PostLinkMessage(endpoint->Id(), 0, 0, 0));
}

// A thread that sends to an endpoint it owns itself, or to a peer that sends back to it while it
// waits, gets its answer: the sent messages of its own endpoints are handled during the wait.
TEST(LinkTransport, SendsToOwnEndpointsAndNestedSendsDoNotDeadlock) {
    ScopedLinkFolder folder;
    unsigned ask = RegisterLinkMessage("ask");
    unsigned notice = RegisterLinkMessage("notice");
    int posted = 0;
    auto own = LinkEndpoint::Open([&](const LinkMessage& m) -> long long {
        if (m.message == notice) ++posted;
        return m.wParam + 100;
    });
    ASSERT_TRUE(own);
    EXPECT_EQ(SendLinkMessage(own->Id(), ask, 1, 0).reply, 101);

    LinkEndpointId ownId = own->Id();
    ServedEndpoint peer([&](const LinkMessage& m) -> long long {
        // While the test thread waits for this answer, ask it something.
        return SendLinkMessage(ownId, ask, m.wParam, 0).reply + 1;
    });
    // A post waiting for the own endpoint is not handled during the wait, only sent messages are.
    ASSERT_TRUE(PostLinkMessage(ownId, notice, 0, 0));
    LinkSendResult result = SendLinkMessage(peer.Id(), ask, 5, 0);
    ASSERT_TRUE(result.Answered());
    EXPECT_EQ(result.reply, 106);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(own->DispatchPending(), 1);
    EXPECT_EQ(posted, 1);
}

// While a thread waits for its answer it handles what is sent to it; the time its own handler takes
// (a box waiting for the user) does not count as the receiver's silence.
TEST(LinkTransport, TimeSpentInOwnHandlersIsNotTheReceiversSilence) {
    // The own handler outlasts the silence allowed, so a send that counted it would surely time out;
    // the silence is long, so that a loaded machine that leaves a thread unscheduled for a while
    // does not make the send give up either.
    constexpr auto kSilence = 2000ms;
    ScopedLinkFolder folder(kSilence);
    unsigned ask = RegisterLinkMessage("ask");
    LinkEndpoint* self = nullptr;
    auto own = LinkEndpoint::Open([&](const LinkMessage& m) -> long long {
        auto end = Clock::now() + kSilence + 100ms;
        while (Clock::now() < end) self->Pump(5ms);
        return 20;
    });
    ASSERT_TRUE(own);
    self = own.get();
    LinkEndpointId ownId = own->Id();
    ServedEndpoint peer([&](const LinkMessage&) -> long long {
        // The peer's own wait for the answer is not under test: it may take as long as it needs.
        SetLinkSendTimeout(60s);
        return SendLinkMessage(ownId, ask, 0, 0).reply + 1;
    });
    LinkSendResult result = SendLinkMessage(peer.Id(), ask, 0, 0);
    EXPECT_EQ(result.status, LinkStatus::Delivered);
    EXPECT_EQ(result.reply, 21);
}

TEST(LinkTransport, SendToAPeerThatNeverTakesMessagesTimesOut) {
    ScopedLinkFolder folder(200ms);
    bool handled = false;
    ServedEndpoint stuck(
        [&](const LinkMessage&) {
            handled = true;
            return 3;
        },
        /*serve=*/false);
    auto start = Clock::now();
    LinkSendResult result = SendLinkMessage(stuck.Id(), RegisterLinkMessage("A new file is opened."), 0, 0);
    long long elapsed = Milliseconds(Clock::now() - start);
    EXPECT_EQ(result.status, LinkStatus::TimedOut);
    EXPECT_EQ(result.reply, 0);
    EXPECT_GE(elapsed, 190);
    EXPECT_LT(elapsed, 2000);
    // Posting still works: the message waits in the queue like any posted message.
    EXPECT_TRUE(PostLinkMessage(stuck.Id(), RegisterLinkMessage("Application closed."), 0, 0));
    EXPECT_FALSE(handled);
}

// A receiver that keeps its loop running (a modal box waiting for the user) is not hung, however long
// it takes to answer.
TEST(LinkTransport, ASlowReceiverThatKeepsItsLoopRunningIsWaitedFor) {
    // The answer takes 1 s, well past the silence that counts as hung; the silence allowed leaves room for
    // a loaded machine that does not run the receiver's loop for a while.
    ScopedLinkFolder folder(400ms);
    LinkEndpoint* self = nullptr;
    std::promise<LinkEndpointId> opened;
    std::atomic<bool> stop{false};
    std::thread receiver([&] {
        auto endpoint = LinkEndpoint::Open([&](const LinkMessage& m) -> long long {
            auto end = Clock::now() + 1000ms;
            while (Clock::now() < end) self->Pump(5ms);  // the nested loop of a box on screen
            return 4;
        });
        self = endpoint.get();
        opened.set_value(endpoint->Id());
        while (!stop) endpoint->Pump(5ms);
    });
    LinkEndpointId id = opened.get_future().get();
    LinkSendResult result =
        SendLinkMessage(id, RegisterLinkMessage("Signal that DEFINE has saved changes."), 0, 0);
    stop = true;
    receiver.join();
    EXPECT_EQ(result.status, LinkStatus::Delivered);
    EXPECT_EQ(result.reply, 4);
}

TEST(LinkTransport, ClosingAnEndpointReleasesItsWaitingSenders) {
    ScopedLinkFolder folder(3000ms);
    auto endpoint = std::make_unique<ServedEndpoint>([](const LinkMessage&) { return 1; }, /*serve=*/false);
    LinkEndpointId id = endpoint->Id();
    std::thread closer([&] {
        std::this_thread::sleep_for(100ms);
        endpoint.reset();
    });
    auto start = Clock::now();
    LinkSendResult result = SendLinkMessage(id, RegisterLinkMessage("ask"), 0, 0);
    closer.join();
    EXPECT_EQ(result.status, LinkStatus::Failed);
    EXPECT_LT(Milliseconds(Clock::now() - start), 1500);
    EXPECT_FALSE(std::filesystem::exists(folder.SocketFolder() + "/" + std::to_string(id)));
    EXPECT_EQ(SendLinkMessage(id, RegisterLinkMessage("ask"), 0, 0).status, LinkStatus::NoEndpoint);
}

TEST(LinkTransport, MalformedAndStalledConnectionsDoNotBlockTheEndpoint) {
    ScopedLinkFolder folder;
    Seen seen;
    ServedEndpoint peer([&](const LinkMessage& m) {
        seen.Add(m);
        return 9;
    });
    std::string path = folder.SocketFolder() + "/" + std::to_string(peer.Id());
    auto connectRaw = [&] {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    int stalled = connectRaw();
    (void)!::write(stalled, "PLK", 3);  // part of a header, then nothing
    int garbage = connectRaw();
    std::vector<unsigned char> junk(200, 0xAB);
    (void)!::write(garbage, junk.data(), junk.size());
    int huge = connectRaw();
    unsigned char header[48] = {0x50, 0x4C, 0x4B, 0x31, 1};
    std::uint32_t tooMuch = 0x7FFFFFFF;
    std::memcpy(header + 16, &tooMuch, 4);
    (void)!::write(huge, header, sizeof header);

    LinkSendResult result = SendLinkMessage(peer.Id(), RegisterLinkMessage("ask"), 0, 0);
    EXPECT_TRUE(result.Answered());
    EXPECT_EQ(result.reply, 9);
    EXPECT_EQ(seen.Count(), 1u);
    // Both were refused: the endpoint closed them.
    auto closedByEndpoint = [](int fd) {
        pollfd entry{fd, POLLIN, 0};
        char byte;
        return ::poll(&entry, 1, 2000) == 1 && ::read(fd, &byte, 1) <= 0;
    };
    EXPECT_TRUE(closedByEndpoint(garbage));
    EXPECT_TRUE(closedByEndpoint(huge));
    ::close(stalled);
    ::close(garbage);
    ::close(huge);
}

TEST(LinkTransport, SendsAndPostsAcrossProcesses) {
    ScopedLinkFolder folder;
    LinkEndpointId id = 0;
    pid_t child = ForkAnsweringPeer(id);
    ASSERT_GT(child, 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(id / 256, child);  // ids carry the owner's process id, so they never collide across processes

    LinkSendResult result = SendLinkMessage(id, RegisterLinkMessage("A new file is opened."), 41, 0);
    EXPECT_TRUE(result.Answered());
    EXPECT_EQ(result.reply, 42);
    EXPECT_EQ(SendLinkCopyData(id, 7, 0, MakeCopyDataPath("/a.qnd")).reply, 8);

    // A stopped process is a hung peer: posts are queued, sends give up.
    ASSERT_EQ(::kill(child, SIGSTOP), 0);
    SetLinkSendTimeout(300ms);
    auto start = Clock::now();
    EXPECT_TRUE(PostLinkMessage(id, RegisterLinkMessage("quit"), 0, 0));
    EXPECT_EQ(SendLinkMessage(id, RegisterLinkMessage("ask"), 0, 0).status, LinkStatus::TimedOut);
    EXPECT_LT(Milliseconds(Clock::now() - start), 2000);
    ASSERT_EQ(::kill(child, SIGCONT), 0);

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);  // the queued "quit" ends it
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(SendLinkMessage(id, RegisterLinkMessage("ask"), 0, 0).status, LinkStatus::NoEndpoint);
}

TEST(LinkTransport, BroadcastReachesLiveEndpointsAndRemovesDeadOnes) {
    ScopedLinkFolder folder;
    // A peer that dies without closing its endpoint leaves its socket behind.
    LinkEndpointId deadId = 0;
    pid_t child = ForkAnsweringPeer(deadId);
    ASSERT_GT(deadId, 0);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::string deadSocket = folder.SocketFolder() + "/" + std::to_string(deadId);
    ASSERT_TRUE(std::filesystem::exists(deadSocket));
    std::ofstream(folder.SocketFolder() + "/notes.txt") << "not an endpoint";

    Seen a, b;
    ServedEndpoint first([&](const LinkMessage& m) {
        a.Add(m);
        return 0;
    });
    ServedEndpoint second([&](const LinkMessage& m) {
        b.Add(m);
        return 0;
    });
    unsigned refresh = RegisterLinkMessage("PELLORA SOLVE-CONTOUR Problem Refresh Message");
    EXPECT_EQ(BroadcastLinkMessage(refresh, 777, 0), 2);
    EXPECT_FALSE(std::filesystem::exists(deadSocket));
    EXPECT_TRUE(std::filesystem::exists(folder.SocketFolder() + "/notes.txt"));

    auto end = Clock::now() + 2s;
    while ((a.Count() < 1 || b.Count() < 1) && Clock::now() < end) std::this_thread::sleep_for(2ms);
    ASSERT_EQ(a.Count(), 1u);
    ASSERT_EQ(b.Count(), 1u);
    EXPECT_EQ(a.All()[0].message, refresh);
    EXPECT_EQ(b.All()[0].wParam, 777);
}

TEST(LinkEndpoint, WaitingDescriptorIsReadableExactlyWhileMessagesWait) {
    ScopedLinkFolder folder;
    int handled = 0;
    auto endpoint = LinkEndpoint::Open([&](const LinkMessage&) {
        ++handled;
        return 0;
    });
    ASSERT_TRUE(endpoint);
    auto readable = [&] {
        pollfd entry{endpoint->WaitingDescriptor(), POLLIN, 0};
        return ::poll(&entry, 1, 0) == 1;
    };
    EXPECT_FALSE(readable());
    unsigned m = RegisterLinkMessage("notice");
    ASSERT_TRUE(PostLinkMessage(endpoint->Id(), m, 0, 0));
    ASSERT_TRUE(PostLinkMessage(endpoint->Id(), m, 0, 0));
    auto end = Clock::now() + 2s;
    while (!readable() && Clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(readable());
    ASSERT_TRUE(PumpUntil(*endpoint, [&] { return handled == 2; }));
    EXPECT_FALSE(readable());
    EXPECT_EQ(endpoint->DispatchPending(), 0);
}

TEST(LinkEndpoint, RuntimeFolderIsPrivate) {
    ScopedLinkFolder folder;
    auto endpoint = LinkEndpoint::Open([](const LinkMessage&) { return 0; });
    ASSERT_TRUE(endpoint);
    struct stat info {};
    ASSERT_EQ(::stat(folder.SocketFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    endpoint.reset();

    // A folder left readable by others is made private again.
    ASSERT_EQ(::chmod(folder.SocketFolder().c_str(), 0755), 0);
    endpoint = LinkEndpoint::Open([](const LinkMessage&) { return 0; });
    ASSERT_TRUE(endpoint);
    ASSERT_EQ(::stat(folder.SocketFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    endpoint.reset();

    // Something else in its place is refused with a reason.
    std::filesystem::remove_all(folder.SocketFolder());
    std::filesystem::create_symlink("/tmp", folder.SocketFolder());
    std::string error;
    EXPECT_FALSE(LinkEndpoint::Open([](const LinkMessage&) { return 0; }, &error));
    EXPECT_NE(error.find("is not a folder of this user"), std::string::npos) << error;
}
