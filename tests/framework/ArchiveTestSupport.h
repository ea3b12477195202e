#pragma once
// Scratch folders, small zip archives and file helpers for the archive and project-file tests.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace pellora::test {

// A fresh folder under /tmp for one test, removed afterwards. It also points TMPDIR at its own "tmp"
// sub-folder, so the shared archive directories of the test stay inside it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return folder_.Path(); }
    std::string operator/(const std::string& name) const { return folder_.File(name); }
    // The user's private temporary folder inside this scratch folder.
    std::string TempRoot() const;

private:
    TempFolder folder_;
    std::string previousTmpdir_;
    bool hadTmpdir_ = false;
};

using Members = std::map<std::string, std::string>;  // name -> content

// Writes a zip archive with the members in name order (deflated).
void WriteZip(const std::string& path, const Members& members);
// The members of a zip archive; empty when it cannot be read.
Members ReadZip(const std::string& path);

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
bool Exists(const std::string& path);
// Every file and folder below a folder, as paths relative to it.
std::set<std::string> ListTree(const std::string& folder);
// Text that deflate cannot shrink.
std::string RandomText(std::size_t size, unsigned seed);

// Waits for a child process and returns its exit code (-1 when it did not exit normally).
int ExitStatus(int pid);

// A one-byte signal between a parent and a forked child.
class Signal {
public:
    Signal();
    ~Signal();
    void Send();
    bool Wait();  // false when the other end closed without sending

private:
    int fds_[2];
};

}  // namespace pellora::test
