#pragma once
// Path services of all three programs. Paths use '/', but stored paths written elsewhere may use '\':
// every routine here treats both as separators.

#include <string>
#include <string_view>

// Index of the file name in a path: the character after the last separator, 0 when there is none.
int FileNameOffset(std::string_view path);

// The text after the last '.' of a file name, or null when the name is null or has no '.'.
const char* FindExtension(const char* fileName);

// The text after the last separator of a path, the whole path when it has none, null for null.
const char* FindFileName(const char* path, const void* flag = nullptr);

// The full path of `fileName` taken relative to the folder of `reference` (an absolute `fileName`
// stands as it is). "." and ".." are resolved. Empty when the reference has no folder or its folder
// does not exist (its case is ignored).
std::string MakeAbsolutePath(std::string_view reference, std::string_view fileName);

// `path` as named from `folder` (a file of a command line, named from the current folder): a relative
// path is put after the folder, its "." and ".." taken off by name, without resolving links; an absolute
// path, a network path of the programs' own form ("\\server\share") and an empty one stand as they are.
std::string PathFromFolder(std::string_view folder, std::string_view path);

// The process's current folder, its name as the system gives it; empty when it cannot be read.
std::string CurrentFolderPath();

// `target` relative to the folder of `reference`: one "../" for every folder of the reference below
// the folders both share, then the rest of the target, joined by '/'. Case is kept.
std::string MakeRelativePath(std::string_view reference, std::string_view target);

// Parts of a project path. The extension is taken from the file name only, never from a folder.
std::string GetLowerExtension(std::string_view path);             // ".qnd", dot included; "" when none
std::string GetPathWithoutExtension(std::string_view path);       // "" when there is no extension
std::string GetLowerPathWithoutExtension(std::string_view path);  // the same in lower case
std::string GetDirectoryPart(std::string_view path);              // before the last separator
std::string GetFileTitlePart(std::string_view path);              // name without extension
std::string GetFileNamePart(std::string_view path);               // after the last separator

// ASCII lower case of a text.
std::string ToLowerAscii(std::string_view text);
