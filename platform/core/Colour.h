#pragma once
// Colours as the drawing code passes them: 0x02bbggrr, red in the low byte. The top byte 2 marks a
// palette-relative colour (the programs' colours all carry it); drawing ignores that byte.

#include <cstdint>

namespace pellora {

using ColourRef = std::uint32_t;

constexpr ColourRef PaletteRgb(int red, int green, int blue) {
    return 0x02000000u | static_cast<ColourRef>(static_cast<std::uint8_t>(red)) |
           static_cast<ColourRef>(static_cast<std::uint8_t>(green)) << 8 |
           static_cast<ColourRef>(static_cast<std::uint8_t>(blue)) << 16;
}
constexpr int RedOf(ColourRef colour) {
    return static_cast<int>(colour & 0xFF);
}
constexpr int GreenOf(ColourRef colour) {
    return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int BlueOf(ColourRef colour) {
    return static_cast<int>((colour >> 16) & 0xFF);
}
// Whether two colours show the same, whatever their top bytes.
constexpr bool SameRgb(ColourRef a, ColourRef b) {
    return (a & 0xFFFFFFu) == (b & 0xFFFFFFu);
}

}  // namespace pellora
