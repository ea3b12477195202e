/*
 * Keeps a short most-recent-first list of file paths in the profile and builds the text lines that
 * present it. Each change loads the list, edits it in memory and writes all slots back through
 * Store. Section and key names come from the string table with built-in fallbacks, so loading and
 * storing must see the same table to find the same entries.
 */
#include "framework/TemplateFileList.h"

#include <algorithm>

#include "framework/StringOrFallback.h"
#include "platform/core/ProfileStore.h"

namespace {

constexpr int kSectionText = 1471;  // "Recent Import List"
constexpr int kEntryText = 1472;    // "Import%d"

std::string Section() {
    return LoadProgramStringOr(kSectionText, "Recent Import List");
}

std::string Entry(int index) {
    std::string format = LoadProgramStringOr(kEntryText, "Import%d");
    // The number is put in by text replacement, not by a printf call: index 0 with "Import%d"
    // gives "Import1". A text without "%d" gets the number appended, which keeps the keys
    // distinct.
    const std::size_t at = format.find("%d");
    if (at == std::string::npos) return format + std::to_string(index + 1);
    return format.replace(at, 2, std::to_string(index + 1));
}

void Store(const std::vector<std::string>& files) {
    auto profile = pellora::CurrentProfileStore();
    // Slots past the end of the list are written empty, so a shortened list leaves no old path
    // behind and LoadTemplateFiles stops at the right place.
    for (int k = 0; k < kTemplateFileCapacity; ++k)
        profile->WriteString(Section(), Entry(k), k < static_cast<int>(files.size()) ? files[k] : "");
}

}  // namespace

std::vector<std::string> LoadTemplateFiles() {
    auto profile = pellora::CurrentProfileStore();
    std::vector<std::string> files;
    for (int k = 0; k < kTemplateFileCapacity; ++k) {
        std::string path = profile->GetString(Section(), Entry(k), "");
        if (path.empty()) break;
        files.push_back(std::move(path));
    }
    return files;
}

void AddTemplateFile(const std::string& path) {
    std::vector<std::string> files = LoadTemplateFiles();
    // The old occurrence goes first, so choosing a listed file again moves it to the front and
    // pushes nothing out. Paths are compared exactly.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > kTemplateFileCapacity) files.resize(kTemplateFileCapacity);
    Store(files);
}

void RemoveTemplateFile(const std::string& path) {
    std::vector<std::string> files = LoadTemplateFiles();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    Store(files);
}

std::vector<std::string> NewDialogLines(const std::vector<std::string>& templates,
                                        const std::string& currentFolder) {
    std::vector<std::string> lines = {"User-Defined Default Settings", "PELLORA DEFINE Original Settings"};
    std::string prefix = currentFolder;
    // The closing slash keeps the match to whole folder names: with "/work", "/work/a" becomes "a"
    // while "/workshop/a" stays whole.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const std::string& path : templates) {
        if (path.empty()) break;
        lines.push_back(!prefix.empty() && path.size() > prefix.size() && path.starts_with(prefix)
                            ? path.substr(prefix.size())
                            : path);
    }
    return lines;
}
