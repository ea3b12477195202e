#pragma once
// Named objects shared with partner programs: blocks of shared memory, auto-reset events and mutexes,
// reached by name through a space. The POSIX space puts them in the system's shared memory and named
// semaphores, so a partner in another process finds them; the in-process space keeps them in this
// process, for partners that run on a thread of their own. Every wait has a time limit and a test that
// can end it early, so a partner that stops answering never holds the caller for ever.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pellora::channel {

// How a wait ended.
enum class WaitResult : int {
    Signalled = 0,  // the event was set (and is reset again) or the mutex is now held
    TimedOut = 1,   // the time limit passed first
    Cancelled = 2,  // the caller's test asked to give up
    Failed = 3,     // the object is gone or the system refused the wait
};

// Why a create or open failed.
enum class ChannelError : int {
    None = 0,
    AlreadyExists = 1,  // an object of that name exists already (create only)
    NotFound = 2,       // no object of that name (open only)
    CannotCreate = 3,   // the system refused to create or size it
    CannotMap = 4,      // the block exists but cannot be mapped
};

// A block of bytes; a newly created block is all zero bytes. The name is taken back when its creator
// lets it go; views that others opened stay usable until they are let go.
class SharedBlock {
public:
    virtual ~SharedBlock() = default;
    virtual unsigned char* Data() = 0;
    virtual std::size_t Size() const = 0;
};

// Returns true while a wait should go on; called between short slices of the wait.
using KeepWaiting = std::function<bool()>;

// An auto-reset event: Set lets exactly one wait return; setting it while it is set changes nothing.
class SharedEvent {
public:
    virtual ~SharedEvent() = default;
    // False when the system refused.
    virtual bool Set() = 0;
    // Waits up to `timeoutMs` milliseconds (below 0: no limit) while `keepWaiting` (when given) says so.
    virtual WaitResult Wait(int timeoutMs, const KeepWaiting& keepWaiting = {}) = 0;
};

// A mutex between processes.
class SharedMutex {
public:
    virtual ~SharedMutex() = default;
    virtual WaitResult Lock(int timeoutMs, const KeepWaiting& keepWaiting = {}) = 0;
    // Lets go of a mutex this handle holds; nothing when it holds none.
    virtual void Unlock() = 0;
};

class SharedSpace {
public:
    virtual ~SharedSpace() = default;
    // A new block of `size` bytes (at least 1), zero-filled; null with `error` set on failure.
    virtual std::unique_ptr<SharedBlock> CreateBlock(const std::string& name, std::size_t size,
                                                     ChannelError& error) = 0;
    // An existing block, read-write, of its whole size; null with `error` set on failure.
    virtual std::unique_ptr<SharedBlock> OpenBlock(const std::string& name, ChannelError& error) = 0;
    // A new auto-reset event, not set.
    virtual std::unique_ptr<SharedEvent> CreateEvent(const std::string& name, ChannelError& error) = 0;
    virtual std::unique_ptr<SharedEvent> OpenEvent(const std::string& name, ChannelError& error) = 0;
    // A new mutex, not held; and an existing one.
    virtual std::unique_ptr<SharedMutex> CreateMutex(const std::string& name, ChannelError& error) = 0;
    virtual std::unique_ptr<SharedMutex> OpenMutex(const std::string& name, ChannelError& error) = 0;
};

// The system's space: POSIX shared memory (shm_open, mmap) and named semaphores, the names prefixed
// with '/'. A name holds only letters, digits and '_' once a '/' or '\' is replaced.
SharedSpace& PosixSpace();

// A space of this process alone; objects live while a handle to them does.
std::unique_ptr<SharedSpace> MakeInProcessSpace();

// The space the programs use (PosixSpace unless a test installed another). Installing null goes back
// to the system's; returns the one replaced (null for the system's).
SharedSpace& CurrentSpace();
SharedSpace* InstallSpace(SharedSpace* space);

}  // namespace pellora::channel
