/*
 * Builds cross-process locks from flock() on small files. FileMutex opens and locks one agreed
 * path, and its open descriptor is the lock: fd_ is -1 whenever nothing is held. UserMarker keeps
 * a separately named locked file per user, and CountLiveUsers probes those files' locks to tell
 * live users from dead ones. The last user can then delete the shared lock file, which is why
 * Acquire checks what it has locked.
 */
#include "platform/core/NamedLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace pellora {

namespace {

int FlockRetrying(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

bool FileMutex::Lock() {
    return Acquire(LOCK_EX);
}

bool FileMutex::TryLock() {
    return Acquire(LOCK_EX | LOCK_NB);
}

bool FileMutex::Acquire(int operation) {
    if (fd_ >= 0) return true;
    for (;;) {
        int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) return false;
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            errno = EINVAL;
            return false;
        }
        if (FlockRetrying(fd, operation) != 0) {
            // close() may overwrite errno, and TryLock's callers need EWOULDBLOCK to survive it.
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        // The last user may have removed the file while we waited on it: lock the current one instead.
        struct stat current {};
        // The lock counts only if the path still leads to the same device and inode. If the path
        // is gone or names another file, the loop opens it afresh, creating it when needed.
        if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &current) == 0 &&
            held.st_dev == current.st_dev && held.st_ino == current.st_ino) {
            fd_ = fd;
            return true;
        }
        ::close(fd);
    }
}

void FileMutex::Unlock() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

void FileMutex::RemoveAndUnlock() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    Unlock();
}

bool UserMarker::Create(const std::string& usersFolder) {
    Release();
    if (::mkdir(usersFolder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    static std::atomic<unsigned> sequence{0};
    // The process id and a process-wide counter keep names distinct: process 4711 makes 4711.1,
    // then 4711.2.
    std::string path = usersFolder + "/" + std::to_string(::getpid()) + "." + std::to_string(++sequence);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (FlockRetrying(fd, LOCK_EX | LOCK_NB) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = saved;
        return false;
    }
    path_ = std::move(path);
    fd_ = fd;
    return true;
}

void UserMarker::Release() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

int CountLiveUsers(const std::string& usersFolder) {
    DIR* dir = ::opendir(usersFolder.c_str());
    if (!dir) return 0;
    // Names are gathered first because the loop below deletes entries of the same folder.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    int live = 0;
    for (const std::string& name : names) {
        std::string path = usersFolder + "/" + name;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;  // gone meanwhile, or not a marker
        // flock() belongs to the open file, so this probe also conflicts with markers held by this
        // very process, and they count as live.
        if (FlockRetrying(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());  // its holder has ended
        } else if (errno == EWOULDBLOCK) {
            ++live;
        }
        ::close(fd);
    }
    return live;
}

}  // namespace pellora
