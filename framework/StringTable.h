#pragma once
// The running program's string table: message and prompt texts by resource id. Each program installs
// its own table at start-up (the three programs number their texts independently); tests install the
// table of the program whose code they exercise.

#include <map>
#include <string>
#include <string_view>

// Replaces the process-wide table.
void InstallStringTable(std::map<int, std::string> table);

// Parses a table in the resource text form: one "id<TAB>text" per line; in the text the escapes
// \n, \t and \\ stand for a line break, a tab and a backslash. Blank lines and lines
// starting with '#' are skipped.
std::map<int, std::string> ParseStringTable(std::string_view source);

// The text of a string id, cut to `maxLength` characters; empty when the id is unknown.
std::string LoadProgramString(int id, std::size_t maxLength = 4096);
