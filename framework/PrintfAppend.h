#pragma once
// printf formatting without printf's cost: the writers of result files format millions of numbers per
// run, and glibc's exact conversion of each %E is several times slower than std::to_chars. The text is
// the one std::vsnprintf gives in the "C" locale, byte for byte, whatever the process's locale;
// conversions this does not handle go to std::vsnprintf whole, in the "C" locale.

#include <cstdarg>
#include <string>

// Appends the text of `format` with `args` to `out`. Handled here: literal text, "%%", and %d, %i, %e,
// %E and %s with the flags '-', '+' and ' ', a width (digits or '*') and a precision (digits or '.*';
// not for %d); anything else (length modifiers, other conversions, the '#' and '0' flags) formats the
// whole text with std::vsnprintf. Non-finite numbers are formatted by std::snprintf. False, with `out`
// as it was, when std::vsnprintf reports an error.
bool AppendPrintf(std::string& out, const char* format, va_list args);
