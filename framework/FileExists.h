#pragma once
// Whether a project file exists. Paths may use '\' or '/' and are looked up ignoring case.

#include <string>

// True when `path` names a regular file that can be opened for reading.
bool FileExists(const std::string& path);
// The same test under the name some callers use.
bool CheckFileExists(const std::string& path);
