/*
 * Checks how messages pass from a worker thread to a handler on the UI thread, and what ends that
 * traffic. The test thread plays the UI thread because the context object is created on it, so
 * queued messages wait until it processes events. A post returns without an answer, while a send
 * from a worker blocks until the handler has answered. Once the bridge is closed or its context
 * destroyed, waiting and later sends answer 0 and the handler is not called.
 */
#include "platform/qt/QtUiBridge.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "support/QtTestApplication.h"

using namespace pellora;
using pellora::test::ProcessEventsUntil;

namespace {
// One message as the handler saw it; onUiThread is worked out inside the handler, where the
// current thread is the one that matters.
struct Received {
    int command;
    long long value;
    std::string text;
    bool onUiThread;
};
}  // namespace

TEST(UiBridge, WorkerMessagesArriveOnTheUiThreadInOrderAndSendWaitsForTheAnswer) {
    QObject context;
    std::vector<Received> received;
    QtUiBridge bridge(&context, [&](const UiMessage& m) {
        received.push_back({m.command, m.value, m.text, QThread::currentThread() == context.thread()});
        return m.value * 2;
    });
    std::vector<long long> answers;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            std::string line = "line " + std::to_string(i);
            // Numbers 0, 3, ... 48 are posted and the rest sent, 17 posts and 33 sends, so a send
            // that overtook an earlier post would break the order.
            if (i % 3 == 0) {
                bridge.Post(259, i, line);
            } else {
                // This worker is the sole sender, so received does not change between the return
                // of Send and the next message.
                answers.push_back(bridge.Send(256, i, line));
                // A send returns only after the window has handled it.
                EXPECT_EQ(received.back().value, i);
            }
        }
        finished = true;
    });
    // Events must be processed before the join: the send of message 1 waits for this thread, and
    // joining first would block both.
    ASSERT_TRUE(ProcessEventsUntil([&] { return finished.load(); }));
    worker.join();
    pellora::test::ProcessEvents();
    ASSERT_EQ(received.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(received[i].value, i);
        EXPECT_EQ(received[i].command, i % 3 == 0 ? 259 : 256);
        EXPECT_EQ(received[i].text, "line " + std::to_string(i));
        EXPECT_TRUE(received[i].onUiThread);
    }
    for (long long a : answers) EXPECT_EQ(a % 2, 0);
    EXPECT_EQ(answers.size(), 33u);
}

TEST(UiBridge, SendFromTheUiThreadIsHandledAtOnce) {
    QObject context;
    int handled = 0;
    QtUiBridge bridge(&context, [&](const UiMessage& m) { return ++handled + m.value; });
    // The handler counts first and then adds: 1 + 10 = 11. Waiting on the queue here would never
    // end, as this same thread has to empty it.
    EXPECT_EQ(bridge.Send(211, 10), 11);
    EXPECT_EQ(handled, 1);
    bridge.Post(211);
    EXPECT_EQ(handled, 1);  // posted: not yet
    pellora::test::ProcessEvents();
    EXPECT_EQ(handled, 2);
}

TEST(UiBridge, CloseReleasesAWorkerBlockedInSendSoTheUiThreadCanJoinIt) {
    QObject context;
    std::atomic<int> handled{0};
    QtUiBridge bridge(&context, [&](const UiMessage&) { return ++handled; });
    std::atomic<bool> sending{false};
    long long result = -1;
    std::thread worker([&] {
        sending = true;
        result = bridge.Send(256, 0, "never shown");  // the UI thread is not processing events
        EXPECT_EQ(bridge.Send(256, 0, "after close"), 0);
        bridge.Post(256);
    });
    while (!sending) std::this_thread::yield();
    // The flag is set just before the call, so the pause gives the worker time to block inside
    // Send.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Must precede the join, since this thread processes no events that could answer the send.
    bridge.Close();
    worker.join();  // would hang if the send were still waiting
    EXPECT_EQ(result, 0);
    pellora::test::ProcessEvents();
    EXPECT_EQ(handled, 0);  // the queued send was dropped, not handled late
    EXPECT_TRUE(bridge.IsClosed());
}

TEST(UiBridge, ABridgeOutlivingItsWindowAnswersZero) {
    int handled = 0;
    auto context = std::make_unique<QObject>();
    QtUiBridge bridge(context.get(), [&](const UiMessage&) { return ++handled; });
    // Still queued when the context goes, so it must be dropped: handled stays 0.
    bridge.Post(1);
    context.reset();
    EXPECT_TRUE(bridge.IsClosed());
    long long result = -1;
    // The join below processes no events, so this send has to return without waiting for a
    // handler.
    std::thread worker([&] { result = bridge.Send(2); });
    worker.join();
    pellora::test::ProcessEvents();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(handled, 0);
}
