/*
 * Takes paths apart and joins them, mostly as plain text. The part getters rest on two searches,
 * one for the last separator and one for the last dot inside the file name, so they agree on where
 * a name begins. MakeAbsolutePath and CurrentFolderPath are the ones that ask the file system, and
 * they report failure as an empty string instead of throwing. No state is kept between calls.
 */
#include "framework/PathServices.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/core/FileLookup.h"

namespace fs = std::filesystem;

namespace {

std::size_t LastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

// Position of the extension's dot inside the file name, npos when the name has none. A leading dot
// (".profile") does not start an extension.
std::size_t ExtensionDot(std::string_view path) {
    std::size_t nameStart = static_cast<std::size_t>(FileNameOffset(path));
    std::size_t dot = path.rfind('.');
    // In "run.1/model" the name starts at 6 and the last dot is at 3, so that dot belongs to the
    // folder and there is no extension.
    if (dot == std::string_view::npos || dot <= nameStart) return std::string_view::npos;
    return dot;
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is cleared before the next part
            // is collected.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

}  // namespace

// Only the bytes A to Z change, whatever the locale, so UTF-8 sequences stay intact and the length
// is kept.
std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int FileNameOffset(std::string_view path) {
    std::size_t sep = LastSeparator(path);
    return sep == std::string_view::npos ? 0 : static_cast<int>(sep + 1);
}

// The result points into the caller's buffer. Unlike ExtensionDot, a leading dot counts here:
// ".profile" gives "profile".
const char* FindExtension(const char* fileName) {
    if (!fileName) return nullptr;
    const char* dot = nullptr;
    for (const char* p = fileName; *p; ++p)
        if (*p == '.') dot = p;
    return dot ? dot + 1 : nullptr;
}

const char* FindFileName(const char* path, const void* /*flag*/) {
    if (!path) return nullptr;
    return path + FileNameOffset(path);
}

std::string MakeAbsolutePath(std::string_view reference, std::string_view fileName) {
    std::string name = pellora::NormalizeSeparators(fileName);
    if (!name.empty() && name.front() == '/') return fs::path(name).lexically_normal().string();
    std::string folder = GetDirectoryPart(pellora::NormalizeSeparators(reference));
    // The folder part of "/model.qnd" is empty because its only separator is at 0; without this
    // the root would be taken for a missing folder.
    if (folder.empty() && !reference.empty() && (reference.front() == '/' || reference.front() == '\\'))
        folder = "/";
    // A reference without a folder (an untitled model) gives no place to start from.
    if (folder.empty()) return {};
    auto resolved = pellora::ResolvePathIgnoringCase(folder);
    std::error_code ec;
    if (!resolved || !fs::is_directory(*resolved, ec)) return {};
    fs::path base = *resolved;
    // The resolved folder may still be relative to the process's current folder, which is put in
    // front to make the result absolute.
    if (base.is_relative()) {
        base = fs::current_path(ec) / base;
        if (ec) return {};
    }
    return (base / name).lexically_normal().string();
}

std::string PathFromFolder(std::string_view folder, std::string_view path) {
    if (path.empty() || path.front() == '/' || path.substr(0, 2) == "\\\\") return std::string(path);
    std::string full(folder);
    if (!full.empty() && full.back() != '/') full += '/';
    // "./" and "../" are taken off: the name is compared with others and made relative to other files.
    return fs::path(full.append(path)).lexically_normal().string();
}

std::string CurrentFolderPath() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

// Parts are compared by exact case. From "/a/b/m.qnd" to "/a/c/d.txt" one folder is shared, "b"
// gives one "../", and the result is "../c/d.txt".
std::string MakeRelativePath(std::string_view reference, std::string_view target) {
    auto isAbsolute = [](std::string_view p) {
        return !p.empty() && (p.front() == '/' || p.front() == '\\');
    };
    // Without a common root there is nothing to be relative to.
    if (isAbsolute(reference) != isAbsolute(target)) return pellora::NormalizeSeparators(target);
    std::vector<std::string> from = SplitPath(reference);
    std::vector<std::string> to = SplitPath(target);
    if (!from.empty()) from.pop_back();  // compare folders only
    // The target's last part is its file name and must not match a folder: from "/a/b/m.qnd", the
    // target "/a/b" gives "../b", not an empty string.
    std::size_t targetFolders = to.empty() ? 0 : to.size() - 1;
    std::size_t shared = 0;
    while (shared < from.size() && shared < targetFolders && from[shared] == to[shared]) ++shared;
    std::string out;
    for (std::size_t i = shared; i < from.size(); ++i) out += "../";
    for (std::size_t i = shared; i < to.size(); ++i) {
        out += to[i];
        if (i + 1 < to.size()) out += '/';
    }
    return out;
}

std::string GetLowerExtension(std::string_view path) {
    std::size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : ToLowerAscii(path.substr(dot));
}

std::string GetPathWithoutExtension(std::string_view path) {
    std::size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(0, dot));
}

std::string GetLowerPathWithoutExtension(std::string_view path) {
    return ToLowerAscii(GetPathWithoutExtension(path));
}

// A file directly under the root and a bare name both give an empty string; a caller that must
// tell them apart has to look at the first character, as MakeAbsolutePath does.
std::string GetDirectoryPart(std::string_view path) {
    std::size_t sep = LastSeparator(path);
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep));
}

std::string GetFileNamePart(std::string_view path) {
    return std::string(path.substr(FileNameOffset(path)));
}

// A name without an extension comes back whole, whereas GetPathWithoutExtension returns an empty
// string for it.
std::string GetFileTitlePart(std::string_view path) {
    std::string name = GetFileNamePart(path);
    std::size_t dot = name.rfind('.');
    return (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
}
