#pragma once
// One line of a keyword text file from a printf format, with '.' as the decimal point whatever the
// locale.

#include <string>

std::string FormatLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A field of `digits` significant digits, "%+12.*e", as such files have always had, unless that would
// not read back as the value (a point a few millimetres from another at a large elevation, the end of
// years of steps in seconds); then the fewest more digits that do. A float reads back as a float.
std::string ReadBackText(float value, int digits = 5);
std::string ReadBackText(double value, int digits = 5);
