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
    std::error_code ec;
    fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    fs::path exact = dir / std::string(name);
    if (fs::exists(exact, ec)) return exact.string();
    auto found = FindNameInFolder(dir.string(), name);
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

// A path of plain components that does not exist as given: its name looked up in its folder's listing
// (the folder usually is there as given), else the folder resolved first. The walk from the root below
// gives the same answer with a look per component.
std::optional<std::string> ResolveMissingPlainPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        auto found = FindNameInFolder(".", path);
        return found ? std::optional<std::string>(*found) : std::nullopt;
    }
    const std::string name = path.substr(slash + 1);
    const std::string given = slash == 0 ? std::string("/") : path.substr(0, slash);
    // Where the folder is there as given, the name is not: only its listing can hold it.
    bool folderThere = false;
    auto found = FindNameInFolder(given, name, folderThere);
    if (found) return (slash == 0 ? std::string() : given) + "/" + *found;
    if (folderThere) return std::nullopt;
    // The folder differs in case: in the one found, an exact name wins, as on the walk.
    const std::optional<std::string> folder = ResolveMissingPlainPath(given);
    return folder ? FindFileIgnoringCase(*folder, name) : std::nullopt;
}

}  // namespace

std::optional<std::string> ResolvePathIgnoringCase(std::string_view path) {
    std::string normal = NormalizeSeparators(path);
    std::error_code ec;
    if (fs::exists(normal, ec)) return normal;
    if (PlainComponents(normal)) return ResolveMissingPlainPath(normal);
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
    std::error_code ec;
    if (fs::exists(normal, ec)) {
        exists = true;
        return normal;
    }
    const std::size_t slash = normal.rfind('/');
    if (slash == std::string::npos) {
        auto found = FindNameInFolder(".", normal);
        exists = found.has_value();
        return found ? *found : normal;
    }
    if (PlainComponents(normal)) {
        const std::string given = slash == 0 ? std::string("/") : normal.substr(0, slash);
        bool folderThere = false;
        auto found = FindNameInFolder(given, std::string_view(normal).substr(slash + 1), folderThere);
        if (found) {
            exists = true;
            return (slash == 0 ? std::string() : given) + "/" + *found;
        }
        if (folderThere) return normal;
    } else if (auto found = ResolvePathIgnoringCase(normal)) {
        exists = true;
        return found;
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
