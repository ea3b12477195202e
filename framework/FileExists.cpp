#include "framework/FileExists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileLookup.h"

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    auto resolved = pellora::ResolvePathIgnoringCase(path);
    if (!resolved) return false;
    int fd = ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

bool CheckFileExists(const std::string& path) {
    return FileExists(path);
}
