#include "framework/FileExists.h"

#include "framework/ProjectFiles.h"

#include <cerrno>

// The existence test of OpenProjectFile, so that members of a project archive count as existing.
// An answer "no" is no failure: errno stays as it was, so that a later box does not name the missing
// file of a mere question as its cause.
bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    const int saved = errno;
    const bool exists = OpenProjectFile(path, nullptr, OF_EXIST) != kInvalidFileHandle;
    errno = saved;
    return exists;
}

bool CheckFileExists(const std::string& path) {
    return FileExists(path);
}
