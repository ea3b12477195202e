/*
 * Provides named memory blocks, events and mutexes behind one SharedSpace interface, with one
 * implementation on POSIX shared memory and semaphores and another inside the process. Both build
 * events and mutexes on a count of 0 or 1, and both wait through WaitInSlices, so time limits and
 * cancelling work alike. The handle that creates an object owns its name and takes it back when
 * destroyed, while opened handles only use the object. Callers reach a space through CurrentSpace,
 * which gives the POSIX one unless another has been installed.
 */
#include "platform/core/SharedChannel.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace pellora::channel {

namespace {

// A wait is cut into slices this long, so the caller's test is asked often enough for Stop to feel
// immediate.
constexpr int kWaitSliceMs = 20;

using Clock = std::chrono::steady_clock;

// Runs `attempt` (which waits at most the given milliseconds and says whether it got the object) in
// slices until it succeeds, the limit passes or the caller gives up.
template <class Attempt>
WaitResult WaitInSlices(int timeoutMs, const KeepWaiting& keepWaiting, Attempt attempt) {
    // The steady clock keeps the limit right when the system time is changed during the wait.
    const auto start = Clock::now();
    for (;;) {
        int slice = kWaitSliceMs;
        // A negative limit waits without end, in full slices. A limit of 50 ms gives slices of
        // about 20, 20 and 10, because the last one is cut to what is left.
        if (timeoutMs >= 0) {
            const auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            const long long left = timeoutMs - spent;
            if (left <= 0) return WaitResult::TimedOut;
            if (left < slice) slice = static_cast<int>(left);
        }
        const int got = attempt(slice);
        if (got > 0) return WaitResult::Signalled;
        if (got < 0) return WaitResult::Failed;
        // Asked only after a slice has ended without the object, so an object that is available at
        // once is taken without consulting the caller.
        if (keepWaiting && !keepWaiting()) return WaitResult::Cancelled;
    }
}

// POSIX names start with one slash and portably contain no other, so separators become
// underscores: "Local\Job" turns into "/Local_Job". Names that differ only in those characters
// therefore mean the same object.
std::string SystemName(const std::string& name) {
    std::string out = "/";
    for (char c : name) out += (c == '/' || c == '\\') ? '_' : c;
    return out;
}

// ---- POSIX -----------------------------------------------------------------------------------------

class PosixBlock final : public SharedBlock {
public:
    // Takes over a mapping of exactly `size` bytes, which the destructor unmaps. `owner` is true
    // for the creator alone.
    PosixBlock(std::string name, unsigned char* data, std::size_t size, bool owner)
        : name_(std::move(name)), data_(data), size_(size), owner_(owner) {}
    ~PosixBlock() override {
        munmap(data_, size_);
        // Unlinking removes just the name. Processes that have the block mapped keep their memory,
        // but nobody can open it by this name any more.
        if (owner_) shm_unlink(name_.c_str());
    }
    unsigned char* Data() override { return data_; }
    std::size_t Size() const override { return size_; }

private:
    std::string name_;
    unsigned char* data_;
    std::size_t size_;
    bool owner_;
};

// One slice of a wait on a semaphore: 1 taken, 0 not yet, -1 failed.
int TimedTake(sem_t* semaphore, int ms) {
    timespec until{};
    // sem_timedwait takes an absolute time on the realtime clock, not a duration, so the slice is
    // added to the present.
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += static_cast<long>(ms) * 1000000L;
    // Carries whole seconds before the remainder is taken, since tv_nsec must stay below one
    // billion. For example, 990000000 ns plus 20 ms is 1010000000, which becomes one more second
    // and 10000000 ns.
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    for (;;) {
        if (sem_timedwait(semaphore, &until) == 0) return 1;
        // A signal handler interrupted the wait. Trying again with the same absolute deadline does
        // not lengthen the slice.
        if (errno == EINTR) continue;
        return errno == ETIMEDOUT ? 0 : -1;
    }
}

// Owns one open semaphore handle. Closing it ends this handle's use, and the creator also removes
// the name, which leaves the semaphore working for those who still have it open.
class PosixSemaphore {
public:
    PosixSemaphore(std::string name, sem_t* semaphore, bool owner)
        : name_(std::move(name)), semaphore_(semaphore), owner_(owner) {}
    ~PosixSemaphore() {
        sem_close(semaphore_);
        if (owner_) sem_unlink(name_.c_str());
    }
    sem_t* Get() const { return semaphore_; }

private:
    std::string name_;
    sem_t* semaphore_;
    bool owner_;
};

class PosixEvent final : public SharedEvent {
public:
    explicit PosixEvent(std::unique_ptr<PosixSemaphore> semaphore) : semaphore_(std::move(semaphore)) {}
    bool Set() override {
        // An auto-reset event holds at most one signal.
        int value = 0;
        if (sem_getvalue(semaphore_->Get(), &value) == 0 && value > 0) return true;
        return sem_post(semaphore_->Get()) == 0;
    }
    WaitResult Wait(int timeoutMs, const KeepWaiting& keepWaiting) override {
        return WaitInSlices(timeoutMs, keepWaiting,
                            [this](int ms) { return TimedTake(semaphore_->Get(), ms); });
    }

private:
    std::unique_ptr<PosixSemaphore> semaphore_;
};

// A semaphore that starts at 1: taking it locks and posting it unlocks. held_ records whether this
// handle has the lock, so a handle belongs to one user at a time and is not meant to be shared
// between threads.
class PosixMutex final : public SharedMutex {
public:
    explicit PosixMutex(std::unique_ptr<PosixSemaphore> semaphore) : semaphore_(std::move(semaphore)) {}
    ~PosixMutex() override { Unlock(); }
    WaitResult Lock(int timeoutMs, const KeepWaiting& keepWaiting) override {
        // Locking again through the same handle succeeds at once and is not counted, so a single
        // Unlock frees the mutex.
        if (held_) return WaitResult::Signalled;
        const WaitResult result =
            WaitInSlices(timeoutMs, keepWaiting, [this](int ms) { return TimedTake(semaphore_->Get(), ms); });
        held_ = result == WaitResult::Signalled;
        return result;
    }
    void Unlock() override {
        // Posting without holding the lock would raise the count above 1 and let two holders in
        // together.
        if (!held_) return;
        held_ = false;
        sem_post(semaphore_->Get());
    }

private:
    std::unique_ptr<PosixSemaphore> semaphore_;
    bool held_ = false;
};

// Creates or opens the semaphore and reports the outcome in `error`, which is set on success too.
// `initial` has an effect only when creating.
std::unique_ptr<PosixSemaphore> MakeSemaphore(const std::string& name, bool create, unsigned initial,
                                              ChannelError& error) {
    const std::string system = SystemName(name);
    // O_EXCL makes creation fail when the name exists, so two creators can never both believe they
    // own it.
    sem_t* semaphore =
        create ? sem_open(system.c_str(), O_CREAT | O_EXCL, 0600, initial) : sem_open(system.c_str(), 0);
    if (semaphore == SEM_FAILED) {
        error = errno == EEXIST   ? ChannelError::AlreadyExists
                : errno == ENOENT ? ChannelError::NotFound
                                  : ChannelError::CannotCreate;
        return nullptr;
    }
    error = ChannelError::None;
    // Whoever creates the semaphore owns its name, hence `create` is passed as the owner flag.
    return std::make_unique<PosixSemaphore>(system, semaphore, create);
}

class PosixSpaceImpl final : public SharedSpace {
public:
    std::unique_ptr<SharedBlock> CreateBlock(const std::string& name, std::size_t size,
                                             ChannelError& error) override {
        const std::string system = SystemName(name);
        // A mapping of length zero is refused by mmap, so an empty block gets one byte.
        if (size == 0) size = 1;
        const int fd = shm_open(system.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            error = errno == EEXIST ? ChannelError::AlreadyExists : ChannelError::CannotCreate;
            return nullptr;
        }
        // A new shared memory object has length zero. It must be given its size before use, and
        // the added bytes read as zero.
        if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
            close(fd);
            // The name already exists at this point. Leaving it behind would make the next attempt
            // fail with AlreadyExists.
            shm_unlink(system.c_str());
            error = ChannelError::CannotCreate;
            return nullptr;
        }
        void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        // The mapping stays valid without the descriptor, so it can be closed whether or not mmap
        // succeeded.
        close(fd);
        if (data == MAP_FAILED) {
            shm_unlink(system.c_str());
            error = ChannelError::CannotMap;
            return nullptr;
        }
        error = ChannelError::None;
        return std::make_unique<PosixBlock>(system, static_cast<unsigned char*>(data), size, true);
    }

    std::unique_ptr<SharedBlock> OpenBlock(const std::string& name, ChannelError& error) override {
        const std::string system = SystemName(name);
        const int fd = shm_open(system.c_str(), O_RDWR, 0);
        if (fd < 0) {
            error = errno == ENOENT ? ChannelError::NotFound : ChannelError::CannotCreate;
            return nullptr;
        }
        struct stat status {};
        void* data = MAP_FAILED;
        std::size_t size = 0;
        // The opener learns the size from the object itself. A size of zero is what it sees
        // between the creator's shm_open and ftruncate; data then stays MAP_FAILED and the result
        // is CannotMap.
        if (fstat(fd, &status) == 0 && status.st_size > 0) {
            size = static_cast<std::size_t>(status.st_size);
            data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        }
        close(fd);
        if (data == MAP_FAILED) {
            error = ChannelError::CannotMap;
            return nullptr;
        }
        error = ChannelError::None;
        return std::make_unique<PosixBlock>(system, static_cast<unsigned char*>(data), size, false);
    }

    std::unique_ptr<SharedEvent> CreateEvent(const std::string& name, ChannelError& error) override {
        // Starts at 0, so the first Wait blocks until somebody calls Set.
        auto semaphore = MakeSemaphore(name, true, 0, error);
        return semaphore ? std::make_unique<PosixEvent>(std::move(semaphore)) : nullptr;
    }
    std::unique_ptr<SharedEvent> OpenEvent(const std::string& name, ChannelError& error) override {
        auto semaphore = MakeSemaphore(name, false, 0, error);
        return semaphore ? std::make_unique<PosixEvent>(std::move(semaphore)) : nullptr;
    }
    std::unique_ptr<SharedMutex> CreateMutex(const std::string& name, ChannelError& error) override {
        // Starts at 1, meaning free: creating the mutex does not lock it.
        auto semaphore = MakeSemaphore(name, true, 1, error);
        return semaphore ? std::make_unique<PosixMutex>(std::move(semaphore)) : nullptr;
    }
    std::unique_ptr<SharedMutex> OpenMutex(const std::string& name, ChannelError& error) override {
        auto semaphore = MakeSemaphore(name, false, 0, error);
        return semaphore ? std::make_unique<PosixMutex>(std::move(semaphore)) : nullptr;
    }
};

// ---- In process ------------------------------------------------------------------------------------

struct Signal {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;  // 1 set / mutex free, 0 not
};

// One slice of a wait on a signal: 1 taken, 0 not yet.
int TakeSignal(Signal& s, int ms) {
    std::unique_lock<std::mutex> lock(s.mutex);
    // The condition is tested before sleeping and after each wake-up, so a signal set earlier is
    // not missed and a spurious wake-up takes nothing.
    if (!s.changed.wait_for(lock, std::chrono::milliseconds(ms), [&s] { return s.count > 0; })) return 0;
    --s.count;
    return 1;
}

// Run when the creator lets its handle go: as in the system's space, the name is taken back then,
// while handles opened by others stay usable.
using NameRelease = std::function<void()>;

class LocalBlock final : public SharedBlock {
public:
    LocalBlock(std::shared_ptr<std::vector<unsigned char>> bytes, NameRelease release)
        : bytes_(std::move(bytes)), release_(std::move(release)) {}
    // Runs before the members are destroyed, so bytes_ still keeps the object alive while the
    // release looks it up.
    ~LocalBlock() override {
        if (release_) release_();
    }
    unsigned char* Data() override { return bytes_->data(); }
    std::size_t Size() const override { return bytes_->size(); }

private:
    std::shared_ptr<std::vector<unsigned char>> bytes_;
    NameRelease release_;
};

class LocalEvent final : public SharedEvent {
public:
    LocalEvent(std::shared_ptr<Signal> signal, NameRelease release)
        : signal_(std::move(signal)), release_(std::move(release)) {}
    ~LocalEvent() override {
        if (release_) release_();
    }
    bool Set() override {
        {
            std::lock_guard<std::mutex> lock(signal_->mutex);
            // Assigning 1 rather than adding makes repeated Sets collapse into one signal, as in
            // PosixEvent.
            signal_->count = 1;
        }
        // Wakes every waiter, but the first to get the lock brings the count back to 0 and the
        // rest go on waiting.
        signal_->changed.notify_all();
        return true;
    }
    WaitResult Wait(int timeoutMs, const KeepWaiting& keepWaiting) override {
        return WaitInSlices(timeoutMs, keepWaiting, [this](int ms) { return TakeSignal(*signal_, ms); });
    }

private:
    std::shared_ptr<Signal> signal_;
    NameRelease release_;
};

class LocalMutex final : public SharedMutex {
public:
    LocalMutex(std::shared_ptr<Signal> signal, NameRelease release)
        : signal_(std::move(signal)), release_(std::move(release)) {}
    ~LocalMutex() override {
        // Frees the mutex first, so users who opened it can still lock it after the creator has
        // gone.
        Unlock();
        if (release_) release_();
    }
    WaitResult Lock(int timeoutMs, const KeepWaiting& keepWaiting) override {
        if (held_) return WaitResult::Signalled;
        const WaitResult result =
            WaitInSlices(timeoutMs, keepWaiting, [this](int ms) { return TakeSignal(*signal_, ms); });
        held_ = result == WaitResult::Signalled;
        return result;
    }
    void Unlock() override {
        if (!held_) return;
        held_ = false;
        {
            std::lock_guard<std::mutex> lock(signal_->mutex);
            signal_->count = 1;
        }
        signal_->changed.notify_all();
    }

private:
    std::shared_ptr<Signal> signal_;
    NameRelease release_;
    bool held_ = false;
};

// The maps hold weak pointers, so the handles alone keep objects alive and a name never prolongs
// one. Blocks have a map of their own, while events and mutexes share the other, so an event
// cannot be created under the name of a living mutex.
class InProcessSpace final : public SharedSpace {
public:
    std::unique_ptr<SharedBlock> CreateBlock(const std::string& name, std::size_t size,
                                             ChannelError& error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Looking up an unknown name inserts an empty weak pointer, which counts as expired and so
        // as free.
        if (!blocks_[name].expired()) {
            error = ChannelError::AlreadyExists;
            return nullptr;
        }
        auto bytes = std::make_shared<std::vector<unsigned char>>(size == 0 ? 1 : size, 0);
        blocks_[name] = bytes;
        error = ChannelError::None;
        return std::make_unique<LocalBlock>(bytes, Release(blocks_, name, bytes.get()));
    }
    std::unique_ptr<SharedBlock> OpenBlock(const std::string& name, ChannelError& error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto bytes = blocks_[name].lock();
        error = bytes ? ChannelError::None : ChannelError::NotFound;
        return bytes ? std::make_unique<LocalBlock>(bytes, NameRelease{}) : nullptr;
    }
    std::unique_ptr<SharedEvent> CreateEvent(const std::string& name, ChannelError& error) override {
        auto signal = MakeSignal(name, 0, error);
        return signal ? std::make_unique<LocalEvent>(signal, Release(signals_, name, signal.get())) : nullptr;
    }
    std::unique_ptr<SharedEvent> OpenEvent(const std::string& name, ChannelError& error) override {
        auto signal = FindSignal(name, error);
        return signal ? std::make_unique<LocalEvent>(signal, NameRelease{}) : nullptr;
    }
    std::unique_ptr<SharedMutex> CreateMutex(const std::string& name, ChannelError& error) override {
        auto signal = MakeSignal(name, 1, error);
        return signal ? std::make_unique<LocalMutex>(signal, Release(signals_, name, signal.get())) : nullptr;
    }
    std::unique_ptr<SharedMutex> OpenMutex(const std::string& name, ChannelError& error) override {
        auto signal = FindSignal(name, error);
        return signal ? std::make_unique<LocalMutex>(signal, NameRelease{}) : nullptr;
    }

private:
    // Forgets `name` when it still names `object`.
    template <class Map, class Object>
    NameRelease Release(Map& map, const std::string& name, const Object* object) {
        return [this, &map, name, object] {
            std::lock_guard<std::mutex> lock(mutex_);
            auto found = map.find(name);
            if (found == map.end()) return;
            auto held = found->second.lock();
            // Also clears an entry whose object has died, but spares one that names a different
            // living object.
            if (!held || held.get() == object) map.erase(found);
        };
    }

    std::shared_ptr<Signal> MakeSignal(const std::string& name, int count, ChannelError& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!signals_[name].expired()) {
            error = ChannelError::AlreadyExists;
            return nullptr;
        }
        auto signal = std::make_shared<Signal>();
        // Set while mutex_ is still held, so nobody can find the signal before it has its starting
        // count.
        signal->count = count;
        signals_[name] = signal;
        error = ChannelError::None;
        return signal;
    }
    std::shared_ptr<Signal> FindSignal(const std::string& name, ChannelError& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto signal = signals_[name].lock();
        error = signal ? ChannelError::None : ChannelError::NotFound;
        return signal;
    }

    // Guards both maps, not the objects in them: each Signal has its own mutex, and block bytes
    // are left to their users to synchronise.
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<std::vector<unsigned char>>> blocks_;
    std::map<std::string, std::weak_ptr<Signal>> signals_;
};

// Not owned. Whoever installs a space must keep it alive while it is installed or still in use.
std::atomic<SharedSpace*> g_installed{nullptr};

}  // namespace

SharedSpace& PosixSpace() {
    static PosixSpaceImpl space;
    return space;
}

std::unique_ptr<SharedSpace> MakeInProcessSpace() {
    return std::make_unique<InProcessSpace>();
}

SharedSpace& CurrentSpace() {
    // Loaded once, so the test and the dereference see the same pointer even if another thread
    // installs a space in between.
    SharedSpace* installed = g_installed.load();
    return installed ? *installed : PosixSpace();
}

// Returns the space installed before, or null when the POSIX one was in effect. Passing that
// result back restores the earlier state.
SharedSpace* InstallSpace(SharedSpace* space) {
    return g_installed.exchange(space);
}

}  // namespace pellora::channel
