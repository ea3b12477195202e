#pragma once
// A string-table text with a fallback, for names that must never be empty (profile sections and
// values) even when the program's table is not installed.

#include <string>

#include "framework/StringTable.h"

inline std::string LoadProgramStringOr(int id, const char* fallback) {
    std::string text = LoadProgramString(id);
    return text.empty() ? std::string(fallback) : text;
}
