#pragma once
// The solver's file operations on project files. For a compressed project they act in the archive's
// shared temporary directory, where the project's files live while it is open; the archive receives
// the changes when the whole archive is written back at the end of a run. None shows a message.

#include <string>

#include "platform/core/FileSearch.h"

// Copies a project file; with failIfExists an existing target is kept and the copy fails. 1 on
// success, 0 on failure (also when a path cannot be mapped into its archive's directory).
int CopyProjectFile(const std::string& source, const std::string& target, bool failIfExists);

// Deletes a project file. 1 on success, 0 on failure.
int DeleteProjectFile(const std::string& path);

// Starts a search for project files ("dam.qh*"); go on with pellora::FindNextFile and end with
// pellora::FindClose. The names found are bare file names.
pellora::FindHandle FindFirstProjectFile(const std::string& pattern, pellora::FindData& data);

// The file system path a project file is at: in its archive's directory for a compressed project (the
// archive opened when needed), an existing file in any case, else the path itself. False when an
// archive is open but the path cannot be mapped into it.
bool LocateProjectFilePath(const std::string& path, std::string& location);

// The extension of the lock file a run holds beside its data file (".lkv"). It marks a run of the copy
// it lies in and is never a member of a project archive.
inline constexpr char kRunLockExtension[] = ".lkv";
bool IsRunLockFileName(const std::string& name);
