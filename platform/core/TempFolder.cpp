#include "platform/core/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pellora {

std::string PrivateTempFolderPath() {
    // A relative TMPDIR would move with the working folder, which the results program changes while
    // archives are open.
    const char* base = std::getenv("TMPDIR");
    std::string root = (base && base[0] == '/') ? base : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root + "/pellora-" + std::to_string(::getuid());
}

std::string PrivateTempFolder() {
    std::string folder = PrivateTempFolderPath();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return {};
    // Somebody else's folder, or a link planted in a shared /tmp, must not receive our files.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        errno = EACCES;
        return {};
    }
    return folder;
}

}  // namespace pellora
