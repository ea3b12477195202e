#pragma once
// A font as the drawing code selects it: the 60-byte logical-font record that the page file, the
// profile and the sketch texts keep. Heights are in the units of the device context it is selected
// into: negative for the height of the characters, positive for the height of the character cell.

#include <cstdint>

namespace pellora {

struct LogFont {
    std::int32_t height;
    std::int32_t width;
    std::int32_t escapement;   // tenths of a degree, counter-clockwise on the page
    std::int32_t orientation;  // tenths of a degree
    std::int32_t weight;       // 100 thin .. 400 normal .. 700 bold .. 900; 0 normal
    std::uint8_t italic;
    std::uint8_t underline;
    std::uint8_t strikeOut;
    std::uint8_t charSet;
    std::uint8_t outPrecision;
    std::uint8_t clipPrecision;
    std::uint8_t quality;
    std::uint8_t pitchAndFamily;
    char faceName[32];  // at most 31 bytes and the terminator
};
static_assert(sizeof(LogFont) == 60, "the font record keeps its size");

}  // namespace pellora
