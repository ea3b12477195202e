#pragma once
// Text inside the programs is UTF-8; the programs' text files are in code page 437.

#include <string>
#include <string_view>

namespace pellora {

// Converts UTF-8 to code page 437. Characters the code page lacks (and malformed UTF-8) become '?'.
std::string Utf8ToCp437(std::string_view utf8);

// Converts code page 437 bytes to UTF-8. Bytes below 0x80 are kept as they are.
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace pellora
