#pragma once
// The model templates that File New offers: the files last chosen as templates, newest first, kept in
// the profile (section "Recent Import List", keys Import1 .. Import6), and the lines of the New list.

#include <string>
#include <vector>

constexpr int kTemplateFileCapacity = 6;

// The list as the profile holds it, up to the first empty entry.
std::vector<std::string> LoadTemplateFiles();
// Puts `path` first (once) and writes the list.
void AddTemplateFile(const std::string& path);
// Drops `path` from the list and writes it.
void RemoveTemplateFile(const std::string& path);

// The lines of the New dialog: the two kinds of default settings, then each template, named relative
// to `currentFolder` when it lies inside it.
std::vector<std::string> NewDialogLines(const std::vector<std::string>& templates,
                                        const std::string& currentFolder);
