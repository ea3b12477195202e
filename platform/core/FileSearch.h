#pragma once
// Searching a folder with a wildcard pattern ('*' and '?', case ignored), the way the programs list
// project files. "*.*" matches every name, with or without a dot. A search whose title has no wildcard
// ("dam.qh*") passes over the files of a case twin of that title (see CaseTwins.h).

#include <string>
#include <string_view>

namespace pellora {

// Whether a file name matches a wildcard pattern, ignoring ASCII case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

struct FindData {
    std::string fileName;  // the name without its folder
    bool isDirectory = false;
};

using FindHandle = long long;
constexpr FindHandle kInvalidFindHandle = -1;

// Starts a search for "folder/pattern" (the folder found ignoring case) and returns its first entry
// ("." and ".." are never returned). kInvalidFindHandle, with errno set, when nothing matches.
FindHandle FindFirstFile(const std::string& pathPattern, FindData& data);
// The next entry; false at the end.
bool FindNextFile(FindHandle handle, FindData& data);
// Ends a search; false for a handle that is not open.
bool FindClose(FindHandle handle);

}  // namespace pellora
