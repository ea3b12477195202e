#include "platform/core/chart/ChartCodes.h"

namespace pellora {

std::uint32_t ChartColourRgb(int code) {
    // Darker than a screen palette where the pure colour would vanish on white paper.
    static constexpr std::uint32_t kPalette[kChartColourCount] = {
        0x000000, 0x0000C0, 0x008000, 0x008080, 0xD00000, 0xA000A0, 0x805000, 0xA0A0A0,
        0x505050, 0x4080FF, 0x30C030, 0x20B0C0, 0xFF6060, 0xE060E0, 0xC8A000, 0xFFFFFF,
    };
    return code >= 0 && code < kChartColourCount ? kPalette[code] : 0x000000;
}

}  // namespace pellora
