#pragma once
// Numbers in the text values of the page file and the profile.

#include <cstddef>
#include <string>
#include <string_view>

// Reads up to `count` blank-separated numbers from the start of `text` into `values` (in the C locale)
// and returns how many were read: the count stops at the end of the text or at the first field that
// is not a number as a whole. Fields after the last one asked for are not looked at.
int ScanNumberFields(std::string_view text, double* values, int count);

// Whether each of the values is a finite number and, for the positive form, above 0.
bool AllFinite(const double* values, int count);
bool IsPositiveFinite(double value);

// The text cut to at most `maxCharacters` characters, never inside a character.
std::string LeadingCharacters(std::string_view text, std::size_t maxCharacters);
