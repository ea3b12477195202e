#include "framework/FileExists.h"

#include "framework/ProjectFiles.h"

// The existence test of OpenProjectFile, so that members of a project archive count as existing.
bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    return OpenProjectFile(path, nullptr, OF_EXIST) != kInvalidFileHandle;
}

bool CheckFileExists(const std::string& path) {
    return FileExists(path);
}
