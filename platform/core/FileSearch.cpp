/*
 * Searches a folder by wildcard pattern through handles, in the style of find-first and find-next
 * calls. The first call reads the whole folder, keeps the matching names sorted, and stores them
 * under a new handle; later calls step through that stored list without touching the disk. A
 * search stays in the shared map until it is closed, even after its last entry was given out. One
 * mutex guards the map and the handle counter, so searches may run on several threads.
 */
#include "platform/core/FileSearch.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/CaseTwins.h"
#include "platform/core/FileLookup.h"

namespace fs = std::filesystem;

namespace pellora {

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// On a mismatch the latest '*' takes one more character and matching resumes just after it. For
// "*ab" against "aab", the '*' first takes nothing, 'b' fails against the second 'a', then the '*'
// takes one 'a' and the rest fits.
bool Match(std::string_view p, std::string_view n) {
    // Iterative matcher with one backtrack point per '*'.
    std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && Lower(p[pi]) == Lower(n[ni])))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::string_view::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // The name is used up; what is left of the pattern may be nothing but '*', which the loop
    // above has skipped.
    return pi == p.size();
}

struct Search {
    std::vector<FindData> entries;
    std::size_t next = 0;
};

std::mutex searchesMutex;
std::map<FindHandle, Search> searches;
FindHandle lastHandle = 0;

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    // Matches names without a dot too, which the general matcher would refuse.
    if (pattern == "*.*") return true;
    return Match(pattern, name);
}

FindHandle FindFirstFile(const std::string& pathPattern, FindData& data) {
    std::string normal = NormalizeSeparators(pathPattern);
    std::size_t slash = normal.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : normal.substr(0, slash);
    // A pattern such as "/x*" has its only slash at the start, which leaves the folder part empty.
    if (folder.empty()) folder = "/";
    std::string pattern = slash == std::string::npos ? normal : normal.substr(slash + 1);
    auto resolved = ResolvePathIgnoringCase(folder);
    if (!resolved) {
        errno = ENOENT;
        return kInvalidFindHandle;
    }
    Search search;
    // Every name of the folder counts for its case twins, matched or not.
    std::unordered_map<std::string, std::vector<std::string>> namesByLowered;
    CaseTwins twins;
    std::error_code ec;
    for (fs::directory_iterator it(*resolved, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string lowered = name;
        for (char& c : lowered) c = Lower(c);
        std::vector<std::string>& same = namesByLowered[lowered];
        // Noted before the name joins the list, so it is compared with earlier names and not with
        // itself.
        twins.Note(name, same);
        same.push_back(name);
        if (!MatchesWildcard(pattern, name)) continue;
        std::error_code typeError;
        search.entries.push_back({name, it->is_directory(typeError)});
    }
    // Done after the whole folder is read, since a twin may turn up after a name that already
    // matched. A pattern title with a wildcard equals no ordinary title, so "*.qnd" keeps both
    // twins.
    std::erase_if(search.entries,
                  [&](const FindData& entry) { return twins.Separates(pattern, entry.fileName); });
    if (search.entries.empty()) {
        errno = ENOENT;
        return kInvalidFindHandle;
    }
    std::sort(search.entries.begin(), search.entries.end(),
              [](const FindData& a, const FindData& b) { return a.fileName < b.fileName; });
    data = search.entries[0];
    // Entry 0 has just been given to the caller.
    search.next = 1;
    std::lock_guard<std::mutex> lock(searchesMutex);
    FindHandle handle = ++lastHandle;
    searches.emplace(handle, std::move(search));
    return handle;
}

bool FindNextFile(FindHandle handle, FindData& data) {
    std::lock_guard<std::mutex> lock(searchesMutex);
    auto it = searches.find(handle);
    // An unknown or closed handle and an exhausted search both give false, leaving `data`
    // untouched.
    if (it == searches.end() || it->second.next >= it->second.entries.size()) return false;
    data = it->second.entries[it->second.next++];
    return true;
}

bool FindClose(FindHandle handle) {
    std::lock_guard<std::mutex> lock(searchesMutex);
    return searches.erase(handle) > 0;
}

}  // namespace pellora
