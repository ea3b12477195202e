/*
 * Checks blocks, events and mutexes that are shared by name, running the same tests against the
 * POSIX space and an in-process one. The fixture picks the space from the test parameter and
 * builds names for it. A test creates an object through one handle, opens it by name through a
 * second, and watches what one handle does through the other. The last test covers the
 * process-wide choice of space and has to put it back.
 */
#include "platform/core/SharedChannel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

using namespace pellora::channel;

namespace {

// Both spaces pass the same checks; names carry the process id so parallel runs never meet.
struct SpaceCase {
    // Ends up in the test's name as well as in object names, so it must keep to the letters,
    // digits and underscores GoogleTest accepts.
    const char* label;
    bool posix;
};

class SharedChannelTest : public ::testing::TestWithParam<SpaceCase> {
protected:
    void SetUp() override {
        if (!GetParam().posix) local_ = MakeInProcessSpace();
    }
    SharedSpace& Space() { return GetParam().posix ? PosixSpace() : *local_; }
    // Stem "Block" in process 4711 under the Posix case gives "BlockTest0x4711Posix"; the digits
    // after 0x are decimal.
    std::string Name(const std::string& stem) const {
        return stem + "Test0x" + std::to_string(static_cast<long>(getpid())) + GetParam().label;
    }

private:
    // Null in the Posix case. GoogleTest builds a new fixture for each test, so an in-process
    // space starts without names from earlier tests.
    std::unique_ptr<SharedSpace> local_;
};

long long Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

TEST_P(SharedChannelTest, BlocksAreZeroFilledSharedByNameAndTheirNamesAreUnique) {
    ChannelError error = ChannelError::None;
    auto created = Space().CreateBlock(Name("Block"), 96, error);
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->Size(), 96u);
    for (std::size_t i = 0; i < created->Size(); ++i) ASSERT_EQ(created->Data()[i], 0) << i;

    EXPECT_EQ(Space().CreateBlock(Name("Block"), 96, error), nullptr);
    EXPECT_EQ(error, ChannelError::AlreadyExists);

    auto opened = Space().OpenBlock(Name("Block"), error);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Size(), 96u);
    const double value = 2.5;
    // The double fills bytes 8 to 15 of the 96. Copying it with memcpy makes no demand on how the
    // block is aligned.
    std::memcpy(created->Data() + 8, &value, sizeof value);
    double seen = 0.0;
    std::memcpy(&seen, opened->Data() + 8, sizeof seen);
    EXPECT_EQ(seen, 2.5);

    EXPECT_EQ(Space().OpenBlock(Name("Missing"), error), nullptr);
    EXPECT_EQ(error, ChannelError::NotFound);

    // Once its creator has let go, the name can be created again; what others opened stays usable.
    created.reset();
    // From here two blocks carry the same name at once: the new one, and the old one that opened
    // still maps.
    auto again = Space().CreateBlock(Name("Block"), 96, error);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Data()[8], 0);
    std::memcpy(&seen, opened->Data() + 8, sizeof seen);
    EXPECT_EQ(seen, 2.5);
}

TEST_P(SharedChannelTest, AnEventIsAutoResetAndLetsOneWaitReturnPerSet) {
    ChannelError error = ChannelError::None;
    auto event = Space().CreateEvent(Name("Event"), error);
    ASSERT_NE(event, nullptr);
    auto other = Space().OpenEvent(Name("Event"), error);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Space().CreateEvent(Name("Event"), error), nullptr);
    EXPECT_EQ(error, ChannelError::AlreadyExists);

    EXPECT_EQ(event->Wait(30), WaitResult::TimedOut);  // created not set
    ASSERT_TRUE(other->Set());
    ASSERT_TRUE(other->Set());  // a second set while set adds nothing
    EXPECT_EQ(event->Wait(1000), WaitResult::Signalled);
    EXPECT_EQ(event->Wait(30), WaitResult::TimedOut);

    // Set from another thread while waiting.
    std::thread setter([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        other->Set();
    });
    EXPECT_EQ(event->Wait(2000), WaitResult::Signalled);
    // Joining comes before other goes out of scope, since the thread uses it by reference.
    setter.join();
}

TEST_P(SharedChannelTest, AWaitEndsWhenTheCallerGivesUpOrItsTimeRunsOut) {
    ChannelError error = ChannelError::None;
    auto event = Space().CreateEvent(Name("Quiet"), error);
    ASSERT_NE(event, nullptr);

    std::atomic<bool> stop{false};
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    auto start = std::chrono::steady_clock::now();
    // With -1 there is no time limit, so the wait can end here by its predicate returning false.
    // That needs the predicate to be asked again during the wait, not just at its start.
    EXPECT_EQ(event->Wait(-1, [&stop] { return !stop.load(); }), WaitResult::Cancelled);
    EXPECT_LT(Since(start), 2000);
    stopper.join();

    start = std::chrono::steady_clock::now();
    EXPECT_EQ(event->Wait(60, [] { return true; }), WaitResult::TimedOut);
    // The 5 ms below the 60 asked for allow for Since cutting off fractions and for clock
    // granularity.
    EXPECT_GE(Since(start), 55);
}

TEST_P(SharedChannelTest, AMutexIsHeldByOneHandleAtATime) {
    ChannelError error = ChannelError::None;
    EXPECT_EQ(Space().OpenMutex(Name("Mutex"), error), nullptr);
    EXPECT_EQ(error, ChannelError::NotFound);
    auto owner = Space().CreateMutex(Name("Mutex"), error);
    ASSERT_NE(owner, nullptr);
    auto other = Space().OpenMutex(Name("Mutex"), error);
    ASSERT_NE(other, nullptr);

    EXPECT_EQ(owner->Lock(100), WaitResult::Signalled);
    // Both handles are used from one thread, so a timeout here shows that the handle owns the
    // lock, not the thread.
    EXPECT_EQ(other->Lock(30), WaitResult::TimedOut);
    owner->Unlock();
    // The second call must leave no extra release behind: after other locks, owner has to time
    // out.
    owner->Unlock();  // once only
    EXPECT_EQ(other->Lock(100), WaitResult::Signalled);
    EXPECT_EQ(owner->Lock(30), WaitResult::TimedOut);
    other.reset();  // a handle let go lets go of its mutex
    EXPECT_EQ(owner->Lock(100), WaitResult::Signalled);
}

INSTANTIATE_TEST_SUITE_P(Spaces, SharedChannelTest,
                         ::testing::Values(SpaceCase{"Posix", true}, SpaceCase{"Local", false}),
                         [](const ::testing::TestParamInfo<SpaceCase>& info) { return info.param.label; });

TEST(SharedSpaceTest, TheInstalledSpaceReplacesTheSystemsUntilItIsRemoved) {
    auto local = MakeInProcessSpace();
    EXPECT_EQ(&CurrentSpace(), &PosixSpace());
    EXPECT_EQ(InstallSpace(local.get()), nullptr);
    EXPECT_EQ(&CurrentSpace(), local.get());
    // Installing returns the space installed before, or null if there was none. Removing it
    // matters because the setting outlives this test while local does not.
    EXPECT_EQ(InstallSpace(nullptr), local.get());
    EXPECT_EQ(&CurrentSpace(), &PosixSpace());
}

}  // namespace
