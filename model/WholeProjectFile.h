#pragma once
// Writing one project file whole or not at all, loose or as a member of a compressed project.

#include <functional>
#include <string>
#include <vector>

// Opens the new text for `path` beside it (in the archive's directory for a member of a compressed
// project), lets `write` fill it through WriteLine, and only when `write` returned 1 and every byte is
// on disk puts it in the old file's place and the member back into its archive. Returns 1; 0 after the
// message of the failure ("Cannot open file." and the system's or the archive's text, or the line
// writer's), the previous file then as it was. When the archive cannot take the member, the new file
// stays in the archive's directory, which the archive layer keeps until it is written back.
int WriteWholeProjectFile(const std::string& path, const std::function<int(int file)>& write);

// One file of WriteWholeProjectFiles: its path and what writes its text.
struct ProjectFileWrite {
    std::string path;
    std::function<int(int file)> write;
};

// Writes several files of one project (the data file and its page file) as one: every text is written
// and put on disk before any file is replaced, and a journal (framework/SaveJournal.h) lets the next
// open finish renames that a kill interrupted. Members of a compressed project go back into their
// archive in one update. Returns 1; 0 after the message of the first failure, every file then as it was.
int WriteWholeProjectFiles(const std::vector<ProjectFileWrite>& files);

// The message of a compressed project at `path` that could not be written: "Cannot open file." and the
// archive's own reason, else the system's. Returns 0.
int ShowArchiveUpdateError(const std::string& path);
