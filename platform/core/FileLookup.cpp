#include "platform/core/FileLookup.h"

#include <dirent.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/FolderListings.h"

namespace fs = std::filesystem;

namespace pellora {

namespace {
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `folder` ("" for the current one) holds an entry whose name begins with `start`, case ignored.
bool FolderHoldsNameStarting(const std::string& folder, std::string_view start) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.size() >= start.size() && EqualsIgnoringCase(name.substr(0, start.size()), start)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}
}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string NormalizeSeparators(std::string_view path) {
    std::string out(path);
    std::size_t component = 0;  // where the name holding position i begins
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '/') {
            component = i + 1;
        } else if (out[i] == '\\') {
            // Here '\' is an ordinary character of a name: where the folder holds a name that begins
            // with this one's text up to it, the name is taken as it is on disk.
            if (i > component &&
                FolderHoldsNameStarting(out.substr(0, component),
                                        std::string_view(out).substr(component, i + 1 - component)))
                continue;
            out[i] = '/';
            component = i + 1;
        }
    }
    return out;
}

std::optional<std::string> FindFileIgnoringCase(const std::string& folder, std::string_view name) {
    fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    bool folderThere = false;
    auto found = FindNameInFolderExactFirst(dir.string(), name, folderThere);
    if (!found) return std::nullopt;
    return (dir / *found).string();
}

namespace {

// Whether every component of `path` is a plain name: no empty, "." or ".." component, no trailing '/'.
bool PlainComponents(std::string_view path) {
    std::size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    for (;;) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == path.size()) return true;
        start = end + 1;
    }
}

// Where `path` ends in a name below a folder: the folder ("." for none) and the name.
std::string FolderOf(const std::string& path, std::size_t slash) {
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}
std::string JoinedName(const std::string& path, std::size_t slash, const std::string& name) {
    return slash == std::string::npos ? name : path.substr(0, slash) + "/" + name;
}

// A path of plain components: its name looked up in its folder (the folder usually is there as given),
// else the folder resolved first. The walk from the root below gives the same answer with a look per
// component.
std::optional<std::string> ResolvePlainPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    bool folderThere = false;
    auto found = FindNameInFolderExactFirst(FolderOf(path, slash), name, folderThere);
    if (found) return JoinedName(path, slash, *found);
    // Where the folder is there as given, the name is not: nothing else can hold it.
    if (folderThere || slash == std::string::npos) return std::nullopt;
    // The folder differs in case: in the one found, an exact name wins, as on the walk.
    const std::optional<std::string> folder = ResolvePlainPath(FolderOf(path, slash));
    return folder ? FindFileIgnoringCase(*folder, name) : std::nullopt;
}

}  // namespace

std::optional<std::string> ResolvePathIgnoringCase(std::string_view path) {
    std::string normal = NormalizeSeparators(path);
    if (PlainComponents(normal)) return ResolvePlainPath(normal);
    std::error_code ec;
    if (fs::exists(normal, ec)) return normal;
    fs::path p(normal);
    fs::path current = p.has_root_path() ? p.root_path() : fs::path();
    for (const auto& part : p.relative_path()) {
        std::string comp = part.string();
        if (comp.empty() || comp == "." || comp == "..") {
            current /= part;
            continue;
        }
        auto found = FindFileIgnoringCase(current.empty() ? std::string(".") : current.string(), comp);
        if (!found) return std::nullopt;
        current /= fs::path(*found).filename();
    }
    return current.string();
}

std::optional<std::string> ResolvePathForCreation(std::string_view path, bool& exists) {
    exists = false;
    std::string normal = NormalizeSeparators(path);
    const std::size_t slash = normal.rfind('/');
    if (PlainComponents(normal)) {
        bool folderThere = false;
        auto found =
            FindNameToCreate(FolderOf(normal, slash),
                             slash == std::string::npos ? normal : normal.substr(slash + 1), folderThere);
        exists = found.has_value();
        if (found) return JoinedName(normal, slash, *found);
        if (folderThere || slash == std::string::npos) return normal;
    } else if (auto found = ResolvePathIgnoringCase(normal)) {
        exists = true;
        return found;
    } else if (slash == std::string::npos) {
        return normal;
    }
    // The folder differs in case from the one on disk, or is missing.
    const std::string folder = slash == 0 ? std::string("/") : normal.substr(0, slash);
    auto resolvedFolder = ResolvePathIgnoringCase(folder);
    if (!resolvedFolder) return std::nullopt;
    if (auto found = FindFileIgnoringCase(*resolvedFolder, normal.substr(slash + 1))) {
        exists = true;
        return found;
    }
    return (*resolvedFolder == "/" ? std::string() : *resolvedFolder) + normal.substr(slash);
}

}  // namespace pellora
