#include "framework/ArchiveDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFileTexts.h"
#include "framework/ReplacementFile.h"
#include "framework/SolverProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/ZipFile.h"
#include "platform/core/FileLookup.h"
#include "platform/core/FileSearch.h"
#include "platform/core/TempFolder.h"

namespace fs = std::filesystem;

namespace MVX {

namespace {

const std::string kRebuildPattern = "*.*";

bool IsReadOnlyFile(const std::string& path, mode_t* mode = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (mode) *mode = st.st_mode & 07777;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string LastErrorText() {
    return FormatSystemError(errno);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsPlainFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The archive as a rebuild names it: the full path of the file found, links resolved.
std::string FullArchivePath(const std::string& found) {
    const int saved = errno;  // resolving links reads them, which fails for a plain file
    std::error_code ec;
    std::string full = fs::weakly_canonical(found, ec).string();
    errno = saved;
    return ec ? found : full;
}

std::string BackupPath(const std::string& archiveFile) {
    return archiveFile + "_bak";
}

// Only while holding the archive mutex, when no rebuild can be running: puts back an archive that a
// killed rebuild left only as its backup, or drops the backup of a rebuild that completed.
void SettleRebuildBackup(const std::string& archiveFile) {
    std::string backup = BackupPath(archiveFile);
    if (!IsPlainFile(backup)) return;
    if (IsPlainFile(archiveFile)) {
        ::unlink(backup.c_str());
        return;
    }
    if (PathExists(archiveFile)) return;  // something else took the name: leave both alone
    // Never over a file that appeared meanwhile without the mutex.
    if (::renameat2(AT_FDCWD, backup.c_str(), AT_FDCWD, archiveFile.c_str(), RENAME_NOREPLACE) != 0 &&
        (errno == EINVAL || errno == ENOSYS))
        ::rename(backup.c_str(), archiveFile.c_str());  // a file system without the no-replace rename
}

// A short stable hash that keeps over-long directory names unique.
std::string HashText(const std::string& text) {
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", h);
    return buffer;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Removes a folder with everything in it; links are removed, never followed.
bool RemoveFolder(const std::string& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec) errno = ec.value();
    return !ec;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the file system under an existing path ignores the case of names: its last name in another
// case leads to the same file.
bool NamesIgnoreCaseAt(const std::string& existing) {
    std::string name = NameOf(existing);
    std::string flipped = name;
    for (char& c : flipped) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (flipped == name) return false;  // no letter to tell by
    std::string folder = FolderOf(existing);
    const int saved = errno;  // a mere question: no failure to report
    struct stat a {
    }, b{};
    const bool same = ::stat(existing.c_str(), &a) == 0 &&
                      ::stat(((folder == "/" ? std::string() : folder) + "/" + flipped).c_str(), &b) == 0 &&
                      a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    errno = saved;
    return same;
}

// The key of an archive at `full` (full path, links resolved): the path as it is, so that Column.qnz and
// column.qnz in one folder are two archives; in lower case on a file system that ignores case, where
// both names lead to one file.
std::string KeyOfArchiveFile(const std::string& full, bool exists) {
    return NamesIgnoreCaseAt(exists ? full : FolderOf(full)) ? ToLowerAscii(full) : full;
}

// What tells one state of the archive file from another: its device, inode, size and modification time.
std::string ArchiveIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%llu %llu %lld %lld %ld",
                  static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  static_cast<long>(st.st_mtim.tv_nsec));
    return buffer;
}

// Whether a file holds the end record of a zip archive, as every archive the zip library has finished
// does; one cut off while it was written has none.
bool HasZipEndRecord(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return true;  // cannot tell: keep it
    struct stat st {};
    bool found = true;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The end record (22 bytes) is followed by a comment of at most 64 KiB.
        const off_t tail = std::min<off_t>(st.st_size, 22 + 65535);
        std::string bytes(static_cast<std::size_t>(tail), '\0');
        found = ::pread(fd, bytes.data(), bytes.size(), st.st_size - tail) ==
                    static_cast<ssize_t>(bytes.size()) &&
                bytes.find(std::string("PK\x05\x06", 4)) != std::string::npos;
    }
    ::close(fd);
    return found;
}

// Whether a file begins as the zip library's output does: empty, or with an entry's local header.
bool BeginsAsZipOutput(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;  // cannot tell: keep it
    struct stat st {};
    char head[4] = {};
    const bool begins = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                        (st.st_size == 0 ||
                         (::pread(fd, head, sizeof head, 0) == 4 && std::memcmp(head, "PK\x03\x04", 4) == 0));
    ::close(fd);
    return begins;
}

// Only while holding the archive mutex, when no write-back of the archive can be running: removes what
// a killed one left of the archive the zip library was writing beside it, "<archive>.XXXXXX" begun as
// an archive but without the end record that a finished one has. A complete copy of that name, or a
// file of another kind (dam.qnz.sha256), is somebody's file.
void RemoveStalePartialArchives(const std::string& archiveFile) {
    const std::string folder = FolderOf(archiveFile);
    const std::string name = NameOf(archiveFile);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir)) {
        std::string candidate = entry->d_name;
        if (candidate.size() != name.size() + 7 || candidate.compare(0, name.size(), name) != 0 ||
            candidate[name.size()] != '.')
            continue;
        if (!std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(name.size()) + 1, candidate.end(),
                         [](unsigned char c) { return std::isalnum(c) != 0; }))
            continue;
        std::string path = (folder == "/" ? std::string() : folder) + "/" + candidate;
        if (IsPlainFile(path) && BeginsAsZipOutput(path) && !HasZipEndRecord(path)) stale.push_back(path);
    }
    ::closedir(dir);
    for (const std::string& path : stale) ::unlink(path.c_str());
}

constexpr char kUnsavedMark[] = ".unsaved-";
constexpr char kOwnerMark[] = "-p";
constexpr std::time_t kUnsavedFolderLifetime = 7 * 24 * 3600;  // a week

// The process that kept an unsaved folder, from its name "<dir>.unsaved-<time>-p<pid>[-n]"; 0 when the
// name does not say (folders kept before names carried it).
pid_t UnsavedFolderOwner(const std::string& name) {
    std::size_t mark = name.rfind(kUnsavedMark);
    if (mark == std::string::npos) return 0;
    std::size_t owner = name.find(kOwnerMark, mark);
    if (owner == std::string::npos) return 0;
    long long pid = 0;
    for (std::size_t i = owner + 2; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        pid = pid * 10 + (name[i] - '0');
    return pid > 0 && pid < (1LL << 30) ? static_cast<pid_t>(pid) : 0;
}

bool ProcessIsAlive(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// Removes unsaved folders of any archive that were kept more than a week ago by a program that has
// ended since: nobody has come back for them, and they would pile up in the temporary folder.
void RemoveAbandonedUnsavedFolders(const std::string& root) {
    DIR* dir = ::opendir(root.c_str());
    if (!dir) return;
    std::vector<std::string> abandoned;
    const std::time_t now = std::time(nullptr);
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.rfind(kUnsavedMark) == std::string::npos) continue;
        std::string path = root + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (now - st.st_mtime <= kUnsavedFolderLifetime) continue;
        if (ProcessIsAlive(UnsavedFolderOwner(name))) continue;
        abandoned.push_back(path);
    }
    ::closedir(dir);
    for (const std::string& path : abandoned) RemoveFolder(path);
}

// The text that puts the blame on the temporary folder, and says which it is.
std::string TempFolderProblem(const std::string& reason) {
    std::string format = LoadProgramString(IDS_TEMP_FOLDER_UNUSABLE);
    std::string folder = pellora::PrivateTempFolderPath();
    if (format.empty())
        return "The temporary folder " + folder + " cannot take the files of the project: " + reason;
    std::vector<char> buffer(format.size() + folder.size() + reason.size() + 1);
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), folder.c_str(), reason.c_str());
    return buffer.data();
}

}  // namespace

std::string FormatSystemError(int code) {
    return std::strerror(code);
}

std::string MakeArchiveKey(const std::string& path) {
    std::string normal = pellora::NormalizeSeparators(path);
    if (auto found = pellora::ResolvePathIgnoringCase(normal))
        return KeyOfArchiveFile(FullArchivePath(*found), true);
    std::error_code ec;
    fs::path full = fs::absolute(normal, ec);
    return KeyOfArchiveFile((ec ? fs::path(normal) : full).lexically_normal().string(), false);
}

bool RecoverArchiveBackup(const std::string& path) {
    std::string normal = pellora::NormalizeSeparators(path);
    if (normal.empty()) return false;
    std::string archiveFile;
    if (auto found = pellora::ResolvePathIgnoringCase(normal)) {
        archiveFile = FullArchivePath(*found);
        if (!IsPlainFile(BackupPath(archiveFile))) return true;  // the usual case: nothing to settle
    } else if (auto backup = pellora::ResolvePathIgnoringCase(normal + "_bak")) {
        if (!IsPlainFile(*backup)) return true;
        std::string full = FullArchivePath(*backup);
        archiveFile = full.substr(0, full.size() - 4);
    } else {
        return false;
    }
    // The mutex the rebuild holds: named after the archive, whether or not it exists just now.
    std::string temp = MakeArchiveTempDirectoryName(archiveFile);
    if (temp.empty()) return true;
    pellora::FileMutex mutex(temp + ".lock");
    if (!mutex.Lock()) return true;
    SettleRebuildBackup(archiveFile);
    // No lock file stays behind for an archive that no program holds.
    if (pellora::CountLiveUsers(temp + ".users") == 0) {
        ::rmdir((temp + ".users").c_str());
        mutex.RemoveAndUnlock();
    }
    return true;
}

std::string MakeArchiveTempDirectoryName(const std::string& archivePath) {
    std::string root = pellora::PrivateTempFolder();
    if (root.empty()) return {};
    // The separators, the characters other systems keep out of names, and '_' itself each become '_' and
    // a letter of their own, so that two archives (a/b_c.qnz and a/b/c.qnz) never share a directory.
    std::string tail;
    for (char c : MakeArchiveKey(archivePath)) {
        const char* escape = c == '/'    ? "_s"
                             : c == '_'  ? "_u"
                             : c == '\\' ? "_b"
                             : c == ':'  ? "_c"
                             : c == '*'  ? "_a"
                             : c == '?'  ? "_q"
                                         : nullptr;
        if (escape)
            tail += escape;
        else
            tail += c;
    }
    // Keep within the file system's name length, still one name per archive.
    if (tail.size() > 200) tail = tail.substr(tail.size() - 150) + "_" + HashText(tail);
    return root + "/" + tail;
}

std::vector<std::string> ListFiles(const std::string& pattern) {
    std::string folder = GetDirectoryPart(pattern);
    std::string wildcard = GetFileNamePart(pattern);
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (IsReplacementFileName(name)) continue;  // being written, not a member yet
        if (IsRunLockFileName(name)) continue;      // marks a run of this copy, never a member
        if (pellora::MatchesWildcard(wildcard, name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool DeleteFilesRecursive(const std::string& pattern) {
    std::string folder = GetDirectoryPart(pattern);
    std::string wildcard = GetFileNamePart(pattern);
    std::vector<fs::path> matches;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (pellora::MatchesWildcard(wildcard, it->path().filename().string())) matches.push_back(it->path());
    for (const fs::path& match : matches) {
        std::error_code typeError;
        if (fs::is_directory(fs::symlink_status(match, typeError))) {
            if (!DeleteFilesRecursive(match.string() + "/*.*")) return false;
            if (::rmdir(match.c_str()) != 0) return false;
        } else if (::unlink(match.c_str()) != 0 && errno != ENOENT) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The shared extraction of one archive, as one program holds it.

class CArchiveDirectory::CResource : public CSharedResource {
public:
    CResource(std::string key, std::string archiveFile)
        : CSharedResource(std::move(key)),
          archiveFile_(std::move(archiveFile)),
          tempDirectory_(MakeArchiveTempDirectoryName(archiveFile_)),
          mutex_(tempDirectory_ + ".lock") {}
    ~CResource() override;

    bool Extract() override;
    bool Attach() override;
    bool RemoveTempDirectory() override;

    // The opening, under the archive mutex. False with handleError set when the mutex or the user
    // marker could not be had; the ok flag tells whether extraction or attachment worked.
    bool Join(std::string& handleError);
    bool Update(const std::string& pattern);
    bool EmptyTempDirectory();
    bool DeleteUnsaved(const std::string& created);

    pellora::FileMutex& Mutex() { return mutex_; }
    const std::string& ErrorText() const { return errorText_; }
    const std::string& TempDirectory() const { return tempDirectory_; }
    bool Ok() const { return ok_; }
    bool Fail(std::string text) {
        errorText_ = std::move(text);
        return false;
    }

private:
    bool WriteBack(const std::string& pattern);
    void Release();
    std::set<std::string> ReadPending() const;
    bool WritePending(const std::set<std::string>& names);
    bool KeepUnsavedDirectory();
    void WriteStamp();
    bool ArchiveUnchanged() const;
    std::string UsersFolder() const { return tempDirectory_ + ".users"; }
    std::string PendingFile() const { return tempDirectory_ + ".pending"; }
    // What the archive was when the directory was extracted or last written back, shared by the holders.
    std::string StampFile() const { return tempDirectory_ + ".stamp"; }

    std::string archiveFile_;  // the archive as found on disk
    std::string errorText_;
    std::string tempDirectory_;
    pellora::FileMutex mutex_;
    pellora::UserMarker marker_;
    bool ok_ = true;
    bool createdDirectory_ = false;  // by this holder's extraction
    std::string keptDirectory_;      // a directory kept with unsaved members, to tell the user about
    bool replacedByOther_ = false;   // the last write-back found the archive replaced by another program
    bool pendingUnrecorded_ = false;  // members the archive lacks that the pending list could not take

public:
    // Tells the user where unsaved members were kept; called once the archive mutex is released, so
    // that no other program waits while the message is on screen.
    void ReportKeptDirectory() {
        if (keptDirectory_.empty()) return;
        int saved = errno;
        ShowFormattedMessage(0, replacedByOther_ ? IDS_ARCHIVE_REPLACED_FILES_KEPT : IDS_ARCHIVE_FILES_KEPT,
                             archiveFile_.c_str(), keptDirectory_.c_str());
        keptDirectory_.clear();
        errno = saved;
    }
};

bool CArchiveDirectory::CResource::Join(std::string& handleError) {
    if (tempDirectory_.empty()) {
        handleError = TempFolderProblem(LastErrorText());
        return false;
    }
    pellora::FileMutexGuard lock(mutex_);
    if (!lock.Locked()) {
        handleError = TempFolderProblem(LastErrorText());
        return false;
    }
    SettleRebuildBackup(archiveFile_);
    RemoveStalePartialArchives(archiveFile_);
    RemoveAbandonedUnsavedFolders(FolderOf(tempDirectory_));
    bool first = pellora::CountLiveUsers(UsersFolder()) == 0;
    // Holders whose directory has vanished cannot be joined; start afresh.
    if (!first && !PathExists(tempDirectory_)) first = true;
    ok_ = first ? Extract() : Attach();
    if (!ok_) {
        // A failed first opening leaves nothing behind: no holder needs the directory.
        if (pellora::CountLiveUsers(UsersFolder()) == 0) {
            if (createdDirectory_) RemoveFolder(tempDirectory_);
            ::unlink(StampFile().c_str());
            ::rmdir(UsersFolder().c_str());
            mutex_.RemoveAndUnlock();
        }
        return true;
    }
    if (!marker_.Create(UsersFolder())) {
        handleError = TempFolderProblem(LastErrorText());
        if (createdDirectory_) RemoveFolder(tempDirectory_);
        ok_ = false;
        return false;
    }
    return true;
}

bool CArchiveDirectory::CResource::Attach() {
    if (tempDirectory_.empty()) {
        errorText_ = TempFolderProblem(LastErrorText());
        return false;
    }
    return true;
}

bool CArchiveDirectory::CResource::Extract() {
    if (!Attach()) return false;
    if (!PathExists(archiveFile_)) {
        errorText_ = "Unable to find file " + GetName();
        return false;
    }
    // A FIFO or device in the archive's place would hold the zip library in open().
    struct stat st {};
    if (::stat(archiveFile_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errorText_ = "Error extracting files from archive: " + archiveFile_ + " is not a plain file";
        return false;
    }
    mode_t mode = 0;
    bool readOnly = IsReadOnlyFile(archiveFile_, &mode);

    // A directory left by a program that ended without letting the archive go. When it holds members
    // that never reached the archive, it is kept aside rather than deleted.
    if (PathExists(tempDirectory_)) {
        if (!ReadPending().empty()) {
            if (!KeepUnsavedDirectory()) {
                errorText_ = TempFolderProblem(LastErrorText());
                return false;
            }
        } else if (!RemoveFolder(tempDirectory_)) {
            errorText_ = TempFolderProblem(LastErrorText());
            return false;
        }
    }
    ::unlink(PendingFile().c_str());
    if (::mkdir(tempDirectory_.c_str(), 0700) != 0) {
        errorText_ = TempFolderProblem(LastErrorText());
        return false;
    }
    createdDirectory_ = true;

    std::string failure;
    bool folderFault = false;
    if (!zipfile::ExtractAll(archiveFile_, tempDirectory_, failure, &folderFault)) {
        errorText_ =
            folderFault ? TempFolderProblem(failure) : "Error extracting files from archive: " + failure;
        return false;
    }
    WriteStamp();

    // After the user renamed the archive, its members take the archive's new title (a.qnd inside
    // b.qnz becomes b.qnd). A member whose new name is taken keeps its own, so nothing is overwritten.
    std::string title = GetFileTitlePart(archiveFile_);
    bool renamed = false;
    for (const std::string& name : ListFiles(tempDirectory_ + "/*.*")) {
        if (pellora::EqualsIgnoringCase(GetFileTitlePart(name), title)) continue;
        std::string dot = GetLowerExtension(name).empty() ? std::string() : name.substr(name.rfind('.'));
        std::string newName = title + dot;
        if (pellora::FindFileIgnoringCase(tempDirectory_, newName)) continue;
        if (::rename((tempDirectory_ + "/" + name).c_str(), (tempDirectory_ + "/" + newName).c_str()) != 0) {
            errorText_ = "Error extracting files from archive: " + LastErrorText();
            return false;
        }
        renamed = true;
    }
    if (!renamed) return true;

    // Rebuild the archive so that it holds the new names; a read-only archive stays read-only.
    if (readOnly && ::chmod(archiveFile_.c_str(), mode | S_IWUSR) != 0) {
        errorText_ = "Error updating archive file: " + LastErrorText();
        return false;
    }
    bool written = WriteBack(kRebuildPattern);
    if (readOnly) ::chmod(archiveFile_.c_str(), mode);
    return written;
}

// Under the archive mutex, for an archive this program created (`created`: its identity then): deletes
// it, and forgets what it lacks so that letting it go writes nothing back. Not while another program
// holds it or has replaced it since.
bool CArchiveDirectory::CResource::DeleteUnsaved(const std::string& created) {
    if (pellora::CountLiveUsers(UsersFolder()) > 1) return false;
    SettleRebuildBackup(archiveFile_);  // a rebuild that could not put the archive back
    if (!IsPlainFile(archiveFile_) || !ArchiveUnchanged()) return false;
    // The shared stamp passes when it is missing; only the very file this program created may go.
    if (ArchiveIdentity(archiveFile_) != created) return false;
    if (::unlink(archiveFile_.c_str()) != 0) return false;
    ::unlink(PendingFile().c_str());
    pendingUnrecorded_ = false;
    return true;
}

bool CArchiveDirectory::CResource::RemoveTempDirectory() {
    if (!RemoveFolder(tempDirectory_)) {
        errorText_ = "Failed to remove temporary archive directory: " + LastErrorText();
        return false;
    }
    return true;
}

bool CArchiveDirectory::CResource::EmptyTempDirectory() {
    if (marker_.IsHeld() && pellora::CountLiveUsers(UsersFolder()) > 1) {
        errorText_ = "Temporary directory is in use by another program";
        return false;
    }
    if (!DeleteFilesRecursive(tempDirectory_ + "/*.*")) {
        errorText_ = "Failed to remove existing temporary directory: " + LastErrorText();
        return false;
    }
    return true;
}

// Writes files of the directory into the archive; the error text says why when it cannot.
bool CArchiveDirectory::CResource::WriteBack(const std::string& pattern) {
    SettleRebuildBackup(archiveFile_);  // a peer's rebuild may have been killed since we opened
    // An archive that another program replaced meanwhile is not ours to overwrite.
    replacedByOther_ = !ArchiveUnchanged();
    if (replacedByOther_) {
        errorText_ = "Error updating archive file: it was replaced by another program since it was opened";
        return false;
    }
    std::vector<std::string> names = ListFiles(tempDirectory_ + "/" + pattern);
    if (names.empty()) {
        errorText_ = "No files found in temporary directory to add to archive";
        return false;
    }
    if (IsReadOnlyFile(archiveFile_)) {
        errorText_ = "Error updating archive file: Cannot modify a readonly file";
        return false;
    }
    std::string failure;
    if (pattern != kRebuildPattern) {
        // One member: the archive is rewritten beside itself and renamed into place by the zip
        // library, so a failure leaves it whole.
        if (!zipfile::ReplaceMembers(archiveFile_, tempDirectory_, names, failure)) {
            errorText_ = "Error updating archive file: " + failure;
            return false;
        }
        WriteStamp();
        return true;
    }
    std::string backup = BackupPath(archiveFile_);
    if (::rename(archiveFile_.c_str(), backup.c_str()) != 0) {
        errorText_ = "Error updating archive file: " + LastErrorText();
        return false;
    }
    mode_t mode = 0;
    IsReadOnlyFile(backup, &mode);
    if (::chmod(backup.c_str(), mode | S_IWUSR) != 0) failure = LastErrorText();
    if (failure.empty() && zipfile::WriteArchive(archiveFile_, tempDirectory_, names, failure)) {
        ::unlink(backup.c_str());
        WriteStamp();
        return true;
    }
    ::unlink(archiveFile_.c_str());
    ::rename(backup.c_str(), archiveFile_.c_str());
    errorText_ = "Error updating archive file: " + failure;
    return false;
}

bool CArchiveDirectory::CResource::Update(const std::string& pattern) {
    bool all = pattern == kRebuildPattern;
    std::vector<std::string> names = ListFiles(tempDirectory_ + "/" + pattern);
    bool written = WriteBack(pattern);
    // Remember what the archive lacks, so that the last holder never deletes it unsaved.
    std::set<std::string> pending = ReadPending();
    if (written && all) {
        pending.clear();
        pendingUnrecorded_ = false;
    } else {
        for (const std::string& name : names) {
            if (written)
                pending.erase(name);
            else
                pending.insert(all ? kRebuildPattern : name);
        }
    }
    if (!WritePending(pending)) pendingUnrecorded_ = true;
    return written;
}

std::set<std::string> CArchiveDirectory::CResource::ReadPending() const {
    std::set<std::string> names;
    std::ifstream in(PendingFile());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.insert(line);
    return names;
}

void CArchiveDirectory::CResource::WriteStamp() {
    std::ofstream(StampFile(), std::ios::trunc) << ArchiveIdentity(archiveFile_) << '\n';
}

bool CArchiveDirectory::CResource::ArchiveUnchanged() const {
    std::ifstream in(StampFile());
    std::string stamp;
    // Without a stamp (it could not be written) there is nothing to compare with.
    if (!std::getline(in, stamp) || stamp.empty()) return true;
    return stamp == ArchiveIdentity(archiveFile_);
}

// Whole or not at all: a list cut short by a full disk would let the last holder delete what it left out.
bool CArchiveDirectory::CResource::WritePending(const std::set<std::string>& names) {
    if (names.empty()) return ::unlink(PendingFile().c_str()) == 0 || errno == ENOENT;
    std::string text;
    for (const std::string& name : names) text += name + '\n';
    return WriteWholeFile(PendingFile(), text);
}

// Moves a directory whose members never reached the archive out of the way, and says where.
// Its name says when and by which process it was kept ("<dir>.unsaved-<time>-p<pid>"), so that one
// nobody came back for can go once it is old and its program has ended.
bool CArchiveDirectory::CResource::KeepUnsavedDirectory() {
    const std::string stem =
        tempDirectory_ + kUnsavedMark + Timestamp() + kOwnerMark + std::to_string(::getpid());
    std::string kept = stem;
    for (int n = 2; PathExists(kept); ++n) kept = stem + "-" + std::to_string(n);
    bool moved = ::rename(tempDirectory_.c_str(), kept.c_str()) == 0;
    if (moved) {
        ::unlink(PendingFile().c_str());
        ::unlink(StampFile().c_str());
        ::utimensat(AT_FDCWD, kept.c_str(), nullptr, 0);  // its age counts from now
    }
    keptDirectory_ = moved ? kept : tempDirectory_;
    return moved;
}

CArchiveDirectory::CResource::~CResource() {
    Release();
    ReportKeptDirectory();
}

void CArchiveDirectory::CResource::Release() {
    if (!ok_ || !marker_.IsHeld()) return;  // a failed opening holds nothing
    pellora::FileMutexGuard lock(mutex_);
    marker_.Release();
    if (!lock.Locked() || pellora::CountLiveUsers(UsersFolder()) > 0) return;
    // The last holder: write back what the archive lacks, then remove the directory; when the archive
    // cannot take it, the directory is kept.
    if ((ReadPending().empty() && !pendingUnrecorded_) || WriteBack(kRebuildPattern)) {
        RemoveTempDirectory();
        ::unlink(PendingFile().c_str());
        ::unlink(StampFile().c_str());
    } else {
        KeepUnsavedDirectory();
    }
    ::rmdir(UsersFolder().c_str());
    mutex_.RemoveAndUnlock();
}

// ---------------------------------------------------------------------------------------------------

CArchiveDirectory::CArchiveDirectory() = default;

CArchiveDirectory::~CArchiveDirectory() {
    Close();
}

bool CArchiveDirectory::Open(const std::string& path, bool createWhenMissing) {
    std::string normal = pellora::NormalizeSeparators(path);
    // Before anything decides that the archive is missing (and perhaps creates an empty one).
    RecoverArchiveBackup(normal);
    auto found = pellora::ResolvePathIgnoringCase(normal);
    std::string created;  // the identity of an archive this opening created
    std::string createError;
    if (!found && createWhenMissing) {
        if (zipfile::WriteEmptyArchive(normal, createError)) created = ArchiveIdentity(normal);
        found = pellora::ResolvePathIgnoringCase(normal);
    }
    if (!found) {
        // Why the archive could not be made (a full disk, a folder that takes no file) for the message.
        if (!createError.empty()) openError_ = createError;
        return false;
    }
    std::string archiveFile = FullArchivePath(*found);
    std::string key = KeyOfArchiveFile(archiveFile, true);

    if (resource_ && resource_->GetName() == key) return resource_->Ok();
    if (resource_) Close();
    openError_.clear();

    resource_ = std::make_unique<CResource>(key, archiveFile);
    std::string handleError;
    bool joined = resource_->Join(handleError);
    resource_->ReportKeptDirectory();
    if (!joined) {
        resource_.reset();
        openError_ = handleError;
    }
    createdArchive_ = created;
    if (joined && resource_->Ok()) return true;
    // An empty archive left behind would stand in for the project from then on.
    if (!created.empty() && ArchiveIdentity(archiveFile) == created) ::unlink(archiveFile.c_str());
    createdArchive_.clear();
    return false;
}

bool CArchiveDirectory::Close() {
    resource_.reset();
    return true;
}

bool CArchiveDirectory::Discard() {
    bool deleted = false;
    if (!createdArchive_.empty() && resource_ && resource_->Ok()) {
        pellora::FileMutexGuard lock(resource_->Mutex());
        deleted = lock.Locked() && resource_->DeleteUnsaved(createdArchive_);
    }
    createdArchive_.clear();
    Close();
    return deleted;
}

bool CArchiveDirectory::IsOpen() const {
    return resource_ != nullptr;
}

std::string CArchiveDirectory::GetArchivePath() const {
    return resource_ ? resource_->GetName() : std::string();
}

std::string CArchiveDirectory::GetTempDirectory() const {
    return resource_ ? resource_->TempDirectory() : std::string();
}

std::string CArchiveDirectory::GetErrorText() const {
    return resource_ ? resource_->ErrorText() : openError_;
}

bool CArchiveDirectory::MapToTempDirectory(std::string& path) const {
    if (!resource_ || resource_->TempDirectory().empty()) return false;
    path = resource_->TempDirectory() + "/" + GetFileNamePart(path);
    return true;
}

bool CArchiveDirectory::EmptyTempDirectory() {
    if (!resource_ || !resource_->Ok()) return false;
    pellora::FileMutexGuard lock(resource_->Mutex());
    if (!lock.Locked()) return resource_->Fail("Failed CreateMutex: " + LastErrorText());
    return resource_->EmptyTempDirectory();
}

bool CArchiveDirectory::UpdateArchive(const std::string& pattern) {
    if (!resource_ || !resource_->Ok()) return false;
    pellora::FileMutexGuard lock(resource_->Mutex());
    if (!lock.Locked()) return resource_->Fail("Failed CreateMutex: " + LastErrorText());
    return resource_->Update(pattern);
}

}  // namespace MVX
