#pragma once
// Text inside the programs is UTF-8; the programs' text files are in code page 437.

#include <cstddef>
#include <string>
#include <string_view>

namespace pellora {

// The length of the leading run of ASCII bytes (below 0x80) of `text`, read eight bytes at a time: text
// in ASCII is the same in UTF-8 and in the code page.
std::size_t AsciiPrefixLength(std::string_view text);

// Converts UTF-8 to code page 437. Characters the code page lacks (and malformed UTF-8) become '?'.
std::string Utf8ToCp437(std::string_view utf8);

// Converts code page 437 bytes to UTF-8. Bytes below 0x80 are kept as they are.
std::string Cp437ToUtf8(std::string_view cp437);
// The same, appended to `out` (whose storage a reader of many lines keeps from line to line).
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);

// Decodes the UTF-8 character at `index` and moves `index` past it. A byte that starts no complete,
// valid sequence gives itself as the code point, moves one byte on and returns false.
bool DecodeUtf8Char(std::string_view text, std::size_t& index, char32_t& codePoint);

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// The code points of a UTF-8 text, a malformed byte standing for itself.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace pellora
