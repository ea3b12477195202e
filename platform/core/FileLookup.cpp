#include "platform/core/FileLookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace pellora {

namespace {
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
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
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::optional<std::string> FindFileIgnoringCase(const std::string& folder, std::string_view name) {
    std::error_code ec;
    fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    fs::path exact = dir / std::string(name);
    if (fs::exists(exact, ec)) return exact.string();
    std::vector<std::string> matches;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualsIgnoringCase(entry, name)) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return (dir / matches.front()).string();
}

std::optional<std::string> ResolvePathIgnoringCase(std::string_view path) {
    std::string normal = NormalizeSeparators(path);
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

}  // namespace pellora
