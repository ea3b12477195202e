#pragma once
// Whether a project file exists. Paths may use '\' or '/' and are looked up ignoring case; members of
// a project archive count as existing.

#include <string>

// True when `path` names a regular file that OpenProjectFile can open with the existence test.
bool FileExists(const std::string& path);
// The same test under the name some callers use.
bool CheckFileExists(const std::string& path);
