#pragma once
// Project files are looked up ignoring case, as on the file system the programs were made for.
// Stored paths may use '\' or '/' as the separator.

#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// Finds `name` in `folder` ignoring ASCII case. An exact match wins; otherwise the first match in
// name order that is not a file of a case twin of its title (see CaseTwins.h). Returns the full path of the
// file found. Folders are listed through FolderListings, so a folder that stays unchanged is not read again.
std::optional<std::string> FindFileIgnoringCase(const std::string& folder, std::string_view name);

// Resolves a path whose components may differ in case from those on disk (each component looked up in
// turn). Returns the path as it exists, or nothing when some component is missing.
std::optional<std::string> ResolvePathIgnoringCase(std::string_view path);

// What a file about to be created stands for: the existing file as ResolvePathIgnoringCase finds it
// (`exists` set), else the given name in the existing folder, case ignored; nothing when the folder is
// missing. A name missing from a folder that is there as given costs no further look at the disk. The
// caller creates a missing file exclusively (O_EXCL) and takes one that exists by then as found: a
// folder listing taken in the last moments may miss it.
std::optional<std::string> ResolvePathForCreation(std::string_view path, bool& exists);

// Turns every '\' into '/', except inside a name that holds one on disk: a '\' stays where the folder
// before it holds a name beginning with the text up to it ("a\b.qnd" beside "a\b.qh00"), so a file
// whose name has a backslash is found, and so are the files named after it.
std::string NormalizeSeparators(std::string_view path);

// ASCII case-insensitive comparison of two names.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace pellora
