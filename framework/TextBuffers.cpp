/*
 * Edits text in place, once for zero-terminated buffers and once for std::string, with the same
 * results for ordinary text. Only blanks and tabs count as trimmable, not line ends. The buffer
 * versions accept a null pointer and never lengthen the text, so they need no buffer size.
 */
#include "framework/TextBuffers.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

void ClearPaddedBuffer(char* buffer, std::size_t length) {
    if (!buffer || length == 0) return;
    std::memset(buffer, ' ', length);
    buffer[0] = '\0';
    buffer[length - 1] = '\0';
}

bool IsCharInSet(const char* set, char character) {
    // strchr would also find the terminator of the set, so '\0' is ruled out beforehand.
    return set && character != '\0' && std::strchr(set, character) != nullptr;
}

void TrimRight(char* text) {
    if (!text) return;
    std::size_t length = std::strlen(text);
    while (length > 0 && IsBlank(text[length - 1])) --length;
    text[length] = '\0';
}

void TrimRight(std::string& text) {
    std::size_t length = text.size();
    while (length > 0 && IsBlank(text[length - 1])) --length;
    text.resize(length);
}

void TrimLeft(char* text) {
    if (!text) return;
    std::size_t skip = 0;
    while (IsBlank(text[skip])) ++skip;
    if (skip == 0 || text[skip] == '\0') return;
    // The ranges overlap, hence memmove; the extra byte carries the terminator along.
    std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void TrimLeft(std::string& text) {
    std::size_t skip = 0;
    while (skip < text.size() && IsBlank(text[skip])) ++skip;
    if (skip == 0 || skip == text.size()) return;
    text.erase(0, skip);
}

void StripQuotes(char* text) {
    if (!text || text[0] != '"') return;
    const char* last = std::strrchr(text + 1, '"');
    if (!last) return;
    // Text after the last quote is dropped too: for "ab"c the last quote is at index 3, so length
    // is 2 and ab remains.
    std::size_t length = static_cast<std::size_t>(last - text) - 1;
    std::memmove(text, text + 1, length);
    text[length] = '\0';
}

void StripQuotes(std::string& text) {
    if (text.empty() || text[0] != '"') return;
    std::size_t last = text.rfind('"');
    if (last == 0) return;
    text = text.substr(1, last - 1);
}
