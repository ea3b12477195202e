#include "framework/ArchiveDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    std::error_code ec;
    std::string full = fs::weakly_canonical(found, ec).string();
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

}  // namespace

std::string FormatSystemError(int code) {
    return std::strerror(code);
}

std::string MakeArchiveKey(const std::string& path) {
    std::string normal = pellora::NormalizeSeparators(path);
    std::error_code ec;
    if (auto found = pellora::ResolvePathIgnoringCase(normal)) {
        fs::path full = fs::weakly_canonical(*found, ec);
        if (!ec) return ToLowerAscii(full.string());
    }
    fs::path full = fs::absolute(normal, ec);
    return ToLowerAscii((ec ? fs::path(normal) : full).lexically_normal().string());
}

void RecoverArchiveBackup(const std::string& path) {
    std::string normal = pellora::NormalizeSeparators(path);
    if (normal.empty()) return;
    std::string archiveFile;
    if (auto found = pellora::ResolvePathIgnoringCase(normal)) {
        archiveFile = FullArchivePath(*found);
        if (!IsPlainFile(BackupPath(archiveFile))) return;  // the usual case: nothing to settle
    } else if (auto backup = pellora::ResolvePathIgnoringCase(normal + "_bak")) {
        if (!IsPlainFile(*backup)) return;
        std::string full = FullArchivePath(*backup);
        archiveFile = full.substr(0, full.size() - 4);
    } else {
        return;
    }
    // The mutex the rebuild holds: named after the archive, whether or not it exists just now.
    std::string temp = MakeArchiveTempDirectoryName(archiveFile);
    if (temp.empty()) return;
    pellora::FileMutex mutex(temp + ".lock");
    if (!mutex.Lock()) return;
    SettleRebuildBackup(archiveFile);
    // No lock file stays behind for an archive that no program holds.
    if (pellora::CountLiveUsers(temp + ".users") == 0) {
        ::rmdir((temp + ".users").c_str());
        mutex.RemoveAndUnlock();
    }
}

std::string MakeArchiveTempDirectoryName(const std::string& archivePath) {
    std::string root = pellora::PrivateTempFolder();
    if (root.empty()) return {};
    std::string tail = MakeArchiveKey(archivePath);
    for (char& c : tail)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') c = '_';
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
    void WritePending(const std::set<std::string>& names);
    bool KeepUnsavedDirectory();
    std::string UsersFolder() const { return tempDirectory_ + ".users"; }
    std::string PendingFile() const { return tempDirectory_ + ".pending"; }

    std::string archiveFile_;  // the archive as found on disk
    std::string errorText_;
    std::string tempDirectory_;
    pellora::FileMutex mutex_;
    pellora::UserMarker marker_;
    bool ok_ = true;
    bool createdDirectory_ = false;  // by this holder's extraction
    std::string keptDirectory_;      // a directory kept with unsaved members, to tell the user about

public:
    // Tells the user where unsaved members were kept; called once the archive mutex is released, so
    // that no other program waits while the message is on screen.
    void ReportKeptDirectory() {
        if (keptDirectory_.empty()) return;
        int saved = errno;
        ShowFormattedMessage(0, IDS_ARCHIVE_FILES_KEPT, archiveFile_.c_str(), keptDirectory_.c_str());
        keptDirectory_.clear();
        errno = saved;
    }
};

bool CArchiveDirectory::CResource::Join(std::string& handleError) {
    if (tempDirectory_.empty()) {
        handleError = "Failed CreateMutex: " + LastErrorText();
        return false;
    }
    pellora::FileMutexGuard lock(mutex_);
    if (!lock.Locked()) {
        handleError = "Failed CreateMutex: " + LastErrorText();
        return false;
    }
    SettleRebuildBackup(archiveFile_);
    bool first = pellora::CountLiveUsers(UsersFolder()) == 0;
    // Holders whose directory has vanished cannot be joined; start afresh.
    if (!first && !PathExists(tempDirectory_)) first = true;
    ok_ = first ? Extract() : Attach();
    if (!ok_) {
        // A failed first opening leaves nothing behind: no holder needs the directory.
        if (pellora::CountLiveUsers(UsersFolder()) == 0) {
            if (createdDirectory_) RemoveFolder(tempDirectory_);
            ::rmdir(UsersFolder().c_str());
            mutex_.RemoveAndUnlock();
        }
        return true;
    }
    if (!marker_.Create(UsersFolder())) {
        handleError = "Failed CreateSemaphore: " + LastErrorText();
        if (createdDirectory_) RemoveFolder(tempDirectory_);
        ok_ = false;
        return false;
    }
    return true;
}

bool CArchiveDirectory::CResource::Attach() {
    if (tempDirectory_.empty()) {
        errorText_ = "Failed to create temporary directory for achive: " + LastErrorText();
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
    mode_t mode = 0;
    bool readOnly = IsReadOnlyFile(archiveFile_, &mode);

    // A directory left by a program that ended without letting the archive go. When it holds members
    // that never reached the archive, it is kept aside rather than deleted.
    if (PathExists(tempDirectory_)) {
        if (!ReadPending().empty()) {
            if (!KeepUnsavedDirectory()) {
                errorText_ = "Failed to remove existing temporary directory: " + LastErrorText();
                return false;
            }
        } else if (!RemoveFolder(tempDirectory_)) {
            errorText_ = "Failed to remove existing temporary directory: " + LastErrorText();
            return false;
        }
    }
    ::unlink(PendingFile().c_str());
    if (::mkdir(tempDirectory_.c_str(), 0700) != 0) {
        errorText_ = "Failed to create temporary directory for achive: " + LastErrorText();
        return false;
    }
    createdDirectory_ = true;

    std::string failure;
    if (!zipfile::ExtractAll(archiveFile_, tempDirectory_, failure)) {
        errorText_ = "Error extracting files from archive: " + failure;
        return false;
    }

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
    } else {
        for (const std::string& name : names) {
            if (written)
                pending.erase(name);
            else
                pending.insert(all ? kRebuildPattern : name);
        }
    }
    WritePending(pending);
    return written;
}

std::set<std::string> CArchiveDirectory::CResource::ReadPending() const {
    std::set<std::string> names;
    std::ifstream in(PendingFile());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.insert(line);
    return names;
}

void CArchiveDirectory::CResource::WritePending(const std::set<std::string>& names) {
    if (names.empty()) {
        ::unlink(PendingFile().c_str());
        return;
    }
    std::ofstream out(PendingFile(), std::ios::trunc);
    for (const std::string& name : names) out << name << '\n';
}

// Moves a directory whose members never reached the archive out of the way, and says where.
bool CArchiveDirectory::CResource::KeepUnsavedDirectory() {
    std::string kept = tempDirectory_ + ".unsaved-" + Timestamp();
    for (int n = 2; PathExists(kept); ++n)
        kept = tempDirectory_ + ".unsaved-" + Timestamp() + "-" + std::to_string(n);
    bool moved = ::rename(tempDirectory_.c_str(), kept.c_str()) == 0;
    if (moved) ::unlink(PendingFile().c_str());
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
    if (ReadPending().empty() || WriteBack(kRebuildPattern)) {
        RemoveTempDirectory();
        ::unlink(PendingFile().c_str());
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
    if (!found && createWhenMissing) {
        std::string ignored;
        zipfile::WriteEmptyArchive(normal, ignored);
        found = pellora::ResolvePathIgnoringCase(normal);
    }
    if (!found) return false;
    std::string archiveFile = FullArchivePath(*found);
    std::string key = ToLowerAscii(archiveFile);

    if (resource_ && resource_->GetName() == key) return resource_->Ok();
    if (resource_) Close();

    resource_ = std::make_unique<CResource>(key, archiveFile);
    std::string handleError;
    bool joined = resource_->Join(handleError);
    resource_->ReportKeptDirectory();
    if (!joined) {
        resource_.reset();
        ShowMessageBox(
            0, pellora::MB_OK, "%s",
            ("Unexpected internal error creating SharedResource " + key + ": " + handleError).c_str());
        return false;
    }
    return resource_->Ok();
}

bool CArchiveDirectory::Close() {
    resource_.reset();
    return true;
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
    return resource_ ? resource_->ErrorText() : std::string();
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
