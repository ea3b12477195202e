/*
 * Converts text between UTF-8 and code page 437 through one table for the bytes from 0x80 up,
 * indexed directly in one direction and searched through a hash map built from it in the other.
 * ASCII bytes pass unchanged and are copied in runs where possible, so the table serves just the
 * remaining characters. The decoder moves at least one byte on at each call, so loops over
 * malformed text still end.
 */
#include "platform/core/CodePage437.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace pellora {
namespace {

// Unicode code points of bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Built from kHighHalf at the first call and shared from then on; the language makes
// initialisation of a local static safe when several threads arrive together.
const std::unordered_map<std::uint32_t, char>& ReverseTable() {
    static const auto table = [] {
        std::unordered_map<std::uint32_t, char> t;
        for (int i = 0; i < 128; ++i) t.emplace(kHighHalf[i], static_cast<char>(0x80 + i));
        return t;
    }();
    return table;
}

}  // namespace

// The size of the code point picks one to four bytes; the lead byte's top bits tell the length and
// each later byte carries six bits. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A byte is ASCII when its top bit is clear, so one mask tests eight bytes whatever the machine's
// byte order. The block that fails, or a tail shorter than eight, is then walked bytewise to the
// exact end of the run.
std::size_t AsciiPrefixLength(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const std::size_t size = text.size();
    std::size_t run = 0;
    for (std::uint64_t eight = 0; size - run >= 8; run += 8) {
        // Copied rather than read through a cast pointer, since the text may start at an unaligned
        // address.
        std::memcpy(&eight, text.data() + run, sizeof eight);
        if (eight & kHighBits) break;
    }
    while (run < size && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    return run;
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    AppendCp437AsUtf8(out, cp437);
    return out;
}

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
    out.reserve(out.size() + cp437.size());
    // Runs of ASCII, as most lines are whole, are appended at once.
    const std::size_t size = cp437.size();
    std::size_t i = 0;
    while (i < size) {
        // A position in the whole text, not a length: the next byte that is not ASCII, or the end.
        const std::size_t run = i + AsciiPrefixLength(cp437.substr(i));
        out.append(cp437.data() + i, run - i);
        if (run == size) break;
        // The run stopped here, so the byte is at least 0x80 and the index lies in 0 to 127: byte
        // 0x82 takes entry 2, U+00E9.
        AppendUtf8(out, kHighHalf[static_cast<unsigned char>(cp437[run]) - 0x80]);
        i = run + 1;
    }
}

// `index` must be below the text's size, as the first byte is read unchecked. Each failure moves
// on by one byte, so the bytes after a bad lead are tried on their own.
bool DecodeUtf8Char(std::string_view text, std::size_t& index, char32_t& codePoint) {
    unsigned char c = static_cast<unsigned char>(text[index]);
    if (c < 0x80) {
        codePoint = c;
        ++index;
        return true;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // Checking here that the last continuation byte lies inside the text spares the loop below a
    // bounds test.
    if (extra < 0 || index + extra >= text.size()) {
        codePoint = c;
        ++index;
        return false;
    }
    // Keeps the lead byte's payload: five, four or three bits for one, two or three continuation
    // bytes. C3 A9 starts with 3, then 3 << 6 | 0x29 gives 0xE9.
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(text[index + k]);
        if ((cc & 0xC0) != 0x80) {
            codePoint = c;
            ++index;
            return false;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    codePoint = cp;
    index += extra + 1;
    return true;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    char32_t cp;
    while (i < text.size()) {
        // The result can be ignored, because a failure leaves the byte itself in `cp`.
        DecodeUtf8Char(text, i, cp);
        out += cp;
    }
    return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
    // ASCII is the same in both, and most lines written are nothing else: copied whole.
    std::size_t i = 0;
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
    std::string out(utf8.substr(0, i));
    if (i == utf8.size()) return out;
    out.reserve(utf8.size());
    char32_t cp;
    while (i < utf8.size()) {
        // One '?' per malformed byte: a text ending in the cut-off sequence E2 82 gives two.
        if (!DecodeUtf8Char(utf8, i, cp)) {
            out += '?';
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            auto it = ReverseTable().find(cp);
            out += it != ReverseTable().end() ? it->second : '?';
        }
    }
    return out;
}

}  // namespace pellora
