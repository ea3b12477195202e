#pragma once
// One line of a keyword text file from a printf format, with '.' as the decimal point whatever the
// locale.

#include <string>

std::string FormatLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
