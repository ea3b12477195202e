#pragma once
// In-place services on zero-terminated character buffers (fixed-size record fields and line buffers),
// with the same operations on std::string for lines read from files.

#include <cstddef>
#include <cstring>
#include <string>

// Copies `source` with its terminator into `destination`, cut to fit; returns `destination`.
template <std::size_t N>
char* CopyText(char (&destination)[N], const char* source) {
    static_assert(N > 0);
    std::size_t length = source ? std::strlen(source) : 0;
    if (length > N - 1) length = N - 1;
    if (length) std::memmove(destination, source, length);
    destination[length] = '\0';
    return destination;
}

// Fills `length` bytes with blanks and terminates the first and the last: an empty text whose other
// bytes are blanks (the form of padded record fields). Nothing happens for a length of 0.
void ClearPaddedBuffer(char* buffer, std::size_t length);

// Whether `character` occurs in the text `set` (the terminator never does).
bool IsCharInSet(const char* set, char character);

// Removes trailing blanks and tabs.
void TrimRight(char* text);
void TrimRight(std::string& text);

// Removes leading blanks and tabs. A text made only of blanks and tabs is left as it is.
void TrimLeft(char* text);
void TrimLeft(std::string& text);

// A text that begins with a double quote and holds another one becomes the characters between the
// first character and the last double quote; anything else is left unchanged.
void StripQuotes(char* text);
void StripQuotes(std::string& text);
