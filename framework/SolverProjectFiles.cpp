#include "framework/SolverProjectFiles.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "platform/core/FileLookup.h"

namespace fs = std::filesystem;

namespace {

// The path an operation acts on: inside the directory of the path's archive when it has one open.
// False when an archive is open but the path cannot be mapped into it.
bool MapProjectPath(std::string& path) {
    path = pellora::NormalizeSeparators(path);
    MVX::CArchiveDirectory* archive = FindOrOpenArchive(path);
    return !archive || archive->MapToTempDirectory(path);
}

// An existing file named by path in any case, or the path itself.
std::string Existing(const std::string& path) {
    return pellora::ResolvePathIgnoringCase(path).value_or(path);
}

}  // namespace

bool LocateProjectFilePath(const std::string& path, std::string& location) {
    location = path;
    if (!MapProjectPath(location)) return false;
    location = Existing(location);
    return true;
}

bool IsRunLockFileName(const std::string& name) {
    return pellora::EqualsIgnoringCase(GetLowerExtension(name), kRunLockExtension);
}

int CopyProjectFile(const std::string& source, const std::string& target, bool failIfExists) {
    std::string from = source, to = target;
    if (!MapProjectPath(from) || !MapProjectPath(to)) return 0;
    from = Existing(from);
    to = Existing(to);
    std::error_code ec;
    auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    bool copied = fs::copy_file(from, to, options, ec);
    if (ec) errno = ec.value();
    return copied ? 1 : 0;
}

int DeleteProjectFile(const std::string& path) {
    std::string mapped = path;
    if (!MapProjectPath(mapped)) return 0;
    return ::unlink(Existing(mapped).c_str()) == 0 ? 1 : 0;
}

pellora::FindHandle FindFirstProjectFile(const std::string& pattern, pellora::FindData& data) {
    std::string mapped = pattern;
    if (!MapProjectPath(mapped)) return pellora::kInvalidFindHandle;
    return pellora::FindFirstFile(mapped, data);
}
