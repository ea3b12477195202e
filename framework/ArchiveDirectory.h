#pragma once
// A compressed project (".qnz" zip archive) opened as a temporary directory that every running program
// of the suite shares. The first program to open an archive extracts it; later ones attach to the same
// directory; the last one to let it go removes the directory.
//
// Cross-process coordination, all beside the directory in the user's private temporary folder:
//   <dir>.lock     the archive mutex (a flock): opening, every update, emptying and releasing
//   <dir>.users/   one locked marker per holder; a holder that died leaves an unlocked marker, which
//                  the next count deletes, so a crashed program never holds an archive
//   <dir>.pending  names of members written to the directory that the archive does not hold yet; the
//                  last holder writes them back before the directory goes, or keeps the directory
//   <dir>.stamp    the archive file as it was extracted or last written back (device, inode, size,
//                  time): an archive another program replaced meanwhile is never written over
//   <dir>.unsaved-<time>-p<pid>  a directory kept because the archive could not take its members; one
//                  older than a week whose program has ended is removed by the next opening
//
// Each opening also removes what a write-back killed meanwhile left beside the archive: the zip
// library's half-written "<archive>.XXXXXX".

#include <memory>
#include <string>
#include <vector>

#include "platform/core/NamedLock.h"

namespace MVX {

// A resource that several programs share under one name.
class CSharedResource {
public:
    explicit CSharedResource(std::string name) : name_(std::move(name)) {}
    virtual bool Extract() = 0;
    virtual bool Attach() = 0;
    virtual bool RemoveTempDirectory() = 0;
    virtual ~CSharedResource() = default;

    const std::string& GetName() const { return name_; }

private:
    std::string name_;  // for an archive: its key (MakeArchiveKey)
};

class CArchiveDirectory {
public:
    class CResource;

    CArchiveDirectory();
    ~CArchiveDirectory();
    CArchiveDirectory(const CArchiveDirectory&) = delete;
    CArchiveDirectory& operator=(const CArchiveDirectory&) = delete;

    // Opens the archive at path (case ignored), after RecoverArchiveBackup. A missing archive is created
    // empty only when asked, and deleted again when it then cannot be opened.
    // False when the archive is missing, or could not be extracted or attached (then IsOpen() stays
    // true and GetErrorText() says why: a file that is not a plain file, a damaged archive, or a
    // temporary folder that cannot take its files, named). When not even the temporary folder's locks
    // can be had, IsOpen() is false and GetErrorText() names the folder. Shows no message.
    bool Open(const std::string& path, bool createWhenMissing = false);
    // Lets the archive go; the last holder removes the directory. Always true.
    bool Close();
    // Lets the archive go as Close does, but when the last Open created it and nobody else holds it or
    // has replaced it since, deletes it unsaved (with what a failed rebuild left of it): a new project
    // whose files could not be put in leaves no empty archive behind. True when it was deleted.
    bool Discard();
    bool IsOpen() const;
    std::string GetArchivePath() const;    // the archive key, empty when none
    std::string GetTempDirectory() const;  // empty when none
    std::string GetErrorText() const;      // the last failure, empty when none

    // Replaces the folder of path by the temporary directory (a bare name is put into it).
    bool MapToTempDirectory(std::string& path) const;
    // Deletes everything inside the temporary directory, unless another program holds it too.
    bool EmptyTempDirectory();
    // Puts files of the directory back into the archive: "*.*" rebuilds it from the whole directory
    // (the old archive kept as "<archive>_bak" until the new one is complete); any other pattern
    // replaces the member file(s) it names. Refused, with the archive left alone, when another program
    // has replaced the archive since it was extracted.
    bool UpdateArchive(const std::string& pattern);

private:
    std::unique_ptr<CResource> resource_;
    std::string openError_;       // why the last opening got no resource at all
    std::string createdArchive_;  // the last Open created the archive: its identity then; else empty
};

// Settles what a whole rebuild of the archive at path left behind when its program was killed: an
// archive left only as "<archive>_bak" is renamed back, and a backup beside a complete archive (the new
// archive is renamed into place whole) is removed. Both happen under the archive mutex, so a rebuild
// still running in another program is waited for and never disturbed. Call it before deciding whether
// the archive exists; when there is no backup it takes no lock. False when neither the archive nor a
// backup of it is there: the caller need not look for the archive again.
bool RecoverArchiveBackup(const std::string& path);

// The archive key of a path: the full path of the file found there (case ignored, links resolved); the
// absolute path when no file is there. Lower-cased only on a file system that ignores case, so that two
// archives whose names differ only by case are two archives.
std::string MakeArchiveKey(const std::string& path);

// The shared temporary directory of an archive, from its key, in the user's private temporary folder.
// Empty when that folder is unusable.
std::string MakeArchiveTempDirectoryName(const std::string& archivePath);

// Names (without folder) of the files, not folders, matching "folder/pattern", case ignored, sorted.
// The new file of a CReplacementFile still being written and a run's lock file are left out.
std::vector<std::string> ListFiles(const std::string& pattern);

// Deletes every file matching "folder/pattern" and every matching folder with its contents. Nothing
// matching is a success; the first failure stops the walk (errno tells why).
bool DeleteFilesRecursive(const std::string& pattern);

// The system's text for an error number.
std::string FormatSystemError(int code);

}  // namespace MVX
