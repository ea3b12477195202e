/*
 * Writes a file under a temporary name in the target's folder and renames it over the target once
 * its contents are flushed. Create opens the new file, the caller writes to its descriptor, and
 * Commit runs Flush and then Replace. The descriptor and the temporary name together record how
 * far this has come: both set while writing, only the name after a flush, neither when idle or
 * finished. Failures leave their reason in errno, so clean-up steps take care to preserve it.
 */
#include "framework/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

namespace {

// The result must be a folder that can be opened: a bare "dam.qnd" gives "." and "/dam.qnd" gives
// "/", where a plain cut would leave an empty string.
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a link names (links of links too); the path itself when it is no link.
std::string FollowLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;  // a dangling link: the new file replaces the link itself
}

// A name for the new file that no other writer in this or another process picks: hidden, beside the
// target, with a random suffix (".<process>-<counter>-<8 hex digits>").
std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 random{std::random_device{}()};
    char suffix[48];
    // For "dam.qnd" this gives a name like ".dam.qnd.812-0-1f2e3d4c". IsReplacementFileName
    // recognises this form, so the two must change together.
    std::snprintf(suffix, sizeof suffix, ".%ld-%u-%08x", static_cast<long>(::getpid()), counter++,
                  static_cast<unsigned>(random()));
    std::string folder = FolderOf(target);
    return (folder == "/" ? std::string() : folder) + "/." + NameOf(target) + suffix;
}

void SyncFolder(const std::string& folder) {
    // A rename is an entry in the folder, so flushing the file alone does not make its new name
    // durable.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is done either way
    ::close(fd);
}

}  // namespace

std::string ReplacedFileOf(const std::string& target) {
    return FollowLink(target);
}

bool SyncToDisk(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    // Kept here because close may overwrite the errno that fsync set.
    int error = errno;
    ::close(fd);
    if (!synced) {
        errno = error;
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

bool WriteWholeFile(const std::string& target, const std::string& text) {
    // Each early return below runs the destructor, which removes the unfinished file and leaves
    // errno as the failing call set it.
    CReplacementFile file;
    if (!file.Create(target)) return false;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(file.Descriptor(), data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;  // the new file is abandoned
        // A write may take only part of the text; the loop goes on from the first byte not yet
        // written.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return file.Commit() == CReplacementFile::CommitResult::Committed;
}

bool IsReplacementFileName(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    std::size_t dot = name.rfind('.');
    // The only dot is the leading one, so no target name stands before the suffix.
    if (dot == 0) return false;
    std::string_view suffix = std::string_view(name).substr(dot + 1);
    // <digits>-<digits>-<eight hex digits>
    std::size_t first = suffix.find('-');
    std::size_t second = first == std::string_view::npos ? first : suffix.find('-', first + 1);
    if (second == std::string_view::npos) return false;
    auto all = [](std::string_view text, auto test) {
        if (text.empty()) return false;
        for (char c : text)
            if (!test(static_cast<unsigned char>(c))) return false;
        return true;
    };
    auto digit = [](int c) { return std::isdigit(c) != 0; };
    auto hex = [](int c) { return std::isxdigit(c) != 0; };
    std::string_view random = suffix.substr(second + 1);
    return all(suffix.substr(0, first), digit) && all(suffix.substr(first + 1, second - first - 1), digit) &&
           random.size() == 8 && all(random, hex);
}

CReplacementFile::~CReplacementFile() {
    Abandon();
}

bool CReplacementFile::Create(const std::string& target) {
    // An object used again first drops the file it was still holding.
    Abandon();
    // The link is resolved first so that the rename replaces the file it names and the link
    // survives; it also puts the new file in that file's folder, as a rename cannot cross file
    // systems.
    target_ = FollowLink(target);
    struct stat existing {};
    bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) {
            errno = EISDIR;
            return false;
        }
        // A file the user may not write keeps its contents, although its folder would allow a rename.
        if (::access(target_.c_str(), W_OK) != 0) return false;
        // In a sticky folder (/tmp, a shared team folder) only the file's owner, the folder's owner or root
        // may replace the file. Refused here, before a save of several files has replaced any of them.
        const uid_t user = ::geteuid();
        struct stat folder {};
        if (user != 0 && existing.st_uid != user && ::stat(FolderOf(target_).c_str(), &folder) == 0 &&
            (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != user) {
            errno = EPERM;
            return false;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(target_);
        // O_EXCL makes the open fail on a name already taken, so another writer's file is never
        // truncated; only that failure is worth another name.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // The mode given to open is cut by the umask, so the target's permission bits are set
            // explicitly. A new target keeps the umask's result.
            if (exists) ::fchmod(fd, existing.st_mode & 07777);
            descriptor_ = fd;
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

CReplacementFile::CommitResult CReplacementFile::Commit() {
    const CommitResult flushed = Flush();
    return flushed == CommitResult::Committed ? Replace() : flushed;
}

CReplacementFile::CommitResult CReplacementFile::Flush() {
    if (descriptor_ < 0) {
        errno = EBADF;
        return CommitResult::WriteFailed;
    }
    int fd = descriptor_;
    // Cleared before closing, whatever the outcome, so that Abandon cannot close the same number
    // again after it may have been given to another file.
    descriptor_ = -1;
    bool synced = ::fsync(fd) == 0;
    int syncError = errno;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        // The fsync error comes first; errno belongs to close only when the sync succeeded.
        int error = synced ? errno : syncError;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        errno = error;
        return CommitResult::WriteFailed;
    }
    return CommitResult::Committed;
}

CReplacementFile::CommitResult CReplacementFile::Replace() {
    // Only a flushed file has a name but no descriptor. A file still open is refused and left as
    // it is, so Flush and Replace can still follow.
    if (descriptor_ >= 0 || temporary_.empty()) {
        errno = EBADF;
        return CommitResult::ReplaceFailed;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        errno = error;
        return CommitResult::ReplaceFailed;
    }
    temporary_.clear();
    SyncFolder(FolderOf(target_));
    return CommitResult::Committed;
}

void CReplacementFile::Abandon() {
    // The destructor runs this on failure paths, where the caller has yet to read errno.
    int saved = errno;
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    errno = saved;
}
