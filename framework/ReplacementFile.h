#pragma once
// A file that is written in full or not at all. The text goes to a new file beside the target, and
// only when every byte of it is on disk does it take the target's place (a rename within the folder),
// so that a full disk, a read-only folder or a crash while writing leaves the previous file as it was.

#include <string>

class CReplacementFile {
public:
    enum class CommitResult { Committed, WriteFailed, ReplaceFailed };

    CReplacementFile() = default;
    ~CReplacementFile();  // abandons a file that was not committed
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    // Creates the new file for `target` in the target's folder (a symbolic link is followed to the
    // file it names; an existing target lends its permissions). False with errno set when the folder
    // takes no new file or the target exists and may not be written or, in a sticky folder, not be replaced
    // by this user (a file of another owner).
    bool Create(const std::string& target);

    // The descriptor to write the text to; -1 when none is open.
    int Descriptor() const { return descriptor_; }
    const std::string& TargetPath() const { return target_; }
    const std::string& TemporaryPath() const { return temporary_; }

    // Puts the text on disk, closes the file and renames it over the target. WriteFailed when the
    // text could not be put on disk, ReplaceFailed when the rename was refused; errno is set and the
    // new file is removed in both cases, the target untouched.
    CommitResult Commit();

    // The two halves of Commit, for a caller that puts several files on disk before it renames any:
    // Flush puts the text on disk and closes the file (WriteFailed removes it); Replace renames it over
    // the target (ReplaceFailed removes it). Replace after a failed or missing Flush is ReplaceFailed.
    CommitResult Flush();
    CommitResult Replace();

    // Closes and removes the new file; the target is untouched.
    void Abandon();

private:
    int descriptor_ = -1;
    std::string target_;
    std::string temporary_;
};

// Whether a file name (without folder) is that of a replacement's new file: hidden, ending in the
// suffix that Create gives it. Listings of members pass over such files.
bool IsReplacementFileName(const std::string& name);

// Puts a file that was written and closed on disk, with its name in its folder. False with errno set
// when the file's contents could not be flushed; the folder is flushed on a best-effort basis.
bool SyncToDisk(const std::string& path);

// Writes `text` as the whole of `target` through a replacement file: the target keeps what it held when
// the text cannot be put on disk. False with errno set then.
bool WriteWholeFile(const std::string& target, const std::string& text);

// The file a replacement for `target` takes the place of: a symbolic link is followed to the file it
// names (links of links too); the path itself when it is no link.
std::string ReplacedFileOf(const std::string& target);
