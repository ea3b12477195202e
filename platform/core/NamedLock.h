#pragma once
// Cross-process locks made of files, standing in for named mutexes and user-count semaphores.
// Both rest on flock(): the kernel drops a lock when its holder dies, so a crashed program never keeps
// another one waiting or counted.

#include <string>

namespace pellora {

// A mutex shared by every process that names the same lock file. Lock() waits without a time-out.
// The lock file may be removed while it is held (RemoveAndUnlock); a process that was waiting on the
// removed file notices and locks the new one instead.
class FileMutex {
public:
    explicit FileMutex(std::string lockPath) : path_(std::move(lockPath)) {}
    ~FileMutex() { Unlock(); }
    FileMutex(const FileMutex&) = delete;
    FileMutex& operator=(const FileMutex&) = delete;

    // Returns false with errno set when the lock file cannot be opened.
    bool Lock();
    // Locks without waiting: false with errno EWOULDBLOCK when another holder has it, or with the
    // error of the open otherwise (EINVAL when something other than a plain file is in the way; a
    // FIFO there is never waited on).
    bool TryLock();
    void Unlock();
    // Deletes the lock file, then unlocks; for the last user of a shared resource.
    void RemoveAndUnlock();
    bool IsLocked() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    bool Acquire(int operation);

    std::string path_;
    int fd_ = -1;
};

// Holds a FileMutex for the lifetime of a scope (when it could be locked).
class FileMutexGuard {
public:
    explicit FileMutexGuard(FileMutex& mutex) : mutex_(mutex), locked_(mutex.Lock()) {}
    ~FileMutexGuard() {
        if (locked_) mutex_.Unlock();
    }
    FileMutexGuard(const FileMutexGuard&) = delete;
    FileMutexGuard& operator=(const FileMutexGuard&) = delete;
    bool Locked() const { return locked_; }

private:
    FileMutex& mutex_;
    bool locked_;
};

// One user of a shared resource: a marker file in a users folder, locked for as long as the user
// holds the resource. Create and release markers, and count them, only while holding the resource's
// FileMutex, so that no count sees a marker between its creation and its locking.
class UserMarker {
public:
    UserMarker() = default;
    ~UserMarker() { Release(); }
    UserMarker(const UserMarker&) = delete;
    UserMarker& operator=(const UserMarker&) = delete;

    // Creates the users folder when needed and a locked marker in it. False with errno set on failure.
    bool Create(const std::string& usersFolder);
    // Deletes the marker and drops its lock.
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

private:
    std::string path_;
    int fd_ = -1;
};

// The number of live users in a users folder. Markers whose holder has ended (their lock is free) are
// deleted on the way. A missing folder counts 0.
int CountLiveUsers(const std::string& usersFolder);

}  // namespace pellora
